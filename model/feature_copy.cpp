// Copying one feature of a plan item onto another, and a class's exclusive pairs of one
// subject onto another class. The target is changed only through its ordinary edits, so
// that every cascade runs; only the four day-rule gates are written directly.
#include "model/feature_copy.h"

#include "common/list_utils.h"
#include "engine/exclusions/cmx.h"
#include "model/ban.h"
#include "model/calendar.h"
#include "model/edit_guard.h"
#include "model/elem.h"
#include "model/inst.h"
#include "model/res.h"
#include "model/teacher.h"

using namespace Qt::StringLiterals;

namespace feature_copy {

// A change of d in week w only.
TWTASInt OneWeekChange(int nw, int w, int d) {
  TWArray<int> weeks;
  weeks.resize(nw);
  for (int i = 0; i < nw; ++i) weeks[i] = i == w ? d : 0;
  return TWTASInt::Create(weeks);
}

void SizeResults(TQWArray成败 &a, int nw) {
  for (QType q : AllQTypes) a[q].resize(nw);
}

int CountFailed(const TQWArray成败 &a) {
  int n = 0;
  for (QType q : AllQTypes)
    for (const TCopyCell成败 &c : a[q])
      if (!c.Field1) ++n;
  return n;
}

}  // namespace feature_copy

using namespace feature_copy;

bool TElem::MNT_TryCopyFeatToAnother_ResNeeds(TElem *AnotherElem, QString &) {
  const std::vector<TResNeed> target = AnotherElem->FResNeeds;
  for (const auto &need : target) {
    const int mine = ResNeedOf(need.first);
    if (mine == 0) AnotherElem->MNT_场地Remove(need.first);
    else if (mine != need.second) AnotherElem->MNT_场地RPNumChange(need.first, mine);
  }
  for (const auto &need : FResNeeds)
    if (AnotherElem->ResNeedOf(need.first) == 0) AnotherElem->MNT_场地Add(need.first, need.second);
  return true;
}

bool TElem::MNT_TryCopyFeatToAnother_Teachers(TElem *AnotherElem, QString &) {
  for (TTeacher *t : std::vector<TTeacher *>(AnotherElem->FTeachers))
    if (!CheckObjectInArray(t, FTeachers)) AnotherElem->MNT_教师Remove(t);
  for (TTeacher *t : FTeachers)
    if (!CheckObjectInArray(t, AnotherElem->FTeachers)) AnotherElem->MNT_教师Add(t);
  return true;
}

bool TElem::MNT_TryCopyFeatToAnother_一周安排天数(TElem *AnotherElem, QString &) {
  RequireSceneClosed(u"TElem.MNT_TryCopyFeatToAnother_一周安排天数"_s);
  AnotherElem->FRG一周安排天数 = FRG一周安排天数;
  return true;
}

bool TElem::MNT_TryCopyFeatToAnother_一天半天不多堂(TElem *AnotherElem, QString &) {
  RequireSceneClosed(u"TElem.MNT_TryCopyFeatToAnother_一天半天不多堂"_s);
  AnotherElem->FRG一天半天不多堂 = FRG一天半天不多堂;
  return true;
}

bool TElem::MNT_TryCopyFeatToAnother_一天安排节数上限(TElem *AnotherElem, QString &) {
  RequireSceneClosed(u"TElem.MNT_TryCopyFeatToAnother_一天安排节数上限"_s);
  AnotherElem->FRG一天安排节数上限 = FRG一天安排节数上限;
  return true;
}

bool TElem::MNT_TryCopyFeatToAnother_一天安排节数下限(TElem *AnotherElem, QString &) {
  RequireSceneClosed(u"TElem.MNT_TryCopyFeatToAnother_一天安排节数下限"_s);
  AnotherElem->FRG一天安排节数下限 = FRG一天安排节数下限;
  return true;
}

bool TElem::MNT_TryCopyFeatToAnother_一周节数连课次数(TElem *AnotherElem, bool do一周节数,
                                                     const TMLLLArray<bool> &do多节连课次数,
                                                     TQWArray成败 &a一周节数成败,
                                                     TMLLLQWArray成败 &a多节连课次数成败) {
  const int nw = CurrentCalen(u"TElem.MNT_TryCopyFeatToAnother_一周节数连课次数"_s).NUM_W();
  TElem *t = AnotherElem;
  SizeResults(a一周节数成败, nw);
  for (int l = 2; l <= 4; ++l) SizeResults(a多节连课次数成败[l], nw);
  // Checks, then the change; a refused cell records the check's text.
  auto tryCount = [&](QType q, int w, int d) {
    TError2 err;
    const TWTASInt change = OneWeekChange(nw, w, d);
    if (t->MNTCheckBefore_一周课数Change(q, change, err)) t->MNT_一周课数Change(q, change);
    else a一周节数成败[q][w].SetValue(false, err.Text());
  };
  auto tryRuns = [&](QType q, int l, int w, int d) {
    TError2 err;
    const TWTASInt change = OneWeekChange(nw, w, d);
    if (t->MNTCheckBefore_非常节连数Change(q, l, change, err)) t->MNT_非常节连数Change(q, l, change);
    else a多节连课次数成败[l][q][w].SetValue(false, err.Text());
  };
  for (QType q : AllQTypes)
    for (int w = 0; w < nw; ++w) {
      a一周节数成败[q][w].SetValue(true, QString());
      for (int l = 2; l <= 4; ++l) a多节连课次数成败[l][q][w].SetValue(true, QString());
      // Lessons rise first and runs are dissolved before lessons fall, so that the
      // target has its single periods before runs are formed of them.
      auto countDiff = [&] { return F课节数[q].Seprs[w] - t->F课节数[q].Seprs[w]; };
      auto runDiff = [&](int l) { return FNol[q][l].Seprs[w] - t->FNol[q][l].Seprs[w]; };
      if (do一周节数 && countDiff() > 0) tryCount(q, w, countDiff());
      for (int l = 2; l <= 4; ++l)
        if (do多节连课次数[l] && runDiff(l) < 0) tryRuns(q, l, w, runDiff(l));
      if (do一周节数 && countDiff() < 0) tryCount(q, w, countDiff());
      for (int l = 2; l <= 4; ++l)
        if (do多节连课次数[l] && runDiff(l) > 0) tryRuns(q, l, w, runDiff(l));
    }
  int failed = CountFailed(a一周节数成败);
  for (int l = 2; l <= 4; ++l) failed += CountFailed(a多节连课次数成败[l]);
  return failed == 0;
}

// ---- exclusive pairs of a class

bool TBan::MNT_TryCopyCourseFeatToAnother_互斥科目(TBan *AnotherBan, TCourse *Course, QString &) {
  const QString routine = u"TBan.MNT_TryCopyCourseFeatToAnother_互斥科目"_s;
  RequireSceneClosed(routine);
  TCourseAbout *mine = nullptr, *theirs = nullptr;
  if (!AnotherBan || !FCourses_About.TryGetValue(Course, mine) ||
      !AnotherBan->FCourses_About.TryGetValue(Course, theirs))
    ZoRaise(routine);
  const TObjMap<TCourse, TCmx *> &S = mine->mxCourses;
  // Target pairs with a subject this class also has follow this class's pair.
  for (TCourse *k : theirs->mxCourses.Keys()) {
    if (!CheckCourse(k)) continue;
    TCmx *s = nullptr, *x = nullptr;
    theirs->mxCourses.TryGetValue(k, x);
    if (S.TryGetValue(k, s) && s->FCmxk == x->FCmxk && s->FRG == x->FRG) continue;
    AnotherBan->MNT_CourseCmxRemove(Course, k);
  }
  for (const auto &[k, s] : S) {
    if (!AnotherBan->CheckCourse(k) || theirs->mxCourses.Contains(k)) continue;
    // Between the two subjects the target then holds just this class's kind of pair: a
    // pair filed only under the other subject (it before Course) would block a
    // half-day or day pair, which needs both subjects' places.
    const int kind = s->GetKindCode();
    TCourseAbout *other = nullptr;
    TCmx *blocking = nullptr;
    if (kind != 1 && AnotherBan->FCourses_About.TryGetValue(k, other) && other->mxCourses.TryGetValue(Course, blocking))
      AnotherBan->MNT_CourseCmxRemove(k, Course);
    TCmx *made = nullptr;
    AnotherBan->MNT_CourseCmxAdd(Course, k, kind, s->FRG.Level, made);
  }
  return true;
}
