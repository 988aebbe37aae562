// Merging single-class plan items into one combined item (合班课) and splitting it
// again. The old items are freed and new ones created; the classes keep the subject
// throughout, so what they hold per subject outlives the swap of items: the
// distributions drop the old items and register the new, and the classes' exclusive
// pairs and own run-block entries of the subject, and their groups' entries, are kept.
#include "common/list_utils.h"
#include "engine/exclusions/cmx.h"
#include "engine/grids/level_grid_ext.h"
#include "model/ban.h"
#include "model/course.h"
#include "model/edit_guard.h"
#include "model/elem.h"
#include "model/entity_room.h"
#include "model/groups.h"
#include "model/inst.h"
#include "model/teacher.h"

using namespace Qt::StringLiterals;

namespace elem_merge {

// What the classes of the old items hold for the subject and would lose when the old
// items' relation records go, and the teachers' exceptions in the groups they leave with
// the old items and join again with the new. Capture before the first old item is freed;
// Restore once every new item exists.
class TSubjectKeep {
public:
  TSubjectKeep(const std::vector<TBan *> &Bans, TCourse *Course) : FCourse(Course) {
    for (TCmx *x : GInst->FCmxs)
      if (CheckObjectInArray(x->FBan, Bans) && (x->Course1() == Course || x->Course2() == Course))
        FPairs.push_back({x->FBan, x->Course1(), x->Course2(), x->FCmxk, x->FRG});
    for (TBan *b : Bans) {
      TRunBlocks r{b, {}};
      for (int l = 1; l <= 4; ++l) r.Fns[l] = b->FRG指定时间不排节连个设[l]->SaveToFNS_CourseSpecifiedDHs(Course);
      FBlocks.push_back(r);
      // One extra count per class and group while the items are swapped, so that no
      // group forgets the subject's run-block entries on the way.
      for (TBanGroup *g : b->FBanGroups) {
        g->IncCourse(Course);
        FPinned.push_back(g);
      }
    }
  }

  void Restore() {
    for (TBanGroup *g : FPinned) g->DecCourse(FCourse);
    FPinned.clear();
    for (const TRunBlocks &r : FBlocks)
      for (int l = 1; l <= 4; ++l)
        if (!r.Fns[l].isEmpty()) r.Ban->FRG指定时间不排节连个设[l]->ReadFromFNS_CourseSpecifiedDHs(FCourse, r.Fns[l]);
    for (const TCmx::TSeedInfo &s : FPairs)
      if (s.Ban->CheckCourse(s.Course1) && s.Ban->CheckCourse(s.Course2)) new TCmx(s);
  }

private:
  struct TRunBlocks {
    TBan *Ban;
    TLLLArray<QString> Fns;  // the subject's own entries per run length, empty for none
  };
  TTeacherGroupLeavesHeld FLeaves;  // ends with the swap, when every new item exists
  TCourse *FCourse;
  std::vector<TCmx::TSeedInfo> FPairs;
  std::vector<TRunBlocks> FBlocks;
  std::vector<TBanGroup *> FPinned;
};

int SeedNeedOf(const TElem::TSeedInfo &seed, const TRes *Res) {
  for (const auto &n : seed.ResNeeds)
    if (n.first == Res) return n.second;
  return 0;
}

bool SameWeekCounts(const TWTASInt &a, const TWTASInt &b) {
  return a.Total == b.Total && a.Seprs == b.Seprs;
}

}  // namespace elem_merge

using namespace elem_merge;

bool TElem::MNT_CheckLikeAnother(const TElem *another, TError2 &err) const {
  // Two items without subdivision are alike only in the same subject: the combined item
  // takes the first one's subject for every class.
  if (FCoursub != another->FCoursub || FCourse != another->FCourse) {
    err.SetKeynote(u"科目不一致!"_s);
    return false;
  }
  if (!TTeacher::CheckTwoListSame(FTeachers, another->FTeachers)) {
    err.SetKeynote(u"教师不一致!"_s);
    return false;
  }
  for (QType q : AllQTypes)
    if (!SameWeekCounts(F课节数[q], another->F课节数[q])) {
      err.SetKeynote(u"一周节数不一致!"_s);
      return false;
    }
  for (QType q : AllQTypes)
    for (int l = 2; l <= 4; ++l)
      if (!SameWeekCounts(FNol[q][l], another->FNol[q][l])) {
        err.SetKeynote(u"连课设置不一致!"_s);
        return false;
      }
  return true;
}

bool TElem::MNT_CheckItemsLike(const std::vector<TElem *> &Items, TError2 &err) {
  for (size_t i = 1; i < Items.size(); ++i)
    if (!Items.front()->MNT_CheckLikeAnother(Items[i], err)) return false;
  return true;
}

bool TElem::MNTCheckBefore_合班课New(const std::vector<TElem *> &单班ElemsBefore, TError2 &err) {
  if (!MNT_CheckItemsLike(单班ElemsBefore, err)) return false;
  for (const TElem *e : 单班ElemsBefore)
    if (e->AnyXPattChecked()) {
      err.SetKeynote(u"创建合班课前请先删除所涉及的组合关联课!"_s);
      return false;
    }
  return true;
}

TElem *TElem::MNT_合班课New(const std::vector<TElem *> &单班ElemsBefore) {
  const QString routine = u"TElem.MNT_合班课New"_s;
  RequireSceneClosed(routine);
  const std::vector<TElem *> &olds = 单班ElemsBefore;
  if (olds.empty()) ZoRaise(routine);
  for (size_t i = 0; i < olds.size(); ++i) {
    // Only the first class of each item joins: an item of several classes would lose
    // the others.
    if (!olds[i] || olds[i]->FBans.size() != 1 || olds[i]->AnyXPattChecked()) ZoRaise(routine);
    if (olds[i]->FCourse != olds[0]->FCourse) ZoRaise(routine);
    for (size_t j = 0; j < i; ++j)
      if (olds[j] == olds[i]) ZoRaise(routine);
  }

  TSeedInfo seed = TSeedInfo::Create(olds.front());
  std::vector<TBan *> bans = {olds.front()->FBans.front()};
  for (size_t i = 1; i < olds.size(); ++i) {
    seed.Bans.push_back(olds[i]->FBans.front());
    bans.push_back(olds[i]->FBans.front());
    for (const auto &need : olds[i]->FResNeeds) {
      // The units add up; a sum past the field's range is refused before anything goes.
      if (SeedNeedOf(seed, need.first) + need.second > INT16_MAX) ZoRaise(routine);
      seed.ResNeedsAdd(need.first, need.second);
    }
  }
  olds.front()->RequireCountsBuildable(routine);
  TSubjectKeep keep(bans, seed.Course);
  for (TElem *e : olds) e->RemovePiecesAndPatterns();
  for (TElem *e : olds) FreeWithRequirements(e);
  auto *merged = new TElem(seed);
  merged->SendRequirementsElemNew();
  keep.Restore();
  merged->BuildPiecesFromCounts();
  return merged;
}

bool TElem::MNTCheckBefore_合班课Del(const TElem *合班Elem, TError2 &err) {
  if (合班Elem->AnyXPattChecked()) {
    err.SetKeynote(u"删除合班课前请先删除所涉及的组合关联课!"_s);
    return false;
  }
  if (CheckEntityRoom(TDocSection::Elems, qsizetype(合班Elem->FBans.size()) - 1, err)) return true;
  err.AddDetail(u"删除合班课后，每个班级各有一项教学计划。"_s);
  return false;
}

std::vector<TElem *> TElem::MNT_合班课Del(TElem *合班Elem) {
  const QString routine = u"TElem.MNT_合班课Del"_s;
  RequireSceneClosed(routine);
  if (TError2 err; !合班Elem || !MNTCheckBefore_合班课Del(合班Elem, err)) ZoRaise(routine);
  const std::vector<TBan *> bans = 合班Elem->FBans;
  const int k = static_cast<int>(bans.size());
  std::vector<TSeedInfo> seeds;
  for (int i = 0; i < k; ++i) {
    TSeedInfo s = TSeedInfo::Create(合班Elem);
    s.Bans = {bans[static_cast<size_t>(i)]};
    s.ResNeeds.clear();
    // Each venue's units dealt one at a time over the classes in order.
    for (const auto &need : 合班Elem->FResNeeds) {
      const int share = need.second / k + (i < need.second % k ? 1 : 0);
      if (share > 0) s.ResNeeds.emplace_back(need.first, static_cast<int16_t>(share));
    }
    seeds.push_back(std::move(s));
  }
  合班Elem->RequireCountsBuildable(routine);
  TSubjectKeep keep(bans, 合班Elem->FCourse);
  合班Elem->RemovePiecesAndPatterns();
  FreeWithRequirements(合班Elem);
  std::vector<TElem *> r;
  for (const TSeedInfo &s : seeds) {
    auto *e = new TElem(s);
    e->SendRequirementsElemNew();
    r.push_back(e);
  }
  keep.Restore();
  for (TElem *e : r) e->BuildPiecesFromCounts();
  return r;
}
