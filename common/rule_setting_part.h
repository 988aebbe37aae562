#pragma once
// The per-task switches of one part of a rule. The task keeps one array of them per rule
// class, sized by TRule::CreateRuleSetting.

struct TRuleSettingPart {
  bool Enabled = false;   // the part takes part in the evaluation
  float Scaling = 0;      // multiplies the rule's own strength
  bool 自动灵活 = false;  // automatic arrangement may worsen the part
  bool 手动灵活 = false;  // hand moves may worsen the part

  friend bool operator==(const TRuleSettingPart &, const TRuleSettingPart &) = default;
};
