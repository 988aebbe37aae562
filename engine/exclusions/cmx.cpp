/*
 * Creates, stores and frees pairs of subjects that exclude each other within one class. A pair
 * links itself into the current task, the class's lists and the subjects' relation records when
 * constructed, and unlinks itself when destroyed. GInst->FCmxs is the master list: the writer
 * walks it and the free hook deletes from it until it is empty. The reader turns a JSON item into
 * a seed, repeats the constructor's checks with readable reasons, then constructs the pair.
 * Classes, their subject records and the rule catalogue have to be in place before reading.
 */
#include "engine/exclusions/cmx.h"

#include <QStringList>
#include <algorithm>
#include <nlohmann/json.hpp>

#include "common/list_utils.h"
#include "common/notifier.h"
#include "common/zo_fault.h"
#include "engine/rules/rules_class.h"
#include "model/ban.h"
#include "model/course.h"
#include "model/document_sections.h"
#include "model/inst.h"
#include "model/task_document.h"

using namespace Qt::StringLiterals;
using ojson = nlohmann::ordered_json;

namespace {

// Find yields the address of the stored pointer, hence the double indirection. Null means the
// class holds no record for the subject: the constructor refuses that, the destructor tolerates
// it.
TBan::TCourseAbout *AboutOf(TBan *Ban, const TCourse *Course) {
  TBan::TCourseAbout **p = Ban->FCourses_About.Find(Course);
  return p ? *p : nullptr;
}

bool HalfDayOrDayMode(QChar mode) { return mode == u'口' || mode == u'日'; }
}  // namespace

// The checks of each kind run before its first push_back. An exception leaves a constructor
// without running the destructor, so a pair that registered itself and then raised would leave
// dangling pointers in these lists.
TCmx::TCmx(const TSeedInfo &seedInfo)
    : FBan(seedInfo.Ban), FCmxk(seedInfo.Cmxk), FRG(seedInfo.RG) {
  FCourses[1] = seedInfo.Course1;
  FCourses[2] = seedInfo.Course2;
  const QString routine = u"TCmx.Create"_s;
  if (GInst == nullptr || FBan == nullptr || Course1() == nullptr || Course2() == nullptr ||
      Course1() == Course2())
    ZoRaise(routine);
  TBan::TCourseAbout *a1 = AboutOf(FBan, Course1());
  TBan::TCourseAbout *a2 = AboutOf(FBan, Course2());
  if (a1 == nullptr || a2 == nullptr) ZoRaise(routine);
  // This kind is directional: only Course2's record is tested and filled, under Course1. With
  // subjects A and B, the pair (A, B) is stored in B's record under A, and (B, A) in A's record
  // under B, so both orders can coexist while a second (A, B) raises.
  if (FCmxk == TCmxk::cmxk前后节次不相邻) {
    if (a2->mxCourses.Contains(Course1())) ZoRaise(routine);
    GInst->FCmxs.push_back(this);
    FBan->FCmx1s.push_back(this);
    a2->Cmx1s.push_back(this);
    a2->mxCourses.AddOrSetValue(Course1(), this);
  } else {
    // This kind is symmetric, so both records are tested and filled. An existing pair of either
    // kind and in either order blocks it: for a new (A, B), an adjacency pair (B, A) sits in A's
    // record under B and is caught by the first look-up.
    if (!HalfDayOrDayMode(FRG.Mode) || a1->mxCourses.Contains(Course2()) ||
        a2->mxCourses.Contains(Course1()))
      ZoRaise(routine);
    GInst->FCmxs.push_back(this);
    if (FRG.Mode == u'口') FBan->FCmx2s.push_back(this);
    else FBan->FCmx3s.push_back(this);
    FBan->FCmx23s.push_back(this);
    a1->Cmx23s.push_back(this);
    a1->mxCourses.AddOrSetValue(Course2(), this);
    a2->Cmx23s.push_back(this);
    a2->mxCourses.AddOrSetValue(Course1(), this);
  }
}

// FBan is dereferenced here, so a pair must be destroyed while its class still exists. Neither
// kind nor mode is consulted: the pair is erased from all four class lists, which still works if
// FRG.Mode was changed after construction.
TCmx::~TCmx() {
  // Entries are removed only where they point to this pair; a record that is already
  // gone has nothing to undo.
  auto leave = [this](TBan::TCourseAbout *a, const TCourse *other) {
    if (a == nullptr) return;
    EraseAll(a->Cmx1s, this);
    EraseAll(a->Cmx23s, this);
    // The identity test matters for adjacency pairs in both orders: when (A, B) is destroyed, A's
    // record may hold (B, A) under B, and that entry has to stay.
    if (TCmx **p = a->mxCourses.Find(other); p && *p == this) a->mxCourses.Remove(other);
  };
  leave(AboutOf(FBan, Course1()), Course2());
  leave(AboutOf(FBan, Course2()), Course1());
  EraseAll(FBan->FCmx23s, this);
  EraseAll(FBan->FCmx3s, this);
  EraseAll(FBan->FCmx2s, this);
  EraseAll(FBan->FCmx1s, this);
  if (GInst != nullptr) EraseAll(GInst->FCmxs, this);
}

// Leaves a12 untouched when the subject is not in the pair. The search starts at 1 because slot 0
// of FCourses is unused and null, and a null Course must not match it.
bool TCmx::CheckCourse(const TCourse *Course, T12 &a12) const {
  for (int i = 1; i <= 2; ++i) {
    if (FCourses[static_cast<size_t>(i)] == Course) {
      a12 = i;
      return true;
    }
  }
  return false;
}

T12 TCmx::Get12OfCourse(const TCourse *Course) const {
  T12 a12 = 0;
  if (!CheckCourse(Course, a12)) ZoRaise(u"TCmx.Get12OfCourse"_s);
  return a12;
}

int TCmx::GetKindCode() const {
  if (FCmxk == TCmxk::cmxk前后节次不相邻) return 1;
  if (FRG.Mode == u'口') return 2;
  if (FRG.Mode == u'日') return 3;
  // Reached only if the mode changed after construction, since the constructor admits no other
  // mode for this kind.
  ZoRaise(u"TCmx.GetKindCode"_s);
}

int TCmx::GetBanCmx2Index() const {
  auto it = std::find(FBan->FCmx2s.begin(), FBan->FCmx2s.end(), this);
  return it == FBan->FCmx2s.end() ? -1 : static_cast<int>(it - FBan->FCmx2s.begin());
}

int TCmx::GetBanCmx3Index() const {
  auto it = std::find(FBan->FCmx3s.begin(), FBan->FCmx3s.end(), this);
  return it == FBan->FCmx3s.end() ? -1 : static_cast<int>(it - FBan->FCmx3s.begin());
}

QString TCmx::CalcNameSSOfCourses() const { return Course1()->FName + u',' + Course2()->FName; }

const TRule &TCmx::GetRule(TCmxk Cmxk) {
  // The casts are needed because the conditional operator finds no common type for pointers to two
  // different derived classes.
  const TRule *rule = Cmxk == TCmxk::cmxk前后节次不相邻
                          ? static_cast<const TRule *>(GRU班级科目前后节次不相邻)
                          : static_cast<const TRule *>(GRU班级科目一天半天不相容);
  if (rule == nullptr) ZoRaise(u"TCmx.GetRule"_s);
  return *rule;
}

void TCmx::CreateItemsFromJosn(const ojson &joArray) {
  const QString routine = u"TCmx.CreateItemsFromJosn"_s;
  const QString where = u"Cmxs."_s;
  if (joArray.is_null()) return;
  if (!joArray.is_array()) TJosnRead::Refuse(routine, u"Cmxs"_s, u"不是数组"_s);
  QStringList dropped;
  const auto course = [](const QString &name) { return TCourse::GetItem(name); };
  TJosnRead::ForEachItem(joArray, u"Cmxs"_s, [&](const ojson &jo) {
    const QString banName = TJosnRead::Text(jo, u"Ban"_s, routine, where);
    if (banName.isEmpty()) return;
    TSeedInfo seed;
    seed.Ban = TJosnRead::Value(u"Ban"_s, banName, [&] { return TBan::GetItem(banName); });
    seed.Course1 = TJosnRead::TextTo(jo, u"Course1"_s, routine, course);
    seed.Course2 = TJosnRead::TextTo(jo, u"Course2"_s, routine, course);
    const ojson *ord = TJosnRead::Member(jo, u"CmxkOrd"_s, routine);
    if (ord == nullptr || !ord->is_number_integer() || ord->get<int64_t>() < 0 ||
        ord->get<int64_t>() > 1)
      TJosnRead::Refuse(routine, where + u"CmxkOrd"_s, u"不是 0 或 1"_s);
    // The number is the enumerator's position in TCmxk: 0 for adjacency, 1 for half-day or day.
    // Reordering the enum would change the meaning of stored documents.
    seed.Cmxk = static_cast<TCmxk>(ord->get<int64_t>());
    const QString pairTitle = banName + u'：' + seed.Course1->FName + u',' + seed.Course2->FName;
    // The gate text can be parsed only once the kind is known, because each kind's gate is written
    // in the notation of its own rule.
    seed.RG = TJosnRead::TextTo(jo, u"RG"_s, routine,
                                [&](const QString &t) { return TRuleGate::FNSTo(GetRule(seed.Cmxk), t, pairTitle); });
    // A subject that has left the class's plan costs only this item: it is noted for the warning
    // after the loop instead of being refused.
    if (!seed.Ban->CheckCourse(seed.Course1) || !seed.Ban->CheckCourse(seed.Course2)) {
      dropped.append(pairTitle);
      return;
    }
    // What the constructor refuses as its caller's fault, refused with the reason.
    const QString course2 = seed.Course2->FName;
    if (seed.Course1 == seed.Course2) TJosnRead::RefuseValue(u"Course2"_s, course2, u"与 \"Course1\" 是同一科目"_s);
    const TBan::TCourseAbout *a1 = AboutOf(seed.Ban, seed.Course1), *a2 = AboutOf(seed.Ban, seed.Course2);
    const bool adjacent = seed.Cmxk == TCmxk::cmxk前后节次不相邻;
    // Same asymmetry as in the constructor: for adjacency only Course2's record counts, so the
    // reversed pair is accepted from the document as well.
    if (a2->mxCourses.Contains(seed.Course1) || (!adjacent && a1->mxCourses.Contains(seed.Course2)))
      TJosnRead::RefuseValue(u"Course2"_s, course2,
                             u"班级“%1”的科目“%2”与“%3”前面已有互斥设置，同一对科目只能设置一次"_s.arg(
                                 banName, seed.Course1->FName, course2));
    if (!adjacent && !HalfDayOrDayMode(seed.RG.Mode))
      TJosnRead::RefuseValue(u"RG"_s, TJosnRead::Text(jo, u"RG"_s, routine, where),
                             u"一天半天不相容的设置须选“口”（半天）或“日”（一天）"_s);
    // The pointer is not lost: the constructor enters the pair in GInst->FCmxs, from which it is
    // later deleted.
    new TCmx(seed);
  });
  if (dropped.isEmpty()) return;
  // A requirement is being lost: say which.
  const QString text = u"以下班级互斥科目要求所涉科目已不在该班的教学计划中，未予载入：\n"_s +
                       dropped.join(u'\n');
  qWarning("%s", qUtf8Printable(text));
  GetNotifier().Notify(TNotifyKind::Warning, u"警告"_s, text);
}

// Without a task the result is an empty array, not null. Writing a pair needs the rule catalogue,
// because GetRule supplies the notation for its gate.
void TCmx::WriteItemsToJosnArray(ojson &joArray) {
  joArray = ojson::array();
  if (GInst == nullptr) return;
  for (const TCmx *cmx : GInst->FCmxs) {
    ojson jo = ojson::object();
    jo["Ban"] = cmx->FBan->FName.toStdString();
    jo["Course1"] = cmx->Course1()->FName.toStdString();
    jo["Course2"] = cmx->Course2()->FName.toStdString();
    jo["CmxkOrd"] = static_cast<int>(cmx->FCmxk);
    jo["RG"] = cmx->FRG.ToFNS(GetRule(cmx->FCmxk)).toStdString();
    joArray.push_back(std::move(jo));
  }
}

namespace {

// Each delete makes the destructor erase the pair from FCmxs, which is what shortens the list and
// ends the loop. A range-based loop would have its iterators invalidated by that erasure.
void FreeCmxs() noexcept {
  if (GInst == nullptr) return;
  while (!GInst->FCmxs.empty()) delete GInst->FCmxs.back();
}

}  // namespace

void RegisterDocSectionCmxs() {
  TDocSectionHooks hooks;
  hooks.Write = [](ojson &value) { TCmx::WriteItemsToJosnArray(value); };
  hooks.Read = [](const ojson &value) { TCmx::CreateItemsFromJosn(value); };
  hooks.Free = [] { FreeCmxs(); };
  RegisterDocSection(TDocSection::Cmxs, std::move(hooks));
}
