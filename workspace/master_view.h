#pragma once
// The master timetable of all classes, teachers or venues: the grid (TScrb) with one row
// per object and one column per visible day × period, the column-head strip (TScrbX)
// and the row-head strip (TScrbY), all children of the studio form's timetable panel.
// A cell is a light agent (TPicAgent) made for every row × working day-period when the
// grid is built, and its control (TPic), made only when its row first comes into view.
// Dragging lessons is master_drag.cpp, the cells' double-click and menu are
// master_cell_commands.cpp. The individual view declares classes of the same names in
// its own namespace.
#include <QScrollArea>
#include <QWidget>
#include <memory>
#include <vector>

#include "common/day_cell.h"
#include "model/entity.h"
#include "workspace/card_drop.h"
#include "workspace/cbtr_objects.h"
#include "workspace/chart_cells.h"
#include "workspace/lesson_drag.h"
#include "workspace/studio_chart.h"

class TBanDHour;
class TCourse;
class TDHour;
class TElem;
class TParket;
class TParketBanHour;
class TPosite;
class TResDHour;
class TStudioForm;
class TStudioTab;
class TTeacherDHour;
class THandMoveScope;
struct TDropCandidate;

namespace 总表 {

inline constexpr TColor KBackColor = 0xF9F1E8;  // grid, gaps, head cells
inline constexpr TColor KFreeColor = 0xFFFFFF;  // a week without a lesson; strips; rows without object
inline constexpr TColor KBusyColor = 0xFBE8D5;  // a week with a lesson
inline constexpr TColor KBlue = 0xFF0000;       // frame under the mouse, dragged cell
inline constexpr TColor KNavy = 0x800000;       // frame of a selected cell

class TScrb;
class TPic;

struct TBrObj {
  TScrb *Scrb = nullptr;
  int Br = 0;
  int Y1 = 0;
  int Y2 = 0;
};

struct TBcObj {
  TScrb *Scrb = nullptr;
  int8_t d = 0;
  int8_t h = 0;
  TDHour *DHour = nullptr;
  int Bc = 0;
  int X1 = 0;
  int X2 = 0;
};

// One row × working day-period of the grid; its control exists once the row was in view.
class TPicAgent {
public:
  TPicAgent(TScrb *Scrb, int h, int d, int Br);
  ~TPicAgent();
  TPicAgent(const TPicAgent &) = delete;
  TPicAgent &operator=(const TPicAgent &) = delete;

  // The control, made on first call.
  TPic *GetPic();
  TPic *Pic() const { return FPic; }
  const TBrObj *BrObj() const { return FBrObj; }
  const TBcObj *BcObj() const { return FBcObj; }
  TDHour *DHour() const { return FDHour; }
  bool Selected() const { return FSelected; }
  void SetSelected(bool Value);

  // The row object and its cells at (d, h); nil when the row has none or the dimension
  // is another.
  TCBTRObj GetMast() const;
  TBanDHour *GetBellite() const;
  TParketBanHour *GetBellet() const;
  TTeacherDHour *GetTellite() const;
  TResDHour *GetRellite() const;

  TScrb *FScrb;
  int FBr;
  const TBrObj *FBrObj = nullptr;
  int FBc = 0;
  const TBcObj *FBcObj = nullptr;
  int8_t FD;
  int8_t FH;
  TDHour *FDHour = nullptr;
  int FY1 = 0, FY2 = 0, FX1 = 0, FX2 = 0;
  bool FSelected = false;
  TPic *FPic = nullptr;
};

class TPic : public QWidget {
public:
  using TAbout = TPicAbout;

  TPic(TScrb *Scrb, TPicAgent *Agent);
  ~TPic() override;

  TScrb *Scrb() const { return FScrb; }
  TPicAgent *Agent() const { return FAgent; }
  TDHour *DHour() const { return FAgent->FDHour; }
  TCBTRObj GetMast() const { return FAgent->GetMast(); }
  TBanDHour *GetBellite() const { return FAgent->GetBellite(); }
  TTeacherDHour *GetTellite() const { return FAgent->GetTellite(); }
  TResDHour *GetRellite() const { return FAgent->GetRellite(); }
  TParketBanHour *Bellet() const { return FAgent->GetBellet(); }
  bool Selected() const { return FAgent->FSelected; }
  void SetSelected(bool Value) { FAgent->SetSelected(Value); }
  bool CursorEntered() const { return FCursorEntered; }
  void SetCursorEntered(bool Value);
  bool GroundColorSpecialized() const { return FGroundColorSpecialized; }
  // Class dimension only: the cell's piece is locked.
  bool Fixed() const;
  int Br() const { return FAgent->FBr; }

  void 图表内容Get();
  void 图表内容Clear();
  // The piece link at the cell: the class's in the class dimension, the teacher's last
  // one in the teacher dimension; raises "TPic.CheckTheElletObj" in the venue dimension.
  bool CheckTheElletObj(void *&Ellet) const;
  // The drop-target map sets the ground of every week.
  void SetSpecializedGround(TColor Color);
  void CalcGroundColours();

  TPicAgent *FAgent;
  bool FEWA = true;
  std::vector<TAbout> FAbouts;               // one when FEWA, else one per week
  std::vector<TColor> FWArray_GroundColour;  // [w]
  bool FGroundColorSpecialized = false;
  bool FCursorEntered = false;

protected:
  void paintEvent(QPaintEvent *) override;
  void enterEvent(QEnterEvent *) override;
  void leaveEvent(QEvent *) override;
  void mousePressEvent(QMouseEvent *e) override;
  void mouseMoveEvent(QMouseEvent *e) override;
  void mouseReleaseEvent(QMouseEvent *e) override;
  void mouseDoubleClickEvent(QMouseEvent *e) override;
  void contextMenuEvent(QContextMenuEvent *e) override;

private:
  QString CalcAboutTextSub(const TAbout &a) const;
  int CalcAbout资源用数(const TAbout &a) const;
  QRect CalcTextRectMain(int Entries, int w) const;
  QRect CalcTextRectSub(int Entries, int w) const;
  void PaintEntry(class QPainter &p, int Entries, int w, const std::vector<TCourse *> *DragCourses);
  QFont MainFont(int Entries) const;
  QFont SubFont(int Entries) const;
  void UpdateToolTip();

  TScrb *FScrb;
};

class TScrb : public QScrollArea, public TStudioChart, public TLessonDragClient, public TCardDropView {
public:
  explicit TScrb(TStudioForm *Form);
  ~TScrb() override;

  TStudioForm *Form() const { return FForm; }
  TStudioTab *Tab() const;
  TViewDim ViewDIM() const { return FDim; }
  bool Detailed() const { return FDetailed; }
  int PH() const { return FPH; }
  int PW() const { return FPW; }

  // Rows and columns.
  int RowCount() const { return static_cast<int>(FBrObjs.size()); }
  int ColumnCount() const { return static_cast<int>(FBcObjs.size()); }
  const std::vector<std::unique_ptr<TBrObj>> &BrObjs() const { return FBrObjs; }
  const std::vector<std::unique_ptr<TBcObj>> &BcObjs() const { return FBcObjs; }
  // The object of row Br (nil beyond the dimension's list).
  TCBTRObj RowObj(int Br) const;
  // The row of a class or teacher (the drag's BTObj); −1 when none shows it.
  int RowOf(const void *Obj) const;
  // The address of row Br's object; nil beyond the dimension's list.
  const void *RowPtr(int Br) const {
    return Br >= 0 && Br < static_cast<int>(FRowPtrs.size()) ? FRowPtrs[Br] : nullptr;
  }
  // The agent and the control at (row, day, period); nil where there is none.
  TPicAgent *AgentAt(int Br, int d, int h) const;
  TPic *PicAt(int Br, int d, int h) const;
  // The agent under a point of the grid's viewport, or of the screen.
  TPicAgent *AgentAtViewport(const QPoint &Pos) const;
  TPicAgent *AgentAtGlobal(const QPoint &Global) const;
  const std::vector<TPicAgent *> &PicAgents() const { return FPicAgents; }
  const std::vector<TPic *> &Pics() const { return FPics; }
  const std::vector<TPicAgent *> &Selection() const { return FSelection; }
  // How often the cells of row Br loaded their content since the grid was built.
  int ContentLoads(int Br) const;
  QWidget *PaintBox() const { return FPaintBox; }
  TLessonDrag &Drag() { return *FDrag; }

  void 图表构建() override;
  void 图表销毁() override;
  void 图表内容Get() override;
  void 图表内容Clear() override;
  void RepaintChart() override;
  void PanelResized() override;
  void 刷新指定区域(const std::vector<TBrDH> &BrDHs);

  // Selection and locking.
  void SelectAll() override;
  void SelectNone() override;
  void SelectionFix() override;
  void SelectionUnFix() override;
  void UnSettleSelection() {}
  void PicClicked(TPic *Pic, bool Ctrl);
  TPic *CtrlPic1 = nullptr;
  TPic *CtrlPic2 = nullptr;

  // Makes the controls of the rows in view.
  void MakePicsInView();

  // Dragging (master_drag.cpp).
  void 拖拽目的指示地图显示() override;
  void 拖拽目的指示地图撤销() override;
  bool TryGetDropPosite(TPic *Pic, TPosite *&Posite) const;
  TDropCandidate CandidateAt(TPic *Pic) const;
  TColor DropTargetColor(TPic *Pic) const;
  QString DropHintText(TPic *Pic) const;
  bool IsEquivalentDropTarget(TPic *Pic) const;
  // Drag over: the cell accepts the drop of the dragged piece (from this view or the
  // tray).
  bool AcceptsDrop(TPic *Pic) const;
  // The map row: the row of the drag's class or teacher; −1 when none.
  int MapRow() const;
  // A lesson dragged from the tray: the cell under a global point (nil when none).
  QWidget *LessonDropTargetAt(const QPoint &Global) override;

  // TCardDropView: a tray card dragged onto this grid.
  QWidget *CardTargetAt(const QPoint &Global) override;
  bool CardTargetAccepts(QWidget *Target) override;
  void CardTargetEntered(QWidget *Target, bool Entered) override;
  TPosite *CardTargetPosite(QWidget *Target) override;
  THandMoveTouched CardMoveTouched(TParket *Parket, TPosite *Posite) override;
  void CardMoveRefresh(const THandMoveTouched &Touched) override { 刷新指定区域(Touched.DisturbedRows); }
  void RepaintView() override { RepaintChart(); }

  // TLessonDragClient.
  bool LessonDragMayBegin(QWidget *Source) override;
  void LessonDragStart(QWidget *Source) override;
  QWidget *LessonDragTargetAt(const QPoint &Global) override;
  bool LessonDragOver(QWidget *Source, QWidget *Target) override;
  void LessonDragEnter(QWidget *Target) override;
  void LessonDragLeave(QWidget *Target) override;
  void LessonDragEnd(QWidget *Source, QWidget *Target) override;

  // Cell commands (master_cell_commands.cpp).
  void PicDblClick(TPic *Pic);
  // The studio form's pm总表 rebuilt for a cell (cell_menus.h), then shown when it has
  // items.
  void BuildPicMenu(TPic *Pic);
  void PicPopup(TPic *Pic, const QPoint &Global);

  void PicRegister(TPic *Pic);
  void PicUnregister(TPic *Pic);
  void AgentSelectionChanged(TPicAgent *Agent);
  void PicMouseMove(TPic *Pic, const QPoint &Global, Qt::KeyboardModifiers Modifiers);
  void CountContentLoad(int Br);

protected:
  void keyPressEvent(QKeyEvent *e) override;
  void wheelEvent(QWheelEvent *e) override;
  void resizeEvent(QResizeEvent *e) override;
  bool eventFilter(QObject *Watched, QEvent *Event) override;

private:
  void PlaceInPanel();
  void SetSelectionFix(bool Lock);
  void OnVScroll();
  void OnHScroll();
  bool MovableDrag() const;
  TPic *OwnPic(QWidget *W) const;
  void DropOnto(QWidget *Target);

  TStudioForm *FForm;
  TViewDim FDim;
  bool FDetailed = false;
  int FPH = 20, FPW = 20;
  int FNumD = 0, FNumH = 0, FNumW = 1;
  QWidget *FPaintBox = nullptr;  // the scrolled canvas: separators behind the cells
  std::vector<std::unique_ptr<TBrObj>> FBrObjs;
  std::vector<std::unique_ptr<TBcObj>> FBcObjs;
  std::vector<int> FColumnOfDay;     // [d] first column of a visible day, −1 when hidden
  std::vector<TCBTRObj> FRowObjs;    // [Br]
  std::vector<const void *> FRowPtrs;  // [Br] the row object's address, for the drag
  std::vector<TPicAgent *> FBrArray_DAHArray_PicAgent;  // [(Br * NUM_D + d) * NUM_H + h]
  std::vector<TPic *> FBrArray_DAHArray_Pic;            // same index
  std::vector<TPicAgent *> FPicAgents;
  std::vector<TPic *> FPics;
  std::vector<TPicAgent *> FSelection;
  std::vector<int> FContentLoads;  // [Br]
  Qt::KeyboardModifiers FPressModifiers;
  std::unique_ptr<TLessonDrag> FDrag;
  std::unique_ptr<THandMoveScope> FHandMove;
  int FMapRow = -1;  // the row showing the drop-target map, −1 when none
};

// A head cell of the strips: its text on the grid colour, the frame under the mouse,
// and the popup menu of its kind.
class THeadCell : public QWidget {
public:
  THeadCell(QWidget *Parent, class QMenu *Menu);
  bool FCursorEntered = false;

protected:
  virtual QString HeadText() const = 0;
  void paintEvent(QPaintEvent *) override;
  void enterEvent(QEnterEvent *) override;
  void leaveEvent(QEvent *) override;
  void contextMenuEvent(QContextMenuEvent *e) override;
  // Clicks on a head do nothing, and go no further.
  void mousePressEvent(QMouseEvent *e) override;
  void mouseDoubleClickEvent(QMouseEvent *e) override;

private:
  class QMenu *FMenu;
};

class TScrbX;
class TPicXDay : public THeadCell {
public:
  TPicXDay(TScrbX *Owner, int d, int Left);
  ~TPicXDay() override;
  int8_t FD = 0;

protected:
  QString HeadText() const override;

private:
  TScrbX *FScrbX;
};

class TPicXDHour : public THeadCell {
public:
  TPicXDHour(TScrbX *Owner, int d, int h, int Left);
  ~TPicXDHour() override;
  int8_t FD = 0;
  int8_t FH = 0;

protected:
  QString HeadText() const override;

private:
  TScrbX *FScrbX;
};

// The column heads: day titles over period IDs; follows the grid horizontally.
class TScrbX : public QScrollArea, public TStudioChart {
public:
  explicit TScrbX(TStudioForm *Form);
  ~TScrbX() override;
  TStudioForm *Form() const { return FForm; }
  void 图表构建() override;
  void 图表销毁() override;
  void 图表内容Get() override {}
  void 图表内容Clear() override {}
  void RepaintChart() override;
  void PanelResized() override;
  // The day head of a calendar day and the head of a day-period; nil when hidden.
  TPicXDay *DayHead(int d) const;
  TPicXDHour *DHourHead(int d, int h) const;
  int NumH() const { return FNumH; }

  std::vector<TPicXDay *> FPicXDays;
  std::vector<TPicXDHour *> FPicXDHours;
  std::vector<TPicXDay *> FDArray_PicXDay;          // [d]
  std::vector<TPicXDHour *> FDAHArray_PicXDHour;    // [d * NUM_H + h]

private:
  TStudioForm *FForm;
  QWidget *FPaintBox = nullptr;
  int FNumH = 0;
};

class TScrbY;
class TPicY : public THeadCell {
public:
  TPicY(TScrbY *Owner, int Br);
  ~TPicY() override;
  void 图表内容Get();
  int FBr = 0;
  QString FText;

protected:
  QString HeadText() const override { return FText; }
  void mouseDoubleClickEvent(QMouseEvent *e) override;

private:
  TScrbY *FScrbY;
};

// The row heads: one name per row; follows the grid vertically.
class TScrbY : public QScrollArea, public TStudioChart {
public:
  explicit TScrbY(TStudioForm *Form);
  ~TScrbY() override;
  TStudioForm *Form() const { return FForm; }
  void 图表构建() override;
  void 图表销毁() override;
  void 图表内容Get() override;
  void 图表内容Clear() override {}
  void RepaintChart() override;
  void PanelResized() override;

  std::vector<TPicY *> FBrArray_Pic;  // [Br]
  std::vector<TPicY *> FPics;

private:
  TStudioForm *FForm;
  QWidget *FPaintBox = nullptr;
};

}  // namespace 总表
