#pragma once
// Pinyin initials of Chinese text, worked out on its code page 936 bytes: the
// first-level GB2312 characters are ordered by pinyin, so a code range gives the
// initial; the second-level ones are ordered by radical and come from a table.
#include <QByteArray>
#include <QString>

// One initial per character with an initial; bytes below 0x80 are copied, any other
// character gives aDefault. The conversion never depends on the process locale.
QString PinyinInitials(const QString &aText, const QString &aDefault);

// aChar is one code page 936 character: a lead byte and its trail byte, or a lone
// lead byte at the end of a text.
QString PinyinInitialOf(const QByteArray &aChar, const QString &aDefault);
// One capital letter by the first-level code ranges, or empty.
QString PinyinInitialOfCode(const QByteArray &aChar);
// The letter of the first table row that lists the character, or empty.
QString PinyinInitialOfRareChar(const QByteArray &aChar);
