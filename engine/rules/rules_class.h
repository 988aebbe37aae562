#pragma once
// Rules of a class: blocked and pre-arranged times, distributions, free periods, balance
// and exclusive subjects. Declarations are the catalogue's rows; the classes add their
// value formulas, pure functions of what the evaluation items count.
// Each class has exactly one object, made by the rule registry; its constructor also
// files it in the class's global, through which the evaluation and delta trees reach it.
#include <QChar>
#include <cstdint>
#include <span>

#include "common/cycle_wave.h"
#include "common/enums.h"
#include "common/eval_values.h"
#include "engine/engine_contract.h"
#include "engine/grids/grid_shape.h"
#include "engine/rules/rule_catalogue.h"

class TBan;
class TCourse;
class TElem;

// No run of consecutive lessons of a class starting at a day-period barred for it.
extern TRU班级指定时间不排节连 *GRU班级指定时间不排节连;
class TRU班级指定时间不排节连 final : public TCatalogueRule {
public:
  TRU班级指定时间不排节连() : TCatalogueRule(3) { GRU班级指定时间不排节连 = this; }
  ~TRU班级指定时间不排节连() override { Leave(GRU班级指定时间不排节连); }
  TEVHaonao CalcEV(uint8_t 节连开头数) const;
  TEVHaonao CalcEVChange(int8_t 节连开头数Change) const;
};

// A class's runs of a length within a set of day-periods.
extern TRU班级指定时间节连分布 *GRU班级指定时间节连分布;
class TRU班级指定时间节连分布 final : public TCatalogueRule {
public:
  TRU班级指定时间节连分布() : TCatalogueRule(5) { GRU班级指定时间节连分布 = this; }
  ~TRU班级指定时间节连分布() override { Leave(GRU班级指定时间节连分布); }
  // The settled ratio does not enter the value.
  TEVHaonao CalcEV(QChar Mode, float 要求值, uint8_t 实有节连数, float Bistl相关课数SR) const;
};

// A class's pre-arranged week-day-periods hold what was pre-arranged.
extern TRU班级指定周日节预排 *GRU班级指定周日节预排;
class TRU班级指定周日节预排 final : public TCatalogueRule {
public:
  TRU班级指定周日节预排() : TCatalogueRule(12) { GRU班级指定周日节预排 = this; }
  ~TRU班级指定周日节预排() override { Leave(GRU班级指定周日节预排); }
  // 要求科目: the course the cell asks for, or nil; 要求教师: the teachers it asks for
  // (the cell's objects); 实排Elem: the plan item placed there, or nil. A cell that asks
  // for nothing raises "TRU班级指定周日节预排.CalcEV".
  TEVHaonao CalcEV(const TCourse *要求科目, std::span<const TObjectRef> 要求教师,
                   const TElem *实排Elem) const;
};

// No lesson of a class at the day-periods blocked for it.
extern TRU班级指定日节不排 *GRU班级指定日节不排;
class TRU班级指定日节不排 final : public TCatalogueRule {
public:
  TRU班级指定日节不排() : TCatalogueRule(13) { GRU班级指定日节不排 = this; }
  ~TRU班级指定日节不排() override { Leave(GRU班级指定日节不排); }
  TEVHaonao CalcEV(uint8_t 课数) const;
  TEVHaonao CalcEVChange(int8_t 课数Change) const;
};

// As few illegal free periods in a class's day as possible.
// Its evaluation keeps one yellow total per lesson kind (正, 补, 早, 晚); see GetHITO孬值.
extern TRU班级非法空课尽量少 *GRU班级非法空课尽量少;
class TRU班级非法空课尽量少 final : public TCatalogueRule {
public:
  TRU班级非法空课尽量少() : TCatalogueRule(14) { GRU班级非法空课尽量少 = this; }
  ~TRU班级非法空课尽量少() override { Leave(GRU班级非法空课尽量少); }
  float GetHITO孬值(int PartIndex, TYR yr) const override;
  // Per lesson kind: the planned lessons, those on the timetable, the illegal free periods.
  TEVHaonao CalcEV(uint8_t 课数QQP, uint8_t 课数已排, uint8_t 非法空课数) const;
};

// A class's subjects of one nature spread evenly over the week (parts follow TKex).
extern TRU班级课性周期影响均衡 *GRU班级课性周期影响均衡;
class TRU班级课性周期影响均衡 final : public TCatalogueRule {
public:
  TRU班级课性周期影响均衡() : TCatalogueRule(15) { GRU班级课性周期影响均衡 = this; }
  ~TRU班级课性周期影响均衡() override { Leave(GRU班级课性周期影响均衡); }
  TEVHaonao CalcEV(const T周期影响波 &课性周期影响均衡, float SettledRatio) const;
};

// A class's daily load spread evenly over the week.
extern TRU班级课负周期影响均衡 *GRU班级课负周期影响均衡;
class TRU班级课负周期影响均衡 final : public TCatalogueRule {
public:
  TRU班级课负周期影响均衡() : TCatalogueRule(16) { GRU班级课负周期影响均衡 = this; }
  ~TRU班级课负周期影响均衡() override { Leave(GRU班级课负周期影响均衡); }
  TEVHaonao CalcEV(const T周期影响波 &课负周期影响波, float 班级课负SR) const;
};

// A pair of subjects not in adjacent periods of a class, one right before the other.
extern TRU班级前后节互斥科目对 *GRU班级前后节互斥科目对;
class TRU班级前后节互斥科目对 final : public TCatalogueRule {
public:
  TRU班级前后节互斥科目对() : TCatalogueRule(17) { GRU班级前后节互斥科目对 = this; }
  ~TRU班级前后节互斥科目对() override { Leave(GRU班级前后节互斥科目对); }
  // The courses before and after a break without gap; nil for an empty period.
  TEVHaonao CalcEV(const TCourse *前科, const TCourse *后科) const;
};

// A class's subject not right after another given subject.
extern TRU班级科目前后节次不相邻 *GRU班级科目前后节次不相邻;
class TRU班级科目前后节次不相邻 final : public TCatalogueRule {
public:
  TRU班级科目前后节次不相邻() : TCatalogueRule(18) { GRU班级科目前后节次不相邻 = this; }
  ~TRU班级科目前后节次不相邻() override { Leave(GRU班级科目前后节次不相邻); }
  // With the colour of the class's pair (前科, 后科) already applied.
  TEVGeneral CalcEV(const TBan *Ban, const TCourse *前科, const TCourse *后科) const;
};

// A class's two exclusive subjects not on the same half-day or day.
extern TRU班级科目一天半天不相容 *GRU班级科目一天半天不相容;
class TRU班级科目一天半天不相容 final : public TCatalogueRule {
public:
  TRU班级科目一天半天不相容() : TCatalogueRule(19) { GRU班级科目一天半天不相容 = this; }
  ~TRU班级科目一天半天不相容() override { Leave(GRU班级科目一天半天不相容); }
  // The lessons of the pair's first and second course in the half-day or day.
  TEVHaonao CalcEV(const TA12Array<int8_t> &科1科2课数) const;
};
