#pragma once
// Rules of a teacher's week: progress groups, days and half-days taught, balance, breaks,
// campuses and spans. Declarations are the catalogue's rows; the classes add their value
// formulas, pure functions of what the evaluation items count.
// Each class has exactly one object, made by the rule registry; its constructor also
// files it in the class's global, through which the evaluation and delta trees reach it.
#include <QChar>
#include <cstdint>
#include <span>

#include "common/calendar_arrays.h"
#include "common/enums.h"
#include "common/eval_values.h"
#include "engine/engine_contract.h"
#include "engine/rules/rule_catalogue.h"

// A teacher's classes of one progress group keep the same pace.
extern TRU教师正课进度对齐 *GRU教师正课进度对齐;
class TRU教师正课进度对齐 final : public TCatalogueRule {
public:
  TRU教师正课进度对齐() : TCatalogueRule(29) { GRU教师正课进度对齐 = this; }
  ~TRU教师正课进度对齐() override { Leave(GRU教师正课进度对齐); }
  // The allowed and the actual progress difference between the group's classes.
  TEVHaonao CalcEV(int16_t 进度节连积数至少差值, int16_t 进度节连积数实计差值) const;
};

// A teacher's classes of one progress group are at the same lesson each day.
extern TRU教师同组正课一天不多头 *GRU教师同组正课一天不多头;
class TRU教师同组正课一天不多头 final : public TCatalogueRule {
public:
  TRU教师同组正课一天不多头() : TCatalogueRule(30) { GRU教师同组正课一天不多头 = this; }
  ~TRU教师同组正课一天不多头() override { Leave(GRU教师同组正课一天不多头); }
  // Per week, day and head (课头) of the group: the lanes at that head that day. The sum
  // over the days of the spread of each day's heads.
  TEVHaonao CalcEV(const TWArray<TDArray<T课头Array<uint8_t>>> &TPG各天各头路数) const;
};

// The number of half-days in the week a teacher teaches.
extern TRU教师有课口数多少 *GRU教师有课口数多少;
class TRU教师有课口数多少 final : public TCatalogueRule {
public:
  TRU教师有课口数多少() : TCatalogueRule(31) { GRU教师有课口数多少 = this; }
  ~TRU教师有课口数多少() override { Leave(GRU教师有课口数多少); }
  // 实计有课口课数序列: the lesson counts of the half-days taught. Mode "=" is judged as
  // "≥" below the wanted number and as "≤" from it on.
  TEVHaonao CalcEV(uint8_t 要求有课口数, uint8_t 实计有课口数, std::span<const uint8_t> 实计有课口课数序列,
                   QChar Mode, float SR教师课数当作) const;
};

// The number of days in the week a teacher teaches.
extern TRU教师有课日数多少 *GRU教师有课日数多少;
class TRU教师有课日数多少 final : public TCatalogueRule {
public:
  TRU教师有课日数多少() : TCatalogueRule(32) { GRU教师有课日数多少 = this; }
  ~TRU教师有课日数多少() override { Leave(GRU教师有课日数多少); }
  // As TRU教师有课口数多少, for days.
  TEVHaonao CalcEV(uint8_t 要求有课日数, uint8_t 实计有课日数, std::span<const uint8_t> 实计有课日课数序列,
                   QChar Mode, float SR教师课数当作) const;
};

// A teacher's lessons spread evenly over the days taught.
extern TRU教师有课日课数尽量均衡 *GRU教师有课日课数尽量均衡;
class TRU教师有课日课数尽量均衡 final : public TCatalogueRule {
public:
  TRU教师有课日课数尽量均衡() : TCatalogueRule(33) { GRU教师有课日课数尽量均衡 = this; }
  ~TRU教师有课日课数尽量均衡() override { Leave(GRU教师有课日课数尽量均衡); }
  // The first 有课日数当作 entries of the sequence are the lesson counts of the days
  // taught; more days than entries raises "CalcVolatilityOfBytes".
  TEVHaonao CalcEV(uint8_t 有课日数当作, std::span<const uint8_t> 有课日课数序列当作,
                   float SR教师课数当作) const;
};

// A teacher teaches in only one half of a day.
extern TRU教师一天不多口 *GRU教师一天不多口;
class TRU教师一天不多口 final : public TCatalogueRule {
public:
  TRU教师一天不多口() : TCatalogueRule(34) { GRU教师一天不多口 = this; }
  ~TRU教师一天不多口() override { Leave(GRU教师一天不多口); }
  TEVHaonao CalcEV(uint8_t 上半天课数, uint8_t 下半天课数) const;
};

// A teacher does not teach both sides of the noon or the evening break (parts follow
// T午晚间).
extern TRU教师饭从容 *GRU教师饭从容;
class TRU教师饭从容 final : public TCatalogueRule {
public:
  TRU教师饭从容() : TCatalogueRule(35) { GRU教师饭从容 = this; }
  ~TRU教师饭从容() override { Leave(GRU教师饭从容); }
  // The lessons in the last period before and the first period after the break.
  TEVHaonao CalcEV(uint8_t 前课数, uint8_t 后课数) const;
};

// A main-subject teacher teaches one strong preparation group a day.
extern TRU教师一天不多强备课组 *GRU教师一天不多强备课组;
class TRU教师一天不多强备课组 final : public TCatalogueRule {
public:
  TRU教师一天不多强备课组() : TCatalogueRule(36) { GRU教师一天不多强备课组 = this; }
  ~TRU教师一天不多强备课组() override { Leave(GRU教师一天不多强备课组); }
  // Per strongly prepared subdivision: its regular lessons that day; only positive counts.
  TEVHaonao CalcEV(std::span<const int8_t> 强备课各组正课数) const;
};

// A teacher stays on one campus in a half-day or a day.
extern TRU教师一天半天不多校 *GRU教师一天半天不多校;
class TRU教师一天半天不多校 final : public TCatalogueRule {
public:
  TRU教师一天半天不多校() : TCatalogueRule(37) { GRU教师一天半天不多校 = this; }
  ~TRU教师一天半天不多校() override { Leave(GRU教师一天半天不多校); }
  // Per campus: the teacher's lessons there in the half-day or day.
  TEVHaonao CalcEV(std::span<const uint8_t> 各校区课数) const;
};

// At most a span of periods between a teacher's first and last lesson of a day.
extern TRU教师一天之内课时跨度上限 *GRU教师一天之内课时跨度上限;
class TRU教师一天之内课时跨度上限 final : public TCatalogueRule {
public:
  TRU教师一天之内课时跨度上限() : TCatalogueRule(38) { GRU教师一天之内课时跨度上限 = this; }
  ~TRU教师一天之内课时跨度上限() override { Leave(GRU教师一天之内课时跨度上限); }
  // hArray课数: the teacher's lessons per period of the day. The breaks are the current
  // task's calendar's; without one it raises "TRU教师一天之内课时跨度上限.CalcEV".
  TEVHaonao CalcEV(std::span<const int8_t> hArray课数, int8_t 跨距上限) const;
  // The same with the breaks given: 间类[j] is the kind of the break after period j.
  TEVHaonao CalcEV(std::span<const int8_t> hArray课数, int8_t 跨距上限,
                   std::span<const TJianKind> 间类) const;
};

// A teacher does not teach both on the last and on the first day of the week.
extern TRU教师周末周首不都有课 *GRU教师周末周首不都有课;
class TRU教师周末周首不都有课 final : public TCatalogueRule {
public:
  TRU教师周末周首不都有课() : TCatalogueRule(39) { GRU教师周末周首不都有课 = this; }
  ~TRU教师周末周首不都有课() override { Leave(GRU教师周末周首不都有课); }
  // WADA课数: the teacher's lessons per week and day. The first and last regular-lesson
  // days are the current task's calendar's; without one it raises
  // "TRU教师周末周首不都有课.CalcEV".
  TEVHaonao CalcEV(const TWArray<TDArray<uint8_t>> &WADA课数) const;
  // The same with the days given. A day index outside the week (a calendar without
  // regular days gives -1) counts no lessons.
  TEVHaonao CalcEV(const TWArray<TDArray<uint8_t>> &WADA课数, int 正课日First, int 正课日Last) const;
};

// A main-subject teacher's classes have their lessons one after another.
// Nothing computes a value for it: it is registered and carries settings like any other
// rule, but its total stays 0 and it never offends.
extern TRU教师主科所教各班连上 *GRU教师主科所教各班连上;
class TRU教师主科所教各班连上 final : public TCatalogueRule {
public:
  TRU教师主科所教各班连上() : TCatalogueRule(40) { GRU教师主科所教各班连上 = this; }
  ~TRU教师主科所教各班连上() override { Leave(GRU教师主科所教各班连上); }
  float GetVITO错值(TVITO *VITO, int PartIndex) const override;
  float GetHITO孬值(int PartIndex, TYR yr) const override;
  void GetNaoHITEMs_NoParted(TArrayEx<TEReportItem> &Collection) const override;
  bool TryGetVITO黄红变化趋势ID(TVITO *VITO, TEQ黄红变化趋势 &aCT) const override;
};
