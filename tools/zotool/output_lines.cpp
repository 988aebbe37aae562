/*
 * Formats text, numbers and evaluation values and writes them to the standard streams.
 */
#include "tools/zotool/output_lines.h"

#include <cmath>
#include <cstdio>

#include "common/eval_values.h"

using namespace Qt::StringLiterals;

void ZoLine(const QString &text) {
  const QByteArray utf8 = (text + u'\n').toUtf8();
  std::fwrite(utf8.constData(), 1, static_cast<size_t>(utf8.size()), stdout);
}

int ZoFail(const char *command, const QString &message) {
  std::fprintf(stderr, "zotool %s: %s\n", command, qPrintable(message));
  return 1;
}

QString ZoNumber(double v) {
  // Half of the sixth decimal: without this, -1e-7 would format as "-0.000000" and end as "-0".
  if (std::fabs(v) < 5e-7) return u"0"_s;
  QString s = QString::number(v, 'f', 6);
  while (s.endsWith(u'0')) s.chop(1);
  // 3 becomes "3.000000", then "3.", then "3".
  if (s.endsWith(u'.')) s.chop(1);
  return s;
}

QString ZoValues(const TEVGeneral &v) {
  return u"好="_s + ZoNumber(v.好) + u" 矬="_s + ZoNumber(v.矬) + u" 错="_s + ZoNumber(v.错);
}
