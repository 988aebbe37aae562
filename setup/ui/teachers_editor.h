#pragma once
// TFMTeachers: the teachers editor ("教师设置"): names, quick codes, priorities, highlight
// colours and each teacher's own settings of the teacher rules, one rule setting per
// column. A click on a rule column's title opens its menu for every listed teacher at
// once; the listed teachers are the members of the chosen teacher group, filtered.
#include <functional>
#include <vector>

#include "setup/ui/basic_editor.h"

class QMenu;
class QPushButton;
class TRule;
class TTeacher;
class TTeacherGroup;
struct TRuleGate;

class TFMTeachers : public TEntityEditor<TTeacher> {
public:
  explicit TFMTeachers(QWidget *Owner);

  // Lists the group's members; nothing when it is the group listed.
  void ShowGroup(TTeacherGroup *Group);
  TTeacherGroup *Group() const { return FGroup; }

  QLabel *lbHint = nullptr;
  QPushButton *btn排序 = nullptr;
  QMenu *pm排序 = nullptr;
  QMenu *pm名称 = nullptr;
  QMenu *pm突显 = nullptr;
  QMenu *pm快捷码 = nullptr;
  QMenu *pmImportance = nullptr;

  // -1 when the last menu was opened from a title, else the row's teacher's list index.
  int FpmTaget = -1;

  // One rule column: its field, the teacher's gate it shows and the rule that names the
  // gate's texts.
  struct TRuleColumn {
    QString Field;
    QString Title;
    int Width = 100;
    QString MenuName;
    TRuleGate &(*Gate)(TTeacher &) = nullptr;
    const TRule *(*Rule)() = nullptr;
    QMenu *Menu = nullptr;
  };
  const std::vector<TRuleColumn> &RuleColumns() const { return FRuleColumns; }

protected:
  bool AllItemsListed() const override;
  std::vector<TTeacher *> ListedItems() const override;
  void FillRow(int Row, TTeacher *Teacher) override;
  void gdCellMouseClick(int Row, int Col, Qt::MouseButton Button) override;
  void gdTitleClick(int Col, Qt::MouseButton Button) override;

private:
  void BuildMenus();
  void cbGroupsChange();
  void miNew正Click();

  // teacher_rule_columns.cpp
  void BuildRuleColumns();
  void BuildRuleMenus();
  void BuildGeneratedItems();
  // Runs a step on the current teacher, or on every listed teacher after a title click;
  // a step returns false when the gate already holds its setting.
  void ApplyStep(int Column, const std::function<bool(TRuleGate &)> &Step);
  void AddOffItem(int Column);
  void AddLevelItem(QMenu *Menu, int Column, const QString &Caption, QChar Mode);
  void AddCountItem(QMenu *Menu, int Column, const QString &Caption, int Count, QChar Mode);
  void AddCountItems(int Column, int From, int To, const QString &TryText, const QString &MustText);

  TTeacherGroup *FGroup = nullptr;
  std::vector<TRuleColumn> FRuleColumns;
};

// Shows the teachers editor modally over Owner.
void ShowTeachersEditor(QWidget *Owner);
