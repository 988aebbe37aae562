/*
 * Turns what was counted or placed in a teacher's time slots into values, keeping no state between
 * calls. The pre-arranged rule compares placed elements through Matches and the stretch rule caps
 * its own count; the others delegate to the shared formulas. The globals start null and are filled
 * by the constructors, so a rule object must exist before anything is reached through them.
 */
#include "engine/rules/rules_teacher_time.h"

#include <algorithm>

#include "engine/rules/rule_formulas.h"
#include "engine/rules/rules_common.h"
#include "model/course.h"
#include "model/elem.h"

using namespace Qt::StringLiterals;
using namespace rule_formula;

namespace rules_teacher_time {
// The element matches what the cell asks: its course when one is asked, and exactly the
// asked classes (as many, every asked one among them) when classes are asked.
bool Matches(const TElem &e, const TCourse *course, std::span<const TObjectRef> bans) {
  // Courses and classes are compared by pointer identity, so an equal but separate object does not
  // match.
  if (course && course != e.Course()) return false;
  if (bans.empty()) return true;
  const std::vector<TBan *> &actual = e.Bans();
  if (actual.size() != bans.size()) return false;
  return std::all_of(bans.begin(), bans.end(), [&](TObjectRef b) {
    return std::find(actual.begin(), actual.end(), static_cast<TBan *>(b)) != actual.end();
  });
}
}  // namespace rules_teacher_time

TRU教师指定周日节预排 *GRU教师指定周日节预排 = nullptr;
TEVHaonao TRU教师指定周日节预排::CalcEV(const TCourse *要求科目, std::span<const TObjectRef> 要求班级,
                                       std::span<const TElem *const> 实排Elems) const {
  if (!要求科目 && 要求班级.empty()) RaiseRuleFault(*this, u"CalcEV"_s);
  // Returning early makes an empty slot cost one; the loop would find no misfit and give {0, 0}.
  if (实排Elems.empty()) return {0, -1};
  int matched = 0;
  int unmatched = 0;
  for (const TElem *e : 实排Elems) {
    if (e && rules_teacher_time::Matches(*e, 要求科目, 要求班级)) ++matched;
    else ++unmatched;
  }
  // Matches count once however many there are, while each misfit, a null entry included, costs
  // one: two matches and one misfit give {1, -1}.
  return {matched > 0 ? 1.0 : 0.0, -static_cast<double>(unmatched)};
}

TRU教师指定日节不排 *GRU教师指定日节不排 = nullptr;
TEVHaonao TRU教师指定日节不排::CalcEV(uint8_t 课数) const { return Blocked(课数); }
TEVHaonao TRU教师指定日节不排::CalcEVChange(int8_t 课数Change) const {
  return BlockedChange(课数Change);
}

TRU教师指定时间课数分布 *GRU教师指定时间课数分布 = nullptr;
TEVHaonao TRU教师指定时间课数分布::CalcEV(QChar Mode, float 要求值, uint8_t 实有课数, float) const {
  return Distribution(Mode, 要求值, 实有课数);
}

TRU教师同嫌课量上限 *GRU教师同嫌课量上限 = nullptr;
// The limit comes first here but second in the formula, so the arguments must stay swapped.
TEVHaonao TRU教师同嫌课量上限::CalcEV(uint8_t 上限课数, uint8_t 实有课数) const {
  return OverExcess(实有课数, 上限课数);
}

TRU教师单时课数禁超一 *GRU教师单时课数禁超一 = nullptr;
TEVHaonao TRU教师单时课数禁超一::CalcEV(uint8_t 课数) const { return AtMostOne(课数); }

TRU教师单趟课数上限 *GRU教师单趟课数上限 = nullptr;
TEVHaonao TRU教师单趟课数上限::CalcEV(uint8_t 单趟课数上限, uint8_t 单趟实有课数) const {
  // With a limit of 4, a run of 6 gives {4, -2} and a run of 3 gives {3, 0}.
  if (单趟实有课数 > 单趟课数上限)
    return {static_cast<double>(单趟课数上限), static_cast<double>(单趟课数上限 - 单趟实有课数)};
  return {static_cast<double>(单趟实有课数), 0};
}

TRU教师区间不多趟 *GRU教师区间不多趟 = nullptr;
TEVHaonao TRU教师区间不多趟::CalcEV(uint8_t 区间实有趟数) const { return AtMostOne(区间实有趟数); }

TRU教师单口课数上限 *GRU教师单口课数上限 = nullptr;
TEVHaonao TRU教师单口课数上限::CalcEV(uint8_t 单口课数上限, uint8_t 单口实有课数) const {
  return OverRatio(单口实有课数, 单口课数上限);
}

TRU教师单日课数上限 *GRU教师单日课数上限 = nullptr;
TEVHaonao TRU教师单日课数上限::CalcEV(uint8_t 单日课数当作上限, uint8_t 单日课数当作实有) const {
  return OverRatio(单日课数当作实有, 单日课数当作上限);
}

TRU教师指定日节互斥 *GRU教师指定日节互斥 = nullptr;
TEVHaonao TRU教师指定日节互斥::CalcEV(int8_t 出席人数) const { return AtMostOne(出席人数); }
