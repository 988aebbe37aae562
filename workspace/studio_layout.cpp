/*
 * Computes pixel sizes for a workspace tab and mixes the highlight colour of a timetable cell. The
 * width of a side table feeds the count of side tables, and both feed the side area that
 * CalcDayColumns takes off the panel. The layout functions keep no state; CheckMarkedColor reads
 * the marks of the current task through GInst.
 */
#include "workspace/studio_layout.h"

#include <algorithm>
#include <cmath>

#include "common/text_utils.h"
#include "model/elem.h"
#include "model/inst.h"

int Calc公休日显隐dr_auto(int tabWidth, int dayCount) {
  if (dayCount <= 0) return 1;
  return static_cast<double>(tabWidth) / dayCount >= 60.0 ? 1 : -1;
}

int Calc辅助小表宽度(int 辅助小小列宽, int visibleDayCount) {
  return (辅助小小列宽 + 1) * (visibleDayCount + 1) + 1;
}

int Calc辅助小表显示栏数_auto(int tabWidth, int 辅助小表宽度) {
  if (辅助小表宽度 <= 0) return 0;
  // With 1000 pixels and a side table 89 wide, 265 / 89 is 2.98 and gives 3 columns.
  const double n = std::nearbyint((tabWidth * 0.28 - 15.0) / 辅助小表宽度);  // ties to even
  return static_cast<int>(std::clamp(n, 0.0, 5.0));
}

int Calc分表辅助区宽度(int 辅助小表显示栏数, int 辅助小表宽度) {
  return 辅助小表显示栏数 != 0 ? 辅助小表显示栏数 * 辅助小表宽度 + 15 : 0;
}

std::vector<TLeftWidth> CalcDayColumns(int plWidth, int 分表辅助区宽度, const std::vector<int8_t> &visibleDays,
                                       int dayCount) {
  std::vector<TLeftWidth> r(static_cast<size_t>(std::max(dayCount, 0)));
  const int n = static_cast<int>(visibleDays.size());
  if (n == 0) return r;
  // For 800 pixels, no side area and 5 days, 736 remain: each day gets 147 and the first one the
  // spare pixel, so the second day starts at 149.
  const int available = plWidth - 分表辅助区宽度 - 60 - (n - 1);
  const int width = available / n;  // truncates toward zero like Trunc
  int remainder = available - n * width;
  int left = 0;
  for (int8_t d : visibleDays) {
    if (d < 0 || d >= dayCount) continue;
    TLeftWidth &c = r[static_cast<size_t>(d)];
    c.Width = width + (remainder > 0 ? 1 : 0);
    if (remainder > 0) --remainder;
    c.Left = left;
    left += c.Width + 1;
  }
  return r;
}

std::vector<TTopHeight> CalcPeriodRows(int plHeight, int periodCount) {
  std::vector<TTopHeight> r(static_cast<size_t>(std::max(periodCount, 0)));
  if (periodCount <= 0) return r;
  const int available = plHeight - 41 - (periodCount - 1);
  const int height = available / periodCount;
  int remainder = available - periodCount * height;
  int top = 0;
  for (TTopHeight &row : r) {
    row.Height = height + (remainder > 0 ? 1 : 0);
    if (remainder > 0) --remainder;
    row.Top = top;
    top += row.Height + 1;
  }
  return r;
}

bool CheckMarkedColor(const std::vector<TElem *> &Elems, TColor &Color) {
  if (!GInst) return false;
  const THighLightedColors &hlc = GInst->FHLC;
  std::vector<TColor> colors;
  const auto take = [&colors](const TColor *c) {
    if (c) colors.push_back(*c);
  };
  for (const TElem *e : Elems) {
    if (!e) continue;
    // Find gives a pointer, and take skips a null one, so unmarked objects add no colour.
    take(hlc.MarkedCourses.Find(e->Course()));
    for (const TBan *b : e->Bans()) take(hlc.MarkedBans.Find(b));
    for (const TTeacher *t : e->Teachers()) take(hlc.MarkedTeachers.Find(t));
    for (const TElem::TResNeed &rn : e->ResNeeds()) take(hlc.MarkedReses.Find(rn.first));
  }
  // Color keeps the caller's value when nothing is marked.
  if (colors.empty()) return false;
  Color = colors.front();
  for (size_t i = 1; i < colors.size(); ++i) Color = BlendColors(Color, colors[i]);
  return true;
}
