// The longest calendars a document may hold (127 days, 100 periods a day), with pieces
// placed on late days and on the last periods, survive save → load → save unchanged; one
// period more is refused wherever a calendar is read or built. Each limit is tried on its
// own by default; with ZO_FULL_SIZE=1 (the ctest label "slow") also both at once.
#include <gtest/gtest.h>

#include <QString>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <vector>

#include "common/error2.h"
#include "common/timaking.h"
#include "common/zo_fault.h"
#include "engine/placement/parket.h"
#include "engine/placement/patt.h"
#include "model/calendar.h"
#include "model/calendar_json.h"
#include "model/calendar_products.h"
#include "model/inst.h"
#include "model/task_payload.h"
#include "tests/fixtures/full_size.h"
#include "tests/fixtures/school_fixture.h"

using namespace Qt::StringLiterals;
using json = nlohmann::ordered_json;

namespace {

// The first waiting piece of n periods.
TParket *WaitingPiece(TInst &inst, int n) {
  for (TParket *p : inst.FParkets)
    if (!p->GetSettled() && p->FPatt->GetNOH() == n && p->FPatt->GetIsSimple()) return p;
  return nullptr;
}

// Places p at day d, period h; the start must be free and usable.
void Place(TParket *p, int d, int h) {
  ASSERT_NE(p, nullptr);
  TDHour *at = CurrentCalen(u"Place"_s).ArrayDHours()[d][h];
  TError2 err;
  ASSERT_TRUE(p->CheckPutOn(at, err)) << err.Text().toStdString();
  p->PutOn(at);
}

QString StartOf(const TParket *p) {
  return p->FPostime ? u"%1/%2"_s.arg(p->FPostime->Day->Index).arg(p->FPostime->Hour->Index) : u"-"_s;
}

}  // namespace

TEST(ExtremeCalendarDoc, LateDaysAndLastPeriodsSurviveSaveLoadSave) {
  struct Case { int Weeks, Days, A, P; };
  std::vector<Case> cases = {
      {1, KMaxCycleDays, 1, 1},  // the last day 126; join codes of five characters from day 100
      {2, 3, 50, 50},            // the last period 99, in both weeks
  };
  // The largest legal calendar: a provisional cycle of the most days, each of the most periods.
  if (FullSize()) cases.push_back({1, KMaxCycleDays, 50, 50});
  for (const Case &c : cases) {
    SCOPED_TRACE(testing::Message() << c.Weeks << " weeks, " << c.Days << " days of " << c.A + c.P);
    const int last = c.A + c.P - 1;
    json first;
    QStringList starts;
    {
      TFixtureTask task;
      TGenSpec spec;
      spec.Classes = 2;
      spec.Teachers = 3;
      spec.Days = c.Days;
      spec.M = 0, spec.A = c.A, spec.P = c.P, spec.N = 0;
      spec.Weeks = c.Weeks;
      GenerateSchool(spec);
      TInst &inst = task.Inst();
      // Day 104 (a join code of five characters), the last period of the last day, and
      // a double period ending on the last period of the day before.
      if (c.Days > 104) Place(WaitingPiece(inst, 1), 104, 0);
      Place(WaitingPiece(inst, 1), c.Days - 1, last);
      if (c.A + c.P >= 4) Place(WaitingPiece(inst, 2), c.Days - 2, last - 1);
      for (const TParket *p : inst.FParkets) starts << StartOf(p);
      first = inst.SaveToJosn(false);
    }
    const QString text = JsonToDocumentText(first);
    if (c.Days > 104) {
      EXPECT_TRUE(text.contains(u"~10400"_s));
    }
    EXPECT_TRUE(text.contains(u"~%1%2"_s.arg(c.Days - 1).arg(last, 2, 10, QChar(u'0'))));
    TInstCurrentGuard before(GInst);
    std::unique_ptr<TInst> back = TInst::CreateFromJosn(first);
    QStringList backStarts;
    for (const TParket *p : back->FParkets) backStarts << StartOf(p);
    EXPECT_EQ(backStarts, starts);
    EXPECT_EQ(JsonToDocumentText(back->SaveToJosn(false)), text);
  }
}

TEST(ExtremeCalendarDoc, MoreThanAHundredPeriodsADayAreRefused) {
  // The document.
  json calen = {{"NXH", 1}, {"天数", 5}, {"上午节数", 51}, {"下午节数", 50},
                {"上午补课日次", "00000"}, {"下午补课日次", "00000"}};
  {
    TFixtureTask task;
    try {
      TCalenJosn::CreateFromJosn(calen);
      ADD_FAILURE() << "101 periods accepted";
    } catch (const EZoFault &e) {
      EXPECT_TRUE(e.message().contains(u"节数 = 101"_s)) << e.message().toStdString();
    }
    EXPECT_EQ(task.Inst().FCalen, nullptr);
  }
  // Building a calendar (the wizard's model and the generator build through it).
  TTimaking t = TTimaking::Create(1, 5, {}, {});
  try {
    t.Decide一天节数MAPN(1, 50, 50, 0);
    ADD_FAILURE() << "101 periods accepted";
  } catch (const EZoFault &e) {
    EXPECT_TRUE(e.message().contains(u"1 到 100 节"_s)) << e.message().toStdString();
  }
  TGenSpec spec;
  spec.A = 51, spec.P = 50;
  QString err;
  EXPECT_FALSE(spec.Check(err));
  EXPECT_TRUE(err.contains(u"1 到 100"_s)) << err.toStdString();
  spec.A = 50;
  EXPECT_TRUE(spec.Check(err)) << err.toStdString();
}
