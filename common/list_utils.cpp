/*
 * Compares text lists by testing each text for membership in the other list, so the work grows
 * with the product of their lengths, and adds a few small integer helpers.
 */
#include "common/list_utils.h"

#include "common/zo_fault.h"

using namespace Qt::StringLiterals;

std::vector<int> CreateIntArray(int Count, int Value) {
  // Without the clamp a negative Count would turn into a huge size_t; with it, -1 gives an empty
  // vector.
  return std::vector<int>(static_cast<size_t>(std::max(Count, 0)), Value);
}

bool CheckTextInArray(const QString &text, const QStringList &array) {
  return array.contains(text, Qt::CaseInsensitive);
}

bool CheckTextArraysSame(const QStringList &a, const QStringList &b) {
  if (a.size() != b.size()) return false;
  for (const QString &t : a) {
    if (!CheckTextInArray(t, b)) return false;
  }
  // Equal lengths and the first pass are not enough when texts repeat: {x, x} against {x, y} gets
  // this far and fails on y.
  for (const QString &t : b) {
    if (!CheckTextInArray(t, a)) return false;
  }
  return true;
}

bool CompareTextArrays(const QStringList &a, const QStringList &b, QStringList &onlyInA,
                       QStringList &onlyInB) {
  // Clearing comes before any reading, so the outputs must not be the input lists.
  onlyInA.clear();
  onlyInB.clear();
  for (const QString &t : a) {
    if (!CheckTextInArray(t, b)) onlyInA.append(t);
  }
  for (const QString &t : b) {
    if (!CheckTextInArray(t, a)) onlyInB.append(t);
  }
  return onlyInA.isEmpty() && onlyInB.isEmpty();
}

int GetMinOfIntArray(const std::vector<int> &array) {
  if (array.empty()) ZoRaise(u"GetMinOfIntArray"_s);
  return *std::min_element(array.begin(), array.end());
}

int8_t MaxShortInt(int8_t a, int8_t b) { return a > b ? a : b; }
int8_t MinShortInt(int8_t a, int8_t b) { return a < b ? a : b; }

bool TryGetCommonPart(int a, int b, int &c) {
  if (a > 0 && b > 0) {
    c = std::min(a, b);
  } else if (a < 0 && b < 0) {
    c = std::max(a, b);
  } else {
    c = 0;
  }
  return c != 0;
}
