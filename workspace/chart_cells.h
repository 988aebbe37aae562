#pragma once
// What the lesson cells of the timetable views share: the plan items placed for a class,
// teacher or venue at one week and day-period, the lists a cell's entry derives from
// them, and the rules by which a drag's piece meets a target day-period.
#include <QFontMetrics>
#include <QString>
#include <exception>
#include <functional>
#include <vector>

#include "common/enums.h"
#include "workspace/cbtr_objects.h"
#include "workspace/drop_map.h"

class TDHour;
class TElem;
class TParketBanHour;
class TPosite;
class THandMoveScope;
struct TDragingInfo;

// One entry of a cell: the plan items of one week (or of every week) and what they name.
struct TPicAbout {
  std::vector<TElem *> Elems;
  std::vector<TCourse *> Courses;
  std::vector<TBan *> Bans;
  std::vector<TTeacher *> Teachers;
  std::vector<TRes *> Reses;
  int 资源用数 = 0;
  QString TextMain;
  QString TextSub;
};

namespace chart_cells {

// The plan items placed for Obj in week w at (d, h): a class's one lesson, a teacher's
// or venue's lessons in list order.
std::vector<TElem *> ElemsOfWeek(const TCBTRObj &Obj, int w, int d, int h);
// Whether Obj's week part at (w, d, h) holds a lesson.
bool BusyOfWeek(const TCBTRObj &Obj, int w, int d, int h);
// True in a one-week cycle; with two weeks, the same number of items and every item of
// week 0 also in week 1.
bool SameInEveryWeek(const std::vector<TElem *> &Week0, const std::vector<TElem *> &Week1, int Weeks);
// Courses (one per item), classes (item after item), teachers and venues (each once, in
// order of first appearance) of the entry's items.
void FillLists(TPicAbout &About);
// The units of Res the entry's items need.
int UnitsOf(const TPicAbout &About, const TRes *Res);

// The position of the dragged piece's shape that starts Hur periods before DHour.
bool TryGetDropPosite(const TDragingInfo &Info, TDHour *DHour, TPosite *&Posite);
// What the open hand move prepared for the drop at DHour.
TDropCandidate CandidateAt(const TDragingInfo &Info, TDHour *DHour);
// The target holds the dragged piece's pattern at the same place: class dimension by
// the cell's link (CellBellet), teacher dimension by the one piece lodging at the
// position.
bool IsEquivalentDropTarget(const TDragingInfo &Info, TViewDim Dim, TParketBanHour *CellBellet, TDHour *DHour);

// Ends a view's lesson drag: runs Body and reports a fault it raises; then, whatever
// happened, cancels the hand move Scope still holds, clears the drag record and calls
// Repaint, so that every drag closes its hand move exactly once.
void FinishLessonDrag(THandMoveScope &Scope, TDragingInfo &Info, const std::function<void()> &Body,
                      const std::function<void()> &Repaint);
// Tells the user that a drag failed unexpectedly, naming the fault.
void ReportDragFault(const std::exception &e);

// Black or white, whichever reads better on Back (the greater contrast of the two).
TColor ReadableInkOn(TColor Back);
// The background of an entry's texts: the drag's overlap colour when it applies, else the
// entry's highlight colour when it has one (Marked), else the ground. Highlight colours
// are chosen freely and are often pale, so they lie behind the text rather than colour
// it; the text then takes ReadableInkOn of this background.
TColor EntryTextBack(bool Overlap, TColor OverlapColor, bool Marked, TColor Highlight, TColor Ground);
// Text as it fits a cell Width pixels wide: each line whole, or cut with "…", or where
// not one character fits before the "…", cut to the start that fits (at least one
// character).
QString FittedCellText(const QFontMetrics &Metrics, const QString &Text, int Width);
bool CellTextFits(const QFontMetrics &Metrics, const QString &Text, int Width);

}  // namespace chart_cells
