#include "engine/rules/rules_class.h"

#include <algorithm>

#include "engine/exclusions/cmx.h"
#include "engine/rules/rule_formulas.h"
#include "engine/rules/rules_common.h"
#include "model/ban.h"
#include "model/course.h"
#include "model/elem.h"

using namespace Qt::StringLiterals;
using namespace rule_formula;

namespace rules_class {
// The same objects as the required ones: as many, and every required one among them.
template <class T>
bool SameObjects(std::span<const TObjectRef> required, const std::vector<T *> &actual) {
  if (required.size() != actual.size()) return false;
  return std::all_of(required.begin(), required.end(), [&](TObjectRef r) {
    return std::find(actual.begin(), actual.end(), static_cast<T *>(r)) != actual.end();
  });
}
}  // namespace rules_class

TRU班级指定时间不排节连 *GRU班级指定时间不排节连 = nullptr;
TEVHaonao TRU班级指定时间不排节连::CalcEV(uint8_t 节连开头数) const { return Blocked(节连开头数); }
TEVHaonao TRU班级指定时间不排节连::CalcEVChange(int8_t 节连开头数Change) const {
  return BlockedChange(节连开头数Change);
}

TRU班级指定时间节连分布 *GRU班级指定时间节连分布 = nullptr;
TEVHaonao TRU班级指定时间节连分布::CalcEV(QChar Mode, float 要求值, uint8_t 实有节连数, float) const {
  return Distribution(Mode, 要求值, 实有节连数);
}

TRU班级指定周日节预排 *GRU班级指定周日节预排 = nullptr;
TEVHaonao TRU班级指定周日节预排::CalcEV(const TCourse *要求科目, std::span<const TObjectRef> 要求教师,
                                       const TElem *实排Elem) const {
  if (!要求科目 && 要求教师.empty()) RaiseRuleFault(*this, u"CalcEV"_s);
  if (!实排Elem) return {0, -1};
  const bool match = (!要求科目 || 要求科目 == 实排Elem->Course()) &&
                     (要求教师.empty() || rules_class::SameObjects(要求教师, 实排Elem->Teachers()));
  if (match) return {1, 0};
  return {0, -1};
}

TRU班级指定日节不排 *GRU班级指定日节不排 = nullptr;
TEVHaonao TRU班级指定日节不排::CalcEV(uint8_t 课数) const { return Blocked(课数); }
TEVHaonao TRU班级指定日节不排::CalcEVChange(int8_t 课数Change) const {
  return BlockedChange(课数Change);
}

TRU班级非法空课尽量少 *GRU班级非法空课尽量少 = nullptr;
// The totals are kept per lesson kind, and no single one of them is the rule's total: it
// answers 0 at both levels, and the dialogs show that 0 rather than a sum of the kinds. Its
// brief (正, 早 and 晚; 补 is not looked at) and its offending items are what show the
// free periods; a sum would also count 补, which the brief leaves out.
float TRU班级非法空课尽量少::GetHITO孬值(int, TYR) const { return 0.0f; }
// Negative when the illegal free periods outnumber the lessons still waiting.
TEVHaonao TRU班级非法空课尽量少::CalcEV(uint8_t 课数QQP, uint8_t 课数已排, uint8_t 非法空课数) const {
  const int b = 课数QQP - 课数已排 - 非法空课数;
  if (b < 0) return {b + 1.0, static_cast<double>(b)};
  return {1, 0};
}

TRU班级课性周期影响均衡 *GRU班级课性周期影响均衡 = nullptr;
TEVHaonao TRU班级课性周期影响均衡::CalcEV(const T周期影响波 &课性周期影响均衡, float SettledRatio) const {
  return Evenness(课性周期影响均衡.Calc波动率(), 0.1, 0.09, false, SettledRatio);
}

TRU班级课负周期影响均衡 *GRU班级课负周期影响均衡 = nullptr;
TEVHaonao TRU班级课负周期影响均衡::CalcEV(const T周期影响波 &课负周期影响波, float 班级课负SR) const {
  return Evenness(课负周期影响波.Calc波动率(), 0.3, 0.2, false, 班级课负SR);
}

TRU班级前后节互斥科目对 *GRU班级前后节互斥科目对 = nullptr;
// A registered pair is in its first course's map under the second: the task's list and
// the maps are kept together by the pair itself.
TEVHaonao TRU班级前后节互斥科目对::CalcEV(const TCourse *前科, const TCourse *后科) const {
  if (前科 && 后科 && 前科->后节排斥科目s().Contains(后科)) return {0, -1};
  return {1, 0};
}

TRU班级科目前后节次不相邻 *GRU班级科目前后节次不相邻 = nullptr;
// A pair whose gate is neither Y nor R asks nothing: satisfied.
TEVGeneral TRU班级科目前后节次不相邻::CalcEV(const TBan *Ban, const TCourse *前科,
                                            const TCourse *后科) const {
  if (Ban) {
    for (const TCmx *x : Ban->FCmx1s) {
      if (x->Course1() != 前科 || x->Course2() != 后科) continue;
      if (x->FRG.Level == EType::Y) return {0, -1, 0};
      if (x->FRG.Level == EType::R) return {0, 0, -1};
      break;
    }
  }
  return {1, 0, 0};
}

TRU班级科目一天半天不相容 *GRU班级科目一天半天不相容 = nullptr;
TEVHaonao TRU班级科目一天半天不相容::CalcEV(const TA12Array<int8_t> &科1科2课数) const {
  const int p = 科1科2课数[1] * 科1科2课数[2];
  return {1.0 - p, -static_cast<double>(p)};
}
