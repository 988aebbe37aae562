#pragma once
// Validation of short names typed by the user. Native characters are the ASCII
// digits and letters and the CJK ideographs U+4E00..U+9FA5; the weighted length
// counts 2 for an ideograph and 1 for any other character.
#include <QChar>
#include <QString>

#include "common/error2.h"

enum class TNativeCharKind { Ideograph, Upper, Lower, Digit };

bool IsNativeChar(QChar ch);
// True when every character is native; then firstKind is the kind of the first
// character (left as it was for an empty text) and weightedLength is set.
bool CheckNativeChars(const QString &text, TNativeCharKind &firstKind, int &weightedLength);
QString KeepNativeChars(const QString &text);
// A stored task's name without the mark "(n)" (one to nine digits) that the program and
// the service add at its end to keep a taken name apart; the name itself without one.
QString TaskNameWithoutTakenMark(const QString &name);

// A course's short name: not empty, native, not led by a digit, weighted length at
// most 4. On failure error.Keynote gets the message; on success error is unchanged.
bool CheckCourseSimplestName(const QString &text, TError2 &error);
// The label of a course subdivision: not empty, native, weighted length at most 10.
bool CheckCoursubExt(const QString &text, TError2 &error);
