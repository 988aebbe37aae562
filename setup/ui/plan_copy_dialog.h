#pragma once
// Copying plan item features of one class to other classes: a check board of the source
// class's subjects × eleven features, the target classes, and a run that copies every
// ticked feature through the model's copy operations and lists each refusal.
#include <QDialog>
#include <QScrollArea>
#include <QString>
#include <array>
#include <vector>

#include "common/enums.h"

class QGroupBox;
class QMenu;
class QPushButton;
class QScrollArea;
class TBan;
class TButtonEdit;
class TCourse;
class TDataGrid;
class TMemTable;

enum class TFeat : uint8_t {
  f一周节数, f2节连课次数, f3节连课次数, f4节连课次数, f教师, f场地, f互斥科目,
  f一天半天不多堂, f一周安排天数, f一天安排节数上限, f一天安排节数下限
};
inline constexpr int KFeatCount = 11;
// The board's column title of a feature.
QString FeatTitle(TFeat Feat);

// One refused copy: target class, subject, feature, and for the count features the lesson
// kind and the week.
struct TPlanCopyFailure {
  TBan *Field1 = nullptr;
  TCourse *Field2 = nullptr;
  TFeat Field3 = TFeat::f一周节数;
  QType Field4 = QType::正;
  int Field5 = 0;
  QString Field6;
};

namespace plan_copy {

class TScrb;

enum class TPicKind : uint8_t { pkR0C0, pkR0Cn, pkRnC0, pkRnCn };

// One cell of the board; the ticks live in the board.
class TPic : public QWidget {
public:
  TPic(TScrb *Board, int Row, int Col);
  int FRow;
  int FCol;
  TPicKind FPicKind;
  bool FCursorEntered = false;

protected:
  void paintEvent(QPaintEvent *e) override;
  void mousePressEvent(QMouseEvent *e) override;
  void mouseDoubleClickEvent(QMouseEvent *e) override;
  void enterEvent(QEnterEvent *e) override;
  void leaveEvent(QEvent *e) override;

private:
  TScrb *FBoard;
};

// The check board: row 0 the feature titles, column 0 the subjects.
class TScrb : public QScrollArea {
public:
  TScrb(QWidget *Parent, std::vector<TCourse *> Courses);
  int FRowCount;
  int FColCount = KFeatCount + 1;
  std::vector<std::vector<bool>> FRowArray_ColArray_Selected;  // [row][col]; data cells only
  std::vector<std::vector<TPic *>> FRowArray_ColArray_Pic;     // [row][col]
  std::array<std::pair<int, int>, KFeatCount> FFeatArray_LeftWidth{};  // left, width
  std::vector<TPic *> FPics;
  std::vector<TCourse *> FCourses;

  TPic *Pic(int Row, int Col) const { return FRowArray_ColArray_Pic.at(size_t(Row)).at(size_t(Col)); }
  // Sets the data cells of the rows and columns (0: all) to On, or inverts them.
  enum class TTick : uint8_t { On, Off, Invert };
  void Tick(int Row, int Col, TTick How);
  // Rebuilds every cell for the current width; the ticks stay.
  void BuildPics();
  void PopupMenu(TPic *Pic, const QPoint &Global);

protected:
  void resizeEvent(QResizeEvent *e) override;
  void wheelEvent(QWheelEvent *e) override;
};

}  // namespace plan_copy

class TFM教学计划应用到其它 : public QDialog {
public:
  TFM教学计划应用到其它(QWidget *Owner, TBan *Ban);

  // The targets, replacing the list ("清除" gives an empty list).
  void SetTargets(const std::vector<TBan *> &Bans);
  // "应用到目标班级"; the refusals of the last run.
  void btnApplyClick();
  const std::vector<TPlanCopyFailure> &Failures() const { return FFailures; }

  TBan *FBaning;
  std::vector<TCourse *> FCourses;
  std::vector<TBan *> FTargetBans;
  plan_copy::TScrb *FScrb = nullptr;
  QGroupBox *gbFeats = nullptr;
  TButtonEdit *edBans = nullptr;
  QPushButton *btnClear = nullptr;
  QPushButton *btnApply = nullptr;
  QPushButton *btnClose = nullptr;

private:
  bool eventFilter(QObject *Watched, QEvent *e) override;
  void PickTargets();
  void CopyOne(TBan *Target, TCourse *Course, const std::vector<bool> &Ticks);
  std::vector<TPlanCopyFailure> FFailures;
};

// The list of refused copies, one row each.
class Tfm教学计划复制应用失败项目 : public QDialog {
public:
  Tfm教学计划复制应用失败项目(QWidget *Owner, const std::vector<TPlanCopyFailure> &Failures);
  TDataGrid *gd = nullptr;
  TMemTable *mmTable = nullptr;
  QPushButton *btnClose = nullptr;
};

void ShowPlanCopyDialog(QWidget *Owner, TBan *Ban);
void ShowPlanCopyFailures(QWidget *Owner, const std::vector<TPlanCopyFailure> &Failures);
