/*
 * Builds and removes the rows of the four time-rule tables. A table's Add checks the head and
 * creates the row, whose constructor sizes its grid from the current model's calendar and then
 * registers it with the table. Grids are sized once, so the day, period and week counts must be
 * final before the first row is added.
 */
#include "setup/ntk_tables.h"

#include "setup/ntk_model.h"

namespace {

// Days and periods of the model's calendar, which every row grid spans.
int Days() { return TNTKO::Current().Timaking.Fddnum; }
int Periods() { return TNTKO::Current().Timaking.F一天节数Total; }
int Weeks() { return TNTKO::Current().Timaking.F周数; }

// With 5 days of 8 periods this gives 5 lists of 8 levels. Current raises when no model exists, so
// a row cannot be built without one.
TDArray<THArray<TGYR>> NewLevelGrid() { return TCalShapeDH::NewArray<TGYR>(Days(), Periods()); }

}  // namespace

// ---- rows ----

TNTK班级指定时间预排课Subiao::TNTK班级指定时间预排课Subiao(
    TNTKCollection<TNTK班级指定时间预排课Subiao> &owner, const QString &head)
    : BanX(head),
      DAHAWArray(TCalShape<TCalLevelD, TCalLevelH, TCalLevelW>::NewArray<TNTK预排WDHString>(
          Days(), Periods(), Weeks())),
      FOwner(owner) {
  // Registering comes last, when the head and grid are complete, so the table does not list a
  // half-built row.
  owner.Register(this, BanX);
}

// The head is still alive in the destructor body, so the row can be found under the name it
// registered with.
TNTK班级指定时间预排课Subiao::~TNTK班级指定时间预排课Subiao() { FOwner.Unregister(this, BanX); }

TNTK科目指定时间不排课Subiao::TNTK科目指定时间不排课Subiao(
    TNTKCollection<TNTK科目指定时间不排课Subiao> &owner, const QString &head)
    : CourseX(head), DAHArray_GYR(NewLevelGrid()), FOwner(owner) {
  owner.Register(this, CourseX);
}

TNTK科目指定时间不排课Subiao::~TNTK科目指定时间不排课Subiao() { FOwner.Unregister(this, CourseX); }

TNTK班级指定时间不排课Subiao::TNTK班级指定时间不排课Subiao(
    TNTKCollection<TNTK班级指定时间不排课Subiao> &owner, const QString &head)
    : BanX(head), DAHArray_GYR(NewLevelGrid()), FOwner(owner) {
  owner.Register(this, BanX);
}

TNTK班级指定时间不排课Subiao::~TNTK班级指定时间不排课Subiao() { FOwner.Unregister(this, BanX); }

TNTK教师指定时间不排课Subiao::TNTK教师指定时间不排课Subiao(
    TNTKCollection<TNTK教师指定时间不排课Subiao> &owner, const QString &head)
    : TeacherX(head), DAHArray_GYR(NewLevelGrid()), FOwner(owner) {
  owner.Register(this, TeacherX);
}

TNTK教师指定时间不排课Subiao::~TNTK教师指定时间不排课Subiao() { FOwner.Unregister(this, TeacherX); }

// ---- tables ----

TNTK班级指定时间预排课Subiao *TNTK班级指定时间预排课::Add(const QString &head) {
  // Checked before the row is allocated, so a repeated head raises with nothing to undo. The
  // returned pointer is for use only; the table keeps the row.
  CheckNameFree(head);
  return new TNTK班级指定时间预排课Subiao(*this, head);
}

TNTK科目指定时间不排课Subiao *TNTK科目指定时间不排课::Add(const QString &head) {
  CheckNameFree(head);
  return new TNTK科目指定时间不排课Subiao(*this, head);
}

TNTK班级指定时间不排课Subiao *TNTK班级指定时间不排课::Add(const QString &head) {
  CheckNameFree(head);
  return new TNTK班级指定时间不排课Subiao(*this, head);
}

TNTK教师指定时间不排课Subiao *TNTK教师指定时间不排课::Add(const QString &head) {
  CheckNameFree(head);
  return new TNTK教师指定时间不排课Subiao(*this, head);
}
