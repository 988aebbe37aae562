#pragma once
// Where the day headers, period headers and cells of a day and period board lie, for
// every kind of board the time-marking dialogs show. Pure arithmetic: no widget, no task.
//
// Two families:
// - the stretching board (blocked times, blocked run times, pre-arrangement) shares its
//   own size among the columns and rows, with one-pixel gaps, below a 40-pixel day strip
//   and right of a 60-pixel period strip; the first columns (rows) take the remainder;
// - the fixed-pitch boards (distributions, exclusive teachers, the query and statistics
//   views, the wizard's rest times) have columns of one width and rows of one height at
//   a pitch one pixel larger, computed once from the dialog's designed panel; the dialog
//   then resizes its panel to what the board needs.
#include <QRect>
#include <QSize>
#include <array>

#include "common/calendar_arrays.h"
#include "common/cell_content.h"
#include "common/util_records.h"

enum class TScrbVariant : uint8_t {
  Stretching,         // blocked times, blocked run times, pre-arrangement
  Distribution,       // class, teacher and consecutive-lesson distributions
  MutexTeachers,      // mutually exclusive teacher groups
  CompactStatistics,  // teacher statistics
  CompactQuery,       // free and busy teacher query
  RestTimes,          // the new-task wizard's rest times
};

struct TScrbGeometry {
  int DayStripHeight = 0;  // the day headers' height; the cells start below it
  int HourStripWidth = 0;  // the period headers' width; the cells start right of it
  TDArray<TLeftWidth> FDALeftWidths;  // [d] the day's column
  THArray<TTopHeight> FHATopHeights;  // [h] the period's row
  int Width = 0;                      // the whole board
  int Height = 0;

  int D() const { return FDALeftWidths.size(); }
  int N() const { return FHATopHeights.size(); }
  QRect DayHeaderRect(int d) const;
  QRect HourHeaderRect(int h) const;
  QRect CellRect(int d, int h) const;
  // The day column (period row) holding x (y), -1 in a gap, a strip or outside.
  int DayAt(int x) const;
  int HourAt(int y) const;
};

// The geometry of a board of that kind for D days of N periods. Stretching: panel is the
// board's own size. The fixed-pitch kinds: panel is the dialog's designed panel, from
// which the cell width (and for the compact kinds and rest times the cell height) is
// computed; the board's size then follows from the cells.
TScrbGeometry ScrbGeometry(TScrbVariant variant, QSize panel, int D, int N);
// The size the dialog gives its panel so that it holds the board exactly; the stretching
// board fills whatever panel it is in.
QSize ScrbPanelSize(TScrbVariant variant, const TScrbGeometry &g);

// The column width of a day's odd-week half (left) and even-week half (right) in a
// two-week pre-arrangement board: ceil(w / 2) and the rest, touching, relative to the
// column.
std::array<TLeftWidth, 2> ScrbWeekHalves(int width);
// A pre-arrangement cell's main band (top ceil(0.75 h) pixels) and sub band (the rest),
// relative to the cell.
TMainSub<TTopHeight> ScrbMainSubBands(int height);
