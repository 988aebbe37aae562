// The edits of the basic data editors (subjects, classes, teachers, venues and their
// groups) and of the plan editor's item columns, each as its editor calls the model.
#include <QStringList>
#include <algorithm>
#include <array>

#include "common/enum_helpers.h"
#include "common/name_checks.h"
#include "common/text_utils.h"
#include "model/ban.h"
#include "model/calendar.h"
#include "model/course.h"
#include "model/coursub.h"
#include "model/elem.h"
#include "model/grade.h"
#include "model/groups.h"
#include "model/res.h"
#include "model/teacher.h"
#include "tests/workspace/edit_ops_support.h"
#include "workspace/studio_hooks.h"

using namespace Qt::StringLiterals;

namespace rand_edit_ops {
namespace {

// Draws the name before the edit is entered, then checks and creates inside SettingsEdit, so a
// refused name returns with its reason and Make never runs on it. Check and Make are passed in
// because each kind has its own functions and only the sequence is shared.
template <class T, class CheckNew, class MakeNew>
TEditResult EntityNew(TEditWorld &W, TGenRandom &r, T数维项目 Item, const QString &Stem, CheckNew Check,
                      MakeNew Make) {
  const QString name = TypedName(W, r, Stem);
  return SettingsEdit(W, Item, [&] {
    TError2 err;
    if (!Check(name, err)) return Refused(name, err);
    Make(name);
    return Done(name);
  });
}

// The delete button of a basic editor: its check, then the workspace told, then the model.
template <class T>
TEditResult DeleteChecked(T *x, bool (*Check)(T *, TError2 &), void (*Before)(T *), void (*Del)(T *)) {
  // Held as a copy, because x must not be touched once Del has run and the result still has to
  // name it.
  const QString name = x->Name();
  TError2 err;
  if (!Check(x, err)) return Refused(name, err);
  // Gets x itself, so it has to come before Del; coming after the check, it is not run for a
  // refused deletion.
  Before(x);
  Del(x);
  return Done(name);
}

// Picks from the given list and leaves with Idle on a null pick, before SettingsEdit is entered.
// The check is only made inside the edit, by DeleteChecked, so a refusal carries the check's text.
template <class T>
TEditResult EntityDel(TEditWorld &W, TGenRandom &r, T数维项目 Item, const std::vector<T *> &List,
                      bool (*Check)(T *, TError2 &), void (*Before)(T *), void (*Del)(T *)) {
  T *x = Pick(r, List);
  if (!x) return Idle();
  return SettingsEdit(W, Item, [&] { return DeleteChecked(x, Check, Before, Del); });
}

// Creating a subject takes a book besides the name, unlike the other three kinds; this hides the
// extra argument.
void NewCourse(const QString &n, const TUcBook &book) { TCourse::MNT_New(n, book); }

}  // namespace

TEditResult BanNew(TEditWorld &W, TGenRandom &r) {
  return EntityNew<TBan>(W, r, T数维项目::sw班级, u"新班"_s, &TBan::MNTCheckBefore_New,
                         [](const QString &n) { TBan::MNT_New(n); });
}
// With T fixed to TBan, the list, the check, the hook and the delete must all take a TBan, so
// pairing a hook with another kind's delete does not compile.
TEditResult BanDel(TEditWorld &W, TGenRandom &r) {
  return EntityDel<TBan>(W, r, T数维项目::sw班级, GInst->FBans, &TBan::MNTCheckBefore_Del, &StudioDoBefore_BanDel,
                         &TBan::MNT_Del);
}
// The book pointer is copied into the callback and followed only once the name has passed its
// check. W.Book starts out null, so it must be set before this edit can create a subject.
TEditResult CourseNew(TEditWorld &W, TGenRandom &r) {
  const TUcBook *book = W.Book;
  return EntityNew<TCourse>(W, r, T数维项目::sw科目, u"新科"_s, &TCourse::MNTCheckBefore_New,
                            [book](const QString &n) { NewCourse(n, *book); });
}
TEditResult CourseDel(TEditWorld &W, TGenRandom &r) {
  return EntityDel<TCourse>(W, r, T数维项目::sw科目, GInst->FCourses, &TCourse::MNTCheckBefore_Del,
                            &StudioDoBefore_CourseDel, &TCourse::MNT_Del);
}
TEditResult TeacherNew(TEditWorld &W, TGenRandom &r) {
  return EntityNew<TTeacher>(W, r, T数维项目::sw教师, u"新老师"_s, &TTeacher::MNTCheckBefore_New,
                             [](const QString &n) { TTeacher::MNT_New(n); });
}
TEditResult TeacherDel(TEditWorld &W, TGenRandom &r) {
  return EntityDel<TTeacher>(W, r, T数维项目::sw教师, GInst->FTeachers, &TTeacher::MNTCheckBefore_Del,
                             &StudioDoBefore_TeacherDel, &TTeacher::MNT_Del);
}
TEditResult ResNew(TEditWorld &W, TGenRandom &r) {
  return EntityNew<TRes>(W, r, T数维项目::sw场地, u"新场地"_s, &TRes::MNTCheckBefore_New,
                         [](const QString &n) { TRes::MNT_New(n); });
}
TEditResult ResDel(TEditWorld &W, TGenRandom &r) {
  return EntityDel<TRes>(W, r, T数维项目::sw场地, GInst->FReses, &TRes::MNTCheckBefore_Del, &StudioDoBefore_ResDel,
                         &TRes::MNT_Del);
}

// ---- the columns every basic editor has: name, quick code, highlight, importance ----

namespace {

// The name dialog's check, then the rename; the same name again changes nothing.
template <class T>
TEditResult RenameEntity(TEditWorld &W, TGenRandom &r, T数维项目 Item, const std::vector<T *> &List) {
  // The order of the draws, here the object and then the name, is part of what a seed means:
  // swapping them, or adding one between, makes an old seed replay a different edit.
  T *x = Pick(r, List);
  if (!x) return Idle();
  const QString name = TypedName(W, r, u"改名"_s);
  if (name == x->Name()) return Idle();
  // Built before the rename, while x still answers with its old name, so both the refusal and the
  // success read "old → new".
  const QString what = x->Name() + u" → "_s + name;
  return SettingsEdit(W, Item, [&] {
    TError2 err;
    if (!x->MNTCheckBefore_Rename(name, err)) return Refused(what, err);
    x->MNT_ReName(name);
    return Done(what);
  });
}

// The quick code dialog: "自动", or a code typed (upper-cased).
template <class T>
TEditResult QuickCode(T *x, TGenRandom &r) {
  // The mixed-case entry shows the upper-casing at work: "kjm" reaches the model as "KJM". The
  // list also holds an empty code.
  static const QStringList KCodes = {u"ABC"_s, u"X1"_s, u"kjm"_s, QString(), u"Q"_s};
  const bool automatic = r.Below(3) == 0;
  const QString code = automatic ? TextToKJM(x->Name()) : KCodes[r.Below(static_cast<int>(KCodes.size()))].toUpper();
  // Text and mode must both match for nothing to change. Typing exactly the code that the
  // automatic mode had produced is still an edit, since it turns the automatic mode off.
  if (code == x->KJM() && automatic == x->KJMAuto()) return Idle();
  // In the automatic case the code computed above serves only the comparison; the model is handed
  // an empty string instead.
  x->MNT_ReKJMSpecified(automatic ? QString() : code);
  return Done(u"快捷码 "_s + (automatic ? u"自动"_s : code));
}

// "设置突出显示" takes a colour only for an item without one; "取消" clears it.
template <class T>
TEditResult Highlight(T *x, TGenRandom &r) {
  // The number of colours has to agree with the Below(3) that indexes them further down.
  static const std::array<int, 3> KColors = {0x0000FF, 0x00FF00, 0x808080};
  // The present state decides the direction, so this column always finds something to do and never
  // returns Idle.
  if (x->HLCChecked()) {
    x->HLCClear();
    return Done(u"突显 取消"_s);
  }
  x->HLCInstall(KColors[static_cast<size_t>(r.Below(3))]);
  return Done(u"突显 设置"_s);
}

// A grade as the menu's "低", "中", "高" or the grade dialog's steps (at most 20 each way)
// give it, starting from Now.
DGType PickGrade(TGenRandom &r, const DGType &Now) {
  // Two draws in three give one of the three fixed grades, whatever Now is; the rest walk from
  // Now. The result may equal Now, so callers compare values before they change the model.
  static const std::array<TDGKind, 3> KKinds = {TDGKind::dgk低, TDGKind::dgk中, TDGKind::dgk高};
  if (r.Below(3) != 0) return DGType::Create(KKinds[static_cast<size_t>(r.Below(3))]);
  DGType dg = Now;
  // One to four steps, all in the one direction drawn here. At 20 or -20 the remaining steps do
  // nothing: from n = 19 going up, four steps end at 20.
  for (int steps = 1 + r.Below(4), up = r.Below(2); steps > 0; --steps) {
    // A zero grade has nothing to step from, so the first step turns it into the high or the low
    // grade, and any later steps move on from there.
    if (dg.DGK == TDGKind::dgkZero) up ? dg.Set高() : dg.Set低();
    else if (up && dg.n < 20) dg.MakeUp();
    else if (!up && dg.n > -20) dg.MakeDown();
  }
  return dg;
}

// Compares by Value, so drawing the grade the item already has ends as Idle and the model is not
// called.
template <class T>
TEditResult Importance(T *x, TGenRandom &r) {
  const DGType dg = PickGrade(r, x->Importance());
  if (dg.Value == x->Importance().Value) return Idle();
  x->MNT_ImportanceChange(dg);
  return Done(u"优先级 "_s + dg.ToUOS());
}

// One column menu item on one row of a basic editor.
template <class T>
TEditResult ColumnEdit(TEditWorld &W, TGenRandom &r, T数维项目 Item, const std::vector<T *> &List,
                       TEditResult (*Column)(T *, TGenRandom &)) {
  // Row and column are drawn in two stages: the row here, the menu item and its values inside the
  // callback. A column can therefore still answer Idle after SettingsEdit has been entered.
  T *x = Pick(r, List);
  if (!x) return Idle();
  return SettingsEdit(W, Item, [&] {
    TEditResult res = Column(x, r);
    // Columns report only what they set; the row's name is put in front here, for every outcome. A
    // class given the code Q reads as its name followed by "快捷码 Q".
    res.What = x->Name() + u" "_s + res.What;
    return res;
  });
}

}  // namespace

// The four kinds have equal chances whatever their sizes. A kind with no objects gives Idle; the
// draw does not move on to another kind.
TEditResult Rename(TEditWorld &W, TGenRandom &r) {
  switch (r.Below(4)) {
  case 0: return RenameEntity(W, r, T数维项目::sw科目, GInst->FCourses);
  case 1: return RenameEntity(W, r, T数维项目::sw班级, GInst->FBans);
  case 2: return RenameEntity(W, r, T数维项目::sw教师, GInst->FTeachers);
  default: return RenameEntity(W, r, T数维项目::sw场地, GInst->FReses);
  }
}

// ---- the subjects editor ----

namespace {

// The subdivisions a per-subdivision column item reaches: all of them from the column's
// own items, one from its submenu (subdivided subjects only).
std::vector<TCoursub *> PickTargets(TGenRandom &r, const TCourse *c) {
  // For a subject without subdivisions the test stops before the draw, so no random number is used
  // up. Such a subject must still hold a coursub, because SubjectColumn reads the front of the
  // result.
  if (!c->GetSubdivided() || r.Below(2) == 0) return c->Coursubs();
  return {Pick(r, c->Coursubs())};
}

TEditResult SubjectColumn(TCourse *c, TGenRandom &r) {
  // Cases 0 to 7 have one chance in ten each; the default takes both 8 and 9, so the
  // excluded-subjects column comes up twice as often as the others.
  switch (r.Below(10)) {
  case 0: return QuickCode(c, r);
  case 1: return Highlight(c, r);
  case 2: {
    const std::vector<TCoursub *> targets = PickTargets(r, c);
    // The walk starts from the first target's grade, and the one resulting grade then goes to all
    // the targets, even where they differed before.
    const DGType dg = PickGrade(r, targets.front()->Importance());
    bool changed = false;
    // Targets that already have the grade are passed over, and a single changed one is enough for
    // Done. With grades {high, low} and high drawn, only the second is written.
    for (TCoursub *cs : targets)
      if (cs->Importance().Value != dg.Value) {
        c->MNT_ImportanceChange(cs, dg);
        changed = true;
      }
    return changed ? Done(u"优先级 "_s + dg.ToUOS()) : Idle();
  }
  case 3: {
    // Short names as typed: good ones, and ones the check refuses. A task without short
    // names takes none: the editor says so before it asks.
    static const QStringList KTyped = {u"语"_s, u"数学"_s, u"A1"_s, u"体育课"_s, u"1a"_s, QString(), u"ABCDE"_s};
    // Drawn ahead of the test for short names being enabled, so the refusal can quote what was
    // typed.
    const QString s = KTyped[r.Below(static_cast<int>(KTyped.size()))];
    TError2 err;
    if (!GInst->FCSNEnabled) {
      err.SetKeynote(u"本任务未启用科目简称，课表中一律显示科目全称，不能设置简称。"_s);
      return Refused(u"简称 "_s + s, err);
    }
    if (!CheckCourseSimplestName(s, err)) return Refused(u"简称 "_s + s, err);
    // Comes after the check, so an ill-formed name is reported as refused and only an acceptable
    // one can be Idle for being the same.
    if (s == c->SimplestName()) return Idle();
    c->MNT_SetSimplestName(s);
    return Done(u"简称 "_s + s);
  }
  case 4: {
    const bool main = r.Below(2) == 0;
    bool changed = false;
    for (TCoursub *cs : PickTargets(r, c))
      if (cs->LPE() != main) {
        c->MNT_LPEChange(cs, main);
        changed = true;
      }
    return changed ? Done(main ? u"主科"_s : u"副科"_s) : Idle();
  }
  case 5: {
    // Either 1 or 2, used directly as the index into the rights array and as the number in the
    // report.
    const int gh = 1 + r.Below(2);
    const bool right = r.Below(2) == 0;
    bool changed = false;
    for (TCoursub *cs : PickTargets(r, c))
      if (cs->GH12Array_有权()[gh] != right) {
        c->MNT_GH12Change(cs, gh, right);
        changed = true;
      }
    return changed ? Done(u"GH%1 %2"_s.arg(gh).arg(right)) : Idle();
  }
  case 6: {
    static const std::array<TKex, 4> KKex = {TKex::文, TKex::理, TKex::体, TKex::趣};
    const TKex kex = KKex[static_cast<size_t>(r.Below(4))];
    // One draw in four clears the grade to zero, which PickGrade does not offer as a choice of its
    // own; otherwise the start is the grade this subject has for the drawn kind.
    const DGType dg = r.Below(4) == 0 ? DGType::Create(TDGKind::dgkZero) : PickGrade(r, c->KexArray_DG()[kex]);
    if (c->KexArray_DG()[kex].Value == dg.Value) return Idle();
    c->MNT_KexDGChange(kex, dg);
    return Done(TKexHelper::ToCHCHAR(kex) + u" "_s + dg.ToUOS());
  }
  case 7: {
    bool changed = false;
    // These calls report for themselves whether anything changed, so no comparison is made
    // beforehand. The numeric form asks for 1 to 4.
    switch (r.Below(3)) {
    case 0: changed = c->MNT_单时班数上限G(); break;
    case 1: changed = c->MNT_单时班数上限Set(1 + r.Below(4)); break;
    default: changed = c->MNT_单时班数上限YR(r.Below(2) == 0 ? EType::Y : EType::R); break;
    }
    return changed ? Done(u"同时上课班数上限"_s) : Idle();
  }
  default: {
    // "添加前斥科目" lists every subject but those listed; "移除" one listed.
    const std::vector<TCourse *> listed = c->前节排斥科目s().Keys();
    if (!listed.empty() && r.Below(3) == 0) {
      TCourse *other = Pick(r, listed);
      c->MNT_前节排斥科目Remove(other);
      return Done(u"前斥 移除 "_s + other->Name());
    }
    // Holds every subject not yet listed, c itself included. When all are listed it stays empty,
    // the pick is null and the edit is Idle.
    std::vector<TCourse *> left;
    for (TCourse *o : GInst->FCourses)
      if (!Holds(listed, o)) left.push_back(o);
    TCourse *other = Pick(r, left);
    if (!other) return Idle();
    c->MNT_前节排斥科目Add(other);
    return Done(u"前斥 添加 "_s + other->Name());
  }
  }
}

}  // namespace

TEditResult SubjectSettings(TEditWorld &W, TGenRandom &r) {
  return ColumnEdit(W, r, T数维项目::sw科目, GInst->FCourses, SubjectColumn);
}

// "添加分型课程" with a label the subject has not, or "移除科目分型".
TEditResult SubjectSubdivision(TEditWorld &W, TGenRandom &r) {
  TCourse *c = Pick(r, GInst->FCourses);
  if (!c) return Idle();
  return SettingsEdit(W, T数维项目::sw科目, [&] {
    // Removal needs a subdivided subject and one chance in three. Without subdivisions the draw is
    // skipped and a label is always added.
    if (c->GetSubdivided() && r.Below(3) == 0) {
      TCoursub *cs = Pick(r, c->Coursubs());
      // The text is made first, since cs must not be read after its removal.
      const QString what = u"移除分型 "_s + cs->Name();
      c->MNT_SolidSubDel(cs);
      return Done(what);
    }
    // "A" and "a" are both here on purpose of the repeat test below: a subject that has "A"
    // refuses "a" as a repeat.
    static const QStringList KExts = {u"A"_s, u"B"_s, u"提高"_s, u"a"_s, QString(), u"十一个字符的分型标识名称"_s};
    const QString ext = KExts[r.Below(static_cast<int>(KExts.size()))];
    const QString what = c->Name() + u" 添加分型 "_s + ext;
    TError2 err;
    if (!CheckCoursubExt(ext, err)) return Refused(what, err);
    // The check above sees only the label's text, so clashes with the subject's other labels have
    // to be found here. Case is ignored, and a void coursub is passed over, so its label never
    // counts as a clash.
    for (const TCoursub *cs : c->Coursubs())
      if (!cs->IsVoid() && cs->Ext().compare(ext, Qt::CaseInsensitive) == 0) {
        err.SetKeynote(u"与该科目其它分型标识重复！"_s);
        return Refused(what, err);
      }
    c->MNT_SolidSubNew(ext);
    return Done(what);
  });
}

// ---- the classes, teachers and venues editors ----

namespace {

TEditResult ClassColumn(TBan *b, TGenRandom &r) {
  switch (r.Below(6)) {
  case 0: return QuickCode(b, r);
  case 1: return Highlight(b, r);
  case 2: return Importance(b, r);
  case 3: {
    TGrade *g = Pick(r, GInst->FGrades);
    // Covers both a task without grades and the grade the class already has; the campus case below
    // follows the same pattern.
    if (!g || g == b->Grade()) return Idle();
    b->MNT_年级Change(g);
    return Done(u"年级 "_s + g->Name());
  }
  case 4: {
    TXiao *x = Pick(r, GInst->FXiaos);
    if (!x || x == b->Xiao()) return Idle();
    b->MNT_校区Change(x);
    return Done(u"校区 "_s + x->Name());
  }
  default: {
    // Null stands for "清除": one draw in three chooses it, and a null pick means the same. The
    // comparison that follows then also catches clearing a class that has no head teacher.
    TTeacher *t = r.Below(3) == 0 ? nullptr : Pick(r, GInst->FTeachers);
    if (t == b->Zhuren()) return Idle();
    b->MNT_ZhurenChange(t);
    return Done(u"班主任 "_s + (t ? t->Name() : u"清除"_s));
  }
  }
}

}  // namespace

TEditResult ClassSettings(TEditWorld &W, TGenRandom &r) {
  return ColumnEdit(W, r, T数维项目::sw班级, GInst->FBans, ClassColumn);
}

namespace {

// A few of the teachers editor's rule columns, each item as its menu applies it.
TEditResult TeacherGate(TTeacher *t, TGenRandom &r) {
  // Drawn before the column is chosen, so it uses up a random number even for the last column,
  // which has no level to set.
  const bool must = r.Below(2) == 0;
  const EType level = must ? EType::R : EType::Y;
  switch (r.Below(4)) {
  case 0: {
    TRuleGate &g = t->FRG单日课数上限;
    const int pick = r.Below(3);
    if (pick == 0) {
      if (g.zidong) return Idle();
      g.SetZidong();
      return Done(u"每天节数上限 自动"_s);
    }
    if (pick == 1) {
      // "无所谓" is already in force only when the gate is neither enabled nor automatic; an
      // automatic gate still gets the change.
      if (!g.Enabled() && !g.zidong) return Idle();
      g.SetG();
      return Done(u"每天节数上限 无所谓"_s);
    }
    const int n = 1 + r.Below(10);
    // A gate counts as unchanged only if its number was set by hand. One that is automatic and
    // happens to hold 5 is still written when 5 is drawn. The counts are small whole numbers,
    // exact in a float, so comparing with == is reliable.
    if (!g.zidong && g.Level == level && g.NWant == static_cast<float>(n) && !g.NAuto) return Idle();
    g.SetYRNWant(level, static_cast<float>(n), u' ');
    return Done(u"每天节数上限 %1"_s.arg(n));
  }
  case 1: {
    TRuleGate &g = t->FRG区间不多趟;
    if (!g.zidong && g.Level == level && g.Mode == u' ') return Idle();
    g.SetYR(level, u' ');
    return Done(u"一天之内课时连续"_s);
  }
  case 2: {
    TRuleGate &g = t->FRG一天半天不多校;
    const QChar mode = r.Below(2) == 0 ? QChar(0x53E3) : QChar(0x65E5);
    // Level and mode both belong to the setting: the same mode moved from Y to R is a real change.
    if (!g.zidong && g.Level == level && g.Mode == mode) return Idle();
    g.SetYR(level, mode);
    return Done(u"跨校区不排同半天同一天"_s);
  }
  default: {
    // This column offers only the way back to "无所谓", so it is Idle unless the gate is enabled or
    // automatic.
    TRuleGate &g = t->FRG饭从容[TJianKind::jk午间];
    if (!g.Enabled() && !g.zidong) return Idle();
    g.SetG();
    return Done(u"上末下首不要都排 无所谓"_s);
  }
  }
}

TEditResult TeacherColumn(TTeacher *t, TGenRandom &r) {
  switch (r.Below(5)) {
  case 0: return QuickCode(t, r);
  case 1: return Highlight(t, r);
  case 2: return Importance(t, r);
  case 3:
    // Acts on the order of the teachers as a whole and takes no teacher, although the report will
    // start with the name of the row it was called from. It reports Done without comparing the
    // order before and after.
    TTeacher::MNT_Order_按科目();
    return Done(u"排序 按科目"_s);
  default: return TeacherGate(t, r);
  }
}

}  // namespace

TEditResult TeacherSettings(TEditWorld &W, TGenRandom &r) {
  return ColumnEdit(W, r, T数维项目::sw教师, GInst->FTeachers, TeacherColumn);
}

namespace {

TEditResult VenueColumn(TRes *x, TGenRandom &r) {
  switch (r.Below(4)) {
  case 0: return QuickCode(x, r);
  case 1: return Highlight(x, r);
  case 2: return Importance(x, r);
  default: {
    bool changed = false;
    // As with the subjects' limit on simultaneous classes, the calls say whether anything changed,
    // and a repeat of the present limit becomes Idle through their answer.
    switch (r.Below(3)) {
    case 0: changed = x->MNT_资源容量上限G(); break;
    case 1: changed = x->MNT_资源容量上限Set(1 + r.Below(4)); break;
    default: changed = x->MNT_资源容量上限YR(r.Below(2) == 0 ? EType::Y : EType::R); break;
    }
    return changed ? Done(u"容量上限"_s) : Idle();
  }
  }
}

}  // namespace

TEditResult VenueSettings(TEditWorld &W, TGenRandom &r) {
  return ColumnEdit(W, r, T数维项目::sw场地, GInst->FReses, VenueColumn);
}

// ---- the teacher and class group editors ----

namespace {

// The group editor's check of a new name: not taken in the lookups the group shares, and
// well formed.
template <class G>
bool GroupNameFree(const QString &Name, TError2 &Err) {
  // Chosen at compile time: teacher groups look in the three teacher lookups, and any other G
  // falls to the class lookups, so a third kind of group would need a branch of its own.
  bool taken;
  if constexpr (std::is_same_v<G, TTeacherGroup>)
    taken = GInst->FNames_TeacherGroup.contains(Name) || GInst->FNames_Teacher.contains(Name) ||
            GInst->FNames_TeacherX.contains(Name);
  else
    taken = GInst->FNames_BanGroup.contains(Name) || GInst->FNames_Ban.contains(Name) ||
            GInst->FNames_BanX.contains(Name);
  // Being taken is reported ahead of being ill formed, and only one of the two texts is ever set.
  if (taken) Err.SetKeynote(u"名称不允许重复！"_s);
  else if (!G::UISCheck_Name(Name)) Err.SetKeynote(u"名称不符合命名规则"_s);
  // The answer is read from Err itself, so the caller has to pass it in empty; text left from an
  // earlier check would make a free name look refused.
  return Err.IsEmpty();
}

template <class G>
TEditResult GroupNewOf(TEditWorld &W, TGenRandom &r, T数维项目 Item) {
  const QString name = TypedName(W, r, u"新组"_s);
  return SettingsEdit(W, Item, [&] {
    TError2 err;
    if (!GroupNameFree<G>(name, err)) return Refused(name, err);
    G::MNT_GKCustomNew(name);
    return Done(name);
  });
}

// "组内成员": a custom group's members replaced by those ticked (old ones removed first);
// a built-in group's only shown.
template <class G, class T>
TEditResult GroupMembersOf(TEditWorld &W, TGenRandom &r, T数维项目 Item, G *g, bool Custom, const std::vector<T *> &All) {
  // The null test comes first, and callers work out Custom with the same guard, so an absent group
  // ends here without being dereferenced.
  if (!g || !Custom) return Idle();
  // A copy, because the loops below change the group's membership while they still walk and search
  // the old list.
  const std::vector<T *> old = g->GetMembers();
  const std::vector<T *> chosen = PickSome(r, All);
  if (T::CheckTwoArraySame(old, chosen)) return Idle();
  return SettingsEdit(W, Item, [&] {
    // Members in both lists are left alone. Going from {A, B} to {B, C} removes A, adds C and
    // makes no call for B.
    for (T *x : old)
      if (!Holds(chosen, x)) g->MNT_GKCustomRemoveMember(x);
    for (T *x : chosen)
      if (!Holds(old, x)) g->MNT_GKCustomAddMember(x);
    return Done(g->GetName() + u" = "_s + T::ToNameSS(chosen, u','));
  });
}

}  // namespace

TEditResult GroupNew(TEditWorld &W, TGenRandom &r) {
  return r.Below(2) == 0 ? GroupNewOf<TTeacherGroup>(W, r, T数维项目::sw教师组)
                         : GroupNewOf<TBanGroup>(W, r, T数维项目::sw班级组);
}

TEditResult GroupMembers(TEditWorld &W, TGenRandom &r) {
  if (r.Below(2) == 0) {
    TTeacherGroup *g = Pick(r, GInst->FTeacherGroups);
    return GroupMembersOf(W, r, T数维项目::sw教师组, g, g && g->GroupKind() == TTGK::tgkCustom, GInst->FTeachers);
  }
  TBanGroup *g = Pick(r, GInst->FBanGroups);
  return GroupMembersOf(W, r, T数维项目::sw班级组, g, g && g->GroupKind() == TBGK::bgkCustom, GInst->FBans);
}

TEditResult GroupDel(TEditWorld &W, TGenRandom &r) {
  if (r.Below(2) == 0) {
    TTeacherGroup *g = Pick(r, GInst->FTeacherGroups);
    // Built-in groups cannot be deleted, so picking one is Idle and not a refusal.
    if (!g || g->GroupKind() != TTGK::tgkCustom) return Idle();
    // Taken before the deletion, since g is gone by the time the result is made.
    const QString what = g->GetName();
    return SettingsEdit(W, T数维项目::sw教师组, [&] {
      TTeacherGroup::MNT_GKCustomDel(g);
      return Done(what);
    });
  }
  TBanGroup *g = Pick(r, GInst->FBanGroups);
  if (!g || g->GroupKind() != TBGK::bgkCustom) return Idle();
  const QString what = g->GetName();
  return SettingsEdit(W, T数维项目::sw班级组, [&] {
    TBanGroup::MNT_GKCustomDel(g);
    return Done(what);
  });
}

// ---- the plan editor's item columns ----

namespace {

// The items the plan editor shows: those of a class (items without classes have no row).
std::vector<TElem *> PlanItems() {
  std::vector<TElem *> items;
  for (TElem *e : GInst->FElems)
    if (!e->Bans().empty()) items.push_back(e);
  return items;
}

// The plan counterpart of ColumnEdit: the item is picked outside the edit, and everything else is
// drawn by Edit inside it.
TEditResult PlanItemEdit(TEditWorld &W, TGenRandom &r, TEditResult (*Edit)(TElem *, TGenRandom &)) {
  TElem *e = Pick(r, PlanItems());
  if (!e) return Idle();
  return SettingsEdit(W, T数维项目::sw各班教学计划, [&] {
    TEditResult res = Edit(e, r);
    // The title is read after Edit has run, so the report names the item as the edit left it.
    res.What = e->Title() + u" "_s + res.What;
    return res;
  });
}

TEditResult TeacherOnItem(TElem *e, TGenRandom &r) {
  // An item with teachers loses one in a third of the draws; one without goes straight to adding.
  if (!e->Teachers().empty() && r.Below(3) == 0) {
    TTeacher *t = Pick(r, e->Teachers());
    e->MNT_教师Remove(t);
    return Done(u"移除教师 "_s + t->Name());
  }
  // Teachers already on the item are left out, so none is added twice; with nobody left the edit
  // is Idle.
  std::vector<TTeacher *> left;
  for (TTeacher *t : GInst->FTeachers)
    if (!Holds(e->Teachers(), t)) left.push_back(t);
  TTeacher *t = Pick(r, left);
  if (!t) return Idle();
  e->MNT_教师Add(t);
  return Done(u"添加教师 "_s + t->Name());
}

// The venue dialog's units: 1 to 9999, the number of classes at first.
int PickUnits(TGenRandom &r, const TElem *e) {
  switch (r.Below(4)) {
  // An item of 3 classes asks for 3 units. The clamp keeps the value within the dialog's range at
  // both ends, so even an item without classes would ask for 1.
  case 0: return std::clamp(static_cast<int>(e->Bans().size()), 1, 9999);
  case 1: return 1;
  case 2: return 2 + r.Below(3);
  default: return 9999;
  }
}

TEditResult VenueOnItem(TElem *e, TGenRandom &r) {
  if (!e->ResNeeds().empty() && r.Below(2) == 0) {
    // Each need pairs a venue with its units; only the venue is taken here, and its present units
    // are looked up again below for the comparison.
    TRes *x = PickValue(r, e->ResNeeds()).first;
    // For an item that has venues this makes one draw in four a removal, one in four a change of
    // units, and the other half an addition.
    if (r.Below(2) == 0) {
      e->MNT_场地Remove(x);
      return Done(u"移除场地 "_s + x->Name());
    }
    const int units = PickUnits(r, e);
    if (units == e->ResNeedOf(x)) return Idle();
    e->MNT_场地RPNumChange(x, units);
    return Done(u"场地 %1 占用 %2"_s.arg(x->Name()).arg(units));
  }
  std::vector<TRes *> left;
  // Zero units means the item does not use the venue, which is how venues already on it are kept
  // out of the choice.
  for (TRes *x : GInst->FReses)
    if (e->ResNeedOf(x) == 0) left.push_back(x);
  TRes *x = Pick(r, left);
  if (!x) return Idle();
  const int units = PickUnits(r, e);
  e->MNT_场地Add(x, units);
  return Done(u"添加场地 %1 占用 %2"_s.arg(x->Name()).arg(units));
}

// The subdivision column of a subdivided subject: one of its subdivisions, or "待定".
TEditResult SubdivisionOfItem(TElem *e, TGenRandom &r) {
  const std::vector<TCoursub *> &subs = e->Course()->Coursubs();
  if (!e->Course()->Subdivided()) return Idle();
  // "待定" gets one share beside the subdivisions: with three of them, one draw in four leaves the
  // item undecided.
  TCoursub *want = r.Below(static_cast<int>(subs.size()) + 1) == 0 ? nullptr : Pick(r, subs);
  if (e->Coursub() == want) return Idle();
  // The old subdivision is cleared before the new one is set up; for "待定" the clearing is the
  // whole edit.
  if (e->Coursub()) e->MNT_CoursubClear();
  if (want) e->MNT_CoursubSetup(want);
  return Done(u"分型 "_s + (want ? want->Name() : u"待定"_s));
}

// The four gate columns, each item as its menu sets it.
TEditResult GateOfItem(TElem *e, TGenRandom &r) {
  // Pairs a gate field of the item with its column title, so one body of code can serve all four
  // gates.
  struct TColumn {
    TRuleGate TElem::*Gate;
    const char16_t *Title;
  };
  // The order matters: the index drawn below also selects the case in the switch, so rows and
  // cases must be moved together.
  static const std::array<TColumn, 4> KColumns = {{{&TElem::FRG一天半天不多堂, u"不多堂"},
                                                   {&TElem::FRG一周安排天数, u"一周安排天数"},
                                                   {&TElem::FRG一天安排节数上限, u"一天节数上限"},
                                                   {&TElem::FRG一天安排节数下限, u"一天节数下限"}}};
  const int column = r.Below(4);
  TRuleGate &g = e->*KColumns[static_cast<size_t>(column)].Gate;
  const QString title = QString::fromUtf16(KColumns[static_cast<size_t>(column)].Title);
  if (r.Below(4) == 0) {
    if (!g.Enabled()) return Idle();
    g.SetG();
    return Done(title + u" 无所谓"_s);
  }
  // Starting values for the three numeric columns, which always use R; only column 0 draws its
  // level and switches the number off.
  EType level = EType::R;
  QChar mode;
  float want = 0;
  bool number = true;
  switch (column) {
  case 0:
    level = r.Below(2) == 0 ? EType::Y : EType::R;
    mode = r.Below(2) == 0 ? u'口' : u'日';
    number = false;
    break;
  case 1: {
    // Without a calendar the count is 0, which sends the draw below to the dialog's range and
    // keeps Below from being asked for a number under 0 choices.
    const int days = GInst->FCalen ? GInst->FCalen->NUM_D() : 0;
    mode = u'=';
    // The menu's days, or the dialog's 1 to 31.
    want = static_cast<float>(r.Below(4) == 0 || days == 0 ? 1 + r.Below(31) : 1 + r.Below(std::min(days, 14)));
    break;
  }
  case 2:
    mode = u'≤';
    want = static_cast<float>(1 + r.Below(10));
    break;
  default:
    mode = u'≥';
    want = static_cast<float>(2 + r.Below(9));
    break;
  }
  // NWant and NAuto count only for numeric columns. A gate whose number is automatic is written
  // even if the number is the same, because that fixes it.
  if (g.Level == level && g.Mode == mode && (!number || (g.NWant == want && !g.NAuto))) return Idle();
  if (number) g.SetYRNWant(level, want, mode);
  else g.SetYR(level, mode);
  return Done(title + u" "_s + mode + QString::number(want));
}

}  // namespace

TEditResult ItemTeacher(TEditWorld &W, TGenRandom &r) { return PlanItemEdit(W, r, TeacherOnItem); }
TEditResult ItemVenue(TEditWorld &W, TGenRandom &r) { return PlanItemEdit(W, r, VenueOnItem); }
TEditResult ItemSubdivision(TEditWorld &W, TGenRandom &r) { return PlanItemEdit(W, r, SubdivisionOfItem); }
TEditResult ItemGate(TEditWorld &W, TGenRandom &r) { return PlanItemEdit(W, r, GateOfItem); }

// ---- the plan copy dialog: features of one class's items onto other classes' ----

namespace {

// These positions are the indices CopyOneItem uses: 0 for counts, 1 to 3 for the runs, 4 teachers,
// 5 venues, 6 exclusive subjects, 7 to 10 the gates. A new feature needs both places changed.
constexpr int KFeats = 11;  // counts, runs of 2, 3, 4, teachers, venues, exclusive subjects, four gates

// One subject of the source onto one target, as the dialog's run copies it: counts and
// runs together, then each other ticked feature; refusals only listed.
int CopyOneItem(TBan *Source, TBan *Target, TCourse *Course, const std::vector<bool> &Ticks) {
  // Both classes must have the subject; this is what allows the results of Find to be dereferenced
  // on the next two lines.
  if (!Target->CheckCourse(Course) || !Source->CheckCourse(Course)) return 0;
  TElem *S = (*Source->Courses_About().Find(Course))->Elem;
  TElem *T = (*Target->Courses_About().Find(Course))->Elem;
  int refused = 0;
  // S and T are the same item when the two classes share it; copying it onto itself is skipped.
  if (S != T && (Ticks[0] || Ticks[1] || Ticks[2] || Ticks[3])) {
    TMLLLArray<bool> runs{};
    // The array is indexed by run length and the ticks by feature, hence the shift by one: runs of
    // 2 come from tick 1, runs of 4 from tick 3.
    for (int n = 2; n <= 4; ++n) runs[n] = Ticks[static_cast<size_t>(n - 1)];
    TQWArray成败 counts;
    TMLLLQWArray成败 runResults;
    // Counts and runs go in one call and so add at most one refusal, even with all four ticked.
    // One subject on one target can reach 8 at most.
    if (!S->MNT_TryCopyFeatToAnother_一周节数连课次数(T, Ticks[0], runs, counts, runResults)) ++refused;
  }
  QString err;
  // Takes the copy function as a member pointer, so the tick, the shared-item test and the
  // counting are written once. The refusal's text is dropped; only its number is kept.
  const auto item = [&](int f, bool (TElem::*copy)(TElem *, QString &)) {
    if (!Ticks[static_cast<size_t>(f)] || S == T) return;
    err.clear();
    if (!(S->*copy)(T, err)) ++refused;
  };
  item(4, &TElem::MNT_TryCopyFeatToAnother_Teachers);
  item(5, &TElem::MNT_TryCopyFeatToAnother_ResNeeds);
  // Exclusive subjects are copied from class to class, not from item to item, so this one is tried
  // even when both classes share the item.
  if (Ticks[6]) {
    err.clear();
    if (!Source->MNT_TryCopyCourseFeatToAnother_互斥科目(Target, Course, err)) ++refused;
  }
  item(7, &TElem::MNT_TryCopyFeatToAnother_一天半天不多堂);
  item(8, &TElem::MNT_TryCopyFeatToAnother_一周安排天数);
  item(9, &TElem::MNT_TryCopyFeatToAnother_一天安排节数上限);
  item(10, &TElem::MNT_TryCopyFeatToAnother_一天安排节数下限);
  return refused;
}

}  // namespace

TEditResult PlanCopyFeatures(TEditWorld &W, TGenRandom &r) {
  TBan *source = Pick(r, GInst->FBans);
  if (!source) return Idle();
  std::vector<TBan *> others;
  for (TBan *b : GInst->FBans)
    if (b != source) others.push_back(b);
  const std::vector<TBan *> targets = PickSome(r, others, 1);
  if (targets.empty()) return Idle();
  // The board: the source's subjects in the task's order, a few features ticked on each.
  std::vector<TCourse *> courses;
  // Kept in step with courses: ticks[i] is the row for courses[i], so both are filled only after
  // the test that the source has the subject.
  std::vector<std::vector<bool>> ticks;
  bool any = false;
  for (TCourse *c : GInst->FCourses) {
    if (!source->CheckCourse(c)) continue;
    courses.push_back(c);
    std::vector<bool> row(KFeats);
    // Each feature has one chance in four, so a subject's row of 11 stays blank about 4 times in
    // 100.
    for (int f = 0; f < KFeats; ++f) row[static_cast<size_t>(f)] = r.Below(4) == 0;
    // Has to look at the row before it is moved into ticks, after which its contents can no longer
    // be relied on.
    any = any || std::find(row.begin(), row.end(), true) != row.end();
    ticks.push_back(std::move(row));
  }
  if (!any) return Idle();
  const QString what = source->Name() + u" → "_s + TBan::ToNameSS(targets, u',');
  return SettingsEdit(W, T数维项目::sw各班教学计划, [&] {
    int refused = 0;
    for (TBan *target : targets)
      for (size_t i = 0; i < courses.size(); ++i)
        if (std::find(ticks[i].begin(), ticks[i].end(), true) != ticks[i].end())
          refused += CopyOneItem(source, target, courses[i], ticks[i]);
    // The edit is Done however many copies were refused; their number is added to the text only
    // when it is above zero.
    return Done(what + (refused > 0 ? u"（%1 项未复制）"_s.arg(refused) : QString()));
  });
}

// ---- an entity deleted once the plan no longer names it ----

namespace {

// In the plan editor: the entity taken off every item that names it (items of a subject
// or class deleted), as far as each item's own check allows.
template <class T>
TEditResult ClearPlanOf(T *x) {
  int changed = 0;
  // A copy, because taking x off its items, or deleting them, can change the very list being
  // walked.
  const std::vector<TElem *> items = x->Elems();
  for (TElem *e : items) {
    // A teacher is only taken off an item, which stays in the plan; for a subject or class the
    // item itself is deleted, if its check allows.
    if constexpr (std::is_same_v<T, TTeacher>) {
      e->MNT_教师Remove(x);
      ++changed;
    } else {
      TError2 err;
      // An item that may not be deleted is skipped and stays in the plan, so the deletion of x
      // that follows still has to pass its own check.
      if (!TElem::MNTCheckBefore_Del(e, err)) continue;
      TElem::MNT_Del(e);
      ++changed;
    }
  }
  return changed > 0 ? Done(u"计划中移除 %1 项"_s.arg(changed)) : Idle();
}

TEditResult ClearVenueFromPlan(TRes *x) {
  int changed = 0;
  // Venues are found by asking every item for its need of x. Only that need is removed; no item is
  // deleted.
  for (TElem *e : GInst->FElems)
    if (e->ResNeedOf(x) != 0) {
      e->MNT_场地Remove(x);
      ++changed;
    }
  return changed > 0 ? Done(u"计划中移除 %1 项"_s.arg(changed)) : Idle();
}

template <class T>
TEditResult ClearThenDelete(TEditWorld &W, T *x, T数维项目 Item, TEditResult (*Clear)(T *),
                            bool (*Check)(T *, TError2 &), void (*Before)(T *), void (*Del)(T *)) {
  const QString name = x->Name();
  // A separate edit under the plan's own settings item. Its result is not kept, because the
  // history count tells below whether it changed anything.
  SettingsEdit(W, T数维项目::sw各班教学计划, [&] { return Clear(x); });
  // The check runs again on the cleared plan, so it judges x as the first step left it.
  TEditResult res = SettingsEdit(W, Item, [&] { return DeleteChecked(x, Check, Before, Del); });
  // Both values go in through one call, so a "%2" inside a name is not mistaken for a place to
  // fill.
  res.What = u"%1 先移出计划再删除 %2"_s.arg(name, res.What);
  // The plan step alone is an edit too: the whole is done when either step was.
  if (res.Outcome != TEditOutcome::Done && W.Recorded > W.RecordedAtStart) res.Outcome = TEditOutcome::Done;
  return res;
}

}  // namespace

// Each kind passes its own way out of the plan: teachers, subjects and classes share ClearPlanOf,
// while venues use the search through all items. An empty kind is Idle, with no second draw.
TEditResult DeleteUnplanned(TEditWorld &W, TGenRandom &r) {
  switch (r.Below(4)) {
  case 0: {
    TTeacher *t = Pick(r, GInst->FTeachers);
    if (!t) return Idle();
    return ClearThenDelete<TTeacher>(W, t, T数维项目::sw教师, &ClearPlanOf<TTeacher>, &TTeacher::MNTCheckBefore_Del,
                                     &StudioDoBefore_TeacherDel, &TTeacher::MNT_Del);
  }
  case 1: {
    TRes *x = Pick(r, GInst->FReses);
    if (!x) return Idle();
    return ClearThenDelete<TRes>(W, x, T数维项目::sw场地, &ClearVenueFromPlan, &TRes::MNTCheckBefore_Del,
                                 &StudioDoBefore_ResDel, &TRes::MNT_Del);
  }
  case 2: {
    TCourse *c = Pick(r, GInst->FCourses);
    if (!c) return Idle();
    return ClearThenDelete<TCourse>(W, c, T数维项目::sw科目, &ClearPlanOf<TCourse>, &TCourse::MNTCheckBefore_Del,
                                    &StudioDoBefore_CourseDel, &TCourse::MNT_Del);
  }
  default: {
    TBan *b = Pick(r, GInst->FBans);
    if (!b) return Idle();
    return ClearThenDelete<TBan>(W, b, T数维项目::sw班级, &ClearPlanOf<TBan>, &TBan::MNTCheckBefore_Del,
                                 &StudioDoBefore_BanDel, &TBan::MNT_Del);
  }
  }
}

}  // namespace rand_edit_ops
