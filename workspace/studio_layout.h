#pragma once
// The layout values of a workspace tab and of its individual view, as plain functions of
// pixel sizes and counts, and the highlight colour of a timetable cell.
#include <vector>

#include "common/util_records.h"
#include "model/entity.h"

class TElem;

// 1 (all days) when tabWidth / dayCount ≥ 60, else −1 (working days only).
int Calc公休日显隐dr_auto(int tabWidth, int dayCount);
// Width of one side mini timetable: (column + 1) × (visible days + 1) + 1.
int Calc辅助小表宽度(int 辅助小小列宽, int visibleDayCount);
// (tabWidth × 0.28 − 15) / 辅助小表宽度, to the nearest integer (halves to even), held to
// the menu's range 0 to 5: a narrow tab would give a negative count, a wide one more
// columns than the menu offers.
int Calc辅助小表显示栏数_auto(int tabWidth, int 辅助小表宽度);
// count × width + 15, or 0 without columns.
int Calc分表辅助区宽度(int 辅助小表显示栏数, int 辅助小表宽度);

// Columns of the visible days of the individual view in a panel plWidth wide, with the
// side area and 60 pixels of period header taken, one pixel between columns; the
// remainder goes one pixel each to the first days. The result has one entry per
// calendar day (dayCount); days not listed in visibleDays are left zero.
std::vector<TLeftWidth> CalcDayColumns(int plWidth, int 分表辅助区宽度, const std::vector<int8_t> &visibleDays,
                                       int dayCount);
// Rows of the periods in a panel plHeight high, 41 pixels of day header taken.
std::vector<TTopHeight> CalcPeriodRows(int plHeight, int periodCount);

// The highlight colour of a cell that shows these plan items: the marked colours of each
// item's course, classes, teachers and venues, in that order, mixed one after the other
// into the first (BlendColors). False when none is marked.
bool CheckMarkedColor(const std::vector<TElem *> &Elems, TColor &Color);
