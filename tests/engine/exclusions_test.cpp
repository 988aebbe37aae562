/*
 * Checks three kinds of exclusion record: teacher groups with a grid, ordered subject pairs, and
 * subject pairs of one class with a rule level. Creating a record also links it to the task and to
 * the teachers, subjects or class it names, and deleting it removes those links, so the tests look
 * at both sides after a change. JSON is read with CreateItemsFromJosn and written with
 * WriteItemsToJosnArray, and valid items must come back equal. Bad input is compared as fault
 * text.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "common/notifier.h"
#include "model/inst.h"
#include "engine/rules/rules_class.h"
#include "requirements_fixture.h"

using namespace Qt::StringLiterals;
using ojson = nlohmann::ordered_json;

namespace {

// dump() gives UTF-8, which fromStdString decodes, so Chinese text can be compared as a QString.
QString Dump(const ojson &jo) { return QString::fromStdString(jo.dump()); }

class ExclusionTmx : public RequirementsTask {};

TEST_F(ExclusionTmx, AnEmptyGroupWritesEmptyTextsAndReadsBack) {
  TTmx::MNT_New({});
  ojson arr;
  TTmx::WriteItemsToJosnArray(arr);
  // Comparing the dumped text rather than parsed JSON also fixes the key order and shows that
  // empty fields are written, not left out.
  EXPECT_EQ(Dump(arr), u"[{\"Teachers\":\"\",\"RG互斥日节\":\"\"}]"_s);
  // The original group has to go first, or the read would leave two groups and the checks could
  // look at the old one.
  TTmx::MNT_Del(FTask.Inst().FTmxs[0]);
  TTmx::CreateItemsFromJosn(arr);
  ASSERT_EQ(FTask.Inst().FTmxs.size(), 1u);
  EXPECT_TRUE(FTask.Inst().FTmxs[0]->Teachers().empty());
  EXPECT_TRUE(FTask.Inst().FTmxs[0]->RG互斥日节表().CheckedDHItems().IsEmpty());
}

TEST_F(ExclusionTmx, GroupsRoundTripAndRegisterWithTheirTeachers) {
  TTeacher *wang = TTeacher::MNT_New(u"王平"_s);
  TTeacher *li = TTeacher::MNT_New(u"李兰"_s);
  // In the grid text × stands for EType::R, so D3H2× is what GetDH(3, 2) returns below.
  const ojson arr = ojson::parse(
      R"([{"Teachers":"王平,李兰","RG互斥日节":"D0H1○,D3H2×"},{"Teachers":"李兰","RG互斥日节":""}])");
  TTmx::CreateItemsFromJosn(arr);
  const auto &tmxs = FTask.Inst().FTmxs;
  ASSERT_EQ(tmxs.size(), 2u);
  EXPECT_EQ(tmxs[0]->Caption(), u"王平,李兰"_s);
  EXPECT_EQ(tmxs[1]->Index(), 1);
  EXPECT_EQ(wang->FTmxs, std::vector<TTmx *>{tmxs[0]});
  // 李兰 is in both items, so her list holds both groups in the order they were read.
  EXPECT_EQ((li->FTmxs), (std::vector<TTmx *>{tmxs[0], tmxs[1]}));
  EXPECT_EQ(tmxs[0]->RG互斥日节表().GetDH(3, 2), EType::R);
  ojson back;
  TTmx::WriteItemsToJosnArray(back);
  EXPECT_EQ(back, arr);

  // tmxs refers to the task's own list, so once this group is deleted index 0 is the former second
  // group.
  TTmx::MNT_Del(tmxs[0]);
  EXPECT_EQ(wang->FTmxs, std::vector<TTmx *>{});
  EXPECT_EQ(li->FTmxs.size(), 1u);
}

TEST_F(ExclusionTmx, DeletingATeacherRemovesItFromEveryGroup) {
  TTeacher *wang = TTeacher::MNT_New(u"王平"_s);
  TTeacher *li = TTeacher::MNT_New(u"李兰"_s);
  TTmx *a = TTmx::MNT_New({wang, li});
  TTmx *b = TTmx::MNT_New({wang});
  // Group b had 王平 alone and ends up empty but still listed. The checks after this go through the
  // groups and 李兰, not through the deleted teacher.
  TTeacher::MNT_Del(wang);
  EXPECT_EQ(a->Teachers(), std::vector<TTeacher *>{li});
  EXPECT_TRUE(b->Teachers().empty());
  EXPECT_EQ(FTask.Inst().FTmxs.size(), 2u);  // the groups stay
  EXPECT_EQ(li->FTmxs, std::vector<TTmx *>{a});
}

TEST_F(ExclusionTmx, EditsRefuseWhatIsAlreadySoOrAbsent) {
  TTeacher *wang = TTeacher::MNT_New(u"王平"_s);
  TTeacher *li = TTeacher::MNT_New(u"李兰"_s);
  TTmx *g = TTmx::MNT_New({wang});
  g->MNT_DHSet(1, 1, EType::Y);
  // Setting a cell to the level it already has is a fault, not a silent no-op, so a caller must
  // compare first.
  EXPECT_EQ(FaultOf([&] { g->MNT_DHSet(1, 1, EType::Y); }), u"TTmx.MNT_DHSet"_s);
  EXPECT_EQ(FaultOf([&] { g->MNT_TeacherRemove(li); }), u"TTmx.MNT_TeacherRemove"_s);
  g->MNT_TeacherAdd(li);
  g->MNT_TeacherRemove(wang);
  EXPECT_EQ(g->TeachersToString(), u"李兰"_s);
  EXPECT_TRUE(wang->FTmxs.empty());
  // The fault text is built in layers: the list and the item, counted from 1 and labelled with its
  // teachers, then the field with its value, then the fault of the failed lookup.
  EXPECT_EQ(FaultOf([] { TTmx::CreateItemsFromJosn(ojson::parse(R"([{"Teachers":"赵六"}])")); }),
            u"\"Tmxs\" 第 1 项“赵六”: \"Teachers\" = \"赵六\": TTeacher.GetItem: 任务中没有教师“赵六”"_s);
}

// The tables travel in the task document; a bad grid text refuses the whole document and
// the half-read task is not kept.
TEST_F(ExclusionTmx, TheDocumentCarriesTheGroupsAndABadGridRefusesIt) {
  TTeacher *wang = TTeacher::MNT_New(u"王平"_s);
  TTeacher *li = TTeacher::MNT_New(u"李兰"_s);
  TTmx *g = TTmx::MNT_New({wang, li});
  g->MNT_DHSet(2, 3, EType::R);
  ojson doc = FTask.Inst().SaveToJosn(false);
  EXPECT_EQ(doc["Tmxs"], ojson::parse(R"([{"Teachers":"王平,李兰","RG互斥日节":"D2H3×"}])"));
  {
    // The guard is declared before the copy, so the copy is destroyed first, while the guard is
    // still in place.
    TInstCurrentGuard keep(GInst);
    std::unique_ptr<TInst> copy = TInst::CreateFromJosn(doc);
    ASSERT_EQ(copy->FTmxs.size(), 1u);
    EXPECT_EQ(copy->FTmxs[0]->Caption(), u"王平,李兰"_s);
    EXPECT_EQ(copy->SaveToJosn(false)["Tmxs"], doc["Tmxs"]);
  }
  // D2H3× is still valid; the A after D0H1 is no level sign, and this one bad entry fails the
  // whole field.
  doc["Tmxs"][0]["RG互斥日节"] = "D2H3×,D0H1A";
  // No guard is used here, so the GInst check that follows shows that a failed read leaves the
  // fixture's task current.
  EXPECT_EQ(FaultOf([&] { TInst::CreateFromJosn(doc); }),
            u"\"Tmxs\" 第 1 项“王平,李兰”: \"RG互斥日节\" = \"D2H3×,D0H1A\": ETypeHelper.ParseChar√○×"_s);
  EXPECT_EQ(GInst, &FTask.Inst());
}

class ExclusionPair : public RequirementsTask {};

TEST_F(ExclusionPair, APairIsFoundOnlyInItsOrder) {
  TCourse *chinese = NewCourse(u"语文"_s);
  TCourse *math = NewCourse(u"数学"_s);
  // The constructor does the registering: the task and both subjects know the pair without a
  // further call, and delete p undoes it.
  auto *p = new T前后节互斥科目对(T前后节互斥科目对::TSeedInfo::Create(chinese, math));
  T前后节互斥科目对 *found = nullptr;
  EXPECT_TRUE(T前后节互斥科目对::FindItem(chinese, math, found));
  EXPECT_EQ(found, p);
  // Reset so that a hit left over from the first search cannot be mistaken for a result of the
  // second.
  found = nullptr;
  EXPECT_FALSE(T前后节互斥科目对::FindItem(math, chinese, found));
  EXPECT_EQ(found, nullptr);
  // The earlier subject files the pair under the later one, and the later subject files it under
  // the earlier one, in separate tables.
  EXPECT_EQ(*chinese->F后节排斥科目s.Find(math), p);
  EXPECT_EQ(*math->F前节排斥科目s.Find(chinese), p);
  // Only the same order counts as a duplicate; the reversed pair is a separate record, as the
  // round trip below stores both.
  EXPECT_EQ(FaultOf([&] { new T前后节互斥科目对(T前后节互斥科目对::TSeedInfo::Create(chinese, math)); }),
            u"T前后节互斥科目对.Create"_s);
  delete p;
  EXPECT_TRUE(chinese->F后节排斥科目s.IsEmpty());
  EXPECT_TRUE(math->F前节排斥科目s.IsEmpty());
  EXPECT_TRUE(FTask.Inst().F前后节互斥科目对s.empty());
}

TEST_F(ExclusionPair, PairsRoundTrip) {
  NewCourse(u"语文"_s);
  NewCourse(u"数学"_s);
  const ojson arr = ojson::parse(R"([{"前科":"语文","后科":"数学"},{"前科":"数学","后科":"语文"}])");
  T前后节互斥科目对::CreateItemsFromJosn(arr);
  ojson back;
  T前后节互斥科目对::WriteItemsToJosnArray(back);
  EXPECT_EQ(back, arr);
  EXPECT_EQ(FaultOf([] {
              T前后节互斥科目对::CreateItemsFromJosn(ojson::parse(R"([{"前科":"物理","后科":"数学"}])"));
            }),
            u"\"前后节互斥科目对s\" 第 1 项“物理 数学”: \"前科\" = \"物理\": TCourse.GetItem: 任务中没有科目“物理”"_s);
}

// Records the notices instead of printing them.
class TRecordingNotifier : public TNotifier {
public:
  void Notify(TNotifyKind, const QString &, const QString &text) override { Texts.append(text); }
  QStringList Texts;
};

// Class 一班 teaches 语文, 数学 and 英语; 二班 only 语文.
class ExclusionCmx : public RequirementsTask {
protected:
  void SetUp() override {
    RequirementsTask::SetUp();
    FChinese = NewCourse(u"语文"_s);
    FMath = NewCourse(u"数学"_s);
    FEnglish = NewCourse(u"英语"_s);
    // 物理 exists in the task but is taught by neither class, which the refusal test relies on.
    NewCourse(u"物理"_s);
    FBan1 = TBan::MNT_New(u"一班"_s);
    FBan2 = TBan::MNT_New(u"二班"_s);
    for (TCourse *c : {FChinese, FMath, FEnglish}) Teach(FBan1, c);
    Teach(FBan2, FChinese);
  }
  // The class's relation record of the subject, as a plan item would make it.
  static void Teach(TBan *ban, TCourse *course) {
    ban->FCourses_About.AddOrSetValue(course, new TBan::TCourseAbout(nullptr));
  }
  // Find gives a pointer to the stored pointer, hence the double dereference. Call this only for a
  // subject the class was given through Teach.
  static TBan::TCourseAbout &About(TBan *ban, TCourse *course) { return **ban->FCourses_About.Find(course); }
  // The pair is made for 一班 in every case. The constructor registers it, so a caller may ignore
  // the returned pointer, and deleting it unregisters it.
  TCmx *NewCmx(TCourse *c1, TCourse *c2, TCmxk kind, EType level, QChar mode) {
    return new TCmx(TCmx::TSeedInfo{FBan1, c1, c2, kind, TRuleGate::Create(level, mode)});
  }

  TCourse *FChinese = nullptr, *FMath = nullptr, *FEnglish = nullptr;
  TBan *FBan1 = nullptr, *FBan2 = nullptr;
};

TEST_F(ExclusionCmx, ADayPairIsListedAmongTheDayPairs) {
  // The mode picks the list: 日 gives kind code 3 and FCmx3s, 口 gives code 2 and FCmx2s. FCmx23s
  // holds both kinds.
  TCmx *x = NewCmx(FChinese, FMath, TCmxk::cmxk一天半天不相容, EType::R, u'日');
  EXPECT_EQ(x->GetKindCode(), 3);
  EXPECT_EQ(FBan1->FCmx3s, std::vector<TCmx *>{x});
  EXPECT_TRUE(FBan1->FCmx2s.empty());
  EXPECT_EQ(FBan1->FCmx23s, std::vector<TCmx *>{x});
  EXPECT_EQ(x->GetBanCmx3Index(), 0);
  // The index is a position in the class's list for that kind, and -1 when the pair is not in it.
  EXPECT_EQ(x->GetBanCmx2Index(), -1);
  EXPECT_EQ(About(FBan1, FChinese).Cmx23s, std::vector<TCmx *>{x});
  // A pair of this kind is entered under both subjects, so either one leads to the other.
  EXPECT_EQ(*About(FBan1, FChinese).mxCourses.Find(FMath), x);
  EXPECT_EQ(*About(FBan1, FMath).mxCourses.Find(FChinese), x);

  TCmx *y = NewCmx(FChinese, FEnglish, TCmxk::cmxk一天半天不相容, EType::Y, u'口');
  EXPECT_EQ(y->GetKindCode(), 2);
  EXPECT_EQ(y->GetBanCmx2Index(), 0);
  // Deleting x must clear the class lists, the tables of both subjects and the task's list, while
  // y stays in place.
  delete x;
  EXPECT_TRUE(FBan1->FCmx3s.empty());
  EXPECT_EQ(FBan1->FCmx23s, std::vector<TCmx *>{y});
  EXPECT_FALSE(About(FBan1, FMath).mxCourses.Contains(FChinese));
  EXPECT_EQ(FTask.Inst().FCmxs, std::vector<TCmx *>{y});
}

TEST_F(ExclusionCmx, AnAdjacentPairRegistersWithItsSecondSubject) {
  TCmx *x = NewCmx(FChinese, FMath, TCmxk::cmxk前后节次不相邻, EType::R, u' ');
  EXPECT_EQ(x->GetKindCode(), 1);
  EXPECT_EQ(FBan1->FCmx1s, std::vector<TCmx *>{x});
  EXPECT_TRUE(FBan1->FCmx23s.empty());
  EXPECT_EQ(About(FBan1, FMath).Cmx1s, std::vector<TCmx *>{x});
  EXPECT_EQ(*About(FBan1, FMath).mxCourses.Find(FChinese), x);
  // Unlike the day pairs, this kind is recorded with the second subject alone; the first gets no
  // entry.
  EXPECT_TRUE(About(FBan1, FChinese).mxCourses.IsEmpty());
  // The result is the subject's place in the pair, 1 or 2; a subject outside the pair is a fault.
  EXPECT_EQ(x->Get12OfCourse(FMath), 2);
  EXPECT_EQ(FaultOf([&] { x->Get12OfCourse(FEnglish); }), u"TCmx.Get12OfCourse"_s);
  EXPECT_EQ(x->CalcNameSSOfCourses(), u"语文,数学"_s);
}

TEST_F(ExclusionCmx, PairsThatCannotBeRegisteredAreRefused) {
  NewCmx(FChinese, FMath, TCmxk::cmxk一天半天不相容, EType::R, u'日');
  struct Case {
    TCourse *c1, *c2;
    TCmxk kind;
    QChar mode;
  };
  TCourse *physics = TCourse::GetItem(u"物理"_s);
  // The last case reverses the pair made above and is still refused, because that pair is entered
  // under both subjects.
  const Case cases[] = {
      {FChinese, FEnglish, TCmxk::cmxk一天半天不相容, u' '},  // neither 口 nor 日
      {FChinese, FChinese, TCmxk::cmxk一天半天不相容, u'口'},
      {FChinese, physics, TCmxk::cmxk一天半天不相容, u'口'},   // not taught
      {FMath, FChinese, TCmxk::cmxk一天半天不相容, u'口'},     // already paired
  };
  for (const Case &c : cases)
    EXPECT_EQ(FaultOf([&] { NewCmx(c.c1, c.c2, c.kind, EType::Y, c.mode); }), u"TCmx.Create"_s);
  // Counts of 1 show that the refused constructions left nothing behind in the task or the class.
  EXPECT_EQ(FTask.Inst().FCmxs.size(), 1u);
  EXPECT_EQ(FBan1->FCmx23s.size(), 1u);
}

TEST_F(ExclusionCmx, ItemsWhoseClassLacksASubjectAreDroppedWithANotice) {
  // The first and last items are kept. 二班 does not teach 数学, so its item is dropped with a notice,
  // while the item with an empty Ban is dropped without one.
  const ojson arr = ojson::parse(R"([
    {"Ban":"一班","Course1":"语文","Course2":"数学","CmxkOrd":1,"RG":"R日"},
    {"Ban":"二班","Course1":"语文","Course2":"数学","CmxkOrd":1,"RG":"Y口"},
    {"Ban":"","Course1":"语文","Course2":"数学","CmxkOrd":0,"RG":"×"},
    {"Ban":"一班","Course1":"英语","Course2":"数学","CmxkOrd":0,"RG":"○"}
  ])");
  TRecordingNotifier notes;
  TNotifier *prev = SetNotifier(&notes);
  TCmx::CreateItemsFromJosn(arr);
  // The previous notifier is put back before the checks, since notes is a local object and must
  // not stay installed after the test ends.
  SetNotifier(prev);
  const auto &cmxs = FTask.Inst().FCmxs;
  ASSERT_EQ(cmxs.size(), 2u);
  EXPECT_EQ(cmxs[0]->GetKindCode(), 3);
  // CmxkOrd 0 is the adjacent kind, code 1, and its ○ reads as level Y; CmxkOrd 1 with 日 gave code
  // 3 above.
  EXPECT_EQ(cmxs[1]->GetKindCode(), 1);
  EXPECT_EQ(cmxs[1]->FRG.Level, EType::Y);
  ASSERT_EQ(notes.Texts.size(), 1);
  EXPECT_TRUE(notes.Texts[0].contains(u"二班：语文,数学"_s)) << qPrintable(notes.Texts[0]);

  ojson back;
  TCmx::WriteItemsToJosnArray(back);
  EXPECT_EQ(back, ojson::parse(R"([
    {"Ban":"一班","Course1":"语文","Course2":"数学","CmxkOrd":1,"RG":"R日"},
    {"Ban":"一班","Course1":"英语","Course2":"数学","CmxkOrd":0,"RG":"○"}
  ])"));
}

TEST_F(ExclusionCmx, BadItemsFailTheRead) {
  struct Case {
    const char *json;
    QString fault;
  };
  // The first two cases fail on name lookup. For CmxkOrd 1, an empty RG gets the message asking
  // for 口 or 日, while R alone has a level but no mode and fails in the parser.
  const Case cases[] = {
      {R"([{"Ban":"三班","Course1":"语文","Course2":"数学","CmxkOrd":0,"RG":"×"}])",
       u"\"Cmxs\" 第 1 项“三班 语文”: \"Ban\" = \"三班\": TBan.GetItem: 任务中没有班级“三班”"_s},
      {R"([{"Ban":"一班","Course1":"化学","Course2":"数学","CmxkOrd":0,"RG":"×"}])",
       u"\"Cmxs\" 第 1 项“一班 化学”: \"Course1\" = \"化学\": TCourse.GetItem: 任务中没有科目“化学”"_s},
      {R"([{"Ban":"一班","Course1":"语文","Course2":"数学","CmxkOrd":1,"RG":""}])",
       u"\"Cmxs\" 第 1 项“一班 语文”: \"RG\" = \"\": 一天半天不相容的设置须选“口”（半天）或“日”（一天）"_s},
      {R"([{"Ban":"一班","Course1":"语文","Course2":"数学","CmxkOrd":1,"RG":"R"}])",
       u"\"Cmxs\" 第 1 项“一班 语文”: \"RG\" = \"R\": TRuleGate.FNSParse.iPickupMode"_s},
  };
  // The streamed text, including the second read, is evaluated only when the comparison fails.
  for (const Case &c : cases)
    EXPECT_EQ(FaultOf([&] { TCmx::CreateItemsFromJosn(ojson::parse(c.json)); }), c.fault)
        << c.json << FaultOf([&] { TCmx::CreateItemsFromJosn(ojson::parse(c.json)); }).toStdString();
  // CmxkOrd 2 is neither of the two kinds used here; only the method's name is looked for, so the
  // rest of the message may change.
  EXPECT_TRUE(FaultOf([] {
                TCmx::CreateItemsFromJosn(ojson::parse(
                    R"([{"Ban":"一班","Course1":"语文","Course2":"数学","CmxkOrd":2,"RG":"×"}])"));
              }).contains(u"TCmx.CreateItemsFromJosn"_s));
  // After all the failed reads the task must hold no pair.
  EXPECT_TRUE(FTask.Inst().FCmxs.empty());
}

}  // namespace
