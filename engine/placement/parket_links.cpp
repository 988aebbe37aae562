// The links of a lesson piece to the hour cells.
#include "engine/cells/ban_cells.h"
#include "engine/cells/res_cells.h"
#include "engine/cells/teacher_cells.h"
#include "engine/placement/parket.h"
#include "engine/placement/placement_task.h"
#include "model/ban.h"
#include "model/calendar_items.h"
#include "model/calendar_products.h"
#include "model/elem.h"
#include "model/res.h"
#include "model/teacher.h"

using namespace Qt::StringLiterals;
using namespace placement;

// ---- TParketElemWHour

TParketElemWHour::TParketElemWHour(TParket *Parket, PElean Elean)
    : FParket(Parket), FElean(Elean), FElem(Elean->Elem) {}

// Checks nothing itself: TParket::PutOn has already made sure that the cells exist and the class
// cells are free. A class cell holds a single link, which is overwritten, while teacher and venue
// cells collect links in a list, so a second call without TakeOff would leave this link behind in
// the old cells.
void TParketElemWHour::PutOn(TWDHour *WDHour) {
  const int w = WDHour->Week->Index;
  const int d = WDHour->Day->Index;
  const int h = WDHour->Hour->Index;
  FWDHour = WDHour;
  // Parallel to the plan item's classes. TakeOff clears the class cells from this record of what
  // was written, not from the class list.
  FArrayBeanites.assign(FElem->FBans.size(), nullptr);
  for (size_t i = 0; i < FElem->FBans.size(); ++i) {
    TBanWDHour *cell = FElem->FBans[i]->FArrayWDHours[w][d][h];
    FArrayBeanites[i] = cell;
    cell->FEleanet = this;
  }
  for (TTeacher *t : FElem->FTeachers) t->FArrayWDHours[w][d][h]->FEleanets.push_back(this);
  for (const auto &need : FElem->FResNeeds) need.first->FArrayWDHours[w][d][h]->FEleanets.push_back(this);
}

void TParketElemWHour::TakeOff() {
  // A waiting link has nothing to remove, so a repeated call does nothing.
  if (!FWDHour) return;
  const int w = FWDHour->Week->Index;
  const int d = FWDHour->Day->Index;
  const int h = FWDHour->Hour->Index;
  // Venues and teachers are read from the plan item again, so a change to them while the piece is
  // placed has to update the cells at the same time, or entries stay behind.
  for (const auto &need : FElem->FResNeeds) RemoveOne(need.first->FArrayWDHours[w][d][h]->FEleanets, this);
  for (TTeacher *t : FElem->FTeachers) RemoveOne(t->FArrayWDHours[w][d][h]->FEleanets, this);
  // A cell that meanwhile names another link keeps it.
  for (TBanWDHour *cell : FArrayBeanites)
    if (cell && cell->FEleanet == this) cell->FEleanet = nullptr;
  FArrayBeanites.clear();
  FWDHour = nullptr;
}

// ---- TParketBanHour

TParketBanHour::TParketBanHour(TParket *Parket, TBanHour *Bell) : FParket(Parket), FBell(Bell) {
  const TPatt::TBellAbout *about = Parket->FPatt->FBells_.Find(Bell);
  if (!about) ZoRaise(u"TParketBanHour.Create"_s);
  FWArray_Eleanet.resize(about->WArray_Elean.size());
  for (int w = 0; w < FWArray_Eleanet.size(); ++w)
    FWArray_Eleanet[w] = about->WArray_Elean[w] ? Parket->FindEleanet(about->WArray_Elean[w]) : nullptr;
  // Compares each week's plan item with that of week 0, not the links, since every week has its
  // own record. With two weeks, the same item in both gives true, an item in week 0 and none in
  // week 1 gives false, and none in both gives true; with a single week the loop does not run.
  FEWC = true;
  for (int w = 1; w < FWArray_Eleanet.size(); ++w) {
    const TElem *a = FWArray_Eleanet[0] ? FWArray_Eleanet[0]->FElem : nullptr;
    const TElem *b = FWArray_Eleanet[w] ? FWArray_Eleanet[w]->FElem : nullptr;
    if (a != b) FEWC = false;
  }
  // Comes after the raise above, so a failed construction leaves nothing in the class's list.
  Bell->FBan->FBellets2.push_back(this);
}

TParketBanHour::~TParketBanHour() { RemoveOneNearEnds(FBell->FBan->FBellets2, this); }

TBan *TParketBanHour::Ban() const { return FBell->FBan; }

void TParketBanHour::PutOn(TDHour *DHour) {
  // DHour is the cell's own time, not the start of the piece: TParket::PutOn has already added
  // this class-period's hour.
  FBellite = FBell->FBan->FArrayDHours[DHour->Day->Index][DHour->Hour->Index];
  FBellite->DoParketOn(FParket, this);
}

void TParketBanHour::TakeOff() {
  if (!FBellite) return;
  FBellite->DoParketOff(FParket, this);
  FBellite = nullptr;
}

std::vector<TCourse *> TParketBanHour::CalcPicCourses() const {
  const TPatt::TBellAbout *about = FParket->FPatt->FBells_.Find(FBell);
  return about ? about->CalcPicCourses() : std::vector<TCourse *>{nullptr};
}

std::vector<TMainSub<QString>> TParketBanHour::GetVMTextsAAMS() const {
  // When the weeks agree, week 0 speaks for them all; with two differing weeks the result has two
  // entries.
  const int n = FEWC ? 1 : FWArray_Eleanet.size();
  std::vector<TMainSub<QString>> r;
  for (int w = 0; w < n; ++w) {
    const TParketElemWHour *l = FWArray_Eleanet[w];
    r.push_back(l ? l->FElem->GetMainSub_科师() : TMainSub<QString>{});
  }
  return r;
}

bool TParketBanHour::GetVMTexts城关_简(QStringList &Texts) const {
  Texts.clear();
  // Gives a text for each week even when they agree, empty for a week without a lesson; the return
  // value tells the caller whether one would do.
  for (const TParketElemWHour *l : FWArray_Eleanet)
    Texts.append(l ? l->FElem->ToString_Course城关_简(false) : QString());
  return FEWC;
}

// ---- TParketTeacherHour

TParketTeacherHour::TParketTeacherHour(TParket *Parket, bool doEleanets, TTeacherHour *Tell)
    : FParket(Parket), FTell(Tell) {
  FPattTellAbout = Parket->FPatt->FTells_.Find(Tell);
  if (!FPattTellAbout) ZoRaise(u"TParketTeacherHour.Create"_s);
  // Without doEleanets the list stays empty; TParket's constructor passes true.
  if (doEleanets)
    for (const TElean *e : FPattTellAbout->Eleans) FEleanets.push_back(Parket->FindEleanet(e));
  // The slots start out nil and are filled by the week-period links as they are built; a week in
  // which the teacher has no lesson here keeps nil.
  FWArray_Teanet.resize(WeekCount());
}

void TParketTeacherHour::PutOn(TDHour *DHour) {
  // Needs a real teacher; TParket makes no such link for the nil teacher.
  FTellite = FTell->FTeacher->FArrayDHours[DHour->Day->Index][DHour->Hour->Index];
  FTellite->DoParketOn(FParket, this);
}

void TParketTeacherHour::TakeOff() {
  if (!FTellite) return;
  FTellite->DoParketOff(FParket, this);
  FTellite = nullptr;
}

TTeacher *TParketTeacherHour::Teacher() const { return FTell->FTeacher; }

std::vector<std::vector<TCourse *>> TParketTeacherHour::CalcPicCourses() const {
  return FPattTellAbout->CalcPicCourses();
}

// ---- TParketTeacherWHour

TParketTeacherWHour::TParketTeacherWHour(TParket *Parket, bool doEleanets, TTeacherWHour *Tean,
                                         TParketTeacherHour *Tellet)
    : FParket(Parket), FTellet(Tellet), FTean(Tean) {
  FPattTeanAbout = Parket->FPatt->FTeans_.Find(Tean);
  if (!FPattTeanAbout) ZoRaise(u"TParketTeacherWHour.Create"_s);
  if (doEleanets)
    for (const TElean *e : FPattTeanAbout->Eleans) FEleanets.push_back(Parket->FindEleanet(e));
  Tellet->FWArray_Teanet.At(Tean->FWHour->Week->Index) = this;
}

TParketTeacherWHour::~TParketTeacherWHour() {
  // Writes into the teacher-period link, which must therefore outlive this one.
  for (auto &slot : FTellet->FWArray_Teanet)
    if (slot == this) slot = nullptr;
}

TTeacher *TParketTeacherWHour::Teacher() const { return FTean->FTeacher; }
