// The effective scene tables of teachers and classes (own settings overlaid with their
// groups'), the class load sums and run blocks, the teacher's automatic daily limit and
// consecutive-period limit, and a task built from a wizard model.
#include <gtest/gtest.h>

#include <functional>

#include "engine/cells/lstz_reports.h"
#include "engine/grids/level_exception_grid.h"
#include "engine/grids/level_grid.h"
#include "engine/grids/level_grid_ext.h"
#include "engine/grids/prearr_exception_grid.h"
#include "engine/grids/prearr_grid.h"
#include "engine/placement/parket.h"
#include "engine/placement/patt.h"
#include "engine/progress/teacher_tpg.h"
#include "model/ban.h"
#include "model/calendar.h"
#include "model/course.h"
#include "model/coursub.h"
#include "model/elem.h"
#include "model/groups.h"
#include "model/inst.h"
#include "model/teacher.h"
#include "tests/fixtures/school_fixture.h"
#include "tests/model/plan_fixture.h"

using namespace Qt::StringLiterals;

namespace {

using TObjs = std::vector<TObjectRef>;

// One entity (teacher or class) with three groups, reached through plain setters so the
// same table of cases runs for both.
struct TOverlayHarness {
  std::function<void(int d, int h, EType)> Own;
  std::function<void(int g, int d, int h, EType)> Group;
  // Enters the entity in group g's exception table for that period, which takes it out of the
  // group's setting there and nowhere else.
  std::function<void(int g, int d, int h)> ExceptBlocked;
  std::function<void(int d, int h, TCourse *, const TObjs &)> OwnPre;
  std::function<void(int g, int d, int h, TCourse *, const TObjs &)> GroupPre;
  std::function<void(int g, int d, int h)> ExceptPre;
  // Computes the overlay from the tables as they stand at the call, so a case can set cells and
  // read the result without opening a scene.
  std::function<EType(int d, int h)> Blocked;
  std::function<TWDHValue(int d, int h)> Pre;  // week 0
};

struct TBlockedCase {
  const char *Name;
  EType Own;
  std::vector<EType> Groups;  // group 0, 1, …; G: not set
  int Excepted;               // group whose exception lists the entity, -1 none
  EType Want;
};

// The strongest level wins, R over Y over G, whichever group or own table it comes from and in
// whatever order. An exception removes that group's level before the comparison: with group 0 at R
// excepted and group 1 at Y, the result is Y.
const TBlockedCase KBlocked[] = {
    {"groups Y then R", EType::G, {EType::Y, EType::R}, -1, EType::R},
    {"groups R then Y", EType::G, {EType::R, EType::Y}, -1, EType::R},
    {"own Y over group R", EType::Y, {EType::R}, -1, EType::R},
    {"own R over group Y", EType::R, {EType::Y}, -1, EType::R},
    {"excepted from the red group", EType::G, {EType::R, EType::Y}, 0, EType::Y},
    {"no group", EType::Y, {}, -1, EType::Y},
};

void RunBlockedTable(const TOverlayHarness &x) {
  int cell = 0;
  for (const TBlockedCase &c : KBlocked) {
    SCOPED_TRACE(c.Name);
    // Each case gets a period of its own, since levels set by earlier cases stay in the tables.
    // The six cases fill day 0, periods 0 to 4, and day 1, period 0, which leaves days 3 and 4
    // free for the other checks. The scene tests read some of these cells again by position, so
    // reordering KBlocked changes what they should expect.
    const int d = cell / 5, h = cell % 5;
    ++cell;
    if (c.Own != EType::G) x.Own(d, h, c.Own);
    for (size_t g = 0; g < c.Groups.size(); ++g)
      if (c.Groups[g] != EType::G) x.Group(static_cast<int>(g), d, h, c.Groups[g]);
    if (c.Excepted >= 0) x.ExceptBlocked(c.Excepted, d, h);
    EXPECT_EQ(x.Blocked(d, h), c.Want);
  }
}

// Subject and objects are merged separately: a disagreement between groups empties the part they
// disagree on and leaves the other. Each case uses its own period of day 3, because the settings
// stay in the tables.
void RunPrearrTable(const TOverlayHarness &x, TCourse *A, TCourse *B, TObjectRef o1, TObjectRef o2,
                    TObjectRef o3) {
  const int d = 3;
  // Different subjects of two groups: none.
  x.GroupPre(0, d, 0, A, {});
  x.GroupPre(1, d, 0, B, {});
  EXPECT_EQ(x.Pre(d, 0).Course, nullptr);
  // Different objects: none, and a third group's objects are not taken afterwards.
  x.GroupPre(0, d, 1, nullptr, {o1});
  x.GroupPre(1, d, 1, nullptr, {o2});
  // The disagreement of the first two groups has to be remembered. If it merely left an empty set,
  // the third group would look like the first one with objects and o3 would be taken.
  x.GroupPre(2, d, 1, nullptr, {o3});
  EXPECT_TRUE(x.Pre(d, 1).Obj.empty());
  // The same subject with different objects keeps the subject only.
  x.GroupPre(0, d, 2, A, {o1});
  x.GroupPre(1, d, 2, A, {o2});
  EXPECT_EQ(x.Pre(d, 2).Course, A);
  EXPECT_TRUE(x.Pre(d, 2).Obj.empty());
  // An excepted entity ignores the group.
  x.GroupPre(0, d, 3, A, {o1});
  x.ExceptPre(0, d, 3);
  EXPECT_FALSE(x.Pre(d, 3).Having());
  // Own subject, a group's objects without subject: both kept; equal sets in any order.
  x.OwnPre(d, 4, B, {});
  x.GroupPre(0, d, 4, nullptr, {o1, o2});
  // The same two objects in reverse order, so the sets must be compared without regard to order;
  // compared as sequences they would count as a disagreement and be dropped.
  x.GroupPre(1, d, 4, nullptr, {o2, o1});
  EXPECT_EQ(x.Pre(d, 4).Course, B);
  EXPECT_EQ(x.Pre(d, 4).Obj.size(), 2u);
}

// The lambdas copy the vector of group pointers, so the caller's vector may go away, but the
// teacher and the groups themselves must outlive the harness.
TOverlayHarness TeacherHarness(TTeacher *t, const std::vector<TTeacherGroup *> &gs) {
  TOverlayHarness x;
  x.Own = [t](int d, int h, EType e) { t->FRG个设不排表->DHSet(d, h, e); };
  x.Group = [gs](int g, int d, int h, EType e) { gs[g]->FRG组设不排表->DHSet(d, h, e); };
  x.ExceptBlocked = [gs, t](int g, int d, int h) { gs[g]->FRG组设不排例外表->DHAddObj(d, h, t); };
  // The table takes the objects before the subject, the reverse of the harness's own order. The
  // leading 0 is the week, the same one that Pre reads.
  x.OwnPre = [t](int d, int h, TCourse *c, const TObjs &o) { t->FRG个设预排表->WDHSet(0, d, h, o, c); };
  x.GroupPre = [gs](int g, int d, int h, TCourse *c, const TObjs &o) { gs[g]->FRG组设预排表->WDHSet(0, d, h, o, c); };
  x.ExceptPre = [gs, t](int g, int d, int h) { gs[g]->FRG组设预排例外表->WDHAddObj(0, d, h, t); };
  x.Blocked = [t](int d, int h) { return t->Calc不排组个叠加(d, h); };
  x.Pre = [t](int d, int h) { return t->Calc预排组个叠加(0, d, h); };
  return x;
}

// Same wiring as for a teacher, on the class's tables. The objects of a prearranged period are
// teachers here, where a teacher's are classes.
TOverlayHarness BanHarness(TBan *b, const std::vector<TBanGroup *> &gs) {
  TOverlayHarness x;
  x.Own = [b](int d, int h, EType e) { b->FRG个设不排表->DHSet(d, h, e); };
  x.Group = [gs](int g, int d, int h, EType e) { gs[g]->FRG组设不排表->DHSet(d, h, e); };
  x.ExceptBlocked = [gs, b](int g, int d, int h) { gs[g]->FRG组设不排例外表->DHAddObj(d, h, b); };
  x.OwnPre = [b](int d, int h, TCourse *c, const TObjs &o) { b->FRG个设预排表->WDHSet(0, d, h, o, c); };
  x.GroupPre = [gs](int g, int d, int h, TCourse *c, const TObjs &o) { gs[g]->FRG组设预排表->WDHSet(0, d, h, o, c); };
  x.ExceptPre = [gs, b](int g, int d, int h) { gs[g]->FRG组设预排例外表->WDHAddObj(0, d, h, b); };
  x.Blocked = [b](int d, int h) { return b->Calc不排组个叠加(d, h); };
  x.Pre = [b](int d, int h) { return b->Calc预排组个叠加(0, d, h); };
  return x;
}

// A gate at the red level with limit n; the mode defaults to an upper bound, and u'≥' turns it
// into a lower one.
TRuleGate Red(float n, QChar mode = u'≤') {
  TRuleGate g = TRuleGate::Create(EType::R, mode);
  g.NWant = n;
  return g;
}

}  // namespace

TEST(SceneTablesAndNTK, TeacherOverlaysItsGroups) {
  TFixtureTask task;
  TSmallSchool s = BuildSmallSchool(1, false);
  TTeacher *t = TTeacher::MNT_New(u"孙老师"_s);
  std::vector<TTeacherGroup *> gs;
  for (const char16_t *n : {u"甲组", u"乙组", u"丙组"}) {
    gs.push_back(TTeacherGroup::MNT_GKCustomNew(QString::fromUtf16(n)));
    gs.back()->MNT_GKCustomAddMember(t);
  }
  const TOverlayHarness x = TeacherHarness(t, gs);
  RunBlockedTable(x);
  RunPrearrTable(x, s.Courses[0], s.Courses[1], s.Bans[0], s.Bans[1], s.Bans[2]);

  // The scene keeps the overlays of the working day-periods and frees them on closing.
  t->战阵开场();
  ASSERT_TRUE(t->FRG不排表 && t->FRG预排表);
  // Period 0 of day 0 belongs to the first blocked case, Y then R; period 4 belongs to the fifth,
  // where the exception leaves only the other group's Y.
  EXPECT_EQ(t->FRG不排表->GetDH(0, 0), EType::R);
  EXPECT_EQ(t->FRG不排表->GetDH(0, 4), EType::Y);
  const TWDHValue *v = nullptr;
  // Day 3, period 2 is the case of one subject with differing objects, so the subject survives.
  // Period 3 is the excepted case, for which the merged table reports no entry.
  ASSERT_TRUE(t->FRG预排表->CheckWDH(0, 3, 2, v));
  EXPECT_EQ(v->Course, s.Courses[0]);
  EXPECT_FALSE(t->FRG预排表->CheckWDH(0, 3, 3, v));
  t->战阵收场();
  EXPECT_FALSE(t->FRG不排表);
  EXPECT_FALSE(t->FRG预排表);
}

TEST(SceneTablesAndNTK, ClassOverlaysItsGroups) {
  TFixtureTask task;
  TSmallSchool s = BuildSmallSchool(1, false);
  TBan *b = s.Bans[2];
  std::vector<TBanGroup *> gs;
  for (const char16_t *n : {u"甲班组", u"乙班组", u"丙班组"}) {
    gs.push_back(TBanGroup::MNT_GKCustomNew(QString::fromUtf16(n)));
    gs.back()->MNT_GKCustomAddMember(b);
  }
  const TOverlayHarness x = BanHarness(b, gs);
  RunBlockedTable(x);
  RunPrearrTable(x, s.Courses[0], s.Courses[1], s.Teachers[0], s.Teachers[1], s.Teachers[2]);

  // Run blocks: the group's general level over the class's; a subject's own level over
  // the general one; an excepted class ignores the group.
  TCourse *chinese = s.Courses[0];
  // The index is the run length, here runs of 2. Day 4 is untouched by the two tables above, so
  // its cells start unset.
  b->FRG指定时间不排节连个设[2]->GeneralDHSet(4, 0, EType::Y);
  gs[0]->FRG指定时间不排节连组设[2]->GeneralDHSet(4, 0, EType::R);
  gs[0]->FRG指定时间不排节连组设[2]->GeneralDHSet(4, 1, EType::R);
  gs[0]->FRG指定时间不排节连组设例外[2]->DHAddObj(4, 1, b);
  gs[1]->FRG指定时间不排节连组设[2]->CourseDHSet(chinese, 4, 2, EType::Y);
  b->战阵开场();
  const TRG日节警戒表Ext &eff = *b->FRG指定时间不排节连[2];
  EXPECT_EQ(eff.GeneralDHGet(4, 0), EType::R);
  // The class is excepted at period 1, so the group's R does not reach it and the level stays G.
  EXPECT_EQ(eff.GeneralDHGet(4, 1), EType::G);
  // The level set for 语文 alone shows when asked for that subject, while the general level of the
  // same period remains G.
  EXPECT_EQ(eff.DHGetGYR(4, 2, chinese), EType::Y);
  EXPECT_EQ(eff.GeneralDHGet(4, 2), EType::G);
  // The class's own table is a separate copy.
  EXPECT_EQ(b->FRG指定时间不排节连个设[2]->GeneralDHGet(4, 0), EType::Y);
  EXPECT_EQ(b->FRG不排表->GetDH(0, 1), EType::R);
  b->战阵收场();
  for (int l = 1; l <= 4; ++l) EXPECT_FALSE(b->FRG指定时间不排节连[l]);
  EXPECT_EQ(b->F课负QQPEnabled, 0);
}

TEST(SceneTablesAndNTK, ClassLoadSumsCountTheKindsThatCount) {
  TFixtureTask task;
  TSmallSchool s = BuildSmallSchool(1, false);
  TBan *b = s.Bans[0];  // 语文 5, 数学 5, 英语 4, 物理 2, 体育 2: 18 regular lessons
  b->临阵On_课性课负累计Get();
  // 5 + 5 + 4 + 2 + 2 = 18. The whole sum falls under 文 and none under 体, although 体育 is among the
  // subjects.
  EXPECT_FLOAT_EQ(b->F课负QQPEnabled, 18);
  EXPECT_FLOAT_EQ(b->FKexArray_QQPEnabled[TKex::文], 18);
  EXPECT_FLOAT_EQ(b->FKexArray_QQPEnabled[TKex::体], 0);
  b->临阵Off_课性课负累计Clear();
  // The sums follow the lesson kind's switch. All 18 lessons are regular, so switching that kind
  // off brings both sums to 0.
  task.Inst().FQECSetting[QType::正].Enabled_班级课量当作 = false;
  b->临阵On_课性课负累计Get();
  EXPECT_FLOAT_EQ(b->F课负QQPEnabled, 0);
  EXPECT_FLOAT_EQ(b->FKexArray_QQPEnabled[TKex::文], 0);
}

// The expected limits match lessons per usable day plus one: 10 lessons over 5 days give 2 + 1 =
// 3, and over at most 2 days 5 + 1 = 6. Four lessons over 5 days would come out below 4, so the
// run of 4 sets the limit instead. A lower bound on days, or an upper bound of 0, leaves the 5
// days in force.
TEST(SceneTablesAndNTK, AutomaticDailyLimit) {
  struct {
    const char *Name;
    bool Main;
    std::vector<std::pair<int, int>> Items;  // regular lessons, runs of 4
    TRuleGate Days;                          // 有课日数多少
    EType WantLevel;
    float Want;
  } cases[] = {
      {"10 lessons, 5 days", true, {{5, 0}, {5, 0}}, TRuleGate::CreateGreen(), EType::R, 3},
      {"no main subject", false, {{5, 0}, {5, 0}}, TRuleGate::CreateGreen(), EType::G, 0},
      {"never below the longest run", true, {{4, 1}}, TRuleGate::CreateGreen(), EType::R, 4},
      {"at most 2 days", true, {{5, 0}, {5, 0}}, Red(2), EType::R, 6},
      {"at least 2 days caps nothing", true, {{5, 0}, {5, 0}}, Red(2, u'≥'), EType::R, 3},
      {"a red day count of 0 caps nothing", true, {{5, 0}, {5, 0}}, Red(0), EType::R, 3},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.Name);
    TFixtureTask task;
    TSmallSchool s = BuildSmallSchool(1, false);
    TTeacher *t = TTeacher::MNT_New(u"孙老师"_s);
    t->FRG单日课数上限 = TRuleGate::CreateZidong();
    t->FRG有课日数多少 = c.Days;
    TCourse *bio = NewSubject(u"生物"_s, c.Main);
    for (size_t i = 0; i < c.Items.size(); ++i) {
      TElem::TSeedInfo seed = TElem::TSeedInfo::CreateEmpty();
      seed.Course = bio;
      seed.Coursub = bio->FCoursubs.front();
      // Item i goes to class i, so a case may not list more items than the school has classes.
      seed.Bans = {s.Bans[i]};
      seed.Teachers = {t};
      seed.课节数[QType::正] = TWTASInt::Create(1, {c.Items[i].first});
      seed.课多节连数[QType::正][4] = TWTASInt::Create(1, {c.Items[i].second});
      // The second item runs a double period: its run plan differs from the first's.
      if (i == 1) seed.课多节连数[QType::正][2] = TWTASInt::Create(1, {1});
      // The pointer is dropped on purpose: constructing the item is enough for the teacher's
      // opening to count its lessons.
      new TElem(seed);
    }
    t->战阵开场();
    // Items alike in their plans would be joined into a teaching group, as the next test shows;
    // none is formed here, so the limit is tested on separate items.
    EXPECT_TRUE(t->FTPGs.empty());
    EXPECT_EQ(t->FRG单日课数上限.Level, c.WantLevel);
    if (c.WantLevel == EType::R) {
      EXPECT_FLOAT_EQ(t->FRG单日课数上限.NWant, c.Want);
    }
    // Writing the computed limit into the gate keeps its automatic mark, so it can still be told
    // from a limit set by hand.
    EXPECT_TRUE(t->FRG单日课数上限.zidong);
    t->战阵收场();
  }
}

// Items of one teacher and subject with the same counts and run plan form a group when the scene
// opens. The third item has a double period, and being alone it gets no group, hence one group and
// not two. Closing removes the groups from the teacher and the link from the item.
TEST(SceneTablesAndNTK, TeachingGroupsLiveWithTheScene) {
  TFixtureTask task;
  TSmallSchool s = BuildSmallSchool(1, false);
  TTeacher *t = TTeacher::MNT_New(u"孙老师"_s);
  TCourse *bio = NewSubject(u"生物"_s, true);
  TElem *a = NewItem(bio, {s.Bans[0]}, {t}, {3});
  TElem *b = NewItem(bio, {s.Bans[1]}, {t}, {3});
  NewItem(bio, {s.Bans[2]}, {t}, {3}, 1);  // another run plan: alone
  t->战阵开场();
  ASSERT_EQ(t->FTPGs.size(), 1u);
  EXPECT_EQ(t->FTPGs[0]->FElems, (std::vector<TElem *>{a, b}));
  EXPECT_TRUE(a->FTPGs.Contains(t));
  t->战阵收场();
  EXPECT_TRUE(t->FTPGs.empty());
  EXPECT_FALSE(a->FTPGs.Contains(t));
}

TEST(SceneTablesAndNTK, ConsecutivePeriodLimitOfAHalfDay) {
  TFixtureTask task;
  BuildSmallSchool(1, false);  // mornings of 4 periods, afternoons of 3
  TTeacher *t = TTeacher::MNT_New(u"孙老师"_s);
  // With no limits set, the answer is the length of the half day itself.
  EXPECT_EQ(t->Calc真正连续节数限制OfAP(SType::A, false), 4);
  EXPECT_EQ(t->Calc真正连续节数限制OfAP(SType::P, false), 3);
  // The smallest applicable limit wins, and each half day reads its own entry: 下 lowers the
  // afternoon from 3 to 2, 上 the morning from 4 to 3.
  t->FRG单口课数上限[KType::下] = Red(2);
  t->FRG单趟课数上限[KType::上] = Red(3);
  EXPECT_EQ(t->Calc真正连续节数限制OfAP(SType::A, false), 3);
  EXPECT_EQ(t->Calc真正连续节数限制OfAP(SType::P, false), 2);
  t->FRG单日课数上限 = Red(1);
  EXPECT_EQ(t->Calc真正连续节数限制OfAP(SType::A, false), 1);
  // The flag leaves the daily limit of 1 out of the calculation, so the morning returns to its own
  // limit of 3.
  EXPECT_EQ(t->Calc真正连续节数限制OfAP(SType::A, true), 3);
  // The function answers for mornings and afternoons; M is refused with a fault rather than given
  // a number.
  EXPECT_EQ(FaultOf([&] { t->Calc真正连续节数限制OfAP(SType::M, false); }),
            u"TTeacher.Calc真正连续节数限制OfAP"_s);
}

// A temporary-adjustment copy compared with its permanent task: nothing before a piece
// moves, then the class and the teacher of the moved piece, appended to what the caller
// passed.
TEST(SceneTablesAndNTK, TemporaryAdjustmentReports) {
  TFixtureTask task;
  TInst &copy = task.Inst();
  auto perm = std::make_unique<TInst>();
  // The school is built in the current task, so this one goes into the permanent task. GInst is
  // then set back and an equal school is built in the copy; the two must match lesson for lesson,
  // or the first comparison would already report changes.
  BuildSmallSchool(1, true);
  GInst = &copy;
  TSmallSchool s = BuildSmallSchool(1, true);
  std::vector<TBan *> bans;
  std::vector<TLSTZReportBan> banReports;
  std::vector<TTeacher *> teachers;
  std::vector<TLSTZReportTeacher> teacherReports;
  // Without a permanent task there is nothing to compare with, and the check raises a fault
  // instead of returning false.
  EXPECT_EQ(FaultOf([&] { copy.LSTZ_CheckBansAdjusted(bans, banReports); }), u"TInst.LSTZ_CheckBansAdjusted"_s);
  copy.FInstPERM = std::move(perm);

  EXPECT_FALSE(copy.LSTZ_CheckBansAdjusted(bans, banReports));
  EXPECT_FALSE(copy.LSTZ_CheckTeachersAdjusted(teachers, teacherReports));
  EXPECT_TRUE(bans.empty() && banReports.empty() && teachers.empty() && teacherReports.empty());

  // The pattern of single periods, so taking off one piece changes exactly one period of the
  // class.
  TPatt *chinese = s.Elem(0, u"语文"_s)->FPattSimpleWell[QType::正][1];
  ASSERT_TRUE(chinese && !chinese->FSettledParkets.empty());
  TParket *moved = chinese->FSettledParkets.back();
  ASSERT_FALSE(moved->FFixed);
  moved->TakeOff();
  EXPECT_TRUE(copy.LSTZ_CheckBansAdjusted(bans, banReports));
  ASSERT_EQ(bans, std::vector<TBan *>{s.Bans[0]});
  ASSERT_EQ(banReports.size(), 1u);
  EXPECT_EQ(banReports[0].DHours.size(), 1u);
  // The lesson was taken off and not placed elsewhere, so its old period reports a loss and no
  // gain.
  EXPECT_TRUE(banReports[0].DHChanges[0].Check课减());
  EXPECT_FALSE(banReports[0].DHChanges[0].Check课加());
  EXPECT_TRUE(copy.LSTZ_CheckTeachersAdjusted(teachers, teacherReports));
  EXPECT_EQ(teachers, std::vector<TTeacher *>{s.Teachers[0]});
  // Appended, never cleared: a second call lists the class again.
  EXPECT_TRUE(copy.LSTZ_CheckBansAdjusted(bans, banReports));
  // One entry from each call, both for the same class; a caller that wants a fresh list has to
  // pass empty vectors.
  EXPECT_EQ(bans.size(), 2u);
}
