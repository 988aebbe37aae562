/*
 * Builds, registers, looks up, edits and frees the teachers of the current task. The constructor
 * enters a teacher in the task's ordered list, name map and colour map, and the destructor takes
 * it out again, so object and indexes change together. Creating, renaming and deleting come in
 * pairs: a check fills an error for the user and changes nothing, and the matching edit expects
 * that check to have passed. The hooks at the end keep the head-teacher, group and main-subject
 * lists in step with the classes and subdivisions.
 */
#include "model/teacher.h"

#include <cmath>

#include "common/list_utils.h"
#include "common/numeric.h"
#include "common/text_utils.h"
#include "engine/cells/teacher_cells.h"
#include "engine/grids/level_exception_grid.h"
#include "engine/grids/level_grid.h"
#include "engine/grids/prearr_exception_grid.h"
#include "engine/grids/prearr_grid.h"
#include "engine/distributions/tist.h"
#include "engine/exclusions/tmx.h"
#include "model/ban.h"
#include "model/calendar.h"
#include "model/calendar_products.h"
#include "model/course.h"
#include "model/coursub.h"
#include "model/entity_room.h"
#include "model/grade.h"
#include "model/groups.h"
#include "model/highlights.h"
#include "model/hour_cells.h"
#include "model/inst.h"

using namespace Qt::StringLiterals;

// Works in two passes: find the marked cells that name obj, then write each back without it. A
// cell holding A, obj, B gets A, B in the same order, and a cell that held obj alone is written
// with an empty list.
void RemoveObjFromPrearrCells(TRG预排表 &grid, void *obj) {
  // Collected first: changing a cell reorders the marked set.
  std::vector<int> cells;
  for (int cell : grid.CheckedWDHItems().Cells()) {
    int w, d, h;
    grid.CellWDH(cell, w, d, h);
    const TWDHValue *v = nullptr;
    if (grid.CheckWDH(w, d, h, v) && CheckObjectInArray(obj, v->Obj)) cells.push_back(cell);
  }
  for (int cell : cells) {
    int w, d, h;
    grid.CellWDH(cell, w, d, h);
    const TWDHValue *v = nullptr;
    grid.CheckWDH(w, d, h, v);
    // The remaining objects are gathered in a list of their own before the cell is written, so the
    // loop over v->Obj never runs on a changing cell.
    std::vector<TObjectRef> rest;
    for (TObjectRef o : v->Obj)
      if (o != obj) rest.push_back(o);
    grid.WDHSetObj(w, d, h, rest);
  }
}

// ---- construction ----

TTeacher::TTeacher(const TSeedInfo &seed) {
  TInst &t = EntityTask(u"TTeacher.Create"_s);
  // Checked before anything is built or registered: a document with a repeated name must
  // not leave a half-registered teacher behind.
  if (t.FNames_Teacher.contains(seed.Name) || t.FNames_TeacherX.contains(seed.Name))
    ZoRaise(u"TTeacher.Create"_s);
  CurrentCalen(u"TTeacher.Create"_s);

  // BuildCells cleans up after itself when it throws, and the task's teacher list and name map do
  // not know this teacher yet, so a failure there needs no unregistering.
  BuildCells();
  TCalShapeDH::CreateArray<std::vector<TTist *>>(FDAHArray_Tists);

  FName = seed.Name;
  FKJMSpecified = seed.KJMSpecified;
  FImportance = seed.Importance;
  FRG有课口数多少 = seed.RG有课口数多少;
  FRG有课日数多少 = seed.RG有课日数多少;
  FRG有课日课数尽量均衡 = seed.RG有课日课数尽量均衡;
  FRG有课日聚散 = seed.RG有课日聚散;
  FRG单日课数上限 = seed.RG单日课数上限;
  FRG单口课数上限[KType::上] = seed.RG单口课数上限_上;
  FRG单口课数上限[KType::下] = seed.RG单口课数上限_下;
  FRG单趟课数上限[KType::上] = seed.RG单趟课数上限_上;
  FRG单趟课数上限[KType::下] = seed.RG单趟课数上限_下;
  FRG同嫌课量上限 = seed.RG同嫌课量上限;
  FRG一天不多口 = seed.RG一天不多口;
  FRG一天不多强备课组 = seed.RG一天不多强备课组;
  FRG一天半天不多校 = seed.RG一天半天不多校;
  FRG饭从容 = seed.RG饭从容;
  FRG区间不多趟 = seed.RG区间不多趟;
  FRG一天之内课时跨度上限 = seed.RG一天之内课时跨度上限;
  FRG周末周首不都有课 = seed.RG周末周首不都有课;
  FRG主科所教各班连上 = seed.RG主科所教各班连上;
  FRG个设预排表 = std::make_unique<TRG预排表>(TDim::师);
  FRG个设不排表 = std::make_unique<TRG日节警戒表>();

  // Registration last, rolled back as a whole if any step fails.
  try {
    t.FTeachers.push_back(this);
    t.FNames_Teacher.insert(FName, this);
    // Colour 0 means unmarked: the map gets no entry, in line with HLCChecked, which tests FHLC
    // against 0.
    if (seed.HLC != 0) {
      FHLC = seed.HLC;
      t.FHLC.MarkedTeachers.AddOrSetValue(this, FHLC);
    }
    FTeacherX = std::make_unique<TTeacherX>(this, FName);
  } catch (...) {
    // A constructor that throws gets no destructor call, so the unregistering has to be done here
    // as well. The removals run whichever step threw, even when its entry was never made.
    t.FHLC.MarkedTeachers.Remove(this);
    if (t.FNames_Teacher.value(FName) == this) t.FNames_Teacher.remove(FName);
    RemoveFromList(t.FTeachers, this);
    FreeCells();
    throw;
  }
}

// Hour cells come first, then one cell per week and working day-period, then one per working
// day-period. With 2 weeks and 30 working day-periods that is 60 week cells and 30 day-period
// cells.
void TTeacher::BuildCells() {
  ConstructTellEleans(this);
  try {
    const TCalen &c = CurrentCalen(u"TTeacher.Create"_s);
    // The arrays get their shape before any cell exists, because the pointers returned by new are
    // not kept here: FreeCells reaches the cells only through these arrays.
    TCalShapeWDH::CreateArray<TTeacherWDHour *>(FArrayWDHours);
    TCalShapeDH::CreateArray<TTeacherDHour *>(FArrayDHours);
    // The day-period cells collect the week cells, so those come first.
    for (int w = 0; w < c.NUM_W(); ++w)
      for (const TDHour *dh : c.WorkDHours()) new TTeacherWDHour(this, w, dh->Day->Index, dh->Hour->Index);
    for (const TDHour *dh : c.WorkDHours()) new TTeacherDHour(this, dh->Day->Index, dh->Hour->Index);
  } catch (...) {
    FreeCells();
    throw;
  }
}

// Slots without a cell hold null, which delete ignores, so a half-built set can be freed too.
// Clearing the arrays afterwards means a second call finds no cell to delete twice.
void TTeacher::FreeCells() noexcept {
  // Each cell clears its own slot: iterate over copies.
  const auto dcells = FArrayDHours;
  for (const auto &row : dcells)
    for (TTeacherDHour *c : row) delete c;
  const auto wdcells = FArrayWDHours;
  for (const auto &days : wdcells)
    for (const auto &row : days)
      for (TTeacherWDHour *c : row) delete c;
  FArrayDHours.clear();
  FArrayWDHours.clear();
  DestructTellEleans(this);
}

void TTeacher::ConstructTellEleans(TTeacher *Teacher) {
  TInst &t = EntityTask(u"TTeacher.ConstructTellEleans"_s);
  hour_cells::Construct<TTeacher, TTeacherHour, TTeacherWHour>(
      Teacher, u"TTeacher.ConstructTellEleans"_s, t.FTeachers_HArray_Tell, t.FTeachers_WAHArray_Tean,
      &TTeacherHour::LinkWArray_Tean, &TTeacherWHour::LinkTell);
}

void TTeacher::DestructTellEleans(TTeacher *Teacher) noexcept {
  // GInst is tested directly because this also runs from the destructor: without a task there are
  // no shared arrays to take entries from.
  if (!GInst) return;
  hour_cells::Destruct<TTeacher, TTeacherHour, TTeacherWHour>(Teacher, GInst->FTeachers_HArray_Tell,
                                                                GInst->FTeachers_WAHArray_Tean);
}

TTeacher::~TTeacher() {
  // FTeacherX is the first declared field, so left to itself it would be destroyed last, after the
  // name and the cells. It is released here while the teacher it was built from is still whole.
  FTeacherX.reset();
  if (GInst) {
    if (FHLC != 0) GInst->FHLC.MarkedTeachers.Remove(this);
    // The map is asked who holds the name before the key is removed, so another teacher's entry
    // under the same name would survive. An absent name gives null and matches nothing.
    if (GInst->FNames_Teacher.value(FName) == this) GInst->FNames_Teacher.remove(FName);
    RemoveFromList(GInst->FTeachers, this);
    // A teacher freed with its task may still be a head teacher: the classes go first
    // when the task is freed, but a caller freeing a teacher directly must not leave
    // the task's head-teacher list pointing at it.
    RemoveFromList(GInst->FZhurens, this);
  }
  FreeAbouts();
  FDAHArray_Tists.clear();
  FreeCells();
}

// The maps hold raw pointers to records the teacher owns, so clearing them alone would leak the
// records.
void TTeacher::FreeAbouts() {
  for (auto &i : FGrades_About) delete i.second;
  for (auto &i : FXiaos_About) delete i.second;
  for (auto &i : FCourses_About) delete i.second;
  for (auto &i : FCoursubs_About) delete i.second;
  FGrades_About.Clear();
  FXiaos_About.Clear();
  FCourses_About.Clear();
  FCoursubs_About.Clear();
}

void TTeacher::TCourseAbout::InitTists() {
  FTists.clear();
  TCalShapeDH::CreateArray<std::vector<TTist *>>(FDAHArray_Tists);
}

void TTeacher::TCourseAbout::ClearTists() {
  FDAHArray_Tists.clear();
  FTists.clear();
}

// ---- class-level ----

TTeacher *TTeacher::GetItem(const QString &vName) {
  return GetNamed(EntityTask(u"TTeacher.GetItem"_s).FNames_Teacher, vName, u"TTeacher.GetItem"_s);
}

// An unknown name leaves aTeacher untouched, so the caller must test the result before using it.
bool TTeacher::TryGetItem(const QString &_Name, TTeacher *&aTeacher) {
  const TInst &t = EntityTask(u"TTeacher.TryGetItem"_s);
  auto it = t.FNames_Teacher.constFind(_Name);
  if (it == t.FNames_Teacher.constEnd()) return false;
  aTeacher = it.value();
  return true;
}

// Gives one teacher per name in the given order, repeats included. An unknown name raises through
// GetItem, so no partial list comes back.
std::vector<TTeacher *> TTeacher::ToItemArray(const QStringList &NameArray) {
  std::vector<TTeacher *> r;
  r.reserve(static_cast<size_t>(NameArray.size()));
  for (const QString &n : NameArray) r.push_back(GetItem(n));
  return r;
}

// Empty text is caught first because split would turn it into one empty name and GetItem would
// look that up. Two separators in a row still produce an empty name.
std::vector<TTeacher *> TTeacher::ToItemArray(const QString &SS, QChar Separator) {
  return ToItemArray(SS.isEmpty() ? QStringList() : SS.split(Separator));
}

QStringList TTeacher::ToNameArray(const std::vector<TTeacher *> &ItemArray) {
  return EntityNameList(ItemArray);
}

QString TTeacher::ToNameSS(const std::vector<TTeacher *> &ItemArray, QChar Separator) {
  return EntityNameSS(ItemArray, Separator);
}

bool TTeacher::CheckTwoArraySame(const std::vector<TTeacher *> &ary1, const std::vector<TTeacher *> &ary2) {
  return CheckObjectArraysSame(ary1, ary2);
}

bool TTeacher::CheckTwoListSame(const std::vector<TTeacher *> &list1, const std::vector<TTeacher *> &list2) {
  return CheckObjectArraysSame(list1, list2);
}

bool TTeacher::UISCheck_Name(const QString &RewritedUIS, QString &strErr) {
  switch (CheckEntityName(RewritedUIS, 1, 20, false)) {
    case TNameCheck::Ok: return true;
    // An empty name is refused without wording of its own; the callers here pass the message on to
    // TypedNameRefusal, empty or not.
    case TNameCheck::Empty: strErr.clear(); return false;
    case TNameCheck::BadChars: strErr = u"教师名称不得包含中英文及数字之外的非法字符!"_s; return false;
    default: strErr = u"教师名称须尽量简短！(不得超过20个字母数字或10个汉字)"_s; return false;
  }
}

bool TTeacher::MNTCheckBefore_New(const QString &RewritedUIS, TError2 &err) {
  QString msg;
  if (!UISCheck_Name(RewritedUIS, msg)) {
    err.SetKeynote(TypedNameRefusal(msg, u"教师"_s));
    return false;
  }
  // An empty taker means the name is free. A clash with a teacher gets the keynote alone, while a
  // clash with a group also gets the detail naming the taker.
  if (const QString taker = TeacherXNameTaker(RewritedUIS); !taker.isEmpty()) {
    // A group's name is not one the user would look for among the teachers.
    if (!EntityTask(u"TTeacher.MNTCheckBefore_New"_s).FNames_Teacher.contains(RewritedUIS)) err.AddDetail(taker);
    err.SetKeynote(u"教师名称不得与其他教师或教师组重复！"_s);
    return false;
  }
  return CheckEntityRoom(TDocSection::Teachers, 1, err);
}

TTeacher *TTeacher::MNT_New(const QString &Name) {
  TInst &t = EntityTask(u"TTeacher.MNT_New"_s);
  RequireEntityRoom(TDocSection::Teachers, 1, u"TTeacher.MNT_New"_s);
  TSeedInfo seed;
  seed.Name = Name;
  seed.Importance.Set中();
  auto *teacher = new TTeacher(seed);
  // The constructor joins no group, so this membership is added here, when the task has that
  // group.
  if (t.FTeacherGroupGKAll) teacher->FTeacherGroups.push_back(t.FTeacherGroupGKAll);
  return teacher;
}

// Both kinds of reference are collected before deciding, so the user sees everything to release at
// once. err must arrive empty, as details already in it would count as a refusal.
bool TTeacher::MNTCheckBefore_Del(TTeacher *Teacher, TError2 &err) {
  if (!Teacher->FElems.empty())
    err.AddDetail(u"在有关班级教学计划中有任课:"_s +
                  EntityNameSS(Teacher->Get任课BanArray(), u','));
  if (!Teacher->FZhurenBans.empty())
    err.AddDetail(u"在有关班级担任班主任:"_s + EntityNameSS(Teacher->FZhurenBans, u','));
  if (err.DetailCount() > 0) err.SetKeynote(u"该教师尚未解除以下引用，当前不可以删除！"_s);
  return err.IsEmpty();
}

// Expects MNTCheckBefore_Del to have passed: plan items and head-teacher classes are not released
// here. The references that do not block a deletion are removed one kind after another, and the
// teacher is freed last because each step still needs it.
void TTeacher::MNT_Del(TTeacher *Teacher) {
  TInst &t = EntityTask(u"TTeacher.MNT_Del"_s);
  // Every group of the task, not only the teacher's own: a document may exempt a teacher
  // in a group it does not belong to.
  for (TTeacherGroup *g : t.FTeacherGroups) g->DropExceptionsOf(Teacher);
  for (TTeacherGroup *g : std::vector<TTeacherGroup *>(Teacher->FTeacherGroups))
    if (g->FGroupKind == TTGK::tgkCustom) RemoveFromList(g->FCustomMembers, Teacher);
  // The pre-arranged cells of classes and class groups name their required teachers;
  // they must not keep a freed one.
  for (TBan *b : t.FBans) RemoveObjFromPrearrCells(*b->FRG个设预排表, Teacher);
  for (TBanGroup *g : t.FBanGroups) RemoveObjFromPrearrCells(*g->FRG组设预排表, Teacher);
  // The exclusion groups maintain FTmxs themselves, so the calls below may change it; the loop
  // runs on a copy.
  const std::vector<TTmx *> tmxs = Teacher->FTmxs;
  for (TTmx *x : tmxs) x->MNTDoBefore_TeacherDel(Teacher);
  // Distributions are found by scanning the whole task and testing their teacher lists, not
  // through the teacher's own FTists. The task list is copied for the same reason as above.
  for (TTist *x : std::vector<TTist *>(t.FTists))
    if (CheckObjectInArray(Teacher, x->FTeachers)) x->MNTDoBefore_TeacherDel(Teacher);
  if (Teacher->HLCChecked()) Teacher->HLCClear();
  delete Teacher;
}

// Collects teachers by subject, then by group member, each at first sight, and swaps them to the
// front of the task list. With order C, A and list A, B, C, D, the first swap gives C, B, A, D and
// the second C, A, B, D. Teachers in no subject's group end up behind, and the swaps may change
// their order among themselves.
void TTeacher::MNT_Order_按科目() {
  TInst &t = EntityTask(u"TTeacher.MNT_Order_按科目"_s);
  std::vector<TTeacher *> order;
  for (TCourse *c : t.FCourses) {
    if (!c->FTeacherGroup) continue;
    for (TTeacher *tc : c->FTeacherGroup->Members())
      if (!CheckObjectInArray(tc, order)) order.push_back(tc);
  }
  for (size_t i = 0; i < order.size() && i < t.FTeachers.size(); ++i) {
    if (t.FTeachers[i] == order[i]) continue;
    const int j = IndexInList(t.FTeachers, order[i]);
    if (j >= 0) std::swap(t.FTeachers[i], t.FTeachers[static_cast<size_t>(j)]);
  }
}

// ---- queries ----

int TTeacher::Index() const {
  // The position is searched for on each call, not stored, so moving teachers needs no
  // renumbering.
  return GInst ? IndexInList(GInst->FTeachers, this) : -1;
}

// A specified value wins; otherwise it is derived from the name on each call and so follows a
// rename.
QString TTeacher::KJM() const { return FKJMSpecified.isEmpty() ? TextToKJM(FName) : FKJMSpecified; }

// Relies on a record being dropped with its last plan item: an empty one left in the map would
// still count as teaching the subject.
bool TTeacher::CheckCourse(const TCourse *Course) const { return FCourses_About.Contains(Course); }

std::vector<TCourse *> TTeacher::GetAboutCoursesIn(const std::vector<TCourse *> &Courses) const {
  std::vector<TCourse *> r;
  for (TCourse *c : Courses)
    if (CheckCourse(c)) r.push_back(c);
  return r;
}

bool TTeacher::CheckAnyAboutInCourses(const std::vector<TCourse *> &Courses) const {
  for (TCourse *c : Courses)
    if (CheckCourse(c)) return true;
  return false;
}

bool TTeacher::CheckIn(const std::vector<TTeacher *> &ItemArray) const {
  return CheckObjectInArray(this, ItemArray);
}

int TTeacher::理想Count(int &cache) {
  // A kept value is returned as it is, so a change of the limit or the lesson count shows only
  // once the field is back at 0.
  if (cache != 0) return cache;
  const int limit = FRG单日课数上限.NWantAsInteger();
  // A daily limit of 0 has no quotient; nothing is cached so a later limit counts.
  if (limit == 0) return 0;
  // With 13 counted lessons and a limit of 4, 3.25 rounds up to 4, and 1.2 × 4 = 4.8 rounds to 5.
  // No counted lessons give 0, which reads as not computed and is worked out again next time.
  const double trips = std::ceil(static_cast<double>(F课节数当作) / limit);
  cache = RoundHalfEven(1.2 * trips);
  return cache;
}

int TTeacher::理想趟数() { return 理想Count(F理想趟数); }
int TTeacher::理想有课口数() { return 理想Count(F理想有课口数); }

// ---- edits ----

bool TTeacher::MNTCheckBefore_Rename(const QString &Name2, TError2 &err) const {
  QString msg;
  if (!UISCheck_Name(Name2, msg)) {
    err.SetKeynote(TypedNameRefusal(msg, u"教师"_s));
    return false;
  }
  // The teacher's own FTeacherX is passed along, unlike for a new teacher, because that entry
  // already holds the current name.
  if (const QString taker = TeacherXNameTaker(Name2, FTeacherX.get()); !taker.isEmpty()) {
    if (!EntityTask(u"TTeacher.MNTCheckBefore_Rename"_s).FNames_Teacher.contains(Name2)) err.AddDetail(taker);
    err.SetKeynote(u"教师名称不得与其他教师或教师组重复！"_s);
    return false;
  }
  return true;
}

void TTeacher::MNT_ReName(const QString &Name2) {
  if (Name2 == FName) return;
  TInst &t = EntityTask(u"TTeacher.MNT_ReName"_s);
  if (t.FNames_Teacher.contains(Name2)) ZoRaise(u"TTeacher.MNT_ReName"_s);
  FTeacherX->ReKey(Name2);  // raises before any change when a group holds the name
  // The old key must go while FName still holds it; assigning FName first would leave the old
  // entry in the map.
  t.FNames_Teacher.remove(FName);
  FName = Name2;
  t.FNames_Teacher.insert(FName, this);
}

void TTeacher::MNT_ReKJMSpecified(const QString &ValueAfter) {
  if (ValueAfter != FKJMSpecified) FKJMSpecified = ValueAfter;
}

void TTeacher::MNT_ImportanceChange(const DGType &dg2) {
  // An unchanged value raises here, so the caller must filter it out, whereas MNT_ReKJMSpecified
  // quietly ignores one.
  if (dg2.Value == FImportance.Value) ZoRaise(u"TTeacher.MNT_ImportanceChange"_s);
  FImportance.DGK = dg2.DGK;
  FImportance.n = dg2.n;
  FImportance.Value = dg2.Value;
}

// Forward means towards the front of the task list, hence -1; Index reads the same order.
void TTeacher::MNT_MoveForward() { MoveInList(EntityTask(u"TTeacher.MNT_MoveForward"_s).FTeachers, this, -1); }
void TTeacher::MNT_MoveBackward() { MoveInList(EntityTask(u"TTeacher.MNT_MoveBackward"_s).FTeachers, this, 1); }

void TTeacher::MNT_个设不排DHSet(int d, int h, EType Value) {
  if (FRG个设不排表->GetDH(d, h) == Value) ZoRaise(u"TTeacher.MNT_个设不排DHSet"_s);
  FRG个设不排表->DHSet(d, h, Value);
}

// The colour is kept both in FHLC and in the task's MarkedTeachers, so the three colour edits hand
// both to their helpers. Assigning FHLC alone would leave the map behind.
void TTeacher::HLCInstall(TColor cl) {
  HLCInstallOn(this, FHLC, EntityTask(u"TTeacher.HLCInstall"_s).FHLC.MarkedTeachers, cl,
               u"TTeacher.HLCInstall"_s);
}

void TTeacher::HLCSet(TColor cl) {
  HLCSetOn(this, FHLC, EntityTask(u"TTeacher.HLCSet"_s).FHLC.MarkedTeachers, cl, u"TTeacher.HLCSet"_s);
}

void TTeacher::HLCClear() {
  HLCClearOn(this, FHLC, EntityTask(u"TTeacher.HLCClear"_s).FHLC.MarkedTeachers, u"TTeacher.HLCClear"_s);
}

// ---- head teacher and main-subject hooks ----

void TTeacher::AddZhurenBan(TBan *Ban) {
  TInst &t = EntityTask(u"TTeacher.AddZhurenBan"_s);
  // Tested before the class is added, as only the first class brings the teacher into the
  // head-teacher list and group. A second class just lengthens FZhurenBans.
  if (FZhurenBans.empty()) {
    t.FZhurens.push_back(this);
    if (t.FTeacherGroupGKZhuren) FTeacherGroups.push_back(t.FTeacherGroupGKZhuren);
  }
  FZhurenBans.push_back(Ban);
}

void TTeacher::RemoveZhurenBan(TBan *Ban) {
  RemoveFromList(FZhurenBans, Ban);
  // With classes left the teacher stays a head teacher: of two classes, removing one changes
  // neither group nor list, and removing the other undoes both.
  if (!FZhurenBans.empty() || !GInst) return;
  LeaveGroup(GInst->FTeacherGroupGKZhuren);
  RemoveFromList(GInst->FZhurens, this);
}

void TTeacher::LeaveGroup(TTeacherGroup *Group) {
  // A null group, or one the teacher is not in, ends here, so exceptions are touched only on a
  // real departure.
  if (!Group || !RemoveFromList(FTeacherGroups, Group)) return;
  // While leaves are held, the departure is only noted, and the group's exceptions may go on
  // naming the teacher until the holding edit ends.
  if (GInst && GInst->FTeacherGroupLeavesHeld) GInst->FTeacherGroupLeavesHeld->Add(this, Group);
  else Group->DropExceptionsOf(this);
}

// Repeats are not filtered, so a subdivision should be reported once while it is on. CheckIs主科教师
// answers from whether this list is empty.
void TTeacher::MNTDoAfter_CoursubLPEOn(TCoursub *Coursub) { FCoursubsLPE.push_back(Coursub); }

void TTeacher::MNTDoBefore_CoursubLPEOff(TCoursub *Coursub) { RemoveFromList(FCoursubsLPE, Coursub); }
