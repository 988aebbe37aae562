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

THITO *CurrentTree() {
  if (!GInst || !GInst->FHITObj) ZoRaise(u"TVITO.Create"_s);
  return GInst->FHITObj;
}

}  // namespace vito

TVITO::TVITO(QType vQ, std::span<const TVITMovedPiece> Pieces) : TVITStation(nullptr, vito::CurrentTree()), FQ(vQ) {
  Build(Pieces);
}

TVITO::TVITO(TVari *vVari) : TVITStation(nullptr, vito::CurrentTree()), Vari(vVari), FQ(vVari->FQ) {
  // Scratch kept between trees: a tree is built for every candidate.
  thread_local std::vector<TVITMovedPiece> pieces;
  pieces.clear();
  for (size_t i = 0; i < vVari->FParters.size(); ++i) {
    const TVari::TParterInfo &info = vVari->FParterInfos[i];
    pieces.push_back({vVari->FParters[i], info.PositeBA.Before ? info.PositeBA.Before->FPostime : nullptr,
                      info.PositeBA.After ? info.PositeBA.After->FPostime : nullptr});
  }
  Build(pieces);
}

void TVITO::Build(std::span<const TVITMovedPiece> Pieces) {
  for (const TVITMovedPiece &m : Pieces)
    if (m.Before) PriACCUM(m.Parket, m.Before, -1);
  for (const TVITMovedPiece &m : Pieces)
    if (m.After) PriACCUM(m.Parket, m.After, +1);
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
  return *this;
}

const TEVGeneral &TVITO::GetEVTotalChange() const {
  CheckReadable();
  return EVTotalChange;
}

TVITO::~TVITO() {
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
  static_cast<TVITOChanges &>(*this) = TVITOChanges();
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

void TVITO::BuildInitially() {
  VITForEach([](TVITEM &s) { s.BuildInitially(); }, ArrayVITCourses, ArrayVITElems, ArrayVITBans, ArrayVITTeachers,
             ArrayVITReses, ArrayVITTmxs);
  CountOfSubDebuildeds = 0;
  SelfDebuilded = false;
}

void TVITO::ReBuild() {
  VITForEach(
      [](TVITEM &s) {
        if (s.Debuilded()) s.ReBuild();
      },
      ArrayVITCourses, ArrayVITElems, ArrayVITBans, ArrayVITTeachers, ArrayVITReses, ArrayVITTmxs);
}

void TVITO::DebuildMates() {
  VITForEach([](TVITEM &s) { s.DebuildMates(); }, ArrayVITTmxs, ArrayVITReses, ArrayVITTeachers, ArrayVITBans,
             ArrayVITElems, ArrayVITCourses);
}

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
inline void AddIfHaving(TEVGeneral &total, const TEVGeneral &change) {
  if (change.Having()) total.Plus(change);
}

}  // namespace vito

void TVITO::ApplySelf() {
  using vito::AddIfHaving;
  THITO &t = *HITO();
  AddIfHaving(t.EV科目单时班数上限, EV科目单时班数上限Change);
  AddIfHaving(t.EV科目指定日节不排, EV科目指定日节不排Change);
  for (int k = 0; k < EV班科时区分布Change.size(); ++k) {
    const TBistKind kind = static_cast<TBistKind>(k);
    AddIfHaving(t.EV班科时区分布[kind], EV班科时区分布Change[kind]);
  }
  AddIfHaving(t.EV班级指定时间节连分布, EV班级指定时间节连分布Change);
  AddIfHaving(t.EV班级指定时间不排节连, EV班级指定时间不排节连Change);
  AddIfHaving(t.EV课素不得非法连堂, EV课素不得非法连堂Change);
  AddIfHaving(t.EV课素课值周期影响均衡, EV课素课值周期影响均衡Change);
  AddIfHaving(t.EV课素一天半天不多堂, EV课素一天半天不多堂Change);
  AddIfHaving(t.EV课素一周安排天数, EV课素一周安排天数Change);
  AddIfHaving(t.EV课素一天安排节数上限, EV课素一天安排节数上限Change);
  AddIfHaving(t.EV课素一天安排节数下限, EV课素一天安排节数下限Change);
  AddIfHaving(t.EV班级指定周日节预排, EV班级指定周日节预排Change);
  AddIfHaving(t.EV班级指定日节不排, EV班级指定日节不排Change);
  for (TKex k : AllKexes) AddIfHaving(t.EV班级课性周期影响均衡[k], EV班级课性周期影响均衡Change[k]);
  AddIfHaving(t.EV班级非法空课尽量少[FQ], EV班级非法空课尽量少Change);
  AddIfHaving(t.EV班级课负周期影响均衡, EV班级课负周期影响均衡Change);
  if (!t.Inst()->F前后节互斥科目对s.empty()) AddIfHaving(t.EV班级前后节互斥科目对, EV班级前后节互斥科目对Change);
  AddIfHaving(t.EV班级科目前后节次不相邻, EV班级科目前后节次不相邻Change);
  AddIfHaving(t.EV班级科目一天半天不相容, EV班级科目一天半天不相容Change);
  AddIfHaving(t.EV教师指定周日节预排, EV教师指定周日节预排Change);
  AddIfHaving(t.EV教师指定日节不排, EV教师指定日节不排Change);
  AddIfHaving(t.EV教师指定时间课数分布, EV教师指定时间课数分布Change);
  AddIfHaving(t.EV教师同嫌课量上限, EV教师同嫌课量上限Change);
  AddIfHaving(t.EV教师单时课数禁超一, EV教师单时课数禁超一Change);
  AddIfHaving(t.EV教师单趟课数上限, EV教师单趟课数上限Change);
  AddIfHaving(t.EV教师区间不多趟, EV教师区间不多趟Change);
  AddIfHaving(t.EV教师单口课数上限, EV教师单口课数上限Change);
  AddIfHaving(t.EV教师单日课数上限, EV教师单日课数上限Change);
  AddIfHaving(t.EV教师正课进度对齐, EV教师正课进度对齐Change);
  AddIfHaving(t.EV教师同组正课一天不多头, EV教师同组正课一天不多头Change);
  AddIfHaving(t.EV教师有课口数多少, EV教师有课口数多少Change);
  AddIfHaving(t.EV教师有课日数多少, EV教师有课日数多少Change);
  AddIfHaving(t.EV教师有课日课数尽量均衡, EV教师有课日课数尽量均衡Change);
  AddIfHaving(t.EV教师一天不多口, EV教师一天不多口Change);
  for (T午晚间 k : {TJianKind::jk午间, TJianKind::jk晚间}) AddIfHaving(t.EV教师饭从容[k], EV教师饭从容Change[k]);
  AddIfHaving(t.EV教师一天不多强备课组, EV教师一天不多强备课组Change);
  if (t.Inst()->FXiaos.size() > 1) AddIfHaving(t.EV教师一天半天不多校, EV教师一天半天不多校Change);
  AddIfHaving(t.EV教师一天之内课时跨度上限, EV教师一天之内课时跨度上限Change);
  AddIfHaving(t.EV教师周末周首不都有课, EV教师周末周首不都有课Change);
  AddIfHaving(t.EV资源指定日节不排, EV资源指定日节不排Change);
  AddIfHaving(t.EV资源单时用量不超限, EV资源单时用量不超限Change);
  AddIfHaving(t.EV教师指定日节互斥, EV教师指定日节互斥Change);
  t.EVTotal.Plus(EVTotalChange);
}
