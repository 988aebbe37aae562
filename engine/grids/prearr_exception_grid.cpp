/*
 * Keeps a list of exempted classes or teachers for each week and working day-period, and turns the
 * whole grid into text and back. Each change to a list ends in WDHAddObj or WDHRemoveObj, which
 * keep the marked set equal to the cells whose list is not empty. SetDH and Remove例外对象 are built
 * on those two, and ReadFromFNS goes through SetDH. The work flags are taken from the calendar
 * shape once, at construction, and decide from then on which cells may hold a list.
 */
#include "engine/grids/prearr_exception_grid.h"

#include <QStringList>
#include <algorithm>

#include "common/list_utils.h"
#include "common/text_split.h"
#include "common/zo_fault.h"
#include "model/ban.h"
#include "model/teacher.h"

using namespace Qt::StringLiterals;

// The text is read last, because ReadFromFNS needs the work flags, the lists and the sized marked
// set.
TRG预排例外表::TRG预排例外表(TBTDIM BT, const QString &fns)
    : FBT(BT), FShape(TGridShape::Current(u"TRG预排例外表.Create"_s)) {
  if (BT != TDim::班 && BT != TDim::师) ZoRaise(u"TRG预排例外表.Create"_s);
  FWork.assign(static_cast<size_t>(FShape.DHCells()), 0);
  for (int d = 0; d < FShape.D; ++d)
    for (int h = 0; h < FShape.H; ++h)
      FWork[static_cast<size_t>(FShape.DHCell(d, h))] =
          FShape.Work(d, h, u"TRG预排例外表.Create"_s) ? 1 : 0;
  FWADAHArray.resize(static_cast<size_t>(FShape.WDHCells()));
  FCheckedWDHItems.Resize(FShape.WDHCells());
  if (!fns.isEmpty()) ReadFromFNS(fns);
}

bool TRG预排例外表::CheckDHWork(int d, int h) const {
  if (!FShape.InDH(d, h)) ZoRaise(u"TRG预排例外表.CheckDHWork"_s);
  return FWork[static_cast<size_t>(FShape.DHCell(d, h))] != 0;
}

// The caller passes its own name, so a fault names the public method. The range test must come
// first, since it guards the FWork index.
int TRG预排例外表::WorkCell(int w, int d, int h, const QString &routine) const {
  if (!FShape.InWDH(w, d, h) || !FWork[static_cast<size_t>(FShape.DHCell(d, h))]) ZoRaise(routine);
  return FShape.WDHCell(w, d, h);
}

std::vector<std::vector<TObjectRef>> TRG预排例外表::GetDHWAArray(int d, int h) const {
  if (!FShape.InDH(d, h)) ZoRaise(u"TRG预排例外表.GetDHWAArray"_s);
  std::vector<std::vector<TObjectRef>> arrays;
  arrays.reserve(static_cast<size_t>(FShape.W));
  for (int w = 0; w < FShape.W; ++w)
    arrays.push_back(FWADAHArray[static_cast<size_t>(FShape.WDHCell(w, d, h))]);
  return arrays;
}

// arrays is filled for all weeks even when the result is false.
bool TRG预排例外表::CheckDH(int d, int h, std::vector<std::vector<TObjectRef>> &arrays) const {
  arrays = GetDHWAArray(d, h);
  return std::any_of(arrays.begin(), arrays.end(), [](const auto &a) { return !a.empty(); });
}

// Objects in both lists keep their place: old [A, B] with new [B, C] drops A, then appends C. Work
// flags do not depend on the week, so a rest cell raises at week 0, before anything has changed.
void TRG预排例外表::SetDH(int d, int h, const std::vector<std::vector<TObjectRef>> &arrays) {
  const QString routine = u"TRG预排例外表.SetDH"_s;
  if (static_cast<int>(arrays.size()) != FShape.W) ZoRaise(routine);
  for (int w = 0; w < FShape.W; ++w) {
    const int cell = WorkCell(w, d, h, routine);
    const auto &want = arrays[static_cast<size_t>(w)];
    // A copy, because WDHRemoveObj erases from the list being walked.
    const std::vector<TObjectRef> old = FWADAHArray[static_cast<size_t>(cell)];
    for (TObjectRef o : old)
      if (!CheckObjectInArray(o, want)) WDHRemoveObj(w, d, h, o);
    // The test reads the live list, so an object given twice is added once.
    for (TObjectRef o : want)
      if (!CheckObjectInArray(o, FWADAHArray[static_cast<size_t>(cell)])) WDHAddObj(w, d, h, o);
  }
}

void TRG预排例外表::WDHAddObj(int w, int d, int h, TObjectRef Obj) {
  const QString routine = u"TRG预排例外表.WDHAddObj"_s;
  const int cell = WorkCell(w, d, h, routine);
  auto &list = FWADAHArray[static_cast<size_t>(cell)];
  if (Obj == nullptr || CheckObjectInArray(Obj, list)) ZoRaise(routine);
  list.push_back(Obj);
  // Length 1 after the append means the list was empty before. Insert raises on a marked cell, so
  // it may run only on this change.
  if (list.size() == 1) FCheckedWDHItems.Insert(cell);
}

void TRG预排例外表::WDHRemoveObj(int w, int d, int h, TObjectRef Obj) {
  const QString routine = u"TRG预排例外表.WDHRemoveObj"_s;
  const int cell = WorkCell(w, d, h, routine);
  auto &list = FWADAHArray[static_cast<size_t>(cell)];
  auto it = std::find(list.begin(), list.end(), Obj);
  if (it == list.end()) ZoRaise(routine);
  // Tested before the erase: one entry left means the cell is about to become empty.
  if (list.size() == 1) FCheckedWDHItems.Remove(cell);
  list.erase(it);
}

void TRG预排例外表::Remove例外对象(TObjectRef Obj) {
  const std::vector<int> cells = FCheckedWDHItems.Cells();  // a copy: the set changes
  // Walking the live set would miss cells: removing 5 from {5, 9, 12} moves 12 into its place,
  // which the loop has already passed.
  for (int cell : cells) {
    if (!CheckObjectInArray(Obj, FWADAHArray[static_cast<size_t>(cell)])) continue;
    int w = 0, d = 0, h = 0;
    FShape.CellWDH(cell, w, d, h);
    WDHRemoveObj(w, d, h, Obj);
  }
}

// With two weeks, "一班,二班|三班" gives week 0 two classes and week 1 one. A single part applies to
// every week, and an empty text gives empty lists.
std::vector<std::vector<TObjectRef>> TRG预排例外表::FNSToDHWAArray(const QString &fns) const {
  std::vector<QString> weekTexts(static_cast<size_t>(FShape.W));
  if (FShape.W == 1) {
    weekTexts[0] = fns;
  } else if (!fns.isEmpty()) {
    const QStringList parts = SplitWeekParts(fns);
    if (parts.size() == 1) {
      for (QString &t : weekTexts) t = parts[0];
    } else if (parts.size() == FShape.W) {
      for (int w = 0; w < FShape.W; ++w) weekTexts[static_cast<size_t>(w)] = parts[w];
    } else {
      ZoRaise(u"TRG预排例外表.FNSToDHWAArray.iToresult"_s);
    }
  }
  std::vector<std::vector<TObjectRef>> arrays(static_cast<size_t>(FShape.W));
  for (int w = 0; w < FShape.W; ++w) {
    QStringList names;
    SplitByChar(weekTexts[static_cast<size_t>(w)], u',', names);
    for (const QString &name : names) {
      if (FBT == TDim::班) arrays[static_cast<size_t>(w)].push_back(TBan::GetItem(name));
      else arrays[static_cast<size_t>(w)].push_back(TTeacher::GetItem(name));
    }
  }
  return arrays;
}

QString TRG预排例外表::NamesToFNS(const std::vector<TObjectRef> &objs) const {
  const QString routine = u"TRG预排例外表.SaveToFNS"_s;
  QStringList names;
  for (TObjectRef o : objs) {
    const QString name = GridObjName(FBT, o, routine);
    RequireFNSName(name, routine);
    names.append(name);
  }
  return names.join(u',');
}

// Equal weeks are written once, which FNSToDHWAArray spreads over the weeks again on reading.
QString TRG预排例外表::DHWAArrayToFNS(const std::vector<std::vector<TObjectRef>> &arrays) const {
  if (arrays.empty()) ZoRaise(u"TRG预排例外表.DHWAArrayToFNS"_s);
  if (arrays.size() == 1 || CheckObjectArraysSame(arrays[0], arrays[1])) return NamesToFNS(arrays[0]);
  return NamesToFNS(arrays[0]) + u'|' + NamesToFNS(arrays[1]);
}

void TRG预排例外表::ReadFromFNS(const QString &fns) {
  QStringList pieces;
  // Commas inside parentheses belong to the name lists, so only the outer ones separate items.
  SplitNested(fns, u',', u'(', u')', pieces);
  for (const QString &piece : pieces) {
    QString s = piece;
    int d = 0, h = 0;
    LeftPickupDH(s, d, h);
    if (s.startsWith(u'(')) s.remove(0, 1);
    if (s.endsWith(u')')) s.chop(1);
    const auto arrays = FNSToDHWAArray(s);
    // Entries for rest cells are dropped, since SetDH would raise on them. Their text has been
    // parsed by then, so a wrong number of week parts still raises.
    if (!FWork[static_cast<size_t>(FShape.DHCell(d, h))]) continue;
    SetDH(d, h, arrays);
  }
}

// Cells are written by day, then period, whatever order they were filled in.
QString TRG预排例外表::SaveToFNS() const {
  QStringList items;
  std::vector<std::vector<TObjectRef>> arrays;
  for (int d = 0; d < FShape.D; ++d) {
    for (int h = 0; h < FShape.H; ++h) {
      if (!FWork[static_cast<size_t>(FShape.DHCell(d, h))] || !CheckDH(d, h, arrays)) continue;
      items.append(DHCode(d, h) + u'(' + DHWAArrayToFNS(arrays) + u')');
    }
  }
  return items.join(u',');
}
