/*
 * Implements the timetable cells of a class at four levels: period, week and period, day and
 * period, and week, day and period. Each constructor checks its indexes and enters the cell into a
 * slot table, and the destructor takes it out again. A TBanDHour must exist before its TBanWDHour
 * cells, which enter themselves into it; the period cells and the week-and-period cells are joined
 * afterwards by LinkWArray_Bean and LinkBell. Texts and comparisons are built from the plan items
 * of the week cells or handed on to FBellet.
 */
#include "engine/cells/ban_cells.h"

#include "common/list_utils.h"
#include "engine/cells/cell_task.h"
#include "engine/cells/lstz_reports.h"
#include "engine/placement/parket.h"
#include "engine/placement/posite.h"
#include "model/ban.h"
#include "model/calendar_items.h"
#include "model/calendar_products.h"
#include "model/course.h"
#include "model/elem.h"
#include "model/teacher.h"

using namespace Qt::StringLiterals;
using namespace cell_texts;

// ---- TBanHour

TBanHour::TBanHour(TBan *Ban, int h) : FBan(Ban), FSlot(cell_slot::At(0, 0, h)) {
  const QString routine = u"TBanHour.Create"_s;
  TInst &inst = CellTask(routine);
  TCalen &c = CurrentCalen(routine);
  auto it = inst.FBans_HArray_Bell.find(Ban);
  // All checks come before the cell enters the table. A constructor that raises runs no
  // destructor, so an entry made earlier would be left dangling.
  if (it == inst.FBans_HArray_Bell.end() || !it->second.InBounds(h) ||
      !c.ArrayHours().InBounds(h))
    ZoRaise(routine);
  FHour = c.ArrayHours()[h];
  FWArray_Bean.resize(c.NUM_W());
  it->second[h] = this;
}

TBanHour::~TBanHour() {
  // The table belongs to GInst; once that is gone there is nothing left to leave.
  if (!GInst || !FHour) return;
  auto it = GInst->FBans_HArray_Bell.find(FBan);
  if (it != GInst->FBans_HArray_Bell.end()) cell_slot::Clear(it->second, this, FSlot.H);
}

void TBanHour::LinkWArray_Bean() {
  const QString routine = u"TBanHour.LinkWArray_Bean"_s;
  TInst &inst = CellTask(routine);
  auto it = inst.FBans_WAHArray_Bean.find(FBan);
  // The class's table may have more weeks than the cell, but not fewer, since each week of the
  // cell is read from it.
  if (it == inst.FBans_WAHArray_Bean.end() || it->second.size() < FWArray_Bean.size()) ZoRaise(routine);
  // The pointers are copied as they stand now, so the week cells must have been created before
  // this call.
  for (int w = 0; w < FWArray_Bean.size(); ++w) FWArray_Bean[w] = it->second[w].At(FHour->Index);
}

// ---- TBanWHour

TBanWHour::TBanWHour(TBan *Ban, int w, int h) : FBan(Ban), FSlot(cell_slot::At(w, 0, h)) {
  const QString routine = u"TBanWHour.Create"_s;
  TInst &inst = CellTask(routine);
  TCalen &c = CurrentCalen(routine);
  auto it = inst.FBans_WAHArray_Bean.find(Ban);
  if (it == inst.FBans_WAHArray_Bean.end() || !it->second.InBounds(w) ||
      !it->second[w].InBounds(h) || !c.ArrayWHours().InBounds(w) || !c.ArrayWHours()[w].InBounds(h))
    ZoRaise(routine);
  FWHour = c.ArrayWHours()[w][h];
  it->second[w][h] = this;
}

TBanWHour::~TBanWHour() {
  if (!GInst) return;
  auto it = GInst->FBans_WAHArray_Bean.find(FBan);
  if (it != GInst->FBans_WAHArray_Bean.end()) cell_slot::Clear(it->second, this, FSlot.W, FSlot.H);
}

void TBanWHour::LinkBell() {
  const QString routine = u"TBanWHour.LinkBell"_s;
  TInst &inst = CellTask(routine);
  auto it = inst.FBans_HArray_Bell.find(FBan);
  // The period cells of the class must have been registered by now, since FBell is read from their
  // table once.
  if (it == inst.FBans_HArray_Bell.end()) ZoRaise(routine);
  FBell = it->second.At(FWHour->Hour->Index);
}

// ---- TBanDHour

TBanDHour::TBanDHour(TBan *Ban, int d, int h) : FBan(Ban), FSlot(cell_slot::At(0, d, h)) {
  const QString routine = u"TBanDHour.Create"_s;
  TCalen &c = CurrentCalen(routine);
  if (!Ban || !Ban->FArrayDHours.InBounds(d) || !Ban->FArrayDHours[d].InBounds(h) ||
      !c.ArrayDHours().InBounds(d) || !c.ArrayDHours()[d].InBounds(h))
    ZoRaise(routine);
  FDHour = c.ArrayDHours()[d][h];
  FWArray_Beanite.resize(c.NUM_W());
  Ban->FArrayDHours[d][h] = this;
}

TBanDHour::~TBanDHour() {
  // The mobilized list holds plain pointers, so a cell that is still mobilized has to leave it
  // before it disappears.
  if (FSOWMobilized && GInst) RemoveOne(GInst->FSOWMobilizedBellites, this);
  cell_slot::Clear(FBan->FArrayDHours, this, FSlot.D, FSlot.H);
}

void TBanDHour::DoParketOn(TParket *Parket, TParketBanHour *Bellet) {
  // FBellet is set before the lodgers are added, and DoParketOff clears it only after they are
  // removed, so the FPosites are told of both changes while the cell still points to its Bellet.
  FBellet = Bellet;
  for (TPosite *p : FPosites) p->AddLodger(Parket);
}

void TBanDHour::DoParketOff(TParket *Parket, TParketBanHour *) {
  for (TPosite *p : FPosites) p->RemoveLodger(Parket);
  FBellet = nullptr;
}

void TBanDHour::SOWMobilize() {
  // Nothing here tests for an earlier mobilization, and a second call would list the cell twice.
  // AddSOWMobilizedPosite therefore looks at the flag first.
  FSOWMobilized = true;
  FSOWMobilizedPosites.clear();
  FSOWVaris.clear();
  CellTask(u"TBanDHour.SOWMobilize"_s).FSOWMobilizedBellites.push_back(this);
}

void TBanDHour::SOWDemobilize() {
  if (GInst) RemoveOne(GInst->FSOWMobilizedBellites, this);
  FSOWVaris.clear();
  // clear alone keeps the capacity; this asks for the memory back while the cell is idle.
  FSOWVaris.shrink_to_fit();
  FSOWMobilizedPosites.clear();
  FSOWMobilizedPosites.shrink_to_fit();
  FSOWMobilized = false;
}

void TBanDHour::AddSOWMobilizedPosite(TPosite *Posite) {
  // Mobilizing empties the list, so it has to happen before the Posite is added or the entry would
  // be lost.
  if (!FSOWMobilized) SOWMobilize();
  FSOWMobilizedPosites.push_back(Posite);
}

void TBanDHour::RemoveSOWMobilizedPosite(TPosite *Posite) {
  RemoveOne(FSOWMobilizedPosites, Posite);
  // Removing the last Posite ends the mobilization, so the cell leaves the task's list without a
  // separate call.
  if (FSOWMobilized && FSOWMobilizedPosites.empty()) SOWDemobilize();
}

std::vector<TTeacher *> TBanDHour::Get相关Teachers() const {
  std::vector<TTeacher *> r;
  for (const TBanWDHour *cell : FWArray_Beanite) {
    // A week may have no cell yet, or a cell with nothing placed in it; both are passed over.
    if (!cell) continue;
    if (const TElem *e = cell->GetElem())
      for (TTeacher *t : e->FTeachers) AddDistinct(r, t);
  }
  return r;
}

// Tells whether all weeks hold the same plan item, comparing pointers. A missing cell counts as
// free, so two free weeks agree, while an item in week 0 and a free week 1 do not. Fewer than two
// weeks always agree.
bool TBanDHour::CalcEWA() const {
  if (FWArray_Beanite.size() < 2) return true;
  const TElem *e0 = FWArray_Beanite[0] ? FWArray_Beanite[0]->GetElem() : nullptr;
  for (int w = 1; w < FWArray_Beanite.size(); ++w) {
    const TElem *e = FWArray_Beanite[w] ? FWArray_Beanite[w]->GetElem() : nullptr;
    if (e != e0) return false;
  }
  return true;
}

std::vector<TCourse *> TBanDHour::CalcPicCourses() const {
  if (FBellet) return FBellet->CalcPicCourses();
  // A free cell gives one null course, not an empty list.
  return {nullptr};
}

namespace {
// The entries of a class cell: one when the weeks agree, else one per week; make builds
// an entry from the plan item placed in that week (nil when the week is free).
template <class F>
std::vector<TMainSub<QString>> BanEntries(const TBanDHour &cell, F make) {
  // Two weeks with the same item give one entry; an item in week 0 and a free week 1 give two, the
  // second blank.
  const int n = cell.CalcEWA() ? 1 : cell.FWArray_Beanite.size();
  std::vector<TMainSub<QString>> r;
  r.reserve(static_cast<size_t>(n));
  for (int w = 0; w < n; ++w) {
    // With no weeks at all CalcEWA is true and n is still 1, so the index has to be tested; the
    // result is then one blank entry.
    const TBanWDHour *wd = cell.FWArray_Beanite.InBounds(w) ? cell.FWArray_Beanite[w] : nullptr;
    const TElem *e = wd ? wd->GetElem() : nullptr;
    r.push_back(e ? make(*e) : TMainSub<QString>{});
  }
  return r;
}
}  // namespace

std::vector<TMainSub<QString>> TBanDHour::GetPicText_(const T表详ViewCellContent &Content) const {
  return BanEntries(*this, [&Content](const TElem &e) {
    return Content.GetMainSubString(TDim::班, e.FCourse->Name(), e.CalcStringOfTeacherNames());
  });
}

std::vector<TMainSub<QString>> TBanDHour::GetPicText_() const {
  return GetPicText_(GDefault班详CellContent);
}

std::vector<TMainSub<QString>> TBanDHour::GetPicTextSimplest() const {
  return BanEntries(*this, [](const TElem &e) {
    return TMainSub<QString>{e.ToString_Course城关_简(false), QString()};
  });
}

std::vector<TMainSub<QString>> TBanDHour::GetVMTextsAAMS() const {
  if (!FBellet) return {TMainSub<QString>{}};
  return FBellet->GetVMTextsAAMS();
}

bool TBanDHour::GetVMTexts城关_简(QStringList &Texts) const {
  if (!FBellet) {
    Texts.clear();
    // A free cell still gives one blank text per week, so the list has the length of the cycle.
    for (int w = 0; w < FWArray_Beanite.size(); ++w) Texts.append(QString());
    return true;
  }
  return FBellet->GetVMTexts城关_简(Texts);
}

bool TBanDHour::LSTZ_CheckAdjusted(const TBanDHour *PERM, TLSTZReportBanDH &Report) const {
  const int n = FWArray_Beanite.size();
  // Both lists get one element per week of this cell, so index w means the same week in each.
  Report.WArray_课减.resize(n);
  Report.WArray_课加.resize(n);
  for (int w = 0; w < n; ++w) {
    const TBanWDHour *mine = FWArray_Beanite[w];
    const TBanWDHour *perm =
        PERM && PERM->FWArray_Beanite.InBounds(w) ? PERM->FWArray_Beanite[w] : nullptr;
    // A missing PERM, a PERM with fewer weeks and a week without a cell are all treated as having
    // no texts. PERM's texts are passed first and this cell's second, in step with the 课减 and 课加
    // lists.
    const QStringList a = perm ? perm->Get科师StringArray() : QStringList();
    const QStringList b = mine ? mine->Get科师StringArray() : QStringList();
    CompareTextArrays(a, b, Report.WArray_课减[w], Report.WArray_课加[w]);
  }
  return Report.Adjusted();
}

// ---- TBanWDHour

TBanWDHour::TBanWDHour(TBan *Ban, int w, int d, int h) : FBan(Ban), FSlot(cell_slot::At(w, d, h)) {
  const QString routine = u"TBanWDHour.Create"_s;
  TCalen &c = CurrentCalen(routine);
  // The day cell is checked as well, because this cell is entered in two places: the class's table
  // and the day cell's list of weeks.
  if (!Ban || !Ban->FArrayWDHours.InBounds(w) || !Ban->FArrayWDHours[w].InBounds(d) ||
      !Ban->FArrayWDHours[w][d].InBounds(h) || !Ban->FArrayDHours.InBounds(d) ||
      !Ban->FArrayDHours[d].InBounds(h) || !Ban->FArrayDHours[d][h])
    ZoRaise(routine);
  TBanDHour *dh = Ban->FArrayDHours[d][h];
  if (!dh->FWArray_Beanite.InBounds(w)) ZoRaise(routine);
  FWDHour = c.ArrayWDHours()[w][d][h];
  Ban->FArrayWDHours[w][d][h] = this;
  dh->FWArray_Beanite[w] = this;
}

TBanWDHour::~TBanWDHour() {
  cell_slot::Clear(FBan->FArrayWDHours, this, FSlot.W, FSlot.D, FSlot.H);
  // The day cell may already have been destroyed, so its slot is tested before its list of weeks
  // is touched.
  if (FBan->FArrayDHours.InBounds(FSlot.D) && FBan->FArrayDHours[FSlot.D].InBounds(FSlot.H))
    if (TBanDHour *dh = FBan->FArrayDHours[FSlot.D][FSlot.H])
      cell_slot::Clear(dh->FWArray_Beanite, this, FSlot.W);
}

// A null FEleanet means that nothing is placed here; callers must expect a null result.
TElem *TBanWDHour::GetElem() const { return FEleanet ? FEleanet->FElem : nullptr; }

QStringList TBanWDHour::Get科师StringArray() const {
  const TElem *e = GetElem();
  if (!e) return {};
  const QString course = e->FCourse->Name();
  // A course without teachers gives its bare name. Otherwise there is one text per teacher, as
  // "Math(A)" and "Math(B)", so replacing one teacher changes one text and leaves the other alone.
  if (e->FTeachers.empty()) return {course};
  QStringList r;
  for (const TTeacher *t : e->FTeachers) r.append(course + u"("_s + t->Name() + u")"_s);
  return r;
}

bool TBanWDHour::LSTZ_CheckAdjusted(const TBanWDHour *PERM, QStringList &OnlyInPERM,
                                     QStringList &OnlyInThis) const {
  // A null PERM is compared as an empty list. PERM's texts must stay the first argument below, to
  // match the order of the two output lists.
  const QStringList a = PERM ? PERM->Get科师StringArray() : QStringList();
  return !CompareTextArrays(a, Get科师StringArray(), OnlyInPERM, OnlyInThis);
}
