/*
 * Converts a gate between its fields, its FNS text and the text shown in the grids. Writing and
 * parsing go through the same sequence of level, mode and number, and both ask the rule which of
 * these are present, so the rule must have been through Create first. Parsing works on a copy and
 * stores it only when the whole text has been accepted.
 */
#include "common/rule_gate.h"

#include "common/calendar_arrays.h"
#include "common/enum_helpers.h"
#include "common/error2.h"
#include "common/fns.h"
#include "common/notifier.h"
#include "common/numeric.h"
#include "common/rule_base.h"
#include "common/zo_fault.h"

using namespace Qt::StringLiterals;

namespace {
// The item and the rule a gate belongs to, for messages.
QString GateOwnerText(const TRule &Rule, const QString &ItemName) {
  return ItemName.isEmpty() ? Rule.Name() : EchoValue(ItemName) + u" / "_s + Rule.Name();
}

// A "?" level reads as eNull. Such a gate is enabled, yet its violations are added to no
// sum, so it never counts: the user is told which requirement that is.
void WarnNullLevel(const TRule &Rule, const QString &fns, const QString &ItemName) {
  const QString who = GateOwnerText(Rule, ItemName);
  GetNotifier().Notify(TNotifyKind::Warning, u"警告"_s,
                       u"规则要求的等级未定(\"?\")：%1 “%2”，该要求不会计入违规"_s.arg(who, EchoValue(fns)));
}
}  // namespace

TRuleGate TRuleGate::Create(EType vLevel, QChar vMode) {
  TRuleGate g;
  g.Level = vLevel;
  g.Mode = vMode;
  return g;
}

TRuleGate TRuleGate::CreateGreen() { return TRuleGate{}; }

TRuleGate TRuleGate::CreateZidong() {
  TRuleGate g;
  g.zidong = true;
  return g;
}

// Mode and the number fields keep their old values, which CheckSameToAnother disregards for an off
// gate.
void TRuleGate::SetG() {
  zidong = false;
  Level = EType::G;
}

void TRuleGate::SetYR(EType _yr, QChar _Mode) {
  // Has to be cleared, because ToFNS and ToUOS test it first and would otherwise ignore the new
  // level.
  zidong = false;
  Level = _yr;
  Mode = _Mode;
}

void TRuleGate::SetYRNWant(EType _yr, float _NWant, QChar _Mode) {
  SetYR(_yr, _Mode);
  NWant = _NWant;
  NAuto = false;
}

void TRuleGate::SetYRNAuto(EType _yr, QChar _Mode) {
  SetYR(_yr, _Mode);
  NAuto = true;
}

bool TRuleGate::CheckSameToAnother(const TRuleGate &Another) const {
  if (zidong != Another.zidong || Level != Another.Level) return false;
  if (Level == EType::G) return true;
  if (Mode != Another.Mode || NAuto != Another.NAuto) return false;
  return NAuto || NWant == Another.NWant;
}

// A target of 0.5 becomes 0, which a dividing rule refuses in FNSParse, while 1.5 becomes 2 and
// passes.
int TRuleGate::NWantAsInteger() const { return RoundHalfEven(NWant); }

QString TRuleGate::ToFNS(const TRule &Rule) const {
  if (zidong) return u"~"_s;
  const TEQNotation notation = Rule.DeclareFNSEQN();
  if (Level == EType::G)
    return Rule.DeclareFNSGEmpty() ? QString() : ETypeHelper::ToChar(EType::G, notation);
  QString r = ETypeHelper::ToChar(Level, notation);
  if (Rule.GetModed()) r += Mode;
  if (Rule.FNL) r += (Rule.FNLAutoSupported && NAuto) ? u"n"_s : NumberText(NWant);
  return r;
}

void TRuleGate::FNSParse(const TRule &Rule, const QString &fns, TRuleGate &rg,
                         const QString &ItemName) {
  // Only the flag changes here; level, mode and target in rg stay as they were.
  if (fns == u"~"_s) {
    rg.zidong = true;
    return;
  }
  // Read into a copy: a refused text leaves rg as it was.
  TRuleGate g = rg;
  g.zidong = false;
  QString s = fns;
  const bool gEmpty = Rule.DeclareFNSGEmpty();
  if (s.isEmpty()) {
    if (!gEmpty) ZoRaise(u"TRuleGate.FNSParse.iPickupLevel"_s);
    g.Level = EType::G;
  } else {
    EType e;
    if (!ETypeHelper::TryParseChar(s.at(0), Rule.DeclareFNSEQN(), e) ||
        (e == EType::G && gEmpty))
      ZoRaise(u"TRuleGate.FNSParse.iPickupLevel"_s);
    g.Level = e;
    s.remove(0, 1);
  }
  // An off gate takes neither mode nor number, so anything after its level character is refused by
  // the final check for leftover text.
  if (g.Level != EType::G) {
    if (Rule.GetModed()) {
      if (s.isEmpty() || !Rule.FModes_功名.contains(s.at(0)))
        ZoRaise(u"TRuleGate.FNSParse.iPickupMode"_s);
      g.Mode = s.at(0);
      s.remove(0, 1);
    }
    if (Rule.FNL) {
      float v;
      // A number is tried first and n only for rules that support an automatic target. For the
      // other rules NAuto is left alone, and ToFNS disregards it too.
      if (LeftPickupFloat(s, v)) {
        g.NWant = v;
        if (Rule.FNLAutoSupported) g.NAuto = false;
      } else if (Rule.FNLAutoSupported && !s.isEmpty() && s.at(0) == u'n') {
        g.NAuto = true;
        s.remove(0, 1);
      } else {
        ZoRaise(u"TRuleGate.FNSParse.iPickupNWA"_s);
      }
    }
  }
  if (!s.isEmpty()) ZoRaise(u"TRuleGate.FNSParse"_s);
  // A formula that divides by the target cannot take a target that rounds below 1.
  if (Rule.FNL除数 && g.Level != EType::G && !g.NAuto && g.NWantAsInteger() < 1)
    ZoRaise(u"TRuleGate.FNSParse: 上限须至少为 1：%1 “%2”"_s.arg(GateOwnerText(Rule, ItemName), EchoValue(fns)));
  rg = g;
  // An undecided level is accepted, not refused, so the warning comes after the gate has been
  // stored.
  if (g.Level == EType::eNull) WarnNullLevel(Rule, fns, ItemName);
}

TRuleGate TRuleGate::FNSTo(const TRule &Rule, const QString &fns, const QString &ItemName) {
  // A rule with one mode does not write it: a new gate starts in that mode, so that a
  // gate read from its own text equals it.
  TRuleGate g;
  if (Rule.FModeCount == 1) g.Mode = Rule.FModes[0];
  FNSParse(Rule, fns, g, ItemName);
  return g;
}

QString TRuleGate::ToUOS(const TRule &Rule) const {
  return ToUOS(Rule, ReadCalCount(TCalCount::W));
}

QString TRuleGate::ToUOS(const TRule &Rule, int NUM_W) const {
  if (zidong) return u"自动"_s;
  if (Level == EType::G) return {};
  QString r;
  if (Rule.GetModed()) {
    const auto it = Rule.FModes_功名.constFind(Mode);
    if (it == Rule.FModes_功名.constEnd()) ZoRaise(u"TRuleGate.ToUOS"_s);
    r = it.value();
  } else if (Rule.FModeCount == 1) {
    // The name comes from the rule and not from the gate, so Mode need not be set for a rule with
    // one mode.
    r = Rule.FModes_功名.value(Rule.FModes[0]);
  }
  if (Rule.FNL) {
    // NWant is a total over the cycle. With FNL单双周乘除2 and two weeks, a target of 6 is shown as 3;
    // with one week the total itself appears.
    if (!Rule.FNLAutoSupported)
      r += NumberText(NWant);
    else if (NAuto)
      r += u"n"_s;
    else if (NUM_W > 1 && Rule.FNL单双周乘除2)
      r += NumberText(static_cast<double>(NWant) / NUM_W);
    else
      r += NumberText(NWant);
    // An automatic target replaces the whole text, mode name included, with a word chosen by Mode.
    // Any other mode, such as the blank of a rule with one direction, keeps its name followed by
    // n.
    if (r.endsWith(u'n', Qt::CaseInsensitive)) {
      if (Mode == u'=')
        r = u"适当"_s;
      else if (Mode == u'≤')
        r = u"适当少"_s;
      else if (Mode == u'≥')
        r = u"适当多"_s;
    }
  }
  // Comes last, since the replacement above would discard a mark added earlier.
  if (Level == EType::R) r.prepend(u'!');
  return r;
}
