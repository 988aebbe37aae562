#include <gtest/gtest.h>

#include "entity_fixture.h"
#include "model/course.h"
#include "model/grade.h"
#include "model/groups.h"
#include "model/inst.h"
#include "model/res.h"

using namespace Qt::StringLiterals;

namespace {

using EntityNames = TEntityTest;

enum class K { Teacher, Course, Res, BanGroup, TeacherGroup, Xiao, Grade };

// One name check of any kind: whether it passes, and the message it gives.
bool Check(K k, const QString &name, QString &msg) {
  TError2 err;
  bool ok = false;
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
  return false;
}

TEST_F(EntityNames, LimitsAndCharactersPerKind) {
  const QString courseChars = u"科目名称不得包含中英文及数字之外的非法字符！"_s;
  const QString courseLong = u"科目名称须尽量简短！"_s;
  const QString courseDigit = u"科目名称的开头不得为数字！"_s;
  const QString teacherLong = u"教师名称须尽量简短！(不得超过20个字母数字或10个汉字)"_s;
  QString resRefusal;
  {
    TError2 err;
    TRes::UISCheck_Name(QString(), err);
    resRefusal = err.Keynote;
    EXPECT_FALSE(resRefusal.isEmpty());
  }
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
    QString msg = u"<unset>"_s;
    EXPECT_EQ(Check(c.kind, c.name, msg), c.ok) << int(c.kind) << " " << c.name.toStdString();
    const bool hasMessage = c.kind == K::Teacher || c.kind == K::Course || c.kind == K::Res;
    if (hasMessage && !c.ok) EXPECT_EQ(msg, c.msg) << c.name.toStdString();
  }
}

TEST_F(EntityNames, DuplicatesAreRefusedInTheirNameSpace) {
  TCourse::MNT_New(u"语文"_s, Book());
  TRes *r = TRes::MNT_New(u"机房"_s);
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
    TError2 err;
    EXPECT_FALSE(c.check(err));
    EXPECT_EQ(err.Keynote, c.keynote);
  }
  // A taken name in the shared space refuses the group itself, before it registers.
  const size_t groups = GInst->FTeacherGroups.size();
  EXPECT_EQ(EntityFaultOf([] { TTeacherGroup::CreateOfGKCustom(u"备课组"_s, {}); }), u"TTeacherGroup.Create"_s);
  EXPECT_EQ(GInst->FTeacherGroups.size(), groups);

  TCourse *c = TCourse::GetItem(u"语文"_s);
  TError2 err;
  EXPECT_TRUE(c->MNTCheckBefore_Rename(u"语文"_s, err));
  EXPECT_TRUE(r->MNTCheckBefore_Rename(u"机房"_s, err));
  EXPECT_TRUE(err.IsEmpty());
  c->MNT_ReName(u"语文"_s);  // own name: nothing changes
  EXPECT_EQ(TCourse::GetItem(u"语文"_s), c);
  r->MNT_Rename(u"微机室"_s);
  EXPECT_EQ(TRes::GetItem(u"微机室"_s), r);
  EXPECT_EQ(EntityFaultOf([] { TRes::GetItem(u"机房"_s); }), u"TRes.GetItem"_s);
}

TEST_F(EntityNames, MovesAtTheEndsAreNoOps) {
  TRes *a = TRes::MNT_New(u"甲"_s);
  TRes *b = TRes::MNT_New(u"乙"_s);
  a->MNT_MoveForward();
  EXPECT_EQ(GInst->FReses, (std::vector<TRes *>{a, b}));
  b->MNT_MoveBackward();
  EXPECT_EQ(GInst->FReses, (std::vector<TRes *>{a, b}));
  b->MNT_MoveForward();
  EXPECT_EQ(GInst->FReses, (std::vector<TRes *>{b, a}));
  EXPECT_EQ(a->Index(), 1);
}

TEST_F(EntityNames, QuickCodeFollowsRenamesOnceCleared) {
  TRes *r = TRes::MNT_New(u"机房"_s);
  EXPECT_TRUE(r->KJMAuto());
  r->MNT_ReKJMSpecified(u"JF"_s);
  r->MNT_Rename(u"操场"_s);
  EXPECT_EQ(r->KJM(), u"JF"_s);
  r->MNT_ReKJMSpecified(QString());
  EXPECT_TRUE(r->KJMAuto());
  EXPECT_EQ(r->KJM(), u"CC"_s);
}

TEST_F(EntityNames, GradesAndCampusesByName) {
  TGrade::CreateItemsFromText(u"高一,高二,高三"_s);
  EXPECT_EQ(TGrade::GetNamesString(), u"高一,高二,高三"_s);
  EXPECT_EQ(EntityFaultOf([] { TGrade::GetItem(u"初一"_s); }), u"TGrade.GetItem"_s);
  TGrade *g = TGrade::GetItem(u"初一"_s, true);
  TGrade *found = nullptr;
  EXPECT_TRUE(TGrade::FindItem(u"初一"_s, found));
  EXPECT_EQ(found, g);
  EXPECT_EQ(g->Index(), 3);
  // A repeated name is refused before any grade is made.
  EXPECT_EQ(EntityFaultOf([] { TXiao::CreateItemsFromText(u"东,西,东"_s); }), u"TXiao.CreateItemsFromJosn"_s);
  EXPECT_TRUE(GInst->FXiaos.empty());
  EXPECT_EQ(EntityFaultOf([] { TXiao::GetItem(u"东"_s); }), u"TXiao.GetItem"_s);
}

}  // namespace
