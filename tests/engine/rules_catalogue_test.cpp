// The rule catalogue: the 43 rule objects in registration order and what each declares.
#include <gtest/gtest.h>

#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <vector>

#include "common/rule_gate.h"
#include "common/rule_manager.h"
#include "common/zo_fault.h"
#include "engine/rules/rule_hit_class.h"
#include "engine/rules/rule_registry.h"
#include "engine/rules/rules_class.h"
#include "engine/rules/rules_course.h"
#include "engine/rules/rules_resource.h"
#include "engine/rules/rules_teacher_day.h"
#include "engine/rules/rules_teacher_time.h"
#include "model/rule_settings.h"
#include "tests/model/task_fixture.h"

using namespace Qt::StringLiterals;

namespace {

class RulesCatalogue : public ::testing::Test {
protected:
  static void SetUpTestSuite() { ZoRulesInitialize(); }
  static const TRule &Rule(int number) { return *GRuleManager->GetItem(number - 1); }
};

// The fault message of fn, or "no fault".
QString FaultOf(const std::function<void()> &fn) {
  try {
    fn();
  } catch (const EZoFault &e) {
    return e.message();
  }
  return u"no fault"_s;
}

// One row of the catalogue, as the rule's declarations must answer it.
struct CatalogueRow {
  int Number;
  QString Name;
  QString Title;         // empty for a rule with parts (see the parts table)
  float Strength;        // of an unparted rule
  bool On, Manual, Shown;
  std::optional<QString> Violation;  // an override of the "规则违反:" + title default
  bool Y, R;
  QStringList Modes;     // key character followed by the mode's name, in registration order
  QString NL;            // tendencies; "a" the target may be automatic, "2" shown per week
  QString Notation;      // "GYR" (green empty), "√○×" (green written), "-" (not a gate)
  std::optional<QChar> Unstated;
  std::optional<THITClass> HIT;  // none: the rule raises
};

std::vector<CatalogueRow> Catalogue() {
  const auto none = std::nullopt;
  // clang-format off
  return {
      {1, u"科目单时班数上限"_s, u"科目同一时间上课班数上限"_s, 1, true, true, true, none, true, true, {u" ≤"_s}, u"≤"_s, u"GYR"_s, u' ', HITClassOf<THITCourseWDHour>()},
      {2, u"科目指定日节不排"_s, u"科目指定时间不排课"_s, 50, true, true, true, u"科目指定时间不排违反"_s, true, true, {u" 不排"_s}, {}, u"√○×"_s, u' ', HITClassOf<THITElemWDHour>()},
      {3, u"班级指定时间不排节连"_s, u"指定时间不排节连"_s, 1, true, true, true, u"指定时间不排节连违反"_s, true, true, {u" 不排"_s}, {}, u"√○×"_s, u' ', HITClassOf<THITBanWDHour>()},
      {4, u"课素时区分布"_s, {}, 0, true, true, false, none, true, true, {u"≥≥"_s, u"=="_s, u"≤≤"_s}, u"≥=≤a2"_s, u"GYR"_s, u'=', none},
      {5, u"班级指定时间节连分布"_s, u"班级指定时间节连分布"_s, 1, true, true, true, none, true, true, {u"≥≥"_s, u"=="_s, u"≤≤"_s}, u"≥=≤a2"_s, u"GYR"_s, u'=', HITClassOf<THITBanBistl>()},
      {6, u"课素不得非法连堂"_s, u"禁止非法连课"_s, 1, true, true, true, none, false, true, {u" 不非法连堂"_s}, {}, u"GYR"_s, u' ', HITClassOf<THITElemWDSegmenta>()},
      {7, u"课素周期影响均衡"_s, u"一周之内同一科目均衡安排"_s, 999999, true, true, false, none, true, false, {u" 均衡"_s}, {}, u"GYR"_s, u' ', HITClassOf<THITElem>()},
      {8, u"课素一天半天不多堂"_s, u"一天半天同科不排多次"_s, 1, true, true, true, none, true, true, {u"口不排同半天"_s, u"日不排同一天"_s}, {}, u"GYR"_s, u'口', HITClassOf<THITElem>()},
      {9, u"课素一周安排天数"_s, u"课程一周安排天数"_s, 1, true, true, true, none, false, true, {u" ="_s}, u"=a2"_s, u"GYR"_s, u' ', HITClassOf<THITElem>()},
      {10, u"课素一天安排节数上限"_s, u"课程一天安排节数上限"_s, 1, true, true, true, none, false, true, {u" ≤"_s}, u"≤"_s, u"GYR"_s, u' ', HITClassOf<THITElem>()},
      {11, u"课素一天安排节数下限"_s, u"课程一天安排节数下限"_s, 1, true, true, true, none, false, true, {u" ≥"_s}, u"≥"_s, u"GYR"_s, u' ', HITClassOf<THITElem>()},
      {12, u"班级指定周日节预排"_s, u"班级指定时间预排"_s, 5555, true, false, true, u"班级指定时间预排违反"_s, false, true, {u" 预排"_s}, {}, u"-"_s, u' ', HITClassOf<THITBanWDHour>()},
      {13, u"班级指定日节不排"_s, u"班级指定时间不排课"_s, 9999, true, false, true, u"班级指定时间不排违反"_s, true, true, {u" 不排"_s}, {}, u"√○×"_s, u' ', HITClassOf<THITBanWDHour>()},
      {14, u"班级非法空课尽量少"_s, u"课时充分安排,避免空课"_s, 1, true, true, false, none, true, false, {u" 不空课"_s}, {}, u"GYR"_s, u' ', HITClassOf<THITBan>()},
      {15, u"班级课性周期影响均衡"_s, {}, 0, true, true, false, none, true, false, {u" 均衡"_s}, {}, u"GYR"_s, u' ', HITClassOf<THITBanKex>()},
      {16, u"班级课负周期影响均衡"_s, u"学生各天学习负荷均衡"_s, 1, true, true, false, none, true, false, {u" 均衡"_s}, {}, u"GYR"_s, u' ', HITClassOf<THITBan>()},
      {17, u"班级前后节互斥科目对"_s, u"特定科目前后节次互斥"_s, 1, true, true, true, none, true, false, {u" 之前不排"_s}, {}, u"√○×"_s, u' ', HITClassOf<THITBanWD无间>()},
      {18, u"班级科目前后节次不相邻"_s, u"互斥科目不排前一节"_s, 1, true, true, true, none, true, true, {u" 不排前一节"_s}, {}, u"√○×"_s, u' ', HITClassOf<THITBanWD无间>()},
      {19, u"班级科目一天半天不相容"_s, u"互斥科目不排同一天同半天"_s, 1, true, true, true, none, true, true, {u"口不排同半天"_s, u"日不排同一天"_s}, {}, u"GYR"_s, u'口', none},
      {20, u"教师指定周日节预排"_s, u"教师指定时间预排"_s, 5555, true, true, true, u"教师指定时间预排违反"_s, false, true, {u" 预排"_s}, {}, u"-"_s, u' ', HITClassOf<THITTeacherWDHour>()},
      {21, u"教师指定日节不排"_s, u"教师指定时间不排课"_s, 10, true, true, true, u"教师指定时间不排违反"_s, true, true, {u" 不排"_s}, {}, u"√○×"_s, u' ', HITClassOf<THITTeacherWDHour>()},
      {22, u"教师指定时间课数分布"_s, u"教师指定时间课时分布要求"_s, 1, true, true, true, none, true, true, {u"≥≥"_s, u"=="_s, u"≤≤"_s}, u"≥=≤a2"_s, u"GYR"_s, u'=', HITClassOf<THITTeacherTist>()},
      {23, u"教师同嫌课量上限"_s, u"教师同嫌节次课时安排上限"_s, 1, true, true, true, none, true, true, {u" ≤"_s}, u"≤2"_s, u"GYR"_s, u' ', HITClassOf<THITTeacher>()},
      {24, u"教师单时课数禁超一"_s, u"教师同一时间不得多处上课"_s, 10, true, true, true, u"教师同一时间不能多处上课"_s, false, true, {u" 不同时多处上课"_s}, {}, u"GYR"_s, u' ', HITClassOf<THITTeacherWDHour>()},
      {25, u"教师单趟课数上限"_s, u"教师一次连续上课上限"_s, 1, true, true, true, none, true, true, {u" ≤"_s}, u"≤"_s, u"GYR"_s, u' ', HITClassOf<THITTeacherWDSegment>()},
      {26, u"教师区间不多趟"_s, u"教师一天之内课时连续"_s, 1, true, true, true, none, true, true, {u" 连续"_s}, {}, u"GYR"_s, u' ', HITClassOf<THITTeacherWDSegment>()},
      {27, u"教师单口课数上限"_s, u"教师半天上课节数上限"_s, 1, true, true, true, none, true, true, {u" ≤"_s}, u"≤"_s, u"GYR"_s, u' ', HITClassOf<THITTeacherWDKob>()},
      {28, u"教师单日课数上限"_s, u"教师一天上课节数上限"_s, 1, true, true, true, none, true, true, {u" ≤"_s}, u"≤"_s, u"GYR"_s, u' ', HITClassOf<THITTeacherWDay>()},
      {29, u"教师正课进度对齐"_s, u"教师各班教学进度一致"_s, 1, true, true, true, none, false, true, {u" ≤"_s}, u"≤a2"_s, u"GYR"_s, u' ', HITClassOf<THITTeacherTPG>()},
      {30, u"教师同组正课一天不多头"_s, u"教师教案平齐"_s, 1, false, true, true, none, false, true, {}, {}, u"GYR"_s, none, HITClassOf<THITTeacherTPG>()},
      {31, u"教师有课口数多少"_s, u"教师一周有课半天数要求"_s, 1, true, true, true, none, true, true, {u"≥≥"_s, u"=="_s, u"≤≤"_s}, u"≥=≤a2"_s, u"GYR"_s, u'=', HITClassOf<THITTeacher>()},
      {32, u"教师有课日数多少"_s, u"教师一周上课天数要求"_s, 1, true, true, true, none, true, true, {u"≥≥"_s, u"=="_s, u"≤≤"_s}, u"≥=≤a2"_s, u"GYR"_s, u'=', HITClassOf<THITTeacher>()},
      {33, u"教师有课日课数尽量均衡"_s, u"教师各天课数均衡"_s, 1, true, true, true, none, true, true, {u" 均衡"_s}, {}, u"GYR"_s, u' ', HITClassOf<THITTeacher>()},
      {34, u"教师一天不多口"_s, u"教师同一天内避免上下半天都有课"_s, 1, true, true, true, u""_s, true, true, {u" 不要都排"_s}, {}, u"GYR"_s, u' ', HITClassOf<THITTeacher>()},
      {35, u"教师饭从容"_s, {}, 0, true, true, true, none, true, true, {u" 不要都排"_s}, {}, u"GYR"_s, u' ', HITClassOf<THITTeacher>()},
      {36, u"教师一天不多强备课组"_s, u"主科教师同一天内避免跨科跨级"_s, 1, true, true, true, none, true, true, {u" 不排同一天"_s}, {}, u"GYR"_s, u' ', HITClassOf<THITTeacher>()},
      {37, u"教师一天半天不多校"_s, u"教师同一天或半天内避免跨校区"_s, 1, true, true, true, none, true, true, {u"口不排同半天"_s, u"日不排同一天"_s}, {}, u"GYR"_s, u'口', HITClassOf<THITTeacher>()},
      {38, u"教师一天之内课时跨度上限"_s, u"教师一天之内课时跨度上限"_s, 1, true, true, true, none, true, true, {u" ≤"_s}, u"≤"_s, u"GYR"_s, u' ', HITClassOf<THITTeacher>()},
      {39, u"教师周末周首不都有课"_s, u"教师周末周首不都有课"_s, 1, true, true, true, none, true, true, {u" 不要都排"_s}, {}, u"GYR"_s, u' ', HITClassOf<THITTeacher>()},
      {40, u"教师主科所教各班连上"_s, u"各班连上"_s, 1, true, true, false, none, false, true, {u"Ⅰ连上"_s, u"Ⅱ连上+"_s}, {}, u"GYR"_s, none, HITClassOf<THITTeacher>()},
      {41, u"资源指定日节不排"_s, u"场地指定时间不排课"_s, 10, true, true, true, u"场地指定时间不排违反"_s, true, true, {u" 不排"_s}, {}, u"√○×"_s, u' ', HITClassOf<THITResWDHour>()},
      {42, u"资源单时用量不超限"_s, u"场地同一时间占用上限"_s, 1, true, true, true, u"场地占用超出上限"_s, true, true, {u" ≤"_s}, u"≤"_s, u"GYR"_s, u' ', HITClassOf<THITResWDHour>()},
      {43, u"教师指定日节互斥"_s, u"互斥教师避免同时上课"_s, 1, true, true, true, none, true, true, {u" 互斥"_s}, {}, u"√○×"_s, u' ', HITClassOf<THITTmx互斥WDHour>()},
  };
  // clang-format on
}

QStringList ModesOf(const TRule &rule) {
  QStringList modes;
  for (QChar m : rule.FModes) modes.append(QString(m) + rule.FModes_功名.value(m));
  return modes;
}

QString NLOf(const TRule &rule) {
  if (!rule.FNL) return {};
  QString s;
  if (rule.FNLTends_Checked[TRNLTend::GE]) s += u'≥';
  if (rule.FNLTends_Checked[TRNLTend::EQ]) s += u'=';
  if (rule.FNLTends_Checked[TRNLTend::LE]) s += u'≤';
  if (rule.FNLAutoSupported) s += u'a';
  if (rule.FNL单双周乘除2) s += u'2';
  return s;
}

QString NotationOf(const TRule &rule) {
  try {
    const TEQNotation n = rule.DeclareFNSEQN();
    const bool gEmpty = rule.DeclareFNSGEmpty();
    if (n == TEQNotation::enGYR && gEmpty) return u"GYR"_s;
    if (n == TEQNotation::enTickRingCross && !gEmpty) return u"√○×"_s;
    return u"other"_s;
  } catch (const EZoFault &) {
    return u"-"_s;
  }
}

TEST_F(RulesCatalogue, ManagerHoldsTheRulesInRegistrationOrder) {
  ASSERT_EQ(GRuleManager->Count(), 43);
  EXPECT_EQ(GRuleManager->Dict().size(), 43u);
  EXPECT_EQ(Rule(1).Name(), u"科目单时班数上限"_s);
  EXPECT_EQ(Rule(43).Name(), u"教师指定日节互斥"_s);
  // Each constructor files its object in its own class's global.
  const std::vector<const TRule *> globals = {
      GRU科目单时班数上限, GRU科目指定日节不排, GRU班级指定时间不排节连, GRU课素时区分布,
      GRU班级指定时间节连分布, GRU课素不得非法连堂, GRU课素周期影响均衡, GRU课素一天半天不多堂,
      GRU课素一周安排天数, GRU课素一天安排节数上限, GRU课素一天安排节数下限,
      GRU班级指定周日节预排, GRU班级指定日节不排, GRU班级非法空课尽量少,
      GRU班级课性周期影响均衡, GRU班级课负周期影响均衡, GRU班级前后节互斥科目对,
      GRU班级科目前后节次不相邻, GRU班级科目一天半天不相容, GRU教师指定周日节预排,
      GRU教师指定日节不排, GRU教师指定时间课数分布, GRU教师同嫌课量上限, GRU教师单时课数禁超一,
      GRU教师单趟课数上限, GRU教师区间不多趟, GRU教师单口课数上限, GRU教师单日课数上限,
      GRU教师正课进度对齐, GRU教师同组正课一天不多头, GRU教师有课口数多少, GRU教师有课日数多少,
      GRU教师有课日课数尽量均衡, GRU教师一天不多口, GRU教师饭从容, GRU教师一天不多强备课组,
      GRU教师一天半天不多校, GRU教师一天之内课时跨度上限, GRU教师周末周首不都有课,
      GRU教师主科所教各班连上, GRU资源指定日节不排, GRU资源单时用量不超限, GRU教师指定日节互斥};
  ASSERT_EQ(globals.size(), 43u);
  for (int i = 0; i < 43; ++i) {
    EXPECT_EQ(globals[static_cast<size_t>(i)], GRuleManager->GetItem(i)) << "rule " << i + 1;
    EXPECT_EQ(GRuleManager->Dict().at(GRuleManager->GetItem(i)->RuleClass()),
              GRuleManager->GetItem(i));
  }
}

TEST_F(RulesCatalogue, EachRuleAnswersItsDeclarations) {
  for (const CatalogueRow &row : Catalogue()) {
    const TRule &rule = Rule(row.Number);
    SCOPED_TRACE(row.Name.toStdString());
    EXPECT_EQ(rule.Name(), row.Name);
    EXPECT_EQ(rule.ClassName(), u"TRU"_s + row.Name);
    EXPECT_EQ(rule.Parted(), row.Title.isEmpty());
    if (!rule.Parted()) {
      EXPECT_EQ(rule.PartCount(), 1);
      EXPECT_EQ(rule.GetTitle(0), row.Title);
      EXPECT_EQ(rule.Strengthin(0), row.Strength);
      EXPECT_EQ(rule.GetDefaultEnabled(0), row.On);
      EXPECT_EQ(rule.GetUserVisible(0), row.Shown);
      EXPECT_TRUE(rule.Get自动灵活Default(0));
      EXPECT_EQ(rule.Get手动灵活Default(0), row.Manual);
      EXPECT_EQ(rule.GetEnables_新建任务(), std::vector<bool>{row.On});
      EXPECT_EQ(rule.违规提示(0), row.Violation.value_or(u"规则违反:"_s + row.Title));
    }
    EXPECT_EQ(rule.FYREnabled[EType::Y], row.Y);
    EXPECT_EQ(rule.FYREnabled[EType::R], row.R);
    EXPECT_EQ(rule.FYREnabledCount, (row.Y ? 1 : 0) + (row.R ? 1 : 0));
    EXPECT_EQ(ModesOf(rule), row.Modes);
    EXPECT_EQ(rule.FModeCount, row.Modes.size());
    EXPECT_EQ(NLOf(rule), row.NL);
    EXPECT_TRUE(rule.DeclareNL限数目标().isEmpty());
    EXPECT_FALSE(rule.FDD);
    EXPECT_EQ(NotationOf(rule), row.Notation);
    EXPECT_EQ(rule.Get未明指模式(), row.Unstated);
    if (row.HIT) {
      EXPECT_EQ(rule.GetHITClass(), *row.HIT);
    }
  }
}

// Rules with parts: names, titles, default strength, enablement and visibility per part;
// both flexibilities are on for every part.
TEST_F(RulesCatalogue, PartedRulesAnswerPerPart) {
  struct PartRow {
    int Number, Index;
    QString Name, Title;
    float Strength;
    bool On, Shown;
  };
  const std::vector<PartRow> parts = {
      {4, 0, u"好节次自动"_s, u"好节次课时分配"_s, 200, true, false},
      {4, 1, u"最好节次自动"_s, u"最好节次课时分配"_s, 1000, true, false},
      {4, 2, u"自定义"_s, u"班级指定时间课时分布要求"_s, 100, true, true},
      {15, 0, u"文"_s, u"文科各天均衡兼排"_s, 1, true, false},
      {15, 1, u"理"_s, u"理科各天均衡兼排"_s, 1, true, false},
      {15, 2, u"体"_s, u"体育活动类课各天均衡兼排"_s, 1, true, false},
      {15, 3, u"趣"_s, u"趣味类课各天均衡兼排"_s, 1, true, false},
      {35, 0, u"午间"_s, u"教师上午末节下午首节不要都排"_s, 1, true, true},
      {35, 1, u"晚间"_s, u"教师下午末节晚上首节不要都排"_s, 0.5f, true, true},
  };
  EXPECT_EQ(Rule(4).PartCount(), 3);
  EXPECT_EQ(Rule(15).PartCount(), 4);
  EXPECT_EQ(Rule(35).PartCount(), 2);
  for (const PartRow &p : parts) {
    const TRule &rule = Rule(p.Number);
    SCOPED_TRACE(QString(rule.Name() + u'_' + p.Name).toStdString());
    EXPECT_EQ(rule.IndexToPart(p.Index), p.Name);
    EXPECT_EQ(rule.GetTitle(p.Index), p.Title);
    EXPECT_EQ(rule.Strengthin(p.Index), p.Strength);
    EXPECT_EQ(rule.GetDefaultEnabled(p.Index), p.On);
    EXPECT_EQ(rule.GetUserVisible(p.Index), p.Shown);
    EXPECT_TRUE(rule.Get自动灵活Default(p.Index));
    EXPECT_TRUE(rule.Get手动灵活Default(p.Index));
    EXPECT_EQ(rule.违规提示(p.Index), u"规则违反:"_s + p.Title);
  }
  for (int n : {4, 15, 35})
    EXPECT_EQ(Rule(n).GetEnables_新建任务(),
              std::vector<bool>(static_cast<size_t>(Rule(n).PartCount()), true));
  // The noon/evening rule names every gap kind, though only two are its parts.
  EXPECT_EQ(Rule(35).IndexToPart(2), u"大间"_s);
  EXPECT_EQ(Rule(35).IndexToPart(3), u"无间"_s);
}

TEST_F(RulesCatalogue, ModesOfNumberTargets) {
  const TRule &days = *GRU教师有课日数多少;
  EXPECT_EQ(days.FModes.Data(), (std::vector<QChar>{u'≥', u'=', u'≤'}));
  EXPECT_EQ(days.F功名s_Mode.value(u"="_s), u'=');
  const TRule &perDay = *GRU课素一天安排节数上限;
  EXPECT_EQ(perDay.FModes.Data(), std::vector<QChar>{u' '});
  EXPECT_EQ(perDay.FModes_功名.value(u' '), u"≤"_s);
  EXPECT_EQ(perDay.Get未明指模式(), u' ');
}

TEST_F(RulesCatalogue, ViolationTexts) {
  EXPECT_EQ(TRule::GetTextOf违规提示({{GRU课素时区分布, 2}}), u"规则违反:班级指定时间课时分布要求"_s);
  EXPECT_EQ(TRule::GetTextOf违规提示({{GRU科目指定日节不排, 0},
                                     {GRU教师饭从容, 1},
                                     {GRU教师一天不多口, 0},
                                     {GRU资源单时用量不超限, 0}}),
            u"科目指定时间不排违反\r\n规则违反:教师下午末节晚上首节不要都排\r\n\r\n场地占用超出上限"_s);
}

TEST_F(RulesCatalogue, InternalFaultsNameTheRoutine) {
  struct FaultRow {
    std::function<void()> Call;
    QString Message;
  };
  const std::vector<FaultRow> rows = {
      {[] { GRU课素时区分布->GetHITClass(); }, u"TRU课素时区分布.GetHITClass"_s},
      {[] { GRU班级科目一天半天不相容->GetHITClass(); }, u"TRU班级科目一天半天不相容.GetHITClass"_s},
      {[] { GRU班级指定周日节预排->DeclareFNSEQN(); }, u"TRU班级指定周日节预排.DeclareFNSEQN"_s},
      {[] { GRU班级指定周日节预排->DeclareFNSGEmpty(); }, u"TRU班级指定周日节预排.DeclareFNSGEmpty"_s},
      {[] { GRU教师指定周日节预排->DeclareFNSEQN(); }, u"TRU教师指定周日节预排.DeclareFNSEQN"_s},
      {[] { GRU教师指定周日节预排->DeclareFNSGEmpty(); }, u"TRU教师指定周日节预排.DeclareFNSGEmpty"_s},
      {[] { GRU教师饭从容->GetTitle_Parted(2); }, u"TRU教师饭从容.GetTitle_Parted"_s},
      {[] { GRU教师饭从容->Strengthin_Parted(2); }, u"TRU教师饭从容.Strengthin_Parted"_s},
      {[] { GRU教师饭从容->IndexToPart(4); }, u"TRU教师饭从容.IndexToPart"_s},
      {[] { GRU课素时区分布->IndexToPart(-1); }, u"TRU课素时区分布.IndexToPart"_s},
      {[] { GRU课素时区分布->GetUserVisible_Parted(3); }, u"TRU课素时区分布.GetUserVisible_Parted"_s},
      {[] { GRU班级课性周期影响均衡->GetDefaultEnabled_Parted(4); },
       u"TRU班级课性周期影响均衡.GetDefaultEnabled_Parted"_s},
      {[] { GRU班级课性周期影响均衡->GetTitle_Parted(4); },
       u"TRU班级课性周期影响均衡.GetTitle_Parted"_s},
      {[] { GRU课素时区分布->违规提示(3); }, u"TRU课素时区分布.GetTitle_Parted"_s},
      // The class-level dispatch refuses a bad part before asking the rule.
      {[] { GRU教师饭从容->GetTitle(2); }, u"TRule.GetTitle"_s},
      {[] { GRU科目单时班数上限->GetTitle(1); }, u"TRule.GetTitle"_s},
  };
  for (const FaultRow &row : rows) EXPECT_EQ(FaultOf(row.Call), row.Message);
}

// Every gate a rule's notation allows is written and read back unchanged.
TEST_F(RulesCatalogue, GateTextsRoundTripInEachRulesNotation) {
  for (int i = 0; i < GRuleManager->Count(); ++i) {
    const TRule &rule = *GRuleManager->GetItem(i);
    if (rule.ClassName() == u"TRU班级指定周日节预排"_s ||
        rule.ClassName() == u"TRU教师指定周日节预排"_s)
      continue;
    SCOPED_TRACE(rule.Name().toStdString());
    std::vector<TRuleGate> gates = {TRuleGate::CreateZidong(), TRuleGate::CreateGreen()};
    for (EType level : {EType::Y, EType::R}) {
      if (!rule.FYREnabled[level]) continue;
      for (QChar mode : rule.FModes) {
        TRuleGate g;
        if (!rule.FNL) {
          g.SetYR(level, mode);
          gates.push_back(g);
          continue;
        }
        g.SetYRNWant(level, 2.5f, mode);
        gates.push_back(g);
        if (rule.FNLAutoSupported) {
          g.SetYRNAuto(level, mode);
          gates.push_back(g);
        }
      }
      if (rule.FModes.IsEmpty()) gates.push_back(TRuleGate::Create(level, QChar()));
    }
    for (const TRuleGate &g : gates) {
      const QString fns = g.ToFNS(rule);
      // A rule with one mode does not write it; the reader keeps the mode it was given.
      TRuleGate back;
      if (rule.FModeCount == 1) back.Mode = rule.FModes[0];
      ASSERT_NO_THROW(TRuleGate::FNSParse(rule, fns, back)) << fns.toStdString();
      EXPECT_TRUE(back.CheckSameToAnother(g)) << fns.toStdString();
      EXPECT_EQ(back.ToFNS(rule), fns);
    }
  }
  // The two notations, as written.
  TRuleGate red;
  red.SetYR(EType::R, u' ');
  EXPECT_EQ(red.ToFNS(*GRU科目指定日节不排), u"×"_s);
  EXPECT_EQ(TRuleGate::CreateGreen().ToFNS(*GRU科目指定日节不排), u"√"_s);
  EXPECT_EQ(TRuleGate::CreateGreen().ToFNS(*GRU教师一天不多口), QString());
  red.SetYRNWant(EType::R, 3, u' ');
  EXPECT_EQ(red.ToFNS(*GRU课素一天安排节数上限), u"R3"_s);
  TRuleGate dayMode;
  dayMode.SetYRNAuto(EType::Y, u'≤');
  EXPECT_EQ(dayMode.ToFNS(*GRU教师有课日数多少), u"Y≤n"_s);
}

// The choices this catalogue makes where the rules leave it open: the illegal-free-period
// rule answers 0 as its yellow and red total (its totals stay per lesson kind), and the
// rule without a formula answers 0 everywhere and never offends.
TEST_F(RulesCatalogue, RulesWithoutASingleTotalAnswerZero) {
  const TRule &freePeriods = *GRU班级非法空课尽量少;
  EXPECT_EQ(freePeriods.GetHITO孬值(0, EType::Y), 0.0f);
  EXPECT_EQ(freePeriods.GetHITO孬值(0, EType::R), 0.0f);

  const TRule &runs = *GRU教师主科所教各班连上;
  EXPECT_EQ(runs.GetHITO孬值(0, EType::Y), 0.0f);
  EXPECT_EQ(runs.GetHITO孬值(0, EType::R), 0.0f);
  EXPECT_EQ(runs.GetVITO错值(nullptr, 0), 0.0f);
  TEQ黄红变化趋势 trend = TEQ黄红变化趋势::YDownRDown;
  EXPECT_FALSE(runs.TryGetVITO黄红变化趋势ID(nullptr, trend));
  EXPECT_EQ(trend, TEQ黄红变化趋势::YDownRDown);
  TArrayEx<TEReportItem> items;
  runs.GetNaoHITEMs_NoParted(items);
  EXPECT_TRUE(items.IsEmpty());
}

}  // namespace

// A new task's settings take every rule's declared defaults.
TEST_F(RulesCatalogue, NewTaskSettingsTakeTheDeclaredDefaults) {
  TScopedTask task;
  CreateDefaultRUSettings(task.Inst());
  EXPECT_FALSE(TRuleOfTask::Enabled(*GRU教师同组正课一天不多头, 0));
  EXPECT_FALSE(TRuleOfTask::Get手动灵活(*GRU班级指定周日节预排, 0));
  EXPECT_FALSE(TRuleOfTask::Get手动灵活(*GRU班级指定日节不排, 0));
  for (int i = 0; i < GRuleManager->Count(); ++i) {
    const TRule &r = *GRuleManager->GetItem(i);
    for (int p = 0; p < r.PartCount(); ++p) {
      SCOPED_TRACE(r.Name().toStdString());
      EXPECT_EQ(TRuleOfTask::Enabled(r, p), r.GetDefaultEnabled(p));
      EXPECT_EQ(TRuleOfTask::Get自动灵活(r, p), r.Get自动灵活Default(p));
      EXPECT_EQ(TRuleOfTask::GetStrength(r, p), r.Strengthin(p)) << "scaling starts at 1.0";
    }
  }
}
