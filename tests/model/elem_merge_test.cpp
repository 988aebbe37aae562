// Merging single-class plan items into a combined item and splitting it again: venue
// units, the likeness refusals, combined patterns, the pieces, and what the classes hold
// per subject (distributions, exclusive pairs, run-block entries) across the swap.
#include <gtest/gtest.h>

#include "common/timaking.h"
#include "engine/distributions/bist.h"
#include "engine/distributions/tist.h"
#include "engine/exclusions/cmx.h"
#include "engine/grids/level_grid_ext.h"
#include "model/course.h"
#include "model/coursub.h"
#include "model/groups.h"
#include "model/inst.h"
#include "tests/fixtures/school_fixture.h"
#include "tests/model/plan_edits_fixture.h"

using namespace Qt::StringLiterals;
using namespace plan_edits;

namespace elem_merge_test {

using TNeeds = std::vector<TElem::TResNeed>;

// The plan item of the subject in the class.
TElem *ItemIn(TBan *b, const TCourse *c) {
  for (TElem *e : b->FElems)
    if (e->FCourse == c) return e;
  return nullptr;
}

}  // namespace elem_merge_test

using namespace elem_merge_test;

TEST(MergeSplit, MergedVenueUnitsAddUpAndClassesShareOneItem) {
  TFixtureTask task;
  TSmallSchool s = BuildSmallSchool(1, false);
  TCourse *english = s.Course(u"英语"_s);
  TRes *A = s.Reses[0], *B = s.Reses[1];
  TElem *e0 = s.Elem(0, u"英语"_s), *e1 = s.Elem(1, u"英语"_s);
  e0->MNT_场地Add(A, 1);
  e1->MNT_场地Add(A, 1);
  e1->MNT_场地Add(B, 2);
  const size_t items = task.Inst().FElems.size();
  TError2 err;
  ASSERT_TRUE(TElem::MNTCheckBefore_合班课New({e0, e1}, err)) << err.Text().toStdString();
  TElem *m = TElem::MNT_合班课New({e0, e1});

  EXPECT_EQ(Needs(m), (TNeeds{{A, 2}, {B, 2}}));
  EXPECT_EQ(m->FBans, (std::vector<TBan *>{s.Bans[0], s.Bans[1]}));
  EXPECT_EQ(ItemIn(s.Bans[0], english), m);
  EXPECT_EQ(ItemIn(s.Bans[1], english), m);
  EXPECT_EQ(Occ(task.Inst().F合班Elems, m), 1);
  // The two old items are gone from the task and the venues, the new one is in.
  EXPECT_EQ(task.Inst().FElems.size(), items - 1);
  EXPECT_EQ(A->FElems.size(), 3u);  // beside the two 体育 items
  EXPECT_EQ(B->FElems.size(), 4u);  // beside the three 物理 items
  EXPECT_EQ(Occ(A->FElems, m) + Occ(B->FElems, m), 2);
  // The counts of the first item, the pieces built for them, none placed.
  EXPECT_EQ(m->F课节数[QType::正].Total, 4);
  EXPECT_EQ(Pieces(m), 4);
  EXPECT_EQ(s.Teachers[3]->F课节数.Total, 3 * 4 - 4);  // 赵老师: one item fewer
  EXPECT_EQ(s.Bans[0]->F课节数[QType::正].Total, 5 + 5 + 4 + 2 + 2);
}

TEST(MergeSplit, SplitDealsVenueUnitsOneAtATimeOverTheClasses) {
  struct {
    const char *Name;
    int Units;
    std::vector<int> Want;  // per class; 0: no need
  } cases[] = {
      {"5 units over 3 classes", 5, {2, 2, 1}},
      {"2 units over 3 classes", 2, {1, 1, 0}},
      {"3 units over 3 classes", 3, {1, 1, 1}},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.Name);
    TFixtureTask task;
    TSmallSchool s = BuildSmallSchool(1, false);
    TRes *A = s.Reses[0];
    TElem *m = TElem::MNT_合班课New({s.Elem(0, u"英语"_s), s.Elem(1, u"英语"_s), s.Elem(2, u"英语"_s)});
    m->MNT_场地Add(A, c.Units);
    TError2 err;
    ASSERT_TRUE(TElem::MNTCheckBefore_合班课Del(m, err));
    const std::vector<TElem *> parts = TElem::MNT_合班课Del(m);
    ASSERT_EQ(parts.size(), 3u);
    for (int i = 0; i < 3; ++i) {
      EXPECT_EQ(parts[i]->FBans, std::vector<TBan *>{s.Bans[i]});
      EXPECT_EQ(parts[i]->ResNeedOf(A), c.Want[i]) << "class " << i;
      EXPECT_EQ(Pieces(parts[i]), 4);
    }
    EXPECT_EQ(task.Inst().F合班Elems.size(), 1u);  // only the fixture's 体育
    // Beside the two 体育 items, each part with a share.
    const size_t shared = static_cast<size_t>(std::count_if(c.Want.begin(), c.Want.end(), [](int n) { return n > 0; }));
    EXPECT_EQ(A->FElems.size(), 2u + shared);
  }
}

TEST(MergeSplit, LikenessRefusals) {
  TFixtureTask task;
  TSmallSchool s = BuildSmallSchool(1, false);
  TCourse *bio = NewSubject(u"生物"_s);
  TCoursub *bioA = bio->MNT_SolidSubNew(u"A"_s);
  TCoursub *bioB = bio->MNT_SolidSubNew(u"B"_s);
  TCourse *geo = NewSubject(u"地理"_s);
  TTeacher *zhang = s.Teachers[0], *li = s.Teachers[1];
  struct {
    const char *Name;
    std::function<std::pair<TElem *, TElem *>()> Make;
    QString Want;  // empty: alike
  } cases[] = {
      {"same teachers in another order",
       [&] { return std::pair{ItemOf(bioA, s.Bans[0], {zhang, li}, 3), ItemOf(bioA, s.Bans[1], {li, zhang}, 3)}; },
       QString()},
      {"different subdivisions",
       [&] { return std::pair{ItemOf(bioA, s.Bans[0], {zhang}, 3), ItemOf(bioB, s.Bans[1], {zhang}, 3)}; },
       u"科目不一致!"_s},
      {"different teachers",
       [&] { return std::pair{ItemOf(bioA, s.Bans[0], {zhang}, 3), ItemOf(bioA, s.Bans[1], {li}, 3)}; },
       u"教师不一致!"_s},
      {"different weekly counts",
       [&] { return std::pair{ItemOf(bioA, s.Bans[0], {zhang}, 3), ItemOf(bioA, s.Bans[1], {zhang}, 2)}; },
       u"一周节数不一致!"_s},
      {"different runs",
       [&] { return std::pair{ItemOf(bioA, s.Bans[0], {zhang}, 4, 1), ItemOf(bioA, s.Bans[1], {zhang}, 4)}; },
       u"连课设置不一致!"_s},
      {"no subdivision, different subjects",
       [&] {
         TElem *a = ItemOf(bioA, s.Bans[0], {zhang}, 3);
         TElem *b = ItemOf(geo->FCoursubs.front(), s.Bans[1], {zhang}, 3);
         a->MNT_CoursubClear();
         b->MNT_CoursubClear();
         return std::pair{a, b};
       },
       u"科目不一致!"_s},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.Name);
    auto [a, b] = c.Make();
    TError2 err;
    EXPECT_EQ(TElem::MNTCheckBefore_合班课New({a, b}, err), c.Want.isEmpty());
    EXPECT_EQ(err.Keynote, c.Want);
    if (c.Want.isEmpty()) a = TElem::MNT_合班课New({a, b}), b = nullptr;
    TElem::MNT_Del(a);
    if (b) TElem::MNT_Del(b);
  }
}

TEST(MergeSplit, ItemOfCombinedPatternIsNeitherDeletedMergedNorSplit) {
  TFixtureTask task;
  TSmallSchool s = BuildSmallSchool(2, false);
  TElem *music = s.Elem(2, u"音乐"_s);
  ASSERT_TRUE(music->AnyXPattChecked());
  TElem *other = TElem::MNT_单班课New(s.Bans[0], music->FCourse, music->FCoursub);
  other->MNT_教师Add(s.Teachers[4]);
  other->MNT_一周课数Change(QType::正, TWTASInt::Create(2, {1, 0}));
  const size_t items = task.Inst().FElems.size(), pieces = task.Inst().FParkets.size();
  TError2 e1, e2, e3;
  EXPECT_FALSE(TElem::MNTCheckBefore_Del(music, e1));
  EXPECT_EQ(e1.Keynote, u"请先删除所涉及的组合关联课!"_s);
  EXPECT_FALSE(TElem::MNTCheckBefore_合班课New({other, music}, e2));
  EXPECT_EQ(e2.Keynote, u"创建合班课前请先删除所涉及的组合关联课!"_s);
  EXPECT_FALSE(TElem::MNTCheckBefore_合班课Del(music, e3));
  EXPECT_EQ(e3.Keynote, u"删除合班课前请先删除所涉及的组合关联课!"_s);
  // Asked anyway, each refuses before anything changes.
  EXPECT_EQ(FaultOf([&] { TElem::MNT_Del(music); }), u"TElem.MNT_Del"_s);
  EXPECT_EQ(FaultOf([&] { TElem::MNT_合班课New({other, music}); }), u"TElem.MNT_合班课New"_s);
  EXPECT_EQ(FaultOf([&] { TElem::MNT_合班课Del(music); }), u"TElem.MNT_合班课Del"_s);
  EXPECT_EQ(task.Inst().FElems.size(), items);
  EXPECT_EQ(task.Inst().FParkets.size(), pieces);
}

TEST(MergeSplit, CallerFaultsChangeNothing) {
  TFixtureTask task;
  TSmallSchool s = BuildSmallSchool(1, false);
  TElem *e0 = s.Elem(0, u"英语"_s);
  const size_t items = task.Inst().FElems.size();
  EXPECT_EQ(FaultOf([] { TElem::MNT_合班课New({}); }), u"TElem.MNT_合班课New"_s);
  EXPECT_EQ(FaultOf([&] { TElem::MNT_合班课New({e0, e0}); }), u"TElem.MNT_合班课New"_s);
  // An item of two classes would lose its second class.
  EXPECT_EQ(FaultOf([&] { TElem::MNT_合班课New({s.Combined, s.Elem(2, u"体育"_s)}); }), u"TElem.MNT_合班课New"_s);
  EXPECT_EQ(task.Inst().FElems.size(), items);
}

TEST(MergeSplit, DistributionsFollowTheItemsAcrossMergeAndSplit) {
  TFixtureTask task;
  TSmallSchool s = BuildSmallSchool(1, false);
  TCourse *english = s.Course(u"英语"_s);
  TTeacher *zhao = s.Teachers[3];
  TBist *bist = TBist::MNT_Custom_New();
  bist->MNT_Custom_BanAdd(s.Bans[0]);
  bist->MNT_Custom_BanAdd(s.Bans[1]);
  bist->MNT_Custom_DHChange({0, 0});
  TTist *tist = TTist::MNT_Custom_New();
  tist->MNT_Custom_TeacherAdd(zhao);
  // The class records of the subject (and the teacher's) hold the requirements once.
  auto filed = [&](const char *when) {
    SCOPED_TRACE(when);
    for (int b = 0; b < 2; ++b) {
      TBan::TCourseAbout *a = nullptr;
      ASSERT_TRUE(s.Bans[b]->FCourses_About.TryGetValue(english, a));
      EXPECT_EQ(Occ(a->Bists, bist), 1);
      EXPECT_EQ(Occ(a->DAHArray_Bists[0][0], bist), 1);
      EXPECT_EQ(Occ(s.Bans[b]->FBists, bist), 1);
    }
    TTeacher::TCourseAbout *ta = nullptr;
    ASSERT_TRUE(zhao->FCourses_About.TryGetValue(english, ta));
    EXPECT_EQ(Occ(ta->FTists, tist), 1);
    EXPECT_EQ(Occ(zhao->FTists, tist), 1);
  };
  filed("before");
  TElem *m = TElem::MNT_合班课New({s.Elem(0, u"英语"_s), s.Elem(1, u"英语"_s)});
  filed("merged");
  const std::vector<TElem *> parts = TElem::MNT_合班课Del(m);
  filed("split");
  for (TElem *e : parts) TElem::MNT_Del(e);
  EXPECT_EQ(Occ(zhao->FTists, tist), 1);  // 赵老师 still teaches 英语 in class 3
  TElem::MNT_Del(s.Elem(2, u"英语"_s));
  EXPECT_EQ(Occ(zhao->FTists, tist), 0);
  EXPECT_EQ(Occ(s.Bans[0]->FBists, bist), 1);  // the class's other subjects are still covered
  TBist::MNT_Custom_Del(bist);
  TTist::MNT_Custom_Del(tist);
}

TEST(MergeSplit, ClassesKeepTheirPairsAndRunBlockEntriesOfTheSubject) {
  TFixtureTask task;
  TSmallSchool s = BuildSmallSchool(1, false);
  TCourse *english = s.Course(u"英语"_s), *math = s.Course(u"数学"_s), *pe = s.Course(u"体育"_s);
  TBan *b0 = s.Bans[0], *b1 = s.Bans[1];
  TCmx *pair = nullptr;
  b0->MNT_CourseCmxAdd(english, math, 2, EType::R, pair);
  b1->MNT_CourseCmxAdd(english, pe, 1, EType::Y, pair);
  b0->FRG指定时间不排节连个设[2]->CourseDHSet(english, 1, 1, EType::R);
  // A group of exactly the two classes: its count of the subject would fall to 0.
  TBanGroup *g = TBanGroup::MNT_GKCustomNew(u"实验组"_s);
  g->MNT_GKCustomAddMember(b0);
  g->MNT_GKCustomAddMember(b1);
  g->FRG指定时间不排节连组设[3]->CourseDHSet(english, 2, 2, EType::Y);

  auto kept = [&](const char *when) {
    SCOPED_TRACE(when);
    TBan::TCourseAbout *a0 = b0->FCourses_About.Find(english) ? *b0->FCourses_About.Find(english) : nullptr;
    TBan::TCourseAbout *a1 = b1->FCourses_About.Find(english) ? *b1->FCourses_About.Find(english) : nullptr;
    ASSERT_TRUE(a0 && a1);
    TCmx *x = nullptr;
    ASSERT_TRUE(a0->mxCourses.TryGetValue(math, x));
    EXPECT_EQ(x->FCmxk, TCmxk::cmxk一天半天不相容);
    EXPECT_EQ(x->FRG, TRuleGate::Create(EType::R, u'口'));
    ASSERT_TRUE(a1->mxCourses.TryGetValue(pe, x));
    EXPECT_EQ(x->Course1(), pe);  // still 体育 not right before 英语
    EXPECT_EQ(task.Inst().FCmxs.size(), 2u);
    EXPECT_EQ(b0->FRG指定时间不排节连个设[2]->CourseDHGet(english, 1, 1), EType::R);
    EXPECT_EQ(g->FRG指定时间不排节连组设[3]->CourseDHGet(english, 2, 2), EType::Y);
    EXPECT_EQ(*g->FCourses.Find(english), 2);
  };
  TElem *m = TElem::MNT_合班课New({s.Elem(0, u"英语"_s), s.Elem(1, u"英语"_s)});
  kept("merged");
  TElem::MNT_合班课Del(m);
  kept("split");
}

TEST(MergeSplit, PlacedPiecesAreTakenOffAndNewOnesWait) {
  TFixtureTask task;
  TSmallSchool s = BuildSmallSchool(1, true);
  TCourse *english = s.Course(u"英语"_s);
  TTeacher *zhao = s.Teachers[3];
  TElem *e0 = s.Elem(0, u"英语"_s), *e1 = s.Elem(1, u"英语"_s);
  ASSERT_GT(PlacedLessons(e0) + PlacedLessons(e1), 0);
  TElem *m = TElem::MNT_合班课New({e0, e1});
  EXPECT_EQ(BanLessonsOf(s.Bans[0], english) + BanLessonsOf(s.Bans[1], english), 0);
  EXPECT_EQ(PlacedLessons(m), 0);
  EXPECT_EQ(Pieces(m), 4);
  EXPECT_EQ(LinksIn(zhao, m), 0);
  // The third class's placed 英语 stays where it was.
  EXPECT_EQ(LinksIn(zhao, s.Elem(2, u"英语"_s)), PlacedLessons(s.Elem(2, u"英语"_s)));
}

// Splitting and merging rebuild every count the document reader takes, however many
// lessons of one kind a week: each new item's pieces hold its counts, and the task saves
// and opens again. Provisional cycles ask for such counts (150 evening lessons in 50 days).
TEST(MergeSplit, ItemsOfManyLessonsAWeekSplitAndMergeWhole) {
  struct {
    const char *Name;
    int Weeks;
    std::vector<int> Lessons;
  } cases[] = {
      {"129 a week", 1, {129}},
      {"150 a week", 1, {150}},
      {"150 in the odd week, 129 in the even", 2, {150, 129}},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.Name);
    TFixtureTask task;
    TSmallSchool s = BuildSmallSchool(c.Weeks, true);
    TElem *pe = s.Combined;  // 体育 of classes 1 and 2, 2 a week
    const TWTASInt want = TWTASInt::Create(c.Weeks, c.Lessons);
    const TWTASInt change = want - pe->课节数()[QType::正];
    TError2 err;
    ASSERT_TRUE(pe->MNTCheckBefore_一周课数Change(QType::正, change, err)) << err.Keynote.toStdString();
    pe->MNT_一周课数Change(QType::正, change);

    ASSERT_TRUE(TElem::MNTCheckBefore_合班课Del(pe, err));
    const std::vector<TElem *> split = TElem::MNT_合班课Del(pe);
    ASSERT_EQ(split.size(), 2u);
    QString what;
    for (const TElem *e : split) {
      EXPECT_EQ(e->课节数()[QType::正].Seprs, want.Seprs);
      EXPECT_TRUE(e->CheckPiecesHoldCounts(what)) << what.toStdString();
    }
    EXPECT_NO_THROW(Reopened());

    ASSERT_TRUE(TElem::MNTCheckBefore_合班课New(split, err));
    const TElem *merged = TElem::MNT_合班课New(split);
    EXPECT_EQ(merged->课节数()[QType::正].Seprs, want.Seprs);
    EXPECT_TRUE(merged->CheckPiecesHoldCounts(what)) << what.toStdString();
    EXPECT_EQ(Reopened(), task.Inst().SaveToJosn(false));
  }
}

// Counts no piece rebuild could build (only a fault makes them) stop the merge and the
// split before the old items go.
TEST(MergeSplit, CountsThatCannotBeBuiltStopBeforeAnythingChanges) {
  TFixtureTask task;
  TSmallSchool s = BuildSmallSchool(1, true);
  s.Combined->FNol[QType::正][1].Seprs[0] = KMaxWeekLessons + 1;
  TElem *e0 = s.Elem(0, u"英语"_s), *e1 = s.Elem(1, u"英语"_s);
  e0->FNol[QType::正][1].Seprs[0] = -1;
  const size_t items = task.Inst().FElems.size(), pieces = task.Inst().FParkets.size();
  EXPECT_EQ(FaultOf([&] { TElem::MNT_合班课Del(s.Combined); }), u"TElem.MNT_合班课Del"_s);
  EXPECT_EQ(FaultOf([&] { TElem::MNT_合班课New({e0, e1}); }), u"TElem.MNT_合班课New"_s);
  EXPECT_EQ(task.Inst().FElems.size(), items);
  EXPECT_EQ(task.Inst().FParkets.size(), pieces);
  EXPECT_EQ(s.Elem(1, u"体育"_s), s.Combined);
}
