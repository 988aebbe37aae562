#pragma once
// Rules of a teacher's week: progress groups, days and half-days taught, balance, breaks,
// campuses and spans.
// Each class has exactly one object, made by the rule registry; its constructor also
// files it in the class's global, through which the evaluation and delta trees reach it.
#include <QChar>
#include <QString>
#include <optional>
#include <vector>

#include "common/rule_base.h"

// A teacher's classes of one progress group keep the same pace.
class TRU教师正课进度对齐 final : public TRule {
public:
  TRU教师正课进度对齐();
  ~TRU教师正课进度对齐() override;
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
extern TRU教师正课进度对齐 *GRU教师正课进度对齐;

// A teacher's classes of one progress group are at the same lesson each day.
class TRU教师同组正课一天不多头 final : public TRule {
public:
  TRU教师同组正课一天不多头();
  ~TRU教师同组正课一天不多头() override;
  QString ClassName() const override;
  THITClass GetHITClass() const override;
  QString GetTitle_NoParted() const override;
  bool GetDefaultEnabled_NoParted() const override;
  bool GetUserVisible_NoParted() const override;
  bool DeclareYEnabled() const override;
  bool DeclareREnabled() const override;
  std::vector<bool> GetEnables_新建任务() const override;
};
extern TRU教师同组正课一天不多头 *GRU教师同组正课一天不多头;

// The number of half-days in the week a teacher teaches.
class TRU教师有课口数多少 final : public TRule {
public:
  TRU教师有课口数多少();
  ~TRU教师有课口数多少() override;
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
extern TRU教师有课口数多少 *GRU教师有课口数多少;

// The number of days in the week a teacher teaches.
class TRU教师有课日数多少 final : public TRule {
public:
  TRU教师有课日数多少();
  ~TRU教师有课日数多少() override;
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
extern TRU教师有课日数多少 *GRU教师有课日数多少;

// A teacher's lessons spread evenly over the days taught.
class TRU教师有课日课数尽量均衡 final : public TRule {
public:
  TRU教师有课日课数尽量均衡();
  ~TRU教师有课日课数尽量均衡() override;
  QString ClassName() const override;
  THITClass GetHITClass() const override;
  QString GetTitle_NoParted() const override;
  bool GetDefaultEnabled_NoParted() const override;
  bool GetUserVisible_NoParted() const override;
  void RegistModes() override;
  bool DeclareYEnabled() const override;
  bool DeclareREnabled() const override;
};
extern TRU教师有课日课数尽量均衡 *GRU教师有课日课数尽量均衡;

// A teacher teaches in only one half of a day.
class TRU教师一天不多口 final : public TRule {
public:
  TRU教师一天不多口();
  ~TRU教师一天不多口() override;
  QString ClassName() const override;
  THITClass GetHITClass() const override;
  QString GetTitle_NoParted() const override;
  bool GetDefaultEnabled_NoParted() const override;
  bool GetUserVisible_NoParted() const override;
  void RegistModes() override;
  bool DeclareYEnabled() const override;
  bool DeclareREnabled() const override;
  QString 违规提示(int PartIndex) const override;
};
extern TRU教师一天不多口 *GRU教师一天不多口;

// A teacher does not teach both sides of the noon or the evening break (parts follow
// T午晚间).
class TRU教师饭从容 final : public TRule {
public:
  TRU教师饭从容();
  ~TRU教师饭从容() override;
  QString ClassName() const override;
  THITClass GetHITClass() const override;
  int PartCount() const override;
  QString IndexToPart(int RulePartIndex) const override;
  float Strengthin_Parted(int PartIndex) const override;
  QString GetTitle_Parted(int PartIndex) const override;
  bool GetDefaultEnabled_Parted(int PartIndex) const override;
  bool GetUserVisible_Parted(int PartIndex) const override;
  void RegistModes() override;
  bool DeclareYEnabled() const override;
  bool DeclareREnabled() const override;
};
extern TRU教师饭从容 *GRU教师饭从容;

// A main-subject teacher teaches one strong preparation group a day.
class TRU教师一天不多强备课组 final : public TRule {
public:
  TRU教师一天不多强备课组();
  ~TRU教师一天不多强备课组() override;
  QString ClassName() const override;
  THITClass GetHITClass() const override;
  QString GetTitle_NoParted() const override;
  bool GetDefaultEnabled_NoParted() const override;
  bool GetUserVisible_NoParted() const override;
  void RegistModes() override;
  bool DeclareYEnabled() const override;
  bool DeclareREnabled() const override;
};
extern TRU教师一天不多强备课组 *GRU教师一天不多强备课组;

// A teacher stays on one campus in a half-day or a day.
class TRU教师一天半天不多校 final : public TRule {
public:
  TRU教师一天半天不多校();
  ~TRU教师一天半天不多校() override;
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
extern TRU教师一天半天不多校 *GRU教师一天半天不多校;

// At most a span of periods between a teacher's first and last lesson of a day.
class TRU教师一天之内课时跨度上限 final : public TRule {
public:
  TRU教师一天之内课时跨度上限();
  ~TRU教师一天之内课时跨度上限() override;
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
extern TRU教师一天之内课时跨度上限 *GRU教师一天之内课时跨度上限;

// A teacher does not teach both on the last and on the first day of the week.
class TRU教师周末周首不都有课 final : public TRule {
public:
  TRU教师周末周首不都有课();
  ~TRU教师周末周首不都有课() override;
  QString ClassName() const override;
  THITClass GetHITClass() const override;
  QString GetTitle_NoParted() const override;
  bool GetDefaultEnabled_NoParted() const override;
  bool GetUserVisible_NoParted() const override;
  void RegistModes() override;
  bool DeclareYEnabled() const override;
  bool DeclareREnabled() const override;
};
extern TRU教师周末周首不都有课 *GRU教师周末周首不都有课;

// A main-subject teacher's classes have their lessons one after another.
// Nothing computes a value for it: it is registered and carries settings like any other
// rule, but its total stays 0 and it never offends.
class TRU教师主科所教各班连上 final : public TRule {
public:
  TRU教师主科所教各班连上();
  ~TRU教师主科所教各班连上() override;
  QString ClassName() const override;
  THITClass GetHITClass() const override;
  QString GetTitle_NoParted() const override;
  bool GetDefaultEnabled_NoParted() const override;
  bool GetUserVisible_NoParted() const override;
  float GetVITO错值(TVITO *VITO, int PartIndex) const override;
  float GetHITO孬值(int PartIndex, TYR yr) const override;
  void RegistModes() override;
  bool DeclareYEnabled() const override;
  bool DeclareREnabled() const override;
  void GetNaoHITEMs_NoParted(TArrayEx<TEReportItem> &Collection) const override;
  bool TryGetVITO黄红变化趋势ID(TVITO *VITO, TEQ黄红变化趋势 &aCT) const override;
};
extern TRU教师主科所教各班连上 *GRU教师主科所教各班连上;
