// Single cases of the delta items of classes, plan items, venues, courses and exclusive
// teacher groups on the tiny school: illegal gaps of a block, a plan item's day kept by a
// move within the day, venue usage with and without a capacity gate, exclusive subject
// pairs by mode and the teachers meeting at a group's marked period.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "common/rule_gate.h"
#include "engine/exclusions/cmx.h"
#include "engine/distributions/tist.h"
#include "engine/exclusions/tmx.h"
#include "engine/progress/teacher_tpg.h"
#include "engine/rules/rules_teacher_day.h"
#include "engine/rules/rules_teacher_time.h"
#include "engine/hito/hit_ban.h"
#include "engine/hito/hit_elem.h"
#include "engine/hito/hit_res.h"
#include "engine/hito/hit_teacher.h"
#include "engine/hito/hit_tmx.h"
#include "engine/hito/hito.h"
#include "engine/pito/pit_teacher.h"
#include "engine/pito/pito.h"
#include "engine/placement/parket.h"
#include "engine/placement/patt.h"
#include "engine/vito/vit_ban.h"
#include "engine/vito/vit_elem.h"
#include "engine/vito/vit_res.h"
#include "engine/vito/vit_teacher.h"
#include "engine/vito/vit_teacher_groups.h"
#include "engine/vito/vit_tmx.h"
#include "engine/vito/vito.h"
#include "model/ban.h"
#include "model/calendar_items.h"
#include "model/calendar_products.h"
#include "model/course.h"
#include "model/elem.h"
#include "model/inst.h"
#include "model/res.h"
#include "model/rule_settings.h"
#include "model/teacher.h"
#include "tests/engine/hito_fixture.h"
#include "tests/engine/vito_world.h"

using namespace Qt::StringLiterals;

namespace vito_items_test {

TDHour *At(int d, int h) { return TDHour::GetItem(d, h); }
TWDHour *WDH(int d, int h) { return GInst->FCalen->ArrayWDHours()[0][d][h]; }

template <class S, class K>
S &Station(const TVITO &v, const K *k) {
  S *s = nullptr;
  bool found = false;
  if constexpr (std::is_same_v<S, TVITBan>) found = v.FindVITBan(k, s);
  if constexpr (std::is_same_v<S, TVITElem>) found = v.FindVITElem(k, s);
  if constexpr (std::is_same_v<S, TVITRes>) found = v.FindVITRes(k, s);
  if constexpr (std::is_same_v<S, TVITTmx>) found = v.FindVITTmx(k, s);
  if constexpr (std::is_same_v<S, TVITTeacher>) found = v.FindVITTeacher(k, s);
  if (!found) throw std::runtime_error("no station");
  return *s;
}

// Three early periods (0–2) and three regular ones (3–5: two in the morning, one in the
// afternoon) a day.
THitoCalendar EarlyAndRegular() {
  THitoCalendar c;
  c.M = 3;
  c.A = 2;
  c.P = 1;
  return c;
}

// One lesson put on in an empty block: the gaps the block item counts after the move.
TEST(ClassElemDelta, IllegalGapsOfABlock) {
  // A block of three working periods with one lesson, at its first or its last period:
  // counted as an early block and as a regular one; the block's own kind decides.
  struct TCase {
    QType Q;
    int Period;
    int As早, As正;
  };
  const TCase cases[] = {
      {QType::早, 0, 2, 0},
      {QType::早, 2, 0, 2},
      {QType::正, 3, 2, 0},
      {QType::正, 5, 0, 2},
  };
  for (const TCase &c : cases) {
    SCOPED_TRACE(static_cast<int>(c.Q) * 10 + c.Period);
    const int gaps = c.Q == QType::早 ? c.As早 : c.As正;
    THitoTask t(EarlyAndRegular());
    TElem *e = t.S().AddElem(t.S().英语, {t.S().班1}, {t.S().张}, 1, 0, c.Q);
    // From another day into the empty block of day 0.
    TParket *p = PutAt(e, 1, 1, c.Period, c.Q);
    t.Open();
    const std::vector<TVITMovedPiece> pieces{{p, At(1, c.Period), At(0, c.Period)}};
    TVITO v(c.Q, pieces);
    TVITBan &bs = Station<TVITBan>(v, t.S().班1);
    TVITBanWDQob *found = bs.FindVITWDQob(GInst->FCalen->ArrayWDQobs()[0][0][c.Q]);
    ASSERT_TRUE(found);
    TVITBanWDQob &q = *found;
    EXPECT_EQ(q.Calc非法空课数After_早(), c.As早);
    EXPECT_EQ(q.Calc非法空课数After_正(), c.As正);
    EXPECT_EQ(q.Calc非法空课数After(), gaps);
    EXPECT_EQ(q.非法空课数Change, gaps);
    EXPECT_EQ(bs.非法空课数Change, 0);  // the block of day 1 loses as many
    EXPECT_EQ(q.Calc非法空课数After_正(), q.Calc非法空课数After_补());
    EXPECT_EQ(q.Calc非法空课数After_正(), q.Calc非法空课数After_晚());
  }
}

// A period blocked for the class inside the block is never a gap; a block left without
// lessons has none.
TEST(ClassElemDelta, BlockedPeriodIsNoGap) {
  THitoTask t(EarlyAndRegular());
  t.S().班1->MNT_个设不排DHSet(0, 4, EType::R);
  TElem *e = t.S().AddElem(t.S().英语, {t.S().班1}, {t.S().张}, 1);
  TParket *p = PutAt(e, 1, 0, 5);
  t.Open();
  EXPECT_EQ(t.Tree().HITBans.Get(t.S().班1)->HITWDQob(0, 0, QType::正)->非法空课数, 1);
  {
    const std::vector<TVITMovedPiece> pieces{{p, At(0, 5), nullptr}};
    TVITO v(QType::正, pieces);
    TVITBanWDQob &q = *Station<TVITBan>(v, t.S().班1).ArrayVITWDQobs[0];
    EXPECT_EQ(q.Calc非法空课数After(), 0);
    EXPECT_EQ(q.非法空课数Change, -1);
  }
}

// A regular lesson moved within its day: the day keeps its count, so its limits, its flag
// and (with unchanged blocks) its blocks rule report nothing and the twin stays as it was.
TEST(ClassElemDelta, SameDayMoveLeavesTheDayItemAtZero) {
  THitoTask t;
  TElem *e = t.S().AddElem(t.S().语文, {t.S().班1}, {t.S().张}, 2);
  e->FRG一天半天不多堂 = TRuleGate::Create(EType::R, u'日');
  e->FRG一天安排节数上限 = TRuleGate::Create(EType::R, u' ');
  e->FRG一天安排节数上限.NWant = 1;
  e->FRG一天安排节数下限 = TRuleGate::Create(EType::R, u' ');
  e->FRG一天安排节数下限.NWant = 2;
  TParket *a = PutAt(e, 1, 0, 0);
  PutAt(e, 1, 1, 0);
  t.Open();
  THITElemWDay &twin = *t.Tree().HITElems.Get(e)->HITWDay(0, 0);
  const int 正课数 = twin.正课数, 标记 = twin.日有正课标记;
  const double 不多堂 = twin.EV正课不多堂.孬, 上限 = twin.EV安排节数上限.孬, 下限 = twin.EV安排节数下限.孬;
  const std::vector<TVITMovedPiece> pieces{{a, At(0, 0), At(0, 3)}};
  auto v = std::make_unique<TVITO>(QType::正, pieces);
  TVITElemWDay *day = Station<TVITElem>(*v, e).FindVITWDay(GInst->FCalen->ArrayWDays()[0][0]);
  ASSERT_TRUE(day);
  EXPECT_EQ(day->正课数Change, 0);
  EXPECT_EQ(day->日有正课标记Change, 0);
  EXPECT_FALSE(day->EV正课不多堂Change.Having());
  EXPECT_FALSE(day->EV安排节数上限Change.Having());
  EXPECT_FALSE(day->EV安排节数下限Change.Having());
  v->DebuildMates();
  a->TakeOff();
  a->PutOn(At(0, 3));
  v->Apply();
  EXPECT_EQ(twin.正课数, 正课数);
  EXPECT_EQ(twin.日有正课标记, 标记);
  EXPECT_EQ(twin.EV正课不多堂.孬, 不多堂);
  EXPECT_EQ(twin.EV安排节数上限.孬, 上限);
  EXPECT_EQ(twin.EV安排节数下限.孬, 下限);
  // The lower limit of 2 a day is missed on day 0 before and after.
  EXPECT_LT(下限, 0);
}

// A pair in mode 口 is counted on half-days only, in mode 日 on days only.
TEST(ClassElemDelta, PairModeChoosesHalfDayOrDayItems) {
  for (int kind : {2, 3}) {
    SCOPED_TRACE(kind);
    THitoTask t;
    TElem *yw = t.S().AddElem(t.S().语文, {t.S().班1}, {t.S().张}, 1);
    TElem *sx = t.S().AddElem(t.S().数学, {t.S().班1}, {t.S().李}, 1);
    TCmx *cmx = nullptr;
    t.S().班1->MNT_CourseCmxAdd(t.S().语文, t.S().数学, kind, EType::R, cmx);
    TParket *a = PutAt(yw, 1, 0, 0);
    PutAt(sx, 1, 1, 0);
    t.Open();
    const std::vector<TVITMovedPiece> pieces{{a, At(0, 0), At(1, 1)}};
    TVITO v(QType::正, pieces);
    TVITBan &bs = Station<TVITBan>(v, t.S().班1);
    EXPECT_EQ(bs.ArrayVITCmx2WDKobs.Count() > 0, kind == 2);
    EXPECT_EQ(bs.ArrayVITCmx3WDays.Count() > 0, kind == 3);
    // Both subjects meet on day 1 (and its morning) after the move.
    EXPECT_LT(v.Changes().EV班级科目一天半天不相容Change.错, 0);
  }
}

// Usage is counted at every period of the venue; the capacity is compared only while its
// gate is on, the blocked times only where they are marked.
TEST(ClassElemDelta, VenueUsageAndGates) {
  for (bool gate : {false, true}) {
    SCOPED_TRACE(gate);
    THitoTask t;
    TRes *room = TRes::MNT_New(u"机房"_s);
    if (gate) room->MNT_资源容量上限Set(1);
    room->MNT_不排DHSet(1, 1, EType::Y);
    TElem *e = t.S().AddElem(t.S().语文, {t.S().班1}, {t.S().张}, 1, 0, QType::正, {{room, 2}});
    TParket *a = PutAt(e, 1, 0, 0);
    t.Open();
    {
      const std::vector<TVITMovedPiece> pieces{{a, At(0, 0), At(2, 1)}};
      TVITO v(QType::正, pieces);
      TVITRes &rs = Station<TVITRes>(v, room);
      ASSERT_EQ(rs.ArrayVITWDHours.Count(), 2);
      TVITResWDHour &in = *rs.FindVITWDHour(WDH(2, 1));
      EXPECT_EQ(in.RP用量Change, 2);
      EXPECT_FALSE(in.EV指定日节不排Change.Having());
      EXPECT_EQ(in.EV单时用量不超限Change.Having(), gate);
      EXPECT_EQ(v.Changes().EV资源单时用量不超限Change.Having(), false);  // the old period frees as much
    }
    {
      const std::vector<TVITMovedPiece> pieces{{a, At(0, 0), At(1, 1)}};
      TVITO v(QType::正, pieces);
      TVITResWDHour &in = *Station<TVITRes>(v, room).FindVITWDHour(WDH(1, 1));
      EXPECT_TRUE(in.EV指定日节不排Change.Having());
      EXPECT_LT(v.Changes().EV资源指定日节不排Change.矬, 0);
      EXPECT_EQ(v.Changes().EV资源指定日节不排Change.错, 0);
    }
  }
}

// Teachers of an exclusive group at a marked period: the meeting weight is half their
// importance sum; lessons at unmarked periods make no item; a teacher leaving and coming
// back to one period leaves the change map.
TEST(ClassElemDelta, ExclusiveTeachersMeeting) {
  THitoTask t;
  TTmx *tmx = TTmx::MNT_New({t.S().张, t.S().李});
  tmx->MNT_DHSet(0, 1, EType::R);
  TElem *yw = t.S().AddElem(t.S().语文, {t.S().班1}, {t.S().张}, 2);
  TElem *sx = t.S().AddElem(t.S().数学, {t.S().班2}, {t.S().李}, 1);
  TParket *a = PutAt(yw, 1, 0, 1);
  TParket *b = PutAt(yw, 1, 1, 1);
  TParket *c = PutAt(sx, 1, 2, 0);
  t.Open();
  ASSERT_EQ(t.S().张->FImportance.Value, 1.0f);
  {
    // 李 joins 张 at the marked period.
    const std::vector<TVITMovedPiece> pieces{{c, At(2, 0), At(0, 1)}};
    TVITO v(QType::正, pieces);
    TVITTmx &ts = Station<TVITTmx>(v, tmx);
    ASSERT_EQ(ts.ArrayVIT互斥WDHours.Count(), 1);
    TVITTmx互斥WDHour &i = *ts.ArrayVIT互斥WDHours[0];
    EXPECT_EQ(i.GetTeachersAfter().size(), 2u);
    EXPECT_FLOAT_EQ(i.Calc相逢权重After(), 1.0f);
    EXPECT_LT(v.Changes().EV教师指定日节互斥Change.错, 0);
  }
  {
    // 张 leaves it: alone, then nobody.
    const std::vector<TVITMovedPiece> pieces{{a, At(0, 1), At(3, 0)}};
    TVITO v(QType::正, pieces);
    TVITTmx互斥WDHour &i = *Station<TVITTmx>(v, tmx).ArrayVIT互斥WDHours[0];
    EXPECT_TRUE(i.GetTeachersAfter().empty());
    EXPECT_FLOAT_EQ(i.Calc相逢权重After(), 0.0f);
    EXPECT_EQ(t.Tree().HITTmxs.Get(tmx)->HIT互斥WDHour(0, 0, 1)->Calc相逢权重(), 0.5f);
  }
  {
    // Off the marked period and onto it again by another lesson of 张: the map empties.
    const std::vector<TVITMovedPiece> pieces{{a, At(0, 1), At(3, 0)}, {b, At(1, 1), At(0, 1)}};
    TVITO v(QType::正, pieces);
    TVITTmx互斥WDHour &i = *Station<TVITTmx>(v, tmx).ArrayVIT互斥WDHours[0];
    EXPECT_TRUE(i.Teachers_现身数Change.empty());
    EXPECT_FALSE(i.EV教师指定日节互斥Change.Having());
  }
  {
    // Unmarked periods only: the group's station has no item.
    const std::vector<TVITMovedPiece> pieces{{c, At(2, 0), At(3, 1)}};
    TVITO v(QType::正, pieces);
    EXPECT_EQ(Station<TVITTmx>(v, tmx).ArrayVIT互斥WDHours.Count(), 0);
  }
}

// One teacher's 语文 in two classes, two lessons each: a progress group of four lessons.
// The changes of its two rules follow whether the group is complete before and after.
TEST(ClassElemDelta, ProgressGroupTransitions) {
  THitoTask t;
  TElem *e1 = t.S().AddElem(t.S().语文, {t.S().班1}, {t.S().张}, 2);
  TElem *e2 = t.S().AddElem(t.S().语文, {t.S().班2}, {t.S().张}, 2);
  TParket *a1 = PutAt(e1, 1, 0, 0);
  PutAt(e1, 1, 1, 0);
  TParket *b1 = PutAt(e2, 1, 0, 1);
  TParket *b2 = PutAt(e2, 1, 1, 1);
  b2->TakeOff();  // the group's waiting lesson
  t.S().语文->MNT_LPEChange(t.S().语文->FCoursubs.front(), true);
  CreateDefaultRUSettings(t.Inst());
  t.Inst().MNT_RUEnable(*GRU教师正课进度对齐, 0);
  t.Inst().MNT_RUEnable(*GRU教师同组正课一天不多头, 0);
  t.Open();
  ASSERT_EQ(t.S().张->FTPGs.size(), 1u);
  TTeacherTPG *g = t.S().张->FTPGs.front();
  ASSERT_EQ(g->F课节总数, 4);
  THITTeacherTPG &twin = *t.Tree().HITTeachers.Get(t.S().张)->FindHITTPG(g);
  // The group item of a tree, and the twin's values a fresh evaluation gives after the move.
  auto item = [&](TVITO &v) -> TVITTeacherTPG & {
    TVITTeacherTPG *i = Station<TVITTeacher>(v, t.S().张).FindVITTPG(g);
    if (!i) throw std::runtime_error("no group item");
    return *i;
  };
  struct TFresh {
    TEVHaonao 对齐, 头;
  };
  auto freshAfter = [&](const std::vector<TVITMovedPiece> &pieces) {
    for (const TVITMovedPiece &m : pieces)
      if (m.Before) m.Parket->TakeOff();
    for (const TVITMovedPiece &m : pieces)
      if (m.After) m.Parket->PutOn(m.After);
    auto fresh = THITO::CreateDetached();
    const THITTeacherTPG &f = *fresh->HITTeachers.Get(t.S().张)->FindHITTPG(g);
    TFresh r{f.EV正课进度对齐, f.EV同组正课一天不多头};
    for (const TVITMovedPiece &m : pieces)
      if (m.After) m.Parket->TakeOff();
    for (const TVITMovedPiece &m : pieces)
      if (m.Before) m.Parket->PutOn(m.Before);
    return r;
  };
  auto near = [](const TEVHaonao &a, const TEVHaonao &b) {
    return std::fabs(a.好 - b.好) < 1e-9 && std::fabs(a.孬 - b.孬) < 1e-9;
  };
  {
    // t = 0: one lesson waits before and after; the move changes progress but not the rules.
    const std::vector<TVITMovedPiece> pieces{{a1, At(0, 0), At(2, 0)}};
    TVITO v(QType::正, pieces);
    TVITTeacherTPG &i = item(v);
    EXPECT_EQ(i.Calc排完态转变(), 0);
    EXPECT_FALSE(i.EV正课进度对齐Change.Having());
    EXPECT_FALSE(i.EV同组正课一天不多头Change.Having());
  }
  const std::vector<TVITMovedPiece> complete{{b2, nullptr, At(1, 1)}};
  {
    // t = 1: the last lesson placed; the change is the whole value after.
    TVITO v(QType::正, complete);
    TVITTeacherTPG &i = item(v);
    EXPECT_EQ(i.Calc排完态转变(), 1);
    EXPECT_EQ(i.课数Change, 1);
    const TFresh f = freshAfter(complete);
    EXPECT_TRUE(near(i.EV正课进度对齐Change, f.对齐));
    EXPECT_TRUE(near(i.EV同组正课一天不多头Change, f.头));
    EXPECT_TRUE(f.对齐.Having() && f.头.Having());
    // Lessons of other kinds never count into the group.
    for (const auto &te : b2->FPatt->FPITObj->PITTeachers())
      for (const auto &ge : te.Value->PITTPGs) i.PriACCUM(ge.Value.get(), QType::早, 1);
    EXPECT_EQ(i.课数Change, 1);
  }
  {
    auto v = std::make_unique<TVITO>(QType::正, complete);
    v->DebuildMates();
    b2->PutOn(At(1, 1));
    v->Apply();
  }
  ASSERT_TRUE(twin.Calc排完态());
  {
    // t = 2: a lesson of a complete group taken off; the current values are taken away.
    const std::vector<TVITMovedPiece> pieces{{b1, At(0, 1), nullptr}};
    TVITO v(QType::正, pieces);
    TVITTeacherTPG &i = item(v);
    EXPECT_EQ(i.Calc排完态转变(), 2);
    EXPECT_TRUE(near(i.EV正课进度对齐Change, twin.EV正课进度对齐.GetIV()));
    EXPECT_TRUE(near(i.EV同组正课一天不多头Change, twin.EV同组正课一天不多头.GetIV()));
  }
  {
    // t = 3: complete before and after; the difference. 班1's item is untouched and read
    // from its evaluation's run tables alone.
    const std::vector<TVITMovedPiece> pieces{{b2, At(1, 1), At(0, 3)}};
    TVITO v(QType::正, pieces);
    TVITElem *untouched = nullptr;
    EXPECT_FALSE(v.FindVITElem(e1, untouched));
    TVITTeacherTPG &i = item(v);
    EXPECT_EQ(i.Calc排完态转变(), 3);
    const TFresh f = freshAfter(pieces);
    EXPECT_TRUE(near(i.EV正课进度对齐Change, f.对齐 - twin.EV正课进度对齐));
    EXPECT_TRUE(near(i.EV同组正课一天不多头Change, f.头 - twin.EV同组正课一天不多头));
    EXPECT_TRUE(i.EV正课进度对齐Change.Having() || i.EV同组正课一天不多头Change.Having());
  }
}

// A teacher's lesson-count distribution counts the lessons in its map, with ratio 1.
TEST(ClassElemDelta, TeacherDistributionCountsItsMap) {
  THitoTask t;
  TElem *e = t.S().AddElem(t.S().语文, {t.S().班1}, {t.S().张}, 1);
  TTist *tist = TTist::MNT_Custom_New();
  tist->MNT_Custom_TeacherAdd(t.S().张);
  tist->MNT_Custom_DHChange(TDH::Create(2, 1));
  TRuleGate gate = TRuleGate::Create(EType::R, u'≤');
  gate.NWant = 0;
  tist->MNT_Custom_RGChange(gate);
  TParket *a = PutAt(e, 1, 0, 0);
  t.Open();
  const std::vector<TVITMovedPiece> pieces{{a, At(0, 0), At(2, 1)}};
  TVITO v(QType::正, pieces);
  TVITTeacher &ts = Station<TVITTeacher>(v, t.S().张);
  ASSERT_EQ(ts.ArrayVITTists.Count(), 1);
  TVITTeacherTist &i = *ts.ArrayVITTists[0];
  EXPECT_EQ(i.课数Change, 1);
  EXPECT_EQ(i.Calc相关课数SRAfter(), 1.0f);
  EXPECT_LT(v.Changes().EV教师指定时间课数分布Change.错, 0);
}

}  // namespace vito_items_test
