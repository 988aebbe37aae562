// Names that share a space: a subject's teacher group takes the subject's name among the
// teachers and teacher groups, a grade's groups take the grade's name among both the
// classes and the teachers, a campus's group among the classes. The new and rename
// checks of every kind refuse exactly the names the document reader would refuse, and a
// refused name leaves the task as it was.
#include <gtest/gtest.h>

#include <functional>
#include <nlohmann/json.hpp>

#include "entity_fixture.h"
#include "model/course.h"
#include "model/coursub.h"
#include "model/grade.h"
#include "model/groups.h"
#include "model/inst.h"
#include "model/res.h"

using namespace Qt::StringLiterals;

namespace {

class SharedNames : public TEntityTest {
protected:
  void SetUp() override {
    TEntityTest::SetUp();
    TGrade::CreateItemsFromText(u"高一"_s);
    TXiao::CreateItemsFromText(u"东校"_s);
    TBanGroup::CreateOfGKAll(QString());
    TBanGroup::CreateOfGKGrade(QString(), TGrade::GetItem(u"高一"_s));
    TBanGroup::CreateOfGKXiao(QString(), TXiao::GetItem(u"东校"_s));
    TTeacherGroup::CreateOfGKAll(QString());
    TTeacherGroup::CreateOfGKZhuren(QString());
    TTeacherGroup::CreateOfGKGrade(QString(), TGrade::GetItem(u"高一"_s));
    TCourse::MNT_New(u"语文"_s, Book());
    TCourse::MNT_New(u"数学"_s, Book());  // subdivided by grade: 数学-高一
    TTeacher::MNT_New(u"张三"_s);
    TTeacherGroup::CreateOfGKCustom(u"备课组"_s, {});
    TBan::MNT_New(u"一班"_s);
    TBanGroup::CreateOfGKCustom(u"实验组"_s, {});
    TRes::MNT_New(u"机房"_s);
    // What the renames rename.
    TCourse::MNT_New(u"体育"_s, Book());
    TTeacher::MNT_New(u"李四"_s);
    TBan::MNT_New(u"二班"_s);
    TRes::MNT_New(u"操场"_s);
  }

  static std::string Doc() { return GInst->SaveToJosn(false).dump(); }
  // Whether the task's document opens again; else the reader's refusal.
  static QString Reads() {
    QString error;
    return ReadsAsTask(GInst->SaveToJosn(false), error) ? QString() : error;
  }
};

// One kind's check and edit of a name: the check, the edit that follows a passed check,
// and the edit that takes it back.
struct TNameEdit {
  const char *What;
  std::function<bool(const QString &, TError2 &)> Check;
  std::function<void(const QString &)> Apply;
  std::function<void(const QString &)> Undo;
  QStringList Refused;
  QString Keynote;         // for a name in the shared space
  QString KeynoteOwnKind;  // for a name of the kind itself, when it differs
};

TEST_F(SharedNames, ChecksRefuseExactlyTheNamesTheReaderRefuses) {
  const QStringList names = {u"张三"_s, u"备课组"_s, u"所有教师"_s, u"班主任"_s, u"高一"_s, u"东校"_s,
                             u"语文"_s, u"数学"_s,   u"一班"_s,     u"实验组"_s, u"所有班级"_s, u"机房"_s,
                             u"新名"_s};
  const QStringList teacherSpace = {u"张三"_s, u"备课组"_s, u"所有教师"_s, u"班主任"_s, u"高一"_s, u"语文"_s, u"数学"_s};
  const QStringList classSpace = {u"高一"_s, u"东校"_s, u"一班"_s, u"实验组"_s, u"所有班级"_s};
  const QString teacherDup = u"教师名称不得与其他教师或教师组重复！"_s;
  const QString classDup = u"班级名称不得与其他班级或班级组重复！"_s;
  const TNameEdit edits[] = {
      {"new subject", [](const QString &n, TError2 &e) { return TCourse::MNTCheckBefore_New(n, e); },
       [](const QString &n) { TCourse::MNT_New(n, Book()); }, [](const QString &n) { TCourse::MNT_Del(TCourse::GetItem(n)); },
       teacherSpace, u"科目名称不得与教师或教师组重复！"_s, u"科目名称不得与其他科目重复！"_s},
      {"subject renamed", [](const QString &n, TError2 &e) { return TCourse::GetItem(u"体育"_s)->MNTCheckBefore_Rename(n, e); },
       [](const QString &n) { TCourse::GetItem(u"体育"_s)->MNT_ReName(n); },
       [](const QString &n) { TCourse::GetItem(n)->MNT_ReName(u"体育"_s); }, teacherSpace,
       u"科目名称不得与教师或教师组重复！"_s, u"科目名称不得与其他科目重复！"_s},
      {"new teacher", [](const QString &n, TError2 &e) { return TTeacher::MNTCheckBefore_New(n, e); },
       [](const QString &n) { TTeacher::MNT_New(n); }, [](const QString &n) { TTeacher::MNT_Del(TTeacher::GetItem(n)); },
       teacherSpace, teacherDup, teacherDup},
      {"teacher renamed", [](const QString &n, TError2 &e) { return TTeacher::GetItem(u"李四"_s)->MNTCheckBefore_Rename(n, e); },
       [](const QString &n) { TTeacher::GetItem(u"李四"_s)->MNT_ReName(n); },
       [](const QString &n) { TTeacher::GetItem(n)->MNT_ReName(u"李四"_s); }, teacherSpace, teacherDup, teacherDup},
      {"new class", [](const QString &n, TError2 &e) { return TBan::MNTCheckBefore_New(n, e); },
       [](const QString &n) { TBan::MNT_New(n); }, [](const QString &n) { TBan::MNT_Del(TBan::GetItem(n)); }, classSpace,
       classDup, classDup},
      {"class renamed", [](const QString &n, TError2 &e) { return TBan::GetItem(u"二班"_s)->MNTCheckBefore_Rename(n, e); },
       [](const QString &n) { TBan::GetItem(u"二班"_s)->MNT_ReName(n); },
       [](const QString &n) { TBan::GetItem(n)->MNT_ReName(u"二班"_s); }, classSpace, classDup, classDup},
      {"new venue", [](const QString &n, TError2 &e) { return TRes::MNTCheckBefore_New(n, e); },
       [](const QString &n) { TRes::MNT_New(n); }, [](const QString &n) { TRes::MNT_Del(TRes::GetItem(n)); },
       {u"机房"_s}, u"场地名称不得与其他场地重复！"_s, u"场地名称不得与其他场地重复！"_s},
      {"venue renamed", [](const QString &n, TError2 &e) { return TRes::GetItem(u"操场"_s)->MNTCheckBefore_Rename(n, e); },
       [](const QString &n) { TRes::GetItem(u"操场"_s)->MNT_Rename(n); },
       [](const QString &n) { TRes::GetItem(n)->MNT_Rename(u"操场"_s); }, {u"机房"_s}, u"场地名称不得与其他场地重复！"_s,
       u"场地名称不得与其他场地重复！"_s},
  };
  const QStringList courses = {u"语文"_s, u"数学"_s};
  ASSERT_TRUE(Reads().isEmpty()) << Reads().toStdString();
  for (const TNameEdit &edit : edits)
    for (const QString &name : names) {
      SCOPED_TRACE(std::string(edit.What) + " " + name.toStdString());
      const std::string before = Doc();
      TError2 err;
      const bool ok = edit.Check(name, err);
      EXPECT_EQ(ok, !edit.Refused.contains(name)) << err.Text().toStdString();
      if (!ok) {
        EXPECT_EQ(err.Keynote, courses.contains(name) ? edit.KeynoteOwnKind : edit.Keynote);
        EXPECT_EQ(Doc(), before);
        continue;
      }
      edit.Apply(name);
      EXPECT_EQ(Reads(), QString());
      edit.Undo(name);
      EXPECT_EQ(Doc(), before);
    }
}

// A refusal names who holds the name, and what a derived group belongs to; a teacher or
// class refused for another of its kind needs no such line.
TEST_F(SharedNames, RefusalsNameWhoHoldsTheName) {
  struct {
    std::function<bool(TError2 &)> Check;
    QString Detail;
  } const cases[] = {
      {[](TError2 &e) { return TCourse::MNTCheckBefore_New(u"张三"_s, e); }, u"名称“张三”已被教师“张三”使用。"_s},
      {[](TError2 &e) { return TCourse::MNTCheckBefore_New(u"高一"_s, e); }, u"名称“高一”已被年级“高一”的教师组使用。"_s},
      {[](TError2 &e) { return TCourse::GetItem(u"体育"_s)->MNTCheckBefore_Rename(u"班主任"_s, e); },
       u"名称“班主任”已被教师组“班主任”使用。"_s},
      {[](TError2 &e) { return TTeacher::MNTCheckBefore_New(u"语文"_s, e); }, u"名称“语文”已被科目“语文”的教师组使用。"_s},
      {[](TError2 &e) { return TTeacher::GetItem(u"李四"_s)->MNTCheckBefore_Rename(u"备课组"_s, e); },
       u"名称“备课组”已被教师组“备课组”使用。"_s},
      {[](TError2 &e) { return TBan::MNTCheckBefore_New(u"东校"_s, e); }, u"名称“东校”已被校区“东校”的班级组使用。"_s},
      {[](TError2 &e) { return TBan::GetItem(u"二班"_s)->MNTCheckBefore_Rename(u"实验组"_s, e); },
       u"名称“实验组”已被班级组“实验组”使用。"_s},
      {[](TError2 &e) { return TBan::GetItem(u"二班"_s)->MNTCheckBefore_Rename(u"一班"_s, e); }, QString()},
      {[](TError2 &e) { return TTeacher::MNTCheckBefore_New(u"张三"_s, e); }, QString()},
  };
  for (const auto &c : cases) {
    TError2 err;
    EXPECT_FALSE(c.Check(err));
    EXPECT_EQ(err.Details.value(0), c.Detail);
  }
}

// A subject edit the checks would refuse, asked for anyway, raises before anything
// changes: a rename, a new subject, a subdivision whose group's name is taken.
TEST_F(SharedNames, ARefusedSubjectEditRaisesBeforeAnyChange) {
  TCourse *pe = TCourse::GetItem(u"体育"_s);
  const std::string before = Doc();
  for (const QString &name : {u"张三"_s, u"高一"_s, u"语文"_s}) {
    EXPECT_EQ(FaultOf([&] { pe->MNT_ReName(name); }), u"TCourse.MNT_ReName"_s) << name.toStdString();
    EXPECT_EQ(Doc(), before);
    EXPECT_EQ(FaultOf([&] { TCourse::MNT_New(name, Book()); }), u"TCourse.MNT_New"_s) << name.toStdString();
    EXPECT_EQ(Doc(), before);
  }
  EXPECT_EQ(FaultOf([] { TCourse::GetItem(u"数学"_s)->MNT_SolidSubNew(u"高一"_s); }), u"TCourse.MNT_SolidSubNew"_s);
  EXPECT_EQ(Doc(), before);
  // The subject's subdivisions' groups follow a rename that passes.
  TCourse *math = TCourse::GetItem(u"数学"_s);
  math->MNT_ReName(u"算术"_s);
  EXPECT_EQ(TCoursub::GetItem(u"算术-高一"_s)->TeacherGroup()->Name(), u"算术-高一"_s);
  TTeacherX *x = nullptr;
  EXPECT_TRUE(TTeacherX::FindItem(u"算术-高一"_s, x));
  EXPECT_FALSE(TTeacherX::FindItem(u"数学-高一"_s, x));
  EXPECT_EQ(Reads(), QString());
}

// A subject the book subdivides by grade registers its groups "subject-grade" with it: a
// name of them taken in the teachers' name space refuses the subject whole. (A name with
// "-" is taken here by a group made directly, as no name typed today can hold one.)
TEST_F(SharedNames, ASubdividedSubjectWhoseSubdivisionGroupNameIsTakenIsRefusedWhole) {
  TCourse::MNT_Del(TCourse::GetItem(u"数学"_s));
  TTeacherGroup::CreateOfGKCustom(u"数学-高一"_s, {});
  const std::string before = Doc();
  TError2 err;
  EXPECT_FALSE(TCourse::MNTCheckBefore_NewFromBook(u"数学"_s, Book(), err));
  EXPECT_EQ(err.Keynote, u"科目名称不得与教师或教师组重复！"_s);
  EXPECT_EQ(err.Details.value(0), u"名称“数学-高一”已被教师组“数学-高一”使用。"_s);
  EXPECT_EQ(FaultOf([] { TCourse::MNT_New(u"数学"_s, Book()); }), u"TCourse.MNT_New"_s);
  EXPECT_EQ(Doc(), before);
  EXPECT_FALSE(GInst->FNames_Course.contains(u"数学"_s));
}

// A subject's group, or a subdivision's, given a name of its own (as a document may give
// it) keeps that name when the subject is renamed, and its entries in the name spaces;
// the groups named after the subject follow it.
TEST_F(SharedNames, AGroupWithANameOfItsOwnKeepsItWhenItsSubjectIsRenamed) {
  TCourse::TSeedInfo seed;
  seed.name = u"球类"_s;
  auto *ball = new TCourse(seed);
  TTeacherGroup *own = TTeacherGroup::CreateOfGKCourse(u"球类组"_s, ball);
  TCoursub::TSeedInfo sub;
  sub.Course = ball;
  sub.Ext = u"高一"_s;
  TTeacherGroup *subOwn = TTeacherGroup::CreateOfGKCoursub(u"高一球队"_s, new TCoursub(sub));
  sub.Ext = u"高二"_s;
  TTeacherGroup *derived = TTeacherGroup::CreateOfGKCoursub(QString(), new TCoursub(sub));
  ASSERT_EQ(Reads(), QString());

  TError2 err;
  EXPECT_TRUE(ball->MNTCheckBefore_Rename(u"球操"_s, err)) << err.Text().toStdString();
  ball->MNT_ReName(u"球操"_s);
  TTeacherX *x = nullptr;
  for (TTeacherGroup *g : {own, subOwn}) {
    const QString name = g->NameSpecified();
    EXPECT_EQ(g->Name(), name);
    EXPECT_EQ(GInst->FNames_TeacherGroup.value(name), g) << name.toStdString();
    ASSERT_TRUE(TTeacherX::FindItem(name, x)) << name.toStdString();
    EXPECT_EQ(x->AsTeacherGroup(), g);
  }
  EXPECT_FALSE(TTeacherX::FindItem(u"球操"_s, x));
  EXPECT_FALSE(TTeacherX::FindItem(u"球操-高一"_s, x));
  EXPECT_EQ(derived->Name(), u"球操-高二"_s);
  EXPECT_EQ(GInst->FNames_TeacherGroup.value(u"球操-高二"_s), derived);
  EXPECT_EQ(Reads(), QString());
}

}  // namespace
