// The arrangement index of a pattern: its runs of consecutive periods as lessons are
// filed in any order, the counts and loads of its entries, and every index of whole
// schools compared with a recount made from the pattern's lesson records alone.
#include <gtest/gtest.h>

#include <QFile>
#include <algorithm>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "common/enum_helpers.h"
#include "engine/exclusions/tmx.h"
#include "engine/pito/pit_runs.h"
#include "engine/pito/pito.h"
#include "engine/placement/parket.h"
#include "engine/placement/patt.h"
#include "model/ban.h"
#include "model/calendar.h"
#include "model/calendar_items.h"
#include "model/calendar_products.h"
#include "model/course.h"
#include "model/coursub.h"
#include "model/elem.h"
#include "model/grade.h"
#include "model/inst.h"
#include "model/res.h"
#include "model/teacher.h"
#include "tests/engine/pito_oracle.h"
#include "tests/fixtures/school_fixture.h"

using namespace Qt::StringLiterals;
using json = nlohmann::ordered_json;

namespace pito_test {

// A plan item of Course for the classes, perWeek regular lessons in every week.
TElem *NewElem(TCourse *Course, std::vector<TBan *> Bans, std::vector<TTeacher *> Teachers,
               std::vector<TElem::TResNeed> Needs, int perWeek) {
  // The calendar is read from GInst, so a task with its calendar must exist before the call. The
  // course needs at least one subdivision, as the first one is taken.
  TElem::TSeedInfo s = TElem::TSeedInfo::CreateEmpty();
  s.Course = Course;
  s.Coursub = Course->FCoursubs.front();
  s.Bans = std::move(Bans);
  s.Teachers = std::move(Teachers);
  s.ResNeeds = std::move(Needs);
  s.课节数[QType::正] = TWTASInt::Create(GInst->FCalen->NUM_W(), {perWeek});
  return new TElem(s);
}

// The lesson records of e at (week, offset) pairs, in that order.
std::vector<PElean> Records(const TElem *e, const std::vector<std::pair<int, int>> &at) {
  // The order is kept because the run tests depend on it: it is the order in which the lessons
  // reach the pattern.
  std::vector<PElean> r;
  for (auto [w, h] : at) r.push_back(TElean::GetItem(e, w, h));
  return r;
}

// A pattern of the records with its index built.
TPatt *Indexed(QType q, const std::vector<PElean> &records) {
  // The constructor alone is not enough for these tests; they read FPITObj, which CreatePITObj
  // sets up.
  auto *p = new TPatt(q, records);
  p->CreatePITObj();
  return p;
}

using TRunKey = std::tuple<int, int, int>;  // week, first offset, last offset

// Both ends are inclusive, so a single period has first equal to last.
TRunKey KeyOf(const TPIT节连 *r) { return {r->W, r->头->Hour->Index, r->尾->Hour->Index}; }

std::set<TRunKey> Keys(const std::vector<TPIT节连 *> &runs) {
  std::set<TRunKey> s;
  for (const TPIT节连 *r : runs) s.insert(KeyOf(r));
  return s;
}

struct TRunCase {
  const char *Name;
  int Weeks;
  // The order matters here, while Runs is a set and says nothing of the order in which the index
  // lists its runs.
  std::vector<std::pair<int, int>> Filed;  // (week, offset) in filing order
  std::set<TRunKey> Runs;
};

TEST(PITORuns, RunsFollowTheFiledOffsetsInAnyOrder) {
  // In "join", offsets 0 and 2 are apart until 1 arrives and leaves one run from 0 to 2. In "join
  // at the end", 1, 3 and 0 make the runs 0 to 1 and 3 to 3, and the last offset, 2, closes the
  // gap into 0 to 3.
  const TRunCase cases[] = {
      {"gap", 1, {{0, 0}, {0, 1}, {0, 3}}, {{0, 0, 1}, {0, 3, 3}}},
      {"join", 1, {{0, 0}, {0, 2}, {0, 1}}, {{0, 0, 2}}},
      {"backwards", 1, {{0, 3}, {0, 2}, {0, 1}, {0, 0}}, {{0, 0, 3}}},
      {"join at the end", 1, {{0, 1}, {0, 3}, {0, 0}, {0, 2}}, {{0, 0, 3}}},
      {"single", 1, {{0, 2}}, {{0, 2, 2}}},
      // Week 0's last offset and week 1's first have neighbouring dense ids: no run.
      {"weeks apart", 2, {{0, 1}, {1, 0}}, {{0, 1, 1}, {1, 0, 0}}},
      {"each week", 2, {{0, 0}, {1, 0}, {0, 1}, {1, 1}}, {{0, 0, 1}, {1, 0, 1}}},
  };
  for (const TRunCase &c : cases) {
    SCOPED_TRACE(c.Name);
    TFixtureTask task;
    const TSmallSchool s = BuildSmallSchool(c.Weeks, false);
    // 数学 has single lessons only: its patterns of longer runs are free to make.
    TElem *e = s.Elem(0, u"数学"_s);
    TPatt *p = Indexed(QType::正, Records(e, c.Filed));
    const TPITO &x = *p->FPITObj;
    const TPITElem *pe = x.PITElems().Get(e);
    ASSERT_NE(pe, nullptr);
    // The same runs must show in four places: the item, the whole index, the class and the
    // teacher. With one item, one class and one teacher in the pattern, all four sets are equal.
    EXPECT_EQ(Keys(pe->PIT节连s), c.Runs);
    EXPECT_EQ(Keys(x.PIT节连s()), c.Runs);
    const TPITBan *pb = x.PITBans().Get(s.Bans[0]);
    const TPITTeacher *pt = x.PITTeachers().Get(s.Teachers[1]);
    ASSERT_NE(pb, nullptr);
    ASSERT_NE(pt, nullptr);
    EXPECT_EQ(Keys(pb->PIT节连s), c.Runs);
    EXPECT_EQ(Keys(pt->PIT节连s), c.Runs);
    // Every table holds each run under each of its periods, its first and its last.
    int periods = 0;
    for (const TPIT节连 *r : pe->PIT节连s) {
      // The ends are inclusive, hence the 1: offsets 0 to 3 make a length of 4.
      EXPECT_EQ(r->lll, std::get<2>(KeyOf(r)) - std::get<1>(KeyOf(r)) + 1);
      EXPECT_EQ(static_cast<int>(r->WHoururs.size()), r->lll);
      EXPECT_EQ(*pe->节连起点WHoururs.Find(r->头), r);
      EXPECT_EQ(*pe->节连末点WHoururs.Find(r->尾), r);
      EXPECT_EQ(*pb->节连起点WHoururs.Find(r->头), r);
      EXPECT_EQ(*pb->节连末点WHoururs.Find(r->尾), r);
      // A teacher's tables hold lists of runs, here with one member. The cast only drops const so
      // that the element types match.
      EXPECT_EQ(*pt->节连起点WHoururs.Find(r->头), std::vector<TPIT节连 *>{const_cast<TPIT节连 *>(r)});
      EXPECT_EQ(*pt->节连末点WHoururs.Find(r->尾), std::vector<TPIT节连 *>{const_cast<TPIT节连 *>(r)});
      for (TWHour *wh : r->WHoururs) {
        ++periods;
        EXPECT_EQ(wh->Week->Index, r->W);
        EXPECT_EQ(*pe->WHoururs_节连.Find(wh), r);
        EXPECT_EQ(*pb->WHoururs_节连.Find(wh), r);
        EXPECT_EQ(*pt->WHoururs_节连.Find(wh), std::vector<TPIT节连 *>{const_cast<TPIT节连 *>(r)});
      }
    }
    // Nothing else is filed: joined runs left no key behind.
    EXPECT_EQ(periods, static_cast<int>(c.Filed.size()));
    // The loop above proved that the wanted keys are present; equal counts now prove that there
    // are no others. For "gap" that is 3 periods here and 2 starts and ends below.
    for (int n : {pe->WHoururs_节连.Count(), pb->WHoururs_节连.Count(), pt->WHoururs_节连.Count()})
      EXPECT_EQ(n, periods);
    for (int n : {pe->节连起点WHoururs.Count(), pb->节连末点WHoururs.Count(), pt->节连起点WHoururs.Count(),
                  pt->节连末点WHoururs.Count()})
      EXPECT_EQ(n, static_cast<int>(c.Runs.size()));
  }
}

// Two items of one teacher overlap fully, so four records fill only two week-periods. The runs
// must stay apart by item, and each period must list both.
TEST(PITORuns, TeacherOfTwoItemsAtTheSameOffsetsListsBothRuns) {
  TFixtureTask task;
  const TSmallSchool s = BuildSmallSchool(1, false);
  const TElem *a = s.Elem(0, u"语文"_s);
  const TElem *b = s.Elem(1, u"语文"_s);
  std::vector<PElean> r = Records(a, {{0, 0}, {0, 1}});
  for (PElean e : Records(b, {{0, 0}, {0, 1}})) r.push_back(e);
  TPatt *p = Indexed(QType::正, r);
  const TPITTeacher *zhang = p->FPITObj->PITTeachers().Get(s.Teachers[0]);
  ASSERT_NE(zhang, nullptr);
  EXPECT_EQ(zhang->PIT节连s.size(), 2u);
  EXPECT_EQ(zhang->WHoururs_节连.Count(), 2);
  for (const auto &[wh, runs] : zhang->WHoururs_节连) EXPECT_EQ(runs.size(), 2u) << wh->Hour->Index;
  // Both runs begin at offset 0 of week 0, so it does not matter which of them the index lists
  // first.
  EXPECT_EQ(zhang->节连起点WHoururs.Find(p->FPITObj->PIT节连s().front()->头)->size(), 2u);
  // Each class sees only its own item's run.
  for (int ban : {0, 1}) EXPECT_EQ(p->FPITObj->PITBans().Get(s.Bans[ban])->PIT节连s.size(), 1u);
}

// The null key stands for "none": such lessons keep their counts and runs under it, so sums over
// teachers or venues still see them.
TEST(PITORuns, ItemWithoutTeacherOrVenueIsFiledUnderNil) {
  TFixtureTask task;
  const TSmallSchool s = BuildSmallSchool(1, false);
  TElem *e = NewElem(s.Course(u"音乐"_s), {s.Bans[0]}, {}, {}, 2);
  TPatt *p = Indexed(QType::正, Records(e, {{0, 0}, {0, 1}}));
  const TPITO &x = *p->FPITObj;
  ASSERT_EQ(x.PITTeachers().Keys(), std::vector<TTeacher *>{nullptr});
  ASSERT_EQ(x.PITReses().Keys(), std::vector<TRes *>{nullptr});
  const TPITTeacher *nil = x.PITTeachers().Get(nullptr);
  EXPECT_EQ(nil->课数, 2);
  EXPECT_EQ(Keys(nil->PIT节连s), (std::set<TRunKey>{{0, 0, 1}}));
  const TPITRes *noVenue = x.PITReses().Get(nullptr);
  EXPECT_EQ(noVenue->Eleans.size(), 2u);
  // The records are filed, but without a need they use nothing, in total as well as by period and
  // by week.
  EXPECT_EQ(noVenue->RP用量, 0);
  for (const auto &[wh, entry] : noVenue->PITWHoururs) EXPECT_EQ(entry->RP用量, 0);
  for (const auto &[w, entry] : noVenue->PITWeeks) EXPECT_EQ(entry->RP用量, 0);
  EXPECT_TRUE(x.PITTmxs().IsEmpty());
}

TEST(PITOCounts, VenueUsageAndClassesTaught) {
  TFixtureTask task;
  const TSmallSchool s = BuildSmallSchool(1, false);
  // The combined 体育 of classes 1 and 2 needs two units of 操场 at each lesson.
  TPatt *p = Indexed(QType::正, Records(s.Combined, {{0, 0}, {0, 1}}));
  const TPITO &x = *p->FPITObj;
  const TPITRes *field = x.PITReses().Get(s.Reses[0]);
  ASSERT_NE(field, nullptr);
  // Two lessons of two units each make 4 in total and 2 at each week-period.
  EXPECT_EQ(field->RP用量, 4);
  for (const auto &[wh, entry] : field->PITWHoururs) EXPECT_EQ(entry->RP用量, 2);
  const TPITCourse *pe = x.PITCourses().Get(s.Course(u"体育"_s));
  for (const auto &[wh, entry] : pe->PITWHoururs) EXPECT_EQ(entry->班数, 2);
  EXPECT_EQ(x.PITBans().Count(), 2);
}

// Runs the same two lessons with the flag on and off. Counts must not change, while the loads go
// from 2 × 0.5 = 1 to 0.
TEST(PITOCounts, LoadFlagOfTheLessonKindGatesTheLoadsNotTheCounts) {
  for (bool load : {true, false}) {
    SCOPED_TRACE(load);
    TFixtureTask task;
    const TSmallSchool s = BuildSmallSchool(1, false);
    // Set before Indexed is called, so that the index is built under this setting.
    task.Inst().FQECSetting[QType::正].SetValue(0.5f, load, true);
    TElem *e = s.Elem(0, u"数学"_s);
    TPatt *p = Indexed(QType::正, Records(e, {{0, 0}, {0, 1}}));
    const TPITO &x = *p->FPITObj;
    const float want = load ? 2 * 0.5f : 0.0f;
    const TPITElem *pe = x.PITElems().Get(e);
    EXPECT_EQ(pe->课数.Total, 2);
    EXPECT_FLOAT_EQ(pe->课值Enabled, want);
    EXPECT_FLOAT_EQ(pe->PITWeeks.Get(TWeek::GetItem(0))->课值Enabled, want);
    const TPITBan *pb = x.PITBans().Get(s.Bans[0]);
    EXPECT_EQ(pb->课数, 2);
    // A class's load is also weighted by the importance of the subdivision, unlike the item's load
    // above.
    EXPECT_FLOAT_EQ(pb->课负Enabled, want * e->FCoursub->Importance().Value);
    EXPECT_FLOAT_EQ(pb->PITWeeks.Get(TWeek::GetItem(0))->课负Enabled, want * e->FCoursub->Importance().Value);
    // 数学 has the natures 文 and 理 (grade 1 each): their entries are filed either way.
    ASSERT_EQ(pb->PITKexs.Count(), 2);
    // Each nature has grade 1, so its value equals the plain load: 1 with the flag on, 0 with it
    // off. The entry and its two records exist in both cases.
    for (const auto &[k, kex] : pb->PITKexs) {
      EXPECT_NE(k, TKex::体);
      EXPECT_EQ(kex->Eleans.size(), 2u);
      EXPECT_FLOAT_EQ(kex->KexValueEnabled, want);
      EXPECT_FLOAT_EQ(kex->WArray_KexValueEnabled[0], want);
    }
  }
}

// The counterpart of the test above: a zero load keeps the nature entries, whereas zero grades
// leave none. The lesson itself is still counted for the class.
TEST(PITOCounts, CourseWithoutNatureGradesFilesNoNatureEntry) {
  TFixtureTask task;
  const TSmallSchool s = BuildSmallSchool(1, false);
  TCourse *music = s.Course(u"音乐"_s);
  for (TKex k : {TKex::文, TKex::理}) music->MNT_KexDGChange(k, DGType::Create(TDGKind::dgkZero));
  TElem *e = NewElem(music, {s.Bans[0]}, {s.Teachers[4]}, {}, 1);
  TPatt *p = Indexed(QType::正, Records(e, {{0, 0}}));
  const TPITBan *pb = p->FPITObj->PITBans().Get(s.Bans[0]);
  EXPECT_TRUE(pb->PITKexs.IsEmpty());
  EXPECT_EQ(pb->课数, 1);
}

TEST(PITOCounts, ProgressGroupsOnlyForRegularLessons) {
  TFixtureTask task;
  const TSmallSchool s = BuildSmallSchool(1, false);
  // 张老师 teaches 语文 alike in all three classes: a main subject gives one group.
  TCourse *chinese = s.Course(u"语文"_s);
  chinese->MNT_LPEChange(chinese->FCoursubs.front(), true);
  // Comes after the subject change, because the groups and the indexes read below must reflect it.
  task.Inst().战阵开场();
  TTeacher *zhang = s.Teachers[0];
  ASSERT_EQ(zhang->FTPGs.size(), 1u);
  TElem *e = s.Elem(0, u"语文"_s);
  // The pattern of single periods holds one lesson, so its group counts 1.
  const TPITTeacher *regular = e->FPattSimpleWell[QType::正][1]->FPITObj->PITTeachers().Get(zhang);
  ASSERT_EQ(regular->PITTPGs.Count(), 1);
  EXPECT_EQ(regular->PITTPGs.Get(zhang->FTPGs.front())->课数, 1);
  // The same item and teacher under another lesson kind: the group entry must be missing, while
  // the lesson count and the subdivision count remain.
  TPatt *makeUp = Indexed(QType::补, Records(e, {{0, 0}}));
  const TPITTeacher *other = makeUp->FPITObj->PITTeachers().Get(zhang);
  EXPECT_TRUE(other->PITTPGs.IsEmpty());
  EXPECT_EQ(other->课数, 1);
  EXPECT_EQ(other->Coursubs_About.Get(e->FCoursub)->课数, 1);
  task.Inst().战阵收场();
  // The closing call drops the index of this pattern too, although the test built it by hand.
  EXPECT_EQ(makeUp->FPITObj, nullptr);
}

// Filing goes teacher by teacher. The pass for zhang counts zhang and li once, the pass for li
// counts both again, so each ends at 2 after a single lesson. The third member does not teach the
// item and must get no entry.
TEST(PITOCounts, ExclusionGroupCountsEachMemberOncePerTeacherOfTheItem) {
  TFixtureTask task;
  const TSmallSchool s = BuildSmallSchool(1, false);
  TTeacher *zhang = s.Teachers[0], *li = s.Teachers[1], *wang = s.Teachers[2];
  TTmx *group = TTmx::MNT_New({zhang, li, wang});
  TElem *e = NewElem(s.Course(u"音乐"_s), {s.Bans[0]}, {zhang, li}, {}, 1);
  TPatt *p = Indexed(QType::正, Records(e, {{0, 0}}));
  const TPITTmx *pt = p->FPITObj->PITTmxs().Get(group);
  ASSERT_NE(pt, nullptr);
  ASSERT_EQ(pt->PITWHoururs.Count(), 1);
  const TPITTmxWHour *cell = pt->PITWHoururs.begin()->Value.get();
  EXPECT_EQ(*cell->Teachers_现身数.Find(zhang), 2);
  EXPECT_EQ(*cell->Teachers_现身数.Find(li), 2);
  EXPECT_FALSE(cell->Teachers_现身数.Contains(wang));
}

TEST(PITOCounts, PictureTextsOfAClassOffset) {
  TFixtureTask task;
  const TSmallSchool s = BuildSmallSchool(2, false);
  TBan *ban3 = s.Bans[2];
  struct TCase {
    const char *Name;
    TPatt *Patt;
    QStringList Texts;
  };
  TElem *music = s.Elem(2, u"音乐"_s);
  TPatt *chinese = s.Elem(2, u"语文"_s)->FPattSimpleWell[QType::正][1];
  // This pattern belongs to the school, which was built without opening the indexes, so its index
  // has to be made by hand.
  chinese->CreatePITObj();
  // One text means that the offset looks the same in every week; otherwise there is one text per
  // week, and a week without a lesson gives an empty one.
  const TCase cases[] = {
      {"same item both weeks", chinese, {u"语文"_s}},
      {"first week only", Indexed(QType::正, Records(music, {{0, 0}})), {u"音乐"_s, QString()}},
      {"alternating", s.Alternating, {u"音乐"_s, u"美术"_s}},
  };
  // The table above stores only the pattern's pointer, so building this index now is early enough
  // for the loop.
  s.Alternating->CreatePITObj();
  for (const TCase &c : cases) {
    SCOPED_TRACE(c.Name);
    // Offset 0 is used by all three patterns, so the entry must exist in each.
    const TPITBanHour *h = c.Patt->FPITObj->PITBans().Get(ban3)->HArray_PITHourur[0];
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(h->CalcEWA(), c.Texts.size() == 1);
    EXPECT_EQ(h->GetPicText(), c.Texts);
  }
}

TEST(PITOCounts, WeightNeedsTheIndexAndWeighsClassesAndRunLength) {
  TFixtureTask task;
  const TSmallSchool s = BuildSmallSchool(1, false);
  task.Inst().战阵开场();
  TPatt *p = s.Combined->FPattSimpleWell[QType::正][1];
  ASSERT_NE(p, nullptr);
  const double w = s.Combined->FWeight;
  EXPECT_GT(w, 0);
  // The pattern has one record, so the index's weight is just the item's weight.
  EXPECT_FLOAT_EQ(p->FPITObj->Weight(), static_cast<float>(w));
  EXPECT_FLOAT_EQ(p->GetWeight(), static_cast<float>(w * 8));  // 2 classes, run length 1
  ASSERT_FALSE(p->FParkets.empty());
  EXPECT_EQ(p->FParkets.front()->GetWeight(), p->GetWeight());
  TPatt *two = s.Elem(0, u"语文"_s)->FPattSimpleWell[QType::正][2];
  // The index adds the weight of each record, so the run of two periods already brings 2 ×
  // FWeight. The factor 8 then comes out the same as for two classes with a run length of 1.
  EXPECT_FLOAT_EQ(two->GetWeight(), 2 * s.Elem(0, u"语文"_s)->FWeight * 8);
  task.Inst().战阵收场();
  // Closing drops the indexes, and the weight cannot be had without one: the call must throw, not
  // return 0.
  EXPECT_THROW(p->GetWeight(), EZoFault);
}

// Every index of a whole school agrees with a recount from the records.
void ExpectAllAgree(TInst &inst) {
  // Opening builds the index of each pattern in the task, which the loop relies on; closing drops
  // them, so a caller that wants to read an index afterwards has to open again.
  inst.战阵开场();
  for (const TPatt *p : inst.FPatts) {
    ASSERT_NE(p->FPITObj, nullptr);
    const std::vector<std::string> diffs = pito_oracle::Compare(*p->FPITObj);
    // The streamed part is evaluated only when the check fails, so front() is never called on an
    // empty list.
    EXPECT_TRUE(diffs.empty()) << "pattern " << p->CalcJoDef().toStdString() << ": " << diffs.front();
  }
  inst.战阵收场();
}

TEST(PITOOracle, EveryIndexOfASchoolAgreesWithARecount) {
  // One week and two weeks differ in substance: only with two can a pattern alternate or an offset
  // be taught in part of the weeks.
  for (int weeks : {1, 2}) {
    SCOPED_TRACE(weeks);
    {
      // Each block gives its task its own scope, so the first task is gone before the second is
      // made.
      TFixtureTask task;
      BuildSmallSchool(weeks, true);
      // An exclusion group with a teacher of a combined item and one of single items.
      TTmx::MNT_New({task.Inst().FTeachers[0], task.Inst().FTeachers[4]});
      ExpectAllAgree(task.Inst());
    }
    {
      TFixtureTask task;
      // A generated school brings shapes that the small hand-made one may lack; the seed is fixed
      // to keep the input the same for each run.
      TGenSpec spec;
      spec.Classes = 6;
      spec.Teachers = 10;
      spec.Weeks = weeks;
      spec.Seed = 11;
      GenerateSchool(spec);
      ExpectAllAgree(task.Inst());
    }
  }
}

TEST(PITOOracle, TeachersCountTheirLessonsPerCampus) {
  QFile f(QStringLiteral(ZO_ENGINE_FIXTURES) + u"/small_school_2w.json"_s);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  json doc = json::parse(f.readAll().toStdString());
  // The order of this list sets the campus indexes that the expected array below uses: 东校 is 0 and
  // 西校 is 1.
  doc["Xiaos"] = "东校,西校";
  for (json &b : doc["Bans"]) b["Xiao"] = "东校";
  // Overrides the loop above for the third class only, so that the teacher has lessons on both
  // sides.
  doc["Bans"][2]["Xiao"] = "西校";
  TFixtureTask outer;
  std::unique_ptr<TInst> inst = TInst::CreateFromJosn(doc);
  ExpectAllAgree(*inst);
  // 张老师 teaches 语文 on both campuses: each index counts its lessons on its campus.
  inst->战阵开场();
  const TElem *west = inst->FBans[2]->FElems.front();
  const TPITTeacher *pt = west->FPattSimpleWell[QType::正][1]->FPITObj->PITTeachers().Get(west->FTeachers[0]);
  // The pattern holds one lesson of the third class, in week 0, which gives 0 for the first campus
  // and 1 for the second.
  EXPECT_EQ(pt->WArray_PITWeek[0]->Array校区课数s, (std::vector<int>{0, 1}));
  // The loaded task is destroyed here, and GInst is then pointed back at the outer one, so that
  // the fixture is torn down with its own task current.
  inst.reset();
  GInst = &outer.Inst();
}

}  // namespace pito_test
