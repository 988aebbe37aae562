/*
 * Keeps a list of borrowed object pointers per cell, beside a work flag per cell and a marked set
 * of the cells whose list is not empty. The constructor sizes all three from the current calendar
 * and then reads the text, if there is one. Every change to a list ends in DHAddObj or
 * DHRemoveObj, which keep the marked set in step; SetDH, Remove例外对象 and ReadFromFNS build on them.
 * The work flags are taken once, at construction, so later edits to the calendar's flags do not
 * reach an existing table.
 */
#include "engine/grids/level_exception_grid.h"

#include <QStringList>
#include <algorithm>

#include "common/list_utils.h"
#include "common/text_split.h"
#include "common/zo_fault.h"
#include "model/ban.h"
#include "model/course.h"
#include "model/coursub.h"
#include "model/teacher.h"

using namespace Qt::StringLiterals;

TRG日节警戒例外表::TRG日节警戒例外表(TDim DIM, const QString &fns, TObjectRef Master)
    : FDIM(DIM), FMaster(Master), FShape(TGridShape::Current(u"TRG日节警戒例外表.Create"_s)) {
  const int n = FShape.DHCells();
  FWork.assign(static_cast<size_t>(n), 0);
  FDAHArray.resize(static_cast<size_t>(n));
  FCheckedDHItems.Resize(n);
  for (int d = 0; d < FShape.D; ++d)
    for (int h = 0; h < FShape.H; ++h)
      FWork[static_cast<size_t>(FShape.DHCell(d, h))] =
          FShape.Work(d, h, u"TRG日节警戒例外表.Create"_s) ? 1 : 0;
  // Reading comes last because it needs the work flags and the sized lists: ReadFromFNS skips rest
  // cells by FWork, and SetDH raises on them.
  if (!fns.isEmpty()) ReadFromFNS(fns);
}

bool TRG日节警戒例外表::CheckDHWork(int d, int h) const {
  if (!FShape.InDH(d, h)) ZoRaise(u"TRG日节警戒例外表.CheckDHWork"_s);
  return FWork[static_cast<size_t>(FShape.DHCell(d, h))] != 0;
}

int TRG日节警戒例外表::WorkCell(int d, int h, const QString &routine) const {
  if (!FShape.InDH(d, h)) ZoRaise(routine);
  const int cell = FShape.DHCell(d, h);
  if (!FWork[static_cast<size_t>(cell)]) ZoRaise(routine);
  return cell;
}

std::vector<TObjectRef> TRG日节警戒例外表::GetDHVAsArray(int d, int h) const {
  if (!FShape.InDH(d, h)) ZoRaise(u"TRG日节警戒例外表.GetDHVAsArray"_s);
  return FDAHArray[static_cast<size_t>(FShape.DHCell(d, h))];
}

bool TRG日节警戒例外表::CheckDH(int d, int h, std::vector<TObjectRef> &objs) const {
  objs = GetDHVAsArray(d, h);
  return !objs.empty();
}

void TRG日节警戒例外表::SetDH(int d, int h, const std::vector<TObjectRef> &objs) {
  const int cell = WorkCell(d, h, u"TRG日节警戒例外表.SetDH"_s);
  // A copy, because DHRemoveObj erases from the very list this loop would otherwise be walking.
  const std::vector<TObjectRef> old = FDAHArray[static_cast<size_t>(cell)];
  for (TObjectRef o : old)
    if (!CheckObjectInArray(o, objs)) DHRemoveObj(d, h, o);
  // Tested against the live list, so an object repeated in objs is added once rather than raising
  // in DHAddObj. Kept objects hold their place: setting (C, B) on a list (A, B) removes A, appends
  // C and leaves (B, C).
  for (TObjectRef o : objs)
    if (!CheckObjectInArray(o, FDAHArray[static_cast<size_t>(cell)])) DHAddObj(d, h, o);
}

void TRG日节警戒例外表::DHAddObj(int d, int h, TObjectRef Obj) {
  const QString routine = u"TRG日节警戒例外表.DHAddObj"_s;
  const int cell = WorkCell(d, h, routine);
  auto &list = FDAHArray[static_cast<size_t>(cell)];
  if (Obj == nullptr || CheckObjectInArray(Obj, list)) ZoRaise(routine);
  list.push_back(Obj);
  // The marked set changes just when a list goes from empty to one object; later additions find
  // the cell already marked.
  if (list.size() == 1) FCheckedDHItems.Insert(cell);
}

void TRG日节警戒例外表::DHRemoveObj(int d, int h, TObjectRef Obj) {
  const QString routine = u"TRG日节警戒例外表.DHRemoveObj"_s;
  const int cell = WorkCell(d, h, routine);
  auto &list = FDAHArray[static_cast<size_t>(cell)];
  auto it = std::find(list.begin(), list.end(), Obj);
  if (it == list.end()) ZoRaise(routine);
  // Tested before the erase, so a size of 1 means that this removal empties the cell.
  if (list.size() == 1) FCheckedDHItems.Remove(cell);
  list.erase(it);
}

void TRG日节警戒例外表::Remove例外对象(TObjectRef Obj) {
  // A copy: removing may move members of the marked set.
  const std::vector<int> cells = FCheckedDHItems.Cells();
  for (int cell : cells) {
    // DHRemoveObj raises for an object that is not listed, so cells without it are passed over.
    // Visiting the marked cells is enough, as the others have empty lists.
    if (!CheckObjectInArray(Obj, FDAHArray[static_cast<size_t>(cell)])) continue;
    const TDH dh = FShape.CellDH(cell);
    DHRemoveObj(dh.d, dh.h, Obj);
  }
}

TObjectRef TRG日节警戒例外表::FNSToObj(const QString &name) const {
  switch (FDIM) {
    case TDim::科: {
      // Subdivisions are looked up inside the master subject, so FMaster must be a TCourse here.
      // Classes and teachers are found by name alone, without the master.
      const TCourse *course = MasterAsCourse();
      if (course == nullptr) ZoRaise(u"TRG日节警戒例外表.FNSToObj"_s);
      // The void subdivision stands for the whole subject: no exception, and its empty
      // name could not be written back.
      auto it = name.isEmpty() ? course->FExts_Coursub.constEnd() : course->FExts_Coursub.constFind(name);
      if (it == course->FExts_Coursub.constEnd()) ZoRaise(u"TCoursub.GetItem"_s);
      return it.value();
    }
    case TDim::班: return TBan::GetItem(name);
    case TDim::师: return TTeacher::GetItem(name);
    default: ZoRaise(u"TRG日节警戒例外表.FNSToObj"_s);
  }
}

void TRG日节警戒例外表::ReadFromFNS(const QString &fns) {
  QStringList pieces;
  // Commas inside parentheses separate names, not cells: "D1H0(一班,二班),D2H3(三班)" has to yield two
  // pieces, not three.
  SplitNested(fns, u',', u'(', u')', pieces);
  for (const QString &piece : pieces) {
    QString s = piece;
    int d = 0, h = 0;
    LeftPickupDH(s, d, h);
    if (s.startsWith(u'(')) s.remove(0, 1);
    if (s.endsWith(u')')) s.chop(1);
    QStringList names;
    SplitByChar(s, u',', names);
    std::vector<TObjectRef> objs;
    objs.reserve(static_cast<size_t>(names.size()));
    // Names are resolved before the rest-cell test below, so an unknown subdivision raises even
    // where the list would then be dropped.
    for (const QString &name : names) objs.push_back(FNSToObj(name));
    if (!FWork[static_cast<size_t>(FShape.DHCell(d, h))]) continue;
    // SetDH replaces the cell's list, so when a text names a cell twice the later piece decides
    // its members.
    SetDH(d, h, objs);
  }
}

QString TRG日节警戒例外表::SaveToFNS() const {
  const QString routine = u"TRG日节警戒例外表.SaveToFNS"_s;
  QStringList items;
  // Cells are written by day and then period, whatever order they were filled in; names within a
  // cell keep their list order.
  for (int d = 0; d < FShape.D; ++d) {
    for (int h = 0; h < FShape.H; ++h) {
      const int cell = FShape.DHCell(d, h);
      const auto &list = FDAHArray[static_cast<size_t>(cell)];
      if (list.empty() || !FWork[static_cast<size_t>(cell)]) continue;
      QStringList names;
      for (TObjectRef o : list) {
        const QString name = GridObjName(FDIM, o, u"TRG日节警戒例外表.ObjToFNS"_s);
        RequireFNSName(name, routine);
        names.append(name);
      }
      items.append(DHCode(d, h) + u'(' + names.join(u',') + u')');
    }
  }
  return items.join(u',');
}
