#pragma once
// How zotool's commands print: UTF-8 lines on standard output, numbers with six
// decimals at most, evaluation values as "好=g 矬=y 错=r".
#include <QString>

struct TEVGeneral;

void ZoLine(const QString &text);
// Six decimals without trailing zeros; a value that rounds to zero prints "0".
QString ZoNumber(double v);
QString ZoValues(const TEVGeneral &v);
