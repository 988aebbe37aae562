#pragma once
// Scanners and list texts shared by the FNS codecs of the model's records.
// Every reader here takes outside text: it checks lengths and never reads past the end.
#include <QChar>
#include <QString>
#include <cstdint>
#include <vector>

#include "common/array_ex.h"

// Splits fns at "|" into one text per week. One part stands for every week; no part
// or more parts than WNUM raises "FNSToWArray".
std::vector<QString> FNSToWArray(int WNUM, const QString &fns);

// Takes an unsigned decimal number ("0" alone, or a run of digits starting 1..9) off the
// front of S. False, with S unchanged, when S does not start with a digit or the number
// does not fit 16 bits.
bool LeftPickupUInt(QString &S, uint16_t &V);

// Takes an unsigned decimal number with an optional fraction off the front of S. A
// leading "0" followed by a digit, a "." followed by a non-digit or a second "." fail;
// a "." at the very end belongs to the number. False with S unchanged on failure.
bool LeftPickupFloat(QString &S, float &V);

// Appends the value of each ","-separated item of text (the empty text has no item);
// an item that is not an integer in the ShortInt range raises "CommaTextToShortInts".
void CommaTextToShortInts(const QString &text, TArrayEx<int8_t> &list);
QString ShortIntsToCommaText(const TArrayEx<int8_t> &list);

std::vector<QChar> StrToCharArray(const QString &text);
QString CharArrayToStr(const std::vector<QChar> &chars);
