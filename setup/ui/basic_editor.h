#pragma once
// The frame of the basic data editors (subjects, classes, teachers, venues): a modal
// dialog with a title panel, a read-only grid over an in-memory table whose rows mirror
// one entity list of the current task, the buttons New, Delete, Up, Down and Close, a
// quick filter on quick code and name, an optional group selector, and one popup menu
// per editable column, opened by a left click on a cell at the cell's bottom-left
// corner. Every change goes into the task at once through the entity's model
// operations; afterwards only the cells it affected are rewritten.
//
// TFMBasicEditor holds the widgets and everything that does not depend on the entity
// class; TEntityEditor<T> the row operations of one class (TCourse, TBan, TTeacher,
// TRes), defined in basic_editor.cpp for exactly those four.
//
// An editor of one of those classes derives from TEntityEditor<T> and, in its
// constructor: builds its menus (NewNameMenu, NewHighlightMenu, NewQuickCodeMenu,
// NewMenu with AddItem; AddImportanceItems for a single-grade importance), passes its
// columns with their menus to DefineFields, names its rule columns on gd
// (SetRuleColumns), then calls LoadRows(ListedItems()) and UpdateListButtons(). It
// overrides FillRow, and ListedItems/AllItemsListed when it lists groups. A handler finds
// its object with CurrentItem(), compares, calls the model, and rewrites the cells it
// changed with mmTable->SetCell(gd->CurrentRow(), …). Another kind of grid dialog on the
// same shape derives from TFMBasicEditor directly and implements the four buttons and
// ReloadRows.
//
// Every button and menu handler runs guarded: a model operation that refuses its call
// raises, and the editors call them only after their own comparison found a change, so
// an exception is a fault. It is shown ("错误") and the rows are read from the task
// again, so the grid never shows what the task does not hold.
#include <QDialog>
#include <QString>
#include <functional>
#include <map>
#include <vector>

#include "common/week_split.h"
#include "shell/mem_table.h"

class QAction;
class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class TDataGrid;

class TFMBasicEditor : public QDialog {
public:
  QLabel *lbTitle = nullptr;
  TDataGrid *gd = nullptr;
  TMemTable *mmTable = nullptr;
  QPushButton *btnNew = nullptr;
  QPushButton *btnDel = nullptr;
  QPushButton *btnUp = nullptr;
  QPushButton *btnDown = nullptr;
  QPushButton *btnClose = nullptr;
  QLineEdit *edFilter = nullptr;  // nil in an editor without the quick filter
  QComboBox *cbGroups = nullptr;  // nil in an editor without a group selector

  // The filter text in force: the edit's text without blanks.
  const QString &FilterStr() const { return FFilterStr; }
  // The popup menu of a field, nil when the column has none.
  QMenu *ColumnMenu(const QString &Field) const;
  // The field of the cell whose click opened the last menu.
  const QString &MenuField() const { return FMenuField; }

  static const QString KFilterHint;

  // Before its first showing the dialog widens so that every column of its grid shows its
  // title and texts, as far as the screen allows.
  void setVisible(bool Visible) override;

protected:
  struct TColumn {
    TMemField Field;
    QMenu *Menu = nullptr;
  };

  TFMBasicEditor(QWidget *Owner, const QString &Title, const QString &NameField, bool WithGroups, bool WithFilter);

  // The table's fields in column order, with the menu each column opens.
  void DefineFields(const std::vector<TColumn> &Columns);
  // A popup menu named Name (its object name), owned by the form.
  QMenu *NewMenu(const QString &Name);
  // Appends an item whose handler runs guarded.
  QAction *AddItem(QMenu *Menu, const QString &Text, std::function<void()> Handler);
  // Removes every item after the first separator (the items built when the menu opens).
  static void ClearAfterSeparator(QMenu *Menu);

  // Whether every item of the entity class is listed (no group other than the all-items
  // group); only then do rows and list positions agree, with the filter lifted.
  virtual bool AllItemsListed() const { return true; }
  // New, Up and Down need the rows in list order: no filter, every item listed.
  bool RowsInListOrder() const;
  void UpdateListButtons();
  // Lifts the filter and shows the edit unfocused with its hint.
  void ClearFilter();

  virtual void btnNewClick() = 0;
  virtual void btnDelClick() = 0;
  virtual void btnUpClick() = 0;
  virtual void btnDownClick() = 0;
  // A left click on a data cell opens the column's menu; other clicks do nothing.
  virtual void gdCellMouseClick(int Row, int Col, Qt::MouseButton Button);
  // Titles carry no meaning in these editors.
  virtual void gdTitleClick(int, Qt::MouseButton) {}

  // Runs a handler, showing a fault and reading the rows again (ReloadRows).
  void Guard(const std::function<void()> &Handler);
  // The listed rows again from the task, filter and current row kept as far as they
  // still apply.
  virtual void ReloadRows() = 0;

  QString FFilterStr;
  QString FNameField;
  QString FMenuField;

private:
  bool eventFilter(QObject *Watched, QEvent *e) override;
  void edFilterEnter();
  void edFilterExit();
  void edFilterChange(const QString &Text);
  void ShowFilterUnfocused();
  std::map<QString, QMenu *> FMenus;  // field -> menu
  bool FFilterAttached = false;
  bool FWidthFitted = false;
};

template <class T>
class TEntityEditor : public TFMBasicEditor {
protected:
  // NameTitle: the title of the name dialog of New and Rename.
  TEntityEditor(QWidget *Owner, const QString &Title, const QString &NameTitle, const QString &NameField,
                bool WithGroups, bool WithFilter);

  // The entity of the current row: by the row's name while filtered or while a group is
  // listed, else by the row's position in the task's list. Nil for an empty table.
  T *CurrentItem() const;
  // The items the rows show (the whole list unless a group is listed).
  virtual std::vector<T *> ListedItems() const;
  void LoadRows(const std::vector<T *> &Items);
  void ReloadRows() override;
  // Writes every cell of the row.
  virtual void FillRow(int Row, T *Item) = 0;
  // The text of the name cell.
  virtual QString NameCell(T *Item) const;

  void btnNewClick() override;
  void btnDelClick() override;
  void btnUpClick() override;
  void btnDownClick() override;
  // Around a delete: before the workspace is told, and after the row is gone.
  virtual void BeforeDelete(T *) {}
  virtual void AfterDelete() {}

  // The menus every editor has: the name column's with "重命名" (more items may follow),
  // the highlight column's with "设置突出显示" and "取消", the quick code column's with
  // one item of the given caption.
  QMenu *NewNameMenu(const QString &Name);
  QMenu *NewHighlightMenu(const QString &Name);
  QMenu *NewQuickCodeMenu(const QString &Name, const QString &Caption);

  void Rename();
  virtual void AfterRename(T *, int) {}
  void SetQuickCode();
  void SetHighlight();
  void ClearHighlight();
  // The importance of the entities with one grade (not subjects): the menu "低", "中",
  // "高", "设置..", separator.
  void AddImportanceItems(QMenu *Menu);
  void ApplyImportance(const DGType &DG);

  QString FNameTitle;
};
