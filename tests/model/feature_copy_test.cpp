// Feature copy: venue needs, teachers, day-rule gates, weekly counts and runs with their
// per-cell results, and a class's exclusive pairs of one subject.
#include <gtest/gtest.h>

#include "engine/exclusions/cmx.h"
#include "model/course.h"
#include "model/coursub.h"
#include "model/inst.h"
#include "tests/fixtures/school_fixture.h"
#include "tests/model/plan_edits_fixture.h"

using namespace Qt::StringLiterals;
using namespace plan_edits;

namespace feature_copy_test {

// The text a refused run cell must carry in Field2; an accepted cell carries an empty string.
const QString KRunMsg = u"连课次数调整超出当前可能的范围！请注意教学计划的节数限制及相关组合关联课设置"_s;

// Plans one class's item with its own lesson count and its own number of runs of 2 in each of two
// weeks, so it needs a calendar of two weeks.
TElem *TwoWeekItem(TCoursub *cs, TBan *b, int w0, int w1, int runs0 = 0, int runs1 = 0) {
  TElem *e = TElem::MNT_单班课New(b, cs->FCourse, cs);
  e->MNT_一周课数Change(QType::正, TWTASInt::Create(2, {w0, w1}));
  // Runs come after lessons because they are formed from single lessons the week already has: 4
  // lessons with 2 runs leave no single one. With no runs wanted the edit is not called at all.
  if (runs0 || runs1) e->MNT_非常节连数Change(QType::正, 2, TWTASInt::Create(2, {runs0, runs1}));
  return e;
}

// What one copy reports. Counts is indexed by lesson kind and week, Runs by run length first, then
// kind and week; Result is the overall answer and is false once a cell was refused.
struct TCountCopy {
  TQWArray成败 Counts;
  TMLLLQWArray成败 Runs;
  bool Result = false;
};

// Copies lesson counts, runs of length 2, or both. The other run lengths are never asked for,
// since the array starts out all false.
TCountCopy CopyCounts(TElem *from, TElem *to, bool counts, bool runs2) {
  TCountCopy r;
  TMLLLArray<bool> runs{};
  runs[2] = runs2;
  r.Result = from->MNT_TryCopyFeatToAnother_一周节数连课次数(to, counts, runs, r.Counts, r.Runs);
  return r;
}

// Turns the per-week values into a plain vector, so that a table row can be compared with them
// directly.
std::vector<int> CopiedWeeks(const TWTASInt &v) { return {v.Seprs.begin(), v.Seprs.end()}; }

}  // namespace feature_copy_test

using namespace feature_copy_test;

// The target starts with one of venue A, one of venue B and two teachers the source lacks. The
// copy has to raise A to 2, drop B and remove both teachers, then bring the day rules across.
TEST(FeatureCopy, VenueNeedsTeachersAndGates) {
  TFixtureTask task;
  TSmallSchool s = BuildSmallSchool(1, true);
  TRes *A = s.Reses[0], *B = s.Reses[1];
  TElem *src = s.Elem(0, u"英语"_s), *dst = s.Elem(1, u"英语"_s);
  src->MNT_场地Add(A, 2);
  dst->MNT_场地Add(A, 1);
  dst->MNT_场地Add(B, 1);
  dst->MNT_教师Add(s.Teachers[0]);
  dst->MNT_教师Add(s.Teachers[1]);
  // The gates are set straight in the fields, without a model edit; only the copies below go
  // through the model.
  src->FRG一周安排天数 = TRuleGate::Create(EType::Y, u'=');
  src->FRG一天安排节数上限.SetYRNWant(EType::R, 2, u'≤');
  // Each copy takes this text by reference, so finding the marker intact afterwards shows that a
  // copy that succeeds writes no message.
  QString text = u"未动"_s;
  EXPECT_TRUE(src->MNT_TryCopyFeatToAnother_ResNeeds(dst, text));
  EXPECT_TRUE(src->MNT_TryCopyFeatToAnother_Teachers(dst, text));
  EXPECT_TRUE(src->MNT_TryCopyFeatToAnother_一周安排天数(dst, text));
  EXPECT_TRUE(src->MNT_TryCopyFeatToAnother_一天半天不多堂(dst, text));
  EXPECT_TRUE(src->MNT_TryCopyFeatToAnother_一天安排节数上限(dst, text));
  EXPECT_TRUE(src->MNT_TryCopyFeatToAnother_一天安排节数下限(dst, text));
  EXPECT_EQ(text, u"未动"_s);
  EXPECT_EQ(Needs(dst), (std::vector<TElem::TResNeed>{{A, 2}}));
  EXPECT_EQ(Occ(B->FElems, dst), 0);
  EXPECT_EQ(LinksIn(A, dst), PlacedLessons(dst));  // the venue's cells follow the edits
  // Taking B out of the needs must also empty B's own cells of the item, not just the need list.
  EXPECT_EQ(LinksIn(B, dst), 0);
  // The extra teachers only go; the common one stays where it was.
  EXPECT_EQ(dst->FTeachers, std::vector<TTeacher *>{s.Teachers[3]});
  EXPECT_EQ(LinksIn(s.Teachers[0], dst), 0);
  EXPECT_EQ(dst->FRG一周安排天数, src->FRG一周安排天数);
  EXPECT_EQ(dst->FRG一天安排节数上限, src->FRG一天安排节数上限);
  EXPECT_EQ(dst->FRG一天半天不多堂, src->FRG一天半天不多堂);
}

// Each row copies between items of the same subdivision in two classes. In the third row week 0
// has both its lessons in one run, so a second run finds no single lessons and is refused, while
// week 1 makes two runs out of 4 single lessons; the runs end as {1, 2} and the result is false.
TEST(FeatureCopy, CountsAndRunsCellByCell) {
  // Src and Dst are lessons per week, SrcRuns and DstRuns the runs of 2 per week. Counts and Runs
  // choose what is copied, and the Want fields describe the target afterwards.
  struct {
    const char *Name;
    std::vector<int> Src, SrcRuns, Dst, DstRuns;
    bool Counts, Runs;
    std::vector<int> WantCounts, WantRuns;
    bool WantResult;
    std::vector<bool> WantRunCells;  // per week, the run pair of 正 and length 2
  } cases[] = {
      {"counts (4,3) onto (3,3) raise week 0 only", {4, 3}, {0, 0}, {3, 3}, {0, 0}, true, false, {4, 3}, {0, 0}, true,
       {true, true}},
      {"counts fall where the target has more", {2, 3}, {0, 0}, {3, 3}, {0, 0}, true, false, {2, 3}, {0, 0}, true,
       {true, true}},
      {"2 runs of 2 onto a week without single pieces", {4, 4}, {2, 2}, {2, 4}, {1, 0}, false, true, {2, 4}, {1, 2},
       false, {false, true}},
      {"lessons rise before runs are formed", {4, 4}, {2, 2}, {2, 4}, {1, 0}, true, true, {4, 4}, {2, 2}, true,
       {true, true}},
      {"runs dissolve before lessons fall", {2, 2}, {0, 0}, {4, 4}, {2, 1}, true, true, {2, 2}, {0, 0}, true,
       {true, true}},
      {"150 and 129 lessons onto 2 a week", {150, 129}, {0, 0}, {2, 2}, {0, 0}, true, false, {150, 129}, {0, 0}, true,
       {true, true}},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.Name);
    TFixtureTask task;
    TSmallSchool s = BuildSmallSchool(2, false);
    TCourse *bio = NewSubject(u"生物"_s);
    TCoursub *cs = bio->FCoursubs.front();
    TElem *src = TwoWeekItem(cs, s.Bans[0], c.Src[0], c.Src[1], c.SrcRuns[0], c.SrcRuns[1]);
    TElem *dst = TwoWeekItem(cs, s.Bans[1], c.Dst[0], c.Dst[1], c.DstRuns[0], c.DstRuns[1]);
    const TCountCopy r = CopyCounts(src, dst, c.Counts, c.Runs);
    EXPECT_EQ(r.Result, c.WantResult);
    EXPECT_EQ(CopiedWeeks(dst->F课节数[QType::正]), c.WantCounts);
    // A refused week keeps the runs it had, and the other week is still changed: cells succeed or
    // fail on their own.
    EXPECT_EQ(CopiedWeeks(dst->FNol[QType::正][2]), c.WantRuns);
    // The pieces follow the counts in every week.
    for (int w = 0; w < 2; ++w)
      EXPECT_EQ(dst->CountWeekParkets(QType::正, 1, w) + 2 * dst->CountWeekParkets(QType::正, 2, w),
                dst->F课节数[QType::正].Seprs[w]);
    for (int w = 0; w < 2; ++w) {
      EXPECT_EQ(r.Runs[2][QType::正][w].Field1, c.WantRunCells[w]) << "week " << w;
      EXPECT_EQ(r.Runs[2][QType::正][w].Field2, c.WantRunCells[w] ? QString() : KRunMsg) << "week " << w;
      // Count cells are true in every row, also in the one that does not ask for counts: a cell
      // with nothing to do reports success.
      EXPECT_TRUE(r.Counts[QType::正][w].Field1);
      EXPECT_TRUE(r.Runs[3][QType::补][w].Field1);  // every pair filled
    }
  }
}

// The source has 2 lessons, the target 4, all in two runs of 2. Runs are not copied here, so they
// may not be dissolved to free lessons, and the fall from 4 to 2 is refused; with runs copied too,
// the table above has such a fall succeed.
TEST(FeatureCopy, RefusedCountCellKeepsTargetAndRecordsText) {
  TFixtureTask task;
  TSmallSchool s = BuildSmallSchool(1, false);
  TCourse *bio = NewSubject(u"生物"_s);
  TCoursub *cs = bio->FCoursubs.front();
  TElem *src = ItemOf(cs, s.Bans[0], {}, 2);
  TElem *dst = ItemOf(cs, s.Bans[1], {}, 4, 2);  // all lessons in runs: none to drop
  const TCountCopy r = CopyCounts(src, dst, true, false);
  EXPECT_FALSE(r.Result);
  EXPECT_FALSE(r.Counts[QType::正][0].Field1);
  EXPECT_EQ(r.Counts[QType::正][0].Field2, u"请正确设置一周课数"_s);
  EXPECT_EQ(dst->F课节数[QType::正].Total, 4);
}

// Class b0 is the source and b1 the target, and only the pairs of 英语 are copied. One pair changes
// its level, one is already identical, one has to go and one is new, which leaves three.
TEST(FeatureCopy, ExclusivePairsOfASubject) {
  TFixtureTask task;
  TSmallSchool s = BuildSmallSchool(1, false);
  TBan *b0 = s.Bans[0], *b1 = s.Bans[1];
  TCourse *english = s.Course(u"英语"_s), *math = s.Course(u"数学"_s), *physics = s.Course(u"物理"_s),
          *chinese = s.Course(u"语文"_s), *pe = s.Course(u"体育"_s);
  TCmx *x = nullptr;
  b0->MNT_CourseCmxAdd(english, math, 2, EType::R, x);
  b0->MNT_CourseCmxAdd(english, physics, 3, EType::Y, x);
  b0->MNT_CourseCmxAdd(english, pe, 1, EType::R, x);  // 体育 not right before 英语
  b1->MNT_CourseCmxAdd(english, math, 2, EType::Y, x);  // differs only in level
  b1->MNT_CourseCmxAdd(english, physics, 3, EType::Y, x);
  // Kept now because the next add overwrites x. The pointer later shows that the identical pair
  // was left alone, not deleted and made again.
  TCmx *same = x;
  b1->MNT_CourseCmxAdd(english, chinese, 1, EType::Y, x);  // b0 has none: goes
  // 英语 not right before 体育: filed under 体育 only, it blocks no kind-1 pair of 英语.
  b1->MNT_CourseCmxAdd(pe, english, 1, EType::Y, x);
  // Holds b1's pairs filed under 英语, keyed by the other subject; looked up once and read after
  // both rounds.
  TBan::TCourseAbout *t = *b1->FCourses_About.Find(english);

  QString text;
  // The second round finds everything equal already and must end in the same state, without
  // doubled pairs.
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round == 0 ? "copy" : "copy again");
    EXPECT_TRUE(b0->MNT_TryCopyCourseFeatToAnother_互斥科目(b1, english, text));
    EXPECT_EQ(t->mxCourses.Count(), 3);
    TCmx *p = nullptr;
    ASSERT_TRUE(t->mxCourses.TryGetValue(math, p));
    EXPECT_EQ(p->FRG, TRuleGate::Create(EType::R, u'口'));
    ASSERT_TRUE(t->mxCourses.TryGetValue(physics, p));
    EXPECT_EQ(p, same);  // an identical pair stays as it was
    ASSERT_TRUE(t->mxCourses.TryGetValue(pe, p));
    // Order matters in a pair of kind 1: Course1 is the subject that may not come right before
    // Course2.
    EXPECT_EQ(p->Course1(), pe);
    EXPECT_EQ(p->Course2(), english);
    EXPECT_FALSE(t->mxCourses.Contains(chinese));
    EXPECT_EQ(b1->FCmx1s.size(), 2u);  // the copied one and 英语 before 体育
  }
  // A class copying onto itself changes nothing.
  const std::vector<TCmx *> before = task.Inst().FCmxs;
  EXPECT_TRUE(b1->MNT_TryCopyCourseFeatToAnother_互斥科目(b1, english, text));
  EXPECT_EQ(task.Inst().FCmxs, before);
  // None of the three copies wrote a message.
  EXPECT_TRUE(text.isEmpty());
}

// The copied pair is of kind 2, while b1 has the same two subjects as a kind-1 pair filed under
// 数学. That one has to make way although it is not among the pairs of 英语; in the test above, a
// reversed pair of kind 1 stays beside a copied one of kind 1.
TEST(FeatureCopy, HalfDayPairReplacesAPairFiledUnderTheOtherSubject) {
  TFixtureTask task;
  TSmallSchool s = BuildSmallSchool(1, false);
  TBan *b0 = s.Bans[0], *b1 = s.Bans[1];
  TCourse *english = s.Course(u"英语"_s), *math = s.Course(u"数学"_s);
  TCmx *x = nullptr;
  b0->MNT_CourseCmxAdd(english, math, 2, EType::R, x);
  b1->MNT_CourseCmxAdd(math, english, 1, EType::R, x);  // 英语 not right before 数学
  QString text;
  EXPECT_TRUE(b0->MNT_TryCopyCourseFeatToAnother_互斥科目(b1, english, text));
  ASSERT_EQ(b1->FCmx2s.size(), 1u);
  EXPECT_TRUE(b1->FCmx1s.empty());
  // One pair in each class: the source's own and its copy.
  EXPECT_EQ(task.Inst().FCmxs.size(), 2u);
}
