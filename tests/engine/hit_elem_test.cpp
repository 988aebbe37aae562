// The plan-item station of the evaluation tree on the tiny school: runs of a segmenta
// (early lessons read backwards), self-study, the day and half-day modes of the
// blocks-a-day rule, a combined item handing its values to every class and teacher, and
// the conversion rate of a lesson kind.
#include <gtest/gtest.h>

#include <vector>

#include "common/rule_gate.h"
#include "engine/hito/hit_ban.h"
#include "engine/hito/hit_elem.h"
#include "engine/hito/hit_teacher.h"
#include "engine/hito/hito.h"
#include "model/ban.h"
#include "model/course.h"
#include "model/elem.h"
#include "model/inst.h"
#include "tests/engine/hito_fixture.h"

using namespace Qt::StringLiterals;

namespace hit_elem_test {

THITElem &ElemOf(THitoTask &t, const TElem *Elem) { return *t.Tree().HITElems.Get(Elem); }

TEST(EvalItem, RunLengthsByStartPosition) {
  struct TCase {
    std::vector<uint8_t> Flags;  // in scan order
    std::vector<uint8_t> Runs;
    int Count;
  };
  const TCase cases[] = {
      {{1, 1, 0, 1}, {2, 0, 0, 1}, 2}, {{1, 1, 0}, {2, 0, 0}, 1}, {{0, 0, 0}, {0, 0, 0}, 0},
      {{1, 1, 1}, {3, 0, 0}, 1},       {{0, 1, 0, 1, 1, 1, 0, 1}, {0, 1, 0, 3, 0, 0, 0, 1}, 3},
      {{}, {}, 0},
  };
  for (const TCase &c : cases) {
    std::vector<uint8_t> out(c.Flags.size(), 9);
    EXPECT_EQ(THITElemWDSegmenta::Calc起位续长(c.Flags, out), c.Count);
    EXPECT_EQ(out, c.Runs);
  }
}

TEST(EvalItem, SegmentaRunsOfPlacedLessons) {
  struct TCase {
    const char *Name;
    THitoCalendar Cal;
    QType Q;
    std::vector<int> Periods;  // of day 0
    int Segmenta;
    std::vector<uint8_t> Flags, Runs;
    int Blocks;
  };
  THitoCalendar morning;
  morning.A = 4;
  THitoCalendar early;
  early.M = 3;
  early.P = 1;
  const TCase cases[] = {
      {"flags 1, 1, 0, 1", morning, QType::正, {0, 1, 3}, 0, {1, 1, 0, 1}, {2, 0, 0, 1}, 2},
      // Early lessons are read from the last period back: 0, 1, 1 reads 1, 1, 0.
      {"early flags 0, 1, 1", early, QType::早, {1, 2}, 0, {0, 1, 1}, {2, 0, 0}, 1},
  };
  for (const TCase &c : cases) {
    SCOPED_TRACE(c.Name);
    THitoTask t(c.Cal);
    THitoSchool &s = t.S();
    TElem *e = s.AddElem(s.语文, {s.班1}, {s.张}, 4, 0, c.Q);
    for (int h : c.Periods) PutAt(e, 1, 0, h, c.Q);
    t.Open();
    THITElem &st = ElemOf(t, e);
    const THITElemWDSegmenta *i = st.HITWDSegmenta(0, 0, c.Segmenta);
    ASSERT_NE(i, nullptr);
    EXPECT_EQ(i->ArrayHours_课数, c.Flags);
    EXPECT_EQ(i->实际起位续长序列, c.Runs);
    EXPECT_EQ(i->应有堂数, static_cast<int>(c.Periods.size()));
    EXPECT_EQ(i->实有堂数, c.Blocks);
  }
}

TEST(EvalItem, SelfStudyScoresNoIllegalRuns) {
  THitoTask t;
  THitoSchool &s = t.S();
  TCourse *study = TCourse::MNT_New(u"自习"_s, s.Book());
  TElem *self = s.AddElem(study, {s.班1}, {s.张}, 4);
  TElem *yu = s.AddElem(s.语文, {s.班2}, {s.李}, 4);
  for (int h : {0, 1}) {
    PutAt(self, 1, 0, h);
    PutAt(yu, 1, 0, h);
  }
  t.Open();
  const THITElemWDSegmenta *merged = ElemOf(t, yu).HITWDSegmenta(0, 0, 0);
  EXPECT_EQ(merged->实有堂数, 1);
  EXPECT_DOUBLE_EQ(merged->EV不得非法连堂.孬, -1);
  const THITElemWDSegmenta *studied = ElemOf(t, self).HITWDSegmenta(0, 0, 0);
  EXPECT_EQ(studied->实有堂数, 1);
  EXPECT_FALSE(studied->EV不得非法连堂.Having());
  EXPECT_FALSE(ElemOf(t, self).EV不得非法连堂.Having());
}

TEST(EvalItem, DayModeBuildsDayItemsHalfDayModeHalfDayItems) {
  for (char16_t mode : {u'日', u'口'}) {
    SCOPED_TRACE(mode == u'日' ? "day" : "half-day");
    THitoTask t;
    THitoSchool &s = t.S();
    TElem *e = s.AddElem(s.语文, {s.班1}, {s.张}, 4);
    e->FRG一天半天不多堂 = TRuleGate::Create(EType::R, QChar(mode));
    PutAt(e, 1, 0, 0);
    PutAt(e, 1, 0, 2);  // two blocks on day 0, one in each half-day
    t.Open();
    THITElem &st = ElemOf(t, e);
    EXPECT_EQ(st.Check_If_Do_HITWDays(), mode == u'日');
    EXPECT_EQ(st.Check_If_Do_HITWDKobs(), mode == u'口');
    EXPECT_EQ(st.ArrayHITWDays.Count(), mode == u'日' ? 5 : 0);
    EXPECT_EQ(st.ArrayHITWDKobs.Count(), mode == u'口' ? 10 : 0);
    // Two blocks of one lesson in a day: a spread of 2 × 1/2; in each half-day one block.
    EXPECT_DOUBLE_EQ(st.EV一天半天不多堂.孬, mode == u'日' ? -1 : 0);
  }
}

TEST(EvalItem, CombinedItemHandsItsValuesToEveryClassAndTeacher) {
  THitoTask t;
  THitoSchool &s = t.S();
  TBan *班3 = TBan::MNT_New(u"3班"_s);
  TElem *e = s.AddElem(s.英语, {s.班1, s.班2, 班3}, {s.张, s.李}, 4);
  PutAt(e, 1, 0, 0);
  PutAt(e, 1, 0, 1);  // two lessons merged into one block
  THITO &tree = t.Open();
  const THITElem &st = ElemOf(t, e);
  EXPECT_DOUBLE_EQ(st.EV不得非法连堂.孬, -1);
  EXPECT_EQ(st.HITITLE(), u"1班,2班,3班 英语"_s);
  for (const TBan *b : {s.班1, s.班2, 班3}) {
    const THITBan &to = *tree.HITBans.Get(b);
    EXPECT_DOUBLE_EQ(to.EV课素不得非法连堂.孬, st.EV不得非法连堂.孬) << b->FName.toStdString();
    EXPECT_DOUBLE_EQ(to.EV课素一天半天不多堂.错, st.EV一天半天不多堂.孬);
  }
  for (const TTeacher *x : {s.张, s.李})
    EXPECT_DOUBLE_EQ(tree.HITTeachers.Get(x)->EV课素不得非法连堂.孬, st.EV不得非法连堂.孬);
  // Three classes and two teachers of importance 1 at weight 1 each.
  EXPECT_DOUBLE_EQ(tree.EV课素不得非法连堂.孬, 5 * st.EV不得非法连堂.孬);
}

TEST(EvalItem, ConversionRateScalesTheBlockedValue) {
  struct TCase {
    float Rate;
    double 好, 孬;
  };
  for (const TCase &c : {TCase{1, 0, -1}, TCase{0.5f, 0, -0.5}}) {
    SCOPED_TRACE(c.Rate);
    THitoTask t;
    THitoSchool &s = t.S();
    s.数学->MNT_统设不排DHSet(0, 0, EType::R);
    TElem *e = s.AddElem(s.数学, {s.班1}, {s.李}, 4);
    PutAt(e, 1, 0, 0);
    t.Inst().FQECSetting[QType::正].折算率 = c.Rate;
    THITO &tree = t.Open();
    const THITElemWDHour *i = ElemOf(t, e).HITWDHour(0, 0, 0);
    EXPECT_DOUBLE_EQ(i->EV科目指定日节不排.好, c.好);
    EXPECT_DOUBLE_EQ(i->EV科目指定日节不排.孬, c.孬);
    // The class and the teacher, each of importance 1.
    EXPECT_DOUBLE_EQ(tree.EV科目指定日节不排.错, 2 * c.孬);
  }
}

}  // namespace hit_elem_test
