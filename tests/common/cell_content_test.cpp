// The timetable cell layout: reading its text and composing an entry.
#include <gtest/gtest.h>

#include "common/cell_content.h"
#include "common/zo_fault.h"

using namespace Qt::StringLiterals;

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
    if (!c.Vis) continue;
    EXPECT_EQ(l.field2DIM, c.Second);
    EXPECT_EQ(l.field2NewLine, c.NewLine);
    EXPECT_EQ(l.field2Bracket, c.Bracket);
  }
  T表详ViewCellContent l;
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
