/*
 * Checks the per-task settings of rules: their defaults, scaling, switches and refused look-ups.
 * Every test runs against a rule manager that holds just two test rules, one in three parts and
 * one addressed by part 0, so the expected counts and keys do not depend on the program's own
 * rules. A test first fills its scoped task with default settings, then changes them through the
 * task and reads them back from the task or through TRuleOfTask.
 */
#include "model/rule_settings.h"

#include <gtest/gtest.h>

#include "common/rule_manager.h"
#include "common/zo_fault.h"
#include "task_fixture.h"
#include "tests/common/test_rules.h"

using namespace Qt::StringLiterals;

namespace {

class RuleSettings : public ::testing::Test {
protected:
  void SetUp() override {
    // The global manager is parked here and moved back in TearDown, which destroys the test
    // manager; FParted and FAuto point into that manager and must not be used afterwards.
    FSaved = std::move(GRuleManager);
    GRuleManager = std::make_unique<TRuleManager>();
    FParted = GRuleManager->AddRule(std::make_unique<test_rules::TRU测试分部>());
    FAuto = GRuleManager->AddRule(std::make_unique<test_rules::TRU测试单限自动>());
  }
  void TearDown() override { GRuleManager = std::move(FSaved); }

  std::unique_ptr<TRuleManager> FSaved;
  TRule *FParted = nullptr;
  TRule *FAuto = nullptr;
};

TEST_F(RuleSettings, NewTaskSettingsAreTheRuleDefaults) {
  TScopedTask task;
  CreateDefaultRUSettings(task.Inst());
  ASSERT_EQ(task.Inst().FRUSettings.size(), 2u);
  const auto &parts = task.Inst().FRUSettings.at(FParted->RuleClass());
  ASSERT_EQ(parts.size(), 3u);
  EXPECT_EQ(parts[0], (TRuleSettingPart{true, 1.0f, true, true}));
  EXPECT_EQ(parts[1], (TRuleSettingPart{false, 1.0f, true, true}));
  EXPECT_TRUE(TRuleOfTask::Enabled(*FAuto, 0));
  EXPECT_EQ(RUSettingKey(*FParted, 1), u"RU测试分部_乙"_s);
  EXPECT_EQ(RUSettingKey(*FAuto, 0), u"RU测试单限自动"_s);
}

// Raising doubles and lowering halves: 1 goes to 2, then 4, then back to 2. Strength is the part's
// base of 300 times the scaling, so 0.5 gives 150.
TEST_F(RuleSettings, ScalingStepsAndStrength) {
  TScopedTask task;
  TInst &t = task.Inst();
  CreateDefaultRUSettings(t);
  t.MNT_RUScalingCustom提升(*FParted, 2);
  t.MNT_RUScalingCustom提升(*FParted, 2);
  EXPECT_EQ(t.GetRUSettingPart(*FParted, 2).Scaling, 4.0f);
  EXPECT_EQ(TRuleOfTask::GetStrength(*FParted, 2), 300.0f * 4.0f);
  t.MNT_RUScalingCustom降低(*FParted, 2);
  EXPECT_EQ(t.GetRUSettingPart(*FParted, 2).Scaling, 2.0f);
  t.MNT_RUScalingCustom重置(*FParted, 2);
  EXPECT_EQ(t.GetRUSettingPart(*FParted, 2).Scaling, 1.0f);
  t.MNT_RUScalingCustom设置(*FParted, 2, 0.5f);
  EXPECT_EQ(TRuleOfTask::GetStrength(*FParted, 2), 150.0f);
  EXPECT_EQ(t.GetRUSettingPart(*FParted, 0).Scaling, 1.0f);  // other parts untouched
}

TEST_F(RuleSettings, SwitchesChangeOnlyTheirPart) {
  TScopedTask task;
  TInst &t = task.Inst();
  CreateDefaultRUSettings(t);
  t.MNT_RUDisable(*FParted, 0);
  t.MNT_RU自动灵活Disable(*FParted, 2);
  t.MNT_RU手动灵活Disable(*FAuto, 0);
  // Part 1 is off by default, so enabling it is a visible change.
  t.MNT_RUEnable(*FParted, 1);
  EXPECT_FALSE(TRuleOfTask::Enabled(*FParted, 0));
  EXPECT_TRUE(TRuleOfTask::Enabled(*FParted, 1));
  EXPECT_TRUE(TRuleOfTask::Enabled(*FParted, 2));
  EXPECT_FALSE(TRuleOfTask::Get自动灵活(*FParted, 2));
  EXPECT_TRUE(TRuleOfTask::Get自动灵活(*FParted, 1));
  EXPECT_FALSE(TRuleOfTask::Get手动灵活(*FAuto, 0));
  t.MNT_RU自动灵活Enable(*FParted, 2);
  t.MNT_RU手动灵活Enable(*FAuto, 0);
  EXPECT_TRUE(TRuleOfTask::Get自动灵活(*FParted, 2));
  EXPECT_TRUE(TRuleOfTask::Get手动灵活(*FAuto, 0));
}

TEST_F(RuleSettings, LookUpsOutsideTheSettingsAreRefused) {
  // Never added to the manager, so the default settings hold no entry for it.
  test_rules::TRU测试单限 unregistered;
  TScopedTask task;
  CreateDefaultRUSettings(task.Inst());
  for (auto f : std::initializer_list<std::function<void()>>{
           [&] { task.Inst().GetRUSettingPart(*FParted, 3); },
           [&] { task.Inst().GetRUSettingPart(*FAuto, -1); },
           [&] { task.Inst().MNT_RUEnable(unregistered, 0); },
           [&] { TRuleOfTask::Enabled(unregistered, 0); }}) {
    try {
      f();
      // Reached when nothing was thrown; the failure is recorded and the loop still tries the
      // remaining look-ups.
      ADD_FAILURE() << "not refused";
    } catch (const EZoFault &e) {
      EXPECT_EQ(e.message(), u"TInst.GetRUSettingPart"_s);
    }
  }
}

}  // namespace
