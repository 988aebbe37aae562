#pragma once
// Rules of a teacher's time slots: blocked and pre-arranged times, distributions, limits
// per period, stretch, half-day and day, and exclusive teachers. Declarations are the
// catalogue's rows; the classes add their value formulas, pure functions of what the
// evaluation items count.
// Each class has exactly one object, made by the rule registry; its constructor also
// files it in the class's global, through which the evaluation and delta trees reach it.
#include <QChar>
#include <cstdint>
#include <span>

#include "common/eval_values.h"
#include "engine/engine_contract.h"
#include "engine/grids/grid_shape.h"
#include "engine/rules/rule_catalogue.h"

class TCourse;
class TElem;

// A teacher's pre-arranged week-day-periods hold what was pre-arranged.
extern TRU教师指定周日节预排 *GRU教师指定周日节预排;
class TRU教师指定周日节预排 final : public TCatalogueRule {
public:
  TRU教师指定周日节预排() : TCatalogueRule(20) { GRU教师指定周日节预排 = this; }
  ~TRU教师指定周日节预排() override { Leave(GRU教师指定周日节预排); }
  // 要求科目: the course the cell asks for, or nil; 要求班级: the exact set of classes it
  // asks for (the cell's objects); 实排Elems: the teacher's plan items placed there. A
  // cell that asks for nothing raises "TRU教师指定周日节预排.CalcEV".
  TEVHaonao CalcEV(const TCourse *要求科目, std::span<const TObjectRef> 要求班级,
                   std::span<const TElem *const> 实排Elems) const;
};

// No lesson of a teacher at the day-periods blocked for the teacher.
extern TRU教师指定日节不排 *GRU教师指定日节不排;
class TRU教师指定日节不排 final : public TCatalogueRule {
public:
  TRU教师指定日节不排() : TCatalogueRule(21) { GRU教师指定日节不排 = this; }
  ~TRU教师指定日节不排() override { Leave(GRU教师指定日节不排); }
  TEVHaonao CalcEV(uint8_t 课数) const;
  TEVHaonao CalcEVChange(int8_t 课数Change) const;
};

// A teacher's lessons within a set of day-periods.
extern TRU教师指定时间课数分布 *GRU教师指定时间课数分布;
class TRU教师指定时间课数分布 final : public TCatalogueRule {
public:
  TRU教师指定时间课数分布() : TCatalogueRule(22) { GRU教师指定时间课数分布 = this; }
  ~TRU教师指定时间课数分布() override { Leave(GRU教师指定时间课数分布); }
  // The settled ratio does not enter the value.
  TEVHaonao CalcEV(QChar Mode, float 要求值, uint8_t 实有课数, float Tist相关课数SR) const;
};

// At most a number of a teacher's lessons in the disliked periods.
extern TRU教师同嫌课量上限 *GRU教师同嫌课量上限;
class TRU教师同嫌课量上限 final : public TCatalogueRule {
public:
  TRU教师同嫌课量上限() : TCatalogueRule(23) { GRU教师同嫌课量上限 = this; }
  ~TRU教师同嫌课量上限() override { Leave(GRU教师同嫌课量上限); }
  TEVHaonao CalcEV(uint8_t 上限课数, uint8_t 实有课数) const;
};

// A teacher teaches in one place at a time.
extern TRU教师单时课数禁超一 *GRU教师单时课数禁超一;
class TRU教师单时课数禁超一 final : public TCatalogueRule {
public:
  TRU教师单时课数禁超一() : TCatalogueRule(24) { GRU教师单时课数禁超一 = this; }
  ~TRU教师单时课数禁超一() override { Leave(GRU教师单时课数禁超一); }
  TEVHaonao CalcEV(uint8_t 课数) const;
};

// At most a number of a teacher's lessons in one unbroken stretch.
extern TRU教师单趟课数上限 *GRU教师单趟课数上限;
class TRU教师单趟课数上限 final : public TCatalogueRule {
public:
  TRU教师单趟课数上限() : TCatalogueRule(25) { GRU教师单趟课数上限 = this; }
  ~TRU教师单趟课数上限() override { Leave(GRU教师单趟课数上限); }
  // Its 好 is the run itself, or the limit when the run exceeds it.
  TEVHaonao CalcEV(uint8_t 单趟课数上限, uint8_t 单趟实有课数) const;
};

// A teacher's lessons inside a segment of the day form one stretch.
extern TRU教师区间不多趟 *GRU教师区间不多趟;
class TRU教师区间不多趟 final : public TCatalogueRule {
public:
  TRU教师区间不多趟() : TCatalogueRule(26) { GRU教师区间不多趟 = this; }
  ~TRU教师区间不多趟() override { Leave(GRU教师区间不多趟); }
  TEVHaonao CalcEV(uint8_t 区间实有趟数) const;
};

// At most a number of a teacher's lessons in a half-day.
extern TRU教师单口课数上限 *GRU教师单口课数上限;
class TRU教师单口课数上限 final : public TCatalogueRule {
public:
  TRU教师单口课数上限() : TCatalogueRule(27) { GRU教师单口课数上限 = this; }
  ~TRU教师单口课数上限() override { Leave(GRU教师单口课数上限); }
  TEVHaonao CalcEV(uint8_t 单口课数上限, uint8_t 单口实有课数) const;
};

// At most a number of a teacher's lessons in a day.
extern TRU教师单日课数上限 *GRU教师单日课数上限;
class TRU教师单日课数上限 final : public TCatalogueRule {
public:
  TRU教师单日课数上限() : TCatalogueRule(28) { GRU教师单日课数上限 = this; }
  ~TRU教师单日课数上限() override { Leave(GRU教师单日课数上限); }
  // The day's lessons as the day item counts them (课数当作), against the wanted number.
  TEVHaonao CalcEV(uint8_t 单日课数当作上限, uint8_t 单日课数当作实有) const;
};

// Teachers of an exclusive group not teaching at the same time.
extern TRU教师指定日节互斥 *GRU教师指定日节互斥;
class TRU教师指定日节互斥 final : public TCatalogueRule {
public:
  TRU教师指定日节互斥() : TCatalogueRule(43) { GRU教师指定日节互斥 = this; }
  ~TRU教师指定日节互斥() override { Leave(GRU教师指定日节互斥); }
  // The group's teachers present in one week-day-period.
  TEVHaonao CalcEV(int8_t 出席人数) const;
};
