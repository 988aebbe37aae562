// The school fixture (fixtures/school.json): a small school with subjects, subdivisions,
// venues, groups, teachers and classes but no plan items, built through the model's
// edit operations on the calendar-only task and saved. The first test pins the
// committed file to what the model writes (ZO_WRITE_FIXTURES=1 rewrites it); the ctest
// roundtrip_school runs it through zotool; the last test reads it and frees the task,
// which the sanitizer build checks for leaks and stale references.
#include <gtest/gtest.h>

#include <QFile>
#include <memory>
#include <nlohmann/json.hpp>

#include "common/uc_books.h"
#include "common/zo_fault.h"
#include "engine/grids/level_exception_grid.h"
#include "engine/grids/level_grid.h"
#include "engine/grids/level_grid_ext.h"
#include "engine/grids/prearr_grid.h"
#include "model/ban.h"
#include "model/course.h"
#include "model/coursub.h"
#include "model/grade.h"
#include "model/groups.h"
#include "model/inst.h"
#include "model/res.h"
#include "model/task_payload.h"
#include "model/teacher.h"

using namespace Qt::StringLiterals;
using nlohmann::ordered_json;

namespace {

const QString KFixtures = QStringLiteral(ZO_MODEL_FIXTURES);

ordered_json ReadDocument(const QString &name) {
  QByteArray data;
  QString error;
  ordered_json jo;
  if (!ReadWholeFile(KFixtures + u'/' + name, 64 * 1024 * 1024, data, error) ||
      !ParseJsonText(QString::fromUtf8(data), jo, error))
    ADD_FAILURE() << error.toStdString();
  return jo;
}

// "数学" subdivides by grade and is a main subject; "语文" does not subdivide; anything
// else is "unknown".
const TUcBook &Book() {
  static std::unique_ptr<TUcBooks> books = [] {
    auto ch = [](const char *uc, bool subdivide, int hlc) {
      return ordered_json{{"Uc", uc},    {"Importance", "↑1"}, {"Subdivide", subdivide}, {"LPE", subdivide},
                          {"文", "1"},   {"理", "↑1"},         {"体", ""},               {"趣", "↓1"},
                          {"GH1", true}, {"GH2", false},       {"HLC", hlc}};
    };
    auto disc = [](const char *s, const char *simplest, const char *uc) {
      return ordered_json{{"SensitiveStr", s}, {"Func", "Equal"}, {"SimplestName", simplest}, {"Uc", uc}};
    };
    ordered_json book = {{"Name", "测试"},
                         {"CHARs", {ch("math", true, 0x336699), ch("chinese", false, 0), ch("unknown", false, 0)}},
                         {"DISCs", {disc("数学", "数", "math"), disc("语文", "语", "chinese")}}};
    return TUcBooks::CreateFromJosn(ordered_json::array({book}));
  }();
  return books->Items(QStringLiteral("测试"));
}

TBan *NewBan(const char16_t *name, TGrade *grade, TXiao *xiao) {
  TBan::TSeedInfo s;
  s.name = QString::fromUtf16(name);
  s.Importance.Set中();
  s.Grade = grade;
  s.Xiao = xiao;
  return new TBan(s);
}

// The school, built into the current task (the calendar-only one: 5 days of 10 periods).
void BuildSchool() {
  TTeacherGroup::CreateOfGKAll(QString());
  TTeacherGroup::CreateOfGKZhuren(QString());
  TXiao *east = TXiao::GetItem(u"东校"_s, true);
  TXiao *west = TXiao::GetItem(u"西校"_s, true);
  TGrade *g1 = TGrade::GetItem(u"高一"_s, true);
  TGrade *g2 = TGrade::GetItem(u"高二"_s, true);
  TTeacherGroup::CreateOfGKGrade(QString(), g1);
  TTeacherGroup::CreateOfGKGrade(QString(), g2);

  TCourse *chinese = TCourse::MNT_New(u"语文"_s, Book());
  TCourse *math = TCourse::MNT_New(u"数学"_s, Book());
  TCourse *english = TCourse::MNT_New(u"英语"_s, Book());
  english->MNT_SolidSubNew(u"甲"_s);
  english->MNT_SolidSubNew(u"乙"_s);
  english->MNT_SetSimplestName(u"英"_s);
  english->HLCInstall(0x00CC00);
  math->MNT_前节排斥科目Add(chinese);
  chinese->MNT_单时班数上限Set(3);
  chinese->MNT_单时班数上限YR(EType::R);
  chinese->MNT_统设不排DHSet(0, 0, EType::R);
  math->MNT_统设不排DHSet(4, 9, EType::Y);
  TCoursub *mathG1 = TCoursub::GetItem(u"数学-高一"_s);
  math->MNT_统设不排DH例外Add(4, 9, mathG1);
  TCoursub::GetItem(u"数学-高二"_s)->MNT_分设不排DHSet(1, 1, EType::Y);
  math->MNT_LPEChange(TCoursub::GetItem(u"数学-高二"_s), false);

  TRes *field = TRes::MNT_New(u"操场"_s);
  field->MNT_资源容量上限Set(2);
  field->MNT_资源容量上限YR(EType::R);
  TRes *lab = TRes::MNT_New(u"实验室"_s);
  lab->MNT_不排DHSet(4, 7, EType::R);
  lab->MNT_ReKJMSpecified(u"SYS"_s);

  TTeacher *wang = TTeacher::MNT_New(u"王平"_s);
  TTeacher *li = TTeacher::MNT_New(u"李兰"_s);
  TTeacher *zhao = TTeacher::MNT_New(u"赵强"_s);
  wang->MNT_个设不排DHSet(0, 0, EType::Y);
  li->MNT_ReKJMSpecified(u"LL"_s);
  DGType low;
  low.Set低();
  li->MNT_ImportanceChange(low);
  zhao->HLCInstall(0x0000FF);

  // Classes have no grade or campus edit yet: they are built from seeds, before the
  // class groups, as the document reader builds them.
  TBan *b1 = NewBan(u"一班", g1, east);
  TBan *b2 = NewBan(u"二班", g1, east);
  TBan *b3 = NewBan(u"三班", g2, west);
  b1->MNT_ZhurenChange(wang);
  b2->MNT_个设不排DHSet(2, 3, EType::R);
  b3->HLCInstall(0xFF0000);
  b1->FRG个设预排表->WDHSet(0, 1, 2, {wang}, math);
  b2->FRG个设预排表->WDHSetCourse(0, 3, 4, chinese);
  b3->FRG指定时间不排节连个设[2]->GeneralDHSet(0, 4, EType::Y);
  b3->FRG指定时间不排节连个设[2]->CourseDHSet(math, 1, 4, EType::R);
  li->FRG个设预排表->WDHSet(0, 2, 2, {b3}, english);

  TBanGroup::CreateOfGKAll(QString());
  TBanGroup::CreateOfGKGrade(QString(), g1);
  TBanGroup::CreateOfGKGrade(QString(), g2);
  TBanGroup::CreateOfGKXiao(QString(), east);
  TBanGroup::CreateOfGKXiao(QString(), west);
  TBanGroup *labGroup = TBanGroup::MNT_GKCustomNew(u"实验班"_s);
  labGroup->MNT_GKCustomAddMember(b1);
  labGroup->MNT_GKCustomAddMember(b3);
  labGroup->MNT_组设不排DHSet(1, 0, EType::Y);
  labGroup->MNT_组设不排DH例外Add(1, 0, b3);
  labGroup->FRG指定时间不排节连组设[3]->GeneralDHSet(3, 5, EType::R);

  TTeacherGroup *team = TTeacherGroup::MNT_GKCustomNew(u"备课组"_s);
  team->MNT_GKCustomAddMember(wang);
  team->MNT_GKCustomAddMember(li);
  team->MNT_组设不排DHSet(3, 3, EType::R);
  team->MNT_组设不排DH例外Add(3, 3, li);
}

TEST(SchoolFixture, IsWhatTheEditOperationsWrite) {
  std::unique_ptr<TInst> inst = TInst::CreateFromJosn(ReadDocument(u"calendar-only.json"_s));
  QString text;
  {
    TInstCurrentGuard current(inst.get());
    BuildSchool();
    EXPECT_TRUE(GInst->FElems.empty());
    text = JsonToDocumentText(inst->SaveToJosn(false));
    inst.reset();
  }
  const QString path = KFixtures + u"/school.json"_s;
  if (qEnvironmentVariableIsSet("ZO_WRITE_FIXTURES")) {
    QString error;
    ASSERT_TRUE(WriteFileAtomically(path, text.toUtf8(), error)) << error.toStdString();
  }
  QByteArray committed;
  QString error;
  ASSERT_TRUE(ReadWholeFile(path, 64 * 1024 * 1024, committed, error)) << error.toStdString();
  EXPECT_EQ(QString::fromUtf8(committed), text) << "run with ZO_WRITE_FIXTURES=1 to rewrite " << path.toStdString();
}

TEST(SchoolFixture, ReadsBackAndIsFreedCleanly) {
  const ordered_json in = ReadDocument(u"school.json"_s);
  std::unique_ptr<TInst> inst = TInst::CreateFromJosn(in);
  TInstCurrentGuard current(inst.get());
  EXPECT_EQ(inst->FBans.size(), 3u);
  EXPECT_EQ(inst->FTeachers.size(), 3u);
  EXPECT_EQ(inst->FCoursubs.size(), 5u);
  EXPECT_EQ(TBan::GetItem(u"一班"_s)->FZhuren, TTeacher::GetItem(u"王平"_s));
  EXPECT_EQ(inst->SaveToJosn(false), in);
  // Deleting entities the groups and grids refer to leaves nothing behind that the
  // task's destruction would touch.
  TCourse::MNT_Del(TCourse::GetItem(u"数学"_s));
  TTeacher *li = TTeacher::GetItem(u"李兰"_s);
  TError2 err;
  ASSERT_TRUE(TTeacher::MNTCheckBefore_Del(li, err));
  TTeacher::MNT_Del(li);
  inst.reset();
}

}  // namespace
