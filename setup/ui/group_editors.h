#pragma once
// The class groups editor (TFMBanGroups, "班级组") and the teacher groups editor
// (TFMTeacherGroups, "教师组"): the task's groups with their members; custom groups are
// created, filled and deleted here, built-in ones only viewed.
#include <QDialog>
#include <functional>
#include <vector>

class QLabel;
class QMenu;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

class TFMGroupsBase : public QDialog {
public:
  QLabel *lbTitle = nullptr;
  QTreeWidget *lv = nullptr;
  QMenu *pm = nullptr;
  QPushButton *btnNew = nullptr;
  QPushButton *btnMembers = nullptr;
  QPushButton *btnDel = nullptr;
  QPushButton *btnExit = nullptr;

protected:
  TFMGroupsBase(QWidget *Owner, const QString &Title);
  // Fills the list; called by the derived constructor once it is complete.
  void Start();
  QTreeWidgetItem *AddRow(void *Group);
  void *RowGroup(QTreeWidgetItem *Row) const;

  virtual std::vector<void *> Groups() const = 0;
  virtual QString GroupName(void *Group) const = 0;
  virtual QString MemberNames(void *Group) const = 0;
  virtual void btnNewClick() = 0;
  virtual void btnMembersClick() = 0;
  virtual void btnDelClick() = 0;
  // Runs a handler; a fault is shown and the rows are read from the task again.
  void Guard(const std::function<void()> &Handler);
  void ReloadRows();
};

class TFMTeacherGroups : public TFMGroupsBase {
public:
  explicit TFMTeacherGroups(QWidget *Owner);

protected:
  std::vector<void *> Groups() const override;
  QString GroupName(void *Group) const override;
  QString MemberNames(void *Group) const override;
  void btnNewClick() override;
  void btnMembersClick() override;
  void btnDelClick() override;
};

class TFMBanGroups : public TFMGroupsBase {
public:
  explicit TFMBanGroups(QWidget *Owner);

protected:
  std::vector<void *> Groups() const override;
  QString GroupName(void *Group) const override;
  QString MemberNames(void *Group) const override;
  void btnNewClick() override;
  void btnMembersClick() override;
  void btnDelClick() override;
};

void ShowTeacherGroupsEditor(QWidget *Owner);
void ShowBanGroupsEditor(QWidget *Owner);
