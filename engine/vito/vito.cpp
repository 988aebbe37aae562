/*
 * Counts a move's pieces out of their old starts and into their new ones, passing each to the
 * stations of the entities its pattern index names and creating those stations on first use. The
 * stations then build and add their changes to the root, and Apply carries everything over to the
 * evaluation tree. A candidate's tree can be folded to a packed form; withdrawals are then only
 * logged, and they are replayed once the stations concerned are unfolded. Unfolded candidate trees
 * stand in a per-thread list, so a tree must leave that list on the thread where it entered.
 */
#include "engine/vito/vito.h"

#include "common/zo_fault.h"
#include "engine/hito/hit_ban.h"
#include "engine/hito/hito.h"
#include "engine/pito/pito.h"
#include "engine/placement/parket.h"
#include "engine/placement/patt.h"
#include "engine/placement/posite.h"
#include "engine/placement/vari.h"
#include "engine/vito/vit_ban.h"
#include "engine/vito/vit_course.h"
#include "engine/vito/vit_elem.h"
#include "engine/vito/vit_res.h"
#include "engine/vito/vit_teacher.h"
#include "engine/vito/vit_tmx.h"
#include "model/course.h"
#include "model/inst.h"

using namespace Qt::StringLiterals;

namespace vito {

// The root's stations in the order of the log's places.
template <class F>
void ForEachStation(TVITO &t, F &&f) {
  // FoldTree numbers the stations in this order and Replay finds them again by it, so no station
  // may be added, removed or reordered while a log is held.
  VITForEach(f, t.ArrayVITCourses, t.ArrayVITElems, t.ArrayVITBans, t.ArrayVITTeachers, t.ArrayVITReses,
             t.ArrayVITTmxs);
}

// Supplies the root's twin during base initialisation, so it raises before any piece is counted.
THITO *CurrentTree() {
  if (!GInst || !GInst->FHITObj) ZoRaise(u"TVITO.Create"_s);
  return GInst->FHITObj;
}

}  // namespace vito

TVITO::TVITO(QType vQ, std::span<const TVITMovedPiece> Pieces) : TVITStation(nullptr, vito::CurrentTree()), FQ(vQ) {
  Build(Pieces);
}

TVITO::TVITO(TVari *vVari) : TVITStation(nullptr, vito::CurrentTree()), Vari(vVari), FQ(vVari->FQ) {
  // Vari is already set by the initialiser list, which MovedPieces depends on.
  Build(MovedPieces());
  // Only a candidate's tree joins the list, because only such a tree can fold.
  EnterUnfolded();
}

// The span points into per-thread scratch and holds until the next call on the same thread, so
// code walking it must not ask another tree for its pieces.
std::span<const TVITMovedPiece> TVITO::MovedPieces() const {
  if (!Vari) ZoRaise(u"TVITO.MovedPieces"_s);
  // Scratch kept between trees: a tree is built for every candidate.
  thread_local std::vector<TVITMovedPiece> pieces;
  pieces.clear();
  for (size_t i = 0; i < Vari->FParters.size(); ++i) {
    const TVari::TParterInfo &info = Vari->FParterInfos[i];
    pieces.push_back({Vari->FParters[i], info.PositeBA.Before ? info.PositeBA.Before->FPostime : nullptr,
                      info.PositeBA.After ? info.PositeBA.After->FPostime : nullptr});
  }
  return pieces;
}

namespace vito {

// The move trees unfolded since they were last folded; each knows its position.
std::vector<TVITO *> &UnfoldedTrees() {
  thread_local std::vector<TVITO *> trees;
  return trees;
}

}  // namespace vito

// Removes in constant time by moving the last tree into the gap. If B leaves A, B, C, then C takes
// position 1 and its stored index is updated before the last slot is dropped. A tree that never
// entered, or has already left, holds the largest index and fails the check.
void TVITO::LeaveUnfolded() {
  auto &list = vito::UnfoldedTrees();
  const size_t i = FUnfoldedIndex;
  if (i < list.size() && list[i] == this) {
    list[i] = list.back();
    list[i]->FUnfoldedIndex = i;
    list.pop_back();
  }
  FUnfoldedIndex = ~size_t(0);
}

void TVITO::EnterUnfolded() {
  auto &list = vito::UnfoldedTrees();
  FUnfoldedIndex = list.size();
  list.push_back(this);
}

std::span<TVITO *const> TVITO::UnfoldedTrees() { return vito::UnfoldedTrees(); }

void TVITO::FoldTree() {
  // Only a move's tree can count its pieces again.
  if (!Vari || FFolded || Debuilded()) return;
  int place = 0;
  vito::ForEachStation(*this, [&place](TVITStation &) { ++place; });
  if (place > 0xFFFF) return;  // the log could not name them
  place = 0;
  vito::ForEachStation(*this, [&place](TVITStation &s) {
    // The place is stored before the station folds, as later log entries name the station by it.
    s.FRootIndex = static_cast<uint16_t>(place++);
    s.Fold();
  });
  FChanges.Pack();
  FFolded = true;
  LeaveUnfolded();
}

// Unpacks the root's fields but leaves the stations folded. The fields must be open first, since
// stations add to and subtract from them directly.
void TVITO::UnfoldRoot() {
  if (!FFolded) return;
  FChanges.Unpack();
  FFolded = false;
  EnterUnfolded();
}

void TVITO::UnfoldTree() {
  // Remembered before UnfoldRoot clears the flag. A tree that ReBuild unfolded in part has already
  // replayed its log, so its remaining stations are just unfolded.
  const bool folded = FFolded;
  UnfoldRoot();
  vito::ForEachStation(*this, [](TVITStation &s) { s.Unfold(); });
  if (folded) Replay();
}

void TVITO::LogWithdrawal(TVITStation *Station, int Entry) {
  // The entry is stored plus one in 16 bits, so 0xFFFE is the largest that fits.
  if (Entry >= 0xFFFF) ZoRaise(u"TVITO.LogWithdrawal"_s);
  // Item entry 4 of station 3 becomes 3 * 65536 + 5 = 196613; an entry of -1 leaves the low half 0
  // and means the station itself.
  FLog.push_back(uint32_t(Station->FRootIndex) << 16 | static_cast<uint32_t>(Entry + 1));
}

void TVITO::Replay() {
  // From the flags the tree had when it folded (all clear: it folds only when valid),
  // the withdrawals again, now with their arithmetic.
  thread_local std::vector<TVITStation *> places;
  places.clear();
  vito::ForEachStation(*this, [](TVITStation &s) { places.push_back(&s); });
  // Flags and counts go back to their state at the fold, so that the replay does not count a
  // withdrawal twice. Stations still folded are left alone, so each station named in the log must
  // be unfolded before this runs.
  CountOfSubDebuildeds = 0;
  for (TVITStation *s : places)
    if (!s->Folded()) {
      s->SelfDebuilded = false;
      s->CountOfSubDebuildeds = 0;
    }
  for (const uint32_t e : FLog) {
    TVITStation *s = places[e >> 16];
    // Undoes the plus one: a low half of 5 gives item entry 4, and 0 gives -1, the station.
    const int entry = static_cast<int>(e & 0xFFFF) - 1;
    if (entry < 0)
      s->WithdrawAsMate();
    else
      s->WithdrawableItem(entry)->WithdrawAsMate();
  }
  // Swapping with an empty temporary releases the log's storage as well, where clear() would keep
  // the capacity.
  TPoolVector<uint32_t>().swap(FLog);
}

void TVITO::Build(std::span<const TVITMovedPiece> Pieces) {
  // The passes are separate, so all departures are counted before any arrival. A piece with only
  // one of the two starts is counted once.
  for (const TVITMovedPiece &m : Pieces)
    if (m.Before) PriACCUM(m.Parket, m.Before, -1);
  for (const TVITMovedPiece &m : Pieces)
    if (m.After) PriACCUM(m.Parket, m.After, +1);
  // Must come before BuildInitially, because the stations add their shares into these fields while
  // building.
  ClearChanges();
  BuildInitially();
}

void TVITO::CheckReadable() const {
#ifndef NDEBUG
  if (Debuilded()) ZoRaise(u"TVITO: read while withdrawn; ReBuild first"_s);
#endif
}

const TVITOChanges &TVITO::Changes() const {
  CheckReadable();
  if (!FChanges.Packed()) return FChanges.Get();
  thread_local TVITOChanges unpacked;
  FChanges.CopyTo(unpacked);
  return unpacked;
}

const TEVGeneral &TVITO::GetEVTotalChange() const {
  CheckReadable();
  return EVTotalChange;
}

// The tree leaves the list first, so the list holds no half-freed tree. The stations are then
// freed in the reverse of the order in which PriACCUM reaches them.
TVITO::~TVITO() {
  LeaveUnfolded();
  ArrayVITTmxs.Clear();
  ArrayVITElems.Clear();
  ArrayVITReses.Clear();
  ArrayVITTeachers.Clear();
  ArrayVITBans.Clear();
  ArrayVITCourses.Clear();
}

THITO *TVITO::HITO() const { return static_cast<THITO *>(HIT); }

const THITRules &TVITO::Rules() const { return HITO()->Rules(); }

void TVITO::ClearChanges() {
  EVTotalChange = TEVGeneral();
  FChanges.Get() = TVITOChanges();
}

void TVITO::PriACCUM(const TParket *Parket, const TDHour *Postime, int dr) {
  const TPITO *pito = Parket->FPatt->FPITObj.get();
  if (!pito) ZoRaise(u"TVITO.PriACCUM"_s);
  // Order: courses with an enabled limit of classes at one time, classes, teachers
  // (nil key skipped), venues (nil key skipped), plan items, exclusion groups.
  for (const auto &e : pito->PITCourses())
    if (e.Key->RG单时班数上限().Enabled()) GetVITCourseCINF(e.Key)->PriACCUM(Parket, Postime, dr, e.Value.get());
  for (const auto &e : pito->PITBans()) GetVITBanCINF(e.Key)->PriACCUM(Parket, Postime, dr, e.Value.get());
  for (const auto &e : pito->PITTeachers())
    if (e.Key) GetVITTeacherCINF(e.Key)->PriACCUM(Parket, Postime, e.Value.get(), dr);
  for (const auto &e : pito->PITReses())
    if (e.Key) GetVITResCINF(e.Key)->PriACCUM(Parket, Postime, dr, e.Value.get());
  for (const auto &e : pito->PITElems()) GetVITElemCINF(e.Key)->PriACCUM(Parket, Postime, dr, e.Value.get());
  for (const auto &e : pito->PITTmxs()) GetVITTmxCINF(e.Key)->PriACCUM(Parket, Postime, dr, e.Value.get());
}

bool TVITO::FindVITCourse(const TCourse *Course, TVITCourse *&Station) const {
  Station = ArrayVITCourses.Find([Course](const TVITCourse &s) { return s.Course() == Course; });
  return Station != nullptr;
}

// Looking before adding keeps one station per course, so the departures and arrivals of all pieces
// meet in the same counts. The other get-or-create entries work the same way.
TVITCourse *TVITO::GetVITCourseCINF(TCourse *Course) {
  TVITCourse *s = nullptr;
  if (FindVITCourse(Course, s)) return s;
  return ArrayVITCourses.Add(std::make_unique<TVITCourse>(this, Course));
}

bool TVITO::FindVITTeacher(const TTeacher *Teacher, TVITTeacher *&Station) const {
  Station = ArrayVITTeachers.Find([Teacher](const TVITTeacher &s) { return s.Teacher() == Teacher; });
  return Station != nullptr;
}

TVITTeacher *TVITO::GetVITTeacherCINF(TTeacher *Teacher) {
  TVITTeacher *s = nullptr;
  if (FindVITTeacher(Teacher, s)) return s;
  return ArrayVITTeachers.Add(std::make_unique<TVITTeacher>(this, Teacher));
}

bool TVITO::FindVITRes(const TRes *Res, TVITRes *&Station) const {
  Station = ArrayVITReses.Find([Res](const TVITRes &s) { return s.Res() == Res; });
  return Station != nullptr;
}

TVITRes *TVITO::GetVITResCINF(TRes *Res) {
  TVITRes *s = nullptr;
  if (FindVITRes(Res, s)) return s;
  return ArrayVITReses.Add(std::make_unique<TVITRes>(this, Res));
}

bool TVITO::FindVITTmx(const TTmx *Tmx, TVITTmx *&Station) const {
  Station = ArrayVITTmxs.Find([Tmx](const TVITTmx &s) { return s.Tmx() == Tmx; });
  return Station != nullptr;
}

TVITTmx *TVITO::GetVITTmxCINF(TTmx *Tmx) {
  TVITTmx *s = nullptr;
  if (FindVITTmx(Tmx, s)) return s;
  return ArrayVITTmxs.Add(std::make_unique<TVITTmx>(this, Tmx));
}

bool TVITO::FindVITElem(const TElem *Elem, TVITElem *&Station) const {
  Station = ArrayVITElems.Find([Elem](const TVITElem &s) { return s.Elem() == Elem; });
  return Station != nullptr;
}

TVITElem *TVITO::GetVITElemCINF(TElem *Elem) {
  TVITElem *s = nullptr;
  if (FindVITElem(Elem, s)) return s;
  return ArrayVITElems.Add(std::make_unique<TVITElem>(this, Elem));
}

bool TVITO::FindVITBan(const TBan *Ban, TVITBan *&Station) const {
  Station = ArrayVITBans.Find([Ban](const TVITBan &s) { return s.Ban() == Ban; });
  return Station != nullptr;
}

TVITBan *TVITO::GetVITBanCINF(TBan *Ban) {
  TVITBan *s = nullptr;
  if (FindVITBan(Ban, s)) return s;
  return ArrayVITBans.Add(std::make_unique<TVITBan>(this, Ban));
}

// Plan-item stations build before classes and teachers because they hand changes on to them, and
// those must be complete before they go up to the root.
void TVITO::BuildInitially() {
  VITForEach([](TVITEM &s) { s.BuildInitially(); }, ArrayVITCourses, ArrayVITElems, ArrayVITBans, ArrayVITTeachers,
             ArrayVITReses, ArrayVITTmxs);
  CountOfSubDebuildeds = 0;
  SelfDebuilded = false;
}

void TVITO::ReBuild() {
  if (FFolded) {
    // All withdrawn ones first: a plan-item station hands its changes on to class and
    // teacher stations.
    UnfoldRoot();
    vito::ForEachStation(*this, [](TVITStation &s) {
      // Stations that were not withdrawn stay folded; their shares are still in the root's sums.
      if (s.Debuilded()) s.Unfold();
    });
    Replay();
  }
  // Keeps the build order and skips valid stations, whose shares would otherwise be added a second
  // time.
  VITForEach(
      [](TVITEM &s) {
        if (s.Debuilded()) s.ReBuild();
      },
      ArrayVITCourses, ArrayVITElems, ArrayVITBans, ArrayVITTeachers, ArrayVITReses, ArrayVITTmxs);
}

// Runs the build order backwards, so classes and teachers are withdrawn before the plan items that
// feed them.
void TVITO::DebuildMates() {
  VITForEach([](TVITEM &s) { s.DebuildMates(); }, ArrayVITTmxs, ArrayVITReses, ArrayVITTeachers, ArrayVITBans,
             ArrayVITElems, ArrayVITCourses);
}

// Each station updates its own twin first, then the root adds the task totals. This changes the
// evaluation tree itself, unlike building the delta tree.
void TVITO::Apply() {
  VITForEach([](TVITEM &s) { s.Apply(); }, ArrayVITCourses, ArrayVITElems, ArrayVITBans, ArrayVITTeachers,
             ArrayVITReses, ArrayVITTmxs);
  ApplySelf();
}

namespace vito {

template <class V>
void AddIfHaving(V &total, const V &change) {
  if (change.Having()) total.Plus(change, 1);
}
// TEVGeneral is added without the factor the template passes. As a non-template match, this
// overload is chosen for it.
inline void AddIfHaving(TEVGeneral &total, const TEVGeneral &change) {
  if (change.Having()) total.Plus(change);
}

}  // namespace vito

void TVITO::ApplySelf() {
  using vito::AddIfHaving;
  THITO &t = *HITO();
  // Reads the fields directly, so the tree must be unfolded before it is applied.
  const TVITOChanges &c = FChanges.Get();
  AddIfHaving(t.EV科目单时班数上限, c.EV科目单时班数上限Change);
  AddIfHaving(t.EV科目指定日节不排, c.EV科目指定日节不排Change);
  for (int k = 0; k < c.EV班科时区分布Change.size(); ++k) {
    const TBistKind kind = static_cast<TBistKind>(k);
    AddIfHaving(t.EV班科时区分布[kind], c.EV班科时区分布Change[kind]);
  }
  AddIfHaving(t.EV班级指定时间节连分布, c.EV班级指定时间节连分布Change);
  AddIfHaving(t.EV班级指定时间不排节连, c.EV班级指定时间不排节连Change);
  AddIfHaving(t.EV课素不得非法连堂, c.EV课素不得非法连堂Change);
  AddIfHaving(t.EV课素课值周期影响均衡, c.EV课素课值周期影响均衡Change);
  AddIfHaving(t.EV课素一天半天不多堂, c.EV课素一天半天不多堂Change);
  AddIfHaving(t.EV课素一周安排天数, c.EV课素一周安排天数Change);
  AddIfHaving(t.EV课素一天安排节数上限, c.EV课素一天安排节数上限Change);
  AddIfHaving(t.EV课素一天安排节数下限, c.EV课素一天安排节数下限Change);
  AddIfHaving(t.EV班级指定周日节预排, c.EV班级指定周日节预排Change);
  AddIfHaving(t.EV班级指定日节不排, c.EV班级指定日节不排Change);
  for (TKex k : AllKexes) AddIfHaving(t.EV班级课性周期影响均衡[k], c.EV班级课性周期影响均衡Change[k]);
  // The evaluation root keeps this total per Q, and only the entry of the Q this tree was built
  // for is changed.
  AddIfHaving(t.EV班级非法空课尽量少[FQ], c.EV班级非法空课尽量少Change);
  AddIfHaving(t.EV班级课负周期影响均衡, c.EV班级课负周期影响均衡Change);
  // Without any such pairs in the scene the total is left untouched.
  if (!t.Inst()->F前后节互斥科目对s.empty()) AddIfHaving(t.EV班级前后节互斥科目对, c.EV班级前后节互斥科目对Change);
  AddIfHaving(t.EV班级科目前后节次不相邻, c.EV班级科目前后节次不相邻Change);
  AddIfHaving(t.EV班级科目一天半天不相容, c.EV班级科目一天半天不相容Change);
  AddIfHaving(t.EV教师指定周日节预排, c.EV教师指定周日节预排Change);
  AddIfHaving(t.EV教师指定日节不排, c.EV教师指定日节不排Change);
  AddIfHaving(t.EV教师指定时间课数分布, c.EV教师指定时间课数分布Change);
  AddIfHaving(t.EV教师同嫌课量上限, c.EV教师同嫌课量上限Change);
  AddIfHaving(t.EV教师单时课数禁超一, c.EV教师单时课数禁超一Change);
  AddIfHaving(t.EV教师单趟课数上限, c.EV教师单趟课数上限Change);
  AddIfHaving(t.EV教师区间不多趟, c.EV教师区间不多趟Change);
  AddIfHaving(t.EV教师单口课数上限, c.EV教师单口课数上限Change);
  AddIfHaving(t.EV教师单日课数上限, c.EV教师单日课数上限Change);
  AddIfHaving(t.EV教师正课进度对齐, c.EV教师正课进度对齐Change);
  AddIfHaving(t.EV教师同组正课一天不多头, c.EV教师同组正课一天不多头Change);
  AddIfHaving(t.EV教师有课口数多少, c.EV教师有课口数多少Change);
  AddIfHaving(t.EV教师有课日数多少, c.EV教师有课日数多少Change);
  AddIfHaving(t.EV教师有课日课数尽量均衡, c.EV教师有课日课数尽量均衡Change);
  AddIfHaving(t.EV教师一天不多口, c.EV教师一天不多口Change);
  for (T午晚间 k : {TJianKind::jk午间, TJianKind::jk晚间}) AddIfHaving(t.EV教师饭从容[k], c.EV教师饭从容Change[k]);
  AddIfHaving(t.EV教师一天不多强备课组, c.EV教师一天不多强备课组Change);
  if (t.Inst()->FXiaos.size() > 1) AddIfHaving(t.EV教师一天半天不多校, c.EV教师一天半天不多校Change);
  AddIfHaving(t.EV教师一天之内课时跨度上限, c.EV教师一天之内课时跨度上限Change);
  AddIfHaving(t.EV教师周末周首不都有课, c.EV教师周末周首不都有课Change);
  AddIfHaving(t.EV资源指定日节不排, c.EV资源指定日节不排Change);
  AddIfHaving(t.EV资源单时用量不超限, c.EV资源单时用量不超限Change);
  AddIfHaving(t.EV教师指定日节互斥, c.EV教师指定日节互斥Change);
  // EVTotalChange is what the stations handed up, so it is added as it stands and not summed again
  // from the rule fields above.
  t.EVTotal.Plus(EVTotalChange);
}
