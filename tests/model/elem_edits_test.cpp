// Plan item edits: venue needs and teachers of placed items, the subdivision, single-
// class creation and deletion with their distributions and pairs, the subject's
// subdivisions coming and going with items, and the faults of the caller.
#include <gtest/gtest.h>

#include "engine/distributions/bist.h"
#include "engine/distributions/tist.h"
#include "engine/exclusions/cmx.h"
#include "model/course.h"
#include "model/coursub.h"
#include "model/inst.h"
#include "tests/fixtures/school_fixture.h"
#include "tests/model/plan_edits_fixture.h"

using namespace Qt::StringLiterals;
using namespace plan_edits;

// Adding and removing a venue must keep three places in step: the venue's cells, its item and
// pattern lists, and the venue keys each pattern holds.
TEST(ItemAndClassEdits, VenueOfPlacedItemEntersAndLeavesItsCells) {
  TFixtureTask task;
  TSmallSchool s = BuildSmallSchool(1, true);
  TElem *e = s.Elem(0, u"英语"_s);
  TRes *field = s.Reses[0];
  const int placed = PlacedLessons(e);
  // With nothing placed, the link counts below would compare 0 with 0 and prove nothing.
  ASSERT_GT(placed, 0);
  e->MNT_场地Add(field, 1);
  EXPECT_EQ(LinksIn(field, e), placed);
  EXPECT_EQ(Occ(field->FElems, e), 1);
  for (TPatt *p : e->FPatts[QType::正]) {
    EXPECT_TRUE(p->FReses_.Contains(field));
    // A pattern without a venue is filed under the null key, so the first venue has to replace
    // that key and not merely join it.
    EXPECT_FALSE(p->FReses_.Contains(nullptr));
    EXPECT_EQ(Occ(field->FPatts[QType::正], p), 1);
  }
  // A piece taken off afterwards leaves the venue's cells too.
  TParket *pk = e->FPatts[QType::正].front()->FSettledParkets.front();
  pk->TakeOff();
  // The count is read again because the piece taken off lowers it; the links are compared with
  // what is placed now, not with the earlier number.
  const int after = PlacedLessons(e);
  EXPECT_EQ(LinksIn(field, e), after);

  e->MNT_场地Remove(field);
  EXPECT_EQ(LinksIn(field, e), 0);
  EXPECT_EQ(Occ(field->FElems, e), 0);
  for (TPatt *p : e->FPatts[QType::正]) {
    EXPECT_FALSE(p->FReses_.Contains(field));
    // Removing the only venue must bring the null key back, otherwise the pattern would be filed
    // under no key at all.
    EXPECT_TRUE(p->FReses_.Contains(nullptr));
    EXPECT_EQ(Occ(field->FPatts[QType::正], p), 0);
  }
}

TEST(ItemAndClassEdits, VenueNumberChangeLeavesPatternsAlone) {
  TFixtureTask task;
  TSmallSchool s = BuildSmallSchool(1, true);
  TElem *pe = s.Combined;  // 体育 of classes 1 and 2 on 操场×2
  TRes *field = s.Reses[0];
  // Both the list and the piece count are copied before the change, so the checks below compare
  // old with new. Going from 2 units to 3 alters only the item's need, while patterns, pieces and
  // cell links stay.
  const std::vector<TPatt *> patts = field->FPatts[QType::正];
  const size_t pieces = field->FParkets.size();
  const int links = LinksIn(field, pe);
  pe->MNT_场地RPNumChange(field, 3);
  EXPECT_EQ(pe->ResNeedOf(field), 3);
  EXPECT_EQ(field->FPatts[QType::正], patts);
  EXPECT_EQ(field->FParkets.size(), pieces);
  EXPECT_EQ(LinksIn(field, pe), links);
  pe->MNT_场地RPNumChange(field, 3);  // the same number: nothing
  EXPECT_EQ(pe->ResNeedOf(field), 3);
}

TEST(ItemAndClassEdits, TeacherOfPlacedItemFollowsIntoCellsAndDistributions) {
  TFixtureTask task;
  TSmallSchool s = BuildSmallSchool(1, true);
  TElem *e = s.Elem(0, u"英语"_s);
  TTeacher *zhang = s.Teachers[0];
  TTist *tist = TTist::MNT_Custom_New();
  tist->MNT_Custom_TeacherAdd(zhang);
  TCourse *english = e->FCourse;
  // Gives -1 when the teacher has no record of the subject, otherwise how often the distribution
  // is filed in that record. A missing record is thus told apart from a record without the
  // distribution, which gives 0.
  auto tistAt = [&]() -> int {
    TTeacher::TCourseAbout *a = nullptr;
    return zhang->FCourses_About.TryGetValue(english, a) ? Occ(a->FTists, tist) : -1;
  };
  // The distribution already covers the teacher, but he has no 英语 item yet and so no record to
  // file it in. Adding him to the item creates the record, and the distribution must then appear
  // in it exactly once.
  EXPECT_EQ(tistAt(), -1);
  e->MNT_教师Add(zhang);
  // The new teacher goes behind the one already there; the vector comparison checks the order as
  // well.
  EXPECT_EQ(e->FTeachers, (std::vector<TTeacher *>{s.Teachers[3], zhang}));
  EXPECT_EQ(LinksIn(zhang, e), PlacedLessons(e));
  EXPECT_EQ(Occ(zhang->FElems, e), 1);
  EXPECT_EQ(tistAt(), 1);
  e->MNT_教师Remove(zhang);
  EXPECT_EQ(LinksIn(zhang, e), 0);
  EXPECT_EQ(tistAt(), -1);
  EXPECT_EQ(Occ(zhang->FTists, tist), 1);  // still there for 语文
  // The last teacher leaving files the lessons under no teacher.
  e->MNT_教师Remove(s.Teachers[3]);
  for (TPatt *p : e->FPatts[QType::正]) EXPECT_TRUE(p->FTeachers_.Contains(nullptr));
  TTist::MNT_Custom_Del(tist);
}

TEST(ItemAndClassEdits, SubdivisionClearAndSetup) {
  TFixtureTask task;
  TSmallSchool s = BuildSmallSchool(1, false);
  TElem *e = s.Elem(0, u"英语"_s);
  TCoursub *cs = e->FCoursub;
  TTeacher *zhao = s.Teachers[3];
  e->MNT_CoursubClear();
  EXPECT_EQ(e->FCoursub, nullptr);
  EXPECT_EQ(Occ(cs->FElems, e), 0);
  EXPECT_EQ(Occ(cs->FBans, s.Bans[0]), 0);
  // The class keeps its entry in the subject's map with a null value; if clearing erased the
  // entry, at() would throw here.
  EXPECT_EQ(e->FCourse->FBans_Coursub.at(s.Bans[0]), nullptr);
  EXPECT_EQ(e->GetCoursubTitle(), u"英语-?"_s);
  EXPECT_EQ(Occ(cs->FTeachers, zhao), 1);  // 赵老师 keeps the subdivision by the other classes
  e->MNT_CoursubSetup(cs);
  EXPECT_EQ(e->FCoursub, cs);
  EXPECT_EQ(Occ(cs->FElems, e), 1);
  EXPECT_EQ(Occ(cs->FBans, s.Bans[0]), 1);
  EXPECT_EQ(e->FCourse->FBans_Coursub.at(s.Bans[0]), cs);
  for (TPatt *p : e->FPatts[QType::正]) EXPECT_TRUE(p->FCoursubs_.Contains(cs));
}

TEST(ItemAndClassEdits, SubdivisionsComeAndGoWithThePlanItems) {
  TFixtureTask task;
  TSmallSchool s = BuildSmallSchool(1, false);
  TCourse *english = s.Course(u"英语"_s);
  TCoursub *a = english->MNT_SolidSubNew(u"A"_s);
  // The first named subdivision takes the place of the whole-subject one instead of standing
  // beside it. Items are not moved into it: they and their classes are left with null until set up
  // one by one.
  ASSERT_EQ(english->FCoursubs, std::vector<TCoursub *>{a});
  for (TElem *e : english->FElems) EXPECT_EQ(e->FCoursub, nullptr);
  for (TBan *b : s.Bans) EXPECT_EQ(english->FBans_Coursub.at(b), nullptr);
  s.Elem(0, u"英语"_s)->MNT_CoursubSetup(a);
  EXPECT_EQ(a->FElems.size(), 1u);
  // Deleting the last named subdivision creates the whole-subject one again. It takes in every
  // item of the subject, both the one set to A and those that had none, in the subject's own
  // order.
  english->MNT_SolidSubDel(a);
  ASSERT_EQ(english->FCoursubs.size(), 1u);
  TCoursub *whole = english->FCoursubs.front();
  EXPECT_TRUE(whole->IsVoid());
  EXPECT_EQ(whole->FElems, english->FElems);
  for (TBan *b : s.Bans) EXPECT_EQ(english->FBans_Coursub.at(b), whole);
  EXPECT_EQ(whole->FTeachers, std::vector<TTeacher *>{s.Teachers[3]});
}

TEST(ItemAndClassEdits, SingleClassItemJoinsAndLeavesItsDistributions) {
  TFixtureTask task;
  TSmallSchool s = BuildSmallSchool(1, false);
  TBan *b2 = s.Bans[2];
  TCourse *chem = NewSubject(u"化学"_s);
  TBist *bist = TBist::MNT_Custom_New();
  bist->MNT_Custom_BanAdd(b2);
  // The day and period given here are the indexes 1 and 2 under which the class's subject record
  // must file the distribution below.
  bist->MNT_Custom_DHChange(TDH::Create(1, 2));
  TElem *e = TElem::MNT_单班课New(b2, chem, chem->FCoursubs.front());
  EXPECT_EQ(e->FBans, std::vector<TBan *>{b2});
  EXPECT_EQ(e->GetTotalLessons(), 0);
  EXPECT_EQ(Pieces(e), 0);
  // The class had no 化学 before, so this record exists only because creating the item made it; the
  // distribution set up earlier has to be entered in it then.
  TBan::TCourseAbout *a = *b2->FCourses_About.Find(chem);
  EXPECT_EQ(Occ(a->Bists, bist), 1);
  EXPECT_EQ(Occ(a->DAHArray_Bists[1][2], bist), 1);
  TError2 err;
  EXPECT_TRUE(TElem::MNTCheckBefore_Del(e, err));
  TElem::MNT_Del(e);
  EXPECT_FALSE(b2->CheckCourse(chem));
  // Only the subject's record goes with the item. The distribution names the class itself, so it
  // stays in the class's own list.
  EXPECT_EQ(Occ(b2->FBists, bist), 1);
  TBist::MNT_Custom_Del(bist);
  // The class is free of 化学 again, so the refusal comes from the subdivision, which belongs to 语文.
  EXPECT_EQ(FaultOf([&] { TElem::MNT_单班课New(b2, chem, s.Course(u"语文"_s)->FCoursubs.front()); }),
            u"TElem.MNT_单班课New"_s);
}

TEST(ItemAndClassEdits, DeletingAPlacedItemFreesItsPiecesCellsAndPairs) {
  TFixtureTask task;
  TSmallSchool s = BuildSmallSchool(1, true);
  TElem *e = s.Elem(0, u"英语"_s);
  TCourse *english = e->FCourse;
  TTeacher *zhao = s.Teachers[3];
  TCmx *pair = nullptr;
  s.Bans[0]->MNT_CourseCmxAdd(s.Course(u"数学"_s), english, 3, EType::R, pair);
  ASSERT_GT(PlacedLessons(e), 0);
  const size_t pieces = task.Inst().FParkets.size();
  TElem::MNT_Del(e);
  // The item has 4 single lessons in the one-week task, hence 4 pieces fewer.
  EXPECT_EQ(task.Inst().FParkets.size(), pieces - 4);
  EXPECT_EQ(BanLessonsOf(s.Bans[0], english), 0);
  // The teacher's remaining items must still have a link for each placed lesson, so the deletion
  // cleared only its own cells.
  for (TElem *other : zhao->FElems) EXPECT_EQ(LinksIn(zhao, other), PlacedLessons(other));
  EXPECT_TRUE(task.Inst().FCmxs.empty());
  EXPECT_TRUE(s.Bans[0]->FCmx3s.empty());
  // The pair was held from both subjects, so the record of 数学, which stays, must drop it too.
  TBan::TCourseAbout *math = *s.Bans[0]->FCourses_About.Find(s.Course(u"数学"_s));
  EXPECT_TRUE(math->mxCourses.IsEmpty());
}

TEST(ItemAndClassEdits, CallerFaultsAndAnOpenSceneChangeNothing) {
  TFixtureTask task;
  TSmallSchool s = BuildSmallSchool(1, false);
  TElem *e = s.Elem(0, u"英语"_s);
  TRes *field = s.Reses[0], *lab = s.Reses[1];
  // The lab is needed from the start, so that adding it again is a repeat, and removing it later
  // would be valid but for the open scene.
  e->MNT_场地Add(lab, 1);
  const auto needs = Needs(e);
  const auto teachers = e->FTeachers;
  struct {
    const char *Name;
    std::function<void()> Do;
    QString Want;
  } cases[] = {
      {"venue twice", [&] { e->MNT_场地Add(lab, 1); }, u"TElem.MNT_场地Add"_s},
      {"no units", [&] { e->MNT_场地Add(field, 0); }, u"TElem.MNT_场地Add"_s},
      {"remove a venue not needed", [&] { e->MNT_场地Remove(field); }, u"TElem.MNT_场地Remove"_s},
      {"number of a venue not needed", [&] { e->MNT_场地RPNumChange(field, 2); }, u"TElem.MNT_场地RPNumChange"_s},
      {"teacher twice", [&] { e->MNT_教师Add(s.Teachers[3]); }, u"TElem.MNT_教师Add"_s},
      {"remove a teacher not there", [&] { e->MNT_教师Remove(s.Teachers[0]); }, u"TElem.MNT_教师Remove"_s},
      {"subdivision of another subject",
       [&] {
         // The clear succeeds and only the setup is refused, which leaves the item without a
         // subdivision. The next case relies on that, so the order of these two matters.
         e->MNT_CoursubClear();
         e->MNT_CoursubSetup(s.Course(u"语文"_s)->FCoursubs.front());
       },
       u"TElem.MNT_CoursubSetup"_s},
      {"clear without subdivision", [&] { e->MNT_CoursubClear(); }, u"TElem.MNT_CoursubClear"_s},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.Name);
    EXPECT_EQ(FaultOf(c.Do), c.Want);
    // Checked after each case, so a change shows up under the name of the call that made it. The
    // subdivision is not compared, since one case clears it.
    EXPECT_EQ(Needs(e), needs);
    EXPECT_EQ(e->FTeachers, teachers);
  }
  // Puts back the subdivision cleared in the loop, so the item again matches the other 英语 item it
  // is merged with below.
  e->MNT_CoursubSetup(s.Course(u"英语"_s)->FCoursubs.front());
  // While the scheduling scene is open nothing is edited.
  task.Inst().FThescened = true;
  // The lab is needed and the teacher is not yet on the item, so these calls have valid arguments
  // and the open scene alone is the reason they are refused.
  EXPECT_EQ(FaultOf([&] { e->MNT_场地Remove(lab); }), u"TElem.MNT_场地Remove"_s);
  EXPECT_EQ(FaultOf([&] { e->MNT_教师Add(s.Teachers[0]); }), u"TElem.MNT_教师Add"_s);
  EXPECT_EQ(FaultOf([&] { TElem::MNT_Del(e); }), u"TElem.MNT_Del"_s);
  EXPECT_EQ(FaultOf([&] { TElem::MNT_合班课New({e, s.Elem(1, u"英语"_s)}); }), u"TElem.MNT_合班课New"_s);
  task.Inst().FThescened = false;
  EXPECT_EQ(Needs(e), needs);
  EXPECT_EQ(Occ(task.Inst().FElems, e), 1);
}
