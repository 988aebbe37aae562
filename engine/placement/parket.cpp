/*
 * Builds and destroys lesson pieces, decides whether a piece fits at a start cell, and moves it on
 * and off the timetable. Construction derives the links from the pattern's tables and files the
 * piece in the waiting lists of the pattern and the task. CheckPutOn is the gate: PutOn runs it
 * again, shifts the piece from the waiting to the settled lists, and hands each link the calendar
 * cell at the start plus the link's own offset. TakeOff undoes this in reverse, and must come
 * before destruction, because the destructor clears the waiting lists but not the settled ones.
 */
#include "engine/placement/parket.h"

#include "engine/cells/ban_cells.h"
#include "engine/cells/res_cells.h"
#include "engine/cells/teacher_cells.h"
#include "engine/placement/pigure.h"
#include "engine/placement/placement_task.h"
#include "engine/placement/posite.h"
#include "engine/placement/vari.h"
#include "model/ban.h"
#include "model/calendar_items.h"
#include "model/calendar_products.h"
#include "model/elem.h"
#include "model/res.h"
#include "model/teacher.h"

using namespace Qt::StringLiterals;
using namespace placement;

TParket::TParket(TPatt *Patt) : FPatt(Patt) {
  TInst &inst = Task(u"TParket.Create"_s);
  FEleanets.reserve(Patt->FEleans.size());
  // The links go in the order of FEleans, because FindEleanet uses a record's position there as
  // the index here. They must exist before the maps below are filled, whose constructors call
  // FindEleanet.
  for (PElean e : Patt->FEleans) FEleanets.push_back(std::make_unique<TParketElemWHour>(this, e));
  for (const auto &link : FEleanets) {
    TElem *elem = link->FElem;
    FElems_.Append(elem, link.get());
    for (TBan *b : elem->FBans) FBans_.Append(b, link.get());
    if (elem->FTeachers.empty()) FTeachers_.Append(nullptr, link.get());
    else
      for (TTeacher *t : elem->FTeachers) FTeachers_.Append(t, link.get());
  }
  // A pattern that is not full has no figure, so its pieces cannot be placed directly and need no
  // class-period links.
  if (Patt->GetIsFull())
    for (const auto &i : Patt->FBells_) {
      TBanHour *bell = i.first;
      FBellets.Ensure(bell, [this, bell] { return std::make_unique<TParketBanHour>(this, bell); });
    }
  for (const auto &i : Patt->FTells_) {
    TTeacherHour *tell = i.first;
    if (!tell->FTeacher) continue;
    FTellets.Ensure(tell, [this, tell] { return std::make_unique<TParketTeacherHour>(this, true, tell); });
  }
  for (const auto &i : Patt->FTeans_) {
    TTeacherWHour *tean = i.first;
    if (!tean->FTeacher) continue;
    // The week-period link stores itself in its teacher-period link, so the loop above has to run
    // first.
    TParketTeacherHour *tellet = FTellets.Find(tean->FTell);
    if (!tellet) ZoRaise(u"TParket.Create"_s);
    FTeanets.Ensure(tean, [this, tean, tellet] {
      return std::make_unique<TParketTeacherWHour>(this, true, tean, tellet);
    });
  }
  // The steps that raise come before this filing, so a failed construction leaves no pointer to
  // the piece in these lists.
  Patt->FParkets.push_back(this);
  Patt->FWaitingParkets.push_back(this);
  inst.FParkets.push_back(this);
  inst.FWaitingParkets.push_back(this);
  for (const auto &i : Patt->FBans_) i.first->FParkets.push_back(this);
  for (const auto &i : Patt->FTeachers_)
    if (i.first) i.first->FParkets.push_back(this);
  for (const auto &i : Patt->FReses_)
    if (i.first) i.first->FParkets.push_back(this);
}

TParket::~TParket() {
  // A piece stands once in each list, and those that go lie mostly near an end.
  if (FSOWMobilized) SOWDemobilize();
  for (const auto &i : FPatt->FReses_)
    if (i.first) RemoveOneNearEnds(i.first->FParkets, this);
  for (const auto &i : FPatt->FTeachers_)
    if (i.first) RemoveOneNearEnds(i.first->FParkets, this);
  for (const auto &i : FPatt->FBans_) RemoveOneNearEnds(i.first->FParkets, this);
  // The task may already be gone when a piece is destroyed; its lists are then skipped.
  if (GInst) {
    RemoveOneNearEnds(GInst->FWaitingParkets, this);
    RemoveOneNearEnds(GInst->FParkets, this);
  }
  RemoveOneNearEnds(FPatt->FWaitingParkets, this);
  RemoveOneNearEnds(FPatt->FParkets, this);
}

void TParket::Free(TParket *Parket) {
  if (!Parket) return;
  if (Parket->GetSettled()) ZoRaise(u"TParket.Destroy"_s);
  delete Parket;
}

void TParket::UnLoads() {
  if (!GInst) return;
  // Each successful removal shortens FParkets, which ends the inner loop; a refusal breaks out of
  // it instead of repeating forever.
  for (TPatt *p : GInst->FPatts) {
    TError2 err;
    while (!p->FParkets.empty())
      if (!p->RemoveParketAnyOne(err)) break;
  }
}

// Linear search by pointer; the link constructors depend on it to turn the pattern's records into
// this piece's links.
TParketElemWHour *TParket::FindEleanet(const TElean *Elean) const {
  const int i = IndexOf(FPatt->FEleans, Elean);
  return i < 0 ? nullptr : FEleanets[static_cast<size_t>(i)].get();
}

namespace {

// The cell of a day-period table at (d, h); nil outside it or where there is none.
template <class Table>
auto CellAt(const Table &t, int d, int h) -> std::remove_cvref_t<decltype(t[0][0])> {
  // The day is tested first because t[d] may be read only when d is in range.
  if (!t.InBounds(d) || !t[d].InBounds(h)) return nullptr;
  return t[d][h];
}

}  // namespace

bool TParket::CheckPutOn(const TPosite *Posite, TError2 &err) const {
  if (GetSettled()) {
    err.SetKeynote(u"课子已排定，不能再次排入"_s);
    return false;
  }
  if (!FPatt->FPigure) {
    err.SetKeynote(u"课型不完整，其课子不能直接排入"_s);
    return false;
  }
  // Figures are compared by pointer. Patterns with equal Q, class-periods and hours share one
  // figure, so a position obtained through such a sibling pattern is accepted too.
  if (!Posite || Posite->FPigure != FPatt->FPigure) {
    err.SetKeynote(u"排入位置不属于该课型"_s);
    return false;
  }
  return CheckCellsFree(Posite, err);
}

bool TParket::CheckPutOn(const TDHour *Postime, TError2 &err) const {
  TPosite *posite = FPatt->FPigure && Postime ? FPatt->FPigure->FindPosite(Postime) : nullptr;
  // A missing position is reported here only when it is the real reason; for a placed piece or a
  // pattern without a figure, the nil position goes on to the overload above, which names that
  // cause first.
  if (!posite && FPatt->FPigure && !GetSettled()) {
    err.SetKeynote(u"该课型在此时间没有排入位置"_s);
    if (Postime) err.AddDetail(Postime->Title());
    return false;
  }
  return CheckPutOn(posite, err);
}

// Every class cell the piece would take must be free: a class holds one piece per
// day-period and one lesson per week-day-period. Teachers and venues may hold several
// lessons, but their cells must exist (working day-periods only).
bool TParket::CheckCellsFree(const TPosite *Posite, TError2 &err) const {
  const int d = Posite->FPostime->Day->Index;
  const int h0 = Posite->FPostime->Hour->Index;
  bool ok = true;
  // The keynote is set in advance and the loops add one detail per blocked cell without stopping
  // at the first, so the caller sees every obstacle at once.
  err.SetKeynote(u"课子不能排入：目标位置已有课或不可排课"_s);
  for (const auto &[cell, bell] : Posite->FBellites_Bell) {
    (void)bell;
    if (cell->FBellet) {
      ok = false;
      err.Add(cell->FBan->Name(), cell->FDHour->Title());
    }
  }
  for (const auto &link : FEleanets) {
    // The week comes from the record, the day from the start, and the hour is the sum of both: a
    // start at hour index 3 and a record at hour 1 give hour index 4.
    const int w = EleanW(link->FElean);
    const int h = h0 + EleanH(link->FElean);
    for (TBan *b : link->FElem->FBans) {
      const auto &t = b->FArrayWDHours;
      TBanWDHour *cell = t.InBounds(w) ? CellAt(t[w], d, h) : nullptr;
      // A cell that does not exist refuses the piece just as an occupied one does.
      if (!cell || cell->FEleanet) {
        ok = false;
        err.Add(b->Name(), QString::number(w) + u":"_s + QString::number(d) + u":"_s + QString::number(h));
      }
    }
    for (TTeacher *t : link->FElem->FTeachers)
      if (!t->FArrayWDHours.InBounds(w) || !CellAt(t->FArrayWDHours[w], d, h)) {
        ok = false;
        err.Add(t->Name(), QString::number(w) + u":"_s + QString::number(d) + u":"_s + QString::number(h));
      }
    for (const auto &need : link->FElem->FResNeeds)
      if (!need.first->FArrayWDHours.InBounds(w) || !CellAt(need.first->FArrayWDHours[w], d, h)) {
        ok = false;
        err.Add(need.first->Name(), QString::number(w) + u":"_s + QString::number(d) + u":"_s + QString::number(h));
      }
  }
  // The teacher's table without weeks is tested as well, since TParketTeacherHour::PutOn indexes
  // it without any check.
  for (const auto &i : FTellets) {
    TTeacher *t = i.first->FTeacher;
    if (!CellAt(t->FArrayDHours, d, h0 + i.first->FHour->Index)) {
      ok = false;
      err.Add(t->Name(), QString::number(d) + u":"_s + QString::number(h0 + i.first->FHour->Index));
    }
  }
  // Drops the keynote set in advance, so success returns an empty error.
  if (ok) err = TError2{};
  return ok;
}

void TParket::PutOn(TDHour *Postime) {
  TError2 err;
  if (!CheckPutOn(Postime, err)) ZoRaise(u"TParket.PutOn: "_s + err.Text());
  // The passed check guarantees that both the figure and the position exist here.
  PutOn(FPatt->FPigure->FindPosite(Postime));
}

void TParket::PutOn(TPosite *Posite) {
  TError2 err;
  if (!CheckPutOn(Posite, err)) ZoRaise(u"TParket.PutOn: "_s + err.Text());
  // Task and calendar are fetched before the first list changes, so a failure there leaves the
  // piece waiting.
  TInst &inst = Task(u"TParket.PutOn"_s);
  TCalen &c = CurrentCalen(u"TParket.PutOn"_s);
  RemoveOne(inst.FWaitingParkets, this);
  inst.FSettledParkets.push_back(this);
  RemoveOne(FPatt->FWaitingParkets, this);
  FPatt->FSettledParkets.push_back(this);
  // From here on GetSettled is true, as it reads FPostime.
  FPosite = Posite;
  FPostime = Posite->FPostime;
  const int d = FPostime->Day->Index;
  const int h0 = FPostime->Hour->Index;
  // The week cells are filled before the class and teacher hour cells are told of the piece
  // through DoParketOn.
  for (const auto &link : FEleanets)
    link->PutOn(c.ArrayWDHours()[EleanW(link->FElean)][d][h0 + EleanH(link->FElean)]);
  for (const auto &i : FBellets) i.second->PutOn(c.ArrayDHours()[d][h0 + i.first->FHour->Index]);
  for (const auto &i : FTellets) i.second->PutOn(c.ArrayDHours()[d][h0 + i.first->FHour->Index]);
}

void TParket::TakeOff() {
  if (!GetSettled()) ZoRaise(u"TParket.TakeOff"_s);
  // Clearing the start first does no harm to the links: each remembers its own cell and needs no
  // start time to leave it.
  FPosite = nullptr;
  FPostime = nullptr;
  // Reverse of PutOn: DoParketOff runs while the week cells still hold the links.
  for (const auto &i : FTellets) i.second->TakeOff();
  for (TBanHour *bell : FPatt->FPigure->FBells)
    if (TParketBanHour *b = FBellets.Find(bell)) b->TakeOff();
  for (const auto &link : FEleanets) link->TakeOff();
  RemoveOne(FPatt->FSettledParkets, this);
  // The piece goes to the back of the waiting list, where GetParketAnyOne starts looking, so it is
  // the next candidate to be handed out.
  FPatt->FWaitingParkets.push_back(this);
  if (GInst) {
    RemoveOne(GInst->FSettledParkets, this);
    GInst->FWaitingParkets.push_back(this);
  }
}

void TParket::SOWMobilize() {
  FSOWMobilized = true;
  FSOWVaris.clear();
  Task(u"TParket.SOWMobilize"_s).FSOWMobilizedParkets.push_back(this);
  // The pattern mobilizes itself when its first piece arrives.
  FPatt->AddSOWMobilizedParket(this);
}

void TParket::SOWDemobilize() {
  FSOWVaris.clear();
  FSOWVaris.shrink_to_fit();
  // The pattern demobilizes itself when this was its last mobilized piece.
  FPatt->RemoveSOWMobilizedParket(this);
  if (GInst) RemoveOne(GInst->FSOWMobilizedParkets, this);
  FSOWMobilized = false;
}

QType TParket::GetQ() const { return FPatt->FQ; }
int TParket::GetNOH() const { return FPatt->FNOH; }
int TParket::GetBellCount() const { return FPatt->GetBellCount(); }
float TParket::GetWeight() const { return FPatt->GetWeight(); }
// Searches the task's list on each call; the index shifts when an earlier piece is removed.
int TParket::GetIndex() const { return GInst ? IndexOf(GInst->FParkets, this) : -1; }
int TParket::BanCount() const { return FPatt->BanCount(); }
std::vector<TTeacher *> TParket::GetTeachers() const { return FPatt->FTeachers_.Keys(); }
std::vector<TBan *> TParket::GetBans() const { return FPatt->FBans_.Keys(); }
std::vector<TRes *> TParket::GetReses() const { return FPatt->FReses_.Keys(); }

TVari *TParket::QuestVari(TPosite *WantPosite) { return new TVari(this, WantPosite); }

TVari *TParket::FindSOWVari(const TPosite *Key) const {
  for (const auto &[k, v] : FSOWVaris)
    if (k == Key) return v;
  return nullptr;
}

void TParket::CacheSOWVari(TPosite *Key, TVari *Vari) {
  if (!FindSOWVari(Key)) FSOWVaris.emplace_back(Key, Vari);
}

void TParket::UncacheSOWVari(const TVari *Vari) {
  std::erase_if(FSOWVaris, [Vari](const auto &e) { return e.second == Vari; });
}
