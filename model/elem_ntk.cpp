// Plan items from the new-task wizard's model: one item per class and subject whose cell
// has lessons, for that one class, with the cell's teachers and no venue needs.
#include "model/ban.h"
#include "model/calendar.h"
#include "model/course.h"
#include "model/coursub.h"
#include "model/elem.h"
#include "model/teacher.h"
#include "setup/ntk_model.h"

using namespace Qt::StringLiterals;

TElem::TSeedInfo TElem::TSeedInfo::Create(int NTKBanIndex, int NTKCourseIndex) {
  const TNTKBCAbout &r = TNTKO::Current().BCAbouts(NTKBanIndex, NTKCourseIndex);
  TSeedInfo s = CreateEmpty();
  s.Course = TCourse::GetItem(r.Course->Name);
  s.Coursub = r.Coursub() ? TCoursub::GetItem(r.Coursub()->Name()) : nullptr;
  s.Bans = {TBan::GetItem(r.Ban->Name)};
  s.Teachers = TTeacher::ToItemArray(r.Teachers());
  for (QType q : AllQTypes) {
    s.课节数[q] = r.一周节数()[q];
    s.课多节连数[q][2] = r.二节连课次数()[q];
  }
  s.RG一天半天不多堂 = s.CalcRG一天半天不多堂Default();
  return s;
}

namespace {

// The wizard's pages refuse these counts already; a model from elsewhere (a wizard file)
// must not build a task its document reader would refuse either.
void CheckNTKCounts(const TElem::TSeedInfo &s) {
  const QString item = s.Course->Name() + u"("_s + s.Bans.front()->Name() + u")"_s;
  for (QType q : AllQTypes) {
    const TWArray<int> &weeks = s.课节数[q].Seprs;
    TError2 err;
    if (!TElem::CheckWeekCountsHeld(item, q, std::vector<int64_t>(weeks.begin(), weeks.end()), err))
      ZoRaise(err.Text());
  }
}

}  // namespace

void TElem::CreateItemsNTK() {
  const TNTKO &m = TNTKO::Current();
  for (int i = 0; i < m.Bans().Count(); ++i)
    for (int j = 0; j < m.Courses().Count(); ++j)
      if (m.BCAbouts(i, j).Check有课()) {
        const TSeedInfo s = TSeedInfo::Create(i, j);
        CheckNTKCounts(s);
        new TElem(s);
      }
}
