#pragma once
// The plan chart of the task information view: day headers across the top (30 px high),
// period headers down the left (20 px wide) and one cell per day-period showing whether
// it is a rest slot ("公休", silver) or which lesson kind it holds (正 lime, 补 teal,
// 早 green, 晚 navy). Columns and rows share the client size with 1-pixel gaps; lines in
// the gaps after a period mark the breaks (Check是否绘制后隔线). The cells are rebuilt
// for the new size on every resize; the chart only reads the task.
#include <QWidget>
#include <vector>

#include "common/calendar_arrays.h"
#include "common/util_records.h"

class TDay;
class TDHour;
class THour;

namespace uiInstSetting {

// Column and row bounds for a client of W × H pixels, D days and N periods: column width
// trunc((W − D − 19) / D), the first (W − D − D × w − 19) columns one pixel wider, the
// first at x = 20 and each next one pixel after the previous; rows likewise from
// H − N − 29, the first at y = 30. A client too small for the headers gives width or
// height 0, never less.
void CalcLayout(int W, int H, int D, int N, TDArray<TLeftWidth> &DArray_LeftWidth,
                THArray<TTopHeight> &HArray_TopHeight);

// A cell of the chart: tracks the mouse for its hover frame.
class TPic : public QWidget {
public:
  explicit TPic(QWidget *parent);
  bool FCursorEntered = false;

protected:
  void enterEvent(QEnterEvent *e) override;
  void leaveEvent(QEvent *e) override;
  // Fills the cell, writes the text centred and draws the hover frame.
  void PaintCell(const QColor &Background, const QFont &Font, const QColor &TextColor, const QString &Text);
};

class TPicDay : public TPic {
public:
  TPicDay(QWidget *parent, TDay *Day) : TPic(parent), FD(Day) {}
  TDay *FD;

protected:
  void paintEvent(QPaintEvent *e) override;
};

class TPicHour : public TPic {
public:
  TPicHour(QWidget *parent, THour *Hour) : TPic(parent), FH(Hour) {}
  THour *FH;

protected:
  void paintEvent(QPaintEvent *e) override;
};

class TPicDHour : public TPic {
public:
  TPicDHour(QWidget *parent, TDHour *DHour) : TPic(parent), FDH(DHour) {}
  TDHour *FDH;
  // The slot's colour (0x00BBGGRR) and label.
  int SlotColor() const;
  QString SlotText() const;

protected:
  void paintEvent(QPaintEvent *e) override;
};

// The scroll box of the chart (no border, no scroll bars) with its cells.
class TScrb : public QWidget {
public:
  explicit TScrb(QWidget *parent = nullptr);
  ~TScrb() override;

  void 图表构建();
  void 图表销毁();

  const TDArray<TLeftWidth> &DArray_LeftWidth() const { return FDArray_LeftWidth; }
  const THArray<TTopHeight> &HArray_TopHeight() const { return FHArray_TopHeight; }
  const TDArray<TPicDay *> &DArray_PicDay() const { return FDArray_PicDay; }
  const THArray<TPicHour *> &HArray_PicHour() const { return FHArray_PicHour; }
  const TDArray<THArray<TPicDHour *>> &DHArray_PicDHour() const { return FDHArray_PicDHour; }
  const std::vector<TPicDHour *> &PicDHours() const { return FPicDHours; }
  QWidget *PaintBox() const { return FPaintBox; }
  // How many times the chart has been built: each resize builds it anew.
  int BuildCount() const { return FBuildCount; }

protected:
  void resizeEvent(QResizeEvent *e) override;

private:
  TDArray<TPicDay *> FDArray_PicDay;             // [d]
  THArray<TPicHour *> FHArray_PicHour;           // [h]
  TDArray<THArray<TPicDHour *>> FDHArray_PicDHour;  // [d][h]
  std::vector<TPicDHour *> FPicDHours;           // every slot cell, day by day
  TDArray<TLeftWidth> FDArray_LeftWidth;         // [d] column of the day
  THArray<TTopHeight> FHArray_TopHeight;         // [h] row of the period
  QWidget *FPaintBox = nullptr;                  // behind the cells: the break lines
  int FBuildCount = 0;
};

}  // namespace uiInstSetting
