// The class's grade and campus changes and its exclusive subject pairs.
#include "common/list_utils.h"
#include "engine/exclusions/cmx.h"
#include "model/ban.h"
#include "model/course.h"
#include "model/edit_guard.h"
#include "model/elem.h"
#include "model/grade.h"
#include "model/groups.h"
#include "model/inst.h"
#include "model/teacher.h"

using namespace Qt::StringLiterals;

namespace ban_edits {

// The one step grade and campus share: the class leaves Old's class list and group (its
// subjects counted out of the group, teachers and plan items told first) and joins New's
// (plan items and teachers told, then the subjects counted in). Holder is TGrade or TXiao.
template <class Holder, class Before, class After>
void MoveBetween(TBan *Ban, Holder *&Field, Holder *ValueAfter, Before before, After after) {
  if (Holder *old = Field) {
    TBanGroup *g = old->FBanGroup;
    // The group counts the class's subjects only while it lists the class.
    const bool member = g && CheckObjectInArray(g, Ban->FBanGroups);
    if (member)
      for (TCourse *c : Ban->FCourses_About.Keys()) g->DecCourse(c);
    for (TTeacher *t : Ban->GetTeachers()) before(t, Ban);
    for (const auto &i : Ban->FCourses_About) before(i.second->Elem, Ban);
    if (member) {
      RemoveFromList(Ban->FBanGroups, g);
      g->DropExceptionsOf(Ban);
    }
    RemoveFromList(old->FBans, Ban);
  }
  Field = ValueAfter;
  if (Holder *now = Field) {
    now->FBans.push_back(Ban);
    TBanGroup *g = now->FBanGroup;
    const bool join = g && !CheckObjectInArray(g, Ban->FBanGroups);
    if (join) Ban->FBanGroups.push_back(g);
    for (const auto &i : Ban->FCourses_About) after(i.second->Elem, Ban);
    for (TTeacher *t : Ban->GetTeachers()) after(t, Ban);
    if (join)
      for (TCourse *c : Ban->FCourses_About.Keys()) g->IncCourse(c);
  }
}

}  // namespace ban_edits

void TBan::MNT_年级Change(TGrade *ValueAfter) {
  if (ValueAfter == FGrade) return;
  RequireSceneClosed(u"TBan.MNT_年级Change"_s);
  ban_edits::MoveBetween(
      this, FGrade, ValueAfter, [](auto *o, TBan *b) { o->MNTDoBefore_BanGradeClear(b); },
      [](auto *o, TBan *b) { o->MNTDoAfter_BanGradeSetup(b); });
}

void TBan::MNT_校区Change(TXiao *ValueAfter) {
  if (ValueAfter == FXiao) return;
  RequireSceneClosed(u"TBan.MNT_校区Change"_s);
  ban_edits::MoveBetween(
      this, FXiao, ValueAfter, [](auto *o, TBan *b) { o->MNTDoBefore_BanXiaoClear(b); },
      [](auto *o, TBan *b) { o->MNTDoAfter_BanXiaoSetup(b); });
}

namespace ban_edits {

// The exclusive subjects dialog's words for the kinds.
QString CmxMannerText(int kind) {
  switch (kind) {
    case 1: return u"不排前一节"_s;
    case 2: return u"不排同半天"_s;
    default: return u"不排同一天"_s;
  }
}

}  // namespace ban_edits

bool TBan::MNTCheckBefore_CourseCmxAdd(TCourse *发起科目, TCourse *另一科目, int kind, TError2 &err) const {
  err = {};
  if (kind < 1 || kind > 3) {
    err.SetKeynote(u"请正确选择互斥方式!"_s);
    return false;
  }
  TCourseAbout *mine = nullptr, *theirs = nullptr;
  if (!发起科目 || !另一科目 || !FCourses_About.TryGetValue(发起科目, mine) ||
      !FCourses_About.TryGetValue(另一科目, theirs) || 发起科目 == 另一科目) {
    err.SetKeynote(u"请正确选择互斥科目!"_s);
    err.AddDetail(u"互斥的两个科目须是班级“%1”教学计划中的两个不同科目。"_s.arg(FName));
    return false;
  }
  TCmx *x = nullptr;
  if (mine->mxCourses.TryGetValue(另一科目, x)) {
    err.SetKeynote(u"“%1”已是“%2”的互斥科目（%3），不能再添加！"_s.arg(另一科目->Name(), 发起科目->Name(),
                                                                    ban_edits::CmxMannerText(x->GetKindCode())));
    err.AddDetail(u"如需改变互斥方式，请先移除互斥科目“%1”，再添加。"_s.arg(另一科目->Name()));
    return false;
  }
  if (kind != 1 && theirs->mxCourses.TryGetValue(发起科目, x)) {
    err.SetKeynote(u"“%1”一行已设有互斥科目“%2”（不排前一节），两科之间不能再设为%3！"_s.arg(
        另一科目->Name(), 发起科目->Name(), ban_edits::CmxMannerText(kind)));
    err.AddDetail(u"如需改设，请先在“%1”一行移除互斥科目“%2”，再添加。"_s.arg(另一科目->Name(), 发起科目->Name()));
    return false;
  }
  return true;
}

void TBan::MNT_CourseCmxAdd(TCourse *发起科目, TCourse *另一科目, int kind, TYR YR, TCmx *&aCmx) {
  const QString routine = u"TBan.MNT_CourseCmxAdd"_s;
  RequireSceneClosed(routine);
  TCmx::TSeedInfo seed;
  seed.Ban = this;
  switch (kind) {
    case 1:
      // A pair of this kind is filed only under its second subject: with 发起科目 second
      // it lies where the removal and the copy of 发起科目's pairs look for it.
      seed.Course1 = 另一科目;
      seed.Course2 = 发起科目;
      seed.Cmxk = TCmxk::cmxk前后节次不相邻;
      seed.RG = TRuleGate::Create(YR, u' ');
      break;
    case 2:
    case 3:
      seed.Course1 = 发起科目;
      seed.Course2 = 另一科目;
      seed.Cmxk = TCmxk::cmxk一天半天不相容;
      seed.RG = TRuleGate::Create(YR, kind == 2 ? u'口' : u'日');
      break;
    default: ZoRaise(routine);
  }
  aCmx = new TCmx(seed);
}

void TBan::MNT_CourseCmxRemove(TCourse *发起科目, TCourse *另一科目) {
  const QString routine = u"TBan.MNT_CourseCmxRemove"_s;
  RequireSceneClosed(routine);
  TCourseAbout *a = nullptr;
  if (!FCourses_About.TryGetValue(发起科目, a)) ZoRaise(routine);
  TCmx *x = nullptr;
  if (!a->mxCourses.TryGetValue(另一科目, x)) ZoRaise(routine);
  delete x;
}
