// What the monitor and the move checks read of the rules on the tiny school: brief
// states, violation totals and offending items over the timetable, and a move's red
// change, colour trend and strict-rule checks.
#include <gtest/gtest.h>

#include <vector>

#include "common/rule_manager.h"
#include "engine/hito/hit_teacher.h"
#include "engine/hito/hito.h"
#include "engine/placement/parket.h"
#include "engine/placement/patt.h"
#include "engine/placement/pigure.h"
#include "engine/placement/posite.h"
#include "engine/placement/vari.h"
#include "engine/rules/rules_class.h"
#include "engine/rules/rules_teacher_day.h"
#include "engine/rules/rules_teacher_time.h"
#include "engine/vito/vito.h"
#include "model/ban.h"
#include "model/elem.h"
#include "model/inst.h"
#include "model/rule_settings.h"
#include "tests/engine/hito_fixture.h"
#include "tests/engine/vari_run.h"

namespace rule_reports_test {

// Starts from a fresh report on every call, so items and state from an earlier call cannot leak
// into the next comparison.
TEReport Report(const TRule &r) {
  TEReport rep;
  r.GetEReport_NoParted(rep);
  return rep;
}

}  // namespace rule_reports_test

using namespace rule_reports_test;

TEST(RuleReports, DoubleBookedTeacherShowsItsPeriodInRed) {
  THitoTask t;
  TElem *a = t.S().AddElem(t.S().语文, {t.S().班1}, {t.S().张}, 1);
  TElem *b = t.S().AddElem(t.S().语文, {t.S().班2}, {t.S().张}, 1);
  // Both lessons go to the same day and period for one teacher but different classes, so the
  // teacher is double-booked and neither class is.
  PutAt(a, 1, 0, 0);
  PutAt(b, 1, 0, 0);
  THITO &tree = t.Open();
  const TRule &rule = *GRU教师单时课数禁超一;
  const TEReport rep = Report(rule);
  EXPECT_EQ(rep.Brief, TEBrief::eqbOnly错);
  // The expected item is compared by its cell in the opened tree, so the clash must be reported
  // once, on the teacher's period, and not once per lesson.
  THITTeacherWDHour *cell = tree.HITTeachers.Get(t.S().张)->HITWDHour(0, 0, 0);
  ASSERT_EQ(rep.NaoHITEMs.Count(), 1);
  EXPECT_EQ(rep.NaoHITEMs[0], (TEReportItem{cell, EType::R}));
  EXPECT_LT(rule.GetHITO孬值(0, EType::R), 0.0f);
  EXPECT_EQ(rule.GetHITO孬值(0, EType::Y), 0.0f);
  // A rule without violations: OK, no items.
  EXPECT_EQ(Report(*GRU班级指定日节不排).Brief, TEBrief::eqbOK);
  EXPECT_EQ(Report(*GRU班级指定日节不排).NaoHITEMs.Count(), 0);

  CreateDefaultRUSettings(t.Inst());
  // Only the setting changes; both lessons stay where they are. The empty lists below therefore
  // come from the rule being off and not from the clash having gone.
  t.Inst().MNT_RUDisable(rule, 0);
  const TEReport off = Report(rule);
  EXPECT_EQ(off.Brief, TEBrief::eqb未启用);
  EXPECT_EQ(off.NaoHITEMs.Count(), 0);
  TArrayEx<TEReportItem> items;
  rule.GetNaoHITEMs_NoParted(items);
  EXPECT_EQ(items.Count(), 0);
}

TEST(RuleReports, BlockedClassPeriodColoursByTheGridAndFailsTheHandCheck) {
  THitoTask t;
  // Day 1 is red and day 2 yellow in the first period. Only q starts on a coloured cell, which is
  // why the report has one yellow item.
  t.S().班1->MNT_个设不排DHSet(1, 0, EType::R);
  t.S().班1->MNT_个设不排DHSet(2, 0, EType::Y);
  TElem *e = t.S().AddElem(t.S().语文, {t.S().班1}, {t.S().张}, 2);
  TParket *p = PutAt(e, 1, 0, 0);
  TParket *q = PutAt(e, 1, 2, 0);
  t.Open();
  const TEReport rep = Report(*GRU班级指定日节不排);
  EXPECT_EQ(rep.Brief, TEBrief::eqbOnly矬);
  ASSERT_EQ(rep.NaoHITEMs.Count(), 1);
  EXPECT_EQ(rep.NaoHITEMs[0].Value, EType::Y);

  TVariTestRun run({p, q});
  // p goes from a free cell onto the red one, so red worsens by 1; q leaves the yellow cell for a
  // free one, so yellow improves.
  TVari *toRed = p->QuestVari(p->FPatt->FPigure->FindPositeAt(1, 0));
  TVari *away = q->QuestVari(q->FPatt->FPigure->FindPositeAt(3, 1));
  // An assertion and not an expectation, because the values read below are those of moves that can
  // be carried out.
  ASSERT_TRUE(toRed->FIsPassable && away->FIsPassable);
  EXPECT_EQ(GRU班级指定日节不排->GetVITO错值(toRed->GetVITO(), 0), -1.0f);
  TEQ黄红变化趋势 trend{};
  ASSERT_TRUE(GRU班级指定日节不排->TryGetVITO黄红变化趋势ID(toRed->GetVITO(), trend));
  EXPECT_EQ(trend, TEQ黄红变化趋势::RDown);  // the red value falls
  ASSERT_TRUE(GRU班级指定日节不排->TryGetVITO黄红变化趋势ID(away->GetVITO(), trend));
  EXPECT_EQ(trend, TEQ黄红变化趋势::YUp);
  // Class blocked times are strict for hand moves by default, flexible for the automatic run.
  std::vector<std::pair<TRule *, int>> pairs;
  EXPECT_TRUE(toRed->Check严格规则恶化_手动(pairs));
  // The check also hands back what failed: the rule together with the same index 0 that the value
  // queries use.
  EXPECT_EQ(pairs, (std::vector<std::pair<TRule *, int>>{{GRU班级指定日节不排, 0}}));
  EXPECT_FALSE(toRed->Check严格规则恶化_自动());
  EXPECT_FALSE(away->Check严格规则恶化_手动());  // a yellow improvement
  CreateDefaultRUSettings(t.Inst());
  // The move and its red change stay the same; only the rule's strictness for hand moves is
  // lifted, so the check no longer reports it.
  t.Inst().MNT_RU手动灵活Enable(*GRU班级指定日节不排, 0);
  EXPECT_FALSE(toRed->Check严格规则恶化_手动());
}

TEST(RuleReports, UnscoredRuleNeverChangesInAMove) {
  THitoTask t;
  TElem *e = t.S().AddElem(t.S().语文, {t.S().班1}, {t.S().张}, 3);
  TParket *p = PutAt(e, 1, 0, 0);
  t.Open();
  TVariTestRun run({p});
  const TRule &rule = *GRU教师主科所教各班连上;
  for (TPosite *to : p->FPatt->FPigure->FSOWMobilizedPosites) {
    if (to == p->FPosite) continue;
    TVari *v = p->QuestVari(to);
    if (!v->FIsPassable) continue;
    // Tests three levels for each passable move: no recorded change, a red value of 0, and no
    // colour trend to show.
    EXPECT_FALSE(v->GetVITO()->Changes().EV教师主科所教各班连上Change.Having());
    EXPECT_EQ(rule.GetVITO错值(v->GetVITO(), 0), 0.0f);
    TEQ黄红变化趋势 trend{};
    EXPECT_FALSE(rule.TryGetVITO黄红变化趋势ID(v->GetVITO(), trend));
  }
}

