// The edits of the requirement editors: blocked times and their exceptions, the
// prearrangement, mutually exclusive teachers, exclusive subjects, the three kinds of
// distribution and the rule settings, each as its dialog calls the model.
#include <QStringList>
#include <algorithm>
#include <array>

#include "common/enum_helpers.h"
#include "common/rule_manager.h"
#include "engine/distributions/bist.h"
#include "engine/distributions/bistl.h"
#include "engine/distributions/tist.h"
#include "engine/exclusions/cmx.h"
#include "engine/exclusions/tmx.h"
#include "engine/grids/level_exception_grid.h"
#include "engine/grids/level_grid.h"
#include "engine/grids/prearr_exception_grid.h"
#include "engine/grids/prearr_grid.h"
#include "model/ban.h"
#include "model/calendar.h"
#include "model/calendar_items.h"
#include "model/calendar_products.h"
#include "model/course.h"
#include "model/coursub.h"
#include "model/elem.h"
#include "model/groups.h"
#include "model/res.h"
#include "model/rule_settings.h"
#include "model/teacher.h"
#include "requirements/rules_dialog.h"
#include "tests/workspace/edit_ops_support.h"
#include "workspace/cbtr_objects.h"

using namespace Qt::StringLiterals;

namespace rand_edit_ops {

// ---- blocked times (指定时间不排课): one dialog per dimension ----

namespace {

// The three levels come up with equal odds. Callers treat G as "free": a click turns a G cell into
// Y or R, and a cell at Y or R back into G.
EType PickLevel(TGenRandom &r) {
  static const std::array<EType, 3> KLevels = {EType::G, EType::Y, EType::R};
  return KLevels[static_cast<size_t>(r.Below(3))];
}

// The grid the dialog shows for the object, or nil.
TRG日节警戒表 *BlockedGrid(const TCBTRObj &o) {
  // An object holds one kind at a time, so at most one test matches and their order does not
  // matter. Group tables sit behind a smart pointer and may come back as nil, while the others are
  // members whose address is taken. Callers must therefore test the result before reading it.
  if (TCourse *c = CBTRAs<TCourse>(o)) return &c->RG统设不排表();
  if (TCoursub *cs = CBTRAs<TCoursub>(o)) return cs->RG分设不排表();
  if (TBanGroup *g = CBTRAs<TBanGroup>(o)) return g->FRG组设不排表.get();
  if (TBan *b = CBTRAs<TBan>(o)) return &b->RG个设不排表();
  if (TTeacherGroup *g = CBTRAs<TTeacherGroup>(o)) return g->FRG组设不排表.get();
  if (TTeacher *t = CBTRAs<TTeacher>(o)) return &t->RG个设不排表();
  if (TRes *x = CBTRAs<TRes>(o)) return &x->RG不排表();
  return nullptr;
}

// The writing side of BlockedGrid: it goes through the model's own setters and never writes the
// grid directly. Both functions have to know the same kinds of object. A kind handled there but
// absent here would leave the cell as it was while the edit still reports Done.
void SetBlocked(const TCBTRObj &o, int d, int h, EType v) {
  if (TCourse *c = CBTRAs<TCourse>(o)) c->MNT_统设不排DHSet(d, h, v);
  else if (TCoursub *cs = CBTRAs<TCoursub>(o)) cs->MNT_分设不排DHSet(d, h, v);
  else if (TBanGroup *g = CBTRAs<TBanGroup>(o)) g->MNT_组设不排DHSet(d, h, v);
  else if (TBan *b = CBTRAs<TBan>(o)) b->MNT_个设不排DHSet(d, h, v);
  else if (TTeacherGroup *tg = CBTRAs<TTeacherGroup>(o)) tg->MNT_组设不排DHSet(d, h, v);
  else if (TTeacher *t = CBTRAs<TTeacher>(o)) t->MNT_个设不排DHSet(d, h, v);
  else if (TRes *x = CBTRAs<TRes>(o)) x->MNT_不排DHSet(d, h, v);
}

// Ties the objects a dialog lists to the settings item its change is recorded under, so that
// Blocked and BlockedException can draw a row and need no branch per dimension.
struct TBlockedDim {
  TDim Dim;
  TFormKind Masters;
  T数维项目 Item;
};
// The order of the rows counts. BlockedException draws from the first three only, because venues
// have no groups and no exceptions, so the venue row must stay last and a new row that has
// exceptions must go before it.
constexpr std::array<TBlockedDim, 4> KBlockedDims = {{{TDim::科, TFormKind::fk科统科分, T数维项目::sw科目指定时间不排},
                                                      {TDim::班, TFormKind::fk班组班个, T数维项目::sw班级指定时间不排},
                                                      {TDim::师, TFormKind::fk师组师个, T数维项目::sw教师指定时间不排},
                                                      {TDim::资, TFormKind::fk资个, T数维项目::sw场地指定时间不排}}};

}  // namespace

// A click (the chosen level, or free again), the cell menu's level, or a double click on
// a day or period header (each working cell of it clicked).
TEditResult Blocked(TEditWorld &W, TGenRandom &r) {
  const TBlockedDim &dim = KBlockedDims[static_cast<size_t>(r.Below(4))];
  const std::vector<TCBTRObj> masters = CBTRCandidates(dim.Masters, nullptr, nullptr, nullptr, {});
  if (masters.empty()) return Idle();
  const TCBTRObj master = PickValue(r, masters);
  TRG日节警戒表 *grid = BlockedGrid(master);
  const TDHour *cell = PickWorkCell(r);
  if (!grid || !cell) return Idle();
  const EType click = r.Below(2) == 0 ? EType::Y : EType::R;
  // 0 is a click, 1 the cell menu, 2 a day header and 3 a period header, so half of the runs touch
  // a single cell.
  const int how = r.Below(4);
  std::vector<const TDHour *> cells;
  if (how == 0 || how == 1) {
    cells.push_back(cell);
  } else {
    // With D2H3 drawn, a day header gathers the working cells of D2 and a period header the
    // working cells of H3 across the days.
    for (const TDHour *dh : GInst->FCalen->WorkDHours())
      if (how == 2 ? DayOf(dh) == DayOf(cell) : HourOf(dh) == HourOf(cell)) cells.push_back(dh);
  }
  // Drawn even when the menu is not used, so the number of random draws here does not depend on
  // the gesture.
  const EType menuLevel = PickLevel(r);
  const QString what = CBTRNameOf(master) + u" D%1H%2 "_s.arg(DayOf(cell)).arg(HourOf(cell)) +
                       (how == 1 ? u"菜单"_s : how == 0 ? u"单击"_s : how == 2 ? u"日双击"_s : u"节双击"_s);
  return SettingsEdit(W, dim.Item, [&] {
    for (const TDHour *dh : cells) {
      const int d = DayOf(dh), h = HourOf(dh);
      // Each cell is toggled by its own present level, not by that of the cell drawn first. A day
      // header over G, R, G with a click level of Y gives Y, G, Y. The menu instead sets one fixed
      // level, and a cell already at that level is not written again.
      const EType now = grid->GetDH(d, h);
      const EType want = how == 1 ? menuLevel : now == EType::G ? click : EType::G;
      if (want != now) SetBlocked(master, d, h, want);
    }
    return Done(what);
  });
}

namespace {

// Flattens the typed variants into plain references, in the same order. An empty variant is
// dropped, so the result can be shorter than the input. The kind of object is lost here, and
// ChangeBlockedException gets it back from the master.
std::vector<TObjectRef> RefsOf(const std::vector<TCBTRObj> &objs) {
  std::vector<TObjectRef> refs;
  for (const TCBTRObj &o : objs)
    std::visit(
        [&](auto p) {
          if constexpr (!std::is_same_v<decltype(p), std::monostate>) refs.push_back(static_cast<TObjectRef>(p));
        },
        o);
  return refs;
}

// The kind of the master decides what the reference is cast to: a subject's exceptions are
// subdivisions, a class group's are classes, a teacher group's are teachers. The cast has no check
// at run time, so the reference must come from the same master's candidates or its existing
// exceptions. Masters of other kinds are ignored.
void ChangeBlockedException(const TCBTRObj &master, int d, int h, TObjectRef o, bool add) {
  if (TCourse *c = CBTRAs<TCourse>(master)) {
    auto *cs = static_cast<TCoursub *>(o);
    add ? c->MNT_统设不排DH例外Add(d, h, cs) : c->MNT_统设不排DH例外Remove(d, h, cs);
  } else if (TBanGroup *g = CBTRAs<TBanGroup>(master)) {
    auto *b = static_cast<TBan *>(o);
    add ? g->MNT_组设不排DH例外Add(d, h, b) : g->MNT_组设不排DH例外Remove(d, h, b);
  } else if (TTeacherGroup *tg = CBTRAs<TTeacherGroup>(master)) {
    auto *t = static_cast<TTeacher *>(o);
    add ? tg->MNT_组设不排DH例外Add(d, h, t) : tg->MNT_组设不排DH例外Remove(d, h, t);
  }
}

}  // namespace

// The cell menu's "设置例外" (members of the subject, class group or teacher group, one at
// least) and "清空例外".
TEditResult BlockedException(TEditWorld &W, TGenRandom &r) {
  const TBlockedDim &dim = KBlockedDims[static_cast<size_t>(r.Below(3))];
  std::vector<TCBTRObj> masters;
  // The candidate list mixes groups with single subdivisions, classes and teachers. Only whole
  // subjects and groups carry exceptions, so the rest are filtered out before the draw.
  for (const TCBTRObj &o : CBTRCandidates(dim.Masters, nullptr, nullptr, nullptr, {}))
    if (CBTRAs<TCourse>(o) || CBTRAs<TBanGroup>(o) || CBTRAs<TTeacherGroup>(o)) masters.push_back(o);
  if (masters.empty()) return Idle();
  const TCBTRObj master = PickValue(r, masters);
  const TDHour *cell = PickWorkCell(r);
  if (!cell) return Idle();
  const int d = DayOf(cell), h = HourOf(cell);
  TRG日节警戒例外表 *grid = nullptr;
  std::vector<TCBTRObj> candidates;
  if (TCourse *c = CBTRAs<TCourse>(master)) {
    grid = &c->RG统设不排例外表();
    // Void subdivisions are gathered first and handed to the candidate query as the ones to leave
    // out, so they are not offered as exceptions.
    std::vector<TCBTRObj> leftOut;
    for (TCoursub *cs : c->Coursubs())
      if (cs->IsVoid()) leftOut.emplace_back(cs);
    candidates = CBTRCandidates(TFormKind::fk科分, c, nullptr, nullptr, leftOut);
  } else if (TBanGroup *g = CBTRAs<TBanGroup>(master)) {
    grid = g->FRG组设不排例外表.get();
    candidates = CBTRCandidates(TFormKind::fk班个, nullptr, g, nullptr, {});
  } else if (TTeacherGroup *tg = CBTRAs<TTeacherGroup>(master)) {
    grid = tg->FRG组设不排例外表.get();
    candidates = CBTRCandidates(TFormKind::fk师个, nullptr, nullptr, tg, {});
  }
  if (!grid) return Idle();
  // Held as a separate list, so the removals below can change the grid without disturbing the loop
  // that walks it.
  const std::vector<TObjectRef> old = grid->GetDHVAsArray(d, h);
  const bool clear = r.Below(4) == 0;
  // Clearing needs something to clear and setting needs somebody to choose. Past this line a set
  // always has at least one member, since PickSome is asked for one.
  if (clear ? old.empty() : candidates.empty()) return Idle();
  const std::vector<TObjectRef> chosen = clear ? std::vector<TObjectRef>() : RefsOf(PickSome(r, candidates, 1));
  const QString what = CBTRNameOf(master) + u" D%1H%2 例外 %3 项"_s.arg(d).arg(h).arg(chosen.size());
  return SettingsEdit(W, dim.Item, [&] {
    // Only the difference is sent to the model, removals first. With A and B listed and B and C
    // chosen, A is removed, C is added and B is not touched. For a clear the choice is empty, so
    // the first loop removes everything and the second does nothing.
    for (TObjectRef o : old)
      if (!Holds(chosen, o)) ChangeBlockedException(master, d, h, o, false);
    for (TObjectRef o : chosen)
      if (!Holds(old, o)) ChangeBlockedException(master, d, h, o, true);
    return Done(what);
  });
}

// ---- prearrangement (指定时间预排课): classes and class groups, teachers and teacher groups ----

namespace {

// The target of one prearrangement edit, filled by PickPrearrangeCell and read by the helpers
// below. The grid pointers are borrowed from the master and must not outlive it.
struct TPrearrangeCell {
  TCBTRObj Master;
  TRG预排表 *Grid = nullptr;
  TRG预排例外表 *Exceptions = nullptr;  // groups only
  bool Group = false;
  int D = 0, H = 0;
  std::vector<int> Weeks;  // a whole cell writes every week, an odd or even half its own
};

// Expects a freshly made c: Weeks is only appended to and Group is only ever set to true, so a
// reused one would keep old values. On false c may be half filled and must not be used.
bool PickPrearrangeCell(TGenRandom &r, bool Bans, bool GroupsOnly, TPrearrangeCell &c) {
  std::vector<TCBTRObj> masters;
  for (const TCBTRObj &o :
       CBTRCandidates(Bans ? TFormKind::fk班组班个 : TFormKind::fk师组师个, nullptr, nullptr, nullptr, {}))
    if (!GroupsOnly || CBTRAs<TBanGroup>(o) || CBTRAs<TTeacherGroup>(o)) masters.push_back(o);
  if (masters.empty()) return false;
  c.Master = PickValue(r, masters);
  if (TBanGroup *g = CBTRAs<TBanGroup>(c.Master)) {
    c.Group = true;
    c.Grid = g->FRG组设预排表.get();
    c.Exceptions = g->FRG组设预排例外表.get();
  } else if (TBan *b = CBTRAs<TBan>(c.Master)) {
    c.Grid = &b->RG个设预排表();
  } else if (TTeacherGroup *tg = CBTRAs<TTeacherGroup>(c.Master)) {
    c.Group = true;
    c.Grid = tg->FRG组设预排表.get();
    c.Exceptions = tg->FRG组设预排例外表.get();
  } else if (TTeacher *t = CBTRAs<TTeacher>(c.Master)) {
    c.Grid = &t->RG个设预排表();
  }
  const TDHour *cell = PickWorkCell(r);
  if (!c.Grid || !cell) return false;
  c.D = DayOf(cell);
  c.H = HourOf(cell);
  // With a two-week grid, half 0 stands for the whole cell and gives weeks 0 and 1, half 1 gives
  // week 0 and half 2 gives week 1. With one week no half is drawn and the list is just week 0.
  const int weeks = c.Grid->Shape().W;
  const int half = weeks == 2 ? r.Below(3) : 0;
  if (half == 0)
    for (int w = 0; w < weeks; ++w) c.Weeks.push_back(w);
  else
    c.Weeks.push_back(half - 1);
  return true;
}

// Hands out a reference to the value found by CheckWDH, not a copy. The callers ask again for each
// week and read the value before they write the cell.
const TWDHValue &ValueAt(const TPrearrangeCell &c, int w) {
  const TWDHValue *v = nullptr;
  c.Grid->CheckWDH(w, c.D, c.H, v);
  return *v;
}

// Returns a copy, so a caller may remove exceptions from the grid while walking the list.
// Individuals, which have no exception table, and cells that the table's own check turns down give
// an empty list.
std::vector<TObjectRef> ExceptionsAt(const TPrearrangeCell &c, int w) {
  if (!c.Exceptions || !c.Exceptions->CheckDHWork(c.D, c.H)) return {};
  return c.Exceptions->GetDHWAArray(c.D, c.H)[static_cast<size_t>(w)];
}

// The grids take untyped references whichever side is the counterpart, so teachers of a class and
// classes of a teacher are both converted here, in the same order and number.
template <class T>
std::vector<TObjectRef> Refs(const std::vector<T *> &objs) {
  return std::vector<TObjectRef>(objs.begin(), objs.end());
}

// The cell menu's items for the operation content chosen: a subject, the counterparts, or
// both (an individual's own subjects and items only), or "清除".
QString PrearrangeCellEdit(const TPrearrangeCell &c, TGenRandom &r) {
  // 0 is the subject, 1 the counterparts and 2 both. A group has no counterparts of its own, so it
  // never draws 1, and its 2 has an effect only when clearing: a group that draws 2 without a
  // clear ends further down with an empty text.
  const int content = c.Group ? (r.Below(2) == 0 ? 0 : 2) : r.Below(3);
  const bool clear = r.Below(4) == 0;
  // For an individual exactly one of the two is set. For a group both are nil, so every use of
  // them below has to be kept behind a test of c.Group or in a branch that a group cannot reach.
  TBan *ban = CBTRAs<TBan>(c.Master);
  TTeacher *teacher = CBTRAs<TTeacher>(c.Master);
  // Only weeks that hold the content in question are written. The text comes back even if none
  // did, so a clear counts as done on an empty cell too.
  if (clear) {
    for (int w : c.Weeks) {
      const TWDHValue &v = ValueAt(c, w);
      if (content == 0 && v.HavingCourse()) c.Grid->WDHSetCourse(w, c.D, c.H, nullptr);
      else if (content == 1 && v.HavingObj()) c.Grid->WDHSetObj(w, c.D, c.H, {});
      else if (content == 2 && (c.Group ? v.HavingCourse() : v.Having())) c.Grid->WDHSet(w, c.D, c.H, {}, nullptr);
    }
    return u"清除"_s;
  }
  if (content == 0) {
    std::vector<TCourse *> courses;
    // A group may be given any subject of the task, an individual only those its own CheckCourse
    // accepts.
    for (TCourse *x : GInst->FCourses)
      if (c.Group || (ban ? ban->CheckCourse(x) : teacher->CheckCourse(x))) courses.push_back(x);
    TCourse *course = Pick(r, courses);
    if (!course) return QString();
    // A week that already has the subject is skipped. If week 0 holds it and week 1 does not, only
    // week 1 is written.
    for (int w : c.Weeks)
      if (ValueAt(c, w).Course != course) c.Grid->WDHSetCourse(w, c.D, c.H, course);
    return course->Name();
  }
  if (content == 1) {
    // One whole set is drawn as the model lists it for this class or teacher, and not single
    // members, so the cell gets a combination that really occurs.
    std::vector<std::vector<TObjectRef>> sets;
    if (ban)
      for (const auto &s : ban->Get任课教师Objs()) sets.push_back(Refs(s));
    else
      for (const auto &s : teacher->Get任课班级Objs()) sets.push_back(Refs(s));
    if (sets.empty()) return QString();
    const std::vector<TObjectRef> objs = PickValue(r, sets);
    for (int w : c.Weeks)
      if (!CheckObjectArraysSame(ValueAt(c, w).Obj, objs)) c.Grid->WDHSetObj(w, c.D, c.H, objs);
    return u"任课对象 %1 个"_s.arg(objs.size());
  }
  if (c.Group) return QString();
  TElem *e = Pick(r, ban ? ban->Elems() : teacher->Elems());
  if (!e) return QString();
  // Subject and counterparts come from the same item and so belong together. Drawing them
  // separately could pair a subject with teachers or classes that do not share it.
  const std::vector<TObjectRef> objs = ban ? Refs(e->Teachers()) : Refs(e->Bans());
  for (int w : c.Weeks)
    if (!ValueAt(c, w).CheckSameTo(e->Course(), objs)) c.Grid->WDHSet(w, c.D, c.H, objs, e->Course());
  return e->Course()->Name() + u" 与任课对象"_s;
}

}  // namespace

TEditResult Prearrange(TEditWorld &W, TGenRandom &r) {
  const bool bans = r.Below(2) == 0;
  TPrearrangeCell c;
  if (!PickPrearrangeCell(r, bans, false, c)) return Idle();
  const QString where = CBTRNameOf(c.Master) + u" D%1H%2 "_s.arg(c.D).arg(c.H);
  // The content is drawn inside the recorded step, from the state the document has by then. An
  // empty text from PrearrangeCellEdit means that no cell was written, and it turns into an idle
  // result.
  return SettingsEdit(W, bans ? T数维项目::sw班级指定时间预排 : T数维项目::sw教师指定时间预排, [&] {
    const QString what = PrearrangeCellEdit(c, r);
    return what.isEmpty() ? Idle() : Done(where + what);
  });
}

// A group's cell menu: "设置例外" (its members, one at least; a whole two-week cell whose
// weeks differ is refused with a hint) and "清空例外".
TEditResult PrearrangeException(TEditWorld &W, TGenRandom &r) {
  const bool bans = r.Below(2) == 0;
  TPrearrangeCell c;
  if (!PickPrearrangeCell(r, bans, true, c) || !c.Exceptions) return Idle();
  const QString where = CBTRNameOf(c.Master) + u" D%1H%2 "_s.arg(c.D).arg(c.H);
  const bool clear = r.Below(4) == 0;
  std::vector<TObjectRef> want;
  if (!clear) {
    // Refused before the settings step starts, so nothing is recorded. Only a whole cell of a
    // two-week grid has two entries in Weeks; a half cell passes with its own list. Clearing skips
    // the test, because emptying both weeks gives one result whatever they held.
    if (c.Weeks.size() == 2 && !CheckObjectArraysSame(ExceptionsAt(c, 0), ExceptionsAt(c, 1)))
      return {TEditOutcome::Refused, where + u"当前单双周例外项不一致"_s};
    const std::vector<TCBTRObj> members =
        bans ? CBTRCandidates(TFormKind::fk班个, nullptr, CBTRAs<TBanGroup>(c.Master), nullptr, {})
             : CBTRCandidates(TFormKind::fk师个, nullptr, nullptr, CBTRAs<TTeacherGroup>(c.Master), {});
    if (members.empty()) return Idle();
    want = RefsOf(PickSome(r, members, 1));
  }
  return SettingsEdit(W, bans ? T数维项目::sw班级指定时间预排 : T数维项目::sw教师指定时间预排, [&] {
    // Each week is compared with its own list, so the wanted members end up the same in every week
    // chosen. An empty want, as for a clear, removes all that were listed.
    for (int w : c.Weeks) {
      const std::vector<TObjectRef> listed = ExceptionsAt(c, w);
      for (TObjectRef o : listed)
        if (!Holds(want, o)) c.Exceptions->WDHRemoveObj(w, c.D, c.H, o);
      for (TObjectRef o : want)
        if (!Holds(listed, o)) c.Exceptions->WDHAddObj(w, c.D, c.H, o);
    }
    return Done(where + (clear ? u"清空例外"_s : u"例外 %1 项"_s.arg(want.size())));
  });
}

// ---- mutually exclusive teachers (互斥教师) ----

TEditResult ExclusiveTeachers(TEditWorld &W, TGenRandom &r) {
  // Without any group only "new" is possible. This also protects the other cases, which use x
  // without a test: Pick gives nil just when the list is empty. Otherwise 4 and 5 both fall to the
  // default, so a third of the draws change times.
  const int how = GInst->FTmxs.empty() ? 0 : r.Below(6);
  TTmx *x = Pick(r, GInst->FTmxs);
  return SettingsEdit(W, T数维项目::sw互斥教师, [&]() -> TEditResult {
    switch (how) {
    case 0:
      TTmx::MNT_New({});
      return Done(u"新建互斥组"_s);
    case 1:
      TTmx::MNT_Del(x);
      return Done(u"删除互斥组"_s);
    case 2: {
      // "互斥教师": one teacher at least; those no longer ticked leave first.
      const std::vector<TTeacher *> picked = PickSome(r, GInst->FTeachers, 1);
      if (picked.empty() || CheckObjectArraysSame(picked, x->FTeachers)) return Idle();
      // A copy, because the removals change the group's own teacher list and the loops must not
      // walk a list that shrinks beneath them.
      const std::vector<TTeacher *> before = x->FTeachers;
      for (TTeacher *t : before)
        if (!Holds(picked, t)) x->MNT_TeacherRemove(t);
      for (TTeacher *t : picked)
        if (!Holds(before, t)) x->MNT_TeacherAdd(t);
      return Done(u"互斥教师 "_s + TTeacher::ToNameSS(picked, u','));
    }
    case 3: {
      if (x->FTeachers.empty()) return Idle();
      const std::vector<TTeacher *> before = x->FTeachers;
      for (TTeacher *t : before) x->MNT_TeacherRemove(t);
      return Done(u"清除教师"_s);
    }
    default: {
      // A click, the cell menu, or "全部时间互斥" / "全部时间取消".
      const EType strength = r.Below(2) == 0 ? EType::R : EType::Y;
      const TDHour *cell = PickWorkCell(r);
      if (!cell) return Idle();
      // 0 toggles the cell, 1 sets the menu's level, 2 gives every working cell the drawn strength
      // and 3 frees them all. With strength Y, a cell at R becomes G under 0 and Y under 2.
      const int way = r.Below(4);
      std::vector<const TDHour *> cells{cell};
      if (way >= 2) cells.assign(GInst->FCalen->WorkDHours().begin(), GInst->FCalen->WorkDHours().end());
      const EType menu = PickLevel(r);
      for (const TDHour *dh : cells) {
        const int d = DayOf(dh), h = HourOf(dh);
        const EType now = x->RG互斥日节表().GetDH(d, h);
        const EType want = way == 0 ? (now == EType::G ? strength : EType::G) : way == 1 ? menu
                           : way == 2                                         ? strength
                                                                              : EType::G;
        if (want != now) x->MNT_DHSet(d, h, want);
      }
      return Done(u"互斥时间"_s);
    }
    }
  });
}

// ---- exclusive subjects: the plan editor's 互斥科目 column ----

TEditResult ExclusiveSubjects(TEditWorld &W, TGenRandom &r) {
  TBan *ban = Pick(r, GInst->FBans);
  if (!ban) return Idle();
  TElem *e = Pick(r, ban->Elems());
  if (!e) return Idle();
  // Find gives a pointer to the stored pointer, or nil when the class keeps no entry for the
  // subject, which is why the entry is reached through two dereferences below.
  TBan::TCourseAbout *const *about = ban->Courses_About().Find(e->Course());
  if (!about) return Idle();
  TCourse *course = e->Course();
  const std::vector<TCourse *> listed = (*about)->mxCourses.Keys();
  const bool remove = !listed.empty() && r.Below(3) == 0;
  std::vector<TCourse *> candidates;
  // Partners are other subjects that the class accepts and that are not yet listed as exclusive
  // with this one. If none is left, the pick below gives nil and the edit is idle.
  for (TCourse *c : GInst->FCourses)
    if (c != course && ban->CheckCourse(c) && !(*about)->mxCourses.Contains(c)) candidates.push_back(c);
  TCourse *other = remove ? Pick(r, listed) : Pick(r, candidates);
  if (!other) return Idle();
  const int manner = 1 + r.Below(3);
  const EType yr = r.Below(2) == 0 ? EType::R : EType::Y;
  const QString what = u"%1 %2 %3 %4"_s.arg(ban->Name(), course->Name(), remove ? u"移除"_s : u"添加"_s, other->Name()) +
                       (remove ? QString() : u" 方式%1"_s.arg(manner));
  return SettingsEdit(W, T数维项目::sw各班教学计划, [&] {
    if (remove) {
      ban->MNT_CourseCmxRemove(course, other);
    } else {
      // The dialog's 确定 runs the check before it closes.
      TError2 err;
      // The check has to come before the change. When it fails, the add is not called and its
      // error text goes into the refused result.
      if (!ban->MNTCheckBefore_CourseCmxAdd(course, other, manner, err)) return Refused(what, err);
      TCmx *cmx = nullptr;
      ban->MNT_CourseCmxAdd(course, other, manner, yr, cmx);
    }
    return Done(what);
  });
}

// ---- distributions: classes' and teachers' lesson counts, and runs, within chosen times ----

namespace {

// What the three editors share, over one requirement of either kind.
template <class R>
struct TDistOps;

// The general template has no body, so using a requirement without its own version fails to
// compile. Here only the custom requirements are listed; the others in the task's list are never
// picked, changed or deleted by these edits.
template <>
struct TDistOps<TBist> {
  static std::vector<TBist *> Listed() {
    std::vector<TBist *> r;
    for (TBist *b : GInst->FBists)
      if (b->IsCustom()) r.push_back(b);
    return r;
  }
  static TBist *New() { return TBist::MNT_Custom_New(); }
  static void Del(TBist *b) { TBist::MNT_Custom_Del(b); }
  static const std::vector<TBan *> &Ents(TBist *b) { return b->FBans; }
  static const std::vector<TBan *> &All() { return GInst->FBans; }
  static void EntAdd(TBist *b, TBan *x) { b->MNT_Custom_BanAdd(x); }
  static void EntRemove(TBist *b, TBan *x) { b->MNT_Custom_BanRemove(x); }
  static void LtdOn(TBist *b) { b->MNT_Custom_CourseLtdOffToOn(); }
  static void LtdOff(TBist *b) { b->MNT_Custom_CourseLtdOnToOff(); }
  static void CourseAdd(TBist *b, TCourse *c) { b->MNT_Custom_CourseAdd(c); }
  static void CourseRemove(TBist *b, TCourse *c) { b->MNT_Custom_CourseRemove(c); }
  static void RGChange(TBist *b, const TRuleGate &g) { b->MNT_Custom_RGChange(g); }
  static void DHChange(TBist *b, TDH dh) { b->MNT_Custom_DHChange(dh); }
  static constexpr bool HasKind = true;
  static bool CheckQ(TBist *b, QType q, TError2 &err) { return b->MNTCheckBefore_Custom_QChange(q, err); }
  static void QChange(TBist *b, QType q) { b->MNT_Custom_QChange(q); }
  static constexpr T数维项目 Item = T数维项目::sw班级任意时间课数分布;
};

// The same set of operations for teachers. These requirements have no lesson kind, so the two kind
// functions are there only to complete the shape; with HasKind false, DistEditorStep compiles out
// the branch that would call them.
template <>
struct TDistOps<TTist> {
  static std::vector<TTist *> Listed() {
    std::vector<TTist *> r;
    for (TTist *t : GInst->FTists)
      if (t->IsCustom()) r.push_back(t);
    return r;
  }
  static TTist *New() { return TTist::MNT_Custom_New(); }
  static void Del(TTist *t) { TTist::MNT_Custom_Del(t); }
  static const std::vector<TTeacher *> &Ents(TTist *t) { return t->FTeachers; }
  static const std::vector<TTeacher *> &All() { return GInst->FTeachers; }
  static void EntAdd(TTist *t, TTeacher *x) { t->MNT_Custom_TeacherAdd(x); }
  static void EntRemove(TTist *t, TTeacher *x) { t->MNT_Custom_TeacherRemove(x); }
  static void LtdOn(TTist *t) { t->MNT_Custom_CourseLtdOffToOn(); }
  static void LtdOff(TTist *t) { t->MNT_Custom_CourseLtdOnToOff(); }
  static void CourseAdd(TTist *t, TCourse *c) { t->MNT_Custom_CourseAdd(c); }
  static void CourseRemove(TTist *t, TCourse *c) { t->MNT_Custom_CourseRemove(c); }
  static void RGChange(TTist *t, const TRuleGate &g) { t->MNT_Custom_RGChange(g); }
  static void DHChange(TTist *t, TDH dh) { t->MNT_Custom_DHChange(dh); }
  static constexpr bool HasKind = false;
  static bool CheckQ(TTist *, QType, TError2 &) { return false; }
  static void QChange(TTist *, QType) {}
  static constexpr T数维项目 Item = T数维项目::sw教师任意时间课数分布;
};

// Every run requirement counts as editable, with no custom filter. Creating one needs its type,
// drawn from 1 to 3, so New takes the random source here and DistributionOf has to call it
// differently.
template <>
struct TDistOps<TBistl> {
  static std::vector<TBistl *> Listed() { return GInst->FBistls; }
  static TBistl *New(TGenRandom &r) { return TBistl::MNT_New(static_cast<LLLType>(1 + r.Below(3))); }
  static void Del(TBistl *b) { TBistl::MNT_Del(b); }
  static const std::vector<TBan *> &Ents(TBistl *b) { return b->FBans; }
  static const std::vector<TBan *> &All() { return GInst->FBans; }
  static void EntAdd(TBistl *b, TBan *x) { b->MNT_BanAdd(x); }
  static void EntRemove(TBistl *b, TBan *x) { b->MNT_BanRemove(x); }
  static void LtdOn(TBistl *b) { b->MNT_CourseLtdOffToOn(); }
  static void LtdOff(TBistl *b) { b->MNT_CourseLtdOnToOff(); }
  static void CourseAdd(TBistl *b, TCourse *c) { b->MNT_CourseAdd(c); }
  static void CourseRemove(TBistl *b, TCourse *c) { b->MNT_CourseRemove(c); }
  static void RGChange(TBistl *b, const TRuleGate &g) { b->MNT_RGChange(g); }
  static void DHChange(TBistl *b, TDH dh) { b->MNT_DHChange(dh); }
  static constexpr bool HasKind = true;
  static bool CheckQ(TBistl *b, QType q, TError2 &err) { return b->MNTCheckBefore_QChange(q, err); }
  static void QChange(TBistl *b, QType q) { b->MNT_QChange(q); }
  static constexpr T数维项目 Item = T数维项目::sw任意时间节连次数分布;
};

// The board's cells a click reaches: working, and of the requirement's lesson kind.
template <class R>
bool Usable(const R *x, const TDHour *dh) {
  // The kind is compared only for requirements that have one, and a cell with no Qob then never
  // qualifies. For teachers' requirements each working cell does.
  if (!dh->Work()) return false;
  if constexpr (TDistOps<R>::HasKind) return dh->Qob && dh->Qob->Q == x->FQ;
  return true;
}

// Runs the picker over the listed entities: those no longer ticked removed, then the new.
template <class E, class Remove, class Add>
bool ReplaceAll(const std::vector<E *> &Current, const std::vector<E *> &Picked, Remove remove, Add add) {
  // Current may be the requirement's live list, which the callbacks change, hence the copy below.
  // From A, B to a pick of B, C it removes A and adds C. An empty pick is allowed and removes
  // everybody. False means that nothing was called.
  if (CheckObjectArraysSame(Picked, Current)) return false;
  const std::vector<E *> before = Current;
  for (E *e : before)
    if (!Holds(Picked, e)) remove(e);
  for (E *e : Picked)
    if (!Holds(before, e)) add(e);
  return true;
}

// One change in one requirement's editor.
template <class R>
QString DistEditorStep(R *x, TGenRandom &r) {
  using Ops = TDistOps<R>;
  // Cases 0 to 5 have one chance in eight each, and the choice of times gets the remaining two. An
  // empty text from any case means that the requirement was left alone.
  switch (r.Below(8)) {
  case 0:
    return ReplaceAll(Ops::Ents(x), PickSome(r, Ops::All()), [&](auto *e) { Ops::EntRemove(x, e); },
                      [&](auto *e) { Ops::EntAdd(x, e); })
               ? u"适用对象"_s
               : QString();
  case 1: {
    const bool ltd = r.Below(2) == 0;
    // The model's calls are switches from off to on and from on to off, so each may run only from
    // the opposite state.
    if (x->FCourseLtd == ltd) return QString();
    ltd ? Ops::LtdOn(x) : Ops::LtdOff(x);
    return ltd ? u"部分科目"_s : u"所有科目"_s;
  }
  case 2:
    if (!x->FCourseLtd) return QString();
    return ReplaceAll(x->FCourses, PickSome(r, GInst->FCourses), [&](TCourse *c) { Ops::CourseRemove(x, c); },
                      [&](TCourse *c) { Ops::CourseAdd(x, c); })
               ? u"统计科目"_s
               : QString();
  case 3: {
    // The value dialog: a relation, a number per week (halves in two weeks) and a level.
    static const std::array<QChar, 3> KModes = {u'≥', u'=', u'≤'};
    // Starts from a copy of the present gate, so fields not drawn here keep their values. One time
    // in four the number is drawn from 0 to 100 per week, so up to 200 with two weeks; otherwise
    // it is 0 to 7. A result equal to the present gate is dropped.
    TRuleGate g = x->FRG;
    g.Mode = KModes[static_cast<size_t>(r.Below(3))];
    g.NWant = static_cast<float>(r.Below(4) == 0 ? r.Below(100 * Weeks() + 1) : r.Below(8));
    g.Level = r.Below(2) == 0 ? EType::R : EType::Y;
    if (g.CheckSameToAnother(x->FRG)) return QString();
    Ops::RGChange(x, g);
    return u"要求 %1%2"_s.arg(g.Mode).arg(g.NWant);
  }
  case 4:
    if (!x->FRG.Enabled()) return QString();
    Ops::RGChange(x, TRuleGate::CreateGreen());
    return u"要求 清除"_s;
  case 5: {
    if constexpr (Ops::HasKind) {
      std::vector<QType> kinds;
      // Offers the kinds the calendar has, apart from the present one. If the model's check then
      // turns the drawn kind down, the step ends as no edit and the error text is not passed on.
      for (QType q : AllQTypes)
        if (KindInCalendar(q) && q != x->FQ) kinds.push_back(q);
      if (kinds.empty()) return QString();
      const QType q = PickValue(r, kinds);
      TError2 err;
      if (!Ops::CheckQ(x, q, err)) return QString();
      Ops::QChange(x, q);
      return u"课型 "_s + KindText(q);
    }
    return QString();
  }
  default: {
    // A click, a day or period header, "全选" or "全清".
    const TDHour *cell = PickWorkCell(r);
    if (!cell) return QString();
    const int way = r.Below(5);
    const bool all = r.Below(2) == 0;  // "全选", else "全清"
    int changed = 0;
    for (const TDHour *dh : GInst->FCalen->WorkDHours()) {
      if (!Usable(x, dh)) continue;
      const int d = DayOf(dh), h = HourOf(dh);
      const bool on = x->FTimapDH.IsChecked(d, h);
      const bool hit = way <= 1   ? dh == cell
                       : way == 2 ? d == DayOf(cell)
                       : way == 3 ? h == HourOf(cell)
                                  : true;
      // DHChange is given no target state, so "全选" and "全清" must skip cells that are already as
      // wanted. With D1H1 on and D1H2 off, "全选" sends only D1H2. The other gestures send every
      // cell they hit.
      if (!hit || (way == 4 && on == all)) continue;
      Ops::DHChange(x, TDH{static_cast<int8_t>(d), static_cast<int8_t>(h)});
      ++changed;
    }
    return changed > 0 ? u"时间 %1 格"_s.arg(changed) : QString();
  }
  }
}

template <class R>
TEditResult DistributionOf(TEditWorld &W, TGenRandom &r) {
  using Ops = TDistOps<R>;
  const std::vector<R *> listed = Ops::Listed();
  // An empty list leaves only "new", which is also the one case that does not use x, nil at that
  // point. Otherwise four draws in six go on to an editor step.
  const int how = listed.empty() ? 0 : r.Below(6);
  R *x = Pick(r, listed);
  return SettingsEdit(W, Ops::Item, [&] {
    if (how == 0) {
      // Chosen at compile time because the signatures differ: only the run requirement's New takes
      // the random source, and a plain if would not compile for the other two.
      if constexpr (std::is_same_v<R, TBistl>) Ops::New(r);
      else Ops::New();
      return Done(u"新建"_s);
    }
    if (how == 1) {
      Ops::Del(x);
      return Done(u"删除"_s);
    }
    const QString what = DistEditorStep(x, r);
    return what.isEmpty() ? Idle() : Done(what);
  });
}

}  // namespace

TEditResult Distribution(TEditWorld &W, TGenRandom &r) {
  switch (r.Below(3)) {
  case 0: return DistributionOf<TBist>(W, r);
  case 1: return DistributionOf<TTist>(W, r);
  default: return DistributionOf<TBistl>(W, r);
  }
}

// ---- rule settings (排课优化调节) ----

TEditResult RuleSettings(TEditWorld &W, TGenRandom &r) {
  if (!GRuleManager || GRuleManager->GetCount() == 0) return Idle();
  const TRule &rule = *GRuleManager->GetItem(r.Below(GRuleManager->GetCount()));
  const int part = rule.Parted() ? r.Below(rule.PartCount()) : 0;
  // The last two cases, the flexibility switches, are reachable only for rules that declare R
  // enabled. The other rules draw from the first five.
  const int how = r.Below(rule.DeclareREnabled() ? 7 : 5);
  const QString what = RUSettingKey(rule, part);
  return SettingsEdit(W, T数维项目::sw优化调节选项, [&] {
    const TRuleSettingPart &now = TRuleOfTask::SettingPart(rule, part);
    switch (how) {
    case 0:
      now.Enabled ? GInst->MNT_RUDisable(rule, part) : GInst->MNT_RUEnable(rule, part);
      return Done(what + u" 启用切换"_s);
    case 1:
      // The bounds are inclusive: a strength of exactly half the maximum may still be raised, and
      // one of exactly twice the minimum may still be lowered. Beyond that the edit is idle and
      // the model is not called.
      if (now.Scaling * 2 > kRuleScalingMax) return Idle();
      GInst->MNT_RUScalingCustom提升(rule, part);
      return Done(what + u" 提升"_s);
    case 2:
      if (now.Scaling / 2 < kRuleScalingMin) return Idle();
      GInst->MNT_RUScalingCustom降低(rule, part);
      return Done(what + u" 降低"_s);
    case 3:
      if (now.Scaling == 1.0f) return Idle();
      GInst->MNT_RUScalingCustom重置(rule, part);
      return Done(what + u" 重置"_s);
    case 4: {
      // Typed values go to the model as they stand, without the range test that raising and
      // lowering have here. Only a value equal to the present strength is skipped.
      static const std::array<float, 4> KTyped = {0.5f, 3.0f, 0.3f, 1000.0f};
      const float v = KTyped[static_cast<size_t>(r.Below(4))];
      if (v == now.Scaling) return Idle();
      GInst->MNT_RUScalingCustom设置(rule, part, v);
      return Done(what + u" 强度 "_s + QString::number(v));
    }
    case 5:
      now.自动灵活 ? GInst->MNT_RU自动灵活Disable(rule, part) : GInst->MNT_RU自动灵活Enable(rule, part);
      return Done(what + u" 自动灵活切换"_s);
    default:
      now.手动灵活 ? GInst->MNT_RU手动灵活Disable(rule, part) : GInst->MNT_RU手动灵活Enable(rule, part);
      return Done(what + u" 手动灵活切换"_s);
    }
  });
}

}  // namespace rand_edit_ops
