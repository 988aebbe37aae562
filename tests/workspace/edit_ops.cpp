#include "tests/workspace/edit_ops.h"

#include <QStringList>
#include <algorithm>
#include <nlohmann/json.hpp>

#include "common/enum_helpers.h"
#include "engine/placement/parket.h"
#include "engine/placement/patt.h"
#include "engine/placement/pigure.h"
#include "engine/placement/vari.h"
#include "model/ban.h"
#include "model/calendar.h"
#include "model/calendar_items.h"
#include "model/calendar_products.h"
#include "model/course.h"
#include "model/coursub.h"
#include "model/grade.h"
#include "model/elem.h"
#include "model/groups.h"
#include "model/res.h"
#include "model/teacher.h"
#include "tests/workspace/edit_ops_support.h"
#include "workspace/drop_map.h"
#include "workspace/engine_hand_move.h"

using namespace Qt::StringLiterals;

namespace rand_edit_ops {

int Weeks() { return GInst->FCalen ? GInst->FCalen->NUM_W() : 1; }
bool KindInCalendar(QType q) { return GInst->FCalen && GInst->FCalen->QArray_Checked()[q]; }
QString KindText(QType q) { return QTypeHelper::ToCHCHAR(q); }

const TDHour *PickWorkCell(TGenRandom &r) {
  return GInst->FCalen ? Pick(r, GInst->FCalen->WorkDHours()) : nullptr;
}
int DayOf(const TDHour *dh) { return dh->Day->Index; }
int HourOf(const TDHour *dh) { return dh->Hour->Index; }

QStringList AllNames() {
  QStringList names;
  const auto add = [&](const auto &list) {
    for (const auto *x : list) names << x->Name();
  };
  add(GInst->FCourses);
  add(GInst->FCoursubs);
  add(GInst->FBans);
  add(GInst->FBanGroups);
  add(GInst->FTeachers);
  add(GInst->FTeacherGroups);
  add(GInst->FReses);
  add(GInst->FGrades);
  add(GInst->FXiaos);
  return names;
}

QString TypedName(TEditWorld &W, TGenRandom &r, const QString &Stem) {
  if (r.Below(4) == 0) {
    const QStringList names = AllNames();
    if (!names.isEmpty()) return names[r.Below(static_cast<int>(names.size()))];
  }
  return Stem + QString::number(++W.Serial);
}

namespace {

// merge, split and plan copy must carry whole; and one past what any calendar's week
// holds, which the count edit refuses.
constexpr int KByteStep = 127;
constexpr int KPastAnyWeek = 12701;


QString WeeksText(const TWArray<int> &w) {
  QStringList parts;
  for (int i = 0; i < w.size(); ++i) parts << QString::number(w[i]);
  return parts.join(u'|');
}


// ---- weekly counts and runs (plan editor, its count dialog) ----

// A new weekly count as a user types it: small, past the task's own periods, about a
// byte's worth more, or past any week; for runs mostly what the single lessons allow
// (Singles: the single pieces of the week).
int WantedCount(TGenRandom &r, QType q, int run, int now, int singles) {
  if (run > 0 && r.Below(4) != 0) return std::max(0, now + r.Below(singles / run + 2) - r.Below(2));
  switch (r.Below(8)) {
  case 0: return r.Below(4);
  case 1: return school_gen::SlotsOfKind(q) + 1 + r.Below(4);  // past the task's own periods
  case 2: return now + 1 + r.Below(3);
  case 3: return std::max(0, now - 1 - r.Below(3));
  case 4: return now + KByteStep - r.Below(3);
  case 5: return now + KByteStep + 1 + r.Below(3);
  case 6: return r.Below(2) == 0 ? 0 : KPastAnyWeek + r.Below(3);
  default: return now + 1;
  }
}

// A weekly count (Run 0) or run count set to Wanted in the plan editor: through the
// pre-check, then the edit, as one settings step.
TEditResult CountEdit(TEditWorld &W, TElem *e, QType q, int run, const TWArray<int> &Wanted) {
  const TWTASInt now = run == 0 ? e->课节数()[q] : e->NOL()[q][run];
  TWArray<int> change = Wanted;
  for (int w = 0; w < change.size(); ++w) change[w] = Wanted[w] - now.Seprs[w];
  const QString what = u"%1 %2%3 %4 改为 %5"_s.arg(e->Title(), KindText(q), run == 0 ? u"课节数"_s : u"课%1连数"_s.arg(run),
                                                   WeeksText(now.Seprs), WeeksText(Wanted));
  return SettingsEdit(W, T数维项目::sw各班教学计划, [&] {
    const TWTASInt c = TWTASInt::Create(change);
    TError2 err;
    if (run == 0) {
      if (!e->MNTCheckBefore_一周课数Change(q, c, err)) return Refused(what, err);
      e->MNT_一周课数Change(q, c);
    } else {
      if (!e->MNTCheckBefore_非常节连数Change(q, run, c, err)) return Refused(what, err);
      e->MNT_非常节连数Change(q, run, c);
    }
    return Done(what);
  });
}

}  // namespace

TEditResult CountChange(TEditWorld &W, TGenRandom &r) {
  // Now and then an item of several classes: large counts there meet the split.
  std::vector<TElem *> combined;
  for (TElem *x : GInst->FElems)
    if (x->Bans().size() > 1) combined.push_back(x);
  TElem *e = !combined.empty() && r.Below(4) == 0 ? Pick(r, combined) : Pick(r, GInst->FElems);
  if (!e) return Idle();
  // Mostly a kind the calendar has; now and then any kind.
  std::vector<QType> kinds;
  for (QType k : AllQTypes)
    if (KindInCalendar(k) || r.Below(4) == 0) kinds.push_back(k);
  if (kinds.empty()) kinds.push_back(QType::正);
  const QType q = kinds[static_cast<size_t>(r.Below(static_cast<int>(kinds.size())))];
  const int run = r.Below(2) == 0 ? 0 : 2 + r.Below(3);
  const TWTASInt now = run == 0 ? e->课节数()[q] : e->NOL()[q][run];
  const int nw = now.Seprs.size();
  TWArray<int> wanted = now.Seprs;
  const bool perWeek = nw == 2 && r.Below(2) == 0;
  const TWTASInt singles = e->CalcWeekParkets(q, 1);
  const int same = WantedCount(r, q, run, now.Seprs[0], singles.Seprs[0]);
  bool any = false;
  for (int w = 0; w < nw; ++w) {
    const int want = perWeek ? WantedCount(r, q, run, now.Seprs[w], singles.Seprs[w]) : same;
    wanted[w] = want;
    any = any || want != now.Seprs[w];
  }
  // The editor makes no edit of an unchanged count: one more instead.
  if (!any)
    for (int w = 0; w < nw; ++w) wanted[w] = now.Seprs[w] + 1;
  return CountEdit(W, e, q, run, wanted);
}

// The count edit taken again and again by a byte's worth: the user's way towards what
// any calendar's week holds. Never drawn at random (it would swamp the other edits with
// pieces); the climb test takes it a hundred times over.
TEditResult CountClimb(TEditWorld &W, TGenRandom &r) {
  TElem *e = Pick(r, GInst->FElems);
  if (!e) return Idle();
  TWArray<int> wanted = e->课节数()[QType::正].Seprs;
  for (int w = 0; w < wanted.size(); ++w) wanted[w] += KByteStep;
  return CountEdit(W, e, QType::正, 0, wanted);
}

// ---- plan copy (the plan copy dialog: counts and runs of one item onto another) ----

TEditResult PlanCopy(TEditWorld &W, TGenRandom &r) {
  TElem *s = Pick(r, GInst->FElems);
  if (!s) return Idle();
  std::vector<TElem *> targets;
  for (TElem *e : GInst->FElems)
    if (e != s && e->Course() == s->Course()) targets.push_back(e);
  TElem *t = Pick(r, targets);
  if (!t) return Idle();
  const bool counts = r.Below(3) != 0;
  TMLLLArray<bool> runs{};
  for (int n = 2; n <= 4; ++n) runs[n] = r.Below(2) == 0;
  const QString what = u"%1 → %2"_s.arg(s->Title(), t->Title());
  return SettingsEdit(W, T数维项目::sw各班教学计划, [&] {
    TQWArray成败 countResults;
    TMLLLQWArray成败 runResults;
    const bool all = s->MNT_TryCopyFeatToAnother_一周节数连课次数(t, counts, runs, countResults, runResults);
    return Done(what + (all ? QString() : u"（部分未复制）"_s));
  });
}

// ---- combined classes (plan editor and combined-lessons editor) ----

TEditResult Merge(TEditWorld &W, TGenRandom &r) {
  TCourse *c = Pick(r, GInst->FCourses);
  if (!c) return Idle();
  std::vector<TElem *> singles;
  for (TElem *e : GInst->FElems)
    if (e->Course() == c && e->Bans().size() == 1) singles.push_back(e);
  if (singles.size() < 2) return Idle();
  std::vector<TElem *> items;
  const int k = 2 + r.Below(std::min<int>(2, static_cast<int>(singles.size()) - 1));
  while (static_cast<int>(items.size()) < k) {
    TElem *e = Pick(r, singles);
    if (std::find(items.begin(), items.end(), e) == items.end()) items.push_back(e);
  }
  QStringList names;
  for (const TElem *e : items) names << e->Title();
  const QString what = names.join(u" + "_s);
  return SettingsEdit(W, T数维项目::sw合班课, [&] {
    TError2 err;
    if (!TElem::MNTCheckBefore_合班课New(items, err)) return Refused(what, err);
    TElem::MNT_合班课New(items);
    return Done(what);
  });
}

TEditResult Split(TEditWorld &W, TGenRandom &r) {
  std::vector<TElem *> combined;
  for (TElem *e : GInst->FElems)
    if (e->Bans().size() > 1) combined.push_back(e);
  TElem *e = Pick(r, combined);
  if (!e) return Idle();
  const QString what = e->Title();
  return SettingsEdit(W, T数维项目::sw合班课, [&] {
    TError2 err;
    if (!TElem::MNTCheckBefore_合班课Del(e, err)) return Refused(what, err);
    TElem::MNT_合班课Del(e);
    return Done(what);
  });
}

// ---- combined-lesson patterns (组合关联 editor) ----

TEditResult XPattNew(TEditWorld &W, TGenRandom &r) {
  // The editor offers the regular kind and the kinds the calendar has.
  std::vector<QType> kinds;
  for (QType q : AllQTypes)
    if (q == QType::正 || KindInCalendar(q)) kinds.push_back(q);
  const QType q = kinds[static_cast<size_t>(r.Below(static_cast<int>(kinds.size())))];
  // The dialog reaches an item through a class column: items without classes are out of
  // its reach.
  std::vector<TElem *> withLessons;
  for (TElem *e : GInst->FElems)
    if (e->课节数()[q].Total > 0 && !e->Bans().empty()) withLessons.push_back(e);
  if (withLessons.empty()) return Idle();
  const int nw = Weeks();
  const int items = 1 + r.Below(3);
  // The link dialog lays the records out as class columns and block rows: one record a
  // class, week and row at most.
  struct TCell {
    const TBan *Ban;
    int W, H;
  };
  std::vector<TCell> taken;
  const auto free = [&](const TElem *e, int w, int h) {
    for (const TBan *b : e->Bans())
      for (const TCell &c : taken)
        if (c.Ban == b && c.W == w && c.H == h) return false;
    return true;
  };
  std::vector<PElean> records;
  QStringList parts;
  for (int i = 0; i < items; ++i) {
    TElem *e = Pick(r, withLessons);
    // Both weeks, or one week only (the odd or even row).
    const int mode = nw == 2 ? r.Below(3) : 0;
    const int rows = 1 + r.Below(2);
    for (int w = 0; w < nw; ++w) {
      if (mode != 0 && w != mode - 1) continue;
      for (int h = 0; h < rows; ++h) {
        if (h >= static_cast<int>(e->WAHArray_Elean()[w].size()) || !free(e, w, h)) continue;
        records.push_back(TElean::GetItem(e, w, h));
        for (const TBan *b : e->Bans()) taken.push_back({b, w, h});
      }
    }
    parts << u"%1[%2行 %3]"_s.arg(e->Title()).arg(rows).arg(mode == 0 ? u"每周"_s : mode == 1 ? u"单周"_s : u"双周"_s);
  }
  if (records.empty()) return Idle();
  const QString what = KindText(q) + u" "_s + parts.join(u" + "_s);
  return SettingsEdit(W, T数维项目::sw捆绑组合联排, [&] {
    TError2 err;
    TPatt *made = nullptr;
    if (!TPatt::MNT_XPattNew(q, records, err, made, 0)) return Refused(what, err);
    return Done(what);
  });
}

TEditResult XPattCopies(TEditWorld &W, TGenRandom &r) {
  TPatt *p = Pick(r, GInst->FXPatts);
  if (!p) return Idle();
  const bool inc = r.Below(3) != 0;
  const QString what = u"#%1 %2"_s.arg(p->GetIndex()).arg(inc ? u"+1"_s : u"-1"_s);
  return SettingsEdit(W, T数维项目::sw捆绑组合联排, [&] {
    TError2 err;
    if (!(inc ? p->MNT_XPattInc(1, err) : p->MNT_XPattDec(1, err))) return Refused(what, err);
    return Done(what);
  });
}

TEditResult XPattDel(TEditWorld &W, TGenRandom &r) {
  TPatt *p = Pick(r, GInst->FXPatts);
  if (!p) return Idle();
  const QString what = u"#%1"_s.arg(p->GetIndex());
  return SettingsEdit(W, T数维项目::sw捆绑组合联排, [&] {
    TPatt::MNT_XPattDel(p);
    return Done(what);
  });
}

// ---- items and entities (plan editor, basic editors) ----

TEditResult ItemNew(TEditWorld &W, TGenRandom &r) {
  TBan *b = Pick(r, GInst->FBans);
  TCourse *c = Pick(r, GInst->FCourses);
  if (!b || !c || b->CheckCourse(c)) return Idle();
  const QString what = c->Name() + u"("_s + b->Name() + u")"_s;
  return SettingsEdit(W, T数维项目::sw各班教学计划, [&] {
    TCoursub *sub = c->Subdivided() || c->Coursubs().empty() ? nullptr : c->Coursubs().front();
    TElem::MNT_单班课New(b, c, sub);
    return Done(what);
  });
}

TEditResult ItemDel(TEditWorld &W, TGenRandom &r) {
  TElem *e = Pick(r, GInst->FElems);
  if (!e) return Idle();
  const QString what = e->Title();
  return SettingsEdit(W, T数维项目::sw各班教学计划, [&] {
    TError2 err;
    if (!TElem::MNTCheckBefore_Del(e, err)) return Refused(what, err);
    TElem::MNT_Del(e);
    return Done(what);
  });
}

// ---- the timetable: arrangement, hand moves, locks ----

namespace {

QString PlacementsDoc() { return QString::fromStdString(GInst->SaveToJosn_PattsParkets().dump()); }
QString LocksDoc() { return QString::fromStdString(GInst->WriteToJosn_锁定信息().dump()); }

// The arrangement commands show the placements afterwards: the mask goes.
bool OpenSceneForTimetable(TEditWorld &W) {
  if (!EnsureSceneOpenedChecked(true)) return false;
  W.Views->FMasked = false;
  return true;
}

}  // namespace

// The arrangement commands: 全体自动排课 (every piece, the placed ones taken off first),
// 编排剩余课 (the waiting pieces, the others kept) and the custom one over chosen pieces.
// Large schools take the custom one over a few pieces, keeping a step short.
TEditResult Arrange(TEditWorld &W, TGenRandom &r) {
  if (GInst->FParkets.empty()) return Idle();
  if (!OpenSceneForTimetable(W)) return {TEditOutcome::Refused, u"排课现场未能打开"_s};
  constexpr size_t KMostPieces = 40;
  int mode = r.Below(3);
  if (mode == 0 && GInst->FParkets.size() > 3 * KMostPieces) mode = 2;
  if (mode == 1 && GInst->GetWaitingParkets().size() > KMostPieces) mode = 2;
  std::vector<TParket *> pieces = mode == 0 ? GInst->FParkets : GInst->GetWaitingParkets();
  if (mode == 2) {
    pieces.clear();
    for (size_t i = 0; i < KMostPieces / 2; ++i) {
      TParket *p = Pick(r, GInst->FParkets);
      if (std::find(pieces.begin(), pieces.end(), p) == pieces.end()) pieces.push_back(p);
    }
  }
  const bool unsettleFirst = mode != 1, moveOthers = mode == 0 || (mode == 2 && r.Below(2) == 0);
  const int passes = 1 + r.Below(2);
  const uint64_t seed = r.Next();
  GInst->FSOWSeedSource = [seed] { return seed; };
  const QString before = PlacementsDoc();
  if (unsettleFirst) {
    std::vector<TParket *> placed;
    for (TParket *p : pieces)
      if (p->GetSettled() && !p->FFixed) placed.push_back(p);
    GInst->SOWUnSettles(nullptr, placed);
  }
  GInst->SOWAutoArrange(nullptr, pieces, passes, moveOthers);
  W.Guider->MakeAfterNewOperation(TTaskOPKind::tozo课子批量自动, TTaskOPChange_课子批量自动{{before, PlacementsDoc()}});
  ++W.Recorded;
  if (GInst->FThescened) GInst->战阵收场();
  GInst->战阵开场();
  static const char16_t *const KModes[] = {u"全体", u"剩余", u"自定义"};
  return Done(u"%1 %2 pieces passes=%3"_s.arg(QString::fromUtf16(KModes[mode])).arg(pieces.size()).arg(passes));
}

TEditResult Unarrange(TEditWorld &W, TGenRandom &r) {
  if (!OpenSceneForTimetable(W)) return {TEditOutcome::Refused, u"排课现场未能打开"_s};
  std::vector<TParket *> pieces;
  for (TParket *p : GInst->FSettledParkets)
    if (r.Below(3) == 0) pieces.push_back(p);
  if (pieces.empty()) return Idle();
  const QString before = PlacementsDoc();
  GInst->SOWUnSettles(nullptr, pieces);
  W.Guider->MakeAfterNewOperation(TTaskOPKind::tozo课子批量撤排, TTaskOPChange_课子批量撤排{{before, PlacementsDoc()}});
  ++W.Recorded;
  return Done(u"%1 pieces"_s.arg(pieces.size()));
}

TEditResult HandMove(TEditWorld &W, TGenRandom &r) {
  TParket *p = Pick(r, GInst->FParkets);
  if (!p) return Idle();
  if (!OpenSceneForTimetable(W)) return {TEditOutcome::Refused, u"排课现场未能打开"_s};
  const QString what = u"#%1"_s.arg(p->FPatt->GetIndex());
  TEngineHandMove hand;
  if (!hand.Begin(p)) return {TEditOutcome::Refused, what};
  // The targets the drop map lets the piece go to: passable, no strict rule worsened.
  std::vector<TPosite *> targets;
  std::vector<TPosite *> all;
  if (p->FPatt->FPigure) all = p->FPatt->FPigure->FSOWMobilizedPosites;
  all.push_back(nullptr);
  for (TPosite *pos : all) {
    TDropCandidate c;
    if (hand.Candidate(p, pos, c) && c.Passable && !c.StrictWorsened) targets.push_back(pos);
  }
  if (targets.empty()) {
    hand.Cancel(p);
    return {TEditOutcome::Refused, what + u" 无处可去"_s};
  }
  TPosite *target = Pick(r, targets);
  TTaskOPChange_课子个别手动 change;
  change.jos.Before = PlacementsDoc();
  hand.Complete(p, target);
  change.jos.After = PlacementsDoc();
  W.Guider->MakeAfterNewOperation(TTaskOPKind::tozo课子个别手动, change);
  ++W.Recorded;
  return Done(what + (target ? u" 移动"_s : u" 撤下"_s));
}

TEditResult LockOrUnlock(TEditWorld &W, TGenRandom &r) {
  const bool lock = r.Below(2) == 0;
  std::vector<TParket *> pieces;
  for (TParket *p : GInst->FSettledParkets)
    if (p->FFixed != lock && r.Below(3) == 0) pieces.push_back(p);
  if (pieces.empty()) return Idle();
  const QString before = LocksDoc();
  for (TParket *p : pieces) lock ? p->Fix() : p->UnFix();
  const QString after = LocksDoc();
  if (lock) W.Guider->MakeAfterNewOperation(TTaskOPKind::tozo锁定, TTaskOPChange_锁定{{before, after}});
  else W.Guider->MakeAfterNewOperation(TTaskOPKind::tozo解锁, TTaskOPChange_解锁{{before, after}});
  ++W.Recorded;
  return Done(u"%1 %2 pieces"_s.arg(lock ? u"锁定"_s : u"解锁"_s).arg(pieces.size()));
}

// ---- undo and redo (the tab's back and forward buttons) ----

namespace {

TEditResult UndoRedo(TEditWorld &W, bool forward) {
  TTaskOpGuider &g = *W.Guider;
  if (forward ? !g.CheckCanGoForward() : !g.CheckCanGoBack()) return Idle();
  if (W.Views->Masked() && (GInst->FThescened || EnsureSceneOpenedChecked(false))) W.Views->FMasked = false;
  const int index = forward ? g.Cursor() : g.Cursor() - 1;
  const QString what = g.Operations()[static_cast<size_t>(index)].KindText();
  if (!(forward ? g.GoForward() : g.GoBack())) return {TEditOutcome::Refused, what};
  return Done(what);
}

}  // namespace

TEditResult Undo(TEditWorld &W, TGenRandom &) { return UndoRedo(W, false); }
TEditResult Redo(TEditWorld &W, TGenRandom &) { return UndoRedo(W, true); }

}  // namespace rand_edit_ops

const std::vector<TEditOp> &EditOps() {
  using namespace rand_edit_ops;
  static const std::vector<TEditOp> ops = {
      {"counts", 40, CountChange},
      {"plan-copy", 5, PlanCopy},
      {"merge", 5, Merge},
      {"split", 4, Split},
      {"xpatt-new", 6, XPattNew},
      {"xpatt-copies", 6, XPattCopies},
      {"xpatt-del", 2, XPattDel},
      {"item-new", 4, ItemNew},
      {"item-del", 2, ItemDel},
      {"class-new", 1, BanNew},
      {"class-del", 1, BanDel},
      {"subject-new", 1, CourseNew},
      {"subject-del", 1, CourseDel},
      {"teacher-new", 1, TeacherNew},
      {"teacher-del", 1, TeacherDel},
      {"venue-new", 1, ResNew},
      {"venue-del", 1, ResDel},
      {"arrange", 4, Arrange},
      {"unarrange", 3, Unarrange},
      {"hand-move", 8, HandMove},
      {"lock", 4, LockOrUnlock},
      {"undo", 8, Undo},
      {"redo", 3, Redo},
      {"count-climb", 0, CountClimb},
      {"item-teacher", 5, ItemTeacher},
      {"item-venue", 4, ItemVenue},
      {"item-subdivision", 2, ItemSubdivision},
      {"item-gate", 3, ItemGate},
      {"plan-copy-features", 3, PlanCopyFeatures},
      {"rename", 4, Rename},
      {"subject-settings", 4, SubjectSettings},
      {"subject-subdivision", 2, SubjectSubdivision},
      {"class-settings", 2, ClassSettings},
      {"teacher-settings", 2, TeacherSettings},
      {"venue-settings", 2, VenueSettings},
      {"group-new", 2, GroupNew},
      {"group-members", 3, GroupMembers},
      {"group-del", 1, GroupDel},
      {"delete-unplanned", 3, DeleteUnplanned},
      {"blocked", 4, Blocked},
      {"blocked-exception", 4, BlockedException},
      {"prearrange", 4, Prearrange},
      {"prearrange-exception", 3, PrearrangeException},
      {"exclusive-teachers", 3, ExclusiveTeachers},
      {"exclusive-subjects", 3, ExclusiveSubjects},
      {"distribution", 4, Distribution},
      {"rules", 3, RuleSettings},
  };
  return ops;
}

int EditOpIndex(const QString &Name) {
  const std::vector<TEditOp> &ops = EditOps();
  for (size_t i = 0; i < ops.size(); ++i)
    if (Name == QLatin1String(ops[i].Name)) return static_cast<int>(i);
  return -1;
}
