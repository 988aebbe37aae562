/*
 * Checks the list helpers on small hand-made inputs: searching and comparing pointer and text
 * lists, filling and scanning integer arrays, taking the common part of two signed numbers, and
 * removing one element. The tests share no state, so they can run in any order.
 */
#include "common/array_ex.h"
#include "common/list_utils.h"
#include "common/zo_fault.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {
struct TItem { int id; };
}  // namespace

TEST(ListUtils, ObjectsComparedByIdentity) {
  // a and b hold the same id but have different addresses, and it is the addresses that the
  // pointer lists compare.
  TItem a{1}, b{1}, c{2};
  const std::vector<TItem *> ab{&a, &b};
  const std::vector<TItem *> ba{&b, &a};
  const std::vector<TItem *> ac{&a, &c};
  const std::vector<TItem *> cOnly{&c};
  EXPECT_TRUE(CheckObjectInArray(&a, ab));
  EXPECT_FALSE(CheckObjectInArray(&c, ab));  // equal contents, another object
  EXPECT_TRUE(CheckObjectInList(&b, TArrayEx<TItem *>{&b}));
  EXPECT_TRUE(CheckArraysIntersect(ab, ac));
  EXPECT_FALSE(CheckListsIntersect(ab, cOnly));
  EXPECT_TRUE(CheckObjectArraysSame(ab, ba));
  EXPECT_FALSE(CheckObjectArraysSame(ab, ac));
  EXPECT_FALSE(CheckObjectArraysSame(ab, std::vector<TItem *>{&a, &b, &c}));
  // Vector equality on TItem * compares addresses, so a clone that copied the items themselves
  // would fail here.
  EXPECT_EQ(CloneObjectArray(ab), ab);
}

TEST(ListUtils, TextsComparedWithoutCase) {
  const QStringList a{u"Ab"_s, u"语文"_s};
  EXPECT_TRUE(CheckTextInArray(u"aB"_s, a));
  EXPECT_FALSE(CheckTextInArray(u"a"_s, a));
  EXPECT_TRUE(CheckTextArraysSame(a, {u"语文"_s, u"AB"_s}));
  EXPECT_FALSE(CheckTextArraysSame(a, {u"语文"_s, u"AB"_s, u"x"_s}));
  // Sizes agree and each entry of the first list occurs in the second, so a one-way search would
  // wrongly report a match.
  EXPECT_FALSE(CheckTextArraysSame({u"a"_s, u"a"_s}, {u"a"_s, u"b"_s}));

  // The stale entry shows that the outputs are replaced, not appended to. Y pairs with y, leaving
  // x and z.
  QStringList onlyA{u"stale"_s}, onlyB;
  EXPECT_FALSE(CompareTextArrays({u"x"_s, u"Y"_s}, {u"y"_s, u"z"_s}, onlyA, onlyB));
  EXPECT_EQ(onlyA, QStringList{u"x"_s});
  EXPECT_EQ(onlyB, QStringList{u"z"_s});
  EXPECT_TRUE(CompareTextArrays({u"x"_s}, {u"X"_s}, onlyA, onlyB));
  EXPECT_TRUE(onlyA.isEmpty() && onlyB.isEmpty());
}

TEST(ListUtils, Integers) {
  EXPECT_EQ(CreateIntArray(3, 7), (std::vector<int>{7, 7, 7}));
  EXPECT_TRUE(CreateIntArray(0, 7).empty());
  EXPECT_EQ(GetMinOfIntArray({4, -2, 9}), -2);
  try {
    GetMinOfIntArray({});
    FAIL();
  } catch (const EZoFault &e) {
    EXPECT_EQ(e.message(), u"GetMinOfIntArray"_s);
  }
  EXPECT_EQ(MaxShortInt(-3, 2), 2);
  EXPECT_EQ(MinShortInt(-3, 2), -3);
}

TEST(ListUtils, TryGetCommonPartTable) {
  struct Case { int a, b, c; bool ok; };
  // Equal signs give the value nearer zero, so -2 and -5 give -2. Opposite signs or a zero give
  // false.
  const Case cases[] = {{3, 5, 3, true}, {-2, -5, -2, true}, {3, -2, 0, false},
                        {0, 4, 0, false}, {-1, 0, 0, false}, {2, 2, 2, true}};
  for (const Case &k : cases) {
    // No case expects 99, so a refused call must itself write 0.
    int c = 99;
    EXPECT_EQ(TryGetCommonPart(k.a, k.b, c), k.ok) << k.a << "," << k.b;
    EXPECT_EQ(c, k.c) << k.a << "," << k.b;
  }
}

// Every position of lists of each length up to 5 is found from whichever end is nearer;
// the rest keep their order.
TEST(ListUtils, RemoveOneNearEndsTakesAnyPositionAndKeepsTheOrder) {
  TItem items[5]{{0}, {1}, {2}, {3}, {4}}, absent{9};
  for (int n = 0; n <= 5; ++n) {
    std::vector<TItem *> all;
    for (int i = 0; i < n; ++i) all.push_back(&items[i]);
    std::vector<TItem *> list = all;
    EXPECT_FALSE(RemoveOneNearEnds(list, &absent)) << n;
    EXPECT_EQ(list, all);
    for (int k = 0; k < n; ++k) {
      list = all;
      EXPECT_TRUE(RemoveOneNearEnds(list, &items[k])) << n << " " << k;
      // For n = 4 and k = 1 this leaves items 0, 2, 3; filling the gap with the last item would
      // give 0, 3, 2.
      std::vector<TItem *> want = all;
      want.erase(want.begin() + k);
      EXPECT_EQ(list, want) << n << " " << k;
    }
  }
}
