// The timetable cell layout: reading its text and composing an entry.
#include <gtest/gtest.h>

#include "common/cell_content.h"
#include "common/zo_fault.h"

using namespace Qt::StringLiterals;

// A layout reads from left to right: an optional W, the character of the first field, then
// optionally a slash for a line break and the second field, bare or in brackets. "W班/(师)"
// therefore sets every flag, with 班 first and 师 second.
TEST(CellContent, ReadsLayoutTexts) {
  struct TCase {
    const char16_t *Text;
    bool W;
    TDim First;
    bool Vis;
    TDim Second;
    bool NewLine, Bracket;
  };
  const TCase cases[] = {
      {u"科", false, TDim::科, false, TDim::科, false, false},
      {u"W班/(师)", true, TDim::班, true, TDim::师, true, true},
      {u"科师", false, TDim::科, true, TDim::师, false, false},
      {u"W科/班", true, TDim::科, true, TDim::班, true, false},
  };
  for (const TCase &c : cases) {
    SCOPED_TRACE(QString::fromUtf16(c.Text).toStdString());
    T表详ViewCellContent l;
    l.readfromString(QString::fromUtf16(c.Text));
    EXPECT_EQ(l.field1W, c.W);
    EXPECT_EQ(l.field1DIM, c.First);
    EXPECT_EQ(l.field2Vis, c.Vis);
    // Without a second field its other settings are not compared, and the values in that table row
    // are only fillers.
    if (!c.Vis) continue;
    EXPECT_EQ(l.field2DIM, c.Second);
    EXPECT_EQ(l.field2NewLine, c.NewLine);
    EXPECT_EQ(l.field2Bracket, c.Bracket);
  }
  T表详ViewCellContent l;
  // Each of these texts lacks a valid character for a field, and the fault comes from the
  // character conversion, not from readfromString itself.
  for (const QString &bad : {QString(), u"W"_s, u"X科"_s, u"科/X"_s, u"W()"_s}) {
    try {
      l.readfromString(bad);
      ADD_FAILURE() << bad.toStdString();
    } catch (const EZoFault &e) {
      EXPECT_EQ(e.message(), u"TDimHelper.CharTo"_s);
    }
  }
}

TEST(CellContent, ComposesMainAndSubTexts) {
  auto entry = [](const QString &layout, const QString &course, const QString &other) {
    T表详ViewCellContent l;
    l.readfromString(layout);
    const TMainSub<QString> r = l.GetMainSubString(TDim::班, course, other);
    return std::make_pair(r.Main, r.Sub);
  };
  using P = std::pair<QString, QString>;
  // 科 takes the course text and 师 the other text. Both are joined in Main unless the layout has a
  // slash, which sends the second field to Sub: "科师" gives "AB" in Main alone, "师/科" gives B in
  // Main and A in Sub.
  EXPECT_EQ(entry(u"科"_s, u"A"_s, u"B"_s), (P{u"A"_s, QString()}));
  EXPECT_EQ(entry(u"科师"_s, u"A"_s, u"B"_s), (P{u"AB"_s, QString()}));
  EXPECT_EQ(entry(u"科(师)"_s, u"A"_s, u"B"_s), (P{u"A(B)"_s, QString()}));
  EXPECT_EQ(entry(u"师/科"_s, u"A"_s, u"B"_s), (P{u"B"_s, u"A"_s}));
  EXPECT_EQ(entry(u"科/(师)"_s, u"A"_s, QString()), (P{u"A"_s, QString()}));
  const T表详ViewCellContent b = T表详ViewCellContent::CreateDefault班详();
  EXPECT_TRUE(b.field2Vis && b.field2NewLine && !b.field2Bracket && !b.field1W);
  EXPECT_EQ(b.field2DIM, TDim::师);
  EXPECT_EQ(GDefault师详CellContent.field2DIM, TDim::班);
}

// Whole cell texts from a layout and the entries a cell gives: each week is a course and
// its class or teacher text, or free (an empty pair, as the hour cells give it).
TEST(CellLayout, ComposesCellTexts) {
  struct TWeek {
    const char16_t *Course, *Other;  // nullptr: free
  };
  struct TCase {
    const char16_t *Layout;
    std::vector<TWeek> Weeks;
    QString Text;
  };
  // Main texts are joined with | on the first line and Sub texts on the second. With W and two
  // entries, the first is marked 单周 and the second 双周. If just one of the two is free, only the
  // other is written, still with its mark; if both are free, the two marks remain.
  const TCase cases[] = {
      {u"科", {{u"数学", u"张老师"}}, u"数学"_s},
      {u"科师", {{u"A", u"B"}}, u"AB"_s},
      {u"科(师)", {{u"A", u"B"}}, u"A(B)"_s},
      {u"科/(师)", {{u"A", u""}}, u"A"_s},  // an empty second text gets no brackets
      {u"科/(师)", {{u"A", u"B"}}, u"A\r\n(B)"_s},
      {u"W班/(师)", {{u"数学", u"张老师"}}, u"张老师\r\n(张老师)"_s},
      {u"W科/师", {{nullptr, nullptr}, {u"数学", u"张老师"}}, u"双周数学\r\n张老师"_s},
      {u"W科/师", {{u"数学", u"张老师"}, {nullptr, nullptr}}, u"单周数学\r\n张老师"_s},
      {u"W科", {{nullptr, nullptr}, {nullptr, nullptr}}, u"单周|双周"_s},
      {u"W科/(师)", {{u"音乐", u"刘"}, {u"美术", u"王"}}, u"单周音乐|双周美术\r\n(刘)|(王)"_s},
      {u"科/师", {{u"音乐", u"刘"}, {u"美术", u"王"}}, u"音乐|美术\r\n刘|王"_s},
      {u"科/师", {{nullptr, nullptr}}, QString()},
      {u"W科/师", {{u"数学", u"张老师"}}, u"数学\r\n张老师"_s},  // one entry: no week split
  };
  for (const TCase &c : cases) {
    SCOPED_TRACE(QString::fromUtf16(c.Layout).toStdString());
    T表详ViewCellContent l;
    l.readfromString(QString::fromUtf16(c.Layout));
    std::vector<TMainSub<QString>> entries;
    // The position of an entry decides its week, so a free week has to be added as an empty pair.
    // Leaving it out would turn two entries into one, and the week mark would be lost.
    for (const TWeek &w : c.Weeks)
      entries.push_back(w.Course ? l.GetMainSubString(TDim::班, QString::fromUtf16(w.Course),
                                                      QString::fromUtf16(w.Other))
                                 : TMainSub<QString>{});
    EXPECT_EQ(l.ComposeCellText(entries), c.Text);
  }
}
