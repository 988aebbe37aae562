// The teachers' main-subject combined pieces: the orders chosen for a group, the gate,
// locked pieces, dissolving waiting and placed combined pieces, and groups too large for
// the ordering tables.
#include <gtest/gtest.h>

#include <algorithm>

#include "common/rule_gate.h"
#include "engine/exclusions/parket_x_info.h"
#include "engine/placement/parket.h"
#include "engine/placement/patt.h"
#include "engine/placement/pigure.h"
#include "engine/placement/posite.h"
#include "engine/progress/teacher_tpg.h"
#include "model/ban.h"
#include "model/calendar_products.h"
#include "model/course.h"
#include "model/elem.h"
#include "model/inst.h"
#include "model/main_subject_pieces.h"
#include "model/teacher.h"
#include "tests/fixtures/school_fixture.h"

using namespace Qt::StringLiterals;

namespace main_subject_pieces_test {

// Compares pattern addresses, so equal-looking pieces of another pattern are not counted.
int Count(const std::vector<TParket *> &list, const TPatt *patt) {
  return static_cast<int>(std::count_if(list.begin(), list.end(), [patt](const TParket *p) { return p->FPatt == patt; }));
}

// The one-week small school, unplaced, with 数学 a main subject and 李老师 (数学 of
// classes 1 and 2) bound to teach them back to back in single periods (mode Ⅰ), and the
// scene open.
class MainSubject : public ::testing::Test {
protected:
  // The gate and the main-subject flag are set before the scene opens, because opening forms the
  // progress groups from them. List is a copy of the task's pieces, and building and dissolving
  // update that copy.
  void SetUp() override {
    S = BuildSmallSchool(1, false);
    Li = S.Teachers[1];
    Li->FRG主科所教各班连上 = TRuleGate::Create(EType::R, u'Ⅰ');
    TCourse *math = S.Course(u"数学"_s);
    math->MNT_LPEChange(math->FCoursubs.front(), true);  // a main subject: progress groups
    GInst->战阵开场();
    Math1 = S.Elem(0, u"数学"_s);
    Math2 = S.Elem(1, u"数学"_s);
    List = GInst->FParkets;
  }
  void TearDown() override {
    // The combined pieces are dissolved while the scene is still open. The condition skips tests
    // that have already done so, since dissolving resets the global lists to null.
    if (GMBLSParketXInfos) GInst->SOW自动排课后教师主科所教班级连上相关课子解散(List);
    if (GInst->FThescened) GInst->战阵收场();
  }
  TPatt *Singles(TElem *e) { return e->GetPattSimpleWell(QType::正, 1); }

  TFixtureTask Task;
  TSmallSchool S;
  TTeacher *Li = nullptr;
  TElem *Math1 = nullptr;
  TElem *Math2 = nullptr;
  std::vector<TParket *> List;
};

TEST_F(MainSubject, TwoItemsTakeTheOrdersThatEvenOutEarlyAndLatePlaces) {
  ASSERT_EQ(Li->FTPGs.size(), 1u);
  ASSERT_TRUE(Li->FTPGs[0]->F主科所教各班连上Enabled);
  const size_t before = List.size();
  GInst->SOW自动排课前教师主科所教班级连上相关课子组建(List);
  ASSERT_TRUE(GMBLSParketXInfos);
  const auto &infos = *GMBLSParketXInfos;
  ASSERT_EQ(infos.size(), 5u);  // 5 lessons a week in each class, single periods only
  // The first two orders mirror each other: class 2 leads once, then class 1, so neither class
  // always gets the earlier period.
  EXPECT_EQ(infos[0].Elems, (std::vector<TElem *>{Math2, Math1}));
  EXPECT_EQ(infos[1].Elems, (std::vector<TElem *>{Math1, Math2}));
  for (const TMBLSParketXInfo &i : infos) {
    // One period for each of the two classes makes a combined pattern of 2 periods.
    EXPECT_EQ(i.ll12, 1);
    EXPECT_EQ(i.PattX->FNOH, 2);
    EXPECT_FALSE(i.ParketX->GetSettled());
    // The list must hold as many pieces of a pattern as there are entries using it. Over both
    // patterns these add up to 5.
    EXPECT_EQ(Count(List, i.PattX), static_cast<int>(std::count_if(infos.begin(), infos.end(), [&](const auto &o) {
                                        return o.PattX == i.PattX;
                                      })));
  }
  // The two orders give two combined patterns, each made once.
  EXPECT_EQ(GMBLSPattXs->size(), 2u);
  EXPECT_EQ(Count(List, Singles(Math1)), 0);
  EXPECT_EQ(Count(List, Singles(Math2)), 0);
  // Ten single pieces leave the list, 5 from each class, and 5 combined ones join it, so it ends 5
  // shorter.
  EXPECT_EQ(List.size(), before - 10 + 5);
}

TEST_F(MainSubject, WaitingCombinedPiecesGiveBackWaitingPieces) {
  const size_t before = List.size();
  const size_t patts = GInst->FPatts.size();
  GInst->SOW自动排课前教师主科所教班级连上相关课子组建(List);
  GInst->SOW自动排课后教师主科所教班级连上相关课子解散(List);
  EXPECT_FALSE(GMBLSParketXInfos);
  EXPECT_FALSE(GMBLSPattXs);
  EXPECT_EQ(List.size(), before);
  // The pattern count returns to its old value, so the combined patterns are removed along with
  // their pieces.
  EXPECT_EQ(GInst->FPatts.size(), patts);
  for (TElem *e : {Math1, Math2}) {
    EXPECT_EQ(Count(List, Singles(e)), 5);
    // Checked on the pattern as well as on List, since the two hold the pieces separately and must
    // agree.
    EXPECT_EQ(Singles(e)->FParkets.size(), 5u);
    for (const TParket *p : Singles(e)->FParkets) EXPECT_FALSE(p->GetSettled());
  }
}

TEST_F(MainSubject, PlacedCombinedPieceDissolvesIntoPiecesOneRunApart) {
  GInst->SOW自动排课前教师主科所教班级连上相关课子组建(List);
  // Copied by value, because dissolving frees the list that holds the entry.
  const TMBLSParketXInfo first = (*GMBLSParketXInfos)[0];  // (数学2, 数学1)
  TPosite *at = first.PattX->FPigure->GetPosites()[1];
  first.ParketX->PutOn(at);
  // Read before dissolving, since the combined pattern and its positions do not outlast it.
  TDHour *start = at->FPostime;
  GInst->SOW自动排课后教师主科所教班级连上相关课子解散(List);
  std::vector<TDHour *> starts1, starts2;
  for (const TParket *p : Singles(Math1)->FParkets)
    if (p->GetSettled()) starts1.push_back(p->FPostime);
  for (const TParket *p : Singles(Math2)->FParkets)
    if (p->GetSettled()) starts2.push_back(p->FPostime);
  ASSERT_EQ(starts2.size(), 1u);
  ASSERT_EQ(starts1.size(), 1u);
  // Class 2 comes first in this order and takes over the start of the combined piece. Class 1
  // follows one period later. The other four combined pieces were waiting, so each class has just
  // one settled piece.
  EXPECT_EQ(starts2[0], start);
  EXPECT_EQ(starts1[0], start->GetAnotherByDiff(1));
}

TEST_F(MainSubject, LockedPiecesAreNeverTaken) {
  std::vector<TParket *> locked;
  // Locks two of the five pieces of class 1. Three remain free, which limits the group to 3
  // combined pieces and leaves class 2 with 5 - 3 = 2 singles.
  for (TParket *p : Singles(Math1)->FParkets) {
    if (locked.size() == 2) break;
    p->Fix();
    locked.push_back(p);
  }
  GInst->SOW自动排课前教师主科所教班级连上相关课子组建(List);
  EXPECT_EQ(GMBLSParketXInfos->size(), 3u);
  // The two pieces left in the pattern are the locked ones, and the loop below checks that they
  // are still in the list.
  EXPECT_EQ(Singles(Math1)->FParkets.size(), 2u);
  for (TParket *p : locked) EXPECT_NE(std::find(List.begin(), List.end(), p), List.end());
  EXPECT_EQ(Count(List, Singles(Math2)), 2);
}

TEST(MainSubjectGate, ATeacherWithTheGateOffGetsNone) {
  TFixtureTask task;
  BuildSmallSchool(1, false);
  GInst->战阵开场();
  std::vector<TParket *> list = GInst->FParkets;
  GInst->SOW自动排课前教师主科所教班级连上相关课子组建(list);
  EXPECT_TRUE(GMBLSParketXInfos->empty());
  EXPECT_EQ(list, GInst->FParkets);
  // Called even though nothing was combined, because building has created the global lists and
  // this call frees them.
  GInst->SOW自动排课后教师主科所教班级连上相关课子解散(list);
  GInst->战阵收场();
}

// No ordering table covers 11 items: the group is left as it is.
TEST(MainSubjectGate, AGroupOfElevenItemsIsSkipped) {
  TFixtureTask task;
  TSmallSchool s = BuildSmallSchool(1, false);
  TTeacher *t = s.Teachers[1];
  t->FRG主科所教各班连上 = TRuleGate::Create(EType::R, u'Ⅰ');
  std::vector<TElem *> elems = {s.Elem(0, u"数学"_s), s.Elem(1, u"数学"_s)};
  // Nine further classes with one item each bring the group to 2 + 9 = 11 items.
  for (int i = 0; i < 9; ++i) {
    TBan *b = TBan::MNT_New(u"加%1班"_s.arg(i));
    TElem::TSeedInfo seed = TElem::TSeedInfo::CreateEmpty();
    seed.Course = s.Courses[1];
    seed.Coursub = s.Courses[1]->FCoursubs.front();
    seed.Bans = {b};
    seed.Teachers = {t};
    seed.课节数[QType::正] = TWTASInt::Create(1, {5});
    elems.push_back(new TElem(seed));
  }
  // Five single-period lessons a week, matching the seed's count and the five pieces each item is
  // filled up to below.
  TLLLArray<int8_t> plan{};
  plan[1] = 5;
  std::vector<TParket *> list;
  // Fills each item's pattern up to five pieces. Pieces it already had are not put on the list,
  // just those added here.
  for (TElem *e : elems) {
    TPatt *singles = e->GetPattSimpleWell(QType::正, 1);
    while (singles->FParkets.size() < 5) list.push_back(singles->AddParketAnyOne());
  }
  // The group is built by hand, since no scene is opened in this test and the teacher has no
  // groups from one.
  TTeacherTPG group(t, elems, plan, s.Courses[1]->FCoursubs.front());
  const std::vector<TParket *> before = list;
  // The step for one group is called directly, so the two global lists it works with are created
  // here. The dissolving call at the end frees them.
  GMBLSParketXInfos = new std::vector<TMBLSParketXInfo>;
  GMBLSPattXs = new std::vector<TPatt *>;
  GInst->SOW自动排课前教师主科所教班级连上相关课子组建_DoTPG(list, &group);
  EXPECT_TRUE(GMBLSParketXInfos->empty());
  EXPECT_EQ(list, before);
  GInst->SOW自动排课后教师主科所教班级连上相关课子解散(list);
}

}  // namespace main_subject_pieces_test
