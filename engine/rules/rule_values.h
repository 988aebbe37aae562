#pragma once
// Where a rule part's value lives: its task total in the evaluation tree and its change
// in a move's delta tree, with the colour a two-field value's bad part counts in.
#include "common/enums.h"
#include "common/eval_values.h"
#include "common/rule_setting_part.h"

class TRule;
struct THITOTotals;
struct TVITOChanges;

// Exactly one of G and H is set. Level: Y or R for a two-field value, eNull for G.
struct TRuleValueRef {
  const TEVGeneral *G = nullptr;
  const TEVHaonao *H = nullptr;
  EType Level = EType::eNull;
};

// Rule Number (1..43) and part; 班级非法空课尽量少 answers the total of lesson kind Q.
// Raises "RuleValue" for a number or part outside the catalogue.
TRuleValueRef RuleTotalRef(const THITOTotals &t, int Number, int Part, QType Q = QType::正);
TRuleValueRef RuleChangeRef(const TVITOChanges &c, int Number, int Part);

// The part's settings in the current task, or the rule's defaults when the task holds
// none of the rule (a task built by edits is scored with them, as the evaluation does).
// Raises "RuleSetting" without a current task or for a part outside the rule's.
TRuleSettingPart RuleSettingOf(const TRule &Rule, int PartIndex);
