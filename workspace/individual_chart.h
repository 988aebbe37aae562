#pragma once
// The individual timetable of one class, teacher or venue: the chart (TScrb) with one
// cell (TPic) per visible working day-period, the day-header strip (TScrbX) and the
// period-header strip (TScrbY), all children of the studio form's timetable panel. The
// chart's cells are the sources and targets of lesson drags (individual_drag.cpp); the
// side area of related timetables is side_area.h. The master view declares classes of
// the same names in its own namespace.
#include <QWidget>
#include <memory>
#include <vector>

#include "common/cell_content.h"
#include "common/day_cell.h"
#include "model/entity.h"
#include "workspace/card_drop.h"
#include "workspace/cbtr_objects.h"
#include "workspace/lesson_drag.h"
#include "workspace/studio_chart.h"
#include "workspace/studio_layout.h"

class TBanDHour;
class TCourse;
class TDHour;
class TElem;
class TParket;
class TParketBanHour;
class TParketTeacherHour;
class TPosite;
class TResDHour;
class TStudioForm;
class TStudioTab;
class TTeacherDHour;
struct TDropCandidate;
class THandMoveScope;

namespace 分表 {

inline constexpr TColor KBackColor = 0xF9F1E8;  // chart background, header cells, side area
inline constexpr TColor KFreeColor = 0xFFFFFF;  // a week without a lesson; header strips
inline constexpr TColor KBusyColor = 0xFBE8D5;  // a week with a lesson
inline constexpr TColor KBlue = 0xFF0000;       // dragged cell, frame under the mouse
inline constexpr TColor KNavy = 0x800000;       // frame of a selected cell

// Milliseconds after a double-click on a cell during which a press starts no drag (the
// platform's double-click time), and the time of the last double-click on a cell.
int DragStartDelay();
extern qint64 GLastPicDblClickTime;

class TScrb;

class TPic : public QWidget {
public:
  struct TAbout {
    std::vector<TElem *> Elems;
    std::vector<TCourse *> Courses;
    std::vector<TBan *> Bans;
    std::vector<TTeacher *> Teachers;
    std::vector<TRes *> Reses;
    int 资源用数 = 0;
    QString TextMain;
    QString TextSub;
  };

  TPic(TScrb *Owner, int d, int h);
  ~TPic() override;

  TScrb *Scrb() const { return FScrb; }
  TDHour *DHour() const;
  TBanDHour *Bellite() const;
  TTeacherDHour *Tellite() const;
  TResDHour *Rellite() const;
  TParketBanHour *Bellet() const;
  bool Selected() const;
  bool CursorEntered() const { return FCursorEntered; }
  void SetCursorEntered(bool Value);
  bool GroundColorSpecialized() const { return FGroundColorSpecialized; }
  bool Fixed() const;
  TDH GetDH() const { return TDH::Create(FD, FH); }

  void 图表内容Get();
  void 图表内容Clear();
  void 图表内容ClearAndGet();
  // The piece link at the cell: the class's in the class view, the teacher's last one in
  // the teacher view; raises "TPic.CheckTheElletObj" in the venue view.
  bool CheckTheElletObj(void *&Ellet) const;
  int CalcAbout资源用数(int Index) const;
  // The drop-target map sets the ground of every week.
  void SetSpecializedGround(TColor Color);
  void CalcGroundColours();

  int8_t FD = 0;
  int8_t FH = 0;
  TLeftWidth FW01LeftWidths[2];
  TMainSub<TTopHeight> FMainSubTopHeights;
  std::vector<TColor> FWArray_GroundColour;  // [w]
  bool FGroundColorSpecialized = false;
  bool FEWA = true;
  std::vector<TAbout> FAbouts;  // one when FEWA, else one per week
  bool FCursorEntered = false;

protected:
  void paintEvent(QPaintEvent *) override;
  void enterEvent(QEnterEvent *) override;
  void leaveEvent(QEvent *) override;
  void mousePressEvent(QMouseEvent *e) override;
  void mouseReleaseEvent(QMouseEvent *e) override;
  void mouseDoubleClickEvent(QMouseEvent *e) override;
  void contextMenuEvent(QContextMenuEvent *e) override;

private:
  TViewDim Dim() const;
  TCBTRObj ViewObj() const;
  void PaintTexts(class QPainter &p, const std::vector<std::vector<TCourse *>> &dragCourses);

  TScrb *FScrb;
};

class TScrb : public QWidget, public TStudioChart, public TLessonDragClient, public TCardDropView {
public:
  explicit TScrb(TStudioForm *Form);
  ~TScrb() override;

  TStudioForm *Form() const { return FForm; }
  TStudioTab *Tab() const;
  TViewDim ViewDIM() const;
  TCBTRObj ViewObj() const;
  // The cell at a day-period; nil where there is none.
  TPic *PicAt(int d, int h) const;
  const std::vector<TPic *> &Pics() const { return FPics; }
  const std::vector<TPic *> &Selection() const { return FSelection; }
  TLessonDrag &Drag() { return *FDrag; }

  void 图表构建() override;
  void 图表销毁() override;
  void 图表内容Get() override;
  void 图表内容Clear() override;
  void RepaintChart() override { update(); for (TPic *p : FPics) p->update(); }
  void PanelResized() override;
  void SelectAll() override;
  void SelectNone() override;
  void SelectionFix() override;
  void SelectionUnFix() override;
  void UnSettleSelection() {}
  void 刷新指定区域(const std::vector<TDH> &DHs);
  void 拖拽目的指示地图显示() override;
  void 拖拽目的指示地图撤销() override;

  // The studio form's pm分表 rebuilt for a cell (cell_menus.h): its highlight toggles and
  // timetable openers.
  void BuildPicMenu(TPic *Pic);

  // Selection gestures of a cell.
  void PicClicked(TPic *Pic, bool Ctrl);
  void PicRegister(TPic *Pic);
  void PicUnregister(TPic *Pic);

  // Drop-target rules (individual_drag.cpp).
  bool TryGetDropPosite(TPic *Pic, TPosite *&Posite) const;
  TDropCandidate CandidateAt(TPic *Pic) const;
  TColor DropTargetColor(TPic *Pic) const;
  QString DropHintText(TPic *Pic) const;
  bool IsEquivalentDropTarget(TPic *Pic) const;
  bool AcceptsDrop(TPic *Pic) const;
  // The drag-over rules of a cell for the drag record's piece, whichever chart holds the
  // hand move.
  bool TargetAccepts(TPic *Pic) const;
  TPic *PicOfWidget(QWidget *W) const;

  // TCardDropView: a tray card dragged onto this chart.
  QWidget *CardTargetAt(const QPoint &Global) override;
  bool CardTargetAccepts(QWidget *Target) override;
  void CardTargetEntered(QWidget *Target, bool Entered) override;
  TPosite *CardTargetPosite(QWidget *Target) override;
  THandMoveTouched CardMoveTouched(TParket *Parket, TPosite *Posite) override;
  void CardMoveRefresh(const THandMoveTouched &Touched) override;
  void CardMoveReloadKiths(const THandMoveTouched &Touched) override { ReloadKiths(Touched); }
  bool ShowsWaitingParket(TParket *Parket) override;
  void RepaintView() override { RepaintChart(); }

  // TLessonDragClient.
  bool LessonDragMayBegin(QWidget *Source) override;
  void LessonDragStart(QWidget *Source) override;
  QWidget *LessonDragTargetAt(const QPoint &Global) override;
  bool LessonDragOver(QWidget *Source, QWidget *Target) override;
  void LessonDragEnter(QWidget *Target) override;
  void LessonDragLeave(QWidget *Target) override;
  void LessonDragEnd(QWidget *Source, QWidget *Target) override;

protected:
  void keyPressEvent(QKeyEvent *e) override;

private:
  void PlaceInPanel();
  bool MovableDrag() const;
  void DropOnto(QWidget *Target);
  void ReloadKiths(const struct THandMoveTouched &Touched);

  TStudioForm *FForm;
  QWidget *FPaintBox = nullptr;
  std::vector<TPic *> FDAHArray_Pic;  // [d * NUM_H + h]
  int FNumH = 0;
  std::vector<TPic *> FPics;
  std::vector<TPic *> FSelection;
  std::unique_ptr<TLessonDrag> FDrag;
  std::unique_ptr<THandMoveScope> FHandMove;
  bool FDragHandlersOn = false;
};

class TScrbX;
class TPicXDay : public QWidget {
public:
  TPicXDay(TScrbX *Owner, int d);
  ~TPicXDay() override;
  int8_t FD = 0;
  bool FCursorEntered = false;

protected:
  void paintEvent(QPaintEvent *) override;
  void enterEvent(QEnterEvent *) override;
  void leaveEvent(QEvent *) override;

private:
  TScrbX *FScrbX;
};

class TScrbX : public QWidget, public TStudioChart {
public:
  explicit TScrbX(TStudioForm *Form);
  ~TScrbX() override;
  TStudioForm *Form() const { return FForm; }
  void 图表构建() override;
  void 图表销毁() override;
  void 图表内容Get() override {}
  void 图表内容Clear() override {}
  void RepaintChart() override { update(); }
  void PanelResized() override;
  std::vector<TPicXDay *> FPics;

private:
  TStudioForm *FForm;
};

class TScrbY;
class TPicYHour : public QWidget {
public:
  TPicYHour(TScrbY *Owner, int h);
  ~TPicYHour() override;
  int8_t FH = 0;
  bool FCursorEntered = false;

protected:
  void paintEvent(QPaintEvent *) override;
  void enterEvent(QEnterEvent *) override;
  void leaveEvent(QEvent *) override;

private:
  TScrbY *FScrbY;
};

class TScrbY : public QWidget, public TStudioChart {
public:
  explicit TScrbY(TStudioForm *Form);
  ~TScrbY() override;
  TStudioForm *Form() const { return FForm; }
  void 图表构建() override;
  void 图表销毁() override;
  void 图表内容Get() override {}
  void 图表内容Clear() override {}
  void RepaintChart() override { update(); }
  void PanelResized() override;
  std::vector<TPicYHour *> FPics;

private:
  TStudioForm *FForm;
};

}  // namespace 分表
