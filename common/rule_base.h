#pragma once
// TRule: the base of every scheduling rule. There is one object per rule class for the
// whole run, held by the rule manager. A rule describes itself through its Declare…
// operations; TRule::Create asks them once and keeps the answers in the F… fields,
// which never change afterwards (the per-task state is in the task's rule settings).
//
// What is asked of a rule class is asked here of its single object: the
// class operations are const member functions, and TRuleClass identifies the class.
#include <QChar>
#include <QHash>
#include <QString>
#include <QStringList>
#include <optional>
#include <typeindex>
#include <utility>
#include <vector>

#include "common/array_ex.h"
#include "common/enums.h"
#include "common/eval_values.h"
#include "common/rule_setting_part.h"

class TVITO;  // the delta tree of one move, built by the engine

// Identifies a rule class: the key of the manager's map and of the task's rule settings.
using TRuleClass = std::type_index;
// The class of evaluation node that represents a rule.
using THITClass = std::type_index;

class TRule {
public:
  // Declarations, filled by Create in this order.
  TYRArray<bool> FYREnabled{};  // whether level Y and level R may be set
  int FYREnabledCount = 0;
  int FModeCount = 0;
  TArrayEx<QChar> FModes;                // in registration order
  QHash<QChar, QString> FModes_功名;
  QHash<QString, QChar> F功名s_Mode;
  QStringList F功名由长短序列;           // mode names, longest first
  bool FNL = false;                      // the rule has a number target
  TRNLTendArray<bool> FNLTends_Checked{};
  TArrayEx<TRNLTend> FNLTends;           // supported directions, in ≧ ≡ ≦ order
  bool FNLAutoSupported = false;
  bool FNL单双周乘除2 = false;
  bool FNL除数 = false;                  // the target divides: a target below 1 is refused
  bool FDD = false;

  // Builds the object without asking its declarations (CreateOfInstNew).
  TRule() = default;
  virtual ~TRule() = default;
  TRule(const TRule &) = delete;
  TRule &operator=(const TRule &) = delete;

  // Asks the declarations and registers the modes. Virtual calls do not reach a subclass
  // from a base constructor, so this runs as a second phase, once the object is complete;
  // TRuleManager::AddRule runs it. A second call does nothing.
  void Create();
  bool Created() const { return FCreated; }

  // The rule's class name, such as "TRU教师单日课数上限"; every rule supplies it.
  virtual QString ClassName() const = 0;

  // Virtual operations, in their fixed slot order.
  virtual THITClass GetHITClass() const = 0;
  virtual int PartCount() const;
  virtual QString IndexToPart(int RulePartIndex) const;
  virtual float Strengthin_NoParted() const;
  virtual float Strengthin_Parted(int PartIndex) const;
  virtual QString GetTitle_NoParted() const;
  virtual QString GetTitle_Parted(int PartIndex) const;
  virtual bool GetDefaultEnabled_NoParted() const;
  virtual bool GetDefaultEnabled_Parted(int PartIndex) const;
  virtual bool GetUserVisible_NoParted() const;
  virtual bool GetUserVisible_Parted(int PartIndex) const;
  virtual float GetVITO错值(TVITO *VITO, int PartIndex) const;
  virtual float GetHITO孬值(int PartIndex, TYR yr) const;
  // RGObject: the item that holds the gate (a class, teacher, venue or table).
  virtual QString GetGateUOS(const void *RGObject) const;
  virtual bool DeclareNL() const;
  virtual void DeclareNLTends(TRNLTendArray<bool> &flags) const;
  virtual bool DeclareNLAuto() const;
  virtual bool DeclareNL单双周乘除2() const;
  // The rule's formula divides by the number target, so a gate's target must be at
  // least 1 where it is read or set.
  virtual bool DeclareNL除数() const;
  virtual QString DeclareNL限数目标() const;
  virtual bool DeclareDD() const;
  virtual TEQNotation DeclareFNSEQN() const;
  virtual bool DeclareFNSGEmpty() const;
  virtual void RegistModes();
  virtual bool DeclareYEnabled() const;
  virtual bool DeclareREnabled() const;
  virtual TRUTone Get未明指语调() const;
  // The mode taken when a text names none; no answer when the rule has several.
  virtual std::optional<QChar> Get未明指模式() const;
  virtual TEBrief CalcEBrief_NoParted() const;
  virtual void GetNaoHITEMs_NoParted(TArrayEx<TEReportItem> &Collection) const;
  virtual TEBrief CalcEBrief_Parted(int PartIndex) const;
  virtual void GetNaoHITEMs_Parted(int PartIndex, TArrayEx<TEReportItem> &Collection) const;
  virtual std::vector<bool> GetEnables_新建任务() const;
  virtual bool Get自动灵活Default_NoParted() const;
  virtual bool Get自动灵活Default_Parted(int PartIndex) const;
  virtual bool Get手动灵活Default_NoParted() const;
  virtual bool Get手动灵活Default_Parted(int PartIndex) const;
  virtual bool TryGetVITO黄红变化趋势ID(TVITO *VITO, TEQ黄红变化趋势 &aCT) const;
  virtual bool TryGetVITO黄红变化趋势IDParted(int PartIndex, TVITO *VITO,
                                             TEQ黄红变化趋势 &aCT) const;
  virtual QString 违规提示(int PartIndex) const;

  // Class operations. PartIndex is 0 for an unparted rule.
  bool Parted() const { return PartCount() > 1; }
  TRuleClass RuleClass() const { return TRuleClass(typeid(*this)); }
  QString Name() const;  // the class name without its "TRU" prefix
  QString GetTitle(int PartIndex) const;
  bool GetDefaultEnabled(int PartIndex) const;
  bool GetUserVisible(int PartIndex) const;
  bool Get自动灵活Default(int PartIndex) const;
  bool Get手动灵活Default(int PartIndex) const;
  float Strengthin(int PartIndex) const;
  std::vector<TRuleSettingPart> CreateRuleSetting() const;  // PartCount parts, all zero
  // The violation texts of the pairs, joined with CR LF.
  static QString GetTextOf违规提示(const TArrayEx<std::pair<const TRule *, int>> &Pairs);

  // Instance operations.
  void RegistMode(QChar mode, const QString &name);
  bool GetModed() const { return FModeCount > 1; }
  // Fill the brief and append the offending items; the items are left as they are when
  // the brief shows no violation.
  void GetEReport_NoParted(TEReport &EReport) const;
  void GetEReport_Parted(int PartIndex, TEReport &EReport) const;

private:
  bool IsValidPart(int PartIndex) const;

  bool FCreated = false;
};
