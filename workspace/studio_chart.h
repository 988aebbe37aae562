#pragma once
#include <QPoint>

class QWidget;
class TParket;

// What the workspace tab and form ask of a timetable chart (master view, individual
// view with its side area, tray): build and tear down its cells, load and drop their
// content, repaint, and the selection commands of the toolbar. Each chart implements it.
class TStudioChart {
public:
  virtual ~TStudioChart() = default;
  virtual void 图表构建() = 0;
  virtual void 图表销毁() = 0;
  virtual void 图表内容Get() = 0;
  virtual void 图表内容Clear() = 0;
  virtual void RepaintChart() = 0;
  // The panel holding the chart changed size; charts placed by hand follow it.
  virtual void PanelResized() {}
  // Selection of lesson cells; charts without lesson cells ignore these.
  virtual void SelectAll() {}
  virtual void SelectNone() {}
  // Lock or unlock the lessons of the selected cells.
  virtual void SelectionFix() {}
  virtual void SelectionUnFix() {}
  // A lesson dragged from another chart: the drop target at a global point (nil when
  // none); the tray answers with itself and shows the piece taken off after the drop.
  virtual QWidget *LessonDropTargetAt(const QPoint &) { return nullptr; }
  virtual void DoOnParketUnSettle(TParket *) {}
};
