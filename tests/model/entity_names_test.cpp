/*
 * Checks which names the school's entities accept, how duplicates are refused, and how renames,
 * moves and lookups behave afterwards. Names arrive by two routes: the checks for typed names
 * answer true or false, some with a message, while creators, lookups and document readers raise a
 * fault whose text is compared. Every test starts from the fixture's new task, and the tests read
 * the resulting lists through GInst. Refusals have to come before anything is registered, so
 * several tests end by looking for lists that did not grow.
 */
#include <gtest/gtest.h>

#include <functional>

#include "entity_fixture.h"
#include "model/course.h"
#include "model/coursub.h"
#include "model/grade.h"
#include "model/groups.h"
#include "model/inst.h"
#include "model/res.h"

using namespace Qt::StringLiterals;
using nlohmann::ordered_json;

namespace {

using EntityNames = TEntityTest;

// A failing row prints its kind as a number, counted from Teacher = 0 to Grade = 6.
enum class K { Teacher, Course, Res, BanGroup, TeacherGroup, Xiao, Grade };

// One name check of any kind: whether it passes, and the message it gives.
bool Check(K k, const QString &name, QString &msg) {
  TError2 err;
  bool ok = false;
  // Teachers and courses write msg themselves, venues report through a TError2 whose Keynote is
  // copied, and the other four kinds leave msg as the caller set it.
  switch (k) {
    case K::Teacher: ok = TTeacher::UISCheck_Name(name, msg); return ok;
    case K::Course: ok = TCourse::UISCheck_Name(name, msg); return ok;
    case K::Res:
      ok = TRes::UISCheck_Name(name, err);
      msg = err.Keynote;
      return ok;
    case K::BanGroup: return TBanGroup::UISCheck_Name(name);
    case K::TeacherGroup: return TTeacherGroup::UISCheck_Name(name);
    case K::Xiao: return TXiao::UISCheck_Name(name);
    case K::Grade: return TGrade::UISCheck_Name(name);
  }
  // The switch has no default, so this is reached just by a value outside the enum.
  return false;
}

TEST_F(EntityNames, LimitsAndCharactersPerKind) {
  const QString courseChars = u"科目名称不得包含中英文及数字之外的非法字符！"_s;
  const QString courseLong = u"科目名称须尽量简短！"_s;
  const QString courseDigit = u"科目名称的开头不得为数字！"_s;
  const QString teacherLong = u"教师名称须尽量简短！(不得超过20个字母数字或10个汉字)"_s;
  QString resRefusal;
  {
    // Venues answer every broken rule with the same text. It is sampled here from the empty name
    // and then expected for the long names and the bad character.
    TError2 err;
    TRes::UISCheck_Name(QString(), err);
    resRefusal = err.Keynote;
    EXPECT_FALSE(resRefusal.isEmpty());
  }
  // Length is counted in units, a letter or digit as 1 and a Chinese character as 2. Ten
  // characters fill a teacher's 20 units and one more letter makes 21, which fails; a venue has 8
  // units, so four characters pass and five (10) fail. A leading digit is refused for courses,
  // teacher groups and campuses but accepted for the other kinds.
  struct Case {
    K kind;
    QString name;
    bool ok;
    QString msg;  // checked for the kinds that give one
  } const cases[] = {
      {K::Teacher, u"一二三四五六七八九十"_s, true, {}},
      {K::Teacher, u"一二三四五六七八九十a"_s, false, teacherLong},
      {K::Teacher, u"12345678901234567890"_s, true, {}},
      {K::Teacher, QString(), false, QString()},
      {K::Course, u"abcdefghijklmnopqrst"_s, true, {}},
      {K::Course, u"abcdefghijklmnopqrstu"_s, false, courseLong},
      {K::Course, u"1数学"_s, false, courseDigit},
      {K::Course, u"数 学"_s, false, courseChars},
      {K::Course, QString(), false, QString()},
      {K::Res, u"一二三四"_s, true, {}},
      {K::Res, u"一二三四五"_s, false, resRefusal},
      {K::Res, u"abcdefgh"_s, true, {}},
      {K::Res, u"abcdefghi"_s, false, resRefusal},
      {K::Res, u"1号楼"_s, true, {}},
      {K::Res, u"A-1"_s, false, resRefusal},
      {K::BanGroup, u"1组"_s, true, {}},
      {K::BanGroup, u"一二三四五六七八九十"_s, true, {}},
      {K::BanGroup, u"一二三四五六七八九十1"_s, false, {}},
      {K::TeacherGroup, u"1组"_s, false, {}},
      {K::TeacherGroup, u"数学组"_s, true, {}},
      {K::Xiao, u"2校区"_s, false, {}},
      {K::Xiao, u"东校区"_s, true, {}},
      {K::Grade, u"2022级"_s, true, {}},
      {K::Grade, QString(), false, {}},
  };
  for (const Case &c : cases) {
    // An empty name has to be refused with an empty message. Starting from a marker shows that the
    // check really cleared msg and did not merely leave it alone.
    QString msg = u"<unset>"_s;
    EXPECT_EQ(Check(c.kind, c.name, msg), c.ok) << int(c.kind) << " " << c.name.toStdString();
    const bool hasMessage = c.kind == K::Teacher || c.kind == K::Course || c.kind == K::Res;
    if (hasMessage && !c.ok) {
      EXPECT_EQ(msg, c.msg) << c.name.toStdString();
    }
  }
}

// Teachers share one name space with teacher groups, and classes share one with class groups, so a
// group's name blocks a new teacher or class as well.
TEST_F(EntityNames, DuplicatesAreRefusedInTheirNameSpace) {
  TCourse::MNT_New(u"语文"_s, Book());
  TRes *r = TRes::MNT_New(u"机房"_s);
  // The groups have no members; an empty group still occupies its name.
  TTeacherGroup::CreateOfGKCustom(u"备课组"_s, {});
  TBanGroup::CreateOfGKCustom(u"实验组"_s, {});
  struct Case {
    std::function<bool(TError2 &)> check;
    QString keynote;
  } const cases[] = {
      {[](TError2 &e) { return TCourse::MNTCheckBefore_New(u"语文"_s, e); }, u"科目名称不得与其他科目重复！"_s},
      {[](TError2 &e) { return TRes::MNTCheckBefore_New(u"机房"_s, e); }, u"场地名称不得与其他场地重复！"_s},
      {[](TError2 &e) { return TTeacher::MNTCheckBefore_New(u"备课组"_s, e); },
       u"教师名称不得与其他教师或教师组重复！"_s},
      {[](TError2 &e) { return TBan::MNTCheckBefore_New(u"实验组"_s, e); }, u"班级名称不得与其他班级或班级组重复！"_s},
  };
  for (const Case &c : cases) {
    // A new error object per case keeps one case's message from satisfying the next.
    TError2 err;
    EXPECT_FALSE(c.check(err));
    EXPECT_EQ(err.Keynote, c.keynote);
  }
  // A taken name in the shared space refuses the group itself, before it registers.
  const size_t groups = GInst->FTeacherGroups.size();
  EXPECT_EQ(FaultOf([] { TTeacherGroup::CreateOfGKCustom(u"备课组"_s, {}); }), u"TTeacherGroup.Create"_s);
  EXPECT_EQ(GInst->FTeacherGroups.size(), groups);

  TCourse *c = TCourse::GetItem(u"语文"_s);
  TError2 err;
  // An entity's own name is not a duplicate of itself, so renaming to the same name passes and
  // leaves the error empty.
  EXPECT_TRUE(c->MNTCheckBefore_Rename(u"语文"_s, err));
  EXPECT_TRUE(r->MNTCheckBefore_Rename(u"机房"_s, err));
  EXPECT_TRUE(err.IsEmpty());
  c->MNT_ReName(u"语文"_s);  // own name: nothing changes
  EXPECT_EQ(TCourse::GetItem(u"语文"_s), c);
  r->MNT_Rename(u"微机室"_s);
  // The rename moves the lookup entry: the new name finds the same object, and the old name faults
  // instead of still leading to it.
  EXPECT_EQ(TRes::GetItem(u"微机室"_s), r);
  EXPECT_EQ(FaultOf([] { TRes::GetItem(u"机房"_s); }), u"TRes.GetItem"_s);
}

TEST_F(EntityNames, MovesAtTheEndsAreNoOps) {
  TRes *a = TRes::MNT_New(u"甲"_s);
  TRes *b = TRes::MNT_New(u"乙"_s);
  // Forward means towards the front of the list. The first venue cannot go further, nor can the
  // last go backward, and neither call wraps around or faults.
  a->MNT_MoveForward();
  EXPECT_EQ(GInst->FReses, (std::vector<TRes *>{a, b}));
  b->MNT_MoveBackward();
  EXPECT_EQ(GInst->FReses, (std::vector<TRes *>{a, b}));
  b->MNT_MoveForward();
  EXPECT_EQ(GInst->FReses, (std::vector<TRes *>{b, a}));
  // Index follows the list: once b has moved to the front, a is at 1.
  EXPECT_EQ(a->Index(), 1);
}

TEST_F(EntityNames, QuickCodeFollowsRenamesOnceCleared) {
  TRes *r = TRes::MNT_New(u"机房"_s);
  EXPECT_TRUE(r->KJMAuto());
  // A code set by hand switches the automatic one off and survives the rename below.
  r->MNT_ReKJMSpecified(u"JF"_s);
  r->MNT_Rename(u"操场"_s);
  EXPECT_EQ(r->KJM(), u"JF"_s);
  // An empty code hands control back to the automatic one, which is built from the present name:
  // 操场 gives CC, not the code of the earlier 机房.
  r->MNT_ReKJMSpecified(QString());
  EXPECT_TRUE(r->KJMAuto());
  EXPECT_EQ(r->KJM(), u"CC"_s);
}

TEST_F(EntityNames, GradesAndCampusesByName) {
  TGrade::CreateItemsFromText(u"高一,高二,高三"_s);
  EXPECT_EQ(TGrade::GetNamesString(), u"高一,高二,高三"_s);
  EXPECT_EQ(FaultOf([] { TGrade::GetItem(u"初一"_s); }), u"TGrade.GetItem"_s);
  // With true as second argument a missing grade is created instead of faulting. It is appended,
  // so after three grades its index is 3.
  TGrade *g = TGrade::GetItem(u"初一"_s, true);
  TGrade *found = nullptr;
  EXPECT_TRUE(TGrade::FindItem(u"初一"_s, found));
  EXPECT_EQ(found, g);
  EXPECT_EQ(g->Index(), 3);
  // A repeated name is refused before any grade is made.
  EXPECT_EQ(FaultOf([] { TXiao::CreateItemsFromText(u"东,西,东"_s); }), u"TXiao.CreateItemsFromJosn: 名称 \"东\" 与前面的项重名，名称不能重复"_s);
  EXPECT_TRUE(GInst->FXiaos.empty());
  // 东 comes first in the text and is valid by itself, yet it does not exist either: the whole list
  // is checked before the first campus is made.
  EXPECT_EQ(FaultOf([] { TXiao::GetItem(u"东"_s); }), u"TXiao.GetItem"_s);
}

// The grid notation cannot hold a name with one of its separators, so the document
// readers refuse such names (and the other rules of typed names) before building
// anything, naming the name and the rule.
TEST_F(EntityNames, DocumentNamesFollowTheNameRules) {
  // The braces matter: a list of pairs that start with a string becomes a JSON object, and the
  // explicit array() keeps the outer level an array. The result is one item holding a single key,
  // so the name has to be refused before other keys are needed.
  auto item = [](const char *key, const char *name) { return ordered_json::array({{{key, name}}}); };
  auto group = [](const char *name) {
    return ordered_json::array({{{"NameSpecified", name}, {"GroupKind", "CUSTOM"}, {"GKPARM", ""}}});
  };
  // Section readers put the section and the item's position, counted from 1, before the reader's
  // own fault, and quote the item's name unless it is empty. Grades and campuses come from plain
  // comma-separated text, so their faults have no such prefix.
  struct Case {
    const char *what;
    std::function<void()> read;
    QString fault;
  } const cases[] = {
      {"course", [&] { TCourse::CreateItemsFromJosn(item("Name", "数学,1")); },
       u"\"Courses\" 第 1 项“数学,1”: TCourse.CreateItemsFromJosn: 名称 \"数学,1\" 科目名称不得包含中英文及数字之外的非法字符！"_s},
      {"course digit", [&] { TCourse::CreateItemsFromJosn(item("Name", "1数学")); },
       u"\"Courses\" 第 1 项“1数学”: TCourse.CreateItemsFromJosn: 名称 \"1数学\" 科目名称的开头不得为数字！"_s},
      {"course empty", [&] { TCourse::CreateItemsFromJosn(item("Name", "")); },
       u"\"Courses\" 第 1 项: TCourse.CreateItemsFromJosn: 名称 \"\" 不得为空"_s},
      {"subdivision", [&] { TCoursub::CreateItemsFromJosn(item("Name", "数学-高:一")); },
       u"\"Coursubs\" 第 1 项“数学-高:一”: TCoursub.CreateItemsFromJosn: 名称 \"数学-高:一\" 的分设名称不得包含中英文及数字之外的非法字符"_s},
      {"subdivision empty", [&] { TCoursub::CreateItemsFromJosn(item("Name", "数学-")); },
       u"\"Coursubs\" 第 1 项“数学-”: TCoursub.CreateItemsFromJosn: 名称 \"数学-\" 的分设名称不得为空"_s},
      {"teacher", [&] { TTeacher::CreateItemsFromJosn(item("Name", "王_平")); },
       u"\"Teachers\" 第 1 项“王_平”: TTeacher.CreateItemsFromJosn: 名称 \"王_平\" 教师名称不得包含中英文及数字之外的非法字符!"_s},
      {"class", [&] { TBan::CreateItemsFromJosn(item("Name", "一班|")); },
       u"\"Bans\" 第 1 项“一班|”: TBan.CreateItemsFromJosn: 名称 \"一班|\" 班级名称不得包含中英文及数字之外的非法字符!"_s},
      {"class long", [&] { TBan::CreateItemsFromJosn(item("Name", "一二三四五")); },
       u"\"Bans\" 第 1 项“一二三四五”: TBan.CreateItemsFromJosn: 名称 \"一二三四五\" 班级名称须尽量简短！(不得超过8个字母数字或4个汉字)"_s},
      {"venue", [&] { TRes::CreateItemsFromJosn(item("Name", "室 1")); },
       u"\"Reses\" 第 1 项“室 1”: TRes.CreateItemsFromJosn: 名称 \"室 1\" 场地名称须为1至8个字母数字或1至4个汉字，且不得包含其他字符！"_s},
      {"class group", [&] { TBanGroup::CreateItemsFromJosn(group("甲&乙")); },
       u"\"BanGroups\" 第 1 项“甲&乙 CUSTOM”: TBanGroup.CreateFromJosn: 名称 \"甲&乙\" 不得包含中英文及数字之外的非法字符"_s},
      {"teacher group", [&] { TTeacherGroup::CreateItemsFromJosn(group("1组")); },
       u"\"TeacherGroups\" 第 1 项“1组 CUSTOM”: TTeacherGroup.CreateFromJosn: 名称 \"1组\" 开头不得为数字"_s},
      {"grade", [&] { TGrade::CreateItemsFromText(u"高一,高(二)"_s); },
       u"TGrade.CreateItemsFromJosn: 名称 \"高(二)\" 不得包含中英文及数字之外的非法字符"_s},
      {"grade empty", [&] { TGrade::CreateItemsFromText(u"高一,"_s); },
       u"TGrade.CreateItemsFromJosn: 名称 \"\" 不得为空"_s},
      {"campus", [&] { TXiao::CreateItemsFromText(u"1校"_s); },
       u"TXiao.CreateItemsFromJosn: 名称 \"1校\" 开头不得为数字"_s},
  };
  for (const Case &c : cases) {
    const QString fault = FaultOf(c.read);
    // The whole text is compared, so changing the wording of a rule or of the prefix means
    // changing the table too.
    EXPECT_EQ(fault, c.fault) << c.what << ": " << fault.toStdString();
  }
  // Nothing may be left half read. The grade texts begin with a valid 高一, so an empty grade list
  // shows that valid names before a bad one are not created either.
  EXPECT_TRUE(GInst->FCourses.empty());
  EXPECT_TRUE(GInst->FCoursubs.empty());
  EXPECT_TRUE(GInst->FTeachers.empty());
  EXPECT_TRUE(GInst->FBans.empty());
  EXPECT_TRUE(GInst->FReses.empty());
  EXPECT_TRUE(GInst->FBanGroups.empty());
  EXPECT_TRUE(GInst->FTeacherGroups.empty());
  EXPECT_TRUE(GInst->FGrades.empty());
  EXPECT_TRUE(GInst->FXiaos.empty());
}

}  // namespace
