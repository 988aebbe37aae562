/*
 * Holds for each week, day and period an optional course and a list of objects, and converts the
 * grid to and from text. The setters compare the wanted value with the cell and then call the
 * install and uninstall primitives, which check their preconditions and keep two counters and the
 * marked set in step with the cells. Reading parses the text into values and passes them to SetDH;
 * saving walks the days and periods and writes the cells that hold something. Unlike the work test
 * in saving, the setters accept rest cells.
 */
#include "engine/grids/prearr_grid.h"

#include <QStringList>

#include "common/list_utils.h"
#include "common/text_split.h"
#include "common/zo_fault.h"
#include "model/ban.h"
#include "model/calendar_items.h"
#include "model/calendar_products.h"
#include "model/course.h"
#include "model/teacher.h"

using namespace Qt::StringLiterals;

namespace {

// The dimension of a pre-arrangement cell's objects: teachers for a class grid,
// classes for a teacher grid.
TDim ObjDim(TBTDIM BT) { return BT == TDim::班 ? TDim::师 : TDim::班; }

}  // namespace

bool TWDHValue::CheckSameTo(const TCourse *vCourse, const std::vector<TObjectRef> &vObj) const {
  return Course == vCourse && CheckObjectArraysSame(Obj, vObj);
}

// Names are joined with "_" because "," already separates the items of the whole text.
QString TWDHValue::ObjToFNS(TBTDIM BT) const {
  const QString routine = u"TWDHValue.ObjToFNS"_s;
  QStringList names;
  for (TObjectRef o : Obj) {
    const QString name = GridObjName(ObjDim(BT), o, routine);
    RequireFNSName(name, routine);
    names.append(name);
  }
  return names.join(u'_');
}

QString TWDHValue::ToFNS(TBTDIM BT) const {
  QString course;
  if (Course != nullptr) {
    course = Course->FName;
    RequireFNSName(course, u"TWDHValue.ToFNS"_s);
  }
  // Without objects the "&" is left out, and GetCourseObjFromFNS then takes the whole text as a
  // course name. With objects it is written even when there is no course, as in "&王平".
  if (Obj.empty()) return course;
  return course + u'&' + ObjToFNS(BT);
}

TRG预排表::TRG预排表(TBTDIM BT, const QString &fns)
    : FBT(BT), FShape(TGridShape::Current(u"TRG预排表.Create"_s)) {
  if (BT != TDim::班 && BT != TDim::师) ZoRaise(u"TRG预排表.Create"_s);
  FWADAHArray.resize(static_cast<size_t>(FShape.WDHCells()));
  FCheckedWDHItems.Resize(FShape.WDHCells());
  if (!fns.isEmpty()) ReadFromFNS(fns);
}

// Checks the range before indexing and raises under the caller's name. The reference is to the
// live cell, so callers see later changes through it.
TWDHValue &TRG预排表::At(int w, int d, int h, const QString &routine) {
  if (!FShape.InWDH(w, d, h)) ZoRaise(routine);
  return FWADAHArray[static_cast<size_t>(FShape.WDHCell(w, d, h))];
}

const TWDHValue &TRG预排表::At(int w, int d, int h, const QString &routine) const {
  if (!FShape.InWDH(w, d, h)) ZoRaise(routine);
  return FWADAHArray[static_cast<size_t>(FShape.WDHCell(w, d, h))];
}

std::vector<TWDHValue> TRG预排表::GetDH(int d, int h) const {
  std::vector<TWDHValue> values;
  values.reserve(static_cast<size_t>(FShape.W));
  for (int w = 0; w < FShape.W; ++w) values.push_back(At(w, d, h, u"TRG预排表.GetDH"_s));
  return values;
}

// values receives every week's copy even when the result is false.
bool TRG预排表::CheckDH(int d, int h, std::vector<TWDHValue> &values) const {
  values = GetDH(d, h);
  for (const TWDHValue &v : values)
    if (v.Having()) return true;
  return false;
}

// The outputs are set in either case; for an empty cell they become null and an empty list.
bool TRG预排表::CheckWDH(int w, int d, int h, TCourse *&course, std::vector<TObjectRef> &objs) const {
  const TWDHValue &v = At(w, d, h, u"TRG预排表.CheckWDH"_s);
  course = v.Course;
  objs = v.Obj;
  return v.Having();
}

bool TRG预排表::CheckWDH(const TWDHour *WDHour, TCourse *&course, std::vector<TObjectRef> &objs) const {
  if (WDHour == nullptr || WDHour->Week == nullptr || WDHour->Day == nullptr || WDHour->Hour == nullptr)
    ZoRaise(u"TRG预排表.CheckWDH"_s);
  return CheckWDH(WDHour->Week->Index, WDHour->Day->Index, WDHour->Hour->Index, course, objs);
}

// Hands out a pointer into the grid instead of copies. The array is sized only in the constructor,
// so the pointer lasts as long as the grid, but what it shows changes with the cell.
bool TRG预排表::CheckWDH(int w, int d, int h, const TWDHValue *&value) const {
  const TWDHValue &v = At(w, d, h, u"TRG预排表.CheckWDH"_s);
  value = &v;
  return v.Having();
}

// before tells whether the cell held anything ahead of the change. The set is touched only when
// that differs from now, because Insert and Remove raise on a repeat. A cell with objects that
// gains a course goes from true to true and stays marked.
void TRG预排表::Remark(int cell, bool before) {
  const bool after = FWADAHArray[static_cast<size_t>(cell)].Having();
  if (before == after) return;
  if (after) FCheckedWDHItems.Insert(cell);
  else FCheckedWDHItems.Remove(cell);
}

// Needs an empty cell and at least a course or an object. An empty cell is never marked, so the
// Insert at the end cannot collide.
void TRG预排表::WDHInstall(int w, int d, int h, TCourse *Course, const std::vector<TObjectRef> &Obj) {
  const QString routine = u"TRG预排表.WDHInstall"_s;
  TWDHValue &v = At(w, d, h, routine);
  if (v.Having() || !TWDHValue::CheckHavingCourseOrObj(Course, Obj)) ZoRaise(routine);
  v.SetCourseObj(Course, Obj);
  if (v.HavingCourse()) ++FCourseCells;
  if (v.HavingObj()) ++FObjCells;
  FCheckedWDHItems.Insert(FShape.WDHCell(w, d, h));
}

void TRG预排表::WDHUninstall(int w, int d, int h) {
  const QString routine = u"TRG预排表.WDHUninstall"_s;
  TWDHValue &v = At(w, d, h, routine);
  if (!v.Having()) ZoRaise(routine);
  // The counters must be adjusted while the cell still shows what it held.
  if (v.HavingCourse()) --FCourseCells;
  if (v.HavingObj()) --FObjCells;
  v.SetCourseObj(nullptr, {});
  FCheckedWDHItems.Remove(FShape.WDHCell(w, d, h));
}

void TRG预排表::WDHInstallCourse(int w, int d, int h, TCourse *Course) {
  const QString routine = u"TRG预排表.WDHInstallCourse"_s;
  TWDHValue &v = At(w, d, h, routine);
  if (v.HavingCourse() || Course == nullptr) ZoRaise(routine);
  // Taken before the assignment, since Having() would be true afterwards in any case.
  const bool before = v.Having();
  v.Course = Course;
  ++FCourseCells;
  Remark(FShape.WDHCell(w, d, h), before);
}

void TRG预排表::WDHUninstallCourse(int w, int d, int h) {
  const QString routine = u"TRG预排表.WDHUninstallCourse"_s;
  TWDHValue &v = At(w, d, h, routine);
  if (!v.HavingCourse()) ZoRaise(routine);
  v.Course = nullptr;
  --FCourseCells;
  // The cell held a course, so it was marked; it loses the mark only if no objects remain.
  Remark(FShape.WDHCell(w, d, h), true);
}

void TRG预排表::WDHInstallObj(int w, int d, int h, const std::vector<TObjectRef> &Obj) {
  const QString routine = u"TRG预排表.WDHInstallObj"_s;
  TWDHValue &v = At(w, d, h, routine);
  if (v.HavingObj() || Obj.empty()) ZoRaise(routine);
  const bool before = v.Having();
  v.SetObj(Obj);
  // Counts cells, not objects: installing three teachers adds one.
  ++FObjCells;
  Remark(FShape.WDHCell(w, d, h), before);
}

void TRG预排表::WDHUninstallObj(int w, int d, int h) {
  const QString routine = u"TRG预排表.WDHUninstallObj"_s;
  TWDHValue &v = At(w, d, h, routine);
  if (!v.HavingObj()) ZoRaise(routine);
  v.Obj.clear();
  --FObjCells;
  Remark(FShape.WDHCell(w, d, h), true);
}

// An equal value changes nothing. Otherwise the old content is removed first, because WDHInstall
// refuses an occupied cell; an empty new value stops after the removal.
void TRG预排表::WDHSet(int w, int d, int h, const std::vector<TObjectRef> &obj, TCourse *Course) {
  const TWDHValue &v = At(w, d, h, u"TRG预排表.WDHSet"_s);
  if (v.CheckSameTo(Course, obj)) return;
  if (v.Having()) WDHUninstall(w, d, h);
  if (TWDHValue::CheckHavingCourseOrObj(Course, obj)) WDHInstall(w, d, h, Course, obj);
}

void TRG预排表::WDHSetCourse(int w, int d, int h, TCourse *Course) {
  const TWDHValue &v = At(w, d, h, u"TRG预排表.WDHSetCourse"_s);
  if (v.Course == Course) return;
  if (v.HavingCourse()) WDHUninstallCourse(w, d, h);
  if (Course != nullptr) WDHInstallCourse(w, d, h, Course);
}

// The comparison ignores order, so the same objects in another order leave the stored list as it
// is.
void TRG预排表::WDHSetObj(int w, int d, int h, const std::vector<TObjectRef> &Obj) {
  const TWDHValue &v = At(w, d, h, u"TRG预排表.WDHSetObj"_s);
  if (CheckObjectArraysSame(v.Obj, Obj)) return;
  if (v.HavingObj()) WDHUninstallObj(w, d, h);
  if (!Obj.empty()) WDHInstallObj(w, d, h, Obj);
}

void TRG预排表::SetDH(int d, int h, const std::vector<TWDHValue> &values) {
  const QString routine = u"TRG预排表.SetDH"_s;
  // Both checks come before the loop, so a bad size or position changes no week.
  if (static_cast<int>(values.size()) != FShape.W || !FShape.InDH(d, h)) ZoRaise(routine);
  for (int w = 0; w < FShape.W; ++w) {
    const TWDHValue &nv = values[static_cast<size_t>(w)];
    const TWDHValue &v = At(w, d, h, routine);
    if (v.CheckSameTo(nv)) continue;
    if (v.Having()) WDHUninstall(w, d, h);
    if (nv.Having()) WDHInstall(w, d, h, nv.Course, nv.Obj);
  }
}

void TRG预排表::MNTDoBefore_CourseDel(const TCourse *Course) {
  // A null course would match marked cells that hold only objects, and WDHUninstallCourse would
  // raise on them.
  if (Course == nullptr) return;
  const std::vector<int> cells = FCheckedWDHItems.Cells();  // a copy: the set changes
  for (int cell : cells) {
    if (FWADAHArray[static_cast<size_t>(cell)].Course != Course) continue;
    int w = 0, d = 0, h = 0;
    FShape.CellWDH(cell, w, d, h);
    WDHUninstallCourse(w, d, h);
  }
}

// "语文&王平" splits at the first "&" into a course and object names; "&王平" leaves the course null.
// The names are looked up as teachers for a class grid and as classes for a teacher grid.
void TRG预排表::GetCourseObjFromFNS(const QString &fns, TCourse *&Course,
                                    std::vector<TObjectRef> &obj) const {
  Course = nullptr;
  obj.clear();
  QString courseName = fns;
  const qsizetype amp = fns.indexOf(u'&');
  if (amp >= 0) {
    courseName = fns.left(amp);
    QStringList names;
    SplitByChar(fns.mid(amp + 1), u'_', names);
    for (const QString &name : names) {
      if (FBT == TDim::班) obj.push_back(TTeacher::GetItem(name));
      else obj.push_back(TBan::GetItem(name));
    }
  }
  if (!courseName.isEmpty()) Course = TCourse::GetItem(courseName);
}

// An empty text gives empty values, so SetDH with the result clears the cells. In a two-week grid
// "语文" fills both weeks and "语文|数学" one each; any other number of parts raises.
std::vector<TWDHValue> TRG预排表::FNSToDHValue(const QString &fns) const {
  std::vector<TWDHValue> values(static_cast<size_t>(FShape.W));
  if (FShape.W == 1) {
    GetCourseObjFromFNS(fns, values[0].Course, values[0].Obj);
    return values;
  }
  if (fns.isEmpty()) return values;
  const QStringList parts = SplitWeekParts(fns);
  if (parts.size() == 1) {
    GetCourseObjFromFNS(parts[0], values[0].Course, values[0].Obj);
    for (int w = 1; w < FShape.W; ++w) values[static_cast<size_t>(w)] = values[0];
  } else if (parts.size() == FShape.W) {
    for (int w = 0; w < FShape.W; ++w)
      GetCourseObjFromFNS(parts[w], values[static_cast<size_t>(w)].Course,
                          values[static_cast<size_t>(w)].Obj);
  } else {
    ZoRaise(u"TRG预排表.FNSToDHValue.iToWAStr"_s);
  }
  return values;
}

QString TRG预排表::DHValueToFNS(const std::vector<TWDHValue> &values) const {
  if (values.empty()) ZoRaise(u"TRG预排表.DHValueToFNS"_s);
  if (values.size() == 1 || values[0].CheckSameTo(values[1])) return values[0].ToFNS(FBT);
  return values[0].ToFNS(FBT) + u'|' + values[1].ToFNS(FBT);
}

namespace {

// An item without ":" gets one after the period number that follows "H" (one or two
// characters, the second only when it is a digit). False when there is no such place.
bool InsertColon(QString &item) {
  // "D0H1语文" has its H at 2, so the colon goes in at 4; in "D0H10语文" the second digit moves it to
  // 5. Only ASCII digits count, so another kind of digit starts the name.
  if (item.contains(u':')) return true;
  const qsizetype hAt = item.indexOf(u'H');
  if (hAt < 0 || hAt + 1 >= item.size()) return false;
  qsizetype at = hAt + 2;
  if (hAt + 2 < item.size() && item.at(hAt + 2).isDigit() && item.at(hAt + 2).unicode() < 128)
    at = hAt + 3;
  item.insert(at, u':');
  return true;
}

}  // namespace

void TRG预排表::ReadFromFNS(const QString &fns) {
  const QString routine = u"TRG预排表.ReadFromFNS"_s;
  struct TItem {
    int d, h;
    std::vector<TWDHValue> values;
  };
  QStringList pieces;
  SplitByChar(fns, u',', pieces);
  std::vector<TItem> items;
  items.reserve(static_cast<size_t>(pieces.size()));
  for (QString piece : pieces) {
    if (!InsertColon(piece)) ZoRaise(routine);
    const qsizetype colon = piece.indexOf(u':');
    int d = 0, h = 0;
    // The syntax check goes first because it supplies the d and h that InDH tests.
    if (!TDHour::CheckCodeSyntax(piece.left(colon), d, h) || !FShape.InDH(d, h)) ZoRaise(routine);
    items.push_back(TItem{d, h, FNSToDHValue(piece.mid(colon + 1))});
  }
  // Applied in text order, so for a repeated code the last item wins. Cells the text does not name
  // keep their content.
  for (const TItem &item : items) SetDH(item.d, item.h, item.values);
}

QString TRG预排表::SaveToFNS() const {
  const QString routine = u"TRG预排表.SaveToFNS"_s;
  QStringList items;
  std::vector<TWDHValue> values;
  for (int d = 0; d < FShape.D; ++d) {
    for (int h = 0; h < FShape.H; ++h) {
      // CheckDH also loads the values written below. A rest cell may hold something, but it is
      // left out of the text.
      if (!CheckDH(d, h, values) || !FShape.Work(d, h, routine)) continue;
      items.append(DHCode(d, h) + u':' + DHValueToFNS(values));
    }
  }
  return items.join(u',');
}
