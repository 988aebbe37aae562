#pragma once
// Rules of a subject and of a class's subject (科目, 课素): where and how its lessons
// may stand in the week.
// Each class has exactly one object, made by the rule registry; its constructor also
// files it in the class's global, through which the evaluation and delta trees reach it.
#include <QChar>
#include <QString>
#include <optional>
#include <vector>

#include "common/rule_base.h"

// Classes having a subject in one week-day-period, at most the subject's limit.
class TRU科目单时班数上限 final : public TRule {
public:
  TRU科目单时班数上限();
  ~TRU科目单时班数上限() override;
  QString ClassName() const override;
  THITClass GetHITClass() const override;
  QString GetTitle_NoParted() const override;
  bool GetDefaultEnabled_NoParted() const override;
  bool GetUserVisible_NoParted() const override;
  bool DeclareNL() const override;
  void DeclareNLTends(TRNLTendArray<bool> &flags) const override;
  bool DeclareYEnabled() const override;
  bool DeclareREnabled() const override;
};
extern TRU科目单时班数上限 *GRU科目单时班数上限;

// No lesson of a subject at the day-periods blocked for it.
class TRU科目指定日节不排 final : public TRule {
public:
  TRU科目指定日节不排();
  ~TRU科目指定日节不排() override;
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
extern TRU科目指定日节不排 *GRU科目指定日节不排;

// A class's lessons of a subject within a set of day-periods: in the good periods, the
// best periods, or a custom distribution (parts follow TBistKind).
class TRU课素时区分布 final : public TRule {
public:
  TRU课素时区分布();
  ~TRU课素时区分布() override;
  QString ClassName() const override;
  THITClass GetHITClass() const override;
  int PartCount() const override;
  QString IndexToPart(int RulePartIndex) const override;
  float Strengthin_Parted(int PartIndex) const override;
  QString GetTitle_Parted(int PartIndex) const override;
  bool GetDefaultEnabled_Parted(int PartIndex) const override;
  bool GetUserVisible_Parted(int PartIndex) const override;
  bool DeclareNL() const override;
  void DeclareNLTends(TRNLTendArray<bool> &flags) const override;
  bool DeclareNLAuto() const override;
  bool DeclareNL单双周乘除2() const override;
  bool DeclareYEnabled() const override;
  bool DeclareREnabled() const override;
  std::optional<QChar> Get未明指模式() const override;
};
extern TRU课素时区分布 *GRU课素时区分布;

// A subject's lessons run together only as its plan allows.
class TRU课素不得非法连堂 final : public TRule {
public:
  TRU课素不得非法连堂();
  ~TRU课素不得非法连堂() override;
  QString ClassName() const override;
  THITClass GetHITClass() const override;
  QString GetTitle_NoParted() const override;
  bool GetDefaultEnabled_NoParted() const override;
  bool GetUserVisible_NoParted() const override;
  void RegistModes() override;
  bool DeclareYEnabled() const override;
  bool DeclareREnabled() const override;
};
extern TRU课素不得非法连堂 *GRU课素不得非法连堂;

// A subject's lessons spread evenly over the week.
class TRU课素周期影响均衡 final : public TRule {
public:
  TRU课素周期影响均衡();
  ~TRU课素周期影响均衡() override;
  QString ClassName() const override;
  THITClass GetHITClass() const override;
  float Strengthin_NoParted() const override;
  QString GetTitle_NoParted() const override;
  bool GetDefaultEnabled_NoParted() const override;
  bool GetUserVisible_NoParted() const override;
  void RegistModes() override;
  bool DeclareYEnabled() const override;
  bool DeclareREnabled() const override;
};
extern TRU课素周期影响均衡 *GRU课素周期影响均衡;

// At most one block of a subject in a half-day or a day.
class TRU课素一天半天不多堂 final : public TRule {
public:
  TRU课素一天半天不多堂();
  ~TRU课素一天半天不多堂() override;
  QString ClassName() const override;
  THITClass GetHITClass() const override;
  QString GetTitle_NoParted() const override;
  bool GetDefaultEnabled_NoParted() const override;
  bool GetUserVisible_NoParted() const override;
  void RegistModes() override;
  bool DeclareYEnabled() const override;
  bool DeclareREnabled() const override;
  std::optional<QChar> Get未明指模式() const override;
};
extern TRU课素一天半天不多堂 *GRU课素一天半天不多堂;

// The number of days in the week a subject is taught.
class TRU课素一周安排天数 final : public TRule {
public:
  TRU课素一周安排天数();
  ~TRU课素一周安排天数() override;
  QString ClassName() const override;
  THITClass GetHITClass() const override;
  QString GetTitle_NoParted() const override;
  bool GetDefaultEnabled_NoParted() const override;
  bool GetUserVisible_NoParted() const override;
  bool DeclareNL() const override;
  void DeclareNLTends(TRNLTendArray<bool> &flags) const override;
  bool DeclareNLAuto() const override;
  bool DeclareNL单双周乘除2() const override;
  bool DeclareYEnabled() const override;
  bool DeclareREnabled() const override;
};
extern TRU课素一周安排天数 *GRU课素一周安排天数;

// At most a number of lessons of a subject in a day.
class TRU课素一天安排节数上限 final : public TRule {
public:
  TRU课素一天安排节数上限();
  ~TRU课素一天安排节数上限() override;
  QString ClassName() const override;
  THITClass GetHITClass() const override;
  QString GetTitle_NoParted() const override;
  bool GetDefaultEnabled_NoParted() const override;
  bool GetUserVisible_NoParted() const override;
  bool DeclareNL() const override;
  void DeclareNLTends(TRNLTendArray<bool> &flags) const override;
  bool DeclareYEnabled() const override;
  bool DeclareREnabled() const override;
};
extern TRU课素一天安排节数上限 *GRU课素一天安排节数上限;

// At least a number of lessons of a subject on a day it is taught.
class TRU课素一天安排节数下限 final : public TRule {
public:
  TRU课素一天安排节数下限();
  ~TRU课素一天安排节数下限() override;
  QString ClassName() const override;
  THITClass GetHITClass() const override;
  QString GetTitle_NoParted() const override;
  bool GetDefaultEnabled_NoParted() const override;
  bool GetUserVisible_NoParted() const override;
  bool DeclareNL() const override;
  void DeclareNLTends(TRNLTendArray<bool> &flags) const override;
  bool DeclareYEnabled() const override;
  bool DeclareREnabled() const override;
};
extern TRU课素一天安排节数下限 *GRU课素一天安排节数下限;
