// A task document holds at most 32,767 entities of a kind: every edit that adds some is
// refused by its check once the kind is full, and its model operation raises before
// anything changes, while the last one that fits is taken.
#include <gtest/gtest.h>

#include <functional>
#include <nlohmann/json.hpp>

#include "entity_fixture.h"
#include "model/course.h"
#include "model/coursub.h"
#include "model/document_sections.h"
#include "model/elem.h"
#include "model/entity_room.h"
#include "model/grade.h"
#include "model/groups.h"
#include "model/inst.h"
#include "model/res.h"

using namespace Qt::StringLiterals;

namespace {

class EntityRoom : public TEntityTest {
protected:
  static QString Full(const QString &noun, int added = 1) {
    return u"一个任务最多能保存 32767 个%1，现已有 32767 个，不能再增加 %2 个，请先删除不用的%1！"_s.arg(noun).arg(added);
  }
  // What an edit refused at the limit must leave as it was: every kind's count and the
  // name spaces (a whole document of 32,767 items takes too long to compare).
  static std::vector<qsizetype> Counts() {
    const TInst &t = *GInst;
    std::vector<qsizetype> r{qsizetype(t.FCoursubs.size()), t.FNames_Course.size(), t.FNames_TeacherX.size(),
                             t.FNames_BanX.size(), t.FNames_Res.size()};
    for (TDocSection k : {TDocSection::Xiaos, TDocSection::Grades, TDocSection::Courses, TDocSection::Teachers,
                          TDocSection::TeacherGroups, TDocSection::Bans, TDocSection::BanGroups, TDocSection::Reses,
                          TDocSection::Elems})
      r.push_back(EntityCount(k));
    return r;
  }
  // A task of its own, with a calendar of one day of two periods: entities are cheaper to
  // make by the ten thousand when their grids are small.
  struct TSmallTask {
    TSmallTask() {
      TCycle c;
      c.Days = 1;
      c.A = 1;
      c.P = 1;
      BuildCalendar(c);
    }
    TScopedTask Task;
  };
};

// One kind: how the test makes the i-th entity, the editor's check of one more named Name,
// and the model operation that adds it.
struct TKind {
  const char *What;
  TDocSection Kind;
  std::function<void(int i)> Make;
  std::function<bool(const QString &Name, TError2 &)> Check;
  std::function<void(const QString &Name)> Add;
  QString Routine;
};

// Each kind in a task of its own, since a subject brings a teacher group with it. (The
// group editors' tests fill the groups.)
TEST_F(EntityRoom, TheLastOfAKindIsTakenAndTheNextIsRefusedBeforeAnythingChanges) {
  const TKind kinds[] = {
      {"subjects", TDocSection::Courses, [](int i) { TCourse::MNT_New(u"K%1"_s.arg(i), Book()); },
       &TCourse::MNTCheckBefore_New, [](const QString &n) { TCourse::MNT_New(n, Book()); }, u"TCourse.MNT_New"_s},
      {"teachers", TDocSection::Teachers, [](int i) { TTeacher::MNT_New(u"T%1"_s.arg(i)); },
       &TTeacher::MNTCheckBefore_New, [](const QString &n) { TTeacher::MNT_New(n); }, u"TTeacher.MNT_New"_s},
      {"classes", TDocSection::Bans, [](int i) { TBan::MNT_New(u"B%1"_s.arg(i)); }, &TBan::MNTCheckBefore_New,
       [](const QString &n) { TBan::MNT_New(n); }, u"TBan.MNT_New"_s},
      {"venues", TDocSection::Reses, [](int i) { TRes::MNT_New(u"R%1"_s.arg(i)); }, &TRes::MNTCheckBefore_New,
       [](const QString &n) { TRes::MNT_New(n); }, u"TRes.MNT_New"_s},
  };
  for (const TKind &k : kinds) {
    SCOPED_TRACE(k.What);
    TSmallTask task;
    for (int i = 0; i < KMaxEntityCount - 1; ++i) k.Make(i);
    ASSERT_EQ(EntityCount(k.Kind), KMaxEntityCount - 1);
    TError2 err;
    EXPECT_TRUE(k.Check(u"末一"_s, err)) << err.Text().toStdString();
    k.Add(u"末一"_s);
    EXPECT_EQ(EntityCount(k.Kind), KMaxEntityCount);

    err = {};
    EXPECT_FALSE(k.Check(u"又一"_s, err));
    EXPECT_EQ(err.Text(), Full(DocSectionItemNoun(k.Kind)));
    const std::vector<qsizetype> before = Counts();
    EXPECT_EQ(FaultOf([&] { k.Add(u"又一"_s); }), k.Routine);
    EXPECT_EQ(Counts(), before);
  }
}

// A plan item is added by the plan editor, and a combined item that goes leaves one item
// per class in its place: with room for one item more, a combined item of two classes may
// go and one of three may not.
TEST_F(EntityRoom, PlanItemsAddedOrLeftByACombinedItemNeedRoom) {
  TSmallTask task;
  const auto combined = [](std::initializer_list<const char16_t *> classes) {
    TCourse *c = TCourse::GetItem(u"合科"_s);
    std::vector<TElem *> items;
    for (const char16_t *b : classes)
      items.push_back(TElem::MNT_单班课New(TBan::MNT_New(QString::fromUtf16(b)), c, c->Coursubs().front()));
    return TElem::MNT_合班课New(items);
  };
  TCourse::MNT_New(u"合科"_s, Book());
  TElem *three = combined({u"甲", u"乙", u"丙"});
  TElem *two = combined({u"丁", u"戊"});
  // The rest: 200 classes by as many subjects as it takes.
  std::vector<TBan *> bans;
  for (int b = 0; b < 200; ++b) bans.push_back(TBan::MNT_New(u"班%1"_s.arg(b)));
  TCourse *course = nullptr;
  for (int i = 0; EntityCount(TDocSection::Elems) < KMaxEntityCount - 1; ++i) {
    if (i % 200 == 0) course = TCourse::MNT_New(u"科%1"_s.arg(i / 200), Book());
    TElem::MNT_单班课New(bans[size_t(i % 200)], course, course->Coursubs().front());
  }
  TBan *spare = TBan::MNT_New(u"己"_s);

  TError2 err;
  EXPECT_FALSE(TElem::MNTCheckBefore_合班课Del(three, err));
  EXPECT_EQ(err.Keynote, u"一个任务最多能保存 32767 个教学计划，现已有 32766 个，不能再增加 2 个，请先删除不用的教学计划！"_s);
  EXPECT_EQ(err.Details, QStringList{u"删除合班课后，每个班级各有一项教学计划。"_s});
  std::vector<qsizetype> before = Counts();
  EXPECT_EQ(FaultOf([&] { TElem::MNT_合班课Del(three); }), u"TElem.MNT_合班课Del"_s);
  EXPECT_EQ(Counts(), before);
  EXPECT_EQ(three->Bans().size(), 3u);

  err = {};
  EXPECT_TRUE(TElem::MNTCheckBefore_单班课New(err)) << err.Text().toStdString();
  EXPECT_TRUE(TElem::MNTCheckBefore_合班课Del(two, err)) << err.Text().toStdString();
  TElem::MNT_合班课Del(two);
  EXPECT_EQ(EntityCount(TDocSection::Elems), KMaxEntityCount);

  EXPECT_FALSE(TElem::MNTCheckBefore_单班课New(err));
  EXPECT_EQ(err.Text(), Full(u"教学计划"_s));
  before = Counts();
  EXPECT_EQ(FaultOf([&] { TElem::MNT_单班课New(spare, course, course->Coursubs().front()); }), u"TElem.MNT_单班课New"_s);
  EXPECT_EQ(Counts(), before);
}

// A subject brings its teacher group, and a subject the book subdivides by grade one
// group more for each grade: the subjects editor's check asks room for all of them, as
// the new subdivision's check asks room for its group.
TEST_F(EntityRoom, SubjectsAndSubdivisionsNeedRoomForTheirTeacherGroups) {
  TSmallTask task;
  TGrade::CreateItemsFromText(u"高一,高二"_s);
  for (int i = 0; EntityCount(TDocSection::TeacherGroups) < KMaxEntityCount - 2; ++i)
    TTeacherGroup::MNT_GKCustomNew(u"组%1"_s.arg(i));
  const QString more = u"每个科目都有一个与它同名的教师组，按年级分型的科目的每个分型也各有一个。"_s;

  // 数学 subdivides into 数学-高一 and 数学-高二: three groups, one more than there is room
  // for. The name alone does not tell it.
  TError2 err;
  EXPECT_TRUE(TCourse::MNTCheckBefore_New(u"数学"_s, err)) << err.Text().toStdString();
  EXPECT_FALSE(TCourse::MNTCheckBefore_NewFromBook(u"数学"_s, Book(), err));
  EXPECT_EQ(err.Keynote, u"一个任务最多能保存 32767 个教师组，现已有 32765 个，不能再增加 3 个，请先删除不用的教师组！"_s);
  EXPECT_EQ(err.Details, QStringList{more});
  std::vector<qsizetype> before = Counts();
  EXPECT_EQ(FaultOf([] { TCourse::MNT_New(u"数学"_s, Book()); }), u"TCourse.MNT_New"_s);
  EXPECT_EQ(Counts(), before);

  // 语文 takes one group, and one subdivision of it the last.
  err = {};
  EXPECT_TRUE(TCourse::MNTCheckBefore_NewFromBook(u"语文"_s, Book(), err)) << err.Text().toStdString();
  TCourse *chinese = TCourse::MNT_New(u"语文"_s, Book());
  EXPECT_TRUE(chinese->MNTCheckBefore_SolidSubNew(u"文科"_s, err)) << err.Text().toStdString();
  chinese->MNT_SolidSubNew(u"文科"_s);
  EXPECT_EQ(EntityCount(TDocSection::TeacherGroups), KMaxEntityCount);

  EXPECT_FALSE(chinese->MNTCheckBefore_SolidSubNew(u"理科"_s, err));
  EXPECT_EQ(err.Keynote, Full(u"教师组"_s));
  EXPECT_EQ(err.Details, QStringList{u"每个科目分型都有一个名为“科目-分型标识”的教师组。"_s});
  before = Counts();
  EXPECT_EQ(FaultOf([&] { chinese->MNT_SolidSubNew(u"理科"_s); }), u"TCourse.MNT_SolidSubNew"_s);
  EXPECT_EQ(Counts(), before);
  err = {};
  EXPECT_FALSE(TCourse::MNTCheckBefore_New(u"英语"_s, err));
  EXPECT_EQ(err.Keynote, Full(u"教师组"_s));
}

}  // namespace
