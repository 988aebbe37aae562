// Combined patterns: each copy withdraws its lessons from the member plan items' own
// simple patterns, so the weekly counts stay what the plan says; deleting gives them
// back. The hooks below keep the grouping maps of patterns and pieces equal to what a
// fresh build from the plan items' present teachers, venues and subdivision would give.
#include "engine/placement/xpatt.h"

#include <algorithm>
#include <cstdint>

#include "common/enum_helpers.h"
#include "engine/cells/teacher_cells.h"
#include "engine/placement/placement_task.h"
#include "model/calendar_items.h"
#include "model/calendar_products.h"
#include "model/coursub.h"
#include "model/elem.h"
#include "model/res.h"
#include "model/teacher.h"

using namespace Qt::StringLiterals;
using namespace placement;

namespace {

const QString KMsgDuplicate = u"与其它组合关联课的定义重复！"_s;
const QString KMsgTooSimple = u"定义过于简单！"_s;
const QString KMsgIllegalLLL = u"检测到某些课节连长度非法:"_s;
const QString KMsgShort = u"所涉及教学计划的节连数限制，无法进一步增加组合关联的份数"_s;

// Simple pieces exist for runs of 1 to 4 periods only.
constexpr int KMaxSimpleLLL = 4;

// Whether the records would make a simple pattern: one plan item's full run in every
// week, or in one week of a two-week cycle and none in the other. The same test as the
// pattern's own classification, made before anything is filed, because filing a simple
// pattern takes its plan item's slot.
bool RecordsAreSimple(const std::vector<PElean> &Eleans) {
  if (Eleans.empty()) return false;
  const TElem *elem = Eleans[0]->Elem;
  int noh = 0;
  TW01Array<int> count{};
  for (const TElean *e : Eleans) {
    if (e->Elem != elem) return false;
    // The pattern's height is the highest period offset plus one; a week is full when it has as
    // many records as that. With two weeks, offsets 0 and 1 in both give noh 2 and counts 2 and 2,
    // which is simple; dropping one record of the second week gives 2 and 1, which is not.
    noh = std::max(noh, EleanH(e) + 1);
    if (EleanW(e) < 0 || EleanW(e) > 1) return false;
    ++count[EleanW(e)];
  }
  if (WeekCount() != 2) return count[0] == noh;
  const bool full0 = count[0] == noh, full1 = count[1] == noh;
  return (full0 && full1) || (full0 && count[1] == 0) || (full1 && count[0] == 0);
}

// Zero passes: a combined pattern may be created, grown or reduced by no copies at all.
void CheckNum(int Num, const QString &routine) {
  if (Num < 0) ZoRaise(routine);
}

// Per week: Sign × Num × the runs of length a that the pattern holds of the item.
TWArray<int> RunChange(const TPatt::TElemAbout &about, int a, int Num, int Sign) {
  // The caller must have checked HasRuns for this length, since Nol is indexed without a test.
  // With Num 3, Sign -1 and 1 run in the first week and 0 in the second, the change is -3 and 0.
  const TWTASInt &runs = about.Nol[static_cast<size_t>(a)];
  TWArray<int> change;
  change.resize(runs.Seprs.size());
  for (int w = 0; w < runs.Seprs.size(); ++w) change[w] = Sign * Num * runs.Seprs[w];
  return change;
}

// The longest run length worth scanning: a pattern with FNOH 2 is scanned for lengths 1 and 2, one
// with FNOH 6 for 1 to 4.
int LLLLimit(const TPatt *Patt) { return std::min<int>(Patt->FNOH, KMaxSimpleLLL); }

bool HasRuns(const TPatt::TElemAbout &about, int a) {
  // Nol may end before the length asked for, so the bound is tested before the entry is read.
  return a < static_cast<int>(about.Nol.size()) && about.Nol[static_cast<size_t>(a)].Total > 0;
}

// Returns a reference into the pattern's own entry for the item. The hooks below may loop over it
// while they edit the venue, teacher and subdivision maps, because none of them changes FElems_.
// An item that is not in the pattern raises.
const std::vector<PElean> &RecordsOf(const TPatt *Patt, const TElem *Elem, const QString &routine) {
  const TPatt::TElemAbout *about = Patt->FElems_.Find(Elem);
  if (!about) ZoRaise(routine);
  return about->Eleans;
}

}  // namespace

// ---- Combined patterns

bool TPatt::MNT_XPattNew(QType Q, const std::vector<PElean> &Eleans, TError2 &Err, TPatt *&Patt,
                         int Num) {
  const QString routine = u"TPatt.MNT_XPattNew"_s;
  CheckNum(Num, routine);
  Patt = nullptr;
  // Both refusals are decided before the pattern is constructed, and a duplicate is reported in
  // preference to a too simple definition. Err must arrive empty, because a message already in it
  // makes the call fail here.
  if (ContainXPatt(Q, Eleans)) Err.SetKeynote(KMsgDuplicate);
  if (Err.IsEmpty() && RecordsAreSimple(Eleans)) Err.SetKeynote(KMsgTooSimple);
  if (!Err.IsEmpty()) return false;
  TPatt *p = new TPatt(Q, Eleans);
  // From here on p exists, so each further refusal only sets Err and falls through to the common
  // cleanup at the end.
  if (p->GetIsSimple()) Err.SetKeynote(KMsgTooSimple);
  if (Err.IsEmpty()) {
    const std::vector<TElem *> illegal = p->GetElemsOfIllegalLLL();
    if (!illegal.empty()) {
      Err.SetKeynote(KMsgIllegalLLL);
      for (const TElem *e : illegal) Err.AddDetail(e->Title());
    }
  }
  if (Err.IsEmpty() && CheckBeforeXPattInc(p, Num, Err)) {
    Patt = p;
    p->XPattInc(Num);
  }
  if (Err.IsEmpty()) return true;
  // No copy has been added on this path and no lessons withdrawn, so the pattern can be freed
  // without the XPattDec that MNT_XPattDel needs.
  Patt = nullptr;
  Free(p);
  return false;
}

bool TPatt::MNT_XPattInc(int Num, TError2 &Err) {
  const QString routine = u"TPatt.MNT_XPattInc"_s;
  if (FPTK != TPTK::xpt) ZoRaise(routine);
  CheckNum(Num, routine);
  if (!CheckBeforeXPattInc(this, Num, Err)) return false;
  XPattInc(Num);
  return true;
}

bool TPatt::MNT_XPattDec(int Num, TError2 &Err) {
  const QString routine = u"TPatt.MNT_XPattDec"_s;
  if (FPTK != TPTK::xpt) ZoRaise(routine);
  CheckNum(Num, routine);
  if (!CheckBeforeXPattDec(this, Num, Err)) return false;
  XPattDec(Num);
  return true;
}

void TPatt::MNT_XPattDel(TPatt *Patt) {
  if (!Patt || Patt->FPTK != TPTK::xpt) ZoRaise(u"TPatt.MNT_XPattDel"_s);
  // All copies go first, which returns their lessons to the plan items. Freeing the pattern before
  // that would lose the run counts and records needed to work out what to give back.
  Patt->XPattDec(static_cast<int>(Patt->FParkets.size()));
  Free(Patt);
}

// Compares, per plan item, run length and week, the pieces the item still has with what Num more
// copies would take. All shortages are collected before the result is returned, so the user sees
// the whole list. Nothing is changed here.
bool TPatt::CheckBeforeXPattInc(const TPatt *Patt, int Num, TError2 &Err) {
  bool shortage = false;
  for (const auto &[elem, about] : Patt->FElems_)
    for (int a = 1; a <= LLLLimit(Patt); ++a) {
      if (!HasRuns(*about, a)) continue;
      const TWTASInt &runs = about->Nol[static_cast<size_t>(a)];
      std::vector<bool> allowed(static_cast<size_t>(runs.Seprs.size()), true);
      // A week in which the pattern has no such run needs nothing and stays allowed. Otherwise 1
      // run per copy and Num 2 need 2 pieces in that week; with 1 left, the week is refused. The
      // product is taken in 64 bits so that a huge Num cannot wrap and pass.
      for (int w = 0; w < runs.Seprs.size(); ++w)
        if (runs.Seprs[w] > 0 && elem->CountWeekParkets(Patt->FQ, a, w) < int64_t{Num} * runs.Seprs[w])
          allowed[static_cast<size_t>(w)] = false;
      const TX01 code = TotalWCheckeds(allowed);
      if (code == TX01::x11) continue;
      QString line = elem->Title() + u" "_s + LLLTypeHelper::ToUOS(a, true);
      // The week is named only when the shortage concerns one week of the cycle; otherwise the
      // line carries just the title and run length.
      if (code == TX01::x01) line += u" 单周"_s;
      else if (code == TX01::x10) line += u" 双周"_s;
      Err.AddDetail(line);
      shortage = true;
    }
  if (shortage) Err.SetKeynote(KMsgShort);
  // The result reflects Err as a whole, so a message set by the caller beforehand also refuses the
  // increase.
  return Err.IsEmpty();
}

bool TPatt::CheckBeforeXPattDec(const TPatt *Patt, int Num, TError2 &Err) {
  const int pieces = static_cast<int>(Patt->FParkets.size());
  if (pieces < Num) Err.SetKeynote(u"至多只能缩减"_s + QString::number(pieces) + u"份！"_s);
  return Err.IsEmpty();
}

// Does no checking of its own: callers run CheckBeforeXPattInc first. The lessons leave the plan
// items before the copies appear, and XPattDec removes the copies before giving the lessons back,
// so the same lessons are at no moment counted on both sides.
void TPatt::XPattInc(int Num) {
  for (const auto &[elem, about] : FElems_)
    for (int a = 1; a <= LLLLimit(this); ++a)
      if (HasRuns(*about, a)) elem->ChangeMat(FQ, a, RunChange(*about, a, Num, -1));
  for (int i = 0; i < Num; ++i) AddParketAnyOne();
}

void TPatt::XPattDec(int Num) {
  for (int i = 0; i < Num; ++i) {
    TError2 err;
    // Callers have limited Num to the pieces present, so a failed removal is an internal fault and
    // raises instead of being reported.
    if (!RemoveParketAnyOne(err)) ZoRaise(u"TPatt.XPattDec"_s);
  }
  for (const auto &[elem, about] : FElems_)
    for (int a = 1; a <= LLLLimit(this); ++a)
      if (HasRuns(*about, a)) elem->ChangeMat(FQ, a, RunChange(*about, a, Num, +1));
}

// Gives, per week, what the present copies hold back from the item: the amount XPattInc withdrew,
// with the sign reversed. With 3 copies of 1 run in each of two weeks the result is 3 and 3. A
// simple pattern, an item outside the pattern or a length out of range gets the default array of
// WeekCount() entries.
TWArray<int> TPatt::CalcTakenRuns(const TElem *Elem, int LLL) const {
  const TElemAbout *about = FPTK == TPTK::xpt ? FElems_.Find(Elem) : nullptr;
  if (!about || LLL < 1 || LLL > LLLLimit(this) || !HasRuns(*about, LLL)) return TWArray<int>(WeekCount());
  return RunChange(*about, LLL, static_cast<int>(FParkets.size()), +1);
}

std::vector<TElem *> TPatt::GetElemsOfIllegalLLL() const {
  std::vector<TElem *> r;
  for (const auto &[elem, about] : FElems_)
    if (about->Check节连非法()) r.push_back(elem);
  return r;
}

// ---- Pattern hooks: venues

void TPatt::MNTDoBefore_ElemAddRes(TElem *Elem, TRes *, int) {
  // An item without venues has its records filed under the nil key. The hook runs before the venue
  // is added, so an empty FResNeeds means this is the first one and the nil entries must go.
  if (!Elem->FResNeeds.empty()) return;
  for (PElean e : RecordsOf(this, Elem, u"TPatt.MNTDoBefore_ElemAddRes"_s)) FReses_.RemoveValue(nullptr, e);
}

void TPatt::MNTDoAfter_ElemAddRes(TElem *Elem, TRes *Res, int) {
  const std::vector<PElean> &records = RecordsOf(this, Elem, u"TPatt.MNTDoAfter_ElemAddRes"_s);
  // The test must come before the Append below, which would make it true. If another item of the
  // pattern already uses the venue, its lists hold the pattern and pieces, and adding them again
  // would duplicate them.
  if (!FReses_.Contains(Res)) {
    Res->FPatts[FQ].push_back(this);
    for (TParket *p : FParkets) Res->FParkets.push_back(p);
  }
  for (PElean e : records) FReses_.Append(Res, e);
}

void TPatt::MNTDoBefore_ElemRemoveRes(TElem *Elem, TRes *Res) {
  for (PElean e : RecordsOf(this, Elem, u"TPatt.MNTDoBefore_ElemRemoveRes"_s)) FReses_.RemoveValue(Res, e);
  // Another item of the pattern may still use the venue; its back references go only when the last
  // record has left.
  if (FReses_.Contains(Res)) return;
  for (TParket *p : FParkets) RemoveOne(Res->FParkets, p);
  RemoveOne(Res->FPatts[FQ], this);
}

void TPatt::MNTDoAfter_ElemRemoveRes(TElem *Elem, TRes *) {
  // By now the venue is gone from FResNeeds, so an empty list means it was the last and the
  // records return to the nil key.
  if (!Elem->FResNeeds.empty()) return;
  for (PElean e : RecordsOf(this, Elem, u"TPatt.MNTDoAfter_ElemRemoveRes"_s)) FReses_.Append(nullptr, e);
}

// ---- Pattern hooks: teachers

namespace {

// Removes a record from the pattern's teacher-period and teacher week-period views of
// Teacher (nil: the no-teacher cells), dropping views that empty; week-period views go
// first, since each points at its period view.
void UnfileTeacherRecord(TPatt *Patt, TTeacher *Teacher, PElean e, const QString &routine) {
  TInst &inst = Task(routine);
  TTeacherWHour *tean = WHCell(inst.FTeachers_WAHArray_Tean, Teacher, EleanW(e), EleanH(e), routine);
  if (TPatt::TTeanAbout *ta = Patt->FTeans_.Find(tean)) {
    RemoveOne(ta->Eleans, e);
    if (ta->Eleans.empty()) Patt->FTeans_.Remove(tean);
  }
  TTeacherHour *tell = HCell(inst.FTeachers_HArray_Tell, Teacher, EleanH(e), routine);
  if (TPatt::TTellAbout *ta = Patt->FTells_.Find(tell)) {
    RemoveOne(ta->Eleans, e);
    if (ta->Eleans.empty()) Patt->FTells_.Remove(tell);
  }
  // The teacher hooks rely on this step: once no record is left under Teacher, Contains turns
  // false and the pattern can leave the teacher's list.
  Patt->FTeachers_.RemoveValue(Teacher, e);
}

// The reverse of UnfileTeacherRecord. The period view is made first because a new week-period view
// is constructed with its address; records of both weeks at one period offset share that period
// view.
void FileTeacherRecord(TPatt *Patt, TTeacher *Teacher, PElean e, const QString &routine) {
  TInst &inst = Task(routine);
  Patt->FTeachers_.Append(Teacher, e);
  TTeacherHour *tell = HCell(inst.FTeachers_HArray_Tell, Teacher, EleanH(e), routine);
  TPatt::TTellAbout &ta =
      Patt->FTells_.Ensure(tell, [tell] { return std::make_unique<TPatt::TTellAbout>(tell); });
  ta.Eleans.push_back(e);
  TTeacherWHour *tean = WHCell(inst.FTeachers_WAHArray_Tean, Teacher, EleanW(e), EleanH(e), routine);
  Patt->FTeans_.Ensure(tean, [&ta, tean] { return std::make_unique<TPatt::TTeanAbout>(&ta, tean); })
      .Eleans.push_back(e);
}

}  // namespace

void TPatt::MNTDoBefore_ElemAddTeacher(TElem *Elem, TTeacher *) {
  const QString routine = u"TPatt.MNTDoBefore_ElemAddTeacher"_s;
  if (!Elem->FTeachers.empty()) return;
  for (PElean e : RecordsOf(this, Elem, routine)) UnfileTeacherRecord(this, nullptr, e, routine);
}

void TPatt::MNTDoAfter_ElemAddTeacher(TElem *Elem, TTeacher *Teacher) {
  const QString routine = u"TPatt.MNTDoAfter_ElemAddTeacher"_s;
  const std::vector<PElean> &records = RecordsOf(this, Elem, routine);
  if (!Teacher) ZoRaise(routine);
  // Asked before filing, since FileTeacherRecord puts the teacher into FTeachers_ and the pattern
  // would then never reach the teacher's list.
  if (!FTeachers_.Contains(Teacher)) Teacher->FPatts[FQ].push_back(this);
  for (PElean e : records) FileTeacherRecord(this, Teacher, e, routine);
}

void TPatt::MNTDoBefore_ElemRemoveTeacher(TElem *Elem, TTeacher *Teacher) {
  const QString routine = u"TPatt.MNTDoBefore_ElemRemoveTeacher"_s;
  if (!Teacher) ZoRaise(routine);
  for (PElean e : RecordsOf(this, Elem, routine)) UnfileTeacherRecord(this, Teacher, e, routine);
  // Asked after unfiling: the teacher may still be present through another item of the pattern.
  if (!FTeachers_.Contains(Teacher)) RemoveOne(Teacher->FPatts[FQ], this);
}

void TPatt::MNTDoAfter_ElemRemoveTeacher(TElem *Elem, TTeacher *) {
  const QString routine = u"TPatt.MNTDoAfter_ElemRemoveTeacher"_s;
  if (!Elem->FTeachers.empty()) return;
  for (PElean e : RecordsOf(this, Elem, routine)) FileTeacherRecord(this, nullptr, e, routine);
}

// ---- Pattern hooks: subdivision

void TPatt::MNTDoAfter_ElemCoursubSetup(TElem *Elem) {
  const std::vector<PElean> &records = RecordsOf(this, Elem, u"TPatt.MNTDoAfter_ElemCoursubSetup"_s);
  TCoursub *cs = Elem->FCoursub;
  if (!cs) ZoRaise(u"TPatt.MNTDoAfter_ElemCoursubSetup"_s);
  // Unlike teachers and venues, the subdivision map gets no nil entry from these hooks, so there
  // is nothing to move out first. Several items may share a subdivision, hence the test before its
  // list grows.
  if (!FCoursubs_.Contains(cs)) cs->FPatts[FQ].push_back(this);
  for (PElean e : records) FCoursubs_.Append(cs, e);
}

void TPatt::MNTDoBefore_ElemCoursubClear(TElem *Elem) {
  const std::vector<PElean> &records = RecordsOf(this, Elem, u"TPatt.MNTDoBefore_ElemCoursubClear"_s);
  // The hook must run while the item still points at the subdivision it is leaving.
  TCoursub *cs = Elem->FCoursub;
  if (!cs) ZoRaise(u"TPatt.MNTDoBefore_ElemCoursubClear"_s);
  for (PElean e : records) FCoursubs_.RemoveValue(cs, e);
  if (!FCoursubs_.Contains(cs)) RemoveOne(cs->FPatts[FQ], this);
}

// ---- Piece hooks: teachers

namespace {

// The teacher's cells a placed link sits on; nil where the teacher has none.
TTeacherWDHour *TeaniteOf(const TTeacher *Teacher, const TWDHour *WDHour) {
  const int w = WDHour->Week->Index, d = WDHour->Day->Index, h = WDHour->Hour->Index;
  const auto &t = Teacher->FArrayWDHours;
  if (!t.InBounds(w) || !t[w].InBounds(d) || !t[w][d].InBounds(h)) return nullptr;
  return t[w][d][h];
}

// Turns a starting period and an offset within the piece into the day period covered: start index
// 2 with offset 1 gives index 3 on the same day. Running off the day raises, where TeaniteOf
// returns nil.
TDHour *DayPeriodAt(const TDHour *Postime, int offset, const QString &routine) {
  TCalen &c = CurrentCalen(routine);
  const int d = Postime->Day->Index, h = Postime->Hour->Index + offset;
  if (!c.ArrayDHours().InBounds(d) || !c.ArrayDHours()[d].InBounds(h)) ZoRaise(routine);
  return c.ArrayDHours()[d][h];
}

}  // namespace

void TParket::MNTDoAfter_ElemAddTeacher(TElem *Elem, TTeacher *Teacher) {
  const QString routine = u"TParket.MNTDoAfter_ElemAddTeacher"_s;
  TInst &inst = Task(routine);
  if (!Teacher) ZoRaise(routine);
  const std::vector<TParketElemWHour *> *found = FElems_.Find(Elem);
  if (!found) ZoRaise(routine);
  const std::vector<TParketElemWHour *> links = *found;
  // A placed piece must find the teacher's cells where it sits before anything changes.
  if (GetSettled())
    for (const TParketElemWHour *link : links) {
      const int h = FPostime->Hour->Index + EleanH(link->FElean);
      if (!link->FWDHour || !TeaniteOf(Teacher, link->FWDHour) ||
          !Teacher->FArrayDHours.InBounds(FPostime->Day->Index) ||
          !Teacher->FArrayDHours[FPostime->Day->Index].InBounds(h) ||
          !Teacher->FArrayDHours[FPostime->Day->Index][h])
        ZoRaise(routine);
    }
  // As with patterns, the teacher learns of the piece once, however many of its items the teacher
  // takes; the test must precede the Append in the loop below.
  if (!FTeachers_.Contains(Teacher)) Teacher->FParkets.push_back(this);
  // The plan item's first teacher: its links leave the no-teacher list, as a piece made
  // now would file them.
  if (Elem->FTeachers.size() == 1 && Elem->FTeachers[0] == Teacher)
    for (TParketElemWHour *link : links) FTeachers_.RemoveValue(nullptr, link);
  for (TParketElemWHour *link : links) {
    FTeachers_.Append(Teacher, link);
    if (GetSettled()) TeaniteOf(Teacher, link->FWDHour)->FEleanets.push_back(link);
    TTeacherHour *tell = HCell(inst.FTeachers_HArray_Tell, Teacher, EleanH(link->FElean), routine);
    TParketTeacherHour *tellet = FTellets.Find(tell);
    if (!tellet) {
      tellet = &FTellets.Ensure(tell, [this, tell] { return std::make_unique<TParketTeacherHour>(this, false, tell); });
      // Only a newly made tellet is put on its day period. Links of the other week or of another
      // item at the same offset find it already there.
      if (GetSettled()) tellet->PutOn(DayPeriodAt(FPostime, EleanH(link->FElean), routine));
    }
    tellet->FEleanets.push_back(link);
    TTeacherWHour *tean =
        WHCell(inst.FTeachers_WAHArray_Tean, Teacher, EleanW(link->FElean), EleanH(link->FElean), routine);
    // The week-period entry is built last because it takes the tellet as its parent.
    FTeanets.Ensure(tean, [this, tean, tellet] {
      return std::make_unique<TParketTeacherWHour>(this, false, tean, tellet);
    }).FEleanets.push_back(link);
  }
}

void TParket::MNTDoBefore_ElemRemoveTeacher(TElem *Elem, TTeacher *Teacher) {
  const QString routine = u"TParket.MNTDoBefore_ElemRemoveTeacher"_s;
  TInst &inst = Task(routine);
  if (!Teacher) ZoRaise(routine);
  const std::vector<TParketElemWHour *> *found = FElems_.Find(Elem);
  if (!found) ZoRaise(routine);
  const std::vector<TParketElemWHour *> links = *found;
  for (TParketElemWHour *link : links) {
    const int w = EleanW(link->FElean), h = EleanH(link->FElean);
    TTeacherWHour *tean = WHCell(inst.FTeachers_WAHArray_Tean, Teacher, w, h, routine);
    // Dismantles in the opposite order to the add hook: the week-period entry goes before the
    // tellet it was built on.
    if (TParketTeacherWHour *teanet = FTeanets.Find(tean)) {
      RemoveOne(teanet->FEleanets, link);
      if (teanet->FEleanets.empty()) FTeanets.Remove(tean);
    }
    TTeacherHour *tell = HCell(inst.FTeachers_HArray_Tell, Teacher, h, routine);
    if (TParketTeacherHour *tellet = FTellets.Find(tell)) {
      RemoveOne(tellet->FEleanets, link);
      if (tellet->FEleanets.empty()) {
        // The tellet must leave the timetable while it still exists, and only when its last link
        // has gone, since other links may share it.
        if (GetSettled()) tellet->TakeOff();
        FTellets.Remove(tell);
      }
    }
    if (GetSettled() && link->FWDHour)
      if (TTeacherWDHour *cell = TeaniteOf(Teacher, link->FWDHour)) RemoveOne(cell->FEleanets, link);
    FTeachers_.RemoveValue(Teacher, link);
  }
  // The hook runs before the teacher leaves the item, so a list holding just this teacher below
  // means the item is about to have none.
  if (!FTeachers_.Contains(Teacher)) RemoveOne(Teacher->FParkets, this);
  // The plan item's last teacher: its links go back under the no-teacher key.
  if (Elem->FTeachers.size() == 1 && Elem->FTeachers[0] == Teacher)
    for (TParketElemWHour *link : links) FTeachers_.Append(nullptr, link);
}
