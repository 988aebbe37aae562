/*
 * Keeps one program-wide pointer to the active hook object and forwards the notices about deleting
 * a course, class, teacher or venue to it; while none is set, they do nothing.
 */
#include "workspace/studio_hooks.h"

namespace studio_hooks {
namespace {

TStudioDelHooks *GActive = nullptr;

}  // namespace
}  // namespace studio_hooks

// Returns the former hooks so that the caller can put them back; null switches forwarding off.
TStudioDelHooks *SetActiveStudioHooks(TStudioDelHooks *Hooks) {
  TStudioDelHooks *before = studio_hooks::GActive;
  studio_hooks::GActive = Hooks;
  return before;
}

TStudioDelHooks *ActiveStudioHooks() { return studio_hooks::GActive; }

void StudioDoBefore_CourseDel(TCourse *Course) {
  if (TStudioDelHooks *h = studio_hooks::GActive) h->MNTDoBefore_CourseDel(Course);
}

void StudioDoBefore_BanDel(TBan *Ban) {
  if (TStudioDelHooks *h = studio_hooks::GActive) h->MNTDoBefore_BanDel(Ban);
}

void StudioDoBefore_TeacherDel(TTeacher *Teacher) {
  if (TStudioDelHooks *h = studio_hooks::GActive) h->MNTDoBefore_TeacherDel(Teacher);
}

void StudioDoBefore_ResDel(TRes *Res) {
  if (TStudioDelHooks *h = studio_hooks::GActive) h->MNTDoBefore_ResDel(Res);
}
