/*
 * Builds the rule set once at start-up and frees it at the end. ZoRulesInitialize takes a list of
 * new rule objects, checks it row by row against the catalogue, moves the objects into a manager
 * and only then publishes that manager in GRuleManager. List order is the link between the two
 * sides: position i here must answer from row i there.
 */
#include "engine/rules/rule_registry.h"

#include <memory>
#include <vector>

#include "common/rule_manager.h"
#include "common/zo_fault.h"
#include "engine/rules/rule_catalogue.h"
#include "engine/rules/rules_class.h"
#include "engine/rules/rules_course.h"
#include "engine/rules/rules_resource.h"
#include "engine/rules/rules_teacher_day.h"
#include "engine/rules/rules_teacher_time.h"

namespace {
// One object of each rule class, in registration order.
std::vector<std::unique_ptr<TRule>> NewRuleObjects() {
  std::vector<std::unique_ptr<TRule>> rules;
  rules.reserve(43);
  // The order of these calls is checked, not free. TRU班级指定时间不排节连, for example, constructs itself
  // with number 3 and is pushed third, so it sits at index 2 and must answer from rows[2]. Adding,
  // dropping or swapping a line needs the same change in the catalogue.
  rules.push_back(std::make_unique<TRU科目单时班数上限>());
  rules.push_back(std::make_unique<TRU科目指定日节不排>());
  rules.push_back(std::make_unique<TRU班级指定时间不排节连>());
  rules.push_back(std::make_unique<TRU课素时区分布>());
  rules.push_back(std::make_unique<TRU班级指定时间节连分布>());
  rules.push_back(std::make_unique<TRU课素不得非法连堂>());
  rules.push_back(std::make_unique<TRU课素周期影响均衡>());
  rules.push_back(std::make_unique<TRU课素一天半天不多堂>());
  rules.push_back(std::make_unique<TRU课素一周安排天数>());
  rules.push_back(std::make_unique<TRU课素一天安排节数上限>());
  rules.push_back(std::make_unique<TRU课素一天安排节数下限>());
  rules.push_back(std::make_unique<TRU班级指定周日节预排>());
  rules.push_back(std::make_unique<TRU班级指定日节不排>());
  rules.push_back(std::make_unique<TRU班级非法空课尽量少>());
  rules.push_back(std::make_unique<TRU班级课性周期影响均衡>());
  rules.push_back(std::make_unique<TRU班级课负周期影响均衡>());
  rules.push_back(std::make_unique<TRU班级前后节互斥科目对>());
  rules.push_back(std::make_unique<TRU班级科目前后节次不相邻>());
  rules.push_back(std::make_unique<TRU班级科目一天半天不相容>());
  rules.push_back(std::make_unique<TRU教师指定周日节预排>());
  rules.push_back(std::make_unique<TRU教师指定日节不排>());
  rules.push_back(std::make_unique<TRU教师指定时间课数分布>());
  rules.push_back(std::make_unique<TRU教师同嫌课量上限>());
  rules.push_back(std::make_unique<TRU教师单时课数禁超一>());
  rules.push_back(std::make_unique<TRU教师单趟课数上限>());
  rules.push_back(std::make_unique<TRU教师区间不多趟>());
  rules.push_back(std::make_unique<TRU教师单口课数上限>());
  rules.push_back(std::make_unique<TRU教师单日课数上限>());
  rules.push_back(std::make_unique<TRU教师正课进度对齐>());
  rules.push_back(std::make_unique<TRU教师同组正课一天不多头>());
  rules.push_back(std::make_unique<TRU教师有课口数多少>());
  rules.push_back(std::make_unique<TRU教师有课日数多少>());
  rules.push_back(std::make_unique<TRU教师有课日课数尽量均衡>());
  rules.push_back(std::make_unique<TRU教师一天不多口>());
  rules.push_back(std::make_unique<TRU教师饭从容>());
  rules.push_back(std::make_unique<TRU教师一天不多强备课组>());
  rules.push_back(std::make_unique<TRU教师一天半天不多校>());
  rules.push_back(std::make_unique<TRU教师一天之内课时跨度上限>());
  rules.push_back(std::make_unique<TRU教师周末周首不都有课>());
  rules.push_back(std::make_unique<TRU教师主科所教各班连上>());
  rules.push_back(std::make_unique<TRU资源指定日节不排>());
  rules.push_back(std::make_unique<TRU资源单时用量不超限>());
  rules.push_back(std::make_unique<TRU教师指定日节互斥>());
  return rules;
}
}  // namespace

void ZoRulesInitialize() {
  // A repeated call keeps the existing manager; building a second set would make the constructors
  // overwrite the per-class globals.
  if (GRuleManager) return;
  auto manager = std::make_unique<TRuleManager>();
  std::vector<std::unique_ptr<TRule>> rules = NewRuleObjects();
  // Each object answers from the catalogue row of its registration position.
  const std::span<const TRuleRow> rows = RuleCatalogue();
  // Sizes are compared first because the loop indexes rows with the positions of rules.
  if (rules.size() != rows.size()) ZoRaise(QStringLiteral("ZoRulesInitialize"));
  for (size_t i = 0; i < rules.size(); ++i)
    if (&static_cast<const TCatalogueRule &>(*rules[i]).Row() != &rows[i])
      ZoRaise(QStringLiteral("ZoRulesInitialize"));
  // Ownership moves to the manager here, leaving null pointers behind in the local vector.
  for (auto &rule : rules) manager->AddRule(std::move(rule));
  GRuleManager = std::move(manager);
}

// The pointer is null afterwards, so a later ZoRulesInitialize builds a new set.
void ZoRulesFinalize() { GRuleManager.reset(); }
