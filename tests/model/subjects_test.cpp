/*
 * Checks how a subject (TCourse) and its subdivisions (TCoursub) behave under the edit operations,
 * working on the task that GInst points to. Each test makes its subjects from the book, edits
 * them, then reads the result from the entities, from the task's name maps and grids, or from the
 * written document. An edit that would change nothing or breaks a rule is expected to raise, and
 * FaultOf gives the name of the operation that raised; the edits of the concurrent-class limit
 * answer false instead. A subject that is not subdivided still owns one void subdivision, and many
 * of the expectations turn on how that one differs from a solid one.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/exclusions/course_pair.h"
#include "engine/grids/level_exception_grid.h"
#include "engine/grids/level_grid.h"
#include "engine/grids/level_grid_ext.h"
#include "engine/grids/prearr_grid.h"
#include "entity_fixture.h"
#include "model/course.h"
#include "model/coursub.h"
#include "model/grade.h"
#include "model/groups.h"
#include "model/inst.h"

using namespace Qt::StringLiterals;
using nlohmann::ordered_json;

namespace {

// Both grades exist before a test makes its first subject, because a book record that subdivides
// yields one subdivision per grade: 数学 becomes 数学-高一 and 数学-高二.
class SubjectsAndSubdivisions : public TEntityTest {
protected:
  void SetUp() override {
    TEntityTest::SetUp();
    TGrade::CreateItemsFromText(u"高一,高二"_s);
  }
};

// Lists the subdivisions of the whole task, void ones included, in the task's own order. Comparing
// the full list therefore also catches a leftover or misplaced subdivision.
QStringList CoursubNames() {
  QStringList r;
  for (TCoursub *cs : GInst->FCoursubs) r.append(cs->Name());
  return r;
}

TEST_F(SubjectsAndSubdivisions, NewFromABookRecordThatSubdivides) {
  TCourse *math = TCourse::MNT_New(u"数学"_s, Book());
  EXPECT_EQ(CoursubNames(), (QStringList{u"数学-高一"_s, u"数学-高二"_s}));
  EXPECT_TRUE(math->Subdivided());
  // The subject's name is written once, followed by the subdivisions' own parts joined with
  // commas.
  EXPECT_EQ(math->Name_(), u"数学-高一,高二"_s);
  EXPECT_EQ(math->HLC(), 0x336699);
  EXPECT_EQ(GInst->FHLC.MarkedCourses.Count(), 1);
  EXPECT_EQ(math->GetUOS_LPE(), u"主"_s);
  EXPECT_EQ(math->GetUOS_GH12有权(1), u"√"_s);
  ASSERT_NE(math->TeacherGroup(), nullptr);
  EXPECT_EQ(math->TeacherGroup()->Name(), u"数学"_s);
  for (TCoursub *cs : math->Coursubs()) {
    ASSERT_NE(cs->TeacherGroup(), nullptr);
    EXPECT_EQ(cs->TeacherGroup()->Name(), cs->Name());
    EXPECT_NE(cs->RG分设不排表(), nullptr);
  }
  TCourse *chinese = TCourse::MNT_New(u"语文"_s, Book());
  // 语文 does not subdivide, so its single subdivision is void: it carries the subject's plain name
  // and has neither a teacher group nor a blocked-time grid. Asking for the group raises, while
  // asking for the grid gives null, so a caller must test IsVoid before the first and may test the
  // result of the second.
  ASSERT_EQ(chinese->Coursubs().size(), 1u);
  TCoursub *v = chinese->Coursubs().front();
  EXPECT_TRUE(v->IsVoid());
  EXPECT_EQ(v->Name(), u"语文"_s);
  EXPECT_EQ(FaultOf([v] { v->TeacherGroup(); }), u"TCoursub.GetTeacherGroup"_s);
  EXPECT_EQ(v->RG分设不排表(), nullptr);
  EXPECT_EQ(FaultOf([v] { v->MNT_分设不排DHSet(0, 0, EType::R); }), u"TCoursub.MNT_分设不排DHSet"_s);
}

TEST_F(SubjectsAndSubdivisions, RenameReKeysSubdivisionsAndGroups) {
  TCourse *math = TCourse::MNT_New(u"数学"_s, Book());
  math->MNT_ReName(u"算术"_s);
  EXPECT_EQ(CoursubNames(), (QStringList{u"算术-高一"_s, u"算术-高二"_s}));
  TCoursub *cs = nullptr;
  // FindItem answers false for a name that is gone, where GetItem raises.
  EXPECT_FALSE(TCoursub::FindItem(u"数学-高一"_s, cs));
  EXPECT_EQ(TCoursub::GetItem(u"算术-高一"_s)->Course(), math);
  EXPECT_EQ(FaultOf([] { TCoursub::GetItem(u"数学-高二"_s); }), u"TCoursub.GetItem"_s);
  EXPECT_EQ(FaultOf([] { TCourse::GetItem(u"数学"_s); }), u"TCourse.GetItem"_s);
  // The derived groups follow in their name maps, so a new "数学" can take the name.
  EXPECT_TRUE(GInst->FNames_TeacherGroup.contains(u"算术-高一"_s));
  EXPECT_FALSE(GInst->FNames_TeacherX.contains(u"数学"_s));
  EXPECT_NE(TCourse::MNT_New(u"数学"_s, Book()), nullptr);
}

TEST_F(SubjectsAndSubdivisions, SolidSubdivisionsComeAndGo) {
  TCourse *chinese = TCourse::MNT_New(u"语文"_s, Book());
  // The first solid subdivision takes the place of the void one, so the list holds 语文-A alone and
  // not 语文 beside it.
  TCoursub *a = chinese->MNT_SolidSubNew(u"A"_s);
  EXPECT_EQ(CoursubNames(), (QStringList{u"语文-A"_s}));
  EXPECT_EQ(chinese->GetSolidSubExts(), (QStringList{u"A"_s}));
  TCoursub *b = chinese->MNT_SolidSubNew(u"B"_s);
  // B is named as an exception in cell (1, 1) so that deleting it has a reference to clear; an
  // entry left there would point to a freed subdivision.
  chinese->MNT_统设不排DH例外Add(1, 1, b);
  chinese->MNT_SolidSubDel(b);
  EXPECT_TRUE(chinese->RG统设不排例外表().GetDHVAsArray(1, 1).empty());
  // Deleting the last solid subdivision brings the void one back, so a subject is not left without
  // any. GetSolidSubExts then raises instead of returning an empty list.
  chinese->MNT_SolidSubDel(a);
  ASSERT_EQ(chinese->Coursubs().size(), 1u);
  EXPECT_TRUE(chinese->Coursubs().front()->IsVoid());
  EXPECT_EQ(CoursubNames(), (QStringList{u"语文"_s}));
  EXPECT_EQ(FaultOf([chinese] { chinese->GetSolidSubExts(); }), u"TCourse.GetSolidSubExts"_s);
  EXPECT_EQ(GInst->FTeacherGroups.size(), 1u);  // only the subject's own group is left
}

TEST_F(SubjectsAndSubdivisions, DeleteFreesPairsAndPreArrangementCells) {
  TCourse *math = TCourse::MNT_New(u"数学"_s, Book());
  TCourse *chinese = TCourse::MNT_New(u"语文"_s, Book());
  TCourse *english = TCourse::MNT_New(u"英语"_s, Book());
  // 数学 stands on both sides, as the later subject of one pair and the earlier of the other, so its
  // deletion has to clear both directions.
  math->MNT_前节排斥科目Add(chinese);   // 语文 right before 数学
  english->MNT_前节排斥科目Add(math);   // 数学 right before 英语
  EXPECT_EQ(GInst->F前后节互斥科目对s.size(), 2u);
  EXPECT_EQ(FaultOf([math, chinese] { math->MNT_前节排斥科目Add(chinese); }), u"TCourse.MNT_前节排斥科目Add"_s);
  TBanGroup *bg = TBanGroup::CreateOfGKAll(QString());
  TBan *ban = TBan::MNT_New(u"一班"_s);
  TTeacher *te = TTeacher::MNT_New(u"王平"_s);
  TTeacherGroup *tg = TTeacherGroup::CreateOfGKCustom(u"备课组"_s, {te});
  bg->FRG组设预排表->WDHSetCourse(0, 0, 0, math);
  ban->FRG个设预排表->WDHSetCourse(0, 1, 0, math);
  // This cell holds a teacher as well as the subject, unlike the one before it, and so shows below
  // what remains of a cell when only its subject goes.
  ban->FRG个设预排表->WDHSet(0, 1, 1, {te}, math);
  tg->FRG组设预排表->WDHSetCourse(0, 2, 0, math);
  te->FRG个设预排表->WDHSet(0, 3, 0, {ban}, math);
  // Run-block entries of a subject the class or group has no plan item of, as a
  // document may give them: losing items never removes these.
  ban->FRG指定时间不排节连个设[1]->CourseDHSet(math, 0, 2, EType::R);
  // The 语文 entry is the control: it shares the class with the 数学 entry and must survive the
  // deletion.
  ban->FRG指定时间不排节连个设[2]->CourseDHSet(chinese, 0, 2, EType::Y);
  bg->FRG指定时间不排节连组设[3]->CourseDHSet(math, 1, 4, EType::G);

  TError2 err;
  // Neither the pairs nor the pre-arranged cells stand in the way of a deletion; the check passes
  // and MNT_Del clears them itself.
  EXPECT_TRUE(TCourse::MNTCheckBefore_Del(math, err));
  TCourse::MNT_Del(math);
  EXPECT_TRUE(GInst->F前后节互斥科目对s.empty());
  EXPECT_TRUE(chinese->后节排斥科目s().IsEmpty());
  EXPECT_TRUE(english->前节排斥科目s().IsEmpty());
  EXPECT_EQ(bg->FRG组设预排表->CourseCellCount(), 0);
  EXPECT_EQ(ban->FRG个设预排表->CourseCellCount(), 0);
  EXPECT_EQ(tg->FRG组设预排表->CourseCellCount(), 0);
  EXPECT_EQ(te->FRG个设预排表->CourseCellCount(), 0);
  // The teacher of the class cell stays: only the subject is taken out.
  TCourse *c = nullptr;
  std::vector<TObjectRef> objs;
  // The cell still counts as filled because of its teacher, though its subject comes back null.
  EXPECT_TRUE(ban->FRG个设预排表->CheckWDH(0, 1, 1, c, objs));
  EXPECT_EQ(c, nullptr);
  EXPECT_FALSE(GInst->FHLC.MarkedCourses.Contains(math));
  EXPECT_TRUE(ban->FRG指定时间不排节连个设[1]->SpecifiedCourses().empty());
  EXPECT_FALSE(bg->FRG指定时间不排节连组设[3]->CheckNotEmpty());
  EXPECT_EQ(ban->FRG指定时间不排节连个设[2]->SpecifiedCourses(), (std::vector<TCourse *>{chinese}));
}

TEST_F(SubjectsAndSubdivisions, EffectiveBlockedLevel) {
  TCourse *math = TCourse::MNT_New(u"数学"_s, Book());
  TCourse *chinese = TCourse::MNT_New(u"语文"_s, Book());
  TCoursub *g1 = TCoursub::GetItem(u"数学-高一"_s);
  TCoursub *g2 = TCoursub::GetItem(u"数学-高二"_s);
  TCoursub *v = chinese->Coursubs().front();
  EXPECT_EQ(g1->Name(), u"数学-高一"_s);
  EXPECT_FALSE(g1->IsVoid());
  EXPECT_TRUE(v->IsVoid());
  // The subject's levels cover all its subdivisions save those excepted in a cell. Here 数学 has R
  // at (0, 0) and (0, 1) and Y at (0, 2), with 高二 excepted at (0, 1) only.
  math->MNT_统设不排DHSet(0, 0, EType::R);
  math->MNT_统设不排DHSet(0, 1, EType::R);
  math->MNT_统设不排DHSet(0, 2, EType::Y);
  math->MNT_统设不排DH例外Add(0, 1, g2);
  g1->MNT_分设不排DHSet(0, 0, EType::Y);
  g2->MNT_分设不排DHSet(0, 1, EType::Y);
  chinese->MNT_统设不排DHSet(1, 0, EType::Y);
  chinese->MNT_统设不排DHSet(1, 1, EType::R);
  chinese->MNT_统设不排DH例外Add(1, 1, v);
  struct Case {
    TCoursub *cs;
    int d, h;
    EType want;
  } const cases[] = {
      {v, 1, 0, EType::Y},   // void: the subject's level
      {v, 1, 1, EType::G},   // void, excepted: G
      {v, 2, 0, EType::G},
      {g1, 0, 0, EType::R},  // own Y, subject R: R
      {g2, 0, 1, EType::Y},  // subject R excepting it: its own level
      {g1, 0, 1, EType::R},
      {g2, 0, 2, EType::Y},
      {g1, 3, 3, EType::G},
  };
  // A solid subdivision gets the stricter of the subject's level and its own, unless it is
  // excepted, when its own alone counts. At (0, 1) 数学-高二 is excepted from R and keeps its own Y,
  // while 数学-高一 gets R; at (0, 2) 数学-高二 has no level of its own and takes the subject's Y.
  for (const Case &c : cases)
    EXPECT_EQ(c.cs->Calc不排统分叠加(c.d, c.h), c.want) << c.cs->Name().toStdString() << " " << c.d << c.h;
  // The grid of combined levels is there between these two calls and is null after the second. At
  // (0, 0) it holds R, the combined level, not the subdivision's own Y.
  g1->战阵开场();
  EXPECT_EQ(g1->RG不排表()->GetDH(0, 0), EType::R);
  g1->战阵收场();
  EXPECT_EQ(g1->RG不排表(), nullptr);
  // Repeating a level already set, adding an exception already there and removing one that is not
  // there each raise, so callers must compare with the present state first.
  EXPECT_EQ(FaultOf([math] { math->MNT_统设不排DHSet(0, 0, EType::R); }), u"TCourse.MNT_统设不排DHSet"_s);
  EXPECT_EQ(FaultOf([math, g2] { math->MNT_统设不排DH例外Add(0, 1, g2); }), u"TCourse.MNT_统设不排DH例外Add"_s);
  EXPECT_EQ(FaultOf([math, g1] { math->MNT_统设不排DH例外Remove(0, 1, g1); }),
            u"TCourse.MNT_统设不排DH例外Remove"_s);
}

TEST_F(SubjectsAndSubdivisions, GradesAndGateTrio) {
  TCourse *math = TCourse::MNT_New(u"数学"_s, Book());
  TCoursub *g1 = math->Coursubs().front();
  DGType dg = g1->Importance();
  EXPECT_EQ(FaultOf([math, g1, dg] { math->MNT_ImportanceChange(g1, dg); }), u"TCourse.MNT_ImportanceChange"_s);
  DGType other = DGType::Create(TDGKind::dgk低);
  // Importance is compared by weight alone: a grade of another kind but equal Value counts as no
  // change and is refused like the same grade.
  other.Value = dg.Value;  // equal weight, another kind
  EXPECT_EQ(FaultOf([math, g1, other] { math->MNT_ImportanceChange(g1, other); }),
            u"TCourse.MNT_ImportanceChange"_s);
  EXPECT_EQ(FaultOf([math] { math->MNT_GH12Change(math->Coursubs().front(), 1, true); }),
            u"TCourse.MNT_GH12Change"_s);
  // Only the first subdivision changes, so the subject's summary lists both values in subdivision
  // order, 副 for 高一 and 主 for 高二.
  math->MNT_LPEChange(g1, false);
  EXPECT_EQ(math->GetUOS_LPE(), u"副,主"_s);
  EXPECT_FALSE(math->RG单时班数上限().Enabled());
  // These three edits report by their result whether anything changed. With no limit set, clearing
  // gives false; setting 3 turns the limit on at level Y; setting 3 again or 0 gives false and
  // leaves 3 in place.
  EXPECT_FALSE(math->MNT_单时班数上限G());
  EXPECT_TRUE(math->MNT_单时班数上限Set(3));
  EXPECT_EQ(math->RG单时班数上限().Level, EType::Y);
  EXPECT_FALSE(math->MNT_单时班数上限Set(3));
  EXPECT_FALSE(math->MNT_单时班数上限Set(0)) << "a limit the rule divides by";
  EXPECT_EQ(math->RG单时班数上限().NWantAsInteger(), 3);
  EXPECT_TRUE(math->MNT_单时班数上限YR(EType::R));
  EXPECT_FALSE(math->MNT_单时班数上限YR(EType::R));
  EXPECT_TRUE(math->MNT_单时班数上限G());
}

// A subject keeps a short name only while the task uses short names, the only case in
// which the document gives one back: without them setting one is its caller's fault and
// changes nothing; with them it is written, read back and kept by a whole-task restore.
TEST_F(SubjectsAndSubdivisions, AShortNameSetIsOneReadBack) {
  TCourse *chinese = TCourse::MNT_New(u"语文"_s, Book());
  ASSERT_FALSE(GInst->FCSNEnabled);
  const std::string before = GInst->SaveToJosn(false).dump();
  EXPECT_EQ(FaultOf([&] { chinese->MNT_SetSimplestName(u"语"_s); }), u"TCourse.MNT_SetSimplestName"_s);
  // An empty name equals the one held, so the call passes even while short names are off.
  chinese->MNT_SetSimplestName(QString());  // unchanged
  EXPECT_EQ(GInst->SaveToJosn(false).dump(), before);

  GInst->FCSNEnabled = true;
  chinese->MNT_SetSimplestName(u"语"_s);
  const ordered_json doc = GInst->SaveToJosn(false);
  QString error;
  QString back;
  ASSERT_TRUE(ReadsAsTask(doc, error, [&](TInst &t) { back = t.FNames_Course.value(u"语文"_s)->SimplestName(); }))
      << error.toStdString();
  EXPECT_EQ(back, u"语"_s);
  // The reload goes through the same document, and the subject is then looked up by name rather
  // than through the pointer taken before it.
  GInst->ReloadFromJosn(doc);
  EXPECT_EQ(TCourse::GetItem(u"语文"_s)->SimplestName(), u"语"_s);
  EXPECT_EQ(GInst->SaveToJosn(false), doc);
}

TEST_F(SubjectsAndSubdivisions, DocumentItems) {
  TCourse *math = TCourse::MNT_New(u"数学"_s, Book());
  TCourse *chinese = TCourse::MNT_New(u"语文"_s, Book());
  math->MNT_统设不排DHSet(0, 0, EType::R);
  math->MNT_统设不排DH例外Add(0, 0, TCoursub::GetItem(u"数学-高二"_s));
  TCoursub::GetItem(u"数学-高一"_s)->MNT_分设不排DHSet(1, 2, EType::Y);
  ordered_json courses = TCourse::WriteItemsToJosnArray();
  ordered_json coursubs = TCoursub::WriteItemsToJosnArray();
  // An exception is written as its cell followed by the subdivision's own part in brackets,
  // without the subject's name.
  EXPECT_EQ(courses[0]["RG统设不排例外"], "D0H0(高二)");
  EXPECT_EQ(courses[0]["HLC"], 0x336699);
  EXPECT_FALSE(courses[1].contains("HLC"));
  // Index 2 follows the two subdivisions of 数学; the void one is written too, under the subject's
  // name.
  EXPECT_EQ(coursubs[2]["Name"], "语文");
  EXPECT_EQ(coursubs[2]["RG分设不排"], "");
  (void)chinese;

  // From here on the current task is a second one, with its own calendar and grades, into which
  // the arrays written by the first are read.
  TScopedTask other;
  BuildCalendar(TCycle{.NXH = 1, .Days = 5});
  TGrade::CreateItemsFromText(u"高一,高二"_s);
  // Short names are kept only while the task uses them.
  TCourse::CreateItemsFromJosn(courses);
  EXPECT_TRUE(TCourse::GetItem(u"数学"_s)->SimplestName().isEmpty());
  // A void subdivision's grid text has nothing to act on: it is ignored, not a crash.
  coursubs[2]["RG分设不排"] = "D0H0×";
  // The order matters: a subdivision finds its subject by name, and the exceptions name
  // subdivisions, so subjects are read first, subdivisions next and exceptions last.
  TCoursub::CreateItemsFromJosn(coursubs);
  TCourse::LoadsFromJosn_统设不排例外(courses);
  EXPECT_EQ(TCoursub::GetItem(u"语文"_s)->RG分设不排表(), nullptr);
  coursubs[2]["RG分设不排"] = "";
  EXPECT_EQ(TCoursub::WriteItemsToJosnArray(), coursubs);
  // The second task keeps no short names, so the expected text has them emptied before the
  // comparison.
  courses[0]["SimplestName"] = "";
  courses[1]["SimplestName"] = "";
  EXPECT_EQ(TCourse::WriteItemsToJosnArray(), courses);
  // Unknown names in items are refused by the look-ups.
  ordered_json bad = ordered_json::array({{{"Name", "物理-高一"}, {"Importance", "1"}}});
  // The subject is looked up by the part of the name before the dash, 物理, and the fault is wrapped
  // with the array, the item's position counted from 1, and the field it came from.
  EXPECT_EQ(FaultOf([&] { TCoursub::CreateItemsFromJosn(bad); }),
            u"\"Coursubs\" 第 1 项“物理-高一”: \"Name\" = \"物理-高一\": TCourse.GetItem: 任务中没有科目“物理”"_s);
}

}  // namespace
