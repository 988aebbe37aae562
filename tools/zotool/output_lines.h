#pragma once
// How zotool's commands print: UTF-8 lines on standard output, numbers with six
// decimals at most, evaluation values as "好=g 矬=y 错=r", and one-line refusals on
// standard error.
#include <QString>

struct TEVGeneral;

void ZoLine(const QString &text);
// Writes "zotool COMMAND: message" to standard error; returns the exit code 1.
int ZoFail(const char *command, const QString &message);
// Six decimals without trailing zeros; a value that rounds to zero prints "0".
QString ZoNumber(double v);
QString ZoValues(const TEVGeneral &v);
