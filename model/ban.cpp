/*
 * Builds, registers, edits and removes a class of the task. Other objects refer to a class by
 * plain pointer, among them the task's list and name map, its grade, its groups and pre-arranged
 * cells, so whatever links it must be matched by something that unlinks it. The constructor builds
 * the cells first and registers last, undoing its work on failure, and the destructor takes the
 * same links away. User edits come in two steps: an MNTCheckBefore method explains a refusal
 * through err, then the MNT method makes the change. Deleting goes through MNT_Del, since the
 * destructor does not reach groups, distributions or teachers' cells.
 */
#include "model/ban.h"

#include "common/list_utils.h"
#include "common/text_utils.h"
#include "engine/cells/ban_cells.h"
#include "engine/distributions/bist.h"
#include "engine/distributions/bistl.h"
#include "engine/grids/level_exception_grid.h"
#include "engine/grids/level_grid.h"
#include "engine/grids/level_grid_ext.h"
#include "engine/grids/prearr_exception_grid.h"
#include "engine/grids/prearr_grid.h"
#include "model/calendar.h"
#include "model/calendar_products.h"
#include "model/course.h"
#include "model/entity_room.h"
#include "model/grade.h"
#include "model/groups.h"
#include "model/highlights.h"
#include "model/hour_cells.h"
#include "model/inst.h"
#include "model/teacher.h"

using namespace Qt::StringLiterals;

// ---- relation record ----

TBan::TCourseAbout::TCourseAbout(TElem *_Elem) : Elem(_Elem) {
  InitBists();
  InitBistls();
}

TBan::TCourseAbout::~TCourseAbout() {
  ClearBistls();
  ClearBists();
}

// Prepares the flat list and the array shaped by TCalShapeDH together. ClearBists drops the array
// itself, so this has to run again before a slot is used.
void TBan::TCourseAbout::InitBists() {
  Bists.clear();
  TCalShapeDH::CreateArray<std::vector<TBist *>>(DAHArray_Bists);
}

void TBan::TCourseAbout::InitBistls() {
  Bistls.clear();
  TCalShapeDH::CreateArray<std::vector<TBistl *>>(DAHArray_Bistls);
}

// Only the pointers are dropped; the objects they point to are not deleted here.
void TBan::TCourseAbout::ClearBists() {
  DAHArray_Bists.clear();
  Bists.clear();
}

void TBan::TCourseAbout::ClearBistls() {
  DAHArray_Bistls.clear();
  Bistls.clear();
}

// Each part is the course name directly followed by its CalcUOSofCmxRG text, in the order of
// mxCourses. No courses give an empty string.
QString TBan::TCourseAbout::CalcUOSofCmxs() const {
  QStringList parts;
  for (const auto &i : mxCourses) parts.append(i.first->Name() + CalcUOSofCmxRG(i.first));
  return parts.join(u',');
}

// ---- construction ----

TBan::TBan(const TSeedInfo &seed) {
  TInst &t = EntityTask(u"TBan.Create"_s);
  // Checked before anything is built or registered: a document with a repeated name must
  // not leave a half-registered class behind.
  if (t.FNames_Ban.contains(seed.name) || t.FNames_BanX.contains(seed.name)) ZoRaise(u"TBan.Create"_s);
  CurrentCalen(u"TBan.Create"_s);

  FName = seed.name;
  FKJMSpecified = seed.KJMSpecified;
  FImportance = seed.Importance;
  FRG个设预排表 = std::make_unique<TRG预排表>(TDim::班);
  FRG个设不排表 = std::make_unique<TRG日节警戒表>();
  // The index starts at 1, so slot 0 is not filled here.
  for (int l = 1; l <= 4; ++l) FRG指定时间不排节连个设[l] = std::make_unique<TRG日节警戒表Ext>();
  for (QType q : AllQTypes) F课节数[q] = TWTASInt::Create();
  // Built before registering, so that a failure leaves nothing registered.
  ConstructBellEleans(this);
  // The destructor does not run for an object whose constructor throws, so the cells made so far
  // have to be freed by hand. Members held by unique_ptr release themselves.
  try {
    TCalShapeDH::CreateArray<TBanDHour *>(FArrayDHours);
    TCalShapeWDH::CreateArray<TBanWDHour *>(FArrayWDHours);
    ConstructDHours();
    ConstructWDHours();
  } catch (...) {
    FreeCells();
    throw;
  }
  TCalShapeDH::CreateArray<std::vector<TBist *>>(FDAHArray_Bists);
  TCalShapeDH::CreateArray<std::vector<TBistl *>>(FDAHArray_Bistls);

  // Registration last, rolled back as a whole if any step fails.
  try {
    t.FBans.push_back(this);
    t.FNames_Ban.insert(FName, this);
    if (seed.Grade) {
      // The field is set before the list is touched, here and in the steps below, so the handler
      // can tell from the field that a step was begun and has to be undone.
      FGrade = seed.Grade;
      FGrade->FBans.push_back(this);
    }
    if (seed.Xiao) {
      FXiao = seed.Xiao;
      FXiao->FBans.push_back(this);
    }
    if (seed.Zhuren) {
      FZhuren = seed.Zhuren;
      FZhuren->AddZhurenBan(this);
    }
    // A colour of 0 means not highlighted, and such a class gets no entry among the marked ones.
    if (seed.HLC != 0) {
      FHLC = seed.HLC;
      t.FHLC.MarkedBans.AddOrSetValue(this, FHLC);
    }
    // The last step that can fail, so the handler never has a finished FBanX to undo.
    FBanX = std::make_unique<TBanX>(this, FName);
  } catch (...) {
    t.FHLC.MarkedBans.Remove(this);
    // AddZhurenBan may have failed before the class was listed, so its presence is checked before
    // it is removed.
    if (FZhuren && CheckObjectInArray(this, FZhuren->FZhurenBans)) FZhuren->RemoveZhurenBan(this);
    if (FXiao) RemoveFromList(FXiao->FBans, this);
    if (FGrade) RemoveFromList(FGrade->FBans, this);
    // Removes the entry only if it is this class's own, so another class under the same name keeps
    // its entry.
    if (t.FNames_Ban.value(FName) == this) t.FNames_Ban.remove(FName);
    RemoveFromList(t.FBans, this);
    FreeCells();
    throw;
  }
}

void TBan::ConstructBellEleans(TBan *Ban) {
  TInst &t = EntityTask(u"TBan.ConstructBellEleans"_s);
  hour_cells::Construct<TBan, TBanHour, TBanWHour>(Ban, u"TBan.ConstructBellEleans"_s, t.FBans_HArray_Bell,
                                                   t.FBans_WAHArray_Bean, &TBanHour::LinkWArray_Bean,
                                                   &TBanWHour::LinkBell);
}

// Without a task there are no lists to take the cells from, and nothing is done.
void TBan::DestructBellEleans(TBan *Ban) noexcept {
  if (!GInst) return;
  hour_cells::Destruct<TBan, TBanHour, TBanWHour>(Ban, GInst->FBans_HArray_Bell, GInst->FBans_WAHArray_Bean);
}

void TBan::ConstructDHours() {
  const TCalen &c = CurrentCalen(u"TBan.ConstructDHours"_s);
  // The pointer is not kept here because the cell enters itself in FArrayDHours. The array must
  // therefore have its shape before this runs.
  for (const TDHour *dh : c.WorkDHours()) new TBanDHour(this, dh->Day->Index, dh->Hour->Index);
}

// Makes one cell for each working hour in each week index: 40 working hours and a NUM_W of 20 give
// 800 cells.
void TBan::ConstructWDHours() {
  const TCalen &c = CurrentCalen(u"TBan.ConstructWDHours"_s);
  for (const TDHour *dh : c.WorkDHours())
    for (int w = 0; w < c.NUM_W(); ++w) new TBanWDHour(this, w, dh->Day->Index, dh->Hour->Index);
}

void TBan::DestructWDHours() noexcept {
  // Each cell clears its own slot: iterate over a copy.
  const auto cells = FArrayWDHours;
  // Slots without a cell need no test, since deleting a null pointer does nothing.
  for (const auto &days : cells)
    for (const auto &row : days)
      for (TBanWDHour *c : row) delete c;
}

void TBan::DestructDHours() noexcept {
  // Copied for the same reason as in DestructWDHours: the array changes while its cells are being
  // deleted.
  const auto cells = FArrayDHours;
  for (const auto &row : cells)
    for (TBanDHour *c : row) delete c;
}

// Takes the cells down in the reverse of the order in which they were built. The arrays are
// cleared only after the deletions, because a dying cell still writes to its slot. The
// constructor's handlers call this too, so it has to cope with a partly filled set.
void TBan::FreeCells() noexcept {
  DestructWDHours();
  DestructDHours();
  FArrayWDHours.clear();
  FArrayDHours.clear();
  DestructBellEleans(this);
}

// FBanX goes first, while the name and the registration still stand. The course relation records
// belong to the class and are deleted with it. If the task is already gone, the links into it are
// left alone, as there is nothing to unlink from.
TBan::~TBan() {
  FBanX.reset();
  FDAHArray_Bistls.clear();
  FDAHArray_Bists.clear();
  FreeCells();
  for (auto &i : FCourses_About) delete i.second;
  FCourses_About.Clear();
  if (!GInst) return;
  if (FHLC != 0) GInst->FHLC.MarkedBans.Remove(this);
  if (GInst->FNames_Ban.value(FName) == this) GInst->FNames_Ban.remove(FName);
  RemoveFromList(GInst->FBans, this);
  if (FZhuren) {
    FZhuren->RemoveZhurenBan(this);
    FZhuren = nullptr;
  }
  if (FXiao) RemoveFromList(FXiao->FBans, this);
  if (FGrade) RemoveFromList(FGrade->FBans, this);
}

// ---- class-level ----

TBan *TBan::GetItem(const QString &vName) {
  return GetNamed(EntityTask(u"TBan.GetItem"_s).FNames_Ban, vName, u"TBan.GetItem"_s);
}

// When the name is unknown, aItem keeps whatever value it had, so the caller must look at the
// result first.
bool TBan::TryGetItem(const QString &vName, TBan *&aItem) {
  const TInst &t = EntityTask(u"TBan.TryGetItem"_s);
  auto it = t.FNames_Ban.constFind(vName);
  if (it == t.FNames_Ban.constEnd()) return false;
  aItem = it.value();
  return true;
}

// Keeps the order of the names, and a repeated name gives a repeated class.
std::vector<TBan *> TBan::ToItemArray(const QStringList &NameArray) {
  std::vector<TBan *> r;
  r.reserve(static_cast<size_t>(NameArray.size()));
  for (const QString &n : NameArray) r.push_back(GetItem(n));
  return r;
}

std::vector<TBan *> TBan::ToItemArray(const QString &SS, QChar Separator) {
  // Splitting an empty string would give one empty name, not none, so that case is handled apart.
  return ToItemArray(SS.isEmpty() ? QStringList() : SS.split(Separator));
}

QStringList TBan::ToNameArray(const std::vector<TBan *> &ItemArray) { return EntityNameList(ItemArray); }

QString TBan::ToNameSS(const std::vector<TBan *> &ItemArray, QChar Separator) {
  return EntityNameSS(ItemArray, Separator);
}

bool TBan::ArrayContains(const std::vector<TBan *> &ary, const TBan *Ban) { return CheckObjectInArray(Ban, ary); }

bool TBan::CheckTwoArraySame(const std::vector<TBan *> &ary1, const std::vector<TBan *> &ary2) {
  return CheckObjectArraysSame(ary1, ary2);
}

bool TBan::CheckTwoArray有重叠(const std::vector<TBan *> &ary1, const std::vector<TBan *> &ary2) {
  return CheckArraysIntersect(ary1, ary2);
}

// By the message, a Chinese character takes two of the eight places: 高一1班 needs 7 and fits. An
// empty name is refused with an empty text, which the callers hand to TypedNameRefusal.
bool TBan::UISCheck_Name(const QString &RewritedUIS, QString &strERR) {
  switch (CheckEntityName(RewritedUIS, 1, 8, false)) {
    case TNameCheck::Ok: return true;
    case TNameCheck::Empty: strERR.clear(); return false;
    case TNameCheck::BadChars: strERR = u"班级名称不得包含中英文及数字之外的非法字符!"_s; return false;
    default: strERR = u"班级名称须尽量简短！(不得超过8个字母数字或4个汉字)"_s; return false;
  }
}

bool TBan::MNTCheckBefore_New(const QString &RewritedUIS, TError2 &err) {
  QString msg;
  if (!UISCheck_Name(RewritedUIS, msg)) {
    err.SetKeynote(TypedNameRefusal(msg, u"班级"_s));
    return false;
  }
  // Classes and class groups share one set of names, the same rule the constructor enforces by
  // raising.
  if (const QString taker = BanXNameTaker(RewritedUIS); !taker.isEmpty()) {
    // A group's name is not one the user would look for among the classes.
    if (!EntityTask(u"TBan.MNTCheckBefore_New"_s).FNames_Ban.contains(RewritedUIS)) err.AddDetail(taker);
    err.SetKeynote(u"班级名称不得与其他班级或班级组重复！"_s);
    return false;
  }
  return CheckEntityRoom(TDocSection::Bans, 1, err);
}

TBan *TBan::MNT_New(const QString &Name) {
  TInst &t = EntityTask(u"TBan.MNT_New"_s);
  // Asked again although MNTCheckBefore_New has looked, so a call without that check cannot exceed
  // the room.
  RequireEntityRoom(TDocSection::Bans, 1, u"TBan.MNT_New"_s);
  TSeedInfo seed;
  seed.name = Name;
  seed.Importance.Set中();
  auto *ban = new TBan(seed);
  // Only the class's own list of groups is extended here. The new class needs no further
  // registration, as the constructor has already entered it in the task.
  if (t.FBanGroupGKAll) ban->FBanGroups.push_back(t.FBanGroupGKAll);
  return ban;
}

// Teaching plans are the only obstacle. MNT_Del does not test for them again, so this has to be
// called first.
bool TBan::MNTCheckBefore_Del(TBan *Ban, TError2 &err) {
  if (!Ban->FCourses_About.IsEmpty()) {
    err.SetKeynote(u"该班级已制定有相关教学计划，当前不可以删除！"_s);
    return false;
  }
  return true;
}

// Removes the references the destructor does not know about, then deletes the class. The order
// matters: groups, distributions and teachers' cells are searched by this pointer, which must
// still be valid while they let go of it.
void TBan::MNT_Del(TBan *Ban) {
  TInst &t = EntityTask(u"TBan.MNT_Del"_s);
  // A copy, because the loop over it below removes entries from Ban->FBanGroups.
  const std::vector<TBanGroup *> groups = Ban->FBanGroups;
  // Every group of the task, not only the class's own: a document may exempt a class in
  // a group it does not belong to.
  for (TBanGroup *g : t.FBanGroups) g->DropExceptionsOf(Ban);
  // Only custom groups have an explicit member list to edit here; groups of other kinds are passed
  // over.
  for (TBanGroup *g : groups)
    if (g->FGroupKind == TBGK::bgkCustom) {
      RemoveFromList(g->FCustomMembers, Ban);
      RemoveFromList(Ban->FBanGroups, g);
    }
  // Runs over a copy, so MNTDoBefore_BanDel may change the task's list without disturbing the
  // loop.
  for (TBist *b : std::vector<TBist *>(t.FBists))
    if (CheckObjectInArray(Ban, b->FBans)) b->MNTDoBefore_BanDel(Ban);
  for (TBistl *b : std::vector<TBistl *>(t.FBistls))
    if (CheckObjectInArray(Ban, b->FBans)) b->MNTDoBefore_BanDel(Ban);
  // The pre-arranged cells of teachers and teacher groups name their classes; they must
  // not keep a freed one.
  for (TTeacher *tc : t.FTeachers) RemoveObjFromPrearrCells(*tc->FRG个设预排表, Ban);
  for (TTeacherGroup *g : t.FTeacherGroups) RemoveObjFromPrearrCells(*g->FRG组设预排表, Ban);
  if (Ban->HLCChecked()) Ban->HLCClear();
  delete Ban;
}

// ---- queries ----

int TBan::Index() const { return GInst ? IndexInList(GInst->FBans, this) : -1; }

// The fallback is derived from the name at each call, so it follows a rename, while a specified
// value stays as it was entered.
QString TBan::KJM() const { return FKJMSpecified.isEmpty() ? TextToKJM(FName) : FKJMSpecified; }

bool TBan::CheckIn(const std::vector<TBan *> &ItemArray) const { return CheckObjectInArray(this, ItemArray); }

std::vector<TCourse *> TBan::GetAboutCoursesIn(const std::vector<TCourse *> &Courses) const {
  std::vector<TCourse *> r;
  for (TCourse *c : Courses)
    if (CheckCourse(c)) r.push_back(c);
  return r;
}

bool TBan::CheckAnyAboutInCourses(const std::vector<TCourse *> &Courses) const {
  for (TCourse *c : Courses)
    if (CheckCourse(c)) return true;
  return false;
}

// ---- edits ----

bool TBan::MNTCheckBefore_Rename(const QString &Name2, TError2 &err) const {
  QString msg;
  if (!UISCheck_Name(Name2, msg)) {
    err.SetKeynote(TypedNameRefusal(msg, u"班级"_s));
    return false;
  }
  // The class's own FBanX is passed along so that its present name does not count as taken.
  // Keeping the name is then allowed, and MNT_ReName returns at once for it.
  if (const QString taker = BanXNameTaker(Name2, FBanX.get()); !taker.isEmpty()) {
    if (!EntityTask(u"TBan.MNTCheckBefore_Rename"_s).FNames_Ban.contains(Name2)) err.AddDetail(taker);
    err.SetKeynote(u"班级名称不得与其他班级或班级组重复！"_s);
    return false;
  }
  return true;
}

void TBan::MNT_ReName(const QString &Name2) {
  if (Name2 == FName) return;
  TInst &t = EntityTask(u"TBan.MNT_ReName"_s);
  if (t.FNames_Ban.contains(Name2)) ZoRaise(u"TBan.MNT_ReName"_s);
  FBanX->ReKey(Name2);  // raises before any change when a group holds the name
  // The old key has to go while FName still holds it; after the assignment it could no longer be
  // found.
  t.FNames_Ban.remove(FName);
  FName = Name2;
  t.FNames_Ban.insert(FName, this);
}

void TBan::MNT_ReKJMSpecified(const QString &ValueAfter) {
  if (ValueAfter != FKJMSpecified) FKJMSpecified = ValueAfter;
}

// Whether anything changes is judged by Value alone, and an equal Value raises, so callers must
// sort out that case beforehand.
void TBan::MNT_ImportanceChange(const DGType &dg2) {
  if (dg2.Value == FImportance.Value) ZoRaise(u"TBan.MNT_ImportanceChange"_s);
  FImportance.DGK = dg2.DGK;
  FImportance.n = dg2.n;
  FImportance.Value = dg2.Value;
}

void TBan::MNT_MoveForward() { MoveInList(EntityTask(u"TBan.MNT_MoveForward"_s).FBans, this, -1); }
void TBan::MNT_MoveBackward() { MoveInList(EntityTask(u"TBan.MNT_MoveBackward"_s).FBans, this, 1); }

// Null is accepted and leaves the class without one. The old link is removed before the new one is
// made, so two teachers never list the class at once. An unchanged value is ignored here, not
// raised.
void TBan::MNT_ZhurenChange(TTeacher *ValueAfter) {
  if (ValueAfter == FZhuren) return;
  if (FZhuren) FZhuren->RemoveZhurenBan(this);
  FZhuren = ValueAfter;
  if (FZhuren) FZhuren->AddZhurenBan(this);
}

// Setting a cell to the value it already has raises, so the caller must pass a real change.
void TBan::MNT_个设不排DHSet(int d, int h, EType Value) {
  if (FRG个设不排表->GetDH(d, h) == Value) ZoRaise(u"TBan.MNT_个设不排DHSet"_s);
  FRG个设不排表->DHSet(d, h, Value);
}

// The colour lives both in FHLC and in the task's MarkedBans. This method and the two below hand
// both to a shared helper so that they change together; writing FHLC alone would leave the map
// behind.
void TBan::HLCInstall(TColor cl) {
  HLCInstallOn(this, FHLC, EntityTask(u"TBan.HLCInstall"_s).FHLC.MarkedBans, cl, u"TBan.HLCInstall"_s);
}

void TBan::HLCSet(TColor cl) {
  HLCSetOn(this, FHLC, EntityTask(u"TBan.HLCSet"_s).FHLC.MarkedBans, cl, u"TBan.HLCSet"_s);
}

// MNT_Del calls this only after HLCChecked has confirmed that there is a highlight to clear.
void TBan::HLCClear() {
  HLCClearOn(this, FHLC, EntityTask(u"TBan.HLCClear"_s).FHLC.MarkedBans, u"TBan.HLCClear"_s);
}
