/*
 * Compares the evaluation state a run keeps up to date with state worked out afresh, and describes
 * the first difference in words. Two measures are used: a relative tolerance against freshly built
 * trees, and bit equality against a never-folded twin. The comparison helpers return true on
 * agreement, or fill the failure text and return false, so that callers stop at the first
 * mismatch. Both public entry points end in CheckTree, one for the cached moves of the run and one
 * for a single move. A tree must be free of withdrawn marks by then, which is why rebuilding comes
 * before comparing.
 */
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

// The floor of 1.0 makes the tolerance absolute for small values and relative for large ones. With
// tol 1e-6, 0 and 5e-7 agree, and so do 2000000 and 2000001, as 1 is below 2.000001. A NaN on
// either side never agrees, nor do two infinities, since their difference is NaN.
bool Near(double a, double b, double tol) {
  return std::fabs(a - b) <= tol * std::max({1.0, std::fabs(a), std::fabs(b)});
}

// Twelve significant digits, because the default of six would often print two values that differ
// near the tolerance as the same text.
QString Num(double v) { return QString::number(v, 'g', 12); }

// The message calls a "kept" and b "fresh", so callers must pass them in that order. The failure
// text is left alone when the values agree.
bool SameG(const TEVGeneral &a, const TEVGeneral &b, double tol, const QString &what, QString &failure) {
  if (Near(a.好, b.好, tol) && Near(a.矬, b.矬, tol) && Near(a.错, b.错, tol)) return true;
  failure = what + u": kept "_s + Num(a.好) + u'/' + Num(a.矬) + u'/' + Num(a.错) + u", fresh "_s + Num(b.好) + u'/' +
            Num(b.矬) + u'/' + Num(b.错);
  return false;
}

// A reference carries either a G or an H value. An H value has two parts, which are set into the
// first two places of a general value with 0 for the third, so one comparison serves both. Only a
// is tested for its kind: both must refer to the same rule and part.
bool SameValue(const TRuleValueRef &a, const TRuleValueRef &b, double tol, const QString &what, QString &failure) {
  if (a.G) return SameG(*a.G, *b.G, tol, what, failure);
  const TEVGeneral ga{a.H->好, a.H->孬, 0};
  const TEVGeneral gb{b.H->好, b.H->孬, 0};
  return SameG(ga, gb, tol, what, failure);
}

// The result serves as the bound of the part index in SameTree, so titled parts have to come first
// in the row. A rule without titled parts still counts as one, or its single change would never be
// compared.
int PartCount(int Number) {
  int n = 0;
  for (const TRulePartRow &p : RuleRow(Number).Parts)
    if (p.Title) ++n;
  return std::max(n, 1);
}

// A negative index stands for a move that is being read and has no place in the list of cached
// moves.
QString MoveTitle(const TVari &v, int index) {
  const QString which = index < 0 ? u"move read"_s : u"cached move #%1"_s.arg(index);
  return which + u" (%1 parters, direction %2)"_s.arg(v.FParters.size()).arg(v.FDR);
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
  // Stricter than ==: 0.0 and -0.0 differ, while two NaNs with the same bits are equal. Padding
  // bytes take part as well, so T should have none that vary.
  return std::memcmp(&a, &b, sizeof(T)) == 0;
}

// Rule-change fields, packed or not.
template <class T>
bool SameSums(const TVITSums<T> &a, const TVITSums<T> &b) {
  // CopyTo brings both sides into the same plain layout, so the bytes compared do not depend on
  // how each side stores its sums.
  T x, y;
  a.CopyTo(x);
  b.CopyTo(y);
  return SameBits(x, y);
}

bool SameMarks(const TVITStation &a, const TVITStation &b) {
  return a.SelfDebuilded == b.SelfDebuilded && a.CountOfSubDebuildeds == b.CountOfSubDebuildeds;
}

QString Marks(const TVITStation &s) {
  return u"withdrawn %1 with %2 withdrawn below"_s.arg(int(s.SelfDebuilded)).arg(s.CountOfSubDebuildeds);
}

// Empty when a tree's stations of one kind equal their twins in the never-folded copy,
// bit for bit and in their withdrawn marks; else what differs first.
template <class S, class F>
QString StationDifference(const TVITArray<S> &kept, const TVITArray<S> &shadow, const QString &kind, F &&fields) {
  // Twins are matched by position, so equal counts are needed before the loop may index both
  // arrays with i.
  if (kept.Count() != shadow.Count())
    return u"%1 stations: %2 against %3"_s.arg(kind).arg(kept.Count()).arg(shadow.Count());
  for (int i = 0; i < kept.Count(); ++i) {
    const QString at = u"%1 station %2"_s.arg(kind).arg(i);
    // Marks are tested before the changes, so a station that differs in both is reported by its
    // marks.
    if (!SameMarks(*kept[i], *shadow[i])) return at + u" is "_s + Marks(*kept[i]) + u", not "_s + Marks(*shadow[i]);
    if (!SameBits(kept[i]->EVTotalChange, shadow[i]->EVTotalChange) || !fields(*kept[i], *shadow[i]))
      return at + u" differs in its changes"_s;
  }
  return {};
}

// The tree (valid, folded or not) against its never-folded copy, bit for bit: the
// totals, rule changes and withdrawn marks of the root and of every station.
bool SameAsShadow(const TVITO &kept, const TVITO &shadow, const QString &title, QString &failure) {
  // Holds the first difference found. Each later step runs only while it is empty, which keeps the
  // report to one cause.
  QString d;
  if (!SameMarks(kept, shadow)) {
    d = u"the root is "_s + Marks(kept) + u", not "_s + Marks(shadow);
  } else {
    const TVITOChanges changes = kept.Changes();
    if (!SameBits(kept.EVTotalChange, shadow.EVTotalChange) || !SameBits(changes, shadow.Changes()))
      d = u"the root differs in its changes"_s;
  }
  // Serves the three kinds of station that keep their changes in FChanges. The other kinds hold
  // single change fields and bring their own comparison.
  auto sums = [](const auto &a, const auto &b) { return SameSums(a.FChanges, b.FChanges); };
  if (d.isEmpty()) d = StationDifference(kept.ArrayVITBans, shadow.ArrayVITBans, u"class"_s, sums);
  if (d.isEmpty()) d = StationDifference(kept.ArrayVITTeachers, shadow.ArrayVITTeachers, u"teacher"_s, sums);
  if (d.isEmpty()) d = StationDifference(kept.ArrayVITElems, shadow.ArrayVITElems, u"plan item"_s, sums);
  if (d.isEmpty())
    d = StationDifference(kept.ArrayVITCourses, shadow.ArrayVITCourses, u"course"_s,
                          [](const TVITCourse &a, const TVITCourse &b) {
                            return SameBits(a.EV单时班数上限Change, b.EV单时班数上限Change);
                          });
  if (d.isEmpty())
    d = StationDifference(kept.ArrayVITReses, shadow.ArrayVITReses, u"venue"_s, [](const TVITRes &a, const TVITRes &b) {
      return SameBits(a.EV指定日节不排Change, b.EV指定日节不排Change) &&
             SameBits(a.EV单时用量不超限Change, b.EV单时用量不超限Change);
    });
  if (d.isEmpty())
    d = StationDifference(kept.ArrayVITTmxs, shadow.ArrayVITTmxs, u"exclusion group"_s,
                          [](const TVITTmx &a, const TVITTmx &b) {
                            return SameBits(a.EV教师指定日节互斥Change, b.EV教师指定日节互斥Change);
                          });
  if (d.isEmpty()) return true;
  failure = title + u": against the same tree never folded, "_s + d;
  return false;
}

// A valid tree against its twin (rebuilt where withdrawn) and a tree built afresh.
bool CheckTree(TVari &v, const QString &title, const TMoveVerifyOptions &Options, QString &failure) {
  const TVITO &tree = *v.FVITO;
  QString marked;
  if (tree.Debuilded()) marked = u"the root is "_s + Marks(tree);
  // Not reset between the arrays, so the station number in this message runs on across all kinds,
  // unlike the one from StationDifference.
  int place = 0;
  VITForEach(
      [&](const TVITStation &s) {
        if (marked.isEmpty() && s.Debuilded()) marked = u"station %1 is "_s.arg(place) + Marks(s);
        ++place;
      },
      tree.ArrayVITCourses, tree.ArrayVITElems, tree.ArrayVITBans, tree.ArrayVITTeachers, tree.ArrayVITReses,
      tree.ArrayVITTmxs);
  if (!marked.isEmpty()) {
    failure = title + u": still withdrawn after its ReBuild: "_s + marked;
    return false;
  }
  if (TVITO *shadow = v.ShadowVITO()) {
    // The tree has no withdrawn marks at this point, so a twin left withdrawn would fail on its
    // marks alone.
    if (shadow->Debuilded()) shadow->ReBuild();
    if (!SameAsShadow(tree, *shadow, title, failure)) return false;
  }
  // Built from the same move but separate from the tree cached in it, and gone on return. The
  // tolerance allows for rounding, as sums reached by adding and withdrawing can differ slightly
  // from sums built in one go.
  const TVITO freshTree(&v);
  return SameTree(tree, freshTree, Options.RelTol, title, failure);
}

}  // namespace vito_verify

bool VerifyMoveConsistency(QString &Failure, const TMoveVerifyOptions &Options) {
  using namespace vito_verify;
  Failure.clear();
  if (!GInst || !GInst->FHITObj) {
    Failure = u"no scheduling scene is open"_s;
    return false;
  }
  // The same filter is applied to both field lists, so that they still correspond when they are
  // compared.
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
  // A copy of the list, so the loop does not depend on the list staying unchanged while trees are
  // rebuilt and built. The position in it becomes the number in the failure title.
  const std::vector<TVari *> moves = GInst->FSOWVaris;
  for (size_t i = 0; i < moves.size(); ++i) {
    TVari *v = moves[i];
    // A move without a tree has nothing cached to check. VerifyTreeAsRead treats the same state as
    // a failure, because there a read has just taken place.
    if (!v->HasVITO()) continue;
    TVITO *tree = v->FVITO.get();
    // A folded tree replays its withdrawals when it is read: it is checked there.
    if (tree->Debuilded()) {
      if (tree->TreeFolded()) continue;
      tree->ReBuild();
    }
    if (!CheckTree(*v, MoveTitle(*v, static_cast<int>(i)), Options, Failure)) return false;
  }
  return true;
}

// Does not rebuild the move's own tree: one that is still withdrawn here is reported by CheckTree
// as a failure.
bool VerifyTreeAsRead(TVari &Vari, QString &Failure, const TMoveVerifyOptions &Options) {
  using namespace vito_verify;
  Failure.clear();
  if (!Vari.HasVITO()) {
    Failure = MoveTitle(Vari, -1) + u": read without its tree"_s;
    return false;
  }
  return CheckTree(Vari, MoveTitle(Vari, -1), Options, Failure);
}
