#include "engine/rules/rules_teacher_day.h"

#include "common/cycle_wave.h"
#include "engine/rules/rule_formulas.h"
#include "engine/rules/rules_common.h"
#include "model/calendar.h"
#include "model/inst.h"

using namespace Qt::StringLiterals;
using namespace rule_formula;

namespace rules_teacher_day {

// Days or half-days taught against the wanted number b, by the gate's mode. "=" has no
// formula of its own: below b it is judged as "≥", from b on as "≤" (the two agree at b).
TEVHaonao CountOfDays(QChar Mode, uint8_t b, uint8_t a, std::span<const uint8_t> s, float SR) {
  switch (Mode.unicode()) {
    case u'≤': return Surplus(a, b, s, SR);
    case u'≥': return Shortfall(a, b, SR);
    case u'=': return a < b ? Shortfall(a, b, SR) : Surplus(a, b, s, SR);
    default: return {1, 0};
  }
}

// The weight a break adds to the span of the periods around it.
double BreakWeight(TJianKind k) {
  switch (k) {
    case TJianKind::jk午间: return 1.5;
    case TJianKind::jk晚间: return 2;
    case TJianKind::jk大间: return 0.5;
    case TJianKind::jk无间: break;
  }
  return 0;
}

template <class T>
std::span<const T> SpanOf(const TCalArray<T> &a) {
  return a.empty() ? std::span<const T>() : std::span<const T>(&a[0], static_cast<size_t>(a.size()));
}

const TCalen &CalenOf(const TRule &rule) {
  if (!GInst || !GInst->FCalen) RaiseRuleFault(rule, u"CalcEV"_s);
  return *GInst->FCalen;
}

}  // namespace rules_teacher_day

TRU教师正课进度对齐 *GRU教师正课进度对齐 = nullptr;
TEVHaonao TRU教师正课进度对齐::CalcEV(int16_t 进度节连积数至少差值, int16_t 进度节连积数实计差值) const {
  const int c = 进度节连积数至少差值 <= 进度节连积数实计差值 ? 进度节连积数实计差值 - 进度节连积数至少差值 : 0;
  return {1.0 - c, -static_cast<double>(c)};
}

TRU教师同组正课一天不多头 *GRU教师同组正课一天不多头 = nullptr;
TEVHaonao TRU教师同组正课一天不多头::CalcEV(const TWArray<TDArray<T课头Array<uint8_t>>> &TPG各天各头路数) const {
  TEVHaonao sum;
  for (const TDArray<T课头Array<uint8_t>> &week : TPG各天各头路数)
    for (const T课头Array<uint8_t> &day : week) sum = sum + SpreadOfNonZero(rules_teacher_day::SpanOf(day));
  return sum;
}

TRU教师有课口数多少 *GRU教师有课口数多少 = nullptr;
TEVHaonao TRU教师有课口数多少::CalcEV(uint8_t 要求有课口数, uint8_t 实计有课口数,
                                    std::span<const uint8_t> 实计有课口课数序列, QChar Mode,
                                    float SR教师课数当作) const {
  return rules_teacher_day::CountOfDays(Mode, 要求有课口数, 实计有课口数, 实计有课口课数序列, SR教师课数当作);
}

TRU教师有课日数多少 *GRU教师有课日数多少 = nullptr;
TEVHaonao TRU教师有课日数多少::CalcEV(uint8_t 要求有课日数, uint8_t 实计有课日数,
                                    std::span<const uint8_t> 实计有课日课数序列, QChar Mode,
                                    float SR教师课数当作) const {
  return rules_teacher_day::CountOfDays(Mode, 要求有课日数, 实计有课日数, 实计有课日课数序列, SR教师课数当作);
}

TRU教师有课日课数尽量均衡 *GRU教师有课日课数尽量均衡 = nullptr;
TEVHaonao TRU教师有课日课数尽量均衡::CalcEV(uint8_t 有课日数当作, std::span<const uint8_t> 有课日课数序列当作,
                                        float SR教师课数当作) const {
  const float v = 有课日数当作 <= 1 ? 0.0f : CalcVolatilityOfBytes(有课日课数序列当作, 有课日数当作);
  return Evenness(v, 0.3, 0.2, true, SR教师课数当作);
}

TRU教师一天不多口 *GRU教师一天不多口 = nullptr;
TEVHaonao TRU教师一天不多口::CalcEV(uint8_t 上半天课数, uint8_t 下半天课数) const {
  const uint8_t halves[] = {上半天课数, 下半天课数};
  return SpreadOfNonZero(std::span<const uint8_t>(halves));
}

TRU教师饭从容 *GRU教师饭从容 = nullptr;
TEVHaonao TRU教师饭从容::CalcEV(uint8_t 前课数, uint8_t 后课数) const {
  if (前课数 != 0 && 后课数 != 0) return {0, -1};
  return {1, 0};
}

TRU教师一天不多强备课组 *GRU教师一天不多强备课组 = nullptr;
TEVHaonao TRU教师一天不多强备课组::CalcEV(std::span<const int8_t> 强备课各组正课数) const {
  return SpreadOfPositive(强备课各组正课数);
}

TRU教师一天半天不多校 *GRU教师一天半天不多校 = nullptr;
TEVHaonao TRU教师一天半天不多校::CalcEV(std::span<const uint8_t> 各校区课数) const {
  return SpreadOfNonZero(各校区课数);
}

TRU教师一天之内课时跨度上限 *GRU教师一天之内课时跨度上限 = nullptr;
TEVHaonao TRU教师一天之内课时跨度上限::CalcEV(std::span<const int8_t> hArray课数, int8_t 跨距上限) const {
  return CalcEV(hArray课数, 跨距上限, rules_teacher_day::SpanOf(rules_teacher_day::CalenOf(*this).JArray_JianKind()));
}

// A break the calendar does not list (a day longer than its breaks) adds nothing.
TEVHaonao TRU教师一天之内课时跨度上限::CalcEV(std::span<const int8_t> hArray课数, int8_t 跨距上限,
                                            std::span<const TJianKind> 间类) const {
  int first = -1;
  int last = -1;
  for (size_t h = 0; h < hArray课数.size(); ++h) {
    if (hArray课数[h] == 0) continue;
    if (first < 0) first = static_cast<int>(h);
    last = static_cast<int>(h);
  }
  if (first < 0) return {1, 0};
  double span = last - first + 1;
  for (int i = first; i < last; ++i)
    if (static_cast<size_t>(i) < 间类.size()) span += rules_teacher_day::BreakWeight(间类[static_cast<size_t>(i)]);
  return OverRatio(span, 跨距上限);
}

TRU教师周末周首不都有课 *GRU教师周末周首不都有课 = nullptr;
TEVHaonao TRU教师周末周首不都有课::CalcEV(const TWArray<TDArray<uint8_t>> &WADA课数) const {
  const TCalen &c = rules_teacher_day::CalenOf(*this);
  return CalcEV(WADA课数, c.DayIndex正课日First(), c.DayIndex正课日Last());
}

// Each week's last regular day pairs with the next week's first, the cycle wrapping: one
// pair in a one-week cycle, two in a two-week cycle, added field by field.
TEVHaonao TRU教师周末周首不都有课::CalcEV(const TWArray<TDArray<uint8_t>> &WADA课数, int 正课日First,
                                        int 正课日Last) const {
  const int weeks = WADA课数.size();
  const auto count = [&](int w, int d) -> int {
    const TDArray<uint8_t> &days = WADA课数[w];
    return d >= 0 && d < days.size() ? days[d] : 0;
  };
  TEVHaonao sum;
  for (int w = 0; w < weeks; ++w) {
    const uint8_t pair[] = {static_cast<uint8_t>(count(w, 正课日Last)),
                            static_cast<uint8_t>(count((w + 1) % weeks, 正课日First))};
    sum = sum + SpreadOfNonZero(std::span<const uint8_t>(pair));
  }
  return sum;
}

TRU教师主科所教各班连上 *GRU教师主科所教各班连上 = nullptr;
// No evaluation formula exists for this rule: the evaluation tree scores it nowhere and
// the delta tree gives it no change in any move. So its totals and every move's change
// are 0, no move changes its trend, and it lists no offending item.
float TRU教师主科所教各班连上::GetVITO错值(TVITO *, int) const { return 0.0f; }
float TRU教师主科所教各班连上::GetHITO孬值(int, TYR) const { return 0.0f; }
void TRU教师主科所教各班连上::GetNaoHITEMs_NoParted(TArrayEx<TEReportItem> &) const {}
bool TRU教师主科所教各班连上::TryGetVITO黄红变化趋势ID(TVITO *, TEQ黄红变化趋势 &) const { return false; }
