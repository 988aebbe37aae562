#pragma once
// Rules of a class: blocked and pre-arranged times, distributions, free periods, balance
// and exclusive subjects.
// Each class has exactly one object, made by the rule registry; its constructor also
// files it in the class's global, through which the evaluation and delta trees reach it.
#include <QChar>
#include <QString>
#include <optional>
#include <vector>

#include "common/rule_base.h"

// No run of consecutive lessons of a class starting at a day-period barred for it.
class TRU班级指定时间不排节连 final : public TRule {
public:
  TRU班级指定时间不排节连();
  ~TRU班级指定时间不排节连() override;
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
  QString 违规提示(int PartIndex) const override;
};
extern TRU班级指定时间不排节连 *GRU班级指定时间不排节连;

// A class's runs of a length within a set of day-periods.
class TRU班级指定时间节连分布 final : public TRule {
public:
  TRU班级指定时间节连分布();
  ~TRU班级指定时间节连分布() override;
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
extern TRU班级指定时间节连分布 *GRU班级指定时间节连分布;

// A class's pre-arranged week-day-periods hold what was pre-arranged.
class TRU班级指定周日节预排 final : public TRule {
public:
  TRU班级指定周日节预排();
  ~TRU班级指定周日节预排() override;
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
  bool Get手动灵活Default_NoParted() const override;
  QString 违规提示(int PartIndex) const override;
};
extern TRU班级指定周日节预排 *GRU班级指定周日节预排;

// No lesson of a class at the day-periods blocked for it.
class TRU班级指定日节不排 final : public TRule {
public:
  TRU班级指定日节不排();
  ~TRU班级指定日节不排() override;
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
  bool Get手动灵活Default_NoParted() const override;
  QString 违规提示(int PartIndex) const override;
};
extern TRU班级指定日节不排 *GRU班级指定日节不排;

// As few illegal free periods in a class's day as possible.
// Its evaluation keeps one yellow total per lesson kind (正, 补, 早, 晚); see GetHITO孬值.
class TRU班级非法空课尽量少 final : public TRule {
public:
  TRU班级非法空课尽量少();
  ~TRU班级非法空课尽量少() override;
  QString ClassName() const override;
  THITClass GetHITClass() const override;
  QString GetTitle_NoParted() const override;
  bool GetDefaultEnabled_NoParted() const override;
  bool GetUserVisible_NoParted() const override;
  float GetHITO孬值(int PartIndex, TYR yr) const override;
  void RegistModes() override;
  bool DeclareYEnabled() const override;
  bool DeclareREnabled() const override;
};
extern TRU班级非法空课尽量少 *GRU班级非法空课尽量少;

// A class's subjects of one nature spread evenly over the week (parts follow TKex).
class TRU班级课性周期影响均衡 final : public TRule {
public:
  TRU班级课性周期影响均衡();
  ~TRU班级课性周期影响均衡() override;
  QString ClassName() const override;
  THITClass GetHITClass() const override;
  int PartCount() const override;
  QString IndexToPart(int RulePartIndex) const override;
  QString GetTitle_Parted(int PartIndex) const override;
  bool GetDefaultEnabled_Parted(int PartIndex) const override;
  bool GetUserVisible_Parted(int PartIndex) const override;
  void RegistModes() override;
  bool DeclareYEnabled() const override;
  bool DeclareREnabled() const override;
};
extern TRU班级课性周期影响均衡 *GRU班级课性周期影响均衡;

// A class's daily load spread evenly over the week.
class TRU班级课负周期影响均衡 final : public TRule {
public:
  TRU班级课负周期影响均衡();
  ~TRU班级课负周期影响均衡() override;
  QString ClassName() const override;
  THITClass GetHITClass() const override;
  QString GetTitle_NoParted() const override;
  bool GetDefaultEnabled_NoParted() const override;
  bool GetUserVisible_NoParted() const override;
  void RegistModes() override;
  bool DeclareYEnabled() const override;
  bool DeclareREnabled() const override;
};
extern TRU班级课负周期影响均衡 *GRU班级课负周期影响均衡;

// A pair of subjects not in adjacent periods of a class, one right before the other.
class TRU班级前后节互斥科目对 final : public TRule {
public:
  TRU班级前后节互斥科目对();
  ~TRU班级前后节互斥科目对() override;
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
extern TRU班级前后节互斥科目对 *GRU班级前后节互斥科目对;

// A class's subject not right after another given subject.
class TRU班级科目前后节次不相邻 final : public TRule {
public:
  TRU班级科目前后节次不相邻();
  ~TRU班级科目前后节次不相邻() override;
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
extern TRU班级科目前后节次不相邻 *GRU班级科目前后节次不相邻;

// A class's two exclusive subjects not on the same half-day or day.
class TRU班级科目一天半天不相容 final : public TRule {
public:
  TRU班级科目一天半天不相容();
  ~TRU班级科目一天半天不相容() override;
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
extern TRU班级科目一天半天不相容 *GRU班级科目一天半天不相容;
