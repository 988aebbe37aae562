/*
 * Keeps the two shared name spaces of a task, one for classes and class groups, one for teachers
 * and teacher groups, and holds the name checks and limit-gate edits used around them. An entry
 * sits both in an ordered list and in a hash keyed by name, and its own key copy ties the two
 * together, so constructing, re-keying and destroying an entry must keep all three in step. Names
 * are checked first and turned into a raised refusal or a message afterwards. The gate functions
 * change a gate in place and return whether anything changed.
 */
#include "model/entity.h"

#include "common/error2.h"
#include "common/name_checks.h"
#include "common/notifier.h"
#include "engine/grids/grid_shape.h"
#include "engine/grids/level_grid_ext.h"
#include "model/inst.h"

using namespace Qt::StringLiterals;

TInst &EntityTask(const QString &routine) {
  if (!GInst) ZoRaise(routine);
  return *GInst;
}

const TRule &GateRule(const TRule *rule, const QString &routine) {
  if (!rule) ZoRaise(routine);
  return *rule;
}

TNameCheck CheckEntityName(const QString &name, int minWeight, int maxWeight, bool refuseLeadingDigit) {
  if (name.isEmpty()) return TNameCheck::Empty;
  TNativeCharKind first = TNativeCharKind::Ideograph;
  int weight = 0;
  if (!CheckNativeChars(name, first, weight)) return TNameCheck::BadChars;
  if (weight < minWeight || weight > maxWeight) return TNameCheck::Length;
  // Tested last, so a name that is both out of range and led by a digit is reported as Length.
  if (refuseLeadingDigit && first == TNativeCharKind::Digit) return TNameCheck::LeadingDigit;
  return TNameCheck::Ok;
}

QString TypedNameRefusal(const QString &Reason, const QString &Noun) {
  // One arg call fills both %1 markers with the noun.
  return Reason.isEmpty() ? u"%1名称不得为空，请输入%1名称！"_s.arg(Noun) : Reason;
}

void RefuseReadName(const QString &routine, const QString &name, const QString &reason) {
  QString why = reason;
  if (why.isEmpty()) why = name.isEmpty() ? u"不得为空"_s : u"不合命名规则"_s;
  ZoRaise(routine + u": 名称 \""_s + EchoValue(name) + u"\" "_s + why);
}

void RefuseReadNameTaken(const QString &routine, const QString &name) {
  RefuseReadName(routine, name, u"与前面的项重名，名称不能重复"_s);
}

void CheckReadName(TNameCheck check, const QString &name, const QString &routine) {
  switch (check) {
    case TNameCheck::Ok: return;
    case TNameCheck::Empty: RefuseReadName(routine, name, u"不得为空"_s);
    case TNameCheck::BadChars: RefuseReadName(routine, name, u"不得包含中英文及数字之外的非法字符"_s);
    case TNameCheck::Length: RefuseReadName(routine, name, u"过长"_s);
    case TNameCheck::LeadingDigit: RefuseReadName(routine, name, u"开头不得为数字"_s);
  }
  // Reached only by a value outside the enumerators; the cases above cannot fall through, because
  // RefuseReadName never returns.
  RefuseReadName(routine, name, QString());
}

void ForgetSpecifiedCourse(TRG日节警戒表Ext &grid, TCourse *Course) {
  // A subject without an entry leaves the grid untouched and spares the scan over all its cells.
  if (!grid.FindSpecified(Course)) return;
  const TGridShape &s = grid.Shape();
  for (int d = 0; d < s.D; ++d)
    for (int h = 0; h < s.H; ++h)
      if (grid.CourseDHGet(Course, d, h) != EType::eNull) grid.CourseDHSet(Course, d, h, EType::eNull);
}

// ---- TBanX ----

TBanX::TBanX(TBan *ban, const QString &name) : FBan(ban) { Register(name); }
TBanX::TBanX(TBanGroup *group, const QString &name) : FBanGroup(group) { Register(name); }

void TBanX::Register(const QString &name) {
  TInst &t = EntityTask(u"TBanX.Create"_s);
  // Checked before the list is touched: a constructor that raises gets no destructor call, so an
  // entry already appended would stay behind as a dangling pointer.
  if (t.FNames_BanX.contains(name)) ZoRaise(u"TBanX.Create"_s);
  t.FBanXs.push_back(this);
  t.FNames_BanX.insert(name, this);
  FKey = name;
}

TBanX::~TBanX() {
  // An entry may be destroyed when no task is current; there is then nothing to unregister from.
  if (!GInst) return;
  auto it = GInst->FNames_BanX.find(FKey);
  // The key is erased only while it still maps to this entry, so another entry's registration is
  // never removed.
  if (it != GInst->FNames_BanX.end() && it.value() == this) GInst->FNames_BanX.erase(it);
  RemoveFromList(GInst->FBanXs, this);
}

void TBanX::ReKey(const QString &name) {
  // Without this return the entry would find its own key below and raise it as taken.
  if (name == FKey) return;
  TInst &t = EntityTask(u"TBanX.ReKey"_s);
  if (t.FNames_BanX.contains(name)) ZoRaise(u"TBanX.ReKey"_s);
  t.FNames_BanX.remove(FKey);
  t.FNames_BanX.insert(name, this);
  FKey = name;
}

bool TBanX::FindItem(const QString &Name, TBanX *&aItem) {
  TInst &t = EntityTask(u"TBanX.FindItem"_s);
  auto it = t.FNames_BanX.constFind(Name);
  // On a miss aItem keeps the caller's value, so only the result tells whether it was set.
  if (it == t.FNames_BanX.constEnd()) return false;
  aItem = it.value();
  return true;
}

bool TBanX::CheckNameFree(const QString &Name, const TBanX *self) {
  TBanX *x = nullptr;
  return !FindItem(Name, x) || x == self;
}

// ---- TTeacherX ----

TTeacherX::TTeacherX(TTeacher *teacher, const QString &name) : FTeacher(teacher) { Register(name); }
TTeacherX::TTeacherX(TTeacherGroup *group, const QString &name) : FTeacherGroup(group) { Register(name); }

void TTeacherX::Register(const QString &name) {
  TInst &t = EntityTask(u"TTeacherX.Create"_s);
  if (t.FNames_TeacherX.contains(name)) ZoRaise(u"TTeacherX.Create"_s);
  t.FTeacherXs.push_back(this);
  t.FNames_TeacherX.insert(name, this);
  FKey = name;
}

TTeacherX::~TTeacherX() {
  if (!GInst) return;
  auto it = GInst->FNames_TeacherX.find(FKey);
  if (it != GInst->FNames_TeacherX.end() && it.value() == this) GInst->FNames_TeacherX.erase(it);
  RemoveFromList(GInst->FTeacherXs, this);
}

void TTeacherX::ReKey(const QString &name) {
  if (name == FKey) return;
  // Both checks come before the removal, so a raise leaves the entry reachable under its old key.
  TInst &t = EntityTask(u"TTeacherX.ReKey"_s);
  if (t.FNames_TeacherX.contains(name)) ZoRaise(u"TTeacherX.ReKey"_s);
  t.FNames_TeacherX.remove(FKey);
  t.FNames_TeacherX.insert(name, this);
  FKey = name;
}

bool TTeacherX::FindItem(const QString &Name, TTeacherX *&aItem) {
  TInst &t = EntityTask(u"TTeacherX.FindItem"_s);
  auto it = t.FNames_TeacherX.constFind(Name);
  if (it == t.FNames_TeacherX.constEnd()) return false;
  aItem = it.value();
  return true;
}

bool TTeacherX::CheckNameFree(const QString &Name, const TTeacherX *self) {
  TTeacherX *x = nullptr;
  // With self null, a name that is found counts as taken, since a registered entry is never null.
  return !FindItem(Name, x) || x == self;
}

// ---- gate trio ----

bool GateTrioG(TRuleGate &rg) {
  if (!rg.Enabled()) return false;
  // NWant and Mode stay as they were; only the level marks the gate as off.
  rg.Level = EType::G;
  return true;
}

bool GateTrioSet(TRuleGate &rg, int Int2) {
  // Both limits set here (classes of a subject at one time, uses of a venue) divide the
  // count by the limit.
  if (Int2 < 1) {
    GetNotifier().Notify(TNotifyKind::Info, u"提示"_s, u"上限须至少为 1！"_s);
    return false;
  }
  // An off gate is switched on even if NWant already holds the number: off with 3, setting 3 gives
  // Y and true, and setting 3 again gives false. A gate that is on keeps its level, so R with 3
  // set to 5 stays R.
  if (!rg.Enabled()) {
    rg.Level = EType::Y;
    rg.Mode = u' ';
  } else if (Int2 == rg.NWantAsInteger()) {
    return false;
  }
  rg.NWant = static_cast<float>(Int2);
  return true;
}

bool GateTrioYR(TRuleGate &rg, TYR yr) {
  if (!rg.Enabled()) {
    GetNotifier().Notify(TNotifyKind::Info, u"提示"_s, u"请先设置上限！"_s);
    return false;
  }
  if (yr == rg.Level) return false;
  rg.Level = yr;
  return true;
}
