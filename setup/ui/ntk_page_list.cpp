/*
 * Keeps one table of the wizard's pages and runs their checks from it. Each entry holds plain
 * function pointers taken from one page class, so code using the table needs no page type. The
 * checks go in table order, because the later pages look up names the overall plan has put in the
 * model.
 */
#include "setup/ui/ntk_page_list.h"

#include "setup/ui/ntk_plan_page.h"
#include "setup/ui/ntk_settings_pages.h"
#include "setup/ui/ntk_time_rule_pages.h"

using namespace Qt::StringLiterals;

namespace ntk_page_list {
namespace {

template <class Page>
TNTKPageKind Kind(const QString &sheet, const QString &tab) {
  return TNTKPageKind{sheet, tab, [](QWidget *w) -> TNTKGrid * { return new Page(w); },
                      []() -> TNTKGrid * { return Page::Grid(); }, &Page::CheckTheGrid};
}

}  // namespace
}  // namespace ntk_page_list

const std::vector<TNTKPageKind> &NTKPageKinds() {
  using ntk_page_list::Kind;
  // The overall plan must stay first: CheckNTKGrids checks index 0 even without a live grid, and
  // skips the others then.
  static const std::vector<TNTKPageKind> kinds{
      Kind<TNTKGrid总体规划>(QString(), u"总体规划"_s),
      Kind<TNTKGrid班级设置>(u"班级设置"_s, u"班级设置"_s),
      Kind<TNTKGrid教师设置>(u"教师设置"_s, u"教师设置"_s),
      Kind<TNTKGrid班级指定时间预排课>(u"指定时间预排课"_s, u"指定时间预排课"_s),
      Kind<TNTKGrid科目指定时间不排课>(u"科目指定时间不排课"_s, u"科目指定时间不排课"_s),
      Kind<TNTKGrid班级指定时间不排课>(u"班级指定时间不排课"_s, u"班级指定时间不排课"_s),
      Kind<TNTKGrid教师指定时间不排课>(u"教师指定时间不排课"_s, u"教师指定时间不排课"_s),
  };
  return kinds;
}

bool CheckNTKGrids() {
  const std::vector<TNTKPageKind> &kinds = NTKPageKinds();
  for (size_t i = 0; i < kinds.size(); ++i) {
    // The overall plan is always checked: without its grid it says so.
    if (i > 0 && !kinds[i].Live()) continue;
    if (!kinds[i].CheckTheGrid()) return false;
  }
  return true;
}
