#pragma once
// The commands of a timetable cell, shared by the individual and the master view: the
// context menu of highlight toggles and timetable openers, built afresh at every popup
// from the cell's merged lists, and the double-click that opens a related timetable.
#include <algorithm>
#include <vector>

#include "common/enums.h"
#include "workspace/cbtr_objects.h"

class QMenu;
class TStudioChart;
class TStudioForm;
class TStudioTab;

// The subjects, classes, teachers and venues of a cell over all weeks.
struct TCellObjects {
  std::vector<TCourse *> Courses;
  std::vector<TBan *> Bans;
  std::vector<TTeacher *> Teachers;
  std::vector<TRes *> Reses;

  bool Empty() const { return Courses.empty() && Bans.empty() && Teachers.empty() && Reses.empty(); }
};

namespace cell_menus {
// Week 0's list, then each item of week 1's list that week 0's list does not hold.
template <class T>
std::vector<T *> MergeWeekLists(const std::vector<T *> &Week0, const std::vector<T *> *Week1) {
  std::vector<T *> r = Week0;
  if (Week1)
    for (T *p : *Week1)
      if (std::find(Week0.begin(), Week0.end(), p) == Week0.end()) r.push_back(p);
  return r;
}
}  // namespace cell_menus

// A cell's merged lists from its entries (Courses, Bans, Teachers, Reses): one entry's
// lists unchanged; with one entry per week, the first week's lists extended by the
// second week's new items. No entry, no objects.
template <class TAbout>
TCellObjects MergeCellAbouts(const std::vector<TAbout> &Abouts) {
  TCellObjects r;
  if (Abouts.empty()) return r;
  const TAbout &w0 = Abouts[0];
  const TAbout *w1 = Abouts.size() > 1 ? &Abouts[1] : nullptr;
  r.Courses = cell_menus::MergeWeekLists(w0.Courses, w1 ? &w1->Courses : nullptr);
  r.Bans = cell_menus::MergeWeekLists(w0.Bans, w1 ? &w1->Bans : nullptr);
  r.Teachers = cell_menus::MergeWeekLists(w0.Teachers, w1 ? &w1->Teachers : nullptr);
  r.Reses = cell_menus::MergeWeekLists(w0.Reses, w1 ? &w1->Reses : nullptr);
  return r;
}

// Removes every item of Menu and fills it for a cell of the ViewDim dimension of Form's
// tab: "突显"name"相关文字" items for the subjects and for the classes, teachers and
// venues other than the view's own kind (checked when highlighted), a separator, then
// "打开"name"课表" items for those classes, teachers and venues. A cell without objects
// leaves the menu empty. Each item's data is its object's index in the task's list of
// that kind at this time. A highlight item toggles the highlight, records it and repaints
// Chart (named by where the form keeps it, as the charts are rebuilt); an open item
// switches to the object's individual timetable after the menu has closed.
void BuildCellMenu(QMenu *Menu, TStudioForm *Form, TStudioChart *TStudioForm::*Chart, TViewDim ViewDim,
                   const TCellObjects &Objects);

// A double-click on the cell at day-period (d, h) of Row (a class, teacher or venue):
// the individual timetable of the first teacher of a class cell, or of the first class
// of a teacher cell, over all weeks. The switch runs after the event has been handled,
// since it rebuilds the chart that holds the cell. False when there is nothing to open.
bool OpenFirstRelated(TStudioTab *Tab, const TCBTRObj &Row, int d, int h);
