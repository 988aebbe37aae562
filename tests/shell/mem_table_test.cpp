// The in-memory table of the data grids: rows, the literal filter and the whole-table walk.
#include <gtest/gtest.h>

#include <array>

#include "shell/mem_table.h"

using namespace Qt::StringLiterals;

namespace mem_table_test {

namespace {

QStringList Names(const TMemTable &t) {
  QStringList r;
  for (int i = 0; i < t.RowCount(); ++i) r.append(t.Cell(i, u"Name"_s));
  return r;
}

// Rows of (name, quick code, note).
void Fill(TMemTable &t, const std::vector<std::array<QString, 3>> &rows) {
  t.DefineFields({{u"Name"_s, u"名称"_s}, {u"KJM"_s, u"快捷码"_s}, {u"Note"_s, u"备注"_s}});
  for (const auto &r : rows) {
    const int i = t.AppendRow();
    t.SetCell(i, u"Name"_s, r[0]);
    t.SetCell(i, u"KJM"_s, r[1]);
    t.SetCell(i, u"Note"_s, r[2]);
  }
}

}  // namespace

TEST(MemTable, FilterIsACaseInsensitiveSubstringOfTheChosenFieldsOnly) {
  TMemTable t;
  Fill(t, {{u"数学"_s, u"SX"_s, u"ab"_s},
           {u"Ab%c"_s, u"X_1"_s, u""_s},
           {u"O'Neil"_s, u"ON"_s, u"%"_s},
           {u"语文"_s, u"YW"_s, u"sx"_s}});
  struct Case {
    QString filter;
    QStringList shown;
  };
  const Case cases[] = {
      {u"sx"_s, {u"数学"_s}},  // not 语文: its note is no filter field
      {u"AB"_s, {u"Ab%c"_s}},
      {u"%"_s, {u"Ab%c"_s}},
      {u"_"_s, {u"Ab%c"_s}},
      {u"'"_s, {u"O'Neil"_s}},
      {u"b%C"_s, {u"Ab%c"_s}},
      {u"%%"_s, {}},
      {u"学"_s, {u"数学"_s}},
      {u""_s, {u"数学"_s, u"Ab%c"_s, u"O'Neil"_s, u"语文"_s}},
  };
  for (const Case &c : cases) {
    t.SetFilter(c.filter, {u"KJM"_s, u"Name"_s});
    EXPECT_EQ(Names(t), c.shown) << c.filter.toStdString();
    EXPECT_EQ(t.Filtered(), !c.filter.isEmpty());
  }
}

// Rows stay shown while their cells change; appending, deleting and swapping work on the
// shown rows and keep the whole table's order.
TEST(MemTable, RowOperationsUnderAFilter) {
  TMemTable t;
  Fill(t, {{u"a1"_s, u""_s, u""_s}, {u"b1"_s, u""_s, u""_s}, {u"a2"_s, u""_s, u""_s}, {u"a3"_s, u""_s, u""_s}});
  t.SetFilter(u"a"_s, {u"Name"_s});
  ASSERT_EQ(Names(t), (QStringList{u"a1"_s, u"a2"_s, u"a3"_s}));
  t.SetCell(0, u"Name"_s, u"z1"_s);
  EXPECT_EQ(Names(t), (QStringList{u"z1"_s, u"a2"_s, u"a3"_s}));
  t.SwapRows(1, 2);
  EXPECT_EQ(Names(t), (QStringList{u"z1"_s, u"a3"_s, u"a2"_s}));
  const int added = t.AppendRow();
  t.SetCell(added, u"Name"_s, u"new"_s);
  EXPECT_EQ(added, 3);
  t.DeleteRow(0);
  EXPECT_EQ(Names(t), (QStringList{u"a3"_s, u"a2"_s, u"new"_s}));
  QStringList all;
  for (int i = 0; i < t.AllRowCount(); ++i) all.append(t.AllRowCell(i, u"Name"_s));
  EXPECT_EQ(all, (QStringList{u"b1"_s, u"a3"_s, u"a2"_s, u"new"_s}));
  t.SetAllRowCell(0, u"Name"_s, u"ab"_s);
  EXPECT_EQ(t.RowCount(), 3);
  t.Refilter();
  EXPECT_EQ(Names(t), (QStringList{u"ab"_s, u"a3"_s, u"a2"_s}));
  // Out of range and unknown fields are ignored.
  t.SetCell(9, u"Name"_s, u"x"_s);
  t.SetCell(0, u"Nope"_s, u"x"_s);
  t.DeleteRow(-1);
  EXPECT_EQ(t.Cell(0, u"Nope"_s), u""_s);
  EXPECT_EQ(t.RowCount(), 3);
}

// A field's width limits nothing: a row's name always finds its object again.
TEST(MemTable, TextsAreKeptWhole) {
  TMemTable t;
  t.DefineFields({{u"Name"_s, u"名称"_s, 10}});
  const QString longName = u"abcdefghijklmnopqrst"_s;
  t.SetCell(t.AppendRow(), u"Name"_s, longName);
  EXPECT_EQ(t.Cell(0, u"Name"_s), longName);
  EXPECT_EQ(t.data(t.index(0, 0), Qt::DisplayRole).toString(), longName);
}

}  // namespace mem_table_test
