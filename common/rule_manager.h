#pragma once
// The registry of the rule objects: one object per rule class, in registration order.
// Filled once at program start and freed at program end; iteration follows the order in
// which the rules were added (the order in which the dialogs list them and the strict
// checks of a move visit them).
#include <memory>
#include <unordered_map>
#include <vector>

#include "common/rule_base.h"

class TRuleManager {
public:
  TRuleManager() = default;
  TRuleManager(const TRuleManager &) = delete;
  TRuleManager &operator=(const TRuleManager &) = delete;

  // Completes the rule (TRule::Create), then appends it and files it under its class.
  // A second rule of the same class raises "TRuleManager.AddRule" and is not kept.
  TRule *AddRule(std::unique_ptr<TRule> Rule);
  int Count() const { return static_cast<int>(FObjects.size()); }
  int GetCount() const { return Count(); }
  // Raises "TRuleManager.GetItem" for a position outside the list.
  TRule *GetItem(int Index) const;
  const std::unordered_map<TRuleClass, TRule *> &Dict() const { return FDict; }

private:
  // Declared first, so destroyed last: the map goes before the rules it points to.
  std::vector<std::unique_ptr<TRule>> FObjects;
  std::unordered_map<TRuleClass, TRule *> FDict;
};

// The single rule manager of the run; created by the rule unit's start-up.
extern std::unique_ptr<TRuleManager> GRuleManager;
