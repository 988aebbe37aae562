#pragma once
// The task's rule settings: one TRuleSettingPart per part of every rule of the registry,
// kept in TInst::FRUSettings under the rule's class. The edit operations (TInst::MNT_RU…)
// are declared with the task and defined in rule_settings.cpp; this header adds what the
// rule base reads of the current task's settings and the settings' document form.
//
// The rule base (common/) cannot see the task, so the rule operations that read the
// current task's settings live here as functions over the rule: TRuleOfTask::Enabled
// (Rule, rpi) stands for Rule.Enabled (rpi).
#include <QString>
#include <nlohmann/json_fwd.hpp>
#include <vector>

#include "common/rule_base.h"
#include "common/rule_setting_part.h"

class TInst;

struct TRuleOfTask {
  // The part's settings in the current task; raises "TInst.GetRUSettingPart" without a
  // current task, for a rule without settings, or for a part outside the rule's parts.
  static const TRuleSettingPart &SettingPart(const TRule &Rule, int PartIndex);
  static bool Enabled(const TRule &Rule, int PartIndex);
  static bool Get自动灵活(const TRule &Rule, int PartIndex);
  static bool Get手动灵活(const TRule &Rule, int PartIndex);
  // Strengthin (PartIndex) × the part's Scaling, in single precision.
  static float GetStrength(const TRule &Rule, int PartIndex);
};

// The defaults of every part of the rule: Enabled its default-enabled value, Scaling 1.0,
// the two flexibilities their defaults.
std::vector<TRuleSettingPart> DefaultRuleSetting(const TRule &Rule);
// Every rule of the registry with its defaults (a new task). No registry: no settings.
void CreateDefaultRUSettings(TInst &Inst);

// The document key of a rule part: "RU" + name, or "RU" + name + "_" + part name.
QString RUSettingKey(const TRule &Rule, int PartIndex);
// Adds one object {"Enabled", "Scaling", "自动灵活", "手动灵活"} per rule part, walking
// the registry in its order. A rule the task holds no settings for writes its defaults.
void WriteRUSettingsToJosn(const TInst &Inst, nlohmann::ordered_json &jo);
// Replaces Inst.FRUSettings with one array per rule of the registry, from the document's
// objects, defaults for a missing object, 0 or false for a missing member. Keys of rules
// the registry does not know are ignored. A member of the wrong JSON type raises
// "TInst.LoadFromJosn: …" naming the key.
void ReadRUSettingsFromJosn(TInst &Inst, const nlohmann::ordered_json &jo);
