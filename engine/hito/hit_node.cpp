#include "engine/hito/hit_node.h"

#include "common/rule_base.h"
#include "common/rule_manager.h"
#include "common/zo_fault.h"
#include "engine/hito/hito.h"
#include "model/calendar.h"
#include "model/inst.h"
#include "model/rule_settings.h"

using namespace Qt::StringLiterals;

void THITRules::Load() {
  // The registry keeps the catalogue's order: its item i is rule number i + 1.
  if (!GRuleManager || GRuleManager->Count() != KRuleCount || !GInst) ZoRaise(u"THITRules.Load"_s);
  for (int i = 0; i < KRuleCount; ++i) {
    const TRule &rule = *GRuleManager->GetItem(i);
    const TRuleNo r = static_cast<TRuleNo>(i + 1);
    // A task holding no settings of a rule (one built by edits) scores it with the
    // defaults, as its document would be written with them.
    auto it = GInst->FRUSettings.find(rule.RuleClass());
    const std::vector<TRuleSettingPart> parts =
        it != GInst->FRUSettings.end() ? it->second : DefaultRuleSetting(rule);
    for (int p = 0; p < rule.PartCount() && p < KRulePartMax; ++p) {
      if (p >= static_cast<int>(parts.size())) ZoRaise(u"THITRules.Load"_s);
      TPart &part = FParts[Slot(r, p)];
      part.On = parts[static_cast<size_t>(p)].Enabled;
      part.Strength = rule.Strengthin(p) * parts[static_cast<size_t>(p)].Scaling;
    }
  }
}

THITShape THITShape::Current() {
  const TCalen &c = CurrentCalen(u"THITShape.Current"_s);
  THITShape s;
  s.W = c.NUM_W();
  s.D = c.NUM_D();
  s.H = c.NUM_H();
  s.J = c.NUM_J();
  s.SEG = c.NUM_SEG();
  s.SEGA = c.NUM_SEGA();
  return s;
}

THITRootStation::THITRootStation(THITO *vHITO)
    : THITStation(vHITO), FHITO(vHITO), FRules(&vHITO->Rules()), FShape(&vHITO->Shape()) {}
