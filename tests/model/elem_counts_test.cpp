// Lesson counts and simple patterns of a plan item: how per-week changes become piece
// moves between the both-weeks and one-week patterns, the refusals of the count and run
// edits, and the teacher relation records the edits keep.
#include <gtest/gtest.h>

#include <array>
#include <climits>
#include <string>

#include "engine/exclusions/cmx.h"
#include "engine/placement/patt.h"
#include "engine/placement/pigure.h"
#include "model/ban.h"
#include "common/timaking.h"
#include "model/calendar.h"
#include "model/course.h"
#include "model/coursub.h"
#include "model/elem.h"
#include "model/grade.h"
#include "model/groups.h"
#include "model/inst.h"
#include "model/teacher.h"
#include "tests/fixtures/school_fixture.h"
#include "tests/model/plan_fixture.h"

using namespace Qt::StringLiterals;

namespace {

const QString KMsgCount = u"请正确设置一周课数"_s;
const QString KMsgRuns = u"连课次数调整超出当前可能的范围！请注意教学计划的节数限制及相关组合关联课设置"_s;

TWArray<int> WA(std::vector<int> v) {
  TWArray<int> r;
  r.resize(static_cast<int>(v.size()));
  for (size_t i = 0; i < v.size(); ++i) r[static_cast<int>(i)] = v[i];
  return r;
}

TWTASInt W(std::vector<int> v) { return TWTASInt::Create(WA(std::move(v))); }

// Both-weeks pieces, the week holding one-week pieces (-1: none) and their number.
struct TSplit {
  int Well, SidedW, Sided;
  friend bool operator==(const TSplit &, const TSplit &) = default;
};

TSplit SplitOf(const TElem *e, QType q, int l) {
  TSplit s{e->CountWellParkets(q, l), -1, 0};
  s.Sided = e->CountSidedParkets(q, l, s.SidedW);
  return s;
}

std::ostream &operator<<(std::ostream &os, const TSplit &s) {
  return os << "{well " << s.Well << ", week " << s.SidedW << " x" << s.Sided << "}";
}

}  // namespace

TEST(ChangeMat, PerWeekChangesSplitBetweenBothWeeksAndOneWeekPatterns) {
  struct {
    const char *Name;
    int Weeks;
    std::vector<int> Start, Change;
    TSplit Want;
  } cases[] = {
      {"one week, +2", 1, {3}, {2}, {5, -1, 0}},
      {"one week, -3", 1, {3}, {-3}, {0, -1, 0}},
      {"3 both, (-1,0)", 2, {3, 3}, {-1, 0}, {2, 1, 1}},
      {"2 both + 1 week-0, (0,+1)", 2, {3, 2}, {0, 1}, {3, -1, 0}},
      {"2 both, (+3,+1)", 2, {2, 2}, {3, 1}, {3, 0, 2}},
      {"2 both + 1 week-0, (-1,-2)", 2, {3, 2}, {-1, -2}, {0, 0, 2}},
      {"opposite signs, (+1,-1)", 2, {2, 2}, {1, -1}, {1, 0, 2}},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.Name);
    TFixtureTask task;
    TSmallSchool s = BuildSmallSchool(c.Weeks, false);
    TElem *e = NewItem(NewSubject(u"生物"_s), {s.Bans[0]}, {s.Teachers[0]}, {0});
    e->ChangeMat(QType::正, 1, WA(c.Start));
    e->ChangeMat(QType::正, 1, WA(c.Change));
    EXPECT_EQ(SplitOf(e, QType::正, 1), c.Want);
    // The pieces falling in each week follow the start plus the change.
    const TWTASInt weeks = e->CalcWeekParkets(QType::正, 1);
    for (int w = 0; w < c.Weeks; ++w) EXPECT_EQ(weeks.Seprs[w], c.Start[w] + c.Change[w]) << "week " << w;
  }
}

TEST(ChangeMat, ChangesPastAWeeksLessonsAreRefusedBeforeAnyPieceMoves) {
  TFixtureTask task;
  TSmallSchool s = BuildSmallSchool(1, false);
  TElem *e = s.Elem(0, u"数学"_s);
  const int before = e->CountWellParkets(QType::正, 1);
  EXPECT_EQ(FaultOf([&] { e->ChangeMat(QType::正, 1, WA({KMaxWeekLessons + 1})); }), u"TElem.ChangeMat"_s);
  EXPECT_EQ(FaultOf([&] { e->ChangeMat(QType::正, 1, WA({1, 1})); }), u"TElem.ChangeMat"_s);
  EXPECT_EQ(e->CountWellParkets(QType::正, 1), before);
  // The widest change a count the reader takes can need goes whole, either way.
  e->ChangeMat(QType::正, 1, WA({KMaxWeekLessons}));
  EXPECT_EQ(e->CountWellParkets(QType::正, 1), before + KMaxWeekLessons);
  e->ChangeMat(QType::正, 1, WA({-KMaxWeekLessons}));
  EXPECT_EQ(e->CountWellParkets(QType::正, 1), before);
}

// What the document reader would not take back is refused at the edit, naming the item
// and what is wrong, and the task is left as it was. The small school's calendar has
// regular periods only.
TEST(ChangeMat, CountEditsRefuseCountsTheReaderWouldRefuse) {
  const auto noKind = [](const QString &kind) {
    return u"日历中没有%1节次，语文(高一1班)的%1一周节数只能为 0！"_s.arg(kind);
  };
  const auto past = [](const QString &week, qint64 n) {
    return u"语文(高一1班)%1的正课一周节数将为 %2 节，超过了上限 12700 节（任何日历的一周都容纳不下更多）！"_s.arg(week)
        .arg(n);
  };
  struct {
    const char *Name;
    int Weeks;
    QType Q;
    int Run;  // 0: the weekly count; else runs of that length
    std::vector<int> Change;
    QString Want;
  } cases[] = {
      {"early lessons", 1, QType::早, 0, {2}, noKind(u"早课"_s)},
      {"evening lessons", 1, QType::晚, 0, {1}, noKind(u"晚课"_s)},
      {"make-up lessons in the even week", 2, QType::补, 0, {0, 1}, noKind(u"补课"_s)},
      {"early runs", 1, QType::早, 2, {1}, u"日历中没有早课节次，语文(高一1班)不能有早课连课！"_s},
      {"one past the reader's limit", 1, QType::正, 0, {KMaxWeekLessons - 4}, past(QString(), 12701)},
      {"past the limit in the even week", 2, QType::正, 0, {0, KMaxWeekLessons}, past(u"双周"_s, 12705)},
      {"a rise no integer holds", 1, QType::正, 0, {INT_MAX}, past(QString(), 2147483652LL)},
      {"a fall below none", 1, QType::正, 0, {INT_MIN}, KMsgCount},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.Name);
    TFixtureTask task;
    TSmallSchool s = BuildSmallSchool(c.Weeks, false);
    TElem *e = s.Elem(0, u"语文"_s);
    const std::string before = task.Inst().SaveToJosn(false).dump();
    TError2 err;
    const TWTASInt change = W(c.Change);
    const bool ok = c.Run == 0 ? e->MNTCheckBefore_一周课数Change(c.Q, change, err)
                               : e->MNTCheckBefore_非常节连数Change(c.Q, c.Run, change, err);
    EXPECT_FALSE(ok);
    EXPECT_EQ(err.Keynote, c.Want);
    EXPECT_EQ(task.Inst().SaveToJosn(false).dump(), before);
  }
}

// A hundred steps of +127, as the plan editor's menu takes them, stop at the reader's
// limit; the count reaches it exactly, and the task saves and opens again.
TEST(ChangeMat, CountsRiseToTheReadersLimitAndTheTaskOpensAgain) {
  TFixtureTask task;
  TSmallSchool s = BuildSmallSchool(1, false);
  TElem *e = s.Elem(0, u"语文"_s);
  TError2 err;
  for (int step = 0; step < 100 && e->MNTCheckBefore_一周课数Change(QType::正, W({127}), err); ++step)
    e->MNT_一周课数Change(QType::正, W({127}));
  EXPECT_EQ(e->F课节数[QType::正].Total, 5 + 99 * 127);
  EXPECT_TRUE(err.Keynote.contains(u"上限 12700 节"_s)) << err.Keynote.toStdString();
  const int rest = KMaxWeekLessons - e->F课节数[QType::正].Total;
  err = {};
  ASSERT_TRUE(e->MNTCheckBefore_一周课数Change(QType::正, W({rest}), err)) << err.Keynote.toStdString();
  e->MNT_一周课数Change(QType::正, W({rest}));
  EXPECT_FALSE(e->MNTCheckBefore_一周课数Change(QType::正, W({1}), err));
  const nlohmann::ordered_json back = Reopened();
  EXPECT_EQ(back["Elems"][0]["正课节数"], "12700");
}

TEST(ChangeMat, WeeklyCountEdit) {
  TFixtureTask task;
  TSmallSchool s = BuildSmallSchool(1, false);
  TInst &inst = task.Inst();
  TElem *chinese = s.Elem(0, u"语文"_s);  // 5 a week, one double period
  TTeacher *zhang = s.Teachers[0];
  TBan *ban = s.Bans[0];
  const int banBefore = ban->F课节数[QType::正].Total;
  const int zhangBefore = zhang->F课节数.Total;
  const float valueBefore = chinese->F课值;

  // Three single pieces remain; four cannot go.
  TError2 err;
  EXPECT_FALSE(chinese->MNTCheckBefore_一周课数Change(QType::正, W({-4}), err));
  EXPECT_EQ(err.Keynote, KMsgCount);
  err = {};
  ASSERT_TRUE(chinese->MNTCheckBefore_一周课数Change(QType::正, W({2}), err));
  chinese->MNT_一周课数Change(QType::正, W({2}));
  EXPECT_EQ(chinese->F课节数[QType::正].Total, 7);
  EXPECT_EQ(chinese->FNol[QType::正][1].Total, 5);
  EXPECT_EQ(chinese->CountWellParkets(QType::正, 1), 5);
  EXPECT_FLOAT_EQ(chinese->F课值, valueBefore + 2 * inst.FQECSetting[QType::正].折算率);
  EXPECT_EQ(ban->F课节数[QType::正].Total, banBefore + 2);
  EXPECT_EQ(zhang->F课节数.Total, zhangBefore + 2);

  // The only lesson kind cannot drop to 0; with another kind it can.
  TElem *bio = NewItem(NewSubject(u"生物"_s), {ban}, {zhang}, {3});
  bio->ChangeMat(QType::正, 1, WA({3}));
  err = {};
  EXPECT_FALSE(bio->MNTCheckBefore_一周课数Change(QType::正, W({-3}), err));
  EXPECT_EQ(err.Keynote, KMsgCount);
  TElem::TSeedInfo seed = TElem::TSeedInfo::Create(bio);
  seed.Course = NewSubject(u"化学"_s);
  seed.Coursub = seed.Course->FCoursubs.front();
  seed.课节数[QType::晚] = W({1});
  TElem *chem = new TElem(seed);
  chem->ChangeMat(QType::正, 1, WA({3}));
  err = {};
  EXPECT_TRUE(chem->MNTCheckBefore_一周课数Change(QType::正, W({-3}), err));
  chem->MNT_一周课数Change(QType::正, W({-3}));
  EXPECT_EQ(chem->F课节数[QType::正].Total, 0);
  EXPECT_EQ(chem->CountWellParkets(QType::正, 1), 0);
}

TEST(ChangeMat, RunEdits) {
  TFixtureTask task;
  TSmallSchool s = BuildSmallSchool(1, false);
  TCourse *bio = NewSubject(u"生物"_s);
  TElem *five = NewItem(bio, {s.Bans[0]}, {s.Teachers[0]}, {5});
  five->ChangeMat(QType::正, 1, WA({5}));
  TElem *six = NewItem(bio, {s.Bans[1]}, {s.Teachers[0]}, {6});
  six->ChangeMat(QType::正, 1, WA({6}));

  TError2 err;
  EXPECT_FALSE(five->MNTCheckBefore_非常节连数Change(QType::正, 3, W({2}), err));
  EXPECT_EQ(err.Keynote, KMsgRuns);
  err = {};
  ASSERT_TRUE(six->MNTCheckBefore_非常节连数Change(QType::正, 3, W({2}), err));
  const float value = six->F课值;
  six->MNT_非常节连数Change(QType::正, 3, W({2}));
  EXPECT_EQ(six->CountWeekParkets(QType::正, 1, 0), 0);
  EXPECT_EQ(six->CountWeekParkets(QType::正, 3, 0), 2);
  EXPECT_EQ(six->FNol[QType::正][3].Total, 2);
  EXPECT_EQ(six->FNol[QType::正][1].Total, 0);
  // Runs only group the same lessons differently.
  EXPECT_EQ(six->F课节数[QType::正].Total, 6);
  EXPECT_FLOAT_EQ(six->F课值, value);

  // One run of 2 in the week: two cannot be dissolved.
  TElem *chinese = s.Elem(0, u"语文"_s);
  err = {};
  EXPECT_FALSE(chinese->MNTCheckBefore_非常节连数Change(QType::正, 2, W({-2}), err));
  EXPECT_EQ(err.Keynote, KMsgRuns);
  err = {};
  ASSERT_TRUE(chinese->MNTCheckBefore_非常节连数Change(QType::正, 2, W({-1}), err));
  chinese->MNT_非常节连数Change(QType::正, 2, W({-1}));
  EXPECT_EQ(chinese->CountWellParkets(QType::正, 2), 0);
  EXPECT_EQ(chinese->CountWellParkets(QType::正, 1), 5);
  EXPECT_EQ(chinese->F课节数[QType::正].Total, 5);
}

// A run edit asking for more pieces than some week has (runs of a length to dissolve, or
// single periods to form runs from) raises before it moves anything: neither the weeks
// that could take the change nor the counts are touched.
TEST(ChangeMat, RunEditsAskingForPiecesAWeekLacksRaiseAndMoveNothing) {
  struct {
    const char *Name;
    int Weeks;
    std::vector<int> Counts;
    int StartRun;  // the run length the item starts with, in StartRuns per week
    std::vector<int> StartRuns;
    int Run;
    std::vector<int> Change;
  } cases[] = {
      {"runs of 3, a run of 2 dissolved", 1, {6}, 3, {1}, 2, {-1}},
      {"one run of 2, two dissolved", 1, {6}, 2, {1}, 2, {-2}},
      {"one run of 4, two dissolved", 1, {8}, 4, {1}, 4, {-2}},
      {"three singles, two runs of 2 formed", 1, {5}, 2, {1}, 2, {2}},
      {"odd and even weeks, the even week without the run", 2, {4, 4}, 2, {1, 0}, 2, {-1, -1}},
      {"odd and even weeks, the even week without the singles", 2, {4, 2}, 2, {0, 1}, 2, {1, 1}},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.Name);
    TFixtureTask task;
    TSmallSchool s = BuildSmallSchool(c.Weeks, false);
    TCourse *bio = NewSubject(u"生物"_s);
    TElem *e = TElem::MNT_单班课New(s.Bans[0], bio, bio->FCoursubs.front());
    e->MNT_一周课数Change(QType::正, TWTASInt::Create(c.Weeks, c.Counts));
    e->MNT_非常节连数Change(QType::正, c.StartRun, TWTASInt::Create(c.Weeks, c.StartRuns));
    const TWTASInt change = TWTASInt::Create(c.Weeks, c.Change);
    const std::string before = task.Inst().SaveToJosn(false).dump();
    std::vector<int> pieces;
    for (int w = 0; w < c.Weeks; ++w)
      for (int l = 1; l <= 4; ++l) pieces.push_back(e->CountWeekParkets(QType::正, l, w));
    TError2 err;
    EXPECT_FALSE(e->MNTCheckBefore_非常节连数Change(QType::正, c.Run, change, err));
    EXPECT_EQ(err.Keynote, KMsgRuns);
    EXPECT_EQ(FaultOf([&] { e->MNT_非常节连数Change(QType::正, c.Run, change); }).toStdString(),
              "TElem.MNT_非常节连数Change");
    std::vector<int> after;
    for (int w = 0; w < c.Weeks; ++w)
      for (int l = 1; l <= 4; ++l) after.push_back(e->CountWeekParkets(QType::正, l, w));
    EXPECT_EQ(after, pieces);
    EXPECT_EQ(task.Inst().SaveToJosn(false).dump(), before);
  }
}

namespace {

// A timing record of one week of five days (odd and even weeks: seven) with the given
// stages, big breaks after the given periods and the given rest periods.
TTimaking RunTiming(int weeks, std::array<int, 4> stages, TArrayEx<int8_t> big, const std::vector<TDH> &rest) {
  const int days = weeks == 2 ? 7 : 5;
  TTimaking t = TTimaking::Create(weeks == 2 ? 2 : 1, days, {}, {});
  t.Decide一天节数MAPN(stages[0], stages[1], stages[2], stages[3]);
  t.DecideDAP正补表By补课日次(QString(days, u'0'), QString(days, u'0'));
  t.Decide大间(big);
  TArrayEx<TDH> rests;
  for (const TDH &dh : rest) rests.Append(dh);
  t.DecideDH作息表By公休时间(rests);
  t.Decide好节次({});
  t.Decide最好节次({});
  return t;
}

std::vector<TDH> RestAt(int h, int days) {
  std::vector<TDH> r;
  for (int d = 0; d < days; ++d) r.push_back(TDH::Create(d, h));
  return r;
}

// One class's plan item of 9 single lessons of kind q a week, with its pieces, on a new
// calendar of the timing record.
TElem *NineSingles(const TTimaking &t, QType q) {
  new TCalen(t);
  school_gen::BuildNilCells();
  TElem::TSeedInfo s = TElem::TSeedInfo::CreateEmpty();
  s.Course = NewSubject(u"语文"_s);
  s.Coursub = s.Course->FCoursubs.front();
  s.Bans = {TBan::MNT_New(u"一班"_s)};
  s.Teachers = {TTeacher::MNT_New(u"张老师"_s)};
  s.课节数[q] = TWTASInt::Create(t.F周数, {9});
  auto *e = new TElem(s);
  school_gen::AddPiecesForCounts(e);
  return e;
}

}  // namespace

// A rise of runs is refused exactly where no day has a place for the run: within one
// stretch of periods of its kind between breaks and stage borders, all working. A run
// the check lets through is built, has places, and the task opens again; one it refuses
// has none, and when the day is shorter than the run, the change asked for anyway
// raises before anything moves.
TEST(ChangeMat, RunEditsRefuseRunsNoDayHolds) {
  struct {
    const char *Name;
    TTimaking Timing;
    QType Q;
    int Longest;
  } cases[] = {
      {"a day of 2", RunTiming(1, {0, 1, 1, 0}, {}, {}), QType::正, 1},
      {"a day of 3", RunTiming(1, {0, 2, 1, 0}, {}, {}), QType::正, 2},
      {"a morning of 3", RunTiming(1, {0, 3, 1, 0}, {}, {}), QType::正, 3},
      {"big breaks in both halves", RunTiming(1, {0, 4, 4, 0}, {1, 5}, {}), QType::正, 2},
      {"a big break in the morning", RunTiming(1, {0, 4, 4, 0}, {1}, {}), QType::正, 4},
      {"one early period", RunTiming(1, {1, 4, 4, 0}, {}, {}), QType::早, 1},
      {"two evening periods", RunTiming(1, {0, 4, 4, 2}, {}, {}), QType::晚, 2},
      {"a rest period on all days but one", RunTiming(1, {0, 3, 1, 0}, {}, RestAt(1, 4)), QType::正, 3},
      {"a rest period on every day", RunTiming(1, {0, 3, 1, 0}, {}, RestAt(1, 5)), QType::正, 1},
      {"odd and even weeks, a morning of 3", RunTiming(2, {0, 3, 1, 0}, {}, {}), QType::正, 3},
  };
  for (const auto &c : cases)
    for (int run = 2; run <= 4; ++run) {
      SCOPED_TRACE(std::string(c.Name) + ", run of " + std::to_string(run));
      TFixtureTask task;
      TElem *e = NineSingles(c.Timing, c.Q);
      const TWTASInt one = TWTASInt::Create(c.Timing.F周数, {1});
      const std::string before = task.Inst().SaveToJosn(false).dump();
      TError2 err;
      const bool ok = e->MNTCheckBefore_非常节连数Change(c.Q, run, one, err);
      ASSERT_EQ(ok, run <= c.Longest) << err.Text().toStdString();
      if (ok) {
        e->MNT_非常节连数Change(c.Q, run, one);
        EXPECT_EQ(e->CountWeekParkets(c.Q, run, 0), 1);
        EXPECT_FALSE(e->FPattSimpleWell[c.Q][run]->FPigure->GetPosites().empty());
        EXPECT_NO_THROW(Reopened());
        continue;
      }
      EXPECT_TRUE(err.Keynote.contains(u"最多只有 %1 节"_s.arg(c.Longest))) << err.Keynote.toStdString();
      EXPECT_EQ(task.Inst().SaveToJosn(false).dump(), before);
      if (run > c.Timing.F一天节数Total) {
        EXPECT_EQ(FaultOf([&] { e->MNT_非常节连数Change(c.Q, run, one); }), u"TElean.GetItem"_s);
        EXPECT_EQ(task.Inst().SaveToJosn(false).dump(), before);
      } else {
        EXPECT_TRUE(e->GetPattSimpleWell(c.Q, run)->FPigure->GetPosites().empty());
      }
    }
}

// The teacher's relation records follow the items it teaches (created, counted, freed).
TEST(ChangeMat, TeacherRelationRecordsFollowTheItems) {
  TFixtureTask task;
  TSmallSchool s = BuildSmallSchool(1, false);
  TInst &inst = task.Inst();
  auto *grade = new TGrade(u"高二"_s);
  TTeacherGroup *gradeGroup = TTeacherGroup::CreateOfGKGrade(QString(), grade);
  auto ofGrade = [grade](const QString &name) {
    TBan::TSeedInfo b;
    b.name = name;
    b.Grade = grade;
    return new TBan(b);
  };
  TBan *a = ofGrade(u"高二1班"_s), *b = ofGrade(u"高二2班"_s);
  TTeacher *t = TTeacher::MNT_New(u"孙老师"_s);
  TCourse *bio = NewSubject(u"生物"_s, true);
  TCoursub *main = bio->FCoursubs.front();

  // Two classes of one grade: one grade record holding the item once.
  TElem *both = NewItem(bio, {a, b}, {t}, {2});
  ASSERT_TRUE(t->FGrades_About.Contains(grade));
  EXPECT_EQ((*t->FGrades_About.Find(grade))->FElems, std::vector<TElem *>{both});
  EXPECT_EQ(std::count(grade->FTeachers.begin(), grade->FTeachers.end(), t), 1);
  EXPECT_EQ(std::count(t->FTeacherGroups.begin(), t->FTeacherGroups.end(), gradeGroup), 1);
  // The first item of a main subdivision enters the main subdivisions.
  EXPECT_EQ(t->FCoursubsLPE, std::vector<TCoursub *>{main});

  // A lesson kind that does not count for teachers changes the lessons only.
  inst.FQECSetting[QType::正].Enabled_教师课量当作 = false;
  const int counted = t->F课节数当作;
  both->ChangeMat(QType::正, 1, WA({2}));
  both->MNT_一周课数Change(QType::正, W({1}));
  EXPECT_EQ(t->F课节数.Total, 3);
  EXPECT_EQ(t->F课节数.Seprs[QType::正], 3);
  EXPECT_EQ(t->F课节数当作, counted);
  EXPECT_EQ((*t->FCourses_About.Find(bio))->F课节数[QType::正], 3);

  // The last item of the subject takes the teacher out of the subject and its group,
  // and out of the main subdivisions.
  DeleteItem(both);
  EXPECT_FALSE(t->FCourses_About.Contains(bio));
  EXPECT_EQ(std::count(bio->FTeachers.begin(), bio->FTeachers.end(), t), 0);
  EXPECT_EQ(std::count(t->FTeacherGroups.begin(), t->FTeacherGroups.end(), bio->TeacherGroup()), 0);
  EXPECT_EQ(std::count(t->FTeacherGroups.begin(), t->FTeacherGroups.end(), gradeGroup), 0);
  EXPECT_TRUE(t->FCoursubsLPE.empty());
  EXPECT_EQ(t->F课节数.Total, 0);
  (void)s;
}

// Deleting an item frees the class's exclusive pairs of its subject with it: no pair is
// left pointing into the freed relation record.
TEST(ChangeMat, DeletingAnItemFreesTheClassPairsOfItsSubject) {
  TFixtureTask task;
  TSmallSchool s = BuildSmallSchool(1, false);
  TInst &inst = task.Inst();
  TBan *ban = s.Bans[0];
  auto pair = [&](const QString &c1, const QString &c2, TCmxk k, QChar mode) {
    TCmx::TSeedInfo x;
    x.Ban = ban;
    x.Course1 = s.Course(c1);
    x.Course2 = s.Course(c2);
    x.Cmxk = k;
    x.RG = TRuleGate::Create(EType::R, mode);
    return new TCmx(x);
  };
  TCmx *p1 = pair(u"数学"_s, u"物理"_s, TCmxk::cmxk前后节次不相邻, u' ');
  pair(u"物理"_s, u"英语"_s, TCmxk::cmxk一天半天不相容, u'日');
  TCmx *keep = pair(u"数学"_s, u"英语"_s, TCmxk::cmxk一天半天不相容, u'口');
  ASSERT_EQ(inst.FCmxs.size(), 3u);
  DeleteItem(s.Elem(0, u"物理"_s));
  EXPECT_EQ(inst.FCmxs, std::vector<TCmx *>{keep});
  EXPECT_TRUE(ban->FCmx1s.empty());
  EXPECT_EQ(ban->FCmx23s, std::vector<TCmx *>{keep});
  const TBan::TCourseAbout *math = *ban->FCourses_About.Find(s.Course(u"数学"_s));
  EXPECT_TRUE(math->Cmx1s.empty());
  EXPECT_FALSE(math->mxCourses.Contains(s.Course(u"物理"_s)));
  (void)p1;
}

// A combined pattern takes many copies at once from its items' simple patterns and gives
// them back whole: 130 copies of class 3's alternating 音乐|美术.
TEST(ChangeMat, CombinedPatternTakesAndGivesBackManyCopiesWhole) {
  TFixtureTask task;
  TSmallSchool s = BuildSmallSchool(2, false);
  TElem *music = s.Elem(2, u"音乐"_s), *art = s.Elem(2, u"美术"_s);
  TError2 err;
  ASSERT_TRUE(music->MNTCheckBefore_一周课数Change(QType::正, W({130, 0}), err)) << err.Keynote.toStdString();
  music->MNT_一周课数Change(QType::正, W({130, 0}));
  ASSERT_TRUE(art->MNTCheckBefore_一周课数Change(QType::正, W({0, 130}), err)) << err.Keynote.toStdString();
  art->MNT_一周课数Change(QType::正, W({0, 130}));
  QString what;
  const auto hold = [&] {
    for (const TElem *e : {music, art}) EXPECT_TRUE(e->CheckPiecesHoldCounts(what)) << what.toStdString();
  };
  ASSERT_TRUE(s.Alternating->MNT_XPattInc(130, err)) << err.Keynote.toStdString();
  EXPECT_EQ(s.Alternating->FParkets.size(), 131u);
  EXPECT_EQ(music->CountWeekParkets(QType::正, 1, 0), 0);
  hold();
  EXPECT_NO_THROW(Reopened());
  ASSERT_TRUE(s.Alternating->MNT_XPattDec(131, err)) << err.Keynote.toStdString();
  EXPECT_EQ(music->CountWeekParkets(QType::正, 1, 0), 131);
  hold();
}
