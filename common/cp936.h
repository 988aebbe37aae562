#pragma once
// Text and its bytes in code page 936, the ANSI code page of the systems the program
// serves. Stored formats (enciphered settings) and pinyin ranges depend on exactly
// these bytes, so the conversion never follows the process locale.
#include <QByteArray>
#include <QChar>
#include <QString>

// A character the code page lacks becomes "?", as the system's own conversion gives it.
QByteArray ToCp936(const QString &text);
// A byte sequence that is no character of the code page becomes U+FFFD; NUL bytes
// stay NUL characters.
QString FromCp936(const QByteArray &bytes);
// The one character that aChar encodes, or null when it encodes none.
QChar FromCp936Char(const QByteArray &aChar);
