/*
 * Keeps the rules in an owning list and a map by class; AddRule completes a rule before storing
 * it, so a raise from Create leaves both unchanged.
 */
#include "common/rule_manager.h"

#include "common/zo_fault.h"

using namespace Qt::StringLiterals;

std::unique_ptr<TRuleManager> GRuleManager;

TRule *TRuleManager::AddRule(std::unique_ptr<TRule> Rule) {
  if (!Rule || FDict.contains(Rule->RuleClass())) ZoRaise(u"TRuleManager.AddRule"_s);
  Rule->Create();
  TRule *rule = Rule.get();
  FObjects.push_back(std::move(Rule));
  FDict.emplace(rule->RuleClass(), rule);
  return rule;
}

TRule *TRuleManager::GetItem(int Index) const {
  if (Index < 0 || Index >= Count()) ZoRaise(u"TRuleManager.GetItem"_s);
  return FObjects[static_cast<size_t>(Index)].get();
}
