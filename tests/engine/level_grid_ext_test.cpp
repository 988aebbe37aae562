/*
 * Checks a level grid that has a general part for all subjects and separate parts for single
 * subjects. The tests set cells, ask for the level that applies to a subject, and compare the JSON
 * text, which shows both parts at once. They also cover the running count of marked general cells,
 * the independence of copies and the faults raised by bad input.
 */
#include "engine/grids/level_grid_ext.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "requirements_fixture.h"

using namespace Qt::StringLiterals;
using ojson = nlohmann::ordered_json;

namespace {

class GridExt : public RequirementsTask {
protected:
  static QString Json(const TRG日节警戒表Ext &g) {
    ojson jo;
    g.SaveToJosn(jo);
    return QString::fromStdString(jo.dump());
  }
};

TEST_F(GridExt, NothingSetWritesAnEmptyObject) {
  TRG日节警戒表Ext g;
  EXPECT_FALSE(g.CheckNotEmpty());
  EXPECT_EQ(Json(g), u"{}"_s);
  g.ReadFromJosn(ojson::object());
  EXPECT_EQ(Json(g), u"{}"_s);
}

TEST_F(GridExt, GeneralCounterFollowsEveryChange) {
  TRG日节警戒表Ext g;
  struct Step {
    int d, h;
    TGYR level;
    int count;
  };
  // The count is of marked cells, not of calls: going from Y to R keeps it at 1, setting R twice
  // adds nothing, and G on an unmarked cell takes nothing away.
  const Step steps[] = {
      {0, 0, EType::Y, 1}, {0, 0, EType::R, 1}, {0, 0, EType::G, 0},
      {1, 1, EType::R, 1}, {1, 1, EType::R, 1}, {2, 2, EType::G, 1},
  };
  for (const Step &s : steps) {
    g.GeneralDHSet(s.d, s.h, s.level);
    EXPECT_EQ(g.GeneralYRDHCount(), s.count);
  }
  // The general part has no unset state: G clears a cell there, and eNull is refused.
  EXPECT_EQ(FaultOf([&] { g.GeneralDHSet(0, 0, EType::eNull); }), u"TRG日节警戒表Ext.GeneralDHSet"_s);
}

TEST_F(GridExt, ASubjectOverridesTheGeneralGridUntilItsLastCellIsCleared) {
  TCourse *math = NewCourse(u"数学"_s);
  TRG日节警戒表Ext g;
  g.GeneralDHSet(0, 1, EType::R);
  g.CourseDHSet(math, 0, 1, EType::G);  // frees a cell the general grid blocks
  g.CourseDHSet(math, 2, 3, EType::Y);
  EXPECT_EQ(g.DHGetGYR(0, 1, math), EType::G);
  // Without a subject the general level answers, so the override made for 数学 does not show.
  EXPECT_EQ(g.DHGetGYR(0, 1, nullptr), EType::R);
  EXPECT_EQ(g.DHGetGYR(2, 3, math), EType::Y);
  EXPECT_EQ(Json(g),
            u"{\"GeneralDAHArray\":\"D0H1×\",\"SpecifiedCourses\":[{\"Course\":\"数学\",\"DAHArray\":\"D0H1√,D2H3○\"}]}"_s);

  // For a subject, eNull removes the override while G is itself an override, so the two are not
  // interchangeable. Removing the first of two cells leaves a count of 1; removing the last drops
  // the subject's entry.
  g.CourseDHSet(math, 0, 1, EType::eNull);
  EXPECT_EQ(g.FindSpecified(math)->SpecificDHCount, 1);
  g.CourseDHSet(math, 2, 3, EType::eNull);
  EXPECT_EQ(g.FindSpecified(math), nullptr);
  EXPECT_EQ(g.CourseDHGet(math, 2, 3), EType::eNull);
  EXPECT_EQ(Json(g), u"{\"GeneralDAHArray\":\"D0H1×\"}"_s);
}

TEST_F(GridExt, JsonReadsBackAndACopyIsIndependent) {
  TCourse *math = NewCourse(u"数学"_s);
  // The reader looks subjects up by name, so both must exist before the text is parsed.
  NewCourse(u"语文"_s);
  const QString text =
      u"{\"GeneralDAHArray\":\"D0H0○,D4H7×\",\"SpecifiedCourses\":[{\"Course\":\"数学\",\"DAHArray\":\"D0H0√\"},{\"Course\":\"语文\",\"DAHArray\":\"D1H1×\"}]}"_s;
  TRG日节警戒表Ext g;
  g.ReadFromJosn(ojson::parse(text.toStdString()));
  EXPECT_EQ(Json(g), text);
  TRG日节警戒表Ext copy(g);
  copy.CourseDHSet(math, 0, 0, EType::eNull);
  copy.GeneralDHSet(0, 0, EType::G);
  EXPECT_EQ(Json(g), text);
  // The original keeps D0H0○ and D4H7×; the copy has lost D0H0 and counts 1.
  EXPECT_EQ(g.GeneralYRDHCount(), 2);
  EXPECT_EQ(copy.GeneralYRDHCount(), 1);
}

TEST_F(GridExt, BadJsonRaises) {
  // Only 数学 exists, so the case naming 物理 fails in the lookup while the others get as far as their
  // own fault.
  NewCourse(u"数学"_s);
  struct Case {
    const char *json;
    QString fault;
  };
  const Case cases[] = {
      {R"({"GeneralDAHArray":5})", u"TRG日节警戒表Ext.ReadFromJosn"_s},
      {R"({"SpecifiedCourses":{}})", u"TRG日节警戒表Ext.ReadFromJosn"_s},
      {R"({"SpecifiedCourses":[{"Course":"数学"}]})", u"TRG日节警戒表Ext.ReadFromJosn"_s},
      {R"({"SpecifiedCourses":[{"Course":"物理","DAHArray":"D0H0×"}]})", u"TCourse.GetItem"_s},
      {R"({"GeneralDAHArray":"D0H0××"})", u"TRG日节警戒表.ReadFromFNS"_s},
      {R"({"SpecifiedCourses":[{"Course":"数学","DAHArray":"D0H0"}]})",
       u"TRG日节警戒表.ReadFromFNS_CourseSpecifiedDHs"_s},
  };
  for (const Case &c : cases) {
    // Each case gets a fresh grid, so cells read before one fault cannot affect the next case.
    TRG日节警戒表Ext g;
    EXPECT_EQ(FaultOf([&] { g.ReadFromJosn(ojson::parse(c.json)); }), c.fault) << c.json;
  }
}

}  // namespace
