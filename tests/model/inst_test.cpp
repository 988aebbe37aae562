/*
 * Exercises a task from creation to destruction: what it refuses without a calendar, its period
 * labels, its calendars, saving and loading, and its display name. The tests share the global
 * GInst: a new task makes itself current, BuildCalendar works on the current task, and destroying
 * the current one leaves GInst null. The order of creating, building and destroying therefore
 * matters throughout. A temporary copy owns the permanent instance it was made from, and a refused
 * copy must leave that instance with the caller.
 */
#include "model/inst.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <random>

#include "common/zo_fault.h"

#include "model/calendar_items.h"
#include "model/calendar_products.h"
#include "task_fixture.h"

using namespace Qt::StringLiterals;

namespace {

// A new task is current at once and has no calendar yet: what needs one refuses.
TEST(TInst, NewTaskIsCurrentWithoutCalendar) {
  TScopedTask task;
  TInst &t = task.Inst();
  EXPECT_EQ(GInst, &t);
  EXPECT_EQ(t.FCalen, nullptr);
  EXPECT_FALSE(t.IsLSTZ());
  EXPECT_THROW(t.GetArray周期影响波单元(), EZoFault);
  EXPECT_THROW(t.SaveToJosn(false), EZoFault);
}

TEST(TInst, PeriodTimeLabels) {
  TScopedTask task;
  task.Inst().Set节次起止时间标签ArrayBySS(u"8:00,,9:00"_s);
  // The empty part between the two commas counts as an entry, so three labels are kept and the
  // same text comes back.
  EXPECT_EQ(task.Inst().F节次起止时间标签Array.size(), 3);
  EXPECT_EQ(task.Inst().GetSSOf节次起止时间标签Array(), u"8:00,,9:00"_s);
  // An empty text clears the list. It does not leave one empty label.
  task.Inst().Set节次起止时间标签ArrayBySS(QString());
  EXPECT_TRUE(task.Inst().F节次起止时间标签Array.isEmpty());
}

TEST(TInst, DestroyingLeavesNoTaskCurrent) {
  auto perm = std::make_unique<TInst>();
  // BuildCalendar takes no task and fills the current one. This call must come before copy is
  // created, as the second call then goes to copy.
  BuildCalendar(TCycle{});
  auto copy = std::make_unique<TInst>();
  copy->FInstPERM = std::move(perm);
  BuildCalendar(TCycle{});
  EXPECT_TRUE(copy->IsLSTZ());
  // Destroys the copy and the permanent instance it owns. Neither may be left as the current task.
  copy.reset();
  EXPECT_EQ(GInst, nullptr);
}

// Many tasks with calendars of mixed shapes, built and destroyed, some alive together;
// the sanitizers watch every link and entry being undone.
TEST(TInst, ManyTasksWithMixedCalendars) {
  // The fixed seed makes a failure repeatable with the same standard library. The distribution's
  // mapping may differ in another one.
  std::mt19937 rng(20240611);
  auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
  std::vector<std::unique_ptr<TInst>> alive;
  for (int i = 0; i < 50; ++i) {
    TCycle c;
    c.NXH = pick(0, 2);
    // NXH 0 gives 1 to 20 days, NXH 1 gives 7 or 14, and NXH 2 gives 7.
    c.Days = c.NXH == 0 ? pick(1, 20) : (c.NXH == 1 && pick(0, 1) ? 14 : 7);
    c.M = pick(0, 2);
    c.A = pick(2, 5);
    c.P = pick(1, 4);
    c.N = pick(0, 3);
    // Periods per day, from 3 (0+2+1+0) to 14 (2+5+4+3).
    const int total = c.M + c.A + c.P + c.N;
    // The last period of the day is left out: with 3 periods, j takes 0 and 1.
    for (int j = 0; j + 1 < total; ++j)
      if (pick(0, 4) == 0) c.Big.Append(static_cast<int8_t>(j));
    // FnsA and FnsP get one character a day, WorkFns one group of total characters a day with
    // commas between. Two days of 3 periods could give "110,111".
    for (int d = 0; d < c.Days; ++d) {
      c.FnsA += pick(0, 3) == 0 ? u'1' : u'0';
      c.FnsP += pick(0, 3) == 0 ? u'1' : u'0';
      if (d > 0) c.WorkFns += u',';
      for (int h = 0; h < total; ++h) c.WorkFns += pick(0, 5) == 0 ? u'0' : u'1';
    }
    for (int h = c.M; h < c.M + c.A + c.P; ++h) {
      if (pick(0, 2) == 0) c.Good.Append(static_cast<int8_t>(h));
      if (pick(0, 3) == 0) c.Best.Append(static_cast<int8_t>(h));
      if (pick(0, 5) == 0) c.Disliked.Append(static_cast<int8_t>(h));
    }
    // Good and Best are emptied when neither string holds a '0'. With a one-day cycle that happens
    // once in 16 draws on average.
    const bool noRegular = !c.FnsA.contains(u'0') && !c.FnsP.contains(u'0');
    if (noRegular) c.Good.Clear(), c.Best.Clear();

    alive.push_back(std::make_unique<TInst>());
    TCalen *cal = BuildCalendar(c);
    alive.back()->GetArray周期影响波单元();
    ASSERT_EQ(cal->NUM_D(), c.Days);
    // Working and resting cells together must make up the whole grid, such as 7 days of 8 periods
    // giving 56.
    ASSERT_EQ(static_cast<int>(cal->WorkDHours().size() + cal->RestDHours().size()), c.Days * total);
    // Every third task stays, 17 of the 50.
    if (i % 3 == 0) continue;  // keep some tasks alive while others come and go
    GInst = alive.back().get();
    alive.pop_back();
    ASSERT_EQ(GInst, nullptr);
  }
  while (!alive.empty()) {
    GInst = alive.back().get();
    alive.pop_back();
  }
  EXPECT_EQ(GInst, nullptr);
}

}  // namespace

namespace {

// The task is gone when this returns, so the document stands on its own and can be loaded several
// times.
nlohmann::ordered_json CalendarOnlyDocument() {
  TScopedTask task;
  BuildCalendar(TCycle{});
  task.Inst().GetArray周期影响波单元();
  return task.Inst().SaveToJosn(false);
}

TEST(TInst, TemporaryCopyOwnsItsPermanentInstance) {
  const nlohmann::ordered_json doc = CalendarOnlyDocument();
  auto perm = TInst::CreateFromJosn正式(doc, false, u'网', u"C1"_s, u"高一课表"_s, false);
  EXPECT_TRUE(perm->FStoraged);
  EXPECT_FALSE(perm->FLiving);
  EXPECT_TRUE(perm->FBack0AsString.isEmpty());
  // Kept because the move empties perm. It shows later that the copy holds the same object and not
  // a second one.
  TInst *permRaw = perm.get();
  auto copy = TInst::CreateFromJosn调整(doc, std::move(perm));
  EXPECT_EQ(perm, nullptr);
  EXPECT_EQ(copy->FName, u"临时调整~高一课表"_s);
  EXPECT_EQ(copy->F存储位置, u'网');
  EXPECT_FALSE(copy->FStoraged);
  EXPECT_TRUE(copy->FLiving);
  EXPECT_TRUE(copy->IsLSTZ());
  EXPECT_EQ(copy->FInstPERM.get(), permRaw);
  EXPECT_EQ(GInst, copy.get());
  copy.reset();  // the sanitizers check that the permanent instance goes with it
  EXPECT_EQ(GInst, nullptr);
}

TEST(TInst, RefusedTemporaryCopyLeavesThePermanentInstanceWithTheCaller) {
  nlohmann::ordered_json doc = CalendarOnlyDocument();
  auto perm = TInst::CreateFromJosn正式(doc, true, u'地', u"C1"_s, u"N"_s, true);
  // Compared before the next line changes doc, as the backup text must match the document that was
  // loaded.
  EXPECT_EQ(perm->FBack0AsString, QString::fromStdString(doc.dump()));
  doc["SchoolKind"] = "大学";
  // std::move is just a cast, so perm can stay filled after the refusal as long as the callee
  // takes it by reference. A by-value parameter would destroy the permanent instance when the call
  // throws.
  EXPECT_THROW(TInst::CreateFromJosn调整(doc, std::move(perm)), EZoFault);
  ASSERT_NE(perm, nullptr);
  EXPECT_EQ(GInst, perm.get());
  EXPECT_EQ(perm->FName, u"N"_s);
  perm.reset();
  EXPECT_EQ(GInst, nullptr);
}

// The account '☉' gets a prefix that depends on the place, and a blank place gives none. Other
// accounts see the bare name.
TEST(TInst, DisplayNameShowsTheStoragePlaceOnlyForAccountsStoringInBoth) {
  TScopedTask task;
  task.Inst().FName = u"N"_s;
  struct {
    QChar account, place;
    QString name;
  } const table[] = {{u'☉', u'网', u"【云上】N"_s}, {u'☉', u'地', u"【本地】N"_s},
                     {u'☉', u' ', u"N"_s},          {u'网', u'网', u"N"_s},
                     {u'地', u'地', u"N"_s}};
  for (const auto &c : table) {
    task.Inst().F存储位置 = c.place;
    EXPECT_EQ(task.Inst().Caption(c.account), c.name);
  }
}

}  // namespace
