/*
 * Builds small TArrayEx lists and compares them after searching, appending, deleting a range,
 * brace construction and copying. Results are read through GetLen, GetItem or the vector that Data
 * gives, so order counts as well as content.
 */
#include "common/array_ex.h"

#include <gtest/gtest.h>

namespace {
struct Obj { int v; };
}

TEST(ArrayEx, FindAndContains) {
  TArrayEx<int> empty;
  int idx = 42;
  EXPECT_FALSE(empty.Find(7, idx));
  EXPECT_EQ(idx, 42) << "a failed Find leaves the index as it was";

  TArrayEx<int> a{5, 7, 9, 7};
  EXPECT_TRUE(a.Find(7, idx));
  EXPECT_EQ(idx, 1) << "the lower of two equal elements";
  a.Append(5);
  EXPECT_EQ(a.GetLen(), 5) << "Append keeps duplicates";

  Obj x{1}, y{1};
  TArrayEx<Obj *> objs{&x};
  EXPECT_TRUE(objs.Contains(&x));
  EXPECT_FALSE(objs.Contains(&y)) << "objects compare by identity";
}

TEST(ArrayEx, DeleteTable) {
  struct Case { std::ptrdiff_t from, count; std::vector<int> after; };
  const Case cases[] = {
      {4, 1, {0, 1, 2, 3}},  // from == count: nothing
      {2, 9, {0, 1}},        // cut at the end
      {3, 1, {0, 1, 2}},     // last index
      {1, 0, {0, 1, 2, 3}},  // zero count
      {0, 2, {2, 3}},
      {1, 2, {0, 3}},
  };
  for (const Case &c : cases) {
    TArrayEx<int> a{0, 1, 2, 3};
    // The range is cut to what exists: {2, 9} on four elements removes indices 2 and 3 and leaves
    // {0, 1}.
    a.Delete(c.from, c.count);
    EXPECT_EQ(a.Data(), c.after) << c.from << "," << c.count;
  }
}

TEST(ArrayEx, ConversionAndLoop) {
  TArrayEx<int> e = {};
  int n = 0;
  // Adding v + 1 instead of v makes even a stray element of value 0 show up in n.
  for (int v : e) n += v + 1;
  EXPECT_EQ(n, 0);
  TArrayEx<int> three = {3, 1, 2};
  EXPECT_EQ(three.GetLen(), 3);
  EXPECT_EQ(three.Data(), (std::vector<int>{3, 1, 2}));
  TArrayEx<int> copy = three;
  copy.SetItem(0, 9);
  EXPECT_EQ(three.GetItem(0), 3) << "copies are independent";
}
