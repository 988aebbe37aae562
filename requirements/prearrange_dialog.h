#pragma once
// TFM预排表 ("指定时间预排课"): lessons fixed at chosen times before the arrangement, for
// a class or teacher (a subject and the teachers or classes that teach it there) or for a
// class or teacher group (a subject for every member, with exception members per cell).
// In a two-week cycle each day-period has a value per week: a whole cell shows and
// writes both weeks, and can be split into an odd and an even half that show and write
// one week each (splitting changes only the view). The left button opens the cell menu,
// whose added items depend on the shown object and the operation content; each command
// writes only the weeks whose grid cell differs. Every change goes into the task at once.
#include <QDialog>
#include <functional>
#include <vector>

#include "common/enums.h"
#include "engine/grids/grid_shape.h"
#include "requirements/day_period_board.h"
#include "workspace/cbtr_objects.h"

class QAction;
class QButtonGroup;
class QGroupBox;
class QLabel;
class QMenu;
class QPushButton;
class QRadioButton;
class TMasterRow;
class TRG预排例外表;
class TRG预排表;
struct TWDHValue;

class TFM预排表 : public QDialog, public TScrbClient {
public:
  // One week's content of a cell: the subject, and the counterparts (an individual
  // master) or the exception members (a group master).
  struct TContentPart {
    TCourse *Course = nullptr;
    std::vector<TObjectRef> ObjArray;
    bool Having() const { return Course != nullptr || !ObjArray.empty(); }
  };
  // What the operation content radio group chooses.
  enum class T操作内容 : uint8_t { 科目, 任课对象, 科目和任课对象 };

  TFM预排表(QWidget *Owner, TBTDIM BT);
  ~TFM预排表() override;
  static TFM预排表 *Current() { return FOpen; }

  void SetMaster(const TCBTRObj &Obj);
  static QString CalcNameOfMasterObject(const TCBTRObj &Obj);
  TBTDIM BT() const { return FBT; }
  const std::vector<TCBTRObj> &MasterObjects() const { return FMasterObjects; }
  const TCBTRObj &MasterObject() const { return FMasterObject; }
  T组个 组个() const { return F组个; }
  TRG预排表 *预排表() const { return F预排表; }
  TRG预排例外表 *例外表() const { return F例外表; }
  TScrb &Board() const { return *FScrb; }
  T操作内容 操作内容() const;
  void Set操作内容(T操作内容 Value);

  // The parts the cell shows (TPic.ContentGet): one per week, an odd or even half keeps
  // its week's, a whole two-week cell keeps one when both weeks are the same.
  std::vector<TContentPart> ContentGet(const TPicDHour &cell) const;
  // The weeks a cell writes: 0 for an odd half, 1 for an even half, every week for a
  // whole cell.
  std::vector<int> WrittenWeeks(const TPicDHour &cell) const;
  // The items added to the cell menu at its last opening.
  const std::vector<QAction *> &PopupDynamicMIs() const { return FPopupDynamicMIs; }

  // The menu commands on a cell.
  void SetCourse(const TPicDHour &cell, TCourse *Course);
  void SetObjs(const TPicDHour &cell, const std::vector<TObjectRef> &Objs);
  void SetCourseObjs(const TPicDHour &cell, TCourse *Course, const std::vector<TObjectRef> &Objs);
  void Clear(const TPicDHour &cell);
  void Set例外(const TPicDHour &cell);
  void Clear例外(const TPicDHour &cell);

  // TScrbClient
  void PaintCell(QPainter &painter, const TScrb &board, const TPicDHour &cell) const override;
  void CellMenu(TScrb &board, TPicDHour &cell) override;

  QLabel *lbTopic = nullptr;
  TMasterRow *MasterRow = nullptr;
  QGroupBox *rdgroup操作内容 = nullptr;
  QButtonGroup *rdg操作内容 = nullptr;
  std::vector<QRadioButton *> rd操作内容s;
  QPushButton *btnClose = nullptr;
  QWidget *plScrb = nullptr;
  QMenu *pm = nullptr;
  QAction *mi单双周合并 = nullptr;
  QAction *mi单双周拆分 = nullptr;
  QAction *mi清除 = nullptr;
  QAction *mi设置例外 = nullptr;
  QAction *mi清空例外 = nullptr;

private:
  void PickMaster();
  void BuildPopup(const TPicDHour &cell);
  QAction *AddDynamicItem(const QString &Caption, const std::function<void(const TPicDHour &)> &Command);
  void Reload(const TPicDHour &cell);
  const TWDHValue &GridValue(int w, int d, int h) const;
  std::vector<TObjectRef> WeekExceptions(int w, int d, int h) const;

  static TFM预排表 *FOpen;
  TBTDIM FBT;
  std::vector<TCBTRObj> FMasterObjects;
  TCBTRObj FMasterObject;
  T组个 F组个 = T组个::个;
  TRG预排表 *F预排表 = nullptr;
  TRG预排例外表 *F例外表 = nullptr;
  TScrb *FScrb = nullptr;
  std::vector<QAction *> FPopupDynamicMIs;
};

// Shows the dialog of classes (BT 班) or teachers (师) modally over Owner and frees it.
void ShowPreArrangeDialog(QWidget *Owner, TBTDIM BT);
