#pragma once
// What every entity of a task shares: the shared name spaces of classes and class
// groups (TBanX) and of teachers and teacher groups (TTeacherX), the insertion-ordered
// object maps the entities keep, name validation, highlight-map bookkeeping and the
// look-up helpers behind each kind's GetItem/ToItemArray/ToNameSS family.
//
// Entities never hold their task: everything here works on GInst.
#include <QHash>
#include <QString>
#include <QStringList>
#include <algorithm>
#include <utility>
#include <vector>

#include "common/calendar_arrays.h"
#include "common/list_utils.h"
#include "common/rule_gate.h"
#include "common/enums.h"
#include "common/zo_fault.h"
#include "engine/engine_contract.h"

class TBan;
class TBanGroup;
class TCourse;
class TRG日节警戒表Ext;
class TTeacher;
class TTeacherGroup;
class TRule;

// A colour 0x00BBGGRR; 0 means none.
using TColor = int;

// Per lesson kind, the placement patterns that involve an entity (members not owned).
using TQPattLists = TQArray<std::vector<TPatt *>>;

// A map from object to value that enumerates in insertion order, so that what is
// written from it does not depend on addresses. Small: look-ups are linear.
template <class K, class V>
class TObjMap {
public:
  using Item = std::pair<K *, V>;

  int Count() const { return static_cast<int>(FItems.size()); }
  bool IsEmpty() const { return FItems.empty(); }
  bool Contains(const K *k) const { return Find(k) != nullptr; }
  V *Find(const K *k) {
    for (Item &i : FItems)
      if (i.first == k) return &i.second;
    return nullptr;
  }
  const V *Find(const K *k) const {
    for (const Item &i : FItems)
      if (i.first == k) return &i.second;
    return nullptr;
  }
  bool TryGetValue(const K *k, V &v) const {
    const V *p = Find(k);
    if (p) v = *p;
    return p != nullptr;
  }
  // Adds, or replaces the value of a present key (keeping its place).
  void AddOrSetValue(K *k, const V &v) {
    if (V *p = Find(k)) *p = v;
    else FItems.emplace_back(k, v);
  }
  // False when absent.
  bool Remove(const K *k) {
    auto it = std::find_if(FItems.begin(), FItems.end(), [k](const Item &i) { return i.first == k; });
    if (it == FItems.end()) return false;
    FItems.erase(it);
    return true;
  }
  void Clear() { FItems.clear(); }
  std::vector<K *> Keys() const {
    std::vector<K *> r;
    r.reserve(FItems.size());
    for (const Item &i : FItems) r.push_back(i.first);
    return r;
  }
  auto begin() { return FItems.begin(); }
  auto end() { return FItems.end(); }
  auto begin() const { return FItems.begin(); }
  auto end() const { return FItems.end(); }

private:
  std::vector<Item> FItems;
};

// The entry of a class or class group in their shared name space. Constructing it
// appends it to GInst.FBanXs and keys it in FNames_BanX; destroying it undoes both.
class TBanX {
public:
  // A name already in the space raises "TBanX.Create" before anything is registered.
  TBanX(TBan *ban, const QString &name);
  TBanX(TBanGroup *group, const QString &name);
  ~TBanX();
  TBanX(const TBanX &) = delete;
  TBanX &operator=(const TBanX &) = delete;

  QChar KindChar() const { return FBan ? u'个' : u'组'; }
  TBan *AsBan() const { return FBan; }
  TBanGroup *AsBanGroup() const { return FBanGroup; }
  const QString &Key() const { return FKey; }
  // Re-keys the entry; a name taken by another entry raises "TBanX.ReKey".
  void ReKey(const QString &name);

  static bool FindItem(const QString &Name, TBanX *&aItem);
  // Whether the name is free in the space, or held by self.
  static bool CheckNameFree(const QString &Name, const TBanX *self = nullptr);

private:
  void Register(const QString &name);
  TBan *FBan = nullptr;
  TBanGroup *FBanGroup = nullptr;
  QString FKey;
};

// The entry of a teacher or teacher group in their shared name space.
class TTeacherX {
public:
  // A name already in the space raises "TTeacherX.Create" before anything is registered.
  TTeacherX(TTeacher *teacher, const QString &name);
  TTeacherX(TTeacherGroup *group, const QString &name);
  ~TTeacherX();
  TTeacherX(const TTeacherX &) = delete;
  TTeacherX &operator=(const TTeacherX &) = delete;

  QChar KindChar() const { return FTeacher ? u'个' : u'组'; }
  TTeacher *AsTeacher() const { return FTeacher; }
  TTeacherGroup *AsTeacherGroup() const { return FTeacherGroup; }
  const QString &Key() const { return FKey; }
  // Re-keys the entry; a name taken by another entry raises "TTeacherX.ReKey".
  void ReKey(const QString &name);

  static bool FindItem(const QString &Name, TTeacherX *&aItem);
  static bool CheckNameFree(const QString &Name, const TTeacherX *self = nullptr);

private:
  void Register(const QString &name);
  TTeacher *FTeacher = nullptr;
  TTeacherGroup *FTeacherGroup = nullptr;
  QString FKey;
};

// Name rules shared by the kinds: not empty, only ASCII letters and digits and CJK
// ideographs U+4E00..U+9FA5, weighted length (ideograph 2, other 1) within
// minWeight..maxWeight. The result says which rule failed.
enum class TNameCheck { Ok, Empty, BadChars, Length, LeadingDigit };
TNameCheck CheckEntityName(const QString &name, int minWeight, int maxWeight, bool refuseLeadingDigit);

// The refusal of a name typed in an editor: the kind's own reason, or for an empty name,
// which the kinds' name checks leave without one, that it must be given. Noun: "科目".
QString TypedNameRefusal(const QString &Reason, const QString &Noun);

// Names read from documents and from the wizard keep the rules of typed names: the grid
// notation has no escaping, so a name holding one of its separators would not read back.
// RefuseReadName raises "<routine>: 名称 "<name>" <reason>" (an empty reason becomes the
// generic one of the name); CheckReadName raises it for a failed check.
[[noreturn]] void RefuseReadName(const QString &routine, const QString &name, const QString &reason);
// A name read a second time: the kind's constructor would refuse it as its caller's fault.
[[noreturn]] void RefuseReadNameTaken(const QString &routine, const QString &name);
void CheckReadName(TNameCheck check, const QString &name, const QString &routine);

// Removes every cell a subject specifies in a run-block table, and so its entry: a class
// or class group that loses the subject, or a subject being deleted.
void ForgetSpecifiedCourse(TRG日节警戒表Ext &grid, TCourse *Course);

// The current task; raises the routine's fault when there is none.
class TInst;
TInst &EntityTask(const QString &routine);

// The rule object behind a gate's notation; raises the routine's fault when the rule
// catalogue has not been started.
const TRule &GateRule(const TRule *rule, const QString &routine);

// Position of p in a list, -1 when absent.
template <class T>
int IndexInList(const std::vector<T *> &list, const T *p) {
  auto it = std::find(list.begin(), list.end(), p);
  return it == list.end() ? -1 : static_cast<int>(it - list.begin());
}

// Removes p, which stands once in the list; false when absent. Searched from both ends:
// a task frees its lists last first, and would otherwise take quadratic time to close.
template <class T>
bool RemoveFromList(std::vector<T *> &list, const T *p) {
  return RemoveOneNearEnds(list, p);
}

// Name look-up in one of the task's name maps; a missing name raises routine.
template <class T>
T *GetNamed(const QHash<QString, T *> &names, const QString &name, const QString &routine) {
  auto it = names.constFind(name);
  if (it == names.constEnd()) ZoRaise(routine);
  return it.value();
}

// Names of entities (anything with Name()) joined or listed, in the given order.
template <class Range>
QStringList EntityNameList(const Range &items) {
  QStringList r;
  for (const auto *e : items) r.append(e->Name());
  return r;
}
template <class Range>
QString EntityNameSS(const Range &items, QChar separator) {
  return EntityNameList(items).join(separator);
}

// Swaps the entity with its neighbour in its list; nothing at either end.
template <class T>
void MoveInList(std::vector<T *> &list, const T *p, int direction) {
  const int i = IndexInList(list, p);
  if (i < 0) return;
  const int j = i + direction;
  if (j < 0 || j >= static_cast<int>(list.size())) return;
  std::swap(list[static_cast<size_t>(i)], list[static_cast<size_t>(j)]);
}

// The trio of a numeric limit gate (capacity of a venue, classes of a subject at one
// time). G: switches the gate off, false when it was off. Set: stores the number,
// switching an off gate on at level Y with mode ' '; false when on with that number,
// and false with "上限须至少为 1！" (caption "提示") for a number below 1, which the
// rules divide by. YR: sets the level Y or R; on an off gate tells the user "请先设置上限！" (caption
// "提示") and returns false; false when the level is already yr.
bool GateTrioG(TRuleGate &rg);
bool GateTrioSet(TRuleGate &rg, int Int2);
bool GateTrioYR(TRuleGate &rg, TYR yr);

// Registers the document sections of the units here ("Xiaos", "Grades",
// "Courses", "Coursubs", "TeacherGroups", "BanGroups", "Reses"); called by
// RegisterStandardDocSections.
void RegisterEntityDocSections();
