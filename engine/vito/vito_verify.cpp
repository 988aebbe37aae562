#include "engine/vito/vito_verify.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

#include "engine/hito/hit_fields.h"
#include "engine/hito/hito.h"
#include "engine/placement/vari.h"
#include "engine/rules/rule_catalogue.h"
#include "engine/rules/rule_values.h"
#include "engine/vito/vit_ban.h"
#include "engine/vito/vit_course.h"
#include "engine/vito/vit_elem.h"
#include "engine/vito/vit_res.h"
#include "engine/vito/vit_teacher.h"
#include "engine/vito/vit_tmx.h"
#include "engine/vito/vito.h"
#include "model/inst.h"

using namespace Qt::StringLiterals;

namespace vito_verify {

bool Near(double a, double b, double tol) {
  return std::fabs(a - b) <= tol * std::max({1.0, std::fabs(a), std::fabs(b)});
}

QString Num(double v) { return QString::number(v, 'g', 12); }

bool SameG(const TEVGeneral &a, const TEVGeneral &b, double tol, const QString &what, QString &failure) {
  if (Near(a.好, b.好, tol) && Near(a.矬, b.矬, tol) && Near(a.错, b.错, tol)) return true;
  failure = what + u": kept "_s + Num(a.好) + u'/' + Num(a.矬) + u'/' + Num(a.错) + u", fresh "_s + Num(b.好) + u'/' +
            Num(b.矬) + u'/' + Num(b.错);
  return false;
}

bool SameValue(const TRuleValueRef &a, const TRuleValueRef &b, double tol, const QString &what, QString &failure) {
  if (a.G) return SameG(*a.G, *b.G, tol, what, failure);
  const TEVGeneral ga{a.H->好, a.H->孬, 0};
  const TEVGeneral gb{b.H->好, b.H->孬, 0};
  return SameG(ga, gb, tol, what, failure);
}

int PartCount(int Number) {
  int n = 0;
  for (const TRulePartRow &p : RuleRow(Number).Parts)
    if (p.Title) ++n;
  return std::max(n, 1);
}

QString MoveTitle(const TVari &v, int index) {
  return u"cached move #%1 (%2 parters, direction %3)"_s.arg(index).arg(v.FParters.size()).arg(v.FDR);
}

bool SameTree(const TVITO &kept, const TVITO &fresh, double tol, const QString &title, QString &failure) {
  if (!SameG(kept.GetEVTotalChange(), fresh.GetEVTotalChange(), tol, title + u" EVTotalChange"_s, failure))
    return false;
  for (int n = 1; n <= 43; ++n)
    for (int part = 0; part < PartCount(n); ++part)
      if (!SameValue(RuleChangeRef(kept.Changes(), n, part), RuleChangeRef(fresh.Changes(), n, part), tol,
                     title + u" rule %1 part %2"_s.arg(n).arg(part), failure))
        return false;
  return true;
}

template <class T>
bool SameBits(const T &a, const T &b) {
  return std::memcmp(&a, &b, sizeof(T)) == 0;
}

// A station of a tree and its twin in the never-folded copy, bit for bit.
template <class S, class F>
bool SameStations(const TVITArray<S> &kept, const TVITArray<S> &shadow, F &&fields) {
  if (kept.Count() != shadow.Count()) return false;
  for (int i = 0; i < kept.Count(); ++i)
    if (!SameBits(kept[i]->EVTotalChange, shadow[i]->EVTotalChange) || !fields(*kept[i], *shadow[i])) return false;
  return true;
}

// The tree (unfolded and valid) against its never-folded copy, bit for bit: the totals
// and rule changes of the root and of every station.
bool SameAsShadow(const TVITO &kept, const TVITO &shadow, const QString &title, QString &failure) {
  const TVITOChanges changes = kept.Changes();
  const bool root = SameBits(kept.EVTotalChange, shadow.EVTotalChange) && SameBits(changes, shadow.Changes());
  auto sums = [](const auto &a, const auto &b) { return SameBits(a.Fields(), b.Fields()); };
  const bool stations =
      SameStations(kept.ArrayVITBans, shadow.ArrayVITBans, sums) &&
      SameStations(kept.ArrayVITTeachers, shadow.ArrayVITTeachers, sums) &&
      SameStations(kept.ArrayVITElems, shadow.ArrayVITElems, sums) &&
      SameStations(kept.ArrayVITCourses, shadow.ArrayVITCourses,
                   [](const TVITCourse &a, const TVITCourse &b) { return SameBits(a.EV单时班数上限Change, b.EV单时班数上限Change); }) &&
      SameStations(kept.ArrayVITReses, shadow.ArrayVITReses,
                   [](const TVITRes &a, const TVITRes &b) {
                     return SameBits(a.EV指定日节不排Change, b.EV指定日节不排Change) &&
                            SameBits(a.EV单时用量不超限Change, b.EV单时用量不超限Change);
                   }) &&
      SameStations(kept.ArrayVITTmxs, shadow.ArrayVITTmxs, [](const TVITTmx &a, const TVITTmx &b) {
        return SameBits(a.EV教师指定日节互斥Change, b.EV教师指定日节互斥Change);
      });
  if (root && stations) return true;
  failure = title + (root ? u": a station differs"_s : u": the root differs"_s) +
            u" from the same tree never folded (in the last bit)"_s;
  return false;
}

}  // namespace vito_verify

bool VerifyMoveConsistency(QString &Failure, const TMoveVerifyOptions &Options) {
  using namespace vito_verify;
  Failure.clear();
  if (!GInst || !GInst->FHITObj) {
    Failure = u"no scheduling scene is open"_s;
    return false;
  }
  const auto select = [&](std::vector<THITField> fields) {
    if (Options.OnlyFields) std::erase_if(fields, [&](const THITField &f) { return !Options.OnlyFields(f); });
    return fields;
  };
  const std::vector<THITField> kept = select(CollectHITFields(*GInst->FHITObj));
  std::vector<THITField> fresh;
  {
    // Selected while its nodes exist.
    const std::unique_ptr<THITO> tree = THITO::CreateDetached();
    fresh = select(CollectHITFields(*tree));
  }
  // The fresh tree is gone: the titles come from the kept one, which is the second list.
  QString diff;
  if (!CompareHITFields(fresh, kept, Options.RelTol, diff)) {
    Failure = u"evaluation tree differs from a fresh one: "_s + diff;
    return false;
  }
  const std::vector<TVari *> moves = GInst->FSOWVaris;
  for (size_t i = 0; i < moves.size(); ++i) {
    TVari *v = moves[i];
    if (!v->HasVITO()) continue;
    TVITO *tree = v->FVITO.get();
    tree->UnfoldTree();
    if (tree->Debuilded()) tree->ReBuild();
    if (TVITO *shadow = v->ShadowVITO()) {
      if (shadow->Debuilded()) shadow->ReBuild();
      if (!SameAsShadow(*tree, *shadow, MoveTitle(*v, static_cast<int>(i)), Failure)) return false;
    }
    const TVITO freshTree(v);
    if (!SameTree(*tree, freshTree, Options.RelTol, MoveTitle(*v, static_cast<int>(i)), Failure)) return false;
  }
  return true;
}
