/*
 * Cuts texts into lists at a separator, joins lists again and converts their elements to integers,
 * working on the arguments alone.
 */
#include "common/text_split.h"

#include "common/zo_fault.h"

using namespace Qt::StringLiterals;

void SplitByChar(const QString &S, QChar Sep, QStringList &Parts) {
  Parts.clear();
  // QString::split would give one empty element for an empty text.
  if (S.isEmpty()) return;
  Parts = S.split(Sep, Qt::KeepEmptyParts);
}

// Brackets stay in the pieces: "a,(b,c),d" cut at commas gives "a", "(b,c)" and "d".
void SplitNested(const QString &S, QChar Sep, QChar OpenCh, QChar CloseCh, QStringList &Parts) {
  if (S.isEmpty()) return;
  int depth = 0;
  qsizetype start = 0;
  for (qsizetype i = 0; i < S.size(); ++i) {
    const QChar c = S.at(i);
    if (c == OpenCh)
      ++depth;
    else if (c == CloseCh)
      --depth;
    else if (c == Sep && depth == 0) {
      Parts.append(S.mid(start, i - start));
      start = i + 1;
    }
  }
  Parts.append(S.mid(start));
}

void JoinWithChar(const QStringList &Parts, QChar Sep, QString &S) { S = Parts.join(Sep); }

namespace {

bool TryDecimalToInt(const QString &t, int &v) {
  qsizetype i = 0;
  const bool neg = !t.isEmpty() && t.at(0) == u'-';
  if (!t.isEmpty() && (t.at(0) == u'-' || t.at(0) == u'+')) i = 1;
  if (i >= t.size()) return false;
  long long acc = 0;
  for (; i < t.size(); ++i) {
    const char16_t c = t.at(i).unicode();
    if (c < u'0' || c > u'9') return false;
    acc = acc * 10 + (c - u'0');
    // The limit sits one above the int maximum so that -2147483648 can pass, and stopping here
    // keeps acc from overflowing on long input. The test after the sign is applied turns down
    // +2147483648.
    if (acc > 2147483648LL) return false;
  }
  if (neg) acc = -acc;
  if (acc > 2147483647LL) return false;
  v = static_cast<int>(acc);
  return true;
}

}  // namespace

void StrArrayToIntArray(const QStringList &Parts, std::vector<int> &Values) {
  Values.clear();
  Values.reserve(static_cast<size_t>(Parts.size()));
  for (const QString &p : Parts) {
    int v = 0;
    if (!TryDecimalToInt(p, v)) ZoRaise(u"StrArrayToIntArray"_s);
    Values.push_back(v);
  }
}
