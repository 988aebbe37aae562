// Teaching-plan items: construction and registration, counts, texts, the document item
// and the scene hooks.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "common/zo_fault.h"
#include "engine/cells/ban_cells.h"
#include "engine/placement/parket.h"
#include "engine/placement/patt.h"
#include "model/ban.h"
#include "model/calendar.h"
#include "model/course.h"
#include "model/coursub.h"
#include "model/elem.h"
#include "model/grade.h"
#include "model/res.h"
#include "model/teacher.h"
#include "tests/fixtures/school_fixture.h"
#include "tests/test_helpers.h"

using namespace Qt::StringLiterals;
using nlohmann::ordered_json;

namespace {

// Counts by address, so 1 means registered exactly once and 0 not at all. The pointer is compared
// but never followed, which lets a test ask about an item it has just deleted.
template <class T>
int CountOf(const std::vector<T *> &v, const T *p) {
  return static_cast<int>(std::count(v.begin(), v.end(), p));
}

}  // namespace

// Follows one two-class item through the lists that point back to it, then makes construction fail
// in two ways and checks that the second failure leaves no item behind.
TEST(Elem, ConstructionRegistersAndDestructionUnregisters) {
  TFixtureTask task;
  TSmallSchool s = BuildSmallSchool(1, false);
  TInst &inst = task.Inst();
  TElem *e = s.Combined;
  EXPECT_EQ(CountOf(inst.FElems, e), 1);
  EXPECT_EQ(CountOf(inst.F合班Elems, e), 1);
  EXPECT_EQ(CountOf(e->FCourse->FElems, e), 1);
  EXPECT_EQ(CountOf(e->FCoursub->FElems, e), 1);
  for (TBan *b : e->FBans) EXPECT_EQ(CountOf(b->FElems, e), 1);
  EXPECT_EQ(CountOf(s.Teachers[4]->FElems, e), 1);
  EXPECT_EQ(CountOf(s.Reses[0]->FElems, e), 1);
  // One lesson record per week and period, each with its classes' cells.
  const PElean r = TElean::GetItem(e, 0, 3);
  EXPECT_EQ(r->Elem, e);
  EXPECT_EQ(r->Beans.size(), 2u);
  // Beans follow the order of the item's classes: entry 1 equals the cell the task keeps for class
  // 2 at week 0, period 3.
  EXPECT_EQ(r->Beans[1], inst.FBans_WAHArray_Bean.at(s.Bans[1])[0][3]);
  // The school has one week, so week 1 is already past the end and the lookup faults.
  EXPECT_EQ(FaultOf([&] { TElean::GetItem(e, 1, 0); }), u"TElean.GetItem"_s);

  TElem::TSeedInfo seed = TElem::TSeedInfo::Create(s.Elem(2, u"物理"_s));
  seed.Bans = {s.Bans[2]};
  // The class already has an item of the subject.
  EXPECT_EQ(FaultOf([&] { new TElem(seed); }), u"TBan.RegistElem"_s);
  // Taken after the first refusal, so the later size checks measure the venue refusal and the
  // create-and-delete pair alone.
  const size_t before = inst.FElems.size();
  TCourse::TSeedInfo cs;
  cs.name = u"生物"_s;
  seed.Course = new TCourse(cs);
  // The seed came from a 物理 item, so the subject and its subdivision have to be replaced together.
  seed.Coursub = nullptr;
  // The same venue listed twice is refused. The retry below differs just in listing it once, which
  // pins the refusal on the repetition.
  seed.ResNeeds = {{s.Reses[1], 1}, {s.Reses[1], 1}};
  EXPECT_EQ(FaultOf([&] { new TElem(seed); }), u"TElem.Create"_s);
  EXPECT_EQ(inst.FElems.size(), before);
  seed.ResNeeds = {{s.Reses[1], 1}};
  auto *bio = new TElem(seed);
  EXPECT_EQ(CountOf(s.Reses[1]->FElems, bio), 1);
  delete bio;
  EXPECT_EQ(inst.FElems.size(), before);
  EXPECT_EQ(CountOf(s.Reses[1]->FElems, bio), 0);
  EXPECT_EQ(CountOf(s.Bans[2]->FElems, bio), 0);
  // Deleting the item also frees the subject in the class, which could otherwise never take
  // another 生物 item.
  EXPECT_FALSE(s.Bans[2]->CheckCourse(seed.Course));
}

TEST(Elem, CountsSplitIntoRunsAndSingles) {
  TFixtureTask task;
  TSmallSchool s = BuildSmallSchool(2, false);
  TElem *chinese = s.Elem(0, u"语文"_s);
  // 语文 has 5 lessons a week, so two weeks total 10. Each week splits into one run of two and three
  // singles (2 + 3 = 5), and the singles alone total 3 × 2 = 6.
  EXPECT_EQ(chinese->F课节数[QType::正].Total, 10);
  EXPECT_EQ(chinese->FNol[QType::正][2].Seprs[0], 1);
  EXPECT_EQ(chinese->FNol[QType::正][1].Seprs[0], 3);
  EXPECT_EQ(chinese->FNol[QType::正][1].Total, 6);
  EXPECT_EQ(chinese->CalcMaxLLL正(), 2);
  EXPECT_EQ(chinese->GetTotalLessons(), 10);
  EXPECT_TRUE(chinese->GetQChecked(QType::正));
  EXPECT_FALSE(chinese->GetQChecked(QType::晚));
  EXPECT_EQ(chinese->CalcStringOf一周节数(QType::正), u"5"_s);
  // Weeks with equal counts collapse into one number, as in "5" above; differing weeks are joined
  // with a bar, here 2 lessons in the first week and 1 in the second.
  EXPECT_EQ(s.Elem(0, u"物理"_s)->CalcStringOf一周节数(QType::正), u"2|1"_s);
  EXPECT_EQ(chinese->CalcStringOf多节连数(QType::正, 2), u"1"_s);
  EXPECT_EQ(chinese->CalcStringOf多节连数(QType::正, 3), u"0"_s);
  // Runs holding more lessons than the item has are refused.
  TElem::TSeedInfo seed = TElem::TSeedInfo::Create(chinese);
  // Without classes the seed cannot fail on a class that already has 语文, so the fault has to come
  // from the count check.
  seed.Bans.clear();
  // Two runs of three need 6 lessons a week, more than the 5 that 语文 has.
  seed.课多节连数[QType::正][3] = TWTASInt::Create(2, {2});
  EXPECT_EQ(FaultOf([&] { new TElem(seed); }), u"TElem.Create"_s);
}

TEST(Elem, TextsOfClassesTeachersAndVenues) {
  TFixtureTask task;
  TSmallSchool s = BuildSmallSchool(1, false);
  TElem *e = s.Combined;
  EXPECT_EQ(e->Title(), u"高一1班,高一2班 体育"_s);
  EXPECT_EQ(e->ToString_CourseBans(false), u"体育(高一1班,高一2班)"_s);
  EXPECT_EQ(e->ToString_CourseBans(true), u"体育\r\n(高一1班,高一2班)"_s);
  EXPECT_EQ(e->ToString_Course城关_简(true), u"体"_s);
  EXPECT_EQ(e->GetMainSub_科师(), (TMainSub<QString>{u"体育"_s, u"刘老师"_s}));
  EXPECT_EQ(e->CalcSSOfOtherBans(s.Bans[0]), u"高一2班"_s);
  EXPECT_EQ(e->CalcStringOfResNeeds(), u"操场~2"_s);
  // The short text drops the quantity here, where two classes need 2. The item built below has two
  // classes needing 1, and there the quantity is printed as ×1.
  EXPECT_EQ(e->CalcUOSOfResNeeds(), u"操场"_s);
  EXPECT_EQ(s.Elem(2, u"体育"_s)->CalcUOSOfResNeeds(), u"操场"_s);
  EXPECT_EQ(s.Elem(0, u"物理"_s)->CalcUOSOfResNeeds(), u"实验室"_s);
  EXPECT_EQ(s.Elem(0, u"语文"_s)->CalcUOSOfResNeeds(), QString());
  EXPECT_EQ(e->GetCoursubTitle(), u"体育"_s);
  EXPECT_EQ(e->ResNeedOf(s.Reses[0]), 2);
  EXPECT_EQ(e->ResNeedOf(s.Reses[1]), 0);

  TElem::TSeedInfo seed = TElem::TSeedInfo::Create(e);
  seed.ResNeeds = {{s.Reses[0], 1}};
  seed.Coursub = nullptr;
  TBan::TSeedInfo bs;
  bs.name = u"高二1班"_s;
  // Classes 1 and 2 already have a 体育 item and would refuse a second one, so the copy gets two new
  // classes.
  seed.Bans = {new TBan(bs), new TBan([] {
                 TBan::TSeedInfo x;
                 x.name = u"高二2班"_s;
                 return x;
               }())};
  auto *other = new TElem(seed);
  EXPECT_EQ(other->CalcUOSOfResNeeds(), u"操场×1"_s);
  // An item with a subject but no subdivision shows "-?" after the subject; the document reader
  // accepts the same mark.
  EXPECT_EQ(other->GetCoursubTitle(), u"体育-?"_s);
  EXPECT_EQ(TElem::WArrayIntegersToFNS(TWTASInt::Create(2, {3, 2}).Seprs), u"3|2"_s);
  EXPECT_EQ(TElem::WArrayIntegersToFNS(TWTASInt::Create(2, {4}).Seprs), u"4"_s);
}

TEST(Elem, CampusesAndGradesOfTheClasses) {
  TFixtureTask task;
  TSmallSchool s = BuildSmallSchool(1, false);
  auto *east = new TXiao(u"东校"_s);
  auto *west = new TXiao(u"西校"_s);
  auto make = [](const QString &name, TXiao *x) {
    TBan::TSeedInfo b;
    b.name = name;
    b.Xiao = x;
    return new TBan(b);
  };
  TBan *a = make(u"东1班"_s, east), *b = make(u"西1班"_s, west), *c = make(u"东2班"_s, east);
  TElem::TSeedInfo seed = TElem::TSeedInfo::CreateEmpty();
  seed.Course = s.Course(u"音乐"_s);
  seed.Coursub = seed.Course->FCoursubs.front();
  seed.Bans = {a, b, c};
  auto *e = new TElem(seed);
  // Campuses are listed once each, in the order the classes first mention them: east, west, east
  // gives east, west.
  EXPECT_EQ(e->FXiaos, (std::vector<TXiao *>{east, west}));
  // A single campus can be asked for just when the classes agree on one. Two campuses fault, while
  // classes without a campus give null, as the last check shows.
  EXPECT_EQ(FaultOf([&] { e->GetXiao(); }), u"TElem.GetXiao"_s);
  EXPECT_EQ(e->GetXiaoBans(east), (std::vector<TBan *>{a, c}));
  EXPECT_TRUE(e->FGrades.empty());
  // Class c already has 音乐 from the item above, so the one-campus item needs another subject.
  seed.Bans = {c};
  seed.Course = s.Course(u"美术"_s);
  seed.Coursub = seed.Course->FCoursubs.front();
  EXPECT_EQ((new TElem(seed))->GetXiao(), east);
  EXPECT_EQ(s.Elem(0, u"语文"_s)->GetXiao(), nullptr);
}

TEST(Elem, VenueNeedsTextIsReadStrictly) {
  TFixtureTask task;
  TSmallSchool s = BuildSmallSchool(1, false);
  const auto needs = TElem::StringToResNeeds(u"操场~2,实验室~1"_s);
  ASSERT_EQ(needs.size(), 2u);
  EXPECT_EQ(needs[0], (TElem::TResNeed{s.Reses[0], 2}));
  EXPECT_EQ(TElem::ResNeedsToString(needs), u"操场~2,实验室~1"_s);
  EXPECT_TRUE(TElem::StringToResNeeds(QString()).empty());
  // Each text breaks one rule: unknown venue, quantity that is no number, missing "~", quantity
  // out of range. 99999 is a proper number, so its refusal shows that the accepted range ends
  // below it.
  const std::pair<QString, QString> bad[] = {
      {u"礼堂~1"_s, u"任务中没有场地“礼堂”"_s},
      {u"操场~x"_s, u"场地“操场”的数量“x”不正确"_s},
      {u"操场"_s, u"“操场”应写作“场地名~数量”"_s},
      {u"操场~99999"_s, u"场地“操场”的数量“99999”不正确"_s},
  };
  for (const auto &[text, why] : bad)
    EXPECT_EQ(FaultOf([&] { TElem::StringToResNeeds(text); }), u"TElem.StringToResNeeds: "_s + why) << text.toStdString();
}

TEST(Elem, DocumentItemWritesEveryKeyInOrderAndReadsItBack) {
  TFixtureTask task;
  TSmallSchool s = BuildSmallSchool(2, false);
  // ordered_json keeps keys in insertion order, so the comparison below checks the order of
  // writing as well as the set of keys.
  const ordered_json jo = s.Elem(0, u"物理"_s)->SaveToJosn();
  std::vector<std::string> keys;
  for (const auto &[k, v] : jo.items()) keys.push_back(k);
  const std::vector<std::string> want{
      "Coursub", "Bans", "Teachers", "ResNeeds", "正课节数", "补课节数", "早课节数", "晚课节数",
      "正课2连数", "正课3连数", "正课4连数", "补课2连数", "补课3连数", "补课4连数", "早课2连数",
      "早课3连数", "早课4连数", "晚课2连数", "晚课3连数", "晚课4连数", "RG一天半天不多堂",
      "RG一周安排天数", "RG一天安排节数上限", "RG一天安排节数下限"};
  EXPECT_EQ(keys, want);
  EXPECT_EQ(jo["Coursub"], "物理");
  EXPECT_EQ(jo["Bans"], "高一1班");
  EXPECT_EQ(jo["ResNeeds"], "实验室~1");
  EXPECT_EQ(jo["正课节数"], "2|1");
  // Zero counts are written out as "0" and not left out of the item.
  EXPECT_EQ(jo["补课节数"], "0");

  TCourse::TSeedInfo cs;
  cs.name = u"生物"_s;
  auto *bio = new TCourse(cs);
  TCoursub::TSeedInfo sub;
  sub.Course = bio;
  // The subdivision gets no name of its own. It registers itself with 生物, and this is the one that
  // the plain text "生物" resolves to below.
  new TCoursub(sub);
  ordered_json item = jo;
  item["Coursub"] = "生物";
  item["Bans"] = "高一2班,高一3班";
  item["Teachers"] = "";
  item["正课节数"] = "4";
  item["早课节数"] = "3";  // the calendar has no early lessons
  TElem *e = TElem::CreateFromJosn(item);
  EXPECT_EQ(e->FCoursub, bio->FCoursubs.front());
  // A single number stands for every week: "4" gives 4 in week 1 too, and 4 × 2 weeks = 8 in
  // total.
  EXPECT_EQ(e->F课节数[QType::正].Seprs[1], 4);
  EXPECT_EQ(e->F课节数[QType::正].Total, 8);
  // The 3 early lessons in the text are dropped without a fault, because the calendar has no
  // periods to hold them.
  EXPECT_EQ(e->F课节数[QType::早].Total, 0);
  EXPECT_TRUE(e->FTeachers.empty());
  EXPECT_EQ(e->SaveToJosn()["Coursub"], "生物");

  // Classes 2 and 3 now have 生物, so the next item goes to class 1.
  item["Bans"] = "高一1班";
  item["Coursub"] = "生物-?";
  EXPECT_EQ(TElem::CreateFromJosn(item)->FCoursub, nullptr);
  // The first name has no such subject; the second has a known subject with an unknown
  // subdivision.
  for (const char *coursub : {"天文", "物理-甲"}) {
    item["Coursub"] = coursub;
    EXPECT_FALSE(FaultOf([&] { TElem::CreateFromJosn(item); }).isEmpty()) << coursub;
  }
  item["Coursub"] = "音乐";
  item["正课节数"] = "x";
  EXPECT_FALSE(FaultOf([&] { TElem::CreateFromJosn(item); }).isEmpty());
}

TEST(Elem, SceneOpeningWeighsAndCountsPieces) {
  TFixtureTask task;
  TSmallSchool s = BuildSmallSchool(1, false);
  TElem *music = s.Elem(2, u"音乐"_s);
  TElem *chinese = s.Elem(2, u"语文"_s);
  // The opening hook has to run before the flag and the weight are read: it sets both, and the
  // closing hook puts the weight back to 0.
  music->战阵开场();
  chinese->战阵开场();
  EXPECT_FALSE(music->FRG课值周期影响均衡Enabled);  // exactly one piece
  EXPECT_TRUE(chinese->FRG课值周期影响均衡Enabled);
  EXPECT_GT(chinese->FWeight, 0.0f);
  chinese->战阵收场();
  EXPECT_EQ(chinese->FWeight, 0.0f);
  TElem::TSeedInfo seed = TElem::TSeedInfo::Create(music);
  EXPECT_EQ(seed.CalcRG一天半天不多堂Default().Level, EType::G);  // one lesson a week
  seed = TElem::TSeedInfo::Create(chinese);
  // Week 0 has 5 lessons with one run of two, so they fall into 4 sittings: one double and three
  // singles.
  EXPECT_EQ(seed.Calc正补课一周次数_CV_W(QType::正, 0), 4);
  EXPECT_EQ(seed.CalcRG一天半天不多堂Default().Level, EType::R);
}
