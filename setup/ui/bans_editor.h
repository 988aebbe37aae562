#pragma once
// TFMBans: the classes editor ("班级设置"): names, quick codes, priorities, grades,
// campuses, head teachers and highlight colours, listing the members of one class group
// at a time (all classes when opened).
#include "setup/ui/basic_editor.h"

class QMenu;
class TBan;
class TBanGroup;

class TFMBans : public TEntityEditor<TBan> {
public:
  explicit TFMBans(QWidget *Owner);

  // Lists the group's members; nothing when it is the group listed.
  void ShowGroup(TBanGroup *Group);
  TBanGroup *Group() const { return FGroup; }

  QMenu *pm名称 = nullptr;
  QMenu *pm突显 = nullptr;
  QMenu *pm快捷码 = nullptr;
  QMenu *pmImportance = nullptr;
  QMenu *pm年级 = nullptr;
  QMenu *pm校区 = nullptr;
  QMenu *pm班主任 = nullptr;

protected:
  bool AllItemsListed() const override;
  std::vector<TBan *> ListedItems() const override;
  void FillRow(int Row, TBan *Ban) override;

private:
  void BuildMenus();
  void cbGroupsChange();
  void SetGrade(int GradeIndex);
  void SetCampus(int CampusIndex);
  void ClearZhuren();
  void SetZhuren();

  TBanGroup *FGroup = nullptr;
};

// Shows the classes editor modally over Owner.
void ShowBansEditor(QWidget *Owner);
