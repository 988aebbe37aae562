/*
 * Maintains the ordered pairs of subjects that may not follow one another, whatever the class. A
 * pair is reachable three ways: through the task's list, from the earlier subject by the later
 * one, and from the later subject by the earlier one. Constructor and destructor keep these three
 * in step. The section hooks create pairs from JSON, write them from the task's list and delete
 * them through it.
 */
#include "engine/exclusions/course_pair.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "common/zo_fault.h"
#include "model/course.h"
#include "model/document_sections.h"
#include "model/inst.h"
#include "model/task_document.h"

using namespace Qt::StringLiterals;
using ojson = nlohmann::ordered_json;

T前后节互斥科目对::T前后节互斥科目对(const TSeedInfo &seedInfo)
    : F前科(seedInfo.前科), F后科(seedInfo.后科) {
  T前后节互斥科目对 *existing = nullptr;
  // The null tests come first because the look-ups after them dereference both subjects. Order
  // counts: (A, B) is stored in A's F后节排斥科目s and B's F前节排斥科目s, (B, A) in the other two maps, so
  // both can exist.
  if (GInst == nullptr || F前科 == nullptr || F后科 == nullptr ||
      F前科->F后节排斥科目s.Contains(F后科) || F后科->F前节排斥科目s.Contains(F前科) ||
      FindItem(F前科, F后科, existing))
    ZoRaise(u"T前后节互斥科目对.Create"_s);
  GInst->F前后节互斥科目对s.push_back(this);
  F前科->F后节排斥科目s.AddOrSetValue(F后科, this);
  F后科->F前节排斥科目s.AddOrSetValue(F前科, this);
}

// Both subjects are dereferenced, so a pair must be destroyed before either of its subjects.
T前后节互斥科目对::~T前后节互斥科目对() {
  // Only entries that still point to this pair are removed.
  if (auto *p = F前科->F后节排斥科目s.Find(F后科); p && *p == this) F前科->F后节排斥科目s.Remove(F后科);
  if (auto *p = F后科->F前节排斥科目s.Find(F前科); p && *p == this) F后科->F前节排斥科目s.Remove(F前科);
  if (GInst != nullptr) {
    auto &list = GInst->F前后节互斥科目对s;
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
  }
}

// Scans the task's list from the front. aItem is written only on a match and keeps its old value
// otherwise.
bool T前后节互斥科目对::FindItem(const TCourse *Course1, const TCourse *Course2,
                                T前后节互斥科目对 *&aItem) {
  if (GInst == nullptr) return false;
  for (T前后节互斥科目对 *p : GInst->F前后节互斥科目对s) {
    if (p->CheckMatch(Course1, Course2)) {
      aItem = p;
      return true;
    }
  }
  return false;
}

void T前后节互斥科目对::CreateItemsFromJosn(const ojson &joArray) {
  const QString routine = u"T前后节互斥科目对.CreateItemsFromJosn"_s;
  const QString where = u"前后节互斥科目对s."_s;
  if (joArray.is_null()) return;
  if (!joArray.is_array()) TJosnRead::Refuse(routine, u"前后节互斥科目对s"_s, u"不是数组"_s);
  const auto course = [](const QString &name) { return TCourse::GetItem(name); };
  TJosnRead::ForEachItem(joArray, u"前后节互斥科目对s"_s, [&](const ojson &jo) {
    TCourse *a = TJosnRead::TextTo(jo, u"前科"_s, routine, course);
    TCourse *b = TJosnRead::TextTo(jo, u"后科"_s, routine, course);
    T前后节互斥科目对 *existing = nullptr;
    // These are the constructor's duplicate tests, made first so that the refusal can name both
    // subjects instead of only the routine.
    if (a->F后节排斥科目s.Contains(b) || b->F前节排斥科目s.Contains(a) || FindItem(a, b, existing))
      TJosnRead::RefuseValue(u"后科"_s, b->FName, u"科目对“%1”“%2”前面已有，同一对科目只能设置一次"_s.arg(a->FName, b->FName));
    new T前后节互斥科目对(TSeedInfo::Create(a, b));
  });
}

void T前后节互斥科目对::WriteItemsToJosnArray(ojson &joArray) {
  joArray = ojson::array();
  if (GInst == nullptr) return;
  for (const T前后节互斥科目对 *p : GInst->F前后节互斥科目对s) {
    ojson jo = ojson::object();
    jo["前科"] = p->F前科->FName.toStdString();
    jo["后科"] = p->F后科->FName.toStdString();
    joArray.push_back(std::move(jo));
  }
}

namespace {

// The destructor takes the pair out of the list, so each delete shortens it and the loop ends.
void FreePairs() noexcept {
  if (GInst == nullptr) return;
  while (!GInst->F前后节互斥科目对s.empty()) delete GInst->F前后节互斥科目对s.back();
}

}  // namespace

void RegisterDocSection前后节互斥科目对s() {
  TDocSectionHooks hooks;
  hooks.Write = [](ojson &value) { T前后节互斥科目对::WriteItemsToJosnArray(value); };
  hooks.Read = [](const ojson &value) { T前后节互斥科目对::CreateItemsFromJosn(value); };
  hooks.Free = [] { FreePairs(); };
  RegisterDocSection(TDocSection::前后节互斥科目对s, std::move(hooks));
}
