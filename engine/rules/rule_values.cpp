/*
 * Turns a rule number and part into a reference to the value that holds its result, and looks up a
 * part's settings. One macro switch is expanded twice, over the totals and over a move's changes,
 * so both lookups share the same numbering and colour levels. The references point into the tree
 * passed in and copy nothing, so they are valid only while that tree lives. Settings are returned
 * as copies instead.
 */
#include "engine/rules/rule_values.h"

#include "common/zo_fault.h"
#include "engine/hito/hito.h"
#include "engine/vito/vito.h"
#include "model/inst.h"
#include "model/rule_settings.h"

using namespace Qt::StringLiterals;

namespace rule_values {

// The level stays eNull because a three-field value already separates yellow from red.
TRuleValueRef G(const TEVGeneral &v) { return {&v, nullptr, EType::eNull}; }
TRuleValueRef H(const TEVHaonao &v, EType level) { return {nullptr, &v, level}; }

// Picks an element by its position from begin(), counting from 0. With four elements, parts 0 to 3
// are accepted and 4 raises; a negative part is refused before any access.
template <class A>
auto &Part(A &a, int part) {
  if (part < 0 || part >= static_cast<int>(a.size())) ZoRaise(u"RuleValue"_s);
  return a.begin()[part];
}

}  // namespace rule_values

// One switch for both trees: a total's change field is the total's name + "Change".
#define ZO_RULE_VALUE_SWITCH(X, S, NAQ)                                             \
  using namespace rule_values;                                                       \
  constexpr EType Y = EType::Y;                                                      \
  constexpr EType R = EType::R;                                                      \
  switch (Number) {                                                                  \
    case 1: return G(X.EV科目单时班数上限##S);                                       \
    case 2: return G(X.EV科目指定日节不排##S);                                       \
    case 3: return G(X.EV班级指定时间不排节连##S);                                   \
    case 4: return G(Part(X.EV班科时区分布##S, Part_));                              \
    case 5: return G(X.EV班级指定时间节连分布##S);                                   \
    case 6: return H(X.EV课素不得非法连堂##S, R);                                    \
    case 7: return H(X.EV课素课值周期影响均衡##S, Y);                                \
    case 8: return G(X.EV课素一天半天不多堂##S);                                     \
    case 9: return H(X.EV课素一周安排天数##S, R);                                    \
    case 10: return H(X.EV课素一天安排节数上限##S, R);                               \
    case 11: return H(X.EV课素一天安排节数下限##S, R);                               \
    case 12: return H(X.EV班级指定周日节预排##S, R);                                 \
    case 13: return G(X.EV班级指定日节不排##S);                                      \
    case 14: return H(X.EV班级非法空课尽量少##S NAQ, Y);                             \
    case 15: return H(Part(X.EV班级课性周期影响均衡##S, Part_), Y);                  \
    case 16: return H(X.EV班级课负周期影响均衡##S, Y);                               \
    case 17: return H(X.EV班级前后节互斥科目对##S, Y);                               \
    case 18: return G(X.EV班级科目前后节次不相邻##S);                                \
    case 19: return G(X.EV班级科目一天半天不相容##S);                                \
    case 20: return H(X.EV教师指定周日节预排##S, R);                                 \
    case 21: return G(X.EV教师指定日节不排##S);                                      \
    case 22: return G(X.EV教师指定时间课数分布##S);                                  \
    case 23: return G(X.EV教师同嫌课量上限##S);                                      \
    case 24: return H(X.EV教师单时课数禁超一##S, R);                                 \
    case 25: return G(X.EV教师单趟课数上限##S);                                      \
    case 26: return G(X.EV教师区间不多趟##S);                                        \
    case 27: return G(X.EV教师单口课数上限##S);                                      \
    case 28: return G(X.EV教师单日课数上限##S);                                      \
    case 29: return H(X.EV教师正课进度对齐##S, R);                                   \
    case 30: return H(X.EV教师同组正课一天不多头##S, R);                             \
    case 31: return G(X.EV教师有课口数多少##S);                                      \
    case 32: return G(X.EV教师有课日数多少##S);                                      \
    case 33: return H(X.EV教师有课日课数尽量均衡##S, Y);                             \
    case 34: return G(X.EV教师一天不多口##S);                                        \
    case 35: return G(Part(X.EV教师饭从容##S, Part_));                               \
    case 36: return G(X.EV教师一天不多强备课组##S);                                  \
    case 37: return G(X.EV教师一天半天不多校##S);                                    \
    case 38: return G(X.EV教师一天之内课时跨度上限##S);                              \
    case 39: return G(X.EV教师周末周首不都有课##S);                                  \
    case 40: return H(X.EV教师主科所教各班连上##S, R);                               \
    case 41: return G(X.EV资源指定日节不排##S);                                      \
    case 42: return G(X.EV资源单时用量不超限##S);                                    \
    case 43: return G(X.EV教师指定日节互斥##S);                                      \
  }                                                                                  \
  ZoRaise(u"RuleValue"_s);

// Part_ selects an element for rules 4, 15 and 35; the methods in rule_reports run CheckRulePart
// before they call. Q matters for rule 14 alone: with QType::早 it gives that kind's total at level
// Y.
TRuleValueRef RuleTotalRef(const THITOTotals &t, int Number, int Part_, QType Q) {
  // The empty second argument leaves the field names as they stand. A number without a case drops
  // out of the switch to the ZoRaise that ends the macro.
  ZO_RULE_VALUE_SWITCH(t, , [Q])
}

// Number 15 with part 2 gives the third element of EV班级课性周期影响均衡Change at level Y. The last macro
// argument is empty, so rule 14's change is read as one value, not per lesson kind.
TRuleValueRef RuleChangeRef(const TVITOChanges &c, int Number, int Part_) {
  ZO_RULE_VALUE_SWITCH(c, Change, )
}

#undef ZO_RULE_VALUE_SWITCH

TRuleSettingPart RuleSettingOf(const TRule &Rule, int PartIndex) {
  // The negative index has to be refused here, since partOf tests the upper bound alone and then
  // casts to size_t.
  if (!GInst || PartIndex < 0) ZoRaise(u"RuleSetting"_s);
  auto it = GInst->FRUSettings.find(Rule.RuleClass());
  // Returns the part by value, so the result does not depend on the vector it was read from.
  auto partOf = [PartIndex](const std::vector<TRuleSettingPart> &parts) {
    if (PartIndex >= static_cast<int>(parts.size())) ZoRaise(u"RuleSetting"_s);
    return parts[static_cast<size_t>(PartIndex)];
  };
  // The choice is made for the rule as a whole. If the task holds two parts for it and PartIndex
  // is 2, this raises instead of taking part 2 from the defaults.
  return it != GInst->FRUSettings.end() ? partOf(it->second) : partOf(DefaultRuleSetting(Rule));
}
