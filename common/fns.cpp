/*
 * Reads and writes the small text pieces that records are coded in. The two pickup functions
 * consume a number from the front of the caller's string, so successive calls walk through a text;
 * the others convert whole texts to lists and back.
 */
#include "common/fns.h"

#include <QStringList>
#include <limits>

#include "common/zo_fault.h"

using namespace Qt::StringLiterals;

namespace {
// ASCII digits only, unlike QChar::isDigit, because LeftPickupUInt computes a digit's value by
// subtracting '0'.
bool IsDigit(QChar c) { return c >= u'0' && c <= u'9'; }
}  // namespace

std::vector<QString> FNSToWArray(int WNUM, const QString &fns) {
  // Splitting an empty string would yield one empty part, which would pass the check below.
  const QStringList parts = fns.isEmpty() ? QStringList() : fns.split(u'|');
  if (parts.isEmpty() || parts.size() > WNUM) ZoRaise(u"FNSToWArray"_s);
  // With WNUM 4, "a|b" becomes a, b, a, a: missing weeks repeat the first part, not the last.
  std::vector<QString> weeks(parts.begin(), parts.end());
  while (int(weeks.size()) < WNUM) weeks.push_back(parts.first());
  return weeks;
}

bool LeftPickupUInt(QString &S, uint16_t &V) {
  if (S.isEmpty() || !IsDigit(S[0])) return false;
  qsizetype n = 1;
  // A leading zero is a whole number by itself: "012" gives 0 and leaves "12" in S.
  if (S[0] != u'0')
    while (n < S.size() && IsDigit(S[n])) ++n;
  unsigned value = 0;
  for (qsizetype i = 0; i < n; ++i) {
    value = value * 10 + unsigned(S[i].unicode() - u'0');
    // Checking after each digit keeps value at 655359 or less, so a long run of digits cannot wrap
    // around.
    if (value > std::numeric_limits<uint16_t>::max()) return false;
  }
  V = static_cast<uint16_t>(value);
  S.remove(0, n);
  return true;
}

bool LeftPickupFloat(QString &S, float &V) {
  const qsizetype len = S.size();
  if (len == 0 || !IsDigit(S[0])) return false;
  qsizetype n = 1;
  if (S[0] == u'0') {
    if (n < len && IsDigit(S[n])) return false;
  } else {
    while (n < len && IsDigit(S[n])) ++n;
  }
  if (n < len && S[n] == u'.') {
    ++n;
    if (n < len) {
      if (!IsDigit(S[n])) return false;
      while (n < len && IsDigit(S[n])) ++n;
      if (n < len && S[n] == u'.') return false;
    }
  }
  bool ok = false;
  // Fails for digits that are well formed but too large for a float.
  const float value = S.left(n).toFloat(&ok);
  if (!ok) return false;
  V = value;
  S.remove(0, n);
  return true;
}

void CommaTextToShortInts(const QString &text, TArrayEx<int8_t> &list) {
  if (text.isEmpty()) return;
  const QStringList items = text.split(u',');
  // Collected here first, so that a bad item raises before list has gained anything. An empty
  // item, as in "1,,2", is bad too.
  std::vector<int8_t> values;
  values.reserve(size_t(items.size()));
  for (const QString &item : items) {
    bool ok = false;
    const int v = item.toInt(&ok, 10);
    if (!ok || v < std::numeric_limits<int8_t>::min() || v > std::numeric_limits<int8_t>::max())
      ZoRaise(u"CommaTextToShortInts"_s);
    values.push_back(static_cast<int8_t>(v));
  }
  for (int8_t v : values) list.Append(v);
}

QString ShortIntsToCommaText(const TArrayEx<int8_t> &list) {
  QStringList items;
  for (int8_t v : list) items.append(QString::number(v));
  return items.join(u',');
}

std::vector<QChar> StrToCharArray(const QString &text) {
  return std::vector<QChar>(text.begin(), text.end());
}

QString CharArrayToStr(const std::vector<QChar> &chars) {
  return QString(chars.data(), qsizetype(chars.size()));
}
