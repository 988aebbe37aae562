#pragma once
// Small text conversions shared by the editors and reports: typed punctuation,
// column letters, Chinese numerals, quick codes and colours as hexadecimal text.
#include <QString>

QString RemoveSpaces(const QString &text);  // ASCII spaces only

// Optionally upper-cases, then maps full-width and look-alike punctuation to ASCII and
// drops spaces, CR and LF.
void NormalizeSymbols(QString &text, bool upperCase);

// Column letters: 1..26 -> "A".."Z", 27..676 -> "AA".."YZ"; any other n raises
// "InttoAABBCC".
QString InttoAABBCC(int n);

// An optional leading 负, then 零, 一..九, 十 or 十 followed by 一..九 (so -19..19).
bool TryParseChineseNumeral(const QString &text, int &value);

// The quick code of a text: its pinyin initials, nothing for characters without one.
QString TextToKJM(const QString &text);

// A colour is an integer 0x00BBGGRR.
QString ColorToHexRGB(int color);  // "RRGGBB", upper case
// Characters 1-2, 3-4, 5-6 as hexadecimal red, green, blue; raises "HexRGBToColor"
// when the text is shorter or a pair is not hexadecimal.
int HexRGBToColor(const QString &text);
// Channel-wise average of red, green and blue; the top byte is a's.
int BlendColors(int a, int b);
