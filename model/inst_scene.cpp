// Opening and closing the scheduling scene of a task, and the checks before opening it.
// Opening derives from the task's data what arranging needs, in a fixed order; closing
// frees it in the reverse order. An opening that fails half-way takes back exactly what
// it built, so the task is never left with a scene that is half open.
#include <QDebug>
#include <exception>
#include <vector>

#include "common/zo_fault.h"
#include "engine/distributions/bist.h"
#include "engine/hito/hito.h"
#include "engine/placement/patt.h"
#include "model/ban.h"
#include "model/coursub.h"
#include "model/elem.h"
#include "model/inst.h"
#include "model/res.h"
#include "model/teacher.h"

using namespace Qt::StringLiterals;

namespace inst_scene {

// Makes a task current for the scope of a scene operation.
class TSceneCurrent {
public:
  explicit TSceneCurrent(TInst *t) : FPrev(GInst) { GInst = t; }
  ~TSceneCurrent() { GInst = FPrev; }
  TSceneCurrent(const TSceneCurrent &) = delete;
  TSceneCurrent &operator=(const TSceneCurrent &) = delete;

private:
  TInst *FPrev;
};

// How far an opening got: the number of entities of each list whose opening was started
// (the one that failed included: each entity's closing undoes a partial opening too),
// and whether the distributions, the indexes and the evaluation tree were started.
struct TSceneProgress {
  size_t Coursubs = 0;
  size_t Bans = 0;
  size_t Teachers = 0;
  size_t Elems = 0;
  bool InnerGH = false;
  bool Patts = false;
  bool HITO = false;
};

TSceneProgress FullProgress(const TInst &t) {
  return {t.FCoursubs.size(), t.FBans.size(), t.FTeachers.size(), t.FElems.size(), true, true, true};
}

// The closing steps for what p says was opened, in the closing order.
void CloseScene(TInst &t, const TSceneProgress &p) {
  // The tree leaves the task without one as it goes (a tree that failed to build has
  // already done so).
  if (p.HITO) delete t.FHITObj;
  if (p.Patts)
    for (TPatt *patt : t.FPatts) patt->FreePITObj();
  if (p.InnerGH) TBist::FreeItemsInnerGH();
  for (size_t i = 0; i < p.Elems; ++i) t.FElems[i]->战阵收场();
  for (size_t i = 0; i < p.Teachers; ++i) t.FTeachers[i]->战阵收场();
  for (size_t i = 0; i < p.Bans; ++i) t.FBans[i]->战阵收场();
  for (size_t i = 0; i < p.Coursubs; ++i) t.FCoursubs[i]->战阵收场();
}

// Check 7: the plan items without subdivision, which opening cannot weigh.
bool CheckElemsCoursub(const TInst &t, TError2 &err) {
  for (const TElem *e : t.FElems)
    if (!e->FCoursub) err.AddDetail(e->ToString_CourseBans(false));
  if (err.Details.isEmpty()) return true;
  err.SetKeynote(u"以下班级教学计划尚未明确指定科目分型!"_s);
  return false;
}

// Collects one line per object that fails ok; sets keynote and fails when any did.
template <class T, class Ok, class Line>
bool CheckEach(const std::vector<T *> &list, Ok ok, Line line, const QString &keynote, TError2 &err) {
  for (const T *x : list)
    if (!ok(x)) err.AddDetail(line(x));
  if (err.Details.isEmpty()) return true;
  err.SetKeynote(keynote);
  return false;
}

}  // namespace inst_scene

using namespace inst_scene;

void TInst::战阵开场() {
  const QString routine = u"TInst.战阵开场"_s;
  if (FThescened) ZoRaise(routine);
  TSceneCurrent current(this);
  // An item without subdivision has no importance to weigh its lessons by: refused
  // before anything is built.
  TError2 refused;
  if (!CheckElemsCoursub(*this, refused)) ZoRaise(routine + u": "_s + refused.Text());
  FThescened = true;
  TSceneProgress p;
  try {
    for (TCoursub *cs : FCoursubs) {
      ++p.Coursubs;
      cs->战阵开场();
    }
    for (TBan *b : FBans) {
      ++p.Bans;
      b->战阵开场();
    }
    for (TTeacher *t : FTeachers) {
      ++p.Teachers;
      t->战阵开场();
    }
    for (TElem *e : FElems) {
      ++p.Elems;
      e->战阵开场();
    }
    p.InnerGH = true;
    TBist::CreateItemsInnerGH();
    p.Patts = true;
    for (TPatt *patt : FPatts) patt->CreatePITObj();
    p.HITO = true;
    new THITO();  // installs itself as FHITObj
  } catch (...) {
    try {
      CloseScene(*this, p);
    } catch (const std::exception &e) {
      qCritical().noquote() << routine + u": "_s + QString::fromUtf8(e.what());
    }
    FThescened = false;
    throw;
  }
}

void TInst::战阵收场() {
  if (!FThescened) ZoRaise(u"TInst.战阵收场"_s);
  TSceneCurrent current(this);
  CloseScene(*this, FullProgress(*this));
  FThescened = false;
}

bool TInst::CheckBefore战阵开场(bool dialogIfNotOk, TError2 &err) const {
  err = TError2();
  auto name = [](const auto *x) { return x->Name(); };
  auto elemLine = [](const TElem *e) { return e->ToString_CourseBans(false); };
  const bool ok =
      CheckEach(FCoursubs, [](const TCoursub *cs) { return !cs->FElems.empty(); }, name,
                u"以下科目尚未正确设置教学计划!请检查修正！"_s, err) &&
      (!Graded() || CheckEach(FBans, [](const TBan *b) { return b->FGrade != nullptr; }, name,
                              u"以下班级尚未正确设置所属年级!请检查修正！"_s, err)) &&
      (!Xiaoed() || CheckEach(FBans, [](const TBan *b) { return b->FXiao != nullptr; }, name,
                              u"以下班级尚未正确设置所属校区!请检查修正！"_s, err)) &&
      CheckEach(FBans, [](const TBan *b) { return !b->FCourses_About.IsEmpty(); }, name,
                u"以下班级尚未正确设置教学计划!请检查修正！"_s, err) &&
      CheckEach(FTeachers, [](const TTeacher *t) { return !t->FCourses_About.IsEmpty(); }, name,
                u"以下教师尚未正确设置教学计划!请检查修正！"_s, err) &&
      CheckEach(FReses, [](const TRes *r) { return !r->FElems.empty(); }, name,
                u"以下场地从未被使用!请检查修正！"_s, err) &&
      CheckElemsCoursub(*this, err) &&
      CheckEach(FElems, [](const TElem *e) { return e->GetTotalLessons() != 0; }, elemLine,
                u"以下班级教学计划一周节数尚未正确设定!"_s, err) &&
      CheckEach(FElems, [](const TElem *e) { return e->FXiaos.size() <= 1; }, elemLine,
                u"以下合班课各成员班级的校区设置不一致，请检查修正！"_s, err) &&
      CheckEach(FCoursubs, [](const TCoursub *cs) { return !cs->FLPE || cs->Check成员课项正课节数非零一致(); },
                name, u"以下主科科目各班正课节数必须一致且不得为零，请检查修正!"_s, err);
  if (!ok && dialogIfNotOk) err.Dialog(u"请检查修正有关设置："_s);
  return ok;
}

bool TInst::CheckBefore战阵开场(bool dialogIfNotOk) const {
  TError2 err;
  return CheckBefore战阵开场(dialogIfNotOk, err);
}
