// Patterns and lesson pieces: kinds, registration, piece hand-out and removal, placing
// and its refusals, and the run lists.
#include <gtest/gtest.h>

#include <vector>

#include "common/zo_fault.h"
#include "engine/cells/ban_cells.h"
#include "engine/cells/teacher_cells.h"
#include "model/res.h"
#include "engine/placement/parket.h"
#include "engine/placement/patt.h"
#include "engine/placement/pigure.h"
#include "engine/placement/posite.h"
#include "model/ban.h"
#include "model/calendar.h"
#include "model/calendar_products.h"
#include "model/course.h"
#include "model/elem.h"
#include "model/teacher.h"
#include "tests/fixtures/school_fixture.h"
#include "tests/test_helpers.h"

using namespace Qt::StringLiterals;

namespace {

struct TRec {
  const char16_t *Course;  // of class 高一1班
  int W, H;
};

// Looks each subject up in class 0 and keeps the given order, so a test can pass records out of
// order or twice on purpose.
std::vector<PElean> Records(const TSmallSchool &s, std::initializer_list<TRec> recs) {
  std::vector<PElean> r;
  for (const TRec &x : recs) r.push_back(TElean::GetItem(s.Elem(0, QString::fromUtf16(x.Course)), x.W, x.H));
  return r;
}

// One row of input records with the properties expected of the pattern built from them. NOH is the
// highest offset plus one, so offsets 0 and 2 give 3. Full means that each offset in use is
// covered in every week of the calendar; gaps between offsets do not matter. SidedW is the only
// week used, or -1 if the pattern is not one-sided.
struct TKindCase {
  const char *Name;
  int Weeks;
  // An initializer_list only refers to its elements. They stay alive here because the table is
  // aggregate-initialised at namespace scope; a row filled by later assignment would be left
  // dangling.
  std::initializer_list<TRec> Recs;
  TPTK Kind;
  int NOH;
  bool Full;
  int SidedW;
};

// One item with an unbroken run in every week gives swpt, the same run in one week of two gives
// sspt, and anything else gives xpt. On a one-week calendar a single week is already every week,
// hence swpt in the first row. Runs of three are used because the fixture already fills the 语文
// slot for length 1.
const TKindCase KKindCases[] = {
    {"one week, full run", 1, {{u"语文", 0, 0}, {u"语文", 0, 1}, {u"语文", 0, 2}}, TPTK::swpt, 3, true, -1},
    {"one week, offsets 0 and 2", 1, {{u"语文", 0, 0}, {u"语文", 0, 2}}, TPTK::xpt, 3, true, -1},
    {"one week, two items", 1, {{u"语文", 0, 0}, {u"数学", 0, 1}}, TPTK::xpt, 2, true, -1},
    {"two weeks, week 0 only", 2, {{u"语文", 0, 0}, {u"语文", 0, 1}, {u"语文", 0, 2}}, TPTK::sspt, 3, false, 0},
    {"two weeks, week 1 only", 2, {{u"语文", 1, 0}, {u"语文", 1, 1}, {u"语文", 1, 2}}, TPTK::sspt, 3, false, 1},
    {"two weeks, both weeks full",
     2,
     {{u"语文", 0, 0}, {u"语文", 0, 1}, {u"语文", 0, 2}, {u"语文", 1, 0}, {u"语文", 1, 1}, {u"语文", 1, 2}},
     TPTK::swpt, 3, true, -1},
    {"two weeks, one week partial", 2, {{u"语文", 0, 0}, {u"语文", 0, 1}, {u"语文", 1, 0}}, TPTK::xpt, 2, false, -1},
    {"two weeks, alternating items", 2, {{u"语文", 0, 0}, {u"数学", 1, 0}}, TPTK::xpt, 1, true, -1},
};

}  // namespace

TEST(PlacementPatt, KindRunLengthAndFigureFollowTheRecords) {
  for (const TKindCase &c : KKindCases) {
    SCOPED_TRACE(c.Name);
    // Built anew for each row, since the number of weeks changes and a pattern left by one row
    // could take the slot the next one needs.
    TFixtureTask task;
    TSmallSchool s = BuildSmallSchool(c.Weeks, false);
    const std::vector<PElean> recs = Records(s, c.Recs);
    // The constructor enters the pattern in the lists of its item and of the task, so the pointer
    // is not simply dropped; TPatt::Free below removes it from them again.
    auto *p = new TPatt(QType::正, recs);
    EXPECT_EQ(p->FPTK, c.Kind);
    EXPECT_EQ(p->FNOH, c.NOH);
    EXPECT_EQ(p->GetIsFull(), c.Full);
    // A figure exists exactly when the pattern is full. The last row has one although its items
    // alternate, because offset 0 is covered in both weeks.
    EXPECT_EQ(p->FPigure != nullptr, c.Full);
    EXPECT_EQ(p->GetSidedW(), c.SidedW);
    TElem *e = s.Elem(0, u"语文"_s);
    EXPECT_NE(std::find(e->FPatts[QType::正].begin(), e->FPatts[QType::正].end(), p), e->FPatts[QType::正].end());
    const bool combined = c.Kind == TPTK::xpt;
    EXPECT_EQ(std::count(task.Inst().FXPatts.begin(), task.Inst().FXPatts.end(), p), combined ? 1 : 0);
    if (c.Kind == TPTK::swpt) {
      EXPECT_EQ(e->GetPattSimpleWell(QType::正, c.NOH), p);
    }
    if (c.Kind == TPTK::sspt) {
      EXPECT_EQ(e->GetPattSimpleSided(QType::正, c.NOH, c.SidedW), p);
    }
    if (c.Full) {
      TPigure *g = nullptr;
      // The lookup by classes and hours must lead back to the pattern's own figure, so the figure
      // is registered under these keys.
      ASSERT_TRUE(TPigure::FindItem(QType::正, p->FBells_.Keys(), p->FPigure->FHoururs, g));
      EXPECT_EQ(g, p->FPigure);
    }

    const size_t figures = task.Inst().FPigures.size();
    TPatt::Free(p);
    EXPECT_EQ(std::count(e->FPatts[QType::正].begin(), e->FPatts[QType::正].end(), p), 0);
    EXPECT_EQ(std::count(task.Inst().FXPatts.begin(), task.Inst().FXPatts.end(), p), 0);
    EXPECT_EQ(std::count(task.Inst().FPatts.begin(), task.Inst().FPatts.end(), p), 0);
    // Only the swpt rows with run length 3 fill this slot, and freeing must clear it. In the other
    // rows it was empty from the start.
    EXPECT_EQ(e->FPattSimpleWell[QType::正][3], nullptr);
    // Other patterns may use the same figure, so freeing one pattern need not remove it. The check
    // therefore only rules out growth.
    EXPECT_LE(task.Inst().FPigures.size(), figures);
  }
}

TEST(PlacementPatt, RefusesRecordsItCannotHold) {
  TFixtureTask task;
  TSmallSchool s = BuildSmallSchool(1, false);
  const size_t before = task.Inst().FPatts.size();
  // A second simple pattern for a filled slot, a record twice, nothing at all.
  EXPECT_EQ(FaultOf([&] { TPatt::CreateSimpleWell(QType::正, 1, s.Elem(0, u"语文"_s)); }), u"TPatt.Create"_s);
  EXPECT_EQ(FaultOf([&] { new TPatt(QType::正, Records(s, {{u"语文", 0, 3}, {u"语文", 0, 3}})); }),
            u"TPatt.Create"_s);
  EXPECT_EQ(FaultOf([&] { new TPatt(QType::正, {}); }), u"TPatt.Create"_s);
  // Three refused constructions must leave nothing behind in the task's list, which would
  // otherwise point at objects that were never completed.
  EXPECT_EQ(task.Inst().FPatts.size(), before);
}

TEST(PlacementPatt, RegistersWithEveryRelatedEntity) {
  TFixtureTask task;
  TSmallSchool s = BuildSmallSchool(1, false);
  TPatt *p = s.Combined->GetPattSimpleWell(QType::正, 1);
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->BanCount(), 2);
  // The combined item belongs to the first two classes, so each of them lists the pattern once,
  // and the third class not at all.
  for (TBan *b : {s.Bans[0], s.Bans[1]}) EXPECT_EQ(std::count(b->FPatts[QType::正].begin(), b->FPatts[QType::正].end(), p), 1);
  EXPECT_EQ(std::count(s.Bans[2]->FPatts[QType::正].begin(), s.Bans[2]->FPatts[QType::正].end(), p), 0);
  TTeacher *liu = s.Teachers[4];
  EXPECT_EQ(std::count(liu->FPatts[QType::正].begin(), liu->FPatts[QType::正].end(), p), 1);
  EXPECT_EQ(p->GetTeacherNEO(), liu);
  EXPECT_EQ(std::count(s.Reses[0]->FPatts[QType::正].begin(), s.Reses[0]->FPatts[QType::正].end(), p), 1);
  EXPECT_EQ(p->FCourses_.Count(), 1);
  EXPECT_EQ(p->FCoursubs_.Count(), 1);
  // Each piece is listed by both classes, the teacher and the venue.
  for (TParket *x : p->FParkets) {
    EXPECT_EQ(std::count(s.Bans[1]->FParkets.begin(), s.Bans[1]->FParkets.end(), x), 1);
    EXPECT_EQ(std::count(s.Reses[0]->FParkets.begin(), s.Reses[0]->FParkets.end(), x), 1);
    // Class links are made per class, teacher links per teacher: two classes taught together for
    // one period give two of the former but only one of the latter.
    EXPECT_EQ(x->FBellets.Count(), 2);
    EXPECT_EQ(x->FTellets.Count(), 1);
  }
}

TEST(PlacementPatt, ItemWithoutTeacherOrSubdivisionFilesUnderNil) {
  TFixtureTask task;
  TSmallSchool s = BuildSmallSchool(1, false);
  TElem::TSeedInfo seed = TElem::TSeedInfo::CreateEmpty();
  TCourse::TSeedInfo cs;
  cs.name = u"自习"_s;
  auto *self = new TCourse(cs);
  seed.Course = self;
  seed.Coursub = nullptr;
  seed.Bans = {s.Bans[0]};
  seed.课节数[QType::正] = TWTASInt::Create(1, {1});
  auto *e = new TElem(seed);
  TPatt *p = TPatt::CreateSimpleWell(QType::正, 1, e);
  // A missing teacher or venue is filed under a null key, while a missing subdivision adds no key
  // at all. Code that walks the teachers or venues of a pattern must therefore expect null.
  EXPECT_TRUE(p->FTeachers_.Contains(nullptr));
  EXPECT_TRUE(p->FReses_.Contains(nullptr));
  EXPECT_EQ(p->FCoursubs_.Count(), 0);
  EXPECT_EQ(p->FCourses_.Find(self)->size(), 1u);
  TParket *x = p->AddParketAnyOne();
  // No link is made for the null teacher, although the pattern has that key. The venue list of the
  // piece, in contrast, does contain the null entry.
  EXPECT_EQ(x->FTellets.Count(), 0);
  EXPECT_EQ(x->GetReses(), std::vector<TRes *>{nullptr});
  const TDHour *start = CurrentCalen(u"t"_s).ArrayDHours()[0][0];
  EXPECT_TRUE(p->GetTellitesAtPostime(start).empty());
}

TEST(PlacementPatt, RunCountsOfAPlanItemView) {
  TFixtureTask task;
  TSmallSchool s = BuildSmallSchool(1, false);
  // The offsets come as 0, 2, 1 on purpose. They still form one run of three, so Nol[3] is 1 and
  // the shorter lengths stay at 0; counting in the given order would have split the run.
  auto *p = new TPatt(QType::正, Records(s, {{u"语文", 0, 0}, {u"语文", 0, 2}, {u"语文", 0, 1}}));
  const TPatt::TElemAbout &a = *p->FElemNEO_;
  EXPECT_EQ(a.Nol[0].Total, 1);
  EXPECT_EQ(a.Nol[3].Total, 1);
  EXPECT_EQ(a.Nol[1].Total, 0);
  EXPECT_EQ(a.Nol[2].Total, 0);
  EXPECT_FALSE(a.Check节连非法());
  TPatt::Free(p);
}

TEST(PlacementPatt, CombinedMemberDefinitionsNameTheWeek) {
  TFixtureTask task;
  TSmallSchool s = BuildSmallSchool(2, false);
  TElem *e = s.Elem(0, u"语文"_s);
  auto *p = new TPatt(QType::正, Records(s, {{u"语文", 0, 0}, {u"语文", 1, 1}, {u"语文", 0, 2}, {u"语文", 1, 2}}));
  const QString i = QString::number(e->Index());
  // Each entry is the item index, a dash, then week and offset: -00 is week 0, offset 0, and -11
  // is week 1, offset 1. Offset 2 occurs in both weeks, so the week is dropped and -2 remains. The
  // entries follow the offsets.
  EXPECT_EQ(p->FElems_.Find(e)->CalcJosnDefArray_XPT(), (QStringList{i + u"-00"_s, i + u"-11"_s, i + u"-2"_s}));
  int wk = -1;
  // Offset 2 is present in both weeks and week 0 is the one reported. Offset 3 lies past the end
  // of the run and is not found.
  EXPECT_TRUE(p->FElemNEO_->CheckHourer(2, wk));
  EXPECT_EQ(wk, 0);
  EXPECT_FALSE(p->FElemNEO_->CheckHourer(3, wk));
  TPatt::Free(p);
}

TEST(PlacementPatt, MatchingFindsCombinedPatternsByTheirRecords) {
  TFixtureTask task;
  TSmallSchool s = BuildSmallSchool(2, false);
  const std::vector<PElean> alt{TElean::GetItem(s.Elem(2, u"音乐"_s), 0, 0), TElean::GetItem(s.Elem(2, u"美术"_s), 1, 0)};
  TPatt *found = nullptr;
  // The records are passed in reverse, so the match does not depend on their order. The two checks
  // below show what does matter: the lesson type, and the complete set of records rather than part
  // of it.
  EXPECT_TRUE(TPatt::FindXPatt(QType::正, {alt[1], alt[0]}, found));
  EXPECT_EQ(found, s.Alternating);
  EXPECT_FALSE(TPatt::ContainXPatt(QType::补, alt));
  EXPECT_FALSE(TPatt::ContainXPatt(QType::正, {alt[0]}));
}

TEST(PlacementPatt, HandsOutWaitingPiecesFirstNewestFirst) {
  TFixtureTask task;
  TSmallSchool s = BuildSmallSchool(1, false);
  TPatt *p = s.Elem(0, u"数学"_s)->GetPattSimpleWell(QType::正, 1);
  ASSERT_EQ(p->FParkets.size(), 5u);
  // A copy, so that the indices below keep naming the same pieces whatever happens to the
  // pattern's own list.
  std::vector<TParket *> all = p->FParkets;
  all[0]->PutOn(all[0]->FPatt->FPigure->GetPosites().front());
  // Piece 0 is placed, so pieces 1 to 4 are waiting and the last one comes first. With true as
  // second argument fixed pieces are passed over, which is why piece 3 follows once piece 4 is
  // fixed.
  EXPECT_EQ(p->GetParketAnyOne(nullptr, false), all[4]);
  all[4]->Fix();
  EXPECT_EQ(p->GetParketAnyOne(nullptr, true), all[3]);
  const std::vector<TParket *> only{all[0]};
  // The list limits the choice to piece 0. No waiting piece is in it, so the placed one is handed
  // out. Once that is fixed and fixed pieces are excluded, nothing is left and the result is null.
  EXPECT_EQ(p->GetParketAnyOne(&only, false), all[0]);
  all[0]->Fix();
  EXPECT_EQ(p->GetParketAnyOne(&only, true), nullptr);
}

TEST(PlacementPatt, RemovingPiecesTakesWaitingOnesFirstAndReportsAnEmptyPattern) {
  TFixtureTask task;
  TSmallSchool s = BuildSmallSchool(1, false);
  TPatt *p = s.Elem(0, u"物理"_s)->GetPattSimpleWell(QType::正, 1);
  ASSERT_EQ(p->FParkets.size(), 2u);
  TParket *placed = p->FParkets[0];
  placed->PutOn(p->FPigure->GetPosites().front());
  TError2 err;
  // The waiting piece goes first although the placed one is older in the list. The second call has
  // only the placed piece left, and must also clear it from the settled list.
  EXPECT_TRUE(p->RemoveParketAnyOne(err));
  EXPECT_EQ(p->FParkets, std::vector<TParket *>{placed});
  EXPECT_TRUE(p->RemoveParketAnyOne(err));
  EXPECT_TRUE(p->FParkets.empty());
  EXPECT_TRUE(task.Inst().FSettledParkets.empty() ||
              std::count(task.Inst().FSettledParkets.begin(), task.Inst().FSettledParkets.end(), placed) == 0);
  EXPECT_TRUE(err.IsEmpty());
  // An empty pattern is an ordinary outcome here: the call returns false and fills err, where Free
  // and PutOn raise a fault.
  EXPECT_FALSE(p->RemoveParketAnyOne(err));
  EXPECT_EQ(err.Keynote, u"RPAO"_s);
}

TEST(PlacementPatt, DestroyingRefusesPatternsWithPiecesAndPlacedPieces) {
  TFixtureTask task;
  TSmallSchool s = BuildSmallSchool(1, false);
  TPatt *p = s.Elem(1, u"英语"_s)->GetPattSimpleWell(QType::正, 1);
  // Taking down has a fixed order: a piece must be off the timetable before it is freed, and a
  // pattern must have no pieces left. A refused call leaves the piece as it was, still placed.
  EXPECT_EQ(FaultOf([&] { TPatt::Free(p); }), u"TPatt.Destroy"_s);
  TParket *x = p->FParkets.front();
  x->PutOn(p->FPigure->GetPosites().front());
  EXPECT_EQ(FaultOf([&] { TParket::Free(x); }), u"TParket.Destroy"_s);
  EXPECT_TRUE(x->GetSettled());
}

TEST(PlacementPatt, PuttingOnAnOccupiedClassCellFailsAndChangesNothing) {
  TFixtureTask task;
  TSmallSchool s = BuildSmallSchool(1, false);
  TParket *a = s.Elem(0, u"数学"_s)->GetPattSimpleWell(QType::正, 1)->FParkets[0];
  TParket *b = s.Elem(0, u"英语"_s)->GetPattSimpleWell(QType::正, 1)->FParkets[0];
  TDHour *slot = CurrentCalen(u"t"_s).ArrayDHours()[1][2];
  a->PutOn(slot);
  TError2 err;
  // CheckPutOn answers with false and a reason, while PutOn raises a fault for the same conflict.
  // Only the start of the fault key is compared, as more text may follow it.
  EXPECT_FALSE(b->CheckPutOn(slot, err));
  EXPECT_FALSE(err.IsEmpty());
  EXPECT_TRUE(FaultOf([&] { b->PutOn(slot); }).startsWith(u"TParket.PutOn"_s));
  EXPECT_FALSE(b->GetSettled());
  TBanDHour *cell = s.Bans[0]->FArrayDHours[1][2];
  // The class cell and its week cell must both still show the first piece, so the refusal came
  // before anything was written.
  EXPECT_EQ(cell->FBellet->FParket, a);
  EXPECT_EQ(s.Bans[0]->FArrayWDHours[0][1][2]->GetElem(), s.Elem(0, u"数学"_s));
  // A placed piece is not placed again; a waiting one is not taken off.
  EXPECT_FALSE(a->CheckPutOn(CurrentCalen(u"t"_s).ArrayDHours()[2][2], err));
  EXPECT_EQ(FaultOf([&] { b->TakeOff(); }), u"TParket.TakeOff"_s);
}

TEST(PlacementPatt, PiecesOfPatternsWithoutFigureCannotBePlaced) {
  TFixtureTask task;
  TSmallSchool s = BuildSmallSchool(2, false);
  TPatt *sided = s.Elem(0, u"物理"_s)->GetPattSimpleSided(QType::正, 1, 0);
  ASSERT_NE(sided, nullptr);
  // This pattern covers one week of two, so it is not full and has no figure. Its pieces then have
  // no class links, and both the check and the placing itself refuse them.
  EXPECT_EQ(sided->FPigure, nullptr);
  TParket *x = sided->FParkets.front();
  EXPECT_EQ(x->FBellets.Count(), 0);
  TError2 err;
  EXPECT_FALSE(x->CheckPutOn(CurrentCalen(u"t"_s).ArrayDHours()[0][0], err));
  EXPECT_TRUE(FaultOf([&] { x->PutOn(CurrentCalen(u"t"_s).ArrayDHours()[0][0]); }).startsWith(u"TParket.PutOn"_s));
}

TEST(PlacementPatt, PuttingOnAndTakingOffKeepListsAndLinks) {
  TFixtureTask task;
  TSmallSchool s = BuildSmallSchool(1, false);
  TPatt *p = s.Elem(2, u"语文"_s)->GetPattSimpleWell(QType::正, 2);
  ASSERT_NE(p, nullptr);
  TParket *x = p->FParkets.front();
  TDHour *start = CurrentCalen(u"t"_s).ArrayDHours()[3][1];
  // The piece runs for two periods, so starting at hour 1 it fills hours 1 and 2. The checks on
  // hour 2 make sure the second period was written and later cleared as well.
  x->PutOn(start);
  EXPECT_EQ(x->FPostime, start);
  EXPECT_EQ(x->FPosite->FPostime, start);
  EXPECT_EQ(std::count(task.Inst().FSettledParkets.begin(), task.Inst().FSettledParkets.end(), x), 1);
  EXPECT_EQ(std::count(task.Inst().FWaitingParkets.begin(), task.Inst().FWaitingParkets.end(), x), 0);
  TTeacher *zhang = s.Teachers[0];
  EXPECT_EQ(zhang->FArrayDHours[3][1]->FTellets.size(), 1u);
  EXPECT_EQ(zhang->FArrayDHours[3][2]->FTellets.size(), 1u);
  EXPECT_EQ(zhang->FArrayWDHours[0][3][2]->FEleanets.size(), 1u);
  x->TakeOff();
  EXPECT_EQ(x->FPostime, nullptr);
  EXPECT_TRUE(zhang->FArrayDHours[3][1]->FTellets.empty());
  EXPECT_TRUE(zhang->FArrayWDHours[0][3][2]->FEleanets.empty());
  EXPECT_EQ(s.Bans[2]->FArrayDHours[3][1]->FBellet, nullptr);
  // A piece that is taken off goes to the end of both waiting lists, the task's and the pattern's,
  // and not back to its former place.
  EXPECT_EQ(task.Inst().FWaitingParkets.back(), x);
  EXPECT_EQ(p->FWaitingParkets.back(), x);
}

TEST(PlacementPatt, MobilizingPiecesKeepsTheRunLists) {
  TFixtureTask task;
  TSmallSchool s = BuildSmallSchool(1, false);
  TPatt *p = s.Elem(0, u"数学"_s)->GetPattSimpleWell(QType::正, 1);
  TParket *a = p->FParkets[0];
  TParket *b = p->FParkets[1];
  a->SOWMobilize();
  b->SOWMobilize();
  TInst &inst = task.Inst();
  EXPECT_EQ(inst.FSOWMobilizedParkets.size(), 2u);
  // Both pieces share one pattern and one figure, and each of these is listed once. They must stay
  // listed until the last piece leaves: after a is demobilised the pattern is still in the run,
  // and after b it is not.
  EXPECT_EQ(inst.FSOWMobilizedPatts, std::vector<TPatt *>{p});
  EXPECT_EQ(inst.FSOWMobilizedPigures, std::vector<TPigure *>{p->FPigure});
  // Positions are mobilised separately from the pieces. With nothing placed, every position of the
  // figure is usable, so the two sizes agree. They are released again before the pieces are.
  p->FPigure->SOWMobilizePosites();
  EXPECT_EQ(p->FPigure->FSOWMobilizedPosites.size(), p->FPigure->GetPosites().size());
  EXPECT_FALSE(inst.FSOWMobilizedBellites.empty());
  p->FPigure->SOWDemobilizePosites();
  EXPECT_TRUE(inst.FSOWMobilizedBellites.empty());
  a->SOWDemobilize();
  EXPECT_TRUE(p->FSOWMobilized);
  b->SOWDemobilize();
  EXPECT_FALSE(p->FSOWMobilized);
  EXPECT_TRUE(inst.FSOWMobilizedParkets.empty());
  EXPECT_TRUE(inst.FSOWMobilizedPatts.empty());
  EXPECT_TRUE(inst.FSOWMobilizedPigures.empty());
}

TEST(PlacementPatt, LockedOrForeignLodgersMakePositionsUnusable) {
  TFixtureTask task;
  TSmallSchool s = BuildSmallSchool(1, false);
  TPatt *p = s.Elem(0, u"数学"_s)->GetPattSimpleWell(QType::正, 1);
  TParket *run = p->FParkets[0];
  TParket *other = s.Elem(0, u"英语"_s)->GetPattSimpleWell(QType::正, 1)->FParkets[0];
  TParket *locked = s.Elem(0, u"英语"_s)->GetPattSimpleWell(QType::正, 1)->FParkets[1];
  const TCalen &c = CurrentCalen(u"t"_s);
  other->PutOn(c.ArrayDHours()[0][0]);
  locked->PutOn(c.ArrayDHours()[0][1]);
  locked->Fix();
  run->SOWMobilize();
  locked->SOWMobilize();
  TPigure *g = p->FPigure;
  g->SOWMobilizePosites();
  // Tells whether the position starting at this day and hour is among the usable ones. Comparing
  // the count with 1 also catches a position entered twice.
  auto usable = [&](int d, int h) {
    TPosite *x = g->FindPositeAt(d, h);
    return std::count(g->FSOWMobilizedPosites.begin(), g->FSOWMobilizedPosites.end(), x) == 1;
  };
  EXPECT_FALSE(usable(0, 0));  // a placed piece outside the run
  EXPECT_FALSE(usable(0, 1));  // a locked piece
  EXPECT_TRUE(usable(0, 2));
  g->SOWDemobilizePosites();
  // The list of usable positions is filled by SOWMobilizePosites, so the flag is set between
  // releasing the positions and mobilising them again. It opens (0,0), held by a piece outside the
  // run, but not (0,1): a locked piece blocks its position even when it belongs to the run.
  task.Inst().FSOW允许触动消极课子 = true;
  g->SOWMobilizePosites();
  EXPECT_TRUE(usable(0, 0));
  EXPECT_FALSE(usable(0, 1));
  g->SOWDemobilizePosites();
  run->SOWDemobilize();
  locked->SOWDemobilize();
}

TEST(PlacementPatt, WizardPatternsFollowTheWeeksSubjects) {
  TFixtureTask task;
  TSmallSchool s = BuildSmallSchool(2, false);
  TBan *ban = s.Bans[2];
  // The index in the pair is the week, and a null course means no lesson in that week. So (null,
  // 语文) asks for 语文 in week 1 only.
  auto ntk = [&](TCourse *a, TCourse *b) {
    TWArray<TCourse *> pair;
    pair.resize(2);
    pair[0] = a;
    pair[1] = b;
    return TPatt::CreateNTK(ban, pair, 1, QType::正);
  };
  TCourse *chinese = s.Course(u"语文"_s), *music = s.Course(u"音乐"_s), *art = s.Course(u"美术"_s);
  // The same subject in both weeks is no alternation, so the item's existing simple pattern is
  // returned and no second one is made.
  EXPECT_EQ(ntk(chinese, chinese), s.Elem(2, u"语文"_s)->FPattSimpleWell[QType::正][1]);
  TPatt *sided = ntk(nullptr, chinese);
  EXPECT_EQ(sided->FPTK, TPTK::sspt);
  EXPECT_EQ(sided->GetSidedW(), 1);
  EXPECT_EQ(ntk(music, art), s.Alternating);
  // Swapping the weeks gives different records, 美术 in week 0 and 音乐 in week 1. The existing
  // alternating pattern does not match them, so a new combined one is made.
  TPatt *other = ntk(art, music);
  EXPECT_NE(other, s.Alternating);
  EXPECT_EQ(other->FPTK, TPTK::xpt);
  EXPECT_EQ(FaultOf([&] { ntk(nullptr, nullptr); }), u"TPatt.CreateNTK"_s);
  // The class does have 体育, so one empty week is accepted; FaultOf gives an empty string when no
  // fault was raised. The new course below has no item in this class and is refused.
  EXPECT_EQ(FaultOf([&] { ntk(s.Course(u"体育"_s), nullptr); }), QString());
  TCourse::TSeedInfo cs;
  cs.name = u"书法"_s;
  auto *absent = new TCourse(cs);
  EXPECT_EQ(FaultOf([&] { ntk(absent, nullptr); }), u"TPatt.CreateNTK"_s);
}
