#pragma once
// The teaching plan editor: the plan items of one class at a time, one row per subject,
// on the frame of the basic data editors. Every menu choice goes into the task at once
// through the plan item's model operations and rewrites only the cells it changed. A
// plan item shared by several classes (合班课) is the same item in each of their grids.
#include <QString>

#include "common/enums.h"
#include "common/week_split.h"
#include "setup/ui/basic_editor.h"

class QToolButton;
class TBan;
class TCourse;
class TElem;
struct TRuleGate;

class TFMBanCourses : public TFMBasicEditor {
public:
  TFMBanCourses(QWidget *Owner, int BanIndex);

  // Shows the class at position k of the task's classes; -1: none.
  void ShowBan(int k);
  int BanIndex() const { return FBanIndex; }
  // The plan item of a row: the shown class's item of the subject the row names.
  TElem *RowElem(int Row) const;

  QLabel *lbBan = nullptr;
  QToolButton *btnLeft = nullptr;
  QToolButton *btnRight = nullptr;
  QComboBox *edBan = nullptr;
  QPushButton *btnCopy = nullptr;
  QMenu *pmNew = nullptr;
  QMenu *pmCoursub = nullptr;
  QMenu *pm一周节数 = nullptr;
  QMenu *pm2节连课次数 = nullptr;
  QMenu *pm3节连课次数 = nullptr;
  QMenu *pm4节连课次数 = nullptr;
  QMenu *pm合班 = nullptr;
  QMenu *pmTeachers = nullptr;
  QMenu *pmResNeeds = nullptr;
  QMenu *pm互斥科目 = nullptr;
  QMenu *pm一天半天不多堂 = nullptr;
  QMenu *pm一周安排天数 = nullptr;
  QMenu *pm一天安排节数上限 = nullptr;
  QMenu *pm一天安排节数下限 = nullptr;

private:
  void BuildPanels();
  void BuildMenus();
  void AddCountItems(QMenu *Menu);
  void AddDayItems();
  TBan *Ban() const;
  void FillRow(int Row, TElem *Elem);
  int RowOfCourse(const TCourse *Course) const;
  // The item the open menu acts on (FpmTaget), nil for a title menu.
  TElem *TargetElem() const;

  void btnNewClick() override {}
  void btnDelClick() override;
  void btnUpClick() override {}
  void btnDownClick() override {}
  void ReloadRows() override { ShowBan(FBanIndex); }
  void gdCellMouseClick(int Row, int Col, Qt::MouseButton Button) override;
  void gdTitleClick(int Col, Qt::MouseButton Button) override;
  void gdDblClick(int Row, int Col);

  bool eventFilter(QObject *Watched, QEvent *e) override;
  void edBanDblClick();
  void pmNewPopup();
  void AddCourse(TCourse *Course);
  void pmCoursubPopup();
  void SetCoursub(int p);  // -1: 待定
  void pmTeachersPopup();
  void AddTeacher();
  void pmResNeedsPopup();
  void AddResNeed();
  void pm互斥科目Popup();
  void AddCmx();
  void RemoveCmx(TCourse *Other);
  void RewriteCmxs(const TCourse *Course);
  void SetCombined();
  void UndoCombined();

  // Counts: Field is the count column's field (kind: its last character; runs: its
  // leading digit). Value < 0 asks the per-week dialog.
  void EditCount(const QString &Field, int Value);
  // Applies a gate setting to the target row, or to every row for a title menu.
  void ApplyGate(const QString &Field, TRuleGate TElem::*Gate, EType Level, QChar Mode, float NWant, bool WithNumber);
  void SetGateOff(const QString &Field, TRuleGate TElem::*Gate);
  void SetDaysByDialog();
  QString GateText(const QString &Field, const TElem *Elem) const;
  void ShowCopy();

  int FBanIndex = -1;
  int FpmTaget = -1;  // the row's plan item index in the task, -1 for a title menu
};

// Opens the editor on the class at BanIndex of the current task.
void ShowBanCoursesEditor(QWidget *Owner, int BanIndex);
