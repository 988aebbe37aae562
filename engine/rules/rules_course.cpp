#include "engine/rules/rules_course.h"

#include "engine/rules/rule_formulas.h"

using namespace rule_formula;

TRU科目单时班数上限 *GRU科目单时班数上限 = nullptr;
TEVHaonao TRU科目单时班数上限::CalcEV(uint16_t 班数, uint16_t 班数上限) const {
  return OverRatio(班数, 班数上限);
}

TRU科目指定日节不排 *GRU科目指定日节不排 = nullptr;
TEVHaonao TRU科目指定日节不排::CalcEV(uint8_t 课数) const { return Blocked(课数); }
TEVHaonao TRU科目指定日节不排::CalcEVChange(int8_t 课数Change) const {
  return BlockedChange(课数Change);
}

TRU课素时区分布 *GRU课素时区分布 = nullptr;
TEVHaonao TRU课素时区分布::CalcEV(QChar Mode, float 要求值, uint8_t 实有课数, float) const {
  return Distribution(Mode, 要求值, 实有课数);
}

TRU课素不得非法连堂 *GRU课素不得非法连堂 = nullptr;
TEVHaonao TRU课素不得非法连堂::CalcEV(uint8_t 应有堂数, uint8_t 实有堂数) const {
  return {static_cast<double>(实有堂数), static_cast<double>(实有堂数 - 应有堂数)};
}

TRU课素周期影响均衡 *GRU课素周期影响均衡 = nullptr;
TEVHaonao TRU课素周期影响均衡::CalcEV(const T周期影响波 &课数周期影响波, float 课素课数SR) const {
  return Evenness(课数周期影响波.Calc波动率(), 0.085, 0.05, true, 课素课数SR);
}

TRU课素一天半天不多堂 *GRU课素一天半天不多堂 = nullptr;
// Every block counts, whatever its size: j is the number of blocks.
TEVHaonao TRU课素一天半天不多堂::CalcEV(std::span<const uint8_t> 各堂课数序列) const {
  int total = 0;
  for (const uint8_t c : 各堂课数序列) total += c;
  return Spread(static_cast<int>(各堂课数序列.size()), total);
}

TRU课素一周安排天数 *GRU课素一周安排天数 = nullptr;
// The surplus is undamped: a partly placed subject already taught on too many days is
// judged the more severely (1/SR). Nothing placed has no surplus to judge, so a settled
// ratio of 0 leaves the value as it is.
TEVHaonao TRU课素一周安排天数::CalcEV(uint8_t 要求安排日数, uint8_t 实计安排日数,
                                    std::span<const uint8_t> 实计安排日课数序列,
                                    float SR课素正课数) const {
  const float SR = SR课素正课数;
  if (实计安排日数 < 要求安排日数) return Shortfall(实计安排日数, 要求安排日数, SR);
  if (实计安排日数 == 要求安排日数) return {SR, 0};
  TEVHaonao v = Surplus(实计安排日数, 要求安排日数, 实计安排日课数序列, SR);
  if (SR < 1 && SR > 0) v.Scale(1.0 / SR);
  return v;
}

TRU课素一天安排节数上限 *GRU课素一天安排节数上限 = nullptr;
TEVHaonao TRU课素一天安排节数上限::CalcEV(uint8_t 上限, uint8_t 实计) const {
  return OverRatio(实计, 上限);
}

TRU课素一天安排节数下限 *GRU课素一天安排节数下限 = nullptr;
TEVHaonao TRU课素一天安排节数下限::CalcEV(uint8_t 下限, uint8_t 实计) const {
  return UnderRatio(实计, 下限);
}
