#pragma once
// What the tray asks of the shown timetable view (master or individual) while one of its
// cards is dragged: the view's cells are the drop targets, with the view's own drop-target
// map and drag-over rules; the drop's refreshes are the view's too.
#include <QPoint>

#include "workspace/hand_move.h"

class QWidget;
class TParket;
class TPosite;

class TCardDropView {
public:
  virtual ~TCardDropView() = default;
  // The view's cell at a global point; nil when there is none.
  virtual QWidget *CardTargetAt(const QPoint &Global) = 0;
  // The view's drag-over rules for the dragged piece of the drag record.
  virtual bool CardTargetAccepts(QWidget *Target) = 0;
  // The drag entered or left a cell (its frame under the mouse).
  virtual void CardTargetEntered(QWidget *Target, bool Entered) = 0;
  virtual void 拖拽目的指示地图显示() = 0;
  virtual void 拖拽目的指示地图撤销() = 0;
  // The position of the piece's shape that starts Hur periods before the cell's
  // day-period; nil when there is none.
  virtual TPosite *CardTargetPosite(QWidget *Target) = 0;
  // What the move to Posite touches in this view, read before it runs.
  virtual THandMoveTouched CardMoveTouched(TParket *Parket, TPosite *Posite) = 0;
  // After the move: the disturbed cells reload (刷新指定区域).
  virtual void CardMoveRefresh(const THandMoveTouched &Touched) = 0;
  // After the tray's cards: the related mini timetables the move touched reload.
  virtual void CardMoveReloadKiths(const THandMoveTouched &) {}
  // Whether a piece the move took off belongs to what this view shows in the tray.
  virtual bool ShowsWaitingParket(TParket *) { return true; }
  virtual void RepaintView() = 0;
};
