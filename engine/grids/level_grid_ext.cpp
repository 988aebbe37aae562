/*
 * Finds the level that holds for a cell and a subject from two layers: the subject's own overrides
 * first, then the general grid wherever the subject specifies nothing. In an override eNull means
 * "not specified", while G is a real value that lifts a general Y or R. CourseDHSet makes a
 * subject's entry with its first specified cell and drops it with its last, keeping the map, the
 * order list and the entry's count in step. Text and JSON are read through the same setters as
 * direct edits, so loaded data keeps these rules too.
 */
#include "engine/grids/level_grid_ext.h"

#include <QStringList>
#include <algorithm>
#include <nlohmann/json.hpp>

#include "common/enum_helpers.h"
#include "common/text_split.h"
#include "common/zo_fault.h"
#include "model/calendar_products.h"
#include "model/course.h"

using namespace Qt::StringLiterals;
using ojson = nlohmann::ordered_json;

// Every cell starts unspecified, which matches the initial SpecificDHCount of 0.
TRG日节警戒表Ext::TSpecifiedCourseAbout::TSpecifiedCourseAbout(int cells)
    : DAHArray(static_cast<size_t>(cells), EType::eNull) {}

TRG日节警戒表Ext::TRG日节警戒表Ext() : FShape(TGridShape::Current(u"TRG日节警戒表Ext.Create"_s)) {
  FGeneralDAHArray.assign(static_cast<size_t>(FShape.DHCells()), EType::G);
}

TRG日节警戒表Ext::TRG日节警戒表Ext(const TRG日节警戒表Ext &Template)
    : FShape(Template.FShape),
      FGeneralDAHArray(Template.FGeneralDAHArray),
      FGeneralYRDHCount(Template.FGeneralYRDHCount),
      FCourseOrder(Template.FCourseOrder) {
  // The entries are held by unique_ptr, so each is cloned; later edits to either grid leave the
  // other alone. The subjects themselves are shared as pointers, not copied.
  for (const auto &[course, about] : Template.FSpecifiedCourses)
    FSpecifiedCourses.emplace(course, std::make_unique<TSpecifiedCourseAbout>(*about));
}

TRG日节警戒表Ext::~TRG日节警戒表Ext() = default;

int TRG日节警戒表Ext::Cell(int d, int h, const QString &routine) const {
  if (!FShape.InDH(d, h)) ZoRaise(routine);
  return FShape.DHCell(d, h);
}

TGYR TRG日节警戒表Ext::GeneralDHGet(int d, int h) const {
  return FGeneralDAHArray[static_cast<size_t>(Cell(d, h, u"TRG日节警戒表Ext.GeneralDHGet"_s))];
}

void TRG日节警戒表Ext::GeneralDHSet(int d, int h, TGYR gyr) {
  const QString routine = u"TRG日节警戒表Ext.GeneralDHSet"_s;
  const int cell = Cell(d, h, routine);
  // DHGetGYR falls back on this grid when a subject specifies nothing, so each general cell must
  // hold a real level.
  if (gyr == EType::eNull) ZoRaise(routine);
  TGYR &slot = FGeneralDAHArray[static_cast<size_t>(cell)];
  // The count moves when a cell enters or leaves G. A change from Y to R leaves it as it is.
  if (slot == EType::G && gyr != EType::G) ++FGeneralYRDHCount;
  else if (slot != EType::G && gyr == EType::G) --FGeneralYRDHCount;
  slot = gyr;
}

const TRG日节警戒表Ext::TSpecifiedCourseAbout *TRG日节警戒表Ext::FindSpecified(
    const TCourse *Course) const {
  auto it = FSpecifiedCourses.find(Course);
  return it == FSpecifiedCourses.end() ? nullptr : it->second.get();
}

EType TRG日节警戒表Ext::CourseDHGet(const TCourse *Course, int d, int h) const {
  const int cell = Cell(d, h, u"TRG日节警戒表Ext.CourseDHGet"_s);
  const TSpecifiedCourseAbout *about = FindSpecified(Course);
  // eNull stands both for a subject without an entry and for an entry that leaves this cell open;
  // FindSpecified tells the two apart.
  return about ? about->DAHArray[static_cast<size_t>(cell)] : EType::eNull;
}

void TRG日节警戒表Ext::CourseDHSet(TCourse *Course, int d, int h, EType aE) {
  const QString routine = u"TRG日节警戒表Ext.CourseDHSet"_s;
  const int cell = Cell(d, h, routine);
  if (Course == nullptr) ZoRaise(routine);
  auto it = FSpecifiedCourses.find(Course);
  const EType old = it == FSpecifiedCourses.end() ? EType::eNull
                                                  : it->second->DAHArray[static_cast<size_t>(cell)];
  // This also ends the clearing of a cell that a subject without an entry never specified, so no
  // empty entry is made. Past this point, an old value other than eNull proves that the iterator
  // points to an entry.
  if (old == aE) return;
  if (old == EType::eNull) {
    if (it == FSpecifiedCourses.end()) {
      // The map entry and the place in the order list are made together; the removal below relies
      // on finding both.
      it = FSpecifiedCourses.emplace(Course, std::make_unique<TSpecifiedCourseAbout>(FShape.DHCells())).first;
      FCourseOrder.push_back(Course);
    }
    it->second->DAHArray[static_cast<size_t>(cell)] = aE;
    ++it->second->SpecificDHCount;
  } else if (aE != EType::eNull) {
    // One specified level replaces another, so the number of specified cells stays the same.
    it->second->DAHArray[static_cast<size_t>(cell)] = aE;
  } else {
    it->second->DAHArray[static_cast<size_t>(cell)] = EType::eNull;
    // An entry goes with its last specified cell: with two cells specified, clearing one leaves a
    // count of 1 and the entry stays, and clearing the other reaches 0 and removes it from both
    // containers.
    if (--it->second->SpecificDHCount == 0) {
      FSpecifiedCourses.erase(it);
      FCourseOrder.erase(std::find(FCourseOrder.begin(), FCourseOrder.end(), Course));
    }
  }
}

TGYR TRG日节警戒表Ext::DHGetGYR(int d, int h, const TCourse *Course) const {
  const int cell = Cell(d, h, u"TRG日节警戒表Ext.DHGetGYR"_s);
  // A null Course gets the general level: CourseDHSet refuses null, so the map has no such key.
  if (const TSpecifiedCourseAbout *about = FindSpecified(Course)) {
    const EType e = about->DAHArray[static_cast<size_t>(cell)];
    // With a general R, a subject's own G returns G here, while its eNull falls through to R.
    if (e != EType::eNull) return e;
  }
  return FGeneralDAHArray[static_cast<size_t>(cell)];
}

bool TRG日节警戒表Ext::DHCheckYR(int d, int h, TYR &yr, const TCourse *Course) const {
  const TGYR e = DHGetGYR(d, h, Course);
  // At G the caller's yr is left untouched, so it is meaningful just when the result is true.
  if (e == EType::G) return false;
  yr = e;
  return true;
}

bool TRG日节警戒表Ext::DHCheckYR(const TDHour *DHour, const TCourse *Course, TYR &yr) const {
  if (DHour == nullptr) ZoRaise(u"TRG日节警戒表Ext.DHCheckYR"_s);
  const TDH dh = DHour->GetDH();
  return DHCheckYR(dh.d, dh.h, yr, Course);
}

namespace {

// Calls set(d, h, level) for each item of a level text.
template <class F>
void ReadLevelItems(const QString &fns, const QString &remainderFault, F set) {
  // The day and period go to set as they were read; the range check is left to the setter behind
  // it, which raises for a cell outside the grid.
  QStringList items;
  SplitByChar(fns, u',', items);
  for (const QString &item : items) {
    QString s = item;
    int d = 0, h = 0;
    LeftPickupDH(s, d, h);
    if (s.size() != 1) ZoRaise(remainderFault);
    set(d, h, ETypeHelper::ParseCharTickRingCross(s.at(0)));
  }
}

// The working cells whose level passes keep, in calendar order.
template <class F>
QString WriteLevelItems(const TGridShape &shape, const std::vector<EType> &cells, F keep,
                        const QString &routine) {
  QStringList items;
  for (int d = 0; d < shape.D; ++d) {
    for (int h = 0; h < shape.H; ++h) {
      const EType e = cells[static_cast<size_t>(shape.DHCell(d, h))];
      // keep decides what counts as unset for the layer being written. It is tested first, so the
      // calendar is asked about the kept cells alone.
      if (!keep(e) || !shape.Work(d, h, routine)) continue;
      items.append(DHCode(d, h) + ETypeHelper::ToChar(e, TEQNotation::enTickRingCross));
    }
  }
  return items.join(u',');
}

}  // namespace

void TRG日节警戒表Ext::ReadFromFNS_GeneralDAHAYRs(const QString &fns) {
  if (fns.isEmpty()) return;
  // Items are laid over the present grid: cells the text does not name keep their level, and a
  // repeated cell takes its last one.
  ReadLevelItems(fns, u"TRG日节警戒表.ReadFromFNS"_s,
                 [this](int d, int h, EType e) { GeneralDHSet(d, h, e); });
}

QString TRG日节警戒表Ext::SaveToFNS_GeneralDHYRs() const {
  // With nothing marked, the text is empty without the calendar being consulted.
  if (FGeneralYRDHCount == 0) return QString();
  return WriteLevelItems(FShape, FGeneralDAHArray, [](EType e) { return e != EType::G; },
                         u"TRG日节警戒表Ext.SaveToFNS_GeneralDHYRs"_s);
}

void TRG日节警戒表Ext::ReadFromFNS_CourseSpecifiedDHs(TCourse *Course, const QString &fns) {
  if (fns.isEmpty()) return;
  if (Course == nullptr) ZoRaise(u"TRG日节警戒表Ext.ReadFromFNS_CourseSpecifiedDHs"_s);
  ReadLevelItems(fns, u"TRG日节警戒表.ReadFromFNS_CourseSpecifiedDHs"_s,
                 [this, Course](int d, int h, EType e) { CourseDHSet(Course, d, h, e); });
}

QString TRG日节警戒表Ext::SaveToFNS_CourseSpecifiedDHs(const TCourse *Course) const {
  const QString routine = u"TRG日节警戒表Ext.SaveToFNS_CourseSpecifiedDHs"_s;
  if (Course == nullptr) ZoRaise(routine);
  const TSpecifiedCourseAbout *about = FindSpecified(Course);
  if (about == nullptr) return QString();
  // The filter is eNull here, not G, because a subject's own G overrides the general level and
  // would be lost if it were left out.
  return WriteLevelItems(FShape, about->DAHArray, [](EType e) { return e != EType::eNull; },
                         routine);
}

void TRG日节警戒表Ext::ReadFromJosn(const ojson &jo) {
  const QString routine = u"TRG日节警戒表Ext.ReadFromJosn"_s;
  if (!jo.is_object()) ZoRaise(routine);
  // Both members are optional, and an absent one leaves its layer as it was. Nothing is cleared
  // first, so reading into a grid already in use merges the two.
  if (auto it = jo.find("GeneralDAHArray"); it != jo.end()) {
    if (!it->is_string()) ZoRaise(routine);
    ReadFromFNS_GeneralDAHAYRs(QString::fromStdString(it->get<std::string>()));
  }
  auto sc = jo.find("SpecifiedCourses");
  if (sc == jo.end()) return;
  if (!sc->is_array()) ZoRaise(routine);
  for (const ojson &e : *sc) {
    if (!e.is_object()) ZoRaise(routine);
    auto c = e.find("Course");
    auto a = e.find("DAHArray");
    // The tests for absence come before the type tests, since an end iterator must not be
    // dereferenced.
    if (c == e.end() || !c->is_string() || a == e.end() || !a->is_string()) ZoRaise(routine);
    TCourse *course = TCourse::GetItem(QString::fromStdString(c->get<std::string>()));
    ReadFromFNS_CourseSpecifiedDHs(course, QString::fromStdString(a->get<std::string>()));
  }
}

void TRG日节警戒表Ext::SaveToJosn(ojson &jo) const {
  jo = ojson::object();
  // The count includes rest cells while the text omits them, so the member can be present with an
  // empty text, which the reader accepts as nothing to do.
  if (FGeneralYRDHCount != 0) jo["GeneralDAHArray"] = SaveToFNS_GeneralDHYRs().toStdString();
  if (FCourseOrder.empty()) return;
  ojson arr = ojson::array();
  // Follows the order list, not the map, whose iteration order is unspecified; subjects are thus
  // written in the order their entries were made, and reading them back into an empty grid repeats
  // that order.
  for (const TCourse *course : FCourseOrder) {
    ojson item = ojson::object();
    item["Course"] = course->FName.toStdString();
    item["DAHArray"] = SaveToFNS_CourseSpecifiedDHs(course).toStdString();
    arr.push_back(std::move(item));
  }
  jo["SpecifiedCourses"] = std::move(arr);
}
