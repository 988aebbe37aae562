/*
 * Ties a venue's cells into the tables of the task and the venue, and computes from the placed
 * lessons what the cells show. Period and week-period cells point at each other, so those links
 * are set by separate calls once both kinds exist. Week-day-period cells must be built before the
 * day-period cell, which copies their pointers from the venue. Texts are worked out anew at each
 * call, with a single entry when all weeks hold the same plan items.
 */
#include "engine/cells/res_cells.h"

#include "engine/cells/cell_task.h"
#include "engine/placement/parket.h"
#include "model/ban.h"
#include "model/calendar_items.h"
#include "model/calendar_products.h"
#include "model/elem.h"
#include "model/res.h"

using namespace Qt::StringLiterals;
using namespace cell_texts;

// ---- TResHour

TResHour::TResHour(TRes *Res, int h) : FRes(Res), FSlot(cell_slot::At(0, 0, h)) {
  const QString routine = u"TResHour.Create"_s;
  TInst &inst = CellTask(routine);
  TCalen &c = CurrentCalen(routine);
  // Res serves only as a key here, so the nil venue works too. Using find makes an unsized venue
  // raise instead of adding an empty entry.
  auto it = inst.FReses_HArray_Rell.find(Res);
  if (it == inst.FReses_HArray_Rell.end() || !it->second.InBounds(h) || !c.ArrayHours().InBounds(h))
    ZoRaise(routine);
  FHour = c.ArrayHours()[h];
  // Only sized here; LinkWArray_Rean fills it once the week-period cells exist.
  FWArray_Rean.resize(c.NUM_W());
  // Stored after every check: a constructor that raises never runs its destructor, so an earlier
  // store would leave a dangling pointer in the table.
  it->second[h] = this;
}

TResHour::~TResHour() {
  // The table belongs to the task, so without a current task there is no slot to clear.
  if (!GInst) return;
  auto it = GInst->FReses_HArray_Rell.find(FRes);
  if (it != GInst->FReses_HArray_Rell.end()) cell_slot::Clear(it->second, this, FSlot.H);
}

void TResHour::LinkWArray_Rean() {
  const QString routine = u"TResHour.LinkWArray_Rean"_s;
  TInst &inst = CellTask(routine);
  auto it = inst.FReses_WAHArray_Rean.find(FRes);
  // A table with more weeks than this cell passes; one with fewer would be indexed past its end
  // below.
  if (it == inst.FReses_WAHArray_Rean.end() || it->second.size() < FWArray_Rean.size()) ZoRaise(routine);
  for (int w = 0; w < FWArray_Rean.size(); ++w) FWArray_Rean[w] = it->second[w].At(FHour->Index);
}

// ---- TResWHour

TResWHour::TResWHour(TRes *Res, int w, int h) : FRes(Res), FSlot(cell_slot::At(w, 0, h)) {
  const QString routine = u"TResWHour.Create"_s;
  TInst &inst = CellTask(routine);
  TCalen &c = CurrentCalen(routine);
  auto it = inst.FReses_WAHArray_Rean.find(Res);
  if (it == inst.FReses_WAHArray_Rean.end() || !it->second.InBounds(w) ||
      !it->second[w].InBounds(h) || !c.ArrayWHours().InBounds(w) || !c.ArrayWHours()[w].InBounds(h))
    ZoRaise(routine);
  FWHour = c.ArrayWHours()[w][h];
  it->second[w][h] = this;
}

TResWHour::~TResWHour() {
  if (!GInst) return;
  auto it = GInst->FReses_WAHArray_Rean.find(FRes);
  if (it != GInst->FReses_WAHArray_Rean.end()) cell_slot::Clear(it->second, this, FSlot.W, FSlot.H);
}

void TResWHour::LinkRell() {
  const QString routine = u"TResWHour.LinkRell"_s;
  TInst &inst = CellTask(routine);
  auto it = inst.FReses_HArray_Rell.find(FRes);
  if (it == inst.FReses_HArray_Rell.end()) ZoRaise(routine);
  // FWHour->Hour is the same period without its week, so its Index addresses the venue's period
  // table.
  FRell = it->second.At(FWHour->Hour->Index);
}

// ---- TResWDHour

TResWDHour::TResWDHour(TRes *Res, int w, int d, int h) : FRes(Res), FSlot(cell_slot::At(w, d, h)) {
  const QString routine = u"TResWDHour.Create"_s;
  TCalen &c = CurrentCalen(routine);
  // This table lies in the venue itself, so unlike the period cells a null Res raises.
  if (!Res || !Res->FArrayWDHours.InBounds(w) || !Res->FArrayWDHours[w].InBounds(d) ||
      !Res->FArrayWDHours[w][d].InBounds(h))
    ZoRaise(routine);
  FWDHour = c.ArrayWDHours()[w][d][h];
  Res->FArrayWDHours[w][d][h] = this;
}

TResWDHour::~TResWDHour() {
  cell_slot::Clear(FRes->FArrayWDHours, this, FSlot.W, FSlot.D, FSlot.H);
  // The day-period cell holds a copy of this pointer, which must go as well. Either cell may be
  // destroyed first: a day-period cell already gone has cleared its own slot, and the null test
  // skips it.
  if (FRes->FArrayDHours.InBounds(FSlot.D) && FRes->FArrayDHours[FSlot.D].InBounds(FSlot.H))
    if (TResDHour *dh = FRes->FArrayDHours[FSlot.D][FSlot.H]) cell_slot::Clear(dh->FWArray_Reanite, this, FSlot.W);
}

bool TResWDHour::ContainsElem(const TElem *Elem) const {
  for (const TParketElemWHour *l : FEleanets)
    if (l->FElem == Elem) return true;
  return false;
}

// A null Another counts as an empty cell. It is never dereferenced, because a differing count
// returns first and an equal count of 0 leaves the loop nothing to do.
bool TResWDHour::CheckElemsSameToAnother(const TResWDHour *Another) const {
  const size_t n = Another ? Another->FEleanets.size() : 0;
  if (FEleanets.size() != n) return false;
  for (const TParketElemWHour *l : FEleanets)
    if (!Another->ContainsElem(l->FElem)) return false;
  return true;
}

std::vector<TBan *> TResWDHour::CalcBans() const {
  std::vector<TBan *> r;
  for (const TParketElemWHour *l : FEleanets)
    for (TBan *b : l->FElem->FBans) AddDistinct(r, b);
  return r;
}

// Adds up over lessons without merging them: two lessons needing 1 and 2 units of this venue give
// 3.
int TResWDHour::Calc用数() const {
  int n = 0;
  for (const TParketElemWHour *l : FEleanets) n += l->FElem->ResNeedOf(FRes);
  return n;
}

// ---- TResDHour

TResDHour::TResDHour(TRes *Res, int d, int h) : FRes(Res), FSlot(cell_slot::At(0, d, h)) {
  const QString routine = u"TResDHour.Create"_s;
  TCalen &c = CurrentCalen(routine);
  if (!Res || !Res->FArrayDHours.InBounds(d) || !Res->FArrayDHours[d].InBounds(h)) ZoRaise(routine);
  FDHour = c.ArrayDHours()[d][h];
  FWArray_Reanite.resize(c.NUM_W());
  for (int w = 0; w < FWArray_Reanite.size(); ++w) {
    if (!Res->FArrayWDHours.InBounds(w) || !Res->FArrayWDHours[w].InBounds(d) ||
        !Res->FArrayWDHours[w][d].InBounds(h))
      ZoRaise(routine);
    // Copied once, so a week cell built later would not appear here, and CalcEWA relies on these
    // entries being set.
    FWArray_Reanite[w] = Res->FArrayWDHours[w][d][h];
  }
  Res->FArrayDHours[d][h] = this;
}

TResDHour::~TResDHour() { cell_slot::Clear(FRes->FArrayDHours, this, FSlot.D, FSlot.H); }

bool TResDHour::CalcEWA() const {
  if (FWArray_Reanite.size() < 2) return true;
  for (int w = 1; w < FWArray_Reanite.size(); ++w)
    if (!FWArray_Reanite[w]->CheckElemsSameToAnother(FWArray_Reanite[0])) return false;
  return true;
}

namespace {
// Takes week 0 for all weeks when they agree, else one entry per week. With lessons in week 0
// only, two weeks give a made entry and a blank one.
template <class F>
std::vector<TMainSub<QString>> ResEntries(const TResDHour &cell, F make) {
  const int n = cell.CalcEWA() ? 1 : cell.FWArray_Reanite.size();
  std::vector<TMainSub<QString>> r;
  for (int w = 0; w < n; ++w) {
    const TResWDHour *wd = cell.FWArray_Reanite.InBounds(w) ? cell.FWArray_Reanite[w] : nullptr;
    r.push_back(wd && !wd->FEleanets.empty() ? make(*wd) : TMainSub<QString>{});
  }
  return r;
}
}  // namespace

std::vector<TMainSub<QString>> TResDHour::GetPicText() const {
  // Units in use first, then the classes: lessons needing 1 and 2 units for classes A and B give
  // "3" and "A,B".
  return ResEntries(*this, [](const TResWDHour &wd) {
    QStringList names;
    for (const TBan *b : wd.CalcBans()) names.append(b->Name());
    return TMainSub<QString>{QString::number(wd.Calc用数()), names.join(u',')};
  });
}

std::vector<TMainSub<QString>> TResDHour::GetPicTextSimplest() const {
  return ResEntries(*this, [](const TResWDHour &wd) {
    return TMainSub<QString>{QString::number(wd.Calc用数()), QString()};
  });
}
