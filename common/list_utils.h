#pragma once
// Membership tests on lists. Object lists hold non-owning pointers compared by
// identity; text lists are compared without regard to case.
#include <QString>
#include <QStringList>
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

std::vector<int> CreateIntArray(int Count, int Value);

template <class T>
std::vector<T *> CloneObjectArray(const std::vector<T *> &array) {
  return array;
}

// Any range of pointers (std::vector, TArrayEx, QList).
template <class T, class Range>
bool CheckObjectInArray(const T *obj, const Range &array) {
  return std::any_of(std::begin(array), std::end(array), [obj](const auto *p) { return p == obj; });
}
template <class T, class Range>
bool CheckObjectInList(const T *obj, const Range &list) {
  return CheckObjectInArray(obj, list);
}

// Some object of a occurs in b.
template <class RangeA, class RangeB>
bool CheckArraysIntersect(const RangeA &a, const RangeB &b) {
  return std::any_of(std::begin(a), std::end(a), [&b](const auto *p) { return CheckObjectInArray(p, b); });
}
template <class RangeA, class RangeB>
bool CheckListsIntersect(const RangeA &a, const RangeB &b) {
  return CheckArraysIntersect(a, b);
}

// Same length and every object of a occurs in b.
template <class RangeA, class RangeB>
bool CheckObjectArraysSame(const RangeA &a, const RangeB &b) {
  if (std::size(a) != std::size(b)) return false;
  return std::all_of(std::begin(a), std::end(a), [&b](const auto *p) { return CheckObjectInArray(p, b); });
}

// Removes the first occurrence of p; false when absent.
template <class T, class A>
bool RemoveOne(std::vector<T *, A> &list, const T *p) {
  auto it = std::find(list.begin(), list.end(), p);
  if (it == list.end()) return false;
  list.erase(it);
  return true;
}

// Removes one occurrence of p, searching from both ends at once; false when absent. For
// lists where an entry stands once and those that go lie mostly near one end (a task's
// pieces: the newest as counts fall, the oldest as the task is freed), so that taking
// many away is not quadratic.
template <class T, class A>
bool RemoveOneNearEnds(std::vector<T *, A> &list, const T *p) {
  for (size_t i = 0, j = list.size(); i < j; ++i) {
    if (list[i] == p) {
      list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
      return true;
    }
    if (list[--j] == p) {
      list.erase(list.begin() + static_cast<std::ptrdiff_t>(j));
      return true;
    }
  }
  return false;
}

// Removes every occurrence of p.
template <class T, class A>
void EraseAll(std::vector<T *, A> &list, const T *p) {
  list.erase(std::remove(list.begin(), list.end(), p), list.end());
}

// Appends p when absent (first appearance order).
template <class T, class A>
void AddDistinct(std::vector<T *, A> &list, T *p) {
  if (std::find(list.begin(), list.end(), p) == list.end()) list.push_back(p);
}

bool CheckTextInArray(const QString &text, const QStringList &array);
// Same length and each text of either occurs in the other; order ignored.
bool CheckTextArraysSame(const QStringList &a, const QStringList &b);
// The texts of a missing from b and of b missing from a; true when both are empty.
bool CompareTextArrays(const QStringList &a, const QStringList &b, QStringList &onlyInA,
                       QStringList &onlyInB);

// Raises "GetMinOfIntArray" for an empty array.
int GetMinOfIntArray(const std::vector<int> &array);

int8_t MaxShortInt(int8_t a, int8_t b);
int8_t MinShortInt(int8_t a, int8_t b);

// Both positive: the smaller; both negative: the one nearer 0; otherwise 0.
// True when c is not 0.
bool TryGetCommonPart(int a, int b, int &c);
