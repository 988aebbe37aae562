#pragma once
// Rules of a teacher's time slots: blocked and pre-arranged times, distributions, limits
// per period, stretch, half-day and day, and exclusive teachers.
// Each class has exactly one object, made by the rule registry; its constructor also
// files it in the class's global, through which the evaluation and delta trees reach it.
#include <QChar>
#include <QString>
#include <optional>
#include <vector>

#include "common/rule_base.h"

// A teacher's pre-arranged week-day-periods hold what was pre-arranged.
class TRU教师指定周日节预排 final : public TRule {
public:
  TRU教师指定周日节预排();
  ~TRU教师指定周日节预排() override;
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
extern TRU教师指定周日节预排 *GRU教师指定周日节预排;

// No lesson of a teacher at the day-periods blocked for the teacher.
class TRU教师指定日节不排 final : public TRule {
public:
  TRU教师指定日节不排();
  ~TRU教师指定日节不排() override;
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
extern TRU教师指定日节不排 *GRU教师指定日节不排;

// A teacher's lessons within a set of day-periods.
class TRU教师指定时间课数分布 final : public TRule {
public:
  TRU教师指定时间课数分布();
  ~TRU教师指定时间课数分布() override;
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
  std::optional<QChar> Get未明指模式() const override;
};
extern TRU教师指定时间课数分布 *GRU教师指定时间课数分布;

// At most a number of a teacher's lessons in the disliked periods.
class TRU教师同嫌课量上限 final : public TRule {
public:
  TRU教师同嫌课量上限();
  ~TRU教师同嫌课量上限() override;
  QString ClassName() const override;
  THITClass GetHITClass() const override;
  QString GetTitle_NoParted() const override;
  bool GetDefaultEnabled_NoParted() const override;
  bool GetUserVisible_NoParted() const override;
  bool DeclareNL() const override;
  void DeclareNLTends(TRNLTendArray<bool> &flags) const override;
  bool DeclareNL单双周乘除2() const override;
  bool DeclareYEnabled() const override;
  bool DeclareREnabled() const override;
};
extern TRU教师同嫌课量上限 *GRU教师同嫌课量上限;

// A teacher teaches in one place at a time.
class TRU教师单时课数禁超一 final : public TRule {
public:
  TRU教师单时课数禁超一();
  ~TRU教师单时课数禁超一() override;
  QString ClassName() const override;
  THITClass GetHITClass() const override;
  float Strengthin_NoParted() const override;
  QString GetTitle_NoParted() const override;
  bool GetDefaultEnabled_NoParted() const override;
  bool GetUserVisible_NoParted() const override;
  void RegistModes() override;
  bool DeclareYEnabled() const override;
  bool DeclareREnabled() const override;
  QString 违规提示(int PartIndex) const override;
};
extern TRU教师单时课数禁超一 *GRU教师单时课数禁超一;

// At most a number of a teacher's lessons in one unbroken stretch.
class TRU教师单趟课数上限 final : public TRule {
public:
  TRU教师单趟课数上限();
  ~TRU教师单趟课数上限() override;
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
extern TRU教师单趟课数上限 *GRU教师单趟课数上限;

// A teacher's lessons inside a segment of the day form one stretch.
class TRU教师区间不多趟 final : public TRule {
public:
  TRU教师区间不多趟();
  ~TRU教师区间不多趟() override;
  QString ClassName() const override;
  THITClass GetHITClass() const override;
  QString GetTitle_NoParted() const override;
  bool GetDefaultEnabled_NoParted() const override;
  bool GetUserVisible_NoParted() const override;
  void RegistModes() override;
  bool DeclareYEnabled() const override;
  bool DeclareREnabled() const override;
};
extern TRU教师区间不多趟 *GRU教师区间不多趟;

// At most a number of a teacher's lessons in a half-day.
class TRU教师单口课数上限 final : public TRule {
public:
  TRU教师单口课数上限();
  ~TRU教师单口课数上限() override;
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
extern TRU教师单口课数上限 *GRU教师单口课数上限;

// At most a number of a teacher's lessons in a day.
class TRU教师单日课数上限 final : public TRule {
public:
  TRU教师单日课数上限();
  ~TRU教师单日课数上限() override;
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
extern TRU教师单日课数上限 *GRU教师单日课数上限;

// Teachers of an exclusive group not teaching at the same time.
class TRU教师指定日节互斥 final : public TRule {
public:
  TRU教师指定日节互斥();
  ~TRU教师指定日节互斥() override;
  QString ClassName() const override;
  THITClass GetHITClass() const override;
  QString GetTitle_NoParted() const override;
  bool GetDefaultEnabled_NoParted() const override;
  bool GetUserVisible_NoParted() const override;
  TEQNotation DeclareFNSEQN() const override;
  bool DeclareFNSGEmpty() const override;
  void RegistModes() override;
  bool DeclareYEnabled() const override;
  bool DeclareREnabled() const override;
};
extern TRU教师指定日节互斥 *GRU教师指定日节互斥;
