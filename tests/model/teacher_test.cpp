/*
 * Exercises the teacher entity of a timetabling task: naming, deletion, head-teacher bookkeeping,
 * derived counts, and the JSON items that teachers are written to and read from. The tests run
 * against a fresh current task and mostly check results through GInst, the pointer to that task. A
 * test that needs a document read into empty surroundings opens a second TScopedTask, which
 * becomes current and hides the first one's names. User-facing failures show up in three ways: a
 * TError2 filled by a check, an EZoFault thrown by a constructor or reader, or a warning sent to
 * the installed notifier.
 */
#include "model/teacher.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "common/notifier.h"
#include "common/zo_fault.h"
#include "engine/exclusions/tmx.h"
#include "engine/grids/level_exception_grid.h"
#include "engine/grids/level_grid.h"
#include "engine/grids/prearr_grid.h"
#include "model/ban.h"
#include "model/groups.h"
#include "model/highlights.h"
#include "task_fixture.h"

using namespace Qt::StringLiterals;
using nlohmann::ordered_json;

namespace {

// Keeps each notice as one "caption: text" string. It is installed by hand with SetNotifier, whose
// return value has to be put back before this object leaves scope, or the global pointer would
// dangle.
class TCapturingNotifier : public TNotifier {
public:
  void Notify(TNotifyKind, const QString &caption, const QString &text) override {
    Texts.append(caption + u": "_s + text);
  }
  QStringList Texts;
};

// A current task with a one-week calendar of 5 days × 8 periods and the sections of the
// entities registered, so that freeing the task frees them.
class Teachers : public ::testing::Test {
protected:
  // The fixture's task member already exists here, so the calendar is built in it. Days is the one
  // field set; the 8 periods come from defaults.
  void SetUp() override {
    RegisterEntityDocSections();
    RegisterDocSectionTeachers();
    RegisterDocSectionBans();
    TCycle c;
    c.Days = 5;
    BuildCalendar(c);
  }
  TTeacher *NewTeacher(const QString &name) { return TTeacher::MNT_New(name); }

  TScopedTask FTask;
};

TEST_F(Teachers, NewTeacherJoinsAllTeachersGroupAndNameSpace) {
  // The group is created before the teacher, so the membership checked below can only come from
  // the teacher's own creation.
  TTeacherGroup *all = TTeacherGroup::CreateOfGKAll(QString());
  TTeacher *t = NewTeacher(u"王平"_s);
  EXPECT_EQ(t->FTeacherGroups, std::vector<TTeacherGroup *>{all});
  EXPECT_EQ(TTeacher::GetItem(u"王平"_s), t);
  TTeacherX *x = nullptr;
  ASSERT_TRUE(TTeacherX::FindItem(u"王平"_s, x));
  EXPECT_EQ(x->AsTeacher(), t);
  // The index counts teachers alone: the group was created first and shares the name space, yet
  // the first teacher still gets 0.
  EXPECT_EQ(t->Index(), 0);
  EXPECT_EQ(t->FImportance.DGK, TDGKind::dgk中);
}

TEST_F(Teachers, NameChecksAndSharedNameSpace) {
  TTeacherGroup::CreateOfGKCustom(u"教研组"_s, {});
  NewTeacher(u"王平"_s);
  struct Case {
    QString name;
    bool ok;
    QString keynote;
  };
  // Teachers and groups share one set of names, so a group's name is refused with the same message
  // as a teacher's. A Chinese character counts as two towards the limit of 20: ten characters make
  // 20 and pass, eleven make 22 and fail. An accepted name leaves the keynote empty.
  const Case cases[] = {
      {u"教研组"_s, false, u"教师名称不得与其他教师或教师组重复！"_s},
      {u"王平"_s, false, u"教师名称不得与其他教师或教师组重复！"_s},
      {u"李兰"_s, true, QString()},
      {u"一二三四五六七八九十"_s, true, QString()},
      {u"一二三四五六七八九十一"_s, false, u"教师名称须尽量简短！(不得超过20个字母数字或10个汉字)"_s},
      {u"王-平"_s, false, u"教师名称不得包含中英文及数字之外的非法字符!"_s},
      {QString(), false, u"教师名称不得为空，请输入教师名称！"_s},
  };
  for (const Case &c : cases) {
    TError2 err;
    EXPECT_EQ(TTeacher::MNTCheckBefore_New(c.name, err), c.ok) << c.name.toStdString();
    EXPECT_EQ(err.Keynote, c.keynote) << c.name.toStdString();
  }
  TTeacher *t = TTeacher::GetItem(u"王平"_s);
  TError2 err;
  // A teacher's current name is no clash with itself, while a group's name stays refused on
  // renaming too.
  EXPECT_TRUE(t->MNTCheckBefore_Rename(u"王平"_s, err));
  EXPECT_FALSE(t->MNTCheckBefore_Rename(u"教研组"_s, err));
  t->MNT_ReName(u"王老师"_s);
  // The old name has to leave both maps, or it would stay taken although nobody bears it.
  EXPECT_FALSE(GInst->FNames_Teacher.contains(u"王平"_s));
  EXPECT_FALSE(GInst->FNames_TeacherX.contains(u"王平"_s));
  EXPECT_EQ(TTeacher::GetItem(u"王老师"_s), t);
}

// Calls the constructor directly, without the name check that normally comes first. The throw must
// leave the counts as they were: one teacher, and two entries in the shared list, the teacher and
// the group.
TEST_F(Teachers, RepeatedNameInConstructorRegistersNothing) {
  TTeacherGroup::CreateOfGKCustom(u"教研组"_s, {});
  NewTeacher(u"王平"_s);
  for (const QString &name : {u"王平"_s, u"教研组"_s}) {
    TTeacher::TSeedInfo seed;
    seed.Name = name;
    // A non-zero highlight makes a partial registration visible: had the constructor marked the
    // teacher before it threw, MarkedTeachers would no longer count 0.
    seed.HLC = 0xFF;
    try {
      new TTeacher(seed);
      ADD_FAILURE() << "no fault";
    } catch (const EZoFault &e) {
      EXPECT_EQ(e.message(), u"TTeacher.Create"_s);
    }
    EXPECT_EQ(GInst->FTeachers.size(), 1u);
    EXPECT_EQ(GInst->FTeacherXs.size(), 2u);
    EXPECT_EQ(GInst->FHLC.MarkedTeachers.Count(), 0);
  }
}

TEST_F(Teachers, DeleteRefusedForHeadTeacher) {
  TTeacher *t = NewTeacher(u"王平"_s);
  TError2 ok;
  EXPECT_TRUE(TTeacher::MNTCheckBefore_Del(t, ok));
  EXPECT_TRUE(ok.IsEmpty());
  // Two classes name the same head teacher, which shows that the refusal joins their names with a
  // comma in a single detail line.
  TBan::MNT_New(u"一班"_s)->MNT_ZhurenChange(t);
  TBan::MNT_New(u"二班"_s)->MNT_ZhurenChange(t);
  TError2 err;
  EXPECT_FALSE(TTeacher::MNTCheckBefore_Del(t, err));
  EXPECT_EQ(err.Keynote, u"该教师尚未解除以下引用，当前不可以删除！"_s);
  EXPECT_EQ(err.Details, QStringList{u"在有关班级担任班主任:一班,二班"_s});
}

// Places the teacher both alone and beside another one. Deletion has to take the teacher out of
// shared entries and keep the colleague there, and drop entries that would be left with nobody.
TEST_F(Teachers, DeleteClearsGroupsPrearrangementsAndExclusions) {
  TTeacher *t = NewTeacher(u"王平"_s);
  TTeacher *other = NewTeacher(u"李兰"_s);
  TTeacherGroup *custom = TTeacherGroup::CreateOfGKCustom(u"教研组"_s, {t, other});
  custom->MNT_组设不排DH例外Add(1, 2, t);
  TBan *ban = TBan::MNT_New(u"一班"_s);
  ban->FRG个设预排表->WDHSet(0, 0, 0, {t, other}, nullptr);
  ban->FRG个设预排表->WDHSet(0, 1, 1, {t}, nullptr);
  TBanGroup *bg = TBanGroup::CreateOfGKCustom(u"实验组"_s, {ban});
  bg->FRG组设预排表->WDHSet(0, 2, 3, {t}, nullptr);
  TTmx::TSeedInfo seed;
  seed.Teachers = {t, other};
  auto *tmx = new TTmx(seed);
  t->HLCInstall(0x00FF00);

  TTeacher::MNT_Del(t);
  EXPECT_EQ(custom->FCustomMembers, std::vector<TTeacher *>{other});
  std::vector<void *> exempt;
  // The exception at day 1, period 2 was made for the deleted teacher alone, so the lookup must no
  // longer find it.
  EXPECT_FALSE(custom->FRG组设不排例外表->CheckDH(1, 2, exempt));
  EXPECT_EQ(tmx->FTeachers, std::vector<TTeacher *>{other});
  const TWDHValue *v = nullptr;
  ASSERT_TRUE(ban->FRG个设预排表->CheckWDH(0, 0, 0, v));
  EXPECT_EQ(v->Obj, std::vector<void *>{other});
  EXPECT_FALSE(ban->FRG个设预排表->CheckWDH(0, 1, 1, v));
  EXPECT_TRUE(bg->FRG组设预排表->CheckedWDHItems().IsEmpty());
  EXPECT_EQ(GInst->FHLC.MarkedTeachers.Count(), 0);
  EXPECT_EQ(GInst->FTeachers, std::vector<TTeacher *>{other});
  EXPECT_FALSE(GInst->FNames_TeacherX.contains(u"王平"_s));
  // The exclusion survives with one member left, so the test deletes it itself.
  TTmx::MNT_Del(tmx);
}

TEST_F(Teachers, IdealCountsGuardZeroLimit) {
  TTeacher *t = NewTeacher(u"王平"_s);
  t->F课节数当作 = 10;
  EXPECT_EQ(t->理想趟数(), 0);  // no daily limit: nothing to divide by, not kept
  EXPECT_EQ(t->F理想趟数, 0);
  // Ceil(10 / 4) is 3, and 1.2 × 3 = 3.6 becomes 4. With 300 lessons a fresh computation would
  // start from 75 and reach 90, so the 4 returned after that change proves that the kept value was
  // used.
  t->FRG单日课数上限.SetYRNWant(EType::R, 4, u' ');
  EXPECT_EQ(t->理想趟数(), 4);  // 1.2 × Ceil(10 / 4) = 3.6
  EXPECT_EQ(t->理想有课口数(), 4);
  t->F课节数当作 = 300;  // beyond a byte; kept value stays until recomputed
  EXPECT_EQ(t->理想趟数(), 4);
}

// A teacher heading two classes appears once in FZhurens and once in the head-teacher group.
// Removing the first class changes neither; removing the last one ends both.
TEST_F(Teachers, HeadTeacherBookkeeping) {
  TTeacherGroup *zr = TTeacherGroup::CreateOfGKZhuren(QString());
  TTeacher *t = NewTeacher(u"王平"_s);
  TBan *b1 = TBan::MNT_New(u"一班"_s);
  TBan *b2 = TBan::MNT_New(u"二班"_s);
  t->AddZhurenBan(b1);
  t->AddZhurenBan(b2);
  EXPECT_EQ(GInst->FZhurens, std::vector<TTeacher *>{t});
  EXPECT_EQ(t->FTeacherGroups, std::vector<TTeacherGroup *>{zr});
  t->RemoveZhurenBan(b1);
  EXPECT_EQ(GInst->FZhurens.size(), 1u);
  t->RemoveZhurenBan(b2);
  EXPECT_TRUE(GInst->FZhurens.empty());
  EXPECT_TRUE(t->FTeacherGroups.empty());
}

// ---- document items ----

TEST_F(Teachers, DocumentItemRoundTripsAndDropsWizardOnlyGate) {
  TTeacher::TSeedInfo seed;
  seed.Name = u"王平"_s;
  seed.KJMSpecified = u"wp"_s;
  seed.Importance.Set高();
  seed.HLC = 0x123456;
  seed.RG有课日聚散.SetYR(EType::Y, u' ');
  seed.RG单日课数上限.SetYRNWant(EType::R, 5, u' ');
  seed.RG单口课数上限_下.SetYRNWant(EType::Y, 3, u' ');
  TTeacher *t = new TTeacher(seed);
  t->FRG个设不排表->DHSet(0, 2, EType::R);
  const ordered_json ja = TTeacher::WriteItemsToJosnArray();
  ASSERT_EQ(ja.size(), 1u);
  const ordered_json &jo = ja[0];
  std::vector<std::string> keys;
  // ordered_json iterates in insertion order, so the comparison below fixes the order of the
  // written keys as well as their names.
  for (auto it = jo.begin(); it != jo.end(); ++it) keys.push_back(it.key());
  const std::vector<std::string> expected = {
      "Name", "KJMSpecified", "Importance", "HLC", "RG有课口数多少", "RG有课日数多少",
      "RG有课日课数尽量均衡", "RG单日课数上限", "RG单口课数上限_上", "RG单口课数上限_下",
      "RG单趟课数上限_上", "RG单趟课数上限_下", "RG同嫌课量上限", "RG一天不多口",
      "RG一天不多强备课组", "RG一天半天不多校", "RG午饭从容", "RG晚饭从容", "RG个设预排",
      "RG个设不排", "RG区间不多趟", "RG一天之内课时跨度上限", "RG周末周首不都有课",
      "RG主科所教各班连上"};
  // The seed switches RG有课日聚散 on, but no such key is written, which is why that gate is off after
  // reading back.
  EXPECT_EQ(keys, expected);
  EXPECT_EQ(jo["RG个设不排"], "D0H2×");

  // The second task becomes current with empty name maps, so the same teacher name can be
  // registered again and GetItem finds the newly read teacher.
  TScopedTask second;
  TCycle c;
  c.Days = 5;
  BuildCalendar(c);
  TTeacher::CreateItemsFromJosn(ja);
  // The teacher's own day-period tables are loaded in a second pass over the same array, after the
  // teachers have been created.
  TTeacher::LoadsFromJosn_个设预排个设不排(ja);
  TTeacher *r = TTeacher::GetItem(u"王平"_s);
  EXPECT_FALSE(r->FRG有课日聚散.Enabled());
  EXPECT_EQ(r->FRG单日课数上限, seed.RG单日课数上限);
  EXPECT_EQ(r->FRG单口课数上限[KType::下], seed.RG单口课数上限_下);
  EXPECT_EQ(r->FHLC, 0x123456);
  EXPECT_EQ(GInst->FHLC.MarkedTeachers.Count(), 1);
  EXPECT_EQ(r->FRG个设不排表->GetDH(0, 2), EType::R);
  EXPECT_EQ(TTeacher::WriteItemsToJosnArray(), ja);
}

TEST_F(Teachers, OlderItemsReadMissingGatesAsOff) {
  TTeacher::TSeedInfo seed;
  seed.Name = u"王平"_s;
  seed.RG区间不多趟.SetYR(EType::R, u' ');
  new TTeacher(seed);
  // Copies the item out of the temporary array, so that keys can be erased from it.
  ordered_json jo = TTeacher::WriteItemsToJosnArray()[0];
  for (const char *k : {"HLC", "RG有课口数多少", "RG区间不多趟", "RG一天之内课时跨度上限",
                        "RG周末周首不都有课", "RG主科所教各班连上"})
    jo.erase(k);
  const TTeacher::TSeedInfo s = TTeacher::TSeedInfo::Create(jo);
  EXPECT_EQ(s.HLC, 0);
  for (const TRuleGate *g : {&s.RG有课口数多少, &s.RG区间不多趟, &s.RG一天之内课时跨度上限,
                             &s.RG周末周首不都有课, &s.RG主科所教各班连上})
    EXPECT_FALSE(g->Enabled());
  jo["HLC"] = 0;
  EXPECT_EQ(TTeacher::TSeedInfo::Create(jo).HLC, 0);
}

TEST_F(Teachers, MalformedSpanGateReadsOffWithWarningOtherGatesRaise) {
  TTeacher::TSeedInfo seed;
  seed.Name = u"王平"_s;
  seed.RG单日课数上限.SetYRNWant(EType::R, 5, u' ');
  new TTeacher(seed);
  ordered_json jo = TTeacher::WriteItemsToJosnArray()[0];
  jo["RG一天之内课时跨度上限"] = "bad";
  TCapturingNotifier n;
  TNotifier *prev = SetNotifier(&n);
  const TTeacher::TSeedInfo s = TTeacher::TSeedInfo::Create(jo);
  // Put back before the checks, since n is a local object and later reads must not report to it.
  SetNotifier(prev);
  EXPECT_FALSE(s.RG一天之内课时跨度上限.Enabled());
  EXPECT_EQ(s.RG单日课数上限, seed.RG单日课数上限);
  ASSERT_EQ(n.Texts.size(), 1);
  EXPECT_TRUE(n.Texts[0].contains(u"王平"_s));

  // The span gate still holds "bad", which did not throw above, so both throws come from this
  // gate: first for unreadable text, then for a number in place of text.
  jo["RG有课日数多少"] = "bad";
  EXPECT_THROW(TTeacher::TSeedInfo::Create(jo), EZoFault);
  jo["RG有课日数多少"] = 3;
  EXPECT_THROW(TTeacher::TSeedInfo::Create(jo), EZoFault);
}

// The day and half-day limits and the span limit divide by their number: a document's
// limit of 0 is refused, naming the teacher; the span gate reads it as off with a warning.
TEST_F(Teachers, ZeroLimitsAreRefusedByTheReader) {
  NewTeacher(u"王平"_s);
  ordered_json jo = TTeacher::WriteItemsToJosnArray()[0];
  jo["RG单日课数上限"] = "R0";
  try {
    TTeacher::TSeedInfo::Create(jo);
    ADD_FAILURE() << "a daily limit of 0 was read";
  } catch (const EZoFault &e) {
    EXPECT_TRUE(e.message().contains(u"王平 / 教师单日课数上限"_s)) << e.message().toStdString();
  }
  // Each zero is replaced before the next is tried, so a throw or a warning points to one gate.
  jo["RG单日课数上限"] = "R1";
  jo["RG单口课数上限_下"] = "Y0";
  EXPECT_THROW(TTeacher::TSeedInfo::Create(jo), EZoFault);
  jo["RG单口课数上限_下"] = "";
  jo["RG一天之内课时跨度上限"] = "Y0";
  TCapturingNotifier n;
  TNotifier *prev = SetNotifier(&n);
  const TTeacher::TSeedInfo s = TTeacher::TSeedInfo::Create(jo);
  SetNotifier(prev);
  EXPECT_FALSE(s.RG一天之内课时跨度上限.Enabled());
  EXPECT_EQ(n.Texts.size(), 1);
}

TEST_F(Teachers, RepeatedNameInDocumentFailsCleanly) {
  NewTeacher(u"王平"_s);
  const ordered_json one = TTeacher::WriteItemsToJosnArray()[0];
  TScopedTask second;
  TCycle c;
  c.Days = 5;
  BuildCalendar(c);
  // The first copy is created normally and the second throws. One teacher remains, registered once
  // in each list, and the failed copy leaves no trace.
  ordered_json ja = ordered_json::array({one, one});
  EXPECT_THROW(TTeacher::CreateItemsFromJosn(ja), EZoFault);
  EXPECT_EQ(GInst->FTeachers.size(), 1u);
  EXPECT_EQ(GInst->FTeacherXs.size(), 1u);
  // The reader wants an array of objects: an object at the top and a bare number as an item are
  // both refused.
  EXPECT_THROW(TTeacher::CreateItemsFromJosn(ordered_json::object()), EZoFault);
  EXPECT_THROW(TTeacher::CreateItemsFromJosn(ordered_json::array({1})), EZoFault);
}

}  // namespace
