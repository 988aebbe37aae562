#pragma once
// The 43 rules' declarations as data, one row per rule in registration order, and the
// base of the rule classes that answers TRule's declaration operations from its row.
// What a rule does beyond declaring itself (its formulas, the totals of the two rules
// without a single one) stays in the rule's own class.
#include <QChar>
#include <QString>
#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "common/rule_base.h"

// How a rule's gates are written: enGYR with green as an empty text, en√○× with green
// written as its character, or not as a gate at all (the pre-arrangement rules).
enum class TRuleNotation : uint8_t { GYR, TickRingCross, NotAGate };

// One part of a rule with parts. A row with a name and no title is a name that
// IndexToPart answers beyond the rule's parts.
struct TRulePartRow {
  const char16_t *Name = nullptr;
  const char16_t *Title = nullptr;
  float Strength = 1;
  bool On = true;
  bool Shown = true;
};

struct TRuleRow {
  const char16_t *Class = nullptr;      // "TRU" + the rule's name
  const char16_t *Title = nullptr;      // of a rule without parts
  float Strength = 1;                   // default strength of a rule without parts
  bool On = true;                       // default enablement
  bool Manual = true;                   // flexible in hand moves by default
  bool Shown = true;                    // shown by the rule dialogs
  const char16_t *Violation = nullptr;  // replaces "规则违反:" + title; u"" an empty text
  bool Y = false;                       // may be set to level Y
  bool R = false;                       // may be set to level R
  // Every mode, in registration order: its key character followed by its name. Those of
  // the number target are registered by TRule from the tendencies and must agree.
  std::array<const char16_t *, 3> Modes{};
  const char16_t *NLTends = nullptr;    // tendencies of the number target, of "≥=≤"
  bool NLAuto = false;                  // the target may be left automatic
  bool NL单双周乘除2 = false;           // the target is a cycle total, shown per week
  bool NL除数 = false;                  // the formula divides by the target
  TRuleNotation Notation = TRuleNotation::GYR;
  char16_t Unstated = 0;                // the mode of a text naming none; 0: TRule's
  THITClass (*HIT)() = nullptr;         // the item class; none: asking raises
  std::array<TRulePartRow, 4> Parts{};  // rows with a title are the rule's parts
};

// The rows in registration order; row i is rule number i + 1.
std::span<const TRuleRow> RuleCatalogue();
// Raises "RuleRow" for a number outside 1..43.
const TRuleRow &RuleRow(int Number);

class TCatalogueRule : public TRule {
public:
  const TRuleRow &Row() const { return FRow; }

  QString ClassName() const override;
  THITClass GetHITClass() const override;
  int PartCount() const override { return FPartCount; }
  QString IndexToPart(int RulePartIndex) const override;
  float Strengthin_NoParted() const override;
  float Strengthin_Parted(int PartIndex) const override;
  QString GetTitle_NoParted() const override;
  QString GetTitle_Parted(int PartIndex) const override;
  bool GetDefaultEnabled_NoParted() const override;
  bool GetDefaultEnabled_Parted(int PartIndex) const override;
  bool GetUserVisible_NoParted() const override;
  bool GetUserVisible_Parted(int PartIndex) const override;
  bool DeclareNL() const override;
  void DeclareNLTends(TRNLTendArray<bool> &flags) const override;
  bool DeclareNLAuto() const override;
  bool DeclareNL单双周乘除2() const override;
  bool DeclareNL除数() const override;
  TEQNotation DeclareFNSEQN() const override;
  bool DeclareFNSGEmpty() const override;
  void RegistModes() override;
  bool DeclareYEnabled() const override;
  bool DeclareREnabled() const override;
  std::optional<QChar> Get未明指模式() const override;
  std::vector<bool> GetEnables_新建任务() const override;
  bool Get手动灵活Default_NoParted() const override;
  QString 违规提示(int PartIndex) const override;

  // The readers of the current task's evaluation and of a move's delta tree
  // (rule_reports.cpp); the offending items (rule_nao_items.cpp).
  TEBrief CalcEBrief_NoParted() const override;
  TEBrief CalcEBrief_Parted(int PartIndex) const override;
  float GetHITO孬值(int PartIndex, TYR yr) const override;
  float GetVITO错值(TVITO *VITO, int PartIndex) const override;
  bool TryGetVITO黄红变化趋势ID(TVITO *VITO, TEQ黄红变化趋势 &aCT) const override;
  bool TryGetVITO黄红变化趋势IDParted(int PartIndex, TVITO *VITO, TEQ黄红变化趋势 &aCT) const override;
  void GetNaoHITEMs_NoParted(TArrayEx<TEReportItem> &Collection) const override;
  void GetNaoHITEMs_Parted(int PartIndex, TArrayEx<TEReportItem> &Collection) const override;

  int Number() const { return FNumber; }

protected:
  explicit TCatalogueRule(int Number);
  // The rule class's variable is cleared only while it still names this object.
  template <class D>
  void Leave(D *&Global) const {
    if (Global == this) Global = nullptr;
  }

private:
  // Raises "TRU….Routine" unless PartIndex is one of the rule's parts.
  const TRulePartRow &Part(int PartIndex, const char16_t *Routine) const;

  TEBrief CalcEBrief(int PartIndex, const QString &Routine) const;
  bool TryGetTrend(int PartIndex, TVITO *VITO, TEQ黄红变化趋势 &aCT) const;
  void CollectNaoHITEMs(int PartIndex, TArrayEx<TEReportItem> &Collection) const;

  const TRuleRow &FRow;
  int FNumber = 0;
  QString FClassName;
  int FPartCount = 1;
  int FPartNameCount = 0;
};
