// The rule catalogue: the 43 rule objects in registration order and what each declares.
#include <gtest/gtest.h>

#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <span>
#include <vector>

#include "common/rule_gate.h"
#include "common/rule_manager.h"
#include "common/zo_fault.h"
#include "engine/rules/rule_catalogue.h"
#include "engine/rules/rule_hit_class.h"
#include "engine/rules/rules_class.h"
#include "engine/rules/rules_course.h"
#include "engine/rules/rules_resource.h"
#include "engine/rules/rules_teacher_day.h"
#include "engine/rules/rules_teacher_time.h"
#include "model/rule_settings.h"
#include "tests/model/task_fixture.h"
#include "tests/test_helpers.h"

using namespace Qt::StringLiterals;

namespace {

class RulesCatalogue : public ::testing::Test {
protected:
  static const TRule &Rule(int number) { return *GRuleManager->GetItem(number - 1); }
};

QString RowText(const char16_t *s) { return s ? QString::fromUtf16(s) : QString(); }

// The row's modes as "key + name" texts, in registration order.
QStringList ModesOf(const TRuleRow &row) {
  QStringList modes;
  for (const char16_t *m : row.Modes)
    if (m) modes.append(RowText(m));
  return modes;
}

// The row's number target as NLOf writes a rule's.
QString NLOf(const TRuleRow &row) {
  QString s = RowText(row.NLTends);
  if (row.NLAuto) s += u'a';
  if (row.NL单双周乘除2) s += u'2';
  return s;
}

QString NotationOf(const TRuleRow &row) {
  switch (row.Notation) {
    case TRuleNotation::GYR: return u"GYR"_s;
    case TRuleNotation::TickRingCross: return u"√○×"_s;
    case TRuleNotation::NotAGate: return u"-"_s;
  }
  return {};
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

// Every rule object answers what its catalogue row declares, through TRule's own
// operations (Create, the mode registration from the number target, the dispatch by part).
TEST_F(RulesCatalogue, EachRuleAnswersItsDeclarations) {
  const std::span<const TRuleRow> rows = RuleCatalogue();
  ASSERT_EQ(rows.size(), 43u);
  for (int number = 1; number <= 43; ++number) {
    const TRuleRow &row = rows[static_cast<size_t>(number - 1)];
    const TRule &rule = Rule(number);
    SCOPED_TRACE(rule.Name().toStdString());
    EXPECT_EQ(&static_cast<const TCatalogueRule &>(rule).Row(), &row);
    EXPECT_EQ(rule.ClassName(), RowText(row.Class));
    EXPECT_EQ(u"TRU"_s + rule.Name(), rule.ClassName());
    EXPECT_EQ(rule.Parted(), row.Title == nullptr);
    if (!rule.Parted()) {
      EXPECT_EQ(rule.PartCount(), 1);
      EXPECT_EQ(rule.GetTitle(0), RowText(row.Title));
      EXPECT_EQ(rule.Strengthin(0), row.Strength);
      EXPECT_EQ(rule.GetDefaultEnabled(0), row.On);
      EXPECT_EQ(rule.GetUserVisible(0), row.Shown);
      EXPECT_TRUE(rule.Get自动灵活Default(0));
      EXPECT_EQ(rule.Get手动灵活Default(0), row.Manual);
      EXPECT_EQ(rule.GetEnables_新建任务(), std::vector<bool>{row.On});
      EXPECT_EQ(rule.违规提示(0), row.Violation ? RowText(row.Violation) : u"规则违反:"_s + RowText(row.Title));
    }
    EXPECT_EQ(rule.FYREnabled[EType::Y], row.Y);
    EXPECT_EQ(rule.FYREnabled[EType::R], row.R);
    EXPECT_EQ(rule.FYREnabledCount, (row.Y ? 1 : 0) + (row.R ? 1 : 0));
    EXPECT_EQ(ModesOf(rule), ModesOf(row));
    EXPECT_EQ(rule.FModeCount, ModesOf(row).size());
    EXPECT_EQ(NLOf(rule), NLOf(row));
    EXPECT_EQ(rule.FNL除数, row.NL除数);
    EXPECT_TRUE(rule.DeclareNL限数目标().isEmpty());
    EXPECT_FALSE(rule.FDD);
    EXPECT_EQ(NotationOf(rule), NotationOf(row));
    if (row.Unstated) {
      EXPECT_EQ(rule.Get未明指模式(), QChar(row.Unstated));
    }
    if (row.HIT) {
      EXPECT_EQ(rule.GetHITClass(), row.HIT());
    } else {
      EXPECT_EQ(FaultOf([&] { rule.GetHITClass(); }), rule.ClassName() + u".GetHITClass"_s);
    }
  }
}

// What the rows leave to TRule: the mode of a text naming none is the only mode of a
// one-mode rule, and none for a rule with no modes or several without a declared one.
TEST_F(RulesCatalogue, UnstatedModeDefaults) {
  EXPECT_EQ(GRU科目单时班数上限->Get未明指模式(), u' ');
  EXPECT_EQ(GRU教师饭从容->Get未明指模式(), u' ');
  EXPECT_EQ(GRU教师同组正课一天不多头->Get未明指模式(), std::nullopt);
  EXPECT_EQ(GRU教师主科所教各班连上->Get未明指模式(), std::nullopt);
  EXPECT_EQ(GRU教师有课日数多少->Get未明指模式(), u'=');
  EXPECT_EQ(GRU教师一天半天不多校->Get未明指模式(), u'口');
}

// The rules whose formulas divide by their gate's number: rule numbers 1, 10, 27, 28,
// 38 and 42.
TEST_F(RulesCatalogue, RulesThatDivideByTheirTarget) {
  QStringList dividing;
  for (int i = 0; i < GRuleManager->Count(); ++i)
    if (GRuleManager->GetItem(i)->FNL除数) dividing.append(GRuleManager->GetItem(i)->Name());
  EXPECT_EQ(dividing, (QStringList{u"科目单时班数上限"_s, u"课素一天安排节数上限"_s, u"教师单口课数上限"_s,
                                   u"教师单日课数上限"_s, u"教师一天之内课时跨度上限"_s,
                                   u"资源单时用量不超限"_s}));
}

// Rules with parts: names, titles, default strength, enablement and visibility per part;
// both flexibilities are on for every part.
TEST_F(RulesCatalogue, PartedRulesAnswerPerPart) {
  EXPECT_EQ(Rule(4).PartCount(), 3);
  EXPECT_EQ(Rule(15).PartCount(), 4);
  EXPECT_EQ(Rule(35).PartCount(), 2);
  for (int number : {4, 15, 35}) {
    const TRule &rule = Rule(number);
    const TRuleRow &row = RuleRow(number);
    for (int p = 0; p < rule.PartCount(); ++p) {
      const TRulePartRow &part = row.Parts[static_cast<size_t>(p)];
      SCOPED_TRACE(QString(rule.Name() + u'_' + RowText(part.Name)).toStdString());
      EXPECT_EQ(rule.IndexToPart(p), RowText(part.Name));
      EXPECT_EQ(rule.GetTitle(p), RowText(part.Title));
      EXPECT_EQ(rule.Strengthin(p), part.Strength);
      EXPECT_EQ(rule.GetDefaultEnabled(p), part.On);
      EXPECT_EQ(rule.GetUserVisible(p), part.Shown);
      EXPECT_TRUE(rule.Get自动灵活Default(p));
      EXPECT_TRUE(rule.Get手动灵活Default(p));
      EXPECT_EQ(rule.违规提示(p), u"规则违反:"_s + RowText(part.Title));
    }
    EXPECT_EQ(rule.GetEnables_新建任务(), std::vector<bool>(static_cast<size_t>(rule.PartCount()), true));
  }
  // The settings keys of the distribution rule's parts.
  EXPECT_EQ(Rule(4).IndexToPart(0), u"好节次自动"_s);
  EXPECT_EQ(Rule(4).IndexToPart(1), u"最好节次自动"_s);
  EXPECT_EQ(Rule(4).IndexToPart(2), u"自定义"_s);
  EXPECT_EQ(Rule(35).Strengthin(1), 0.5f);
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

// A gate of a rule that divides by its number reads no target below 1; every other rule
// with a number target keeps reading 0.
TEST_F(RulesCatalogue, GatesOfDividingRulesRefuseATargetBelowOne) {
  for (int i = 0; i < GRuleManager->Count(); ++i) {
    const TRule &rule = *GRuleManager->GetItem(i);
    if (!rule.FNL || !rule.FYREnabled[EType::R]) continue;
    SCOPED_TRACE(rule.Name().toStdString());
    const QString mode = rule.GetModed() ? QString(rule.FModes[0]) : QString();
    const QString fault = FaultOf([&] { TRuleGate::FNSTo(rule, u"R"_s + mode + u"0"_s, u"某项"_s); });
    if (rule.FNL除数)
      EXPECT_TRUE(fault.startsWith(u"TRuleGate.FNSParse: 上限须至少为 1：某项 / "_s)) << fault.toStdString();
    else
      EXPECT_EQ(fault, QString());
    EXPECT_EQ(TRuleGate::FNSTo(rule, u"R"_s + mode + u"1"_s).NWant, 1.0f);
  }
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

}  // namespace
