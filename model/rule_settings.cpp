/*
 * Keeps a task's rule settings in a map from rule class to a list of parts, fills that map with
 * defaults or from a document, and writes it back out. Reads through TRuleOfTask go to the current
 * task, while the MNT_RU edits change the task they are called on; both end in PartOf, which
 * raises when nothing matches. The map must therefore be filled, by CreateDefaultRUSettings or
 * ReadRUSettingsFromJosn, before a setting is read or edited. Writer and reader walk the registry
 * and build their keys with RUSettingKey, so they agree on names.
 */
#include "model/rule_settings.h"

#include <nlohmann/json.hpp>

#include "common/rule_manager.h"
#include "common/zo_fault.h"
#include "model/inst.h"
#include "model/task_document.h"

using namespace Qt::StringLiterals;

namespace {

// The reference points into the task's own map, so writing through it edits the task. Don't hold
// it across a reload or a reset to defaults, as both discard the vectors.
TRuleSettingPart &PartOf(TInst &Inst, const TRule &Rule, int rpi) {
  auto it = Inst.FRUSettings.find(Rule.RuleClass());
  // The missing-rule test must come first, since the size is read through the iterator. With two
  // parts, rpi 0 and 1 pass; -1 and 2 raise.
  if (it == Inst.FRUSettings.end() || rpi < 0 || rpi >= static_cast<int>(it->second.size()))
    ZoRaise(u"TInst.GetRUSettingPart"_s);
  return it->second[static_cast<size_t>(rpi)];
}

TInst &Current() {
  if (!GInst) ZoRaise(u"TInst.GetRUSettingPart"_s);
  return *GInst;
}

const QString KRuleSettingsLoad = u"TInst.LoadFromJosn"_s;

}  // namespace

const TRuleSettingPart &TRuleOfTask::SettingPart(const TRule &Rule, int PartIndex) {
  return PartOf(Current(), Rule, PartIndex);
}

bool TRuleOfTask::Enabled(const TRule &Rule, int PartIndex) {
  return SettingPart(Rule, PartIndex).Enabled;
}

bool TRuleOfTask::Get自动灵活(const TRule &Rule, int PartIndex) {
  return SettingPart(Rule, PartIndex).自动灵活;
}

bool TRuleOfTask::Get手动灵活(const TRule &Rule, int PartIndex) {
  return SettingPart(Rule, PartIndex).手动灵活;
}

// Enabled is not consulted: a disabled part still reports its strength. A Strengthin of 3 with
// Scaling 2 gives 6.
float TRuleOfTask::GetStrength(const TRule &Rule, int PartIndex) {
  const float scaling = SettingPart(Rule, PartIndex).Scaling;
  return Rule.Strengthin(PartIndex) * scaling;
}

std::vector<TRuleSettingPart> DefaultRuleSetting(const TRule &Rule) {
  // The rule decides how many parts there are; the loop only fills in their values.
  std::vector<TRuleSettingPart> parts = Rule.CreateRuleSetting();
  for (int i = 0; i < static_cast<int>(parts.size()); ++i) {
    TRuleSettingPart &p = parts[static_cast<size_t>(i)];
    p.Enabled = Rule.GetDefaultEnabled(i);
    p.Scaling = 1.0f;
    p.自动灵活 = Rule.Get自动灵活Default(i);
    p.手动灵活 = Rule.Get手动灵活Default(i);
  }
  return parts;
}

void CreateDefaultRUSettings(TInst &Inst) {
  // Cleared before the registry test, so without a registry the old settings are still dropped.
  Inst.FRUSettings.clear();
  if (!GRuleManager) return;
  for (int i = 0; i < GRuleManager->Count(); ++i) {
    const TRule &rule = *GRuleManager->GetItem(i);
    Inst.FRUSettings[rule.RuleClass()] = DefaultRuleSetting(rule);
  }
}

// A parted rule named X with part a gives "RUX_a"; an unparted one gives "RUX" whatever the index.
// Changing this form makes saved settings load as defaults, because their keys are no longer
// found.
QString RUSettingKey(const TRule &Rule, int PartIndex) {
  QString key = u"RU"_s + Rule.Name();
  if (Rule.Parted()) key += u'_' + Rule.IndexToPart(PartIndex);
  return key;
}

void WriteRUSettingsToJosn(const TInst &Inst, nlohmann::ordered_json &jo) {
  if (!GRuleManager) return;
  for (int i = 0; i < GRuleManager->Count(); ++i) {
    const TRule &rule = *GRuleManager->GetItem(i);
    auto it = Inst.FRUSettings.find(rule.RuleClass());
    const std::vector<TRuleSettingPart> parts =
        it != Inst.FRUSettings.end() ? it->second : DefaultRuleSetting(rule);
    for (int rpi = 0; rpi < static_cast<int>(parts.size()); ++rpi) {
      const TRuleSettingPart &p = parts[static_cast<size_t>(rpi)];
      nlohmann::ordered_json o = nlohmann::ordered_json::object();
      o["Enabled"] = p.Enabled;
      o["Scaling"] = p.Scaling;
      o["自动灵活"] = p.自动灵活;
      o["手动灵活"] = p.手动灵活;
      jo[RUSettingKey(rule, rpi).toStdString()] = std::move(o);
    }
  }
}

// Builds the new map aside, so a refused value raises while the task still has its previous
// settings.
void ReadRUSettingsFromJosn(TInst &Inst, const nlohmann::ordered_json &jo) {
  std::map<TRuleClass, std::vector<TRuleSettingPart>> settings;
  if (GRuleManager) {
    for (int i = 0; i < GRuleManager->Count(); ++i) {
      const TRule &rule = *GRuleManager->GetItem(i);
      std::vector<TRuleSettingPart> parts = rule.CreateRuleSetting();
      const std::vector<TRuleSettingPart> defaults = DefaultRuleSetting(rule);
      for (int rpi = 0; rpi < static_cast<int>(parts.size()); ++rpi) {
        const QString key = RUSettingKey(rule, rpi);
        const nlohmann::ordered_json *o = TJosnRead::Member(jo, key, KRuleSettingsLoad);
        TRuleSettingPart &p = parts[static_cast<size_t>(rpi)];
        // An absent object and an incomplete one differ: the first takes defaults, with Scaling 1,
        // while {"Enabled": true} loads with Scaling 0. A JSON null counts as present and is
        // refused below.
        if (!o) {
          p = defaults[static_cast<size_t>(rpi)];
          continue;
        }
        if (!o->is_object()) TJosnRead::Refuse(KRuleSettingsLoad, key, u"不是对象"_s);
        // Prefixes the member in fault messages, as in "RUX.Scaling".
        const QString where = key + u'.';
        p.Enabled = TJosnRead::Bool(*o, u"Enabled"_s, false, KRuleSettingsLoad, where);
        p.Scaling = TJosnRead::Single(*o, u"Scaling"_s, 0, KRuleSettingsLoad, where);
        p.自动灵活 = TJosnRead::Bool(*o, u"自动灵活"_s, false, KRuleSettingsLoad, where);
        p.手动灵活 = TJosnRead::Bool(*o, u"手动灵活"_s, false, KRuleSettingsLoad, where);
      }
      settings[rule.RuleClass()] = std::move(parts);
    }
  }
  Inst.FRUSettings = std::move(settings);
}

// The edit operations of the rule settings dialog.

TRuleSettingPart &TInst::GetRUSettingPart(const TRule &Rule, int rpi) {
  return PartOf(*this, Rule, rpi);
}

void TInst::MNT_RUEnable(const TRule &Rule, int rpi) { GetRUSettingPart(Rule, rpi).Enabled = true; }
void TInst::MNT_RUDisable(const TRule &Rule, int rpi) { GetRUSettingPart(Rule, rpi).Enabled = false; }

// Doubling and halving are relative steps, 1 to 2 to 4 and back. A Scaling of 0 stays 0 under both
// and needs a reset or a set value.
void TInst::MNT_RUScalingCustom提升(const TRule &Rule, int rpi) {
  GetRUSettingPart(Rule, rpi).Scaling *= 2;
}

void TInst::MNT_RUScalingCustom降低(const TRule &Rule, int rpi) {
  GetRUSettingPart(Rule, rpi).Scaling /= 2;
}

void TInst::MNT_RUScalingCustom重置(const TRule &Rule, int rpi) {
  GetRUSettingPart(Rule, rpi).Scaling = 1.0f;
}

void TInst::MNT_RUScalingCustom设置(const TRule &Rule, int rpi, float Value2) {
  GetRUSettingPart(Rule, rpi).Scaling = Value2;
}

void TInst::MNT_RU自动灵活Enable(const TRule &Rule, int rpi) { GetRUSettingPart(Rule, rpi).自动灵活 = true; }
void TInst::MNT_RU自动灵活Disable(const TRule &Rule, int rpi) { GetRUSettingPart(Rule, rpi).自动灵活 = false; }
void TInst::MNT_RU手动灵活Enable(const TRule &Rule, int rpi) { GetRUSettingPart(Rule, rpi).手动灵活 = true; }
void TInst::MNT_RU手动灵活Disable(const TRule &Rule, int rpi) { GetRUSettingPart(Rule, rpi).手动灵活 = false; }
