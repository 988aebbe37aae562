#pragma once
// The layout of a detailed timetable cell: which dimension comes first, whether and how
// the second text is shown, and whether a two-week cell is shown week by week. Stored as
// a short text such as W科/(师).
#include <QString>
#include <vector>

#include "common/enums.h"

// The first-line and second-line texts of one entry of a cell.
template <class T>
struct TMainSub {
  T Main{};
  T Sub{};
  void SetValue(const T &_Main, const T &_Sub) {
    Main = _Main;
    Sub = _Sub;
  }
  friend bool operator==(const TMainSub &, const TMainSub &) = default;
};

struct T表详ViewCellContent {
  bool field1W = false;
  TDim field1DIM = TDim::科;
  bool field2Vis = false;
  TDim field2DIM = TDim::科;
  bool field2NewLine = false;
  bool field2Bracket = false;

  static T表详ViewCellContent CreateDefault班详();
  static T表详ViewCellContent CreateDefault师详();

  // Reads a layout text; a dimension character that is none of 科班师资, or a text too
  // short to hold the first dimension, raises "TDimHelper.CharTo".
  void readfromString(const QString &str);
  TMainSub<QString> GetMainSubString(TDim dim主视, const QString &str科, const QString &strBT) const;
  // The text of day d, period h of class (班) or teacher (师) number btIndex of the
  // current task. Raises "T表详ViewCellContent.CalcCellText" for another dimension, an
  // index outside the list or a day-period without a cell.
  QString CalcCellText(TDim BTDIM, int btIndex, int d, int h) const;
  // The cell text of the entries a cell gives: one, or one per week of a two-week cycle
  // (which the week split marks as odd and even week).
  QString ComposeCellText(const std::vector<TMainSub<QString>> &entries) const;
};

// The layouts the class and teacher cell texts use when none is given.
extern const T表详ViewCellContent GDefault班详CellContent;
extern const T表详ViewCellContent GDefault师详CellContent;
