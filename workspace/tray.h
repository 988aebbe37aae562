#pragma once
// The tray of unplaced lessons below the timetable (the studio form's panel pl候表): one
// card (TPic) per waiting piece of the task (master views) or of the viewed object
// (individual view), packed first fit into a grid of 10-pixel cells (tray_grid.h). Cards
// are made only when their cells come into view. A card dragged onto the shown view
// places its piece through the hand move (tray_drag.cpp); the views' drops on the tray
// take pieces off and show them here (DoOnParketUnSettle).
#include <QAbstractScrollArea>
#include <QStringList>
#include <memory>
#include <vector>

#include "common/enums.h"
#include "model/entity.h"
#include "workspace/lesson_drag.h"
#include "workspace/studio_chart.h"
#include "workspace/tray_grid.h"

class TBan;
class TCardDropView;
class TPITBan;
class TPITO;
class TStudioForm;
class TStudioTab;
class THandMoveScope;
struct TDragingInfo;

namespace 候表 {

inline constexpr TColor KBackColor = 0xF9F1E8;      // tray and card background
inline constexpr TColor KCellColor = 0xFCE2CB;      // cell with text
inline constexpr TColor KRowColor = 0xFF0000;       // cell on the mouse's row; frame under the mouse
inline constexpr TColor KCursorColor = 0xBB0000;    // cell under the mouse
inline constexpr TColor KFixedCellColor = 0xC0C0C0;
inline constexpr TColor KFixedRowColor = 0x808080;
inline constexpr TColor KFixedCursorColor = 0x626262;
inline constexpr TColor KLineColor = 0xFFFFFF;      // lines; frame of a plain card
inline constexpr TColor KSelectedColor = 0x800000;  // frame of a selected card

class TScrb;

class TPic : public QWidget {
public:
  TPic(TScrb *Owner, TPicAgent *Agent);
  ~TPic() override;

  TScrb *Scrb() const { return FScrb; }
  // Column from 1: the column's class entry of the arrangement index; nil while the
  // scheduling scene is closed.
  TPITBan *GetColHeadorAsPITBan(int Col) const;
  TBan *GetColBan(int Col) const;
  // The piece link under the mouse for a drag (TParketBanHour or TParketTeacherHour),
  // nil when there is none.
  void *GetDragingElletObj() const;
  TPITO *PITO() const;
  bool Fixed() const;
  bool CursorEntered() const { return FCursorEntered; }
  void SetCursorEntered(bool Value);
  bool Selected() const { return FSelected; }
  void SetSelected(bool Value);
  // The card cell at a point of the card, numbered from 1; −1 when over no cell.
  int RowAt(const QPoint &p) const;
  int ColAt(const QPoint &p) const;
  void SetCursorCell(const QPoint &p);
  // Rectangles of the card (right and bottom exclusive).
  QRect CellRect(int r, int c) const;
  QRect WeekRect(int r, int c, int w) const;
  QRect ColHeadRect(int c) const;
  QRect RowStripRect(int r) const;
  // The brush of cell (r, c) from the mouse's row and column and the lock.
  TColor CellColor(int r, int c) const;

  TPicAgent *FAgent;
  TParket *FParket;
  QType FQ = QType::正;
  std::vector<TPITBan *> FColHeadors;  // empty while the scene is closed
  std::vector<TBan *> FColBans;        // the columns' classes, by class position
  std::vector<int> FInterXs;
  std::vector<int> FInterYs;
  QStringList FColHeadTexts;
  std::vector<std::vector<QStringList>> FCells_Text;  // [row][column]: one text, or one per week
  int FColCount = 0;
  int FRowCount = 0;
  bool FShowColHeadText = true;
  bool FCursorEntered = false;
  int FCursorEnteredRow = -1;
  int FCursorEnteredCol = -1;
  bool FSelected = false;

protected:
  void paintEvent(QPaintEvent *) override;
  void enterEvent(QEnterEvent *) override;
  void leaveEvent(QEvent *) override;
  void mouseMoveEvent(QMouseEvent *e) override;
  void mousePressEvent(QMouseEvent *e) override;
  void mouseReleaseEvent(QMouseEvent *e) override;
  void mouseDoubleClickEvent(QMouseEvent *e) override;

private:
  void LoadTexts();
  int Along(const std::vector<int> &Lines, int Edge, int v) const;
  TScrb *FScrb;
};

class TScrb : public QAbstractScrollArea, public TTrayGrid, public TStudioChart, public TLessonDragClient {
public:
  explicit TScrb(TStudioForm *Form);
  ~TScrb() override;

  TStudioForm *Form() const { return FForm; }
  TStudioTab *Tab() const;
  TViewDim ViewDIM() const;
  const std::vector<TPic *> &Pics() const { return FPics; }
  const std::vector<TPic *> &Selection() const { return FSelection; }
  TLessonDrag &Drag() { return *FDrag; }
  // The waiting pieces the shown view puts in the tray, in order.
  std::vector<TParket *> WaitingParkets() const;
  // The card of a piece, nil when it has none (not placed, or not yet in view).
  TPic *PicOf(const TParket *Parket) const;

  void 图表构建() override;
  void 图表销毁() override;
  void 图表内容Get() override {}
  void 图表内容Clear() override {}
  void RepaintChart() override;
  void PanelResized() override {}
  QWidget *LessonDropTargetAt(const QPoint &Global) override;
  void DoOnParketUnSettle(TParket *Parket) override;
  // Makes the cards of the cells in view.
  void MakePicsInView();
  // Rebuilds (图表销毁, 图表构建): the cards packed afresh at the current width.
  void Rebuild();

  // Selection gestures of a card.
  void PicClicked(TPic *Pic, bool Ctrl);
  void PicRegister(TPic *Pic);
  void PicUnregister(TPic *Pic);

  // TLessonDragClient (tray_drag.cpp).
  bool LessonDragMayBegin(QWidget *Source) override;
  void LessonDragStart(QWidget *Source) override;
  QWidget *LessonDragTargetAt(const QPoint &Global) override;
  bool LessonDragOver(QWidget *Source, QWidget *Target) override;
  void LessonDragEnter(QWidget *Target) override;
  void LessonDragLeave(QWidget *Target) override;
  void LessonDragEnd(QWidget *Source, QWidget *Target) override;
  void SetPic(TDragingInfo &Info, TPic *Pic) const;

protected:
  void resizeEvent(QResizeEvent *e) override;
  void showEvent(QShowEvent *e) override;
  void scrollContentsBy(int dx, int dy) override;
  void wheelEvent(QWheelEvent *e) override;
  void mouseDoubleClickEvent(QMouseEvent *e) override;
  bool eventFilter(QObject *Watched, QEvent *Event) override;
  void FreePic(TPicAgent *Agent) override;

private:
  // The scroll ranges follow the content, so rows added after the build stay reachable.
  void UpdateScrollRanges();
  // A tray built before its panel was laid out packs again once it has its real width.
  void RepackWhenLaidOut();
  TPic *CreatePic(TPicAgent *Agent);
  // The placement of a piece taken off the timetable, with its card made at once.
  void AddParketCard(TParket *Parket);
  TCardDropView *CardView() const;
  bool MovableDrag() const;
  void DropOnto(TCardDropView *View, QWidget *Target);
  void ShowMenu(QWidget *At, const QPoint &Pos);

  TStudioForm *FForm;
  std::vector<TPic *> FPics;
  std::vector<TPic *> FSelection;
  std::unique_ptr<TLessonDrag> FDrag;
  std::unique_ptr<THandMoveScope> FHandMove;
  // The card dragged right now: it is freed by its own drop, after the drag's events.
  TPic *FDropping = nullptr;
  int FPackWidth = 0;
  bool FPackedUnlaid = false;
};

}  // namespace 候表
