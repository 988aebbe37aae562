#pragma once
// Where the editors tell the workspace tab of the active task that a subject, class,
// teacher or venue is about to be deleted, so that the tab stops showing it first. The
// tab registers itself while it is the active one (SetActiveStudioHooks) and takes itself
// off when it closes or another tab becomes active; with no task tab registered there is
// nothing showing the object and nobody to tell.
class TBan;
class TCourse;
class TRes;
class TTeacher;

class TStudioDelHooks {
public:
  virtual ~TStudioDelHooks() = default;
  virtual void MNTDoBefore_CourseDel(TCourse *Course) = 0;
  virtual void MNTDoBefore_BanDel(TBan *Ban) = 0;
  virtual void MNTDoBefore_TeacherDel(TTeacher *Teacher) = 0;
  virtual void MNTDoBefore_ResDel(TRes *Res) = 0;
};

// Registers the active tab (not owned; nullptr for none) and returns the one before.
TStudioDelHooks *SetActiveStudioHooks(TStudioDelHooks *Hooks);
TStudioDelHooks *ActiveStudioHooks();

// Tell the registered tab, if there is one.
void StudioDoBefore_CourseDel(TCourse *Course);
void StudioDoBefore_BanDel(TBan *Ban);
void StudioDoBefore_TeacherDel(TTeacher *Teacher);
void StudioDoBefore_ResDel(TRes *Res);
