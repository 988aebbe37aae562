/*
 * Exercises the rule base class through small test rules, then the manager that owns rules. A rule
 * gets its modes, levels and parts in Create, after construction; its public methods then dispatch
 * by part to the _NoParted or _Parted variant. Misuse raises a fault whose exact text is compared
 * through FaultOf, so rewording a message in the base breaks these tests. The manager tests rely
 * on the same creation step, which AddRule performs.
 */
#include "common/rule_base.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "common/rule_manager.h"
#include "common/zo_fault.h"
#include "tests/common/test_rules.h"
#include "tests/test_helpers.h"

using namespace Qt::StringLiterals;
using namespace test_rules;

namespace {

// Reports a fixed brief and one offending item.
class TRU测试简报 : public TTestRule {
public:
  // Public and mutable, so one rule object can be made to report different briefs in turn.
  TEBrief FBrief = TEBrief::eqbOK;
  QString ClassName() const override { return u"TRU测试简报"_s; }
  TEBrief CalcEBrief_NoParted() const override { return FBrief; }
  void GetNaoHITEMs_NoParted(TArrayEx<TEReportItem> &Collection) const override {
    // Adds exactly one item per call, so the size of a report's list tells whether collection ran.
    Collection.Append({nullptr, EType::R});
  }
};

}  // namespace

TEST(RuleBase, NameStripsTheTRUPrefix) {
  auto rule = Made<TRU测试单限自动>();
  EXPECT_EQ(rule->Name(), u"测试单限自动"_s);
  EXPECT_EQ(rule->GetTitle(0), u"单限自动标题"_s);
  // A rule with no title of its own falls back to the full class name, with the prefix that Name()
  // strips.
  EXPECT_EQ(Made<TRU测试空白>()->GetTitle(0), u"TRU测试空白"_s);
}

TEST(RuleBase, SingleDirectionGivesOneBlankModeNamedByTheDirection) {
  auto rule = Made<TRU测试单限自动>();
  ASSERT_EQ(rule->FModeCount, 1);
  // A lone direction needs no mode character to tell it apart, so the blank stands for it, and it
  // is also the mode used when none is stated.
  EXPECT_EQ(rule->FModes[0], u' ');
  EXPECT_TRUE(rule->FModes_功名.value(u' ').endsWith(u"≤"_s));
  EXPECT_EQ(rule->Get未明指模式(), std::optional<QChar>(u' '));
  EXPECT_FALSE(rule->GetModed());
  EXPECT_TRUE(rule->FNL);
  EXPECT_TRUE(rule->FNLAutoSupported);
  EXPECT_EQ(rule->FNLTends, (TArrayEx<TRNLTend>{TRNLTend::LE}));
}

TEST(RuleBase, SeveralDirectionsGiveOneModePerDirectionInOrder) {
  auto two = Made<TRU测试双向>();
  EXPECT_EQ(two->FModes, (TArrayEx<QChar>{u'≥', u'≤'}));
  EXPECT_EQ(two->FModes_功名.value(u'≥'), u"≥"_s);
  // Names and modes are mapped both ways, so a registration has to fill both maps consistently.
  EXPECT_EQ(two->F功名s_Mode.value(u"≤"_s), u'≤');
  // With two modes there is no obvious choice, so the result is an empty optional and callers must
  // test it before use.
  EXPECT_FALSE(two->Get未明指模式().has_value());
  EXPECT_TRUE(two->GetModed());
  EXPECT_TRUE(two->FNL单双周乘除2);

  auto three = Made<TRU测试三向>();
  // The order is fixed as ≥, =, ≤, and the list of tendencies below runs in step with it.
  EXPECT_EQ(three->FModes, (TArrayEx<QChar>{u'≥', u'=', u'≤'}));
  EXPECT_EQ(three->FNLTends, (TArrayEx<TRNLTend>{TRNLTend::GE, TRNLTend::EQ, TRNLTend::LE}));
}

TEST(RuleBase, RuleWithoutNumberTargetRegistersOnlyItsOwnModes) {
  auto rule = Made<TRU测试口日>();
  EXPECT_FALSE(rule->FNL);
  // FNL is false, so no direction modes are added to the two that the rule registers itself.
  EXPECT_EQ(rule->FModes, (TArrayEx<QChar>{u'口', u'日'}));
  EXPECT_EQ(Made<TRU测试空白>()->FModeCount, 0);
}

TEST(RuleBase, RegistModeKeepsNamesLongestFirst) {
  auto rule = Made<TRU测试空白>();
  rule->RegistMode(u'a', u"ab"_s);
  rule->RegistMode(u'b', u"abcd"_s);
  rule->RegistMode(u'c', u"abc"_s);
  // Names of length 2, 4 and 3 come in, and the list holds them as 4, 3, 2. A search that tries
  // names in this order meets abcd before its own prefixes abc and ab.
  EXPECT_EQ(rule->F功名由长短序列, (QStringList{u"abcd"_s, u"abc"_s, u"ab"_s}));
  // A new name goes before names of its own length.
  rule->RegistMode(u'd', u"xyz"_s);
  EXPECT_EQ(rule->F功名由长短序列, (QStringList{u"abcd"_s, u"xyz"_s, u"abc"_s, u"ab"_s}));
  EXPECT_EQ(rule->FModeCount, 4);
}

TEST(RuleBase, RegistModeRefusesARepeatedModeOrNameAndChangesNothing) {
  auto rule = Made<TRU测试空白>();
  rule->RegistMode(u'a', u"ab"_s);
  EXPECT_EQ(FaultOf([&] { rule->RegistMode(u'a', u"other"_s); }), u"TRule.RegistMode"_s);
  // The mode is new here but the name is taken; either clash alone is enough for a refusal.
  EXPECT_EQ(FaultOf([&] { rule->RegistMode(u'b', u"ab"_s); }), u"TRule.RegistMode"_s);
  // Count, mode list and name list are all checked, because a refusal after a partial write would
  // leave them out of step.
  EXPECT_EQ(rule->FModeCount, 1);
  EXPECT_EQ(rule->FModes.Count(), 1);
  EXPECT_EQ(rule->F功名由长短序列.size(), 1);
}

TEST(RuleBase, LevelsAndTone) {
  auto both = Made<TRU测试空白>();
  EXPECT_EQ(both->FYREnabledCount, 2);
  // 必须 is expected only for the rule limited to level R; where Y is enabled, alone or with R, the
  // tone is 尽量.
  EXPECT_EQ(both->Get未明指语调(), TRUTone::尽量);
  auto onlyR = Made<TRU测试口日>();
  EXPECT_EQ(onlyR->FYREnabledCount, 1);
  EXPECT_FALSE(onlyR->FYREnabled[EType::Y]);
  EXPECT_EQ(onlyR->Get未明指语调(), TRUTone::必须);
  auto onlyY = Made<TRU测试分部>();
  EXPECT_EQ(onlyY->Get未明指语调(), TRUTone::尽量);
  // A level the rule does not enable counts nothing.
  EXPECT_EQ(onlyR->GetHITO孬值(0, EType::Y), 0.0f);
  // A null argument is enough here, since the answer for a level that is off does not depend on
  // the object.
  EXPECT_EQ(onlyY->GetVITO错值(nullptr, 0), 0.0f);
}

TEST(RuleBase, PartDispatchRefusesPartsOutsideTheRule) {
  auto unparted = Made<TRU测试单限自动>();
  auto parted = Made<TRU测试分部>();
  // An unparted rule accepts part 0 alone. The parted test rule has parts 0 to 2, so 3 and -1 lie
  // just outside on either side.
  EXPECT_EQ(FaultOf([&] { unparted->GetTitle(1); }), u"TRule.GetTitle"_s);
  EXPECT_EQ(FaultOf([&] { parted->GetTitle(3); }), u"TRule.GetTitle"_s);
  EXPECT_EQ(FaultOf([&] { parted->GetTitle(-1); }), u"TRule.GetTitle"_s);
  EXPECT_EQ(FaultOf([&] { unparted->GetDefaultEnabled(1); }), u"TRule.GetDefaultEnabled"_s);
  EXPECT_EQ(FaultOf([&] { parted->GetUserVisible(3); }), u"TRule.GetUserVisible"_s);
  EXPECT_EQ(FaultOf([&] { unparted->Get自动灵活Default(1); }), u"TRule.Get自动灵活Default"_s);
  EXPECT_EQ(FaultOf([&] { parted->Get手动灵活Default(3); }), u"TRule.Get手动灵活Default"_s);
  EXPECT_EQ(FaultOf([&] { unparted->Strengthin(1); }), u"TRule.Strengthin"_s);
  // The parted path reports a different routine name from the unparted path above, and both texts
  // are compared exactly.
  EXPECT_EQ(FaultOf([&] { parted->Strengthin(3); }), u"TRule.GetStrengthin"_s);

  EXPECT_EQ(parted->GetTitle(1), u"分部标题乙"_s);
  EXPECT_FALSE(parted->GetDefaultEnabled(1));
  EXPECT_TRUE(parted->GetUserVisible(2));
  EXPECT_EQ(parted->Strengthin(2), 300.0f);
  EXPECT_TRUE(parted->Get自动灵活Default(2));
  EXPECT_TRUE(parted->Get手动灵活Default(0));
  EXPECT_EQ(unparted->Strengthin(0), 1.0f);
  EXPECT_TRUE(unparted->GetDefaultEnabled(0));
  EXPECT_TRUE(unparted->Get手动灵活Default(0));
}

// Calls the base variants directly, past the part dispatch. A variant of the wrong kind is refused
// on both rules, and CalcEBrief and GetNaoHITEMs also refuse the right kind when the subclass has
// not implemented it.
TEST(RuleBase, MisuseMessagesOfTheBase) {
  const auto parted = Made<TRU测试分部空白>();
  const auto unparted = Made<TRU测试空白>();
  TArrayEx<TEReportItem> items;
  TEQ黄红变化趋势 trend{};
  TEReport report;
  struct Case {
    std::function<void()> call;
    QString message;
  };
  // References to the base type keep the calls on the interface of TRule, and const limits them to
  // its const methods.
  const TRule &p = *parted;
  const TRule &u = *unparted;
  const Case cases[] = {
      {[&] { p.GetTitle_NoParted(); }, u"TRule.GetTitle_NoParted:PartedRule不可调用本方法"_s},
      {[&] { p.GetTitle_Parted(0); }, u"TRule.GetTitle_Parted:PartedRule应实现子类方法"_s},
      {[&] { u.GetTitle_Parted(0); }, u"TRule.GetTitle_Parted:noPartedRule不可调用本方法"_s},
      {[&] { p.GetDefaultEnabled_NoParted(); },
       u"TRule.GetDefaultEnabled_NoParted:PartedRule不可调用本方法"_s},
      {[&] { u.GetDefaultEnabled_Parted(0); },
       u"TRule.GetDefaultEnabled_Parted:NoPartedRule不可调用本方法"_s},
      {[&] { p.GetUserVisible_NoParted(); },
       u"TRule.GetUserVisible_NoParted:PartedRule不可调用本方法"_s},
      {[&] { u.GetUserVisible_Parted(0); },
       u"TRule.GetUserVisible_Parted:NoPartedRule不可调用本方法"_s},
      {[&] { p.CalcEBrief_NoParted(); }, u"TRule.CalcEBrief_NoParted:PartedRule不可调用本方法"_s},
      {[&] { u.CalcEBrief_NoParted(); }, u"TRule.CalcEBrief_NoParted:noPartedRule应实现子类方法"_s},
      {[&] { p.CalcEBrief_Parted(0); }, u"TRule.CalcEBrief_Parted:PartedRule应实现子类方法"_s},
      {[&] { u.CalcEBrief_Parted(0); }, u"TRule.CalcEBrief_Parted:noPartedRule不可调用本方法"_s},
      {[&] { p.GetNaoHITEMs_NoParted(items); },
       u"TRule.GetNaoHITEMs_NoParted:PartedRule不可调用本方法"_s},
      {[&] { u.GetNaoHITEMs_NoParted(items); },
       u"TRule.GetNaoHITEMs_NoParted:noPartedRule应实现子类方法"_s},
      {[&] { p.GetNaoHITEMs_Parted(0, items); },
       u"TRule.GetNaoHITEMs_Parted:PartedRule应实现子类方法"_s},
      {[&] { u.GetNaoHITEMs_Parted(0, items); },
       u"TRule.GetNaoHITEMs_Parted:noPartedRule不可调用本方法"_s},
      {[&] { p.Get自动灵活Default_NoParted(); },
       u"TRule.Get自动灵活Default_NoParted:PartedRule不可调用本方法"_s},
      {[&] { u.Get自动灵活Default_Parted(0); },
       u"TRule.Get自动灵活Default_Parted:NoPartedRule不可调用本方法"_s},
      {[&] { p.Get手动灵活Default_NoParted(); },
       u"TRule.Get手动灵活Default_NoParted:PartedRule不可调用本方法"_s},
      {[&] { u.Get手动灵活Default_Parted(0); },
       u"TRule.Get手动灵活Default_Parted:NoPartedRule不可调用本方法"_s},
      {[&] { p.TryGetVITO黄红变化趋势ID(nullptr, trend); },
       u"TRule.TryGetVITO黄红变化趋势ID:PartedRule不可调用本方法"_s},
      {[&] { u.TryGetVITO黄红变化趋势IDParted(0, nullptr, trend); },
       u"TRule.TryGetVITO黄红变化趋势IDParted:noPartedRule不可调用本方法"_s},
      {[&] { p.GetEReport_NoParted(report); },
       u"TRule.GetEReport_NoParted:PartedRule不可调用此方法"_s},
      {[&] { u.GetEReport_Parted(0, report); },
       u"TRule.GetEReport_Parted:noPartedRule不可调用本方法"_s},
      {[&] { u.IndexToPart(0); }, u"TRule.IndexToPart"_s},
      {[&] { p.Strengthin_NoParted(); }, u"TRule.Strengthin"_s},
      {[&] { u.Strengthin_Parted(0); }, u"TRule.Strengthin_Parted"_s},
  };
  // The lambdas capture locals by reference, so they must run while the rules and the output
  // objects above are still in scope.
  for (const Case &c : cases) EXPECT_EQ(FaultOf(c.call), c.message);
}

TEST(RuleBase, FlexibilityAndNewTaskDefaults) {
  auto parted = Made<TRU测试分部空白>();
  // Three parts give three flags, all true; the unparted rule below gives a single flag.
  EXPECT_EQ(parted->GetEnables_新建任务(), std::vector<bool>(3, true));
  EXPECT_TRUE(parted->Get自动灵活Default_Parted(1));
  auto unparted = Made<TRU测试空白>();
  EXPECT_EQ(unparted->GetEnables_新建任务(), std::vector<bool>{true});
  EXPECT_TRUE(unparted->Get自动灵活Default_NoParted());
  EXPECT_TRUE(unparted->Get手动灵活Default_NoParted());
  EXPECT_EQ(unparted->GetGateUOS(nullptr), QString());
}

TEST(RuleBase, CreateRuleSettingHasOneZeroPartPerPart) {
  // Value-initialised parts are the expected content, so a new setting starts disabled with
  // scaling 0 until something fills it in.
  EXPECT_EQ(Made<TRU测试分部>()->CreateRuleSetting(), std::vector<TRuleSettingPart>(3));
  const auto one = Made<TRU测试空白>()->CreateRuleSetting();
  ASSERT_EQ(one.size(), 1u);
  EXPECT_FALSE(one[0].Enabled);
  EXPECT_EQ(one[0].Scaling, 0.0f);
}

TEST(RuleBase, ViolationTexts) {
  auto unparted = Made<TRU测试单限自动>();
  auto parted = Made<TRU测试分部>();
  EXPECT_EQ(TRule::GetTextOf违规提示({}), QString());
  EXPECT_EQ(unparted->违规提示(0), u"规则违反:单限自动标题"_s);
  // Each pair names a rule and a part. Lines are joined by CR LF with none after the last, and an
  // empty list gives an empty text.
  EXPECT_EQ(TRule::GetTextOf违规提示({{unparted.get(), 0}, {parted.get(), 2}}),
            u"规则违反:单限自动标题\r\n规则违反:分部标题丙"_s);
}

TEST(RuleBase, EReportCollectsItemsOnlyOnViolation) {
  auto rule = Made<TRU测试简报>();
  TEReport report;
  // Put in beforehand, so that with an OK brief the count of 1 comes from this item and not from
  // the rule.
  report.NaoHITEMs.Append({nullptr, EType::Y});
  rule->GetEReport_NoParted(report);
  EXPECT_EQ(report.Brief, TEBrief::eqbOK);
  EXPECT_EQ(report.NaoHITEMs.Count(), 1);

  for (TEBrief b : {TEBrief::eqbOnly矬, TEBrief::eqbOnly错, TEBrief::eqbBoth矬错}) {
    rule->FBrief = b;
    // A new report for each brief makes the count of 1 mean one item collected by this call.
    TEReport r;
    rule->GetEReport_NoParted(r);
    EXPECT_EQ(r.Brief, b);
    EXPECT_EQ(r.NaoHITEMs.Count(), 1);
  }
  // Not enabled differs from OK yet is no violation either, so a test for "not OK" would collect
  // items wrongly.
  rule->FBrief = TEBrief::eqb未启用;
  TEReport off;
  rule->GetEReport_NoParted(off);
  EXPECT_TRUE(off.NaoHITEMs.IsEmpty());
}

TEST(RuleBase, CreateRunsOnceAndOnlyAfterConstruction) {
  // Built directly to show the state before Create. Virtual calls made in a base constructor would
  // not reach the overrides of the derived class.
  TRU测试三向 rule;
  EXPECT_FALSE(rule.Created());
  EXPECT_EQ(rule.FModeCount, 0);
  rule.Create();
  // The second call must do nothing: registering the same modes again would raise the RegistMode
  // fault.
  rule.Create();
  EXPECT_EQ(rule.FModeCount, 3);
}

TEST(RuleManager, AddRuleCompletesTheRuleAndKeepsRegistrationOrder) {
  TRuleManager manager;
  // Ownership moves into the manager, and the returned raw pointer is valid only while the manager
  // keeps the rule.
  TRule *first = manager.AddRule(std::make_unique<TRU测试双向>());
  TRule *second = manager.AddRule(std::make_unique<TRU测试空白>());
  // The test never calls Create itself, so AddRule must have done it.
  EXPECT_TRUE(first->Created());
  EXPECT_EQ(first->FModeCount, 2);
  ASSERT_EQ(manager.Count(), 2);
  EXPECT_EQ(manager.GetItem(0), first);
  EXPECT_EQ(manager.GetItem(1), second);
  // The dictionary is keyed by the concrete class of the rule, which is why a class can be
  // registered only once.
  EXPECT_EQ(manager.Dict().at(TRuleClass(typeid(TRU测试空白))), second);
}

TEST(RuleManager, RefusesASecondRuleOfAClassAndPositionsOutsideTheList) {
  TRuleManager manager;
  manager.AddRule(std::make_unique<TRU测试空白>());
  EXPECT_EQ(FaultOf([&] { manager.AddRule(std::make_unique<TRU测试空白>()); }),
            u"TRuleManager.AddRule"_s);
  // The list and the dictionary must both stay at one entry, or lookups by position and by class
  // would disagree after a refusal.
  EXPECT_EQ(manager.Count(), 1);
  EXPECT_EQ(manager.Dict().size(), 1u);
  // With one rule stored only position 0 exists; 1 and -1 are its nearest neighbours.
  EXPECT_EQ(FaultOf([&] { manager.GetItem(1); }), u"TRuleManager.GetItem"_s);
  EXPECT_EQ(FaultOf([&] { manager.GetItem(-1); }), u"TRuleManager.GetItem"_s);
}
