#pragma once
// Rules of a subject and of a class's subject (科目, 课素): where and how its lessons
// may stand in the week. Declarations are the catalogue's rows; the classes add their
// value formulas, pure functions of what the evaluation items count.
// Each class has exactly one object, made by the rule registry; its constructor also
// files it in the class's global, through which the evaluation and delta trees reach it.
#include <QChar>
#include <cstdint>
#include <span>

#include "common/cycle_wave.h"
#include "common/eval_values.h"
#include "engine/engine_contract.h"
#include "engine/rules/rule_catalogue.h"

// Classes having a subject in one week-day-period, at most the subject's limit.
extern TRU科目单时班数上限 *GRU科目单时班数上限;
class TRU科目单时班数上限 final : public TCatalogueRule {
public:
  TRU科目单时班数上限() : TCatalogueRule(1) { GRU科目单时班数上限 = this; }
  ~TRU科目单时班数上限() override { Leave(GRU科目单时班数上限); }
  TEVHaonao CalcEV(uint16_t 班数, uint16_t 班数上限) const;
};

// No lesson of a subject at the day-periods blocked for it.
extern TRU科目指定日节不排 *GRU科目指定日节不排;
class TRU科目指定日节不排 final : public TCatalogueRule {
public:
  TRU科目指定日节不排() : TCatalogueRule(2) { GRU科目指定日节不排 = this; }
  ~TRU科目指定日节不排() override { Leave(GRU科目指定日节不排); }
  TEVHaonao CalcEV(uint8_t 课数) const;
  TEVHaonao CalcEVChange(int8_t 课数Change) const;
};

// A class's lessons of a subject within a set of day-periods: in the good periods, the
// best periods, or a custom distribution (parts follow TBistKind).
extern TRU课素时区分布 *GRU课素时区分布;
class TRU课素时区分布 final : public TCatalogueRule {
public:
  TRU课素时区分布() : TCatalogueRule(4) { GRU课素时区分布 = this; }
  ~TRU课素时区分布() override { Leave(GRU课素时区分布); }
  // The settled ratio does not enter the value.
  TEVHaonao CalcEV(QChar Mode, float 要求值, uint8_t 实有课数, float 课素课数SR) const;
};

// A subject's lessons run together only as its plan allows.
extern TRU课素不得非法连堂 *GRU课素不得非法连堂;
class TRU课素不得非法连堂 final : public TCatalogueRule {
public:
  TRU课素不得非法连堂() : TCatalogueRule(6) { GRU课素不得非法连堂 = this; }
  ~TRU课素不得非法连堂() override { Leave(GRU课素不得非法连堂); }
  TEVHaonao CalcEV(uint8_t 应有堂数, uint8_t 实有堂数) const;
};

// A subject's lessons spread evenly over the week.
extern TRU课素周期影响均衡 *GRU课素周期影响均衡;
class TRU课素周期影响均衡 final : public TCatalogueRule {
public:
  TRU课素周期影响均衡() : TCatalogueRule(7) { GRU课素周期影响均衡 = this; }
  ~TRU课素周期影响均衡() override { Leave(GRU课素周期影响均衡); }
  TEVHaonao CalcEV(const T周期影响波 &课数周期影响波, float 课素课数SR) const;
};

// At most one block of a subject in a half-day or a day.
extern TRU课素一天半天不多堂 *GRU课素一天半天不多堂;
class TRU课素一天半天不多堂 final : public TCatalogueRule {
public:
  TRU课素一天半天不多堂() : TCatalogueRule(8) { GRU课素一天半天不多堂 = this; }
  ~TRU课素一天半天不多堂() override { Leave(GRU课素一天半天不多堂); }
  // The lesson counts of the separate blocks (堂) in the half-day or day.
  TEVHaonao CalcEV(std::span<const uint8_t> 各堂课数序列) const;
};

// The number of days in the week a subject is taught.
extern TRU课素一周安排天数 *GRU课素一周安排天数;
class TRU课素一周安排天数 final : public TCatalogueRule {
public:
  TRU课素一周安排天数() : TCatalogueRule(9) { GRU课素一周安排天数 = this; }
  ~TRU课素一周安排天数() override { Leave(GRU课素一周安排天数); }
  // 实计安排日课数序列: the lesson counts of the days that have the subject.
  TEVHaonao CalcEV(uint8_t 要求安排日数, uint8_t 实计安排日数,
                   std::span<const uint8_t> 实计安排日课数序列, float SR课素正课数) const;
};

// At most a number of lessons of a subject in a day.
extern TRU课素一天安排节数上限 *GRU课素一天安排节数上限;
class TRU课素一天安排节数上限 final : public TCatalogueRule {
public:
  TRU课素一天安排节数上限() : TCatalogueRule(10) { GRU课素一天安排节数上限 = this; }
  ~TRU课素一天安排节数上限() override { Leave(GRU课素一天安排节数上限); }
  TEVHaonao CalcEV(uint8_t 上限, uint8_t 实计) const;
};

// At least a number of lessons of a subject on a day it is taught.
extern TRU课素一天安排节数下限 *GRU课素一天安排节数下限;
class TRU课素一天安排节数下限 final : public TCatalogueRule {
public:
  TRU课素一天安排节数下限() : TCatalogueRule(11) { GRU课素一天安排节数下限 = this; }
  ~TRU课素一天安排节数下限() override { Leave(GRU课素一天安排节数下限); }
  TEVHaonao CalcEV(uint8_t 下限, uint8_t 实计) const;
};
