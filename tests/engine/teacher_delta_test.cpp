// The teacher delta station's edge cases on the teacher-rules school: trips of a segment,
// a day that loses its counted lessons, a teacher left without counted days, one campus,
// a lesson kind outside the teacher's load, the noon-break item's conditions and the
// plan items a period loses and gains.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

#include "common/rule_manager.h"
#include "engine/hito/hit_teacher.h"
#include "engine/hito/hito.h"
#include "engine/pito/pit_teacher.h"
#include "engine/pito/pito.h"
#include "engine/placement/parket.h"
#include "engine/placement/patt.h"
#include "engine/placement/posite.h"
#include "engine/rules/rules_teacher_day.h"
#include "engine/vito/vit_teacher.h"
#include "engine/vito/vito.h"
#include "model/calendar.h"
#include "model/calendar_items.h"
#include "model/calendar_products.h"
#include "model/inst.h"
#include "model/teacher.h"
#include "tests/engine/vito_world.h"

using namespace Qt::StringLiterals;

namespace teacher_delta_test {

QString FixtureFile() { return QStringLiteral(ZO_TEST_FIXTURES "/teacher-rules.jsz"); }

// The placed pieces that teach teacher t, those starting on day d only when d ≥ 0.
std::vector<TParket *> PiecesOf(TInst &inst, const TTeacher *t, int d = -1) {
  std::vector<TParket *> r;
  for (TParket *p : inst.FParkets) {
    if (!p->FPosite) continue;
    const std::vector<TTeacher *> ts = p->GetTeachers();
    if (std::find(ts.begin(), ts.end(), t) == ts.end()) continue;
    if (d < 0 || p->FPosite->FPostime->Day->Index == d) r.push_back(p);
  }
  return r;
}

// Every piece of the list taken off the timetable.
std::vector<TVITMovedPiece> TakenOff(const std::vector<TParket *> &pieces) {
  std::vector<TVITMovedPiece> r;
  for (TParket *p : pieces) r.push_back({p, p->FPosite->FPostime, nullptr});
  return r;
}

TVITTeacher *StationOf(const TVITO &v, const TTeacher *t) {
  TVITTeacher *s = nullptr;
  v.FindVITTeacher(t, s);
  return s;
}

// Trips of a segment after the move: runs of periods with lessons, each as long as the
// lessons it holds.
TEST(TeacherDelta, TripsOfASegment) {
  struct TCase {
    std::vector<int> Counts;
    std::vector<int> Trips;
  };
  const TCase cases[] = {
      {{1, 1, 0, 2}, {2, 2}}, {{0, 0, 0}, {}}, {{2, 0, 1}, {2, 1}}, {{1, 1, 1, 1}, {4}}, {{0, 1, 0, 0}, {1}},
  };
  for (const TCase &c : cases) {
    std::vector<int> trips;
    const int n = THITTeacherWDSegment::GetTrips(c.Counts, [&](int lessons) { trips.push_back(lessons); });
    EXPECT_EQ(n, static_cast<int>(c.Trips.size()));
    EXPECT_EQ(trips, c.Trips);
  }
}

// A day going from 2 counted lessons to none: the day's mark falls by one, the station
// loses one day and the day's unit wave.
TEST(TeacherDelta, DayLosingItsLessons) {
  TVitoWorld world(FixtureFile(), 3);
  THITO &tree = world.Tree();
  const THITShape &s = tree.Shape();
  for (TTeacher *t : world.Inst().FTeachers) {
    THITTeacher &twin = *tree.HITTeachers.Get(t);
    for (int d = 0; d < s.D; ++d) {
      const THITTeacherWDay *day = twin.HITWDay(0, d);
      if (!day || day->课数当作 != 2) continue;
      const TVITO v(QType::正, TakenOff(PiecesOf(world.Inst(), t, d)));
      const TVITTeacher &st = *StationOf(v, t);
      const TVITTeacherWDay *item = st.FindVITWDay(day->WDay);
      ASSERT_TRUE(item);
      EXPECT_EQ(item->课数当作Change, -2);
      EXPECT_EQ(item->日有课标记当作Change, -1);
      EXPECT_EQ(st.有课日数当作Change, -1);
      const T周期影响波 &unit = tree.UnitWave(0, d);
      for (int w = 0; w < s.W; ++w)
        for (int e = 0; e < s.D; ++e) EXPECT_FLOAT_EQ(st.日有课标记当作周期影响波Change.At(w, e), -unit.At(w, e));
      return;
    }
  }
  FAIL() << "no teacher day with two counted lessons";
}

// A teacher left without counted days: the balance rule's change is exactly the negated
// current value, counted yellow even where the teacher's gate is red.
TEST(TeacherDelta, NoDaysLeftNegatesTheBalance) {
  // Only the balance rule is on, so that the station's total holds nothing else.
  TVitoWorld world(FixtureFile(), 3, [](TInst &inst) {
    for (int i = 0; i < GRuleManager->Count(); ++i) {
      const TRule &r = *GRuleManager->GetItem(i);
      for (int p = 0; p < r.PartCount(); ++p) inst.MNT_RUDisable(r, p);
    }
    inst.MNT_RUEnable(*GRU教师有课日课数尽量均衡, 0);
    for (TTeacher *t : inst.FTeachers) t->FRG有课日课数尽量均衡 = TRuleGate::Create(EType::R, u' ');
  });
  THITO &tree = world.Tree();
  const double strength = tree.Rules().Strength(TRuleNo::教师有课日课数尽量均衡);
  int seen = 0;
  for (TTeacher *t : world.Inst().FTeachers) {
    const THITTeacher &twin = *tree.HITTeachers.Get(t);
    const TEVHaonao now = twin.EV有课日课数尽量均衡;
    if (twin.有课日数当作 == 0 || !now.Having()) continue;
    const TVITO v(QType::正, TakenOff(PiecesOf(world.Inst(), t)));
    const TVITTeacher &st = *StationOf(v, t);
    ASSERT_EQ(twin.有课日数当作 + st.有课日数当作Change, 0);
    EXPECT_EQ(st.Fields().EV有课日课数尽量均衡Change.好, -now.好);
    EXPECT_EQ(st.Fields().EV有课日课数尽量均衡Change.孬, -now.孬);
    EXPECT_DOUBLE_EQ(st.EVTotalChange.好, -now.好 * strength);
    EXPECT_DOUBLE_EQ(st.EVTotalChange.矬, -now.孬 * strength);
    EXPECT_EQ(st.EVTotalChange.错, 0);
    ++seen;
  }
  EXPECT_GT(seen, 0);
}

// A teacher on one campus: moves never score the campus rule for it, in the tree or in
// the evaluation it keeps current; teachers on two campuses do get it scored.
TEST(TeacherDelta, OneCampusNeverScoresTheCampusRule) {
  TVitoWorld world(FixtureFile(), 4);
  THITO &tree = world.Tree();
  const TTeacher *single = nullptr;
  for (const TTeacher *t : world.Inst().FTeachers)
    if (t->FXiaos_About.Count() == 1 && t->FRG一天半天不多校.Enabled()) single = t;
  ASSERT_TRUE(single);
  int touched = 0, scoredElsewhere = 0;
  for (int i = 0; i < 60; ++i) {
    const TVitoMove m = world.RandomMove();
    auto v = std::make_unique<TVITO>(m.Q(), m.Pieces());
    for (const auto &st : v->ArrayVITTeachers) {
      if (st->Teacher() == single) {
        ++touched;
        EXPECT_FALSE(st->Fields().EV一天半天不多校Change.Having());
      } else {
        scoredElsewhere += st->Fields().EV一天半天不多校Change.Having();
      }
    }
    v->DebuildMates();
    TVitoWorld::Execute(m);
    v->Apply();
  }
  EXPECT_GT(touched, 0);
  EXPECT_GT(scoredElsewhere, 0);
  EXPECT_FALSE(tree.HITTeachers.Get(single)->EV一天半天不多校.Having());
}

// A lesson kind that does not count toward teachers' load changes the lesson count but
// none of the counted ones, so the ratio and the day and half-day counts stay.
TEST(TeacherDelta, LessonKindOutsideTheLoad) {
  TVitoWorld world(FixtureFile(), 3, [](TInst &inst) { inst.FQECSetting[QType::正].Enabled_教师课量当作 = false; });
  TTeacher *t = world.Inst().FTeachers.front();
  const std::vector<TParket *> pieces = PiecesOf(world.Inst(), t);
  ASSERT_FALSE(pieces.empty());
  TParket *p = pieces.front();
  ASSERT_EQ(p->FPatt->FQ, QType::正);
  const TVITO v(QType::正, TakenOff({p}));
  const TVITTeacher &st = *StationOf(v, t);
  EXPECT_LT(st.课数Change, 0);
  EXPECT_EQ(st.课数当作Change, 0);
  EXPECT_EQ(st.CalcSRAfter_课数当作(), st.HITTeacher()->CalcSR_课数当作());
  for (const auto &i : st.ArrayVITWDays) EXPECT_EQ(i->课数当作Change, 0);
  for (const auto &i : st.ArrayVITWDKobs) EXPECT_EQ(i->课数当作Change, 0);
}

// The noon-break item of a day exists only when the rule's 午间 part and the teacher's
// 午间 gate are both on.
TEST(TeacherDelta, NoonBreakItemNeedsRuleAndGate) {
  for (const bool rule : {true, false})
    for (const bool gate : {true, false}) {
      SCOPED_TRACE(u"rule %1 gate %2"_s.arg(rule).arg(gate).toStdString());
      TVitoWorld world(FixtureFile(), 3, [&](TInst &inst) {
        if (!rule) inst.MNT_RUDisable(*GRU教师饭从容, 0);
        if (!gate)
          for (TTeacher *t : inst.FTeachers) t->FRG饭从容[TJianKind::jk午间] = TRuleGate();
      });
      TTeacher *t = world.Inst().FTeachers.front();
      TParket *p = PiecesOf(world.Inst(), t).front();
      TWDay *day = world.Tree().Calen().ArrayWDays()[0][p->FPosite->FPostime->Day->Index];
      const TWDJian *noon = day->WDJian午晚间Array[TJianKind::jk午间];
      ASSERT_TRUE(noon && noon->WDHour后);
      // The piece put on right after the noon break.
      const std::vector<TVITMovedPiece> on = {{p, nullptr, noon->WDHour后->DHour}};
      const TVITO v(p->FPatt->FQ, on);
      EXPECT_EQ(StationOf(v, t)->FindVIT饭从容(TJianKind::jk午间, day) != nullptr, rule && gate);
    }
}

// A period where one plan item of the teacher leaves and another arrives lists one in
// each list and keeps its count; a piece put back where it was lists nothing.
TEST(TeacherDelta, PlanItemsLeavingAndArriving) {
  TVitoWorld world(FixtureFile(), 3);
  for (TTeacher *t : world.Inst().FTeachers) {
    const std::vector<TParket *> pieces = PiecesOf(world.Inst(), t);
    for (TParket *a : pieces)
      for (TParket *b : pieces) {
        const TPITTeacher *pa = a->FPatt->FPITObj->PITTeachers().Get(t);
        const TPITTeacher *pb = b->FPatt->FPITObj->PITTeachers().Get(t);
        if (a == b || pa->PITWHoururs.Count() != 1 || pb->PITWHoururs.Count() != 1) continue;
        const TPITTeacherWHour &wa = *pa->PITWHoururs.begin()->Value;
        const TPITTeacherWHour &wb = *pb->PITWHoururs.begin()->Value;
        if (wa.Elems.size() != 1 || wb.Elems.size() != 1 || wa.Elems[0] == wb.Elems[0]) continue;
        TDHour *x = a->FPosite->FPostime;
        const std::vector<TVITMovedPiece> swap = {{a, x, nullptr}, {b, b->FPosite->FPostime, x}};
        const TVITO v(QType::正, swap);
        const TVITTeacher &st = *StationOf(v, t);
        const TVITTeacherWDHour *at =
            st.FindVITWDHour(world.Tree().Calen().ArrayWDHours()[0][x->Day->Index][x->Hour->Index]);
        ASSERT_TRUE(at);
        EXPECT_EQ(at->Elems减, TPoolVector<TElem *>{wa.Elems[0]});
        EXPECT_EQ(at->Elems增, TPoolVector<TElem *>{wb.Elems[0]});
        EXPECT_EQ(at->课数Change, 0);
        std::vector<TElem *> after = at->CalcElemsAfter();
        EXPECT_EQ(std::count(after.begin(), after.end(), wb.Elems[0]), 1);

        const std::vector<TVITMovedPiece> back = {{a, x, x}};
        const TVITO same(QType::正, back);
        const TVITTeacherWDHour *again =
            StationOf(same, t)->FindVITWDHour(world.Tree().Calen().ArrayWDHours()[0][x->Day->Index][x->Hour->Index]);
        ASSERT_TRUE(again);
        EXPECT_TRUE(again->Elems减.empty());
        EXPECT_TRUE(again->Elems增.empty());
        EXPECT_EQ(again->课数Change, 0);
        EXPECT_FALSE(StationOf(same, t)->EVTotalChange.Having());
        return;
      }
  }
  FAIL() << "no teacher with two single-period pieces of different plan items";
}

}  // namespace teacher_delta_test
