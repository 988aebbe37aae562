/*
 * Ties a teacher's cells into the tables of the task and the teacher, and derives texts and
 * comparisons from the lessons placed in them. The week-day-period cells hold the lessons; the
 * day-period cell gathers those cells by week and also keeps the links of the pieces placed on it.
 * Week-day-period cells must therefore be built first, while the links between period and
 * week-period cells wait for separate calls after both kinds exist. Cell texts shrink to one entry
 * when the weeks agree, but the comparison with the permanent task always goes week by week.
 */
#include "engine/cells/teacher_cells.h"

#include "common/list_utils.h"
#include "engine/cells/cell_task.h"
#include "engine/cells/lstz_reports.h"
#include "engine/placement/parket.h"
#include "model/ban.h"
#include "model/calendar_items.h"
#include "model/calendar_products.h"
#include "model/course.h"
#include "model/elem.h"
#include "model/teacher.h"

using namespace Qt::StringLiterals;
using namespace cell_texts;

// ---- TTeacherHour

TTeacherHour::TTeacherHour(TTeacher *Teacher, int h) : FTeacher(Teacher), FSlot(cell_slot::At(0, 0, h)) {
  const QString routine = u"TTeacherHour.Create"_s;
  TInst &inst = CellTask(routine);
  TCalen &c = CurrentCalen(routine);
  // A teacher whose table was never sized is not found and raises; find adds no entry of its own.
  auto it = inst.FTeachers_HArray_Tell.find(Teacher);
  if (it == inst.FTeachers_HArray_Tell.end() || !it->second.InBounds(h) ||
      !c.ArrayHours().InBounds(h))
    ZoRaise(routine);
  FHour = c.ArrayHours()[h];
  // Gives the array one place per calendar week; LinkWArray_Tean puts the cells in.
  FWArray_Tean.resize(c.NUM_W());
  // The last step, so that a raise above leaves no pointer to an unfinished cell in the table.
  it->second[h] = this;
}

TTeacherHour::~TTeacherHour() {
  // Cells may outlive the current task; its table is then out of reach and needs no clearing.
  if (!GInst) return;
  auto it = GInst->FTeachers_HArray_Tell.find(FTeacher);
  if (it != GInst->FTeachers_HArray_Tell.end()) cell_slot::Clear(it->second, this, FSlot.H);
}

void TTeacherHour::LinkWArray_Tean() {
  const QString routine = u"TTeacherHour.LinkWArray_Tean"_s;
  TInst &inst = CellTask(routine);
  auto it = inst.FTeachers_WAHArray_Tean.find(FTeacher);
  // The loop below indexes the teacher's table by this cell's weeks, so that table needs at least
  // as many.
  if (it == inst.FTeachers_WAHArray_Tean.end() || it->second.size() < FWArray_Tean.size()) ZoRaise(routine);
  for (int w = 0; w < FWArray_Tean.size(); ++w) FWArray_Tean[w] = it->second[w].At(FHour->Index);
}

// ---- TTeacherWHour

TTeacherWHour::TTeacherWHour(TTeacher *Teacher, int w, int h) : FTeacher(Teacher), FSlot(cell_slot::At(w, 0, h)) {
  const QString routine = u"TTeacherWHour.Create"_s;
  TInst &inst = CellTask(routine);
  TCalen &c = CurrentCalen(routine);
  auto it = inst.FTeachers_WAHArray_Tean.find(Teacher);
  if (it == inst.FTeachers_WAHArray_Tean.end() || !it->second.InBounds(w) ||
      !it->second[w].InBounds(h) || !c.ArrayWHours().InBounds(w) || !c.ArrayWHours()[w].InBounds(h))
    ZoRaise(routine);
  FWHour = c.ArrayWHours()[w][h];
  it->second[w][h] = this;
}

TTeacherWHour::~TTeacherWHour() {
  if (!GInst) return;
  auto it = GInst->FTeachers_WAHArray_Tean.find(FTeacher);
  if (it != GInst->FTeachers_WAHArray_Tean.end()) cell_slot::Clear(it->second, this, FSlot.W, FSlot.H);
}

// Needs the teacher's period cells to be built already, since the pointer is read once and kept.
void TTeacherWHour::LinkTell() {
  const QString routine = u"TTeacherWHour.LinkTell"_s;
  TInst &inst = CellTask(routine);
  auto it = inst.FTeachers_HArray_Tell.find(FTeacher);
  if (it == inst.FTeachers_HArray_Tell.end()) ZoRaise(routine);
  FTell = it->second.At(FWHour->Hour->Index);
}

// ---- TTeacherWDHour

TTeacherWDHour::TTeacherWDHour(TTeacher *Teacher, int w, int d, int h) : FTeacher(Teacher), FSlot(cell_slot::At(w, d, h)) {
  const QString routine = u"TTeacherWDHour.Create"_s;
  TCalen &c = CurrentCalen(routine);
  if (!Teacher || !Teacher->FArrayWDHours.InBounds(w) || !Teacher->FArrayWDHours[w].InBounds(d) ||
      !Teacher->FArrayWDHours[w][d].InBounds(h))
    ZoRaise(routine);
  FWDHour = c.ArrayWDHours()[w][d][h];
  Teacher->FArrayWDHours[w][d][h] = this;
}

TTeacherWDHour::~TTeacherWDHour() {
  // Goes through FTeacher, so the teacher's tables must still exist when its cells are destroyed.
  cell_slot::Clear(FTeacher->FArrayWDHours, this, FSlot.W, FSlot.D, FSlot.H);
  // Also drops the day-period cell's copy of this pointer, which its null tests could not tell
  // from a live cell. If the day-period cell went first, its slot is already null and nothing
  // happens.
  if (FTeacher->FArrayDHours.InBounds(FSlot.D) && FTeacher->FArrayDHours[FSlot.D].InBounds(FSlot.H))
    if (TTeacherDHour *dh = FTeacher->FArrayDHours[FSlot.D][FSlot.H]) cell_slot::Clear(dh->FWArray_Teanite, this, FSlot.W);
}

bool TTeacherWDHour::ContainsElem(const TElem *Elem) const {
  for (const TParketElemWHour *l : FEleanets)
    if (l->FElem == Elem) return true;
  return false;
}

// Compares by plan item, not by lesson object, since each week has lesson objects of its own.
// Order does not matter, and a null Another equals an empty cell.
bool TTeacherWDHour::CheckElemsSameToAnother(const TTeacherWDHour *Another) const {
  const size_t n = Another ? Another->FEleanets.size() : 0;
  if (FEleanets.size() != n) return false;
  for (const TParketElemWHour *l : FEleanets)
    if (!Another->ContainsElem(l->FElem)) return false;
  return true;
}

std::vector<TBan *> TTeacherWDHour::CalcBans() const {
  std::vector<TBan *> r;
  for (const TParketElemWHour *l : FEleanets)
    for (TBan *b : l->FElem->FBans) AddDistinct(r, b);
  return r;
}

// A subject taught in several lessons at this time is listed once.
std::vector<TCourse *> TTeacherWDHour::CalcPicCourses() const {
  std::vector<TCourse *> r;
  for (const TParketElemWHour *l : FEleanets) AddDistinct(r, l->FElem->FCourse);
  return r;
}

// One text per lesson and class: a lesson of subject X for classes A and B gives "X(A)" and
// "X(B)". A lesson without classes adds nothing.
QStringList TTeacherWDHour::Get科班StringArray() const {
  QStringList r;
  for (const TParketElemWHour *l : FEleanets)
    for (const TBan *b : l->FElem->FBans)
      r.append(l->FElem->FCourse->Name() + u"("_s + b->Name() + u")"_s);
  return r;
}

bool TTeacherWDHour::LSTZ_CheckAdjusted(const TTeacherWDHour *PERM, QStringList &OnlyInPERM,
                                        QStringList &OnlyInThis) const {
  // Without a permanent cell the left side is empty, so every text of this cell counts as found
  // only here.
  const QStringList a = PERM ? PERM->Get科班StringArray() : QStringList();
  return !CompareTextArrays(a, Get科班StringArray(), OnlyInPERM, OnlyInThis);
}

// ---- TTeacherDHour

TTeacherDHour::TTeacherDHour(TTeacher *Teacher, int d, int h) : FTeacher(Teacher), FSlot(cell_slot::At(0, d, h)) {
  const QString routine = u"TTeacherDHour.Create"_s;
  TCalen &c = CurrentCalen(routine);
  if (!Teacher || !Teacher->FArrayDHours.InBounds(d) || !Teacher->FArrayDHours[d].InBounds(h))
    ZoRaise(routine);
  FDHour = c.ArrayDHours()[d][h];
  FWArray_Teanite.resize(c.NUM_W());
  // The pointers are taken over as they are now, so all week cells of this day-period must already
  // be in the teacher's table.
  for (int w = 0; w < FWArray_Teanite.size(); ++w) {
    if (!Teacher->FArrayWDHours.InBounds(w) || !Teacher->FArrayWDHours[w].InBounds(d) ||
        !Teacher->FArrayWDHours[w][d].InBounds(h))
      ZoRaise(routine);
    FWArray_Teanite[w] = Teacher->FArrayWDHours[w][d][h];
  }
  Teacher->FArrayDHours[d][h] = this;
}

TTeacherDHour::~TTeacherDHour() { cell_slot::Clear(FTeacher->FArrayDHours, this, FSlot.D, FSlot.H); }

// A teacher's cell keeps a list of links, where a class's cell has room for a single one.
void TTeacherDHour::DoParketOn(TParket *, TParketTeacherHour *Tellet) { FTellets.push_back(Tellet); }

void TTeacherDHour::DoParketOff(TParket *, TParketTeacherHour *Tellet) { RemoveOne(FTellets, Tellet); }

// Runs week by week and keeps every lesson, so a plan item taught in both weeks appears twice.
std::vector<TParketElemWHour *> TTeacherDHour::GetEleanets() const {
  std::vector<TParketElemWHour *> r;
  for (const TTeacherWDHour *wd : FWArray_Teanite)
    if (wd) r.insert(r.end(), wd->FEleanets.begin(), wd->FEleanets.end());
  return r;
}

// Null when nothing is placed; right after DoParketOn it is the link just added.
TParketTeacherHour *TTeacherDHour::GetTelletLast() const {
  return FTellets.empty() ? nullptr : FTellets.back();
}

// Merges the weeks: a class taught in both appears once.
std::vector<TBan *> TTeacherDHour::Get相关Bans() const {
  std::vector<TBan *> r;
  for (const TTeacherWDHour *wd : FWArray_Teanite)
    if (wd)
      for (TBan *b : wd->CalcBans()) AddDistinct(r, b);
  return r;
}

// Comparing with week 0 is enough, as weeks equal to it are equal to each other. Later weeks are
// dereferenced unchecked, so do not call this once the week cells are being freed.
bool TTeacherDHour::CalcEWA() const {
  if (FWArray_Teanite.size() < 2) return true;
  for (int w = 1; w < FWArray_Teanite.size(); ++w)
    if (!FWArray_Teanite[w]->CheckElemsSameToAnother(FWArray_Teanite[0])) return false;
  return true;
}

// The outer list is by week, or just week 0 when the weeks agree. Entries are read unchecked, so
// the calendar needs at least one week.
std::vector<std::vector<TCourse *>> TTeacherDHour::CalcPicCourses() const {
  const int n = CalcEWA() ? 1 : FWArray_Teanite.size();
  std::vector<std::vector<TCourse *>> r;
  for (int w = 0; w < n; ++w) r.push_back(FWArray_Teanite[w]->CalcPicCourses());
  return r;
}

namespace {
// Calls make only for a week cell that passes Query空有; other weeks get a blank entry, which keeps
// an entry's position equal to its week when the weeks differ.
template <class F>
std::vector<TMainSub<QString>> TeacherEntries(const TTeacherDHour &cell, F make) {
  const int n = cell.CalcEWA() ? 1 : cell.FWArray_Teanite.size();
  std::vector<TMainSub<QString>> r;
  for (int w = 0; w < n; ++w) {
    const TTeacherWDHour *wd = cell.FWArray_Teanite.InBounds(w) ? cell.FWArray_Teanite[w] : nullptr;
    r.push_back(wd && wd->Query空有() ? make(*wd) : TMainSub<QString>{});
  }
  return r;
}

QString BanNames(const std::vector<TBan *> &bans) {
  QStringList r;
  for (const TBan *b : bans) r.append(b->Name());
  return r.join(u',');
}
}  // namespace

// Subjects and classes are joined separately, and Content turns the two into the entry's parts.
std::vector<TMainSub<QString>> TTeacherDHour::GetPicText(const T表详ViewCellContent &Content) const {
  return TeacherEntries(*this, [&Content](const TTeacherWDHour &wd) {
    return Content.GetMainSubString(TDim::师, JoinCourseNames(wd.CalcPicCourses()), BanNames(wd.CalcBans()));
  });
}

std::vector<TMainSub<QString>> TTeacherDHour::GetPicText() const {
  return GetPicText(GDefault师详CellContent);
}

// Brief subject names only; the second part stays empty.
std::vector<TMainSub<QString>> TTeacherDHour::GetPicTextSimplest() const {
  return TeacherEntries(*this, [](const TTeacherWDHour &wd) {
    return TMainSub<QString>{JoinCourseSimplestNames(wd.CalcPicCourses()), QString()};
  });
}

// Bypasses the layout: the first part is always the subjects, the second the classes.
std::vector<TMainSub<QString>> TTeacherDHour::GetVMTextsAAMS() const {
  return TeacherEntries(*this, [](const TTeacherWDHour &wd) {
    return TMainSub<QString>{JoinCourseNames(wd.CalcPicCourses()), BanNames(wd.CalcBans())};
  });
}

// Fills both lists of the Report for each week of this cell. If the permanent week holds "X(A)"
// and this one "X(B)", 课减 gets "X(A)" and 课加 gets "X(B)".
bool TTeacherDHour::LSTZ_CheckAdjusted(const TTeacherDHour *PERM, TLSTZReportTeacherDH &Report) const {
  const int n = FWArray_Teanite.size();
  Report.WArray_课减.resize(n);
  Report.WArray_课加.resize(n);
  for (int w = 0; w < n; ++w) {
    // A missing permanent cell, or a week it does not have, counts as empty, so this cell's
    // lessons there are reported as added.
    const TTeacherWDHour *perm =
        PERM && PERM->FWArray_Teanite.InBounds(w) ? PERM->FWArray_Teanite[w] : nullptr;
    const QStringList a = perm ? perm->Get科班StringArray() : QStringList();
    const QStringList b = FWArray_Teanite[w] ? FWArray_Teanite[w]->Get科班StringArray() : QStringList();
    // The return value is not needed: Adjusted below finds any difference in the filled lists.
    CompareTextArrays(a, b, Report.WArray_课减[w], Report.WArray_课加[w]);
  }
  return Report.Adjusted();
}
