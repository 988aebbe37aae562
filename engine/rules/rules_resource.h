#pragma once
// Rules of a venue: blocked times and capacity.
// Each class has exactly one object, made by the rule registry; its constructor also
// files it in the class's global, through which the evaluation and delta trees reach it.
#include <QChar>
#include <QString>
#include <optional>
#include <vector>

#include "common/rule_base.h"

// No use of a venue at the day-periods blocked for it.
class TRU资源指定日节不排 final : public TRule {
public:
  TRU资源指定日节不排();
  ~TRU资源指定日节不排() override;
  QString ClassName() const override;
  THITClass GetHITClass() const override;
  float Strengthin_NoParted() const override;
  QString GetTitle_NoParted() const override;
  bool GetDefaultEnabled_NoParted() const override;
  bool GetUserVisible_NoParted() const override;
  TEQNotation DeclareFNSEQN() const override;
  bool DeclareFNSGEmpty() const override;
  void RegistModes() override;
  bool DeclareYEnabled() const override;
  bool DeclareREnabled() const override;
  QString 违规提示(int PartIndex) const override;
};
extern TRU资源指定日节不排 *GRU资源指定日节不排;

// A venue's places used in one week-day-period, at most its capacity.
class TRU资源单时用量不超限 final : public TRule {
public:
  TRU资源单时用量不超限();
  ~TRU资源单时用量不超限() override;
  QString ClassName() const override;
  THITClass GetHITClass() const override;
  QString GetTitle_NoParted() const override;
  bool GetDefaultEnabled_NoParted() const override;
  bool GetUserVisible_NoParted() const override;
  bool DeclareNL() const override;
  void DeclareNLTends(TRNLTendArray<bool> &flags) const override;
  bool DeclareYEnabled() const override;
  bool DeclareREnabled() const override;
  QString 违规提示(int PartIndex) const override;
};
extern TRU资源单时用量不超限 *GRU资源单时用量不超限;
