/*
 * Exercises a task's JSON form in both directions: a filled task is saved, the document is edited,
 * and loading it must either give the same task back or raise a fault with a known text. The tests
 * lean on globals: GRuleManager, the current task GInst and the registered section hooks. Rules
 * therefore have to be registered before a task is filled or loaded, and tests that replace hooks
 * put the standard ones back at their end. Equality is judged by saving again and comparing
 * ordered JSON, so key order counts as well as values.
 */
#include "model/task_document.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "common/rule_manager.h"
#include "common/zo_fault.h"
#include "model/document_sections.h"
#include "model/rule_settings.h"
#include "model/task_payload.h"
#include "task_fixture.h"
#include "tests/common/test_rules.h"
#include "tests/test_helpers.h"

using namespace Qt::StringLiterals;
using json = nlohmann::ordered_json;

namespace {

// Unparted, off by default, with a strength of its own.
class TRU测试文档 : public test_rules::TTestRule {
public:
  // Settings of this rule appear in the document under the class name without its leading T,
  // "RU测试文档", which is the key the refusal cases edit.
  QString ClassName() const override { return u"TRU测试文档"_s; }
  bool GetDefaultEnabled_NoParted() const override { return false; }
  float Strengthin_NoParted() const override { return 50.0f; }
};

// The test rules stand in for the catalogue while a test runs.
class TTestRegistry {
public:
  // The initializer moves the real manager out before the body installs an empty one. The order of
  // the AddRule calls fixes the indices that SampleDocument uses: GetItem(0) is FBlank and
  // GetItem(1) is FParted.
  TTestRegistry() : FSaved(std::move(GRuleManager)) {
    GRuleManager = std::make_unique<TRuleManager>();
    FBlank = GRuleManager->AddRule(std::make_unique<TRU测试文档>());
    FParted = GRuleManager->AddRule(std::make_unique<test_rules::TRU测试分部>());
    FAuto = GRuleManager->AddRule(std::make_unique<test_rules::TRU测试单限自动>());
  }
  // The assignment destroys the test manager together with its rules, so a reference obtained from
  // Blank(), Parted() or Auto() must not outlive the registry.
  ~TTestRegistry() { GRuleManager = std::move(FSaved); }
  const TRule &Blank() const { return *FBlank; }
  const TRule &Parted() const { return *FParted; }
  const TRule &Auto() const { return *FAuto; }

private:
  std::unique_ptr<TRuleManager> FSaved;
  // Not owned: these point at rules held by the manager that the constructor installed.
  TRule *FBlank, *FParted, *FAuto;
};

// A task with a calendar of 5 days, no early periods, 4 + 3 + 1 periods, make-up lessons
// on Saturday mornings of a 6-day week.
TCycle SampleCycle() {
  TCycle c;
  c.Days = 6;
  c.M = 0;
  // With M = 0 the cycle has no early periods; RunLengthOneFollowsTheCalendar relies on this when
  // it expects runs of 1 to be off for 早.
  c.A = 4;
  c.P = 3;
  c.N = 1;
  // One digit per day, like the string of Days zeros that MakeTiming uses when the field is empty;
  // the 1 in sixth place marks that day's morning.
  c.FnsA = u"000001"_s;
  return c;
}

void FillSample(TInst &t) {
  // The calendar goes to whichever task is current, not to the argument, so t has to be the
  // current task. The returned pointer can be dropped because the task owns the calendar.
  BuildCalendar(SampleCycle());
  t.GetArray周期影响波单元();
  t.FSchoolKind = TSchoolKind::高中;
  t.F常规节连模式 = T常规节连模式::jlnm12;
  t.FCSNEnabled = true;
  t.F班维权重 = 2.5f;
  t.F资维权重 = 0.25f;
  // The two flags differ on purpose of comparison: the class flag is written as false and the
  // teacher flag as true, so losing the teacher key changes the loaded value while losing the
  // class key would not.
  t.FQECSetting[QType::早].SetValue(0.75f, false, true);
  // Three entries, the middle one empty. The empty one has to keep its place, which is why the
  // array is expected to have size 3 after loading.
  t.Set节次起止时间标签ArrayBySS(u"8:00-8:45,,9:00"_s);
  CreateDefaultRUSettings(t);
}

// Needs a TTestRegistry alive, since it fetches rules by index from GRuleManager. The task is gone
// on return; the caller gets only the JSON.
json SampleDocument() {
  TScopedTask task;
  FillSample(task.Inst());
  // The second argument is the part: part 2 of the parted rule goes from scaling 1 to 2, and shows
  // up in the document as "RU测试分部_丙".
  task.Inst().MNT_RUScalingCustom提升(*GRuleManager->GetItem(1), 2);
  task.Inst().MNT_RU手动灵活Disable(*GRuleManager->GetItem(0), 0);
  return task.Inst().SaveToJosn(false);
}

TEST(TaskDocument, MultiPeriodSwitchTextHasAllTwelveEntries) {
  TScopedTask task;
  // Even with everything switched off the text lists run lengths 2 to 4 for all four kinds, 4 × 3
  // = 12 entries; it does not reflect the switches.
  for (QType q : AllQTypes) task.Inst().FLLLEnabled[q].Fill(false);
  EXPECT_EQ(task.Inst().LLLEnabledToFNS(), u"正2,正3,正4,补2,补3,补4,早2,早3,早4,晚2,晚3,晚4"_s);
}

TEST(TaskDocument, WrittenAndReadBackIdentically) {
  TTestRegistry rules;
  const json doc = SampleDocument();
  // Iterating an ordered_json yields keys in the order they were written, so the list can be
  // compared with the expected beginning and end of the document.
  const std::vector<std::string> keys = [&] {
    std::vector<std::string> k;
    for (auto it = doc.begin(); it != doc.end(); ++it) k.push_back(it.key());
    return k;
  }();
  const std::vector<std::string> head = {"Remarks", "SchoolKind", "Calen", "SS节次起止时间标签",
                                         "常规节连模式", "多节连课Enabled", "CSNEnabled", "班维权重"};
  // Must stop the test here if it fails: the range below takes eight keys and would run past the
  // end of a shorter list.
  ASSERT_GE(keys.size(), head.size());
  EXPECT_EQ(std::vector<std::string>(keys.begin(), keys.begin() + 8), head);
  EXPECT_EQ(keys.back(), "Patts");
  EXPECT_TRUE(doc.contains("RU测试分部_丙"));
  EXPECT_FALSE(doc.contains("RU测试分部"));

  TScopedTask guard;  // the task current around the load
  // Declared after the guard and the registry, so the loaded task is destroyed first, while the
  // rules it refers to still exist.
  auto t = TInst::CreateFromJosn(doc);
  EXPECT_EQ(t->FSchoolKind, TSchoolKind::高中);
  EXPECT_EQ(t->F节次起止时间标签Array.size(), 3);
  EXPECT_EQ(t->GetRUSettingPart(rules.Parted(), 2).Scaling, 2.0f);
  EXPECT_FALSE(t->GetRUSettingPart(rules.Blank(), 0).手动灵活);
  EXPECT_EQ(t->SaveToJosn(true), doc);
  EXPECT_EQ(t->FBack0AsString, QString::fromStdString(doc.dump()));
}

// After reading, runs of 2 to 4 are allowed for every lesson kind, runs of 1 exactly for
// the kinds the calendar uses (here 正, 补 and 晚, no early periods).
// The writer never writes a key twice in one object: a setting given twice, which the
// parser would let the last one win ("CSNEnabled": true, then false), is refused, in a
// .json text as in a .jsz.
TEST(TaskDocument, AKeyTwiceInOneObjectIsRefused) {
  TTestRegistry rules;
  // The indented form puts a space after each colon, which the search text below depends on; a
  // plain dump() would write "CSNEnabled":true and not match.
  const std::string written = SampleDocument().dump(2);
  const std::string once = "\"CSNEnabled\": true,";
  std::string twice = written;
  ASSERT_NE(twice.find(once), std::string::npos);
  // Inserting after the trailing comma keeps the text well-formed JSON, so the repeated key is the
  // only reason left for a refusal.
  twice.insert(twice.find(once) + once.size(), "\n  \"CSNEnabled\": false,");
  json jo;
  QString error;
  ASSERT_TRUE(ParseTaskDocumentUtf8(written, jo, error)) << error.toStdString();
  const QString outermost = u"JSON 文本中键 \"CSNEnabled\" 在同一对象中出现了两次（顶层对象），不是本程序的数据。"_s;
  EXPECT_FALSE(ParseTaskDocumentUtf8(twice, jo, error));
  EXPECT_EQ(error, outermost);
  // The text is packed without going through a json object, which would have kept just one of the
  // two members and hidden the duplicate.
  EXPECT_FALSE(ZipAttachmentToJson(JsonTextToZipPayload(QString::fromStdString(twice)), jo, error));
  EXPECT_EQ(error, outermost);
  // In an item of a section whose items the parse counts.
  EXPECT_FALSE(ParseTaskDocumentUtf8(R"({"Teachers": [{"Name": "甲"}, {"Name": "乙", "Name": "丙"}]})", jo, error));
  // Items are counted from 1: the first teacher has a single "Name", the second has two, hence 第 2
  // 项.
  EXPECT_EQ(error, u"JSON 文本中键 \"Name\" 在同一对象中出现了两次（\"Teachers\" 第 2 项），不是本程序的数据。"_s);
}

TEST(TaskDocument, RunLengthOneFollowsTheCalendar) {
  TTestRegistry rules;
  json doc = SampleDocument();
  // Names just two switches, so 正3 and 晚2 must come out false. Runs of 1 are not named at all and
  // follow from the calendar alone.
  doc["多节连课Enabled"] = "正2,早3";
  TScopedTask task;
  task.Inst().LoadFromJosn(doc);
  const auto &e = task.Inst().FLLLEnabled;
  EXPECT_TRUE(e[QType::正][1]);
  EXPECT_TRUE(e[QType::补][1]);
  EXPECT_FALSE(e[QType::早][1]);
  EXPECT_TRUE(e[QType::晚][1]);
  EXPECT_TRUE(e[QType::正][2]);
  EXPECT_FALSE(e[QType::正][3]);
  // Longer runs are taken from the text as given, even for a kind without periods in this
  // calendar.
  EXPECT_TRUE(e[QType::早][3]);
  EXPECT_FALSE(e[QType::晚][2]);
  // Written back, the text is again all twelve entries.
  EXPECT_EQ(task.Inst().SaveToJosn(false)["多节连课Enabled"], "正2,正3,正4,补2,补3,补4,早2,早3,早4,晚2,晚3,晚4");
}

TEST(TaskDocument, MissingRuleKeysGiveDefaults) {
  TTestRegistry rules;
  json doc = SampleDocument();
  // The erase shifts the later members of an ordered object, so the loop continues from the
  // iterator it returns and asks for end() afresh each round. rfind with position 0 tests for the
  // prefix "RU".
  for (auto it = doc.begin(); it != doc.end();)
    it = it.key().rfind("RU", 0) == 0 ? doc.erase(it) : std::next(it);
  doc["RU不存在的规则"] = json{{"Enabled", true}};  // unknown rules are ignored
  TScopedTask task;
  task.Inst().LoadFromJosn(doc);
  for (int i = 0; i < GRuleManager->Count(); ++i) {
    const TRule &r = *GRuleManager->GetItem(i);
    for (int p = 0; p < r.PartCount(); ++p) {
      const TRuleSettingPart &s = task.Inst().GetRUSettingPart(r, p);
      // The sample had scaling 2 on one part and 手动灵活 off on another; with their keys erased both
      // must be back at the defaults checked here.
      EXPECT_EQ(s.Enabled, r.GetDefaultEnabled(p)) << r.ClassName().toStdString() << p;
      EXPECT_EQ(s.Scaling, 1.0f);
      EXPECT_TRUE(s.自动灵活);
      EXPECT_TRUE(s.手动灵活);
    }
  }
  // Fixed values beside the loop above, which compares with the rule's own GetDefaultEnabled: part
  // 1 is off and part 2 on by default.
  EXPECT_FALSE(task.Inst().GetRUSettingPart(rules.Parted(), 1).Enabled);
  EXPECT_TRUE(task.Inst().GetRUSettingPart(rules.Parted(), 2).Enabled);
}

TEST(TaskDocument, MissingOptionalKeysGiveTheirDefaults) {
  TTestRegistry rules;
  json doc = SampleDocument();
  // Absence of these is accepted. "SchoolKind", "常规节连模式", "Calen", "Courses" and "Patts" are
  // different: leaving one out is a fault, as RefusedDocumentsNameTheirFault checks.
  for (const char *k : {"Remarks", "SS节次起止时间标签", "CSNEnabled", "班维权重", "早课折算系数",
                        "早课折算计入教师课量", "Xiaos", "Grades", "Cmxs", "Tmxs", "BistsCustom",
                        "TistsCustom", "Bistls"})
    doc.erase(k);
  TScopedTask task;
  task.Inst().LoadFromJosn(doc);
  EXPECT_TRUE(task.Inst().FRemarks.IsEmpty());
  EXPECT_TRUE(task.Inst().F节次起止时间标签Array.isEmpty());
  EXPECT_FALSE(task.Inst().FCSNEnabled);
  EXPECT_EQ(task.Inst().F班维权重, 0.0f);
  EXPECT_EQ(task.Inst().FQECSetting[QType::早].折算率, 0.0f);
  EXPECT_FALSE(task.Inst().FQECSetting[QType::早].Enabled_班级课量当作);  // as written
  EXPECT_FALSE(task.Inst().FQECSetting[QType::早].Enabled_教师课量当作);  // missing
}

// Each refused document names its fault, and the task that was current before is
// current again with what it held.
TEST(TaskDocument, RefusedDocumentsNameTheirFault) {
  TTestRegistry rules;
  const json good = SampleDocument();
  struct Case {
    const char *what;
    std::function<void(json &)> edit;
    QString fault;
  };
  // Faults come in two forms. A text with a fixed vocabulary is quoted with its key and the helper
  // that refused it, a missing one reading as "". A wrong JSON type or missing section is reported
  // by TInst.LoadFromJosn itself, with nested keys dotted as in "RU测试文档.Scaling". In "多节连课Enabled"
  // the kind is checked apart from the length: 午2 fails in QTypeHelper, 正5 in FNSToLLLEnabled.
  const Case cases[] = {
      {"school kind", [](json &d) { d["SchoolKind"] = "大学"; },
       u"\"SchoolKind\" = \"大学\": TSchoolKindHelper.NameTo: 应为学校类型“学前”、“小学”、“初中”、“高中”或“院校”"_s},
      {"no school kind", [](json &d) { d.erase("SchoolKind"); },
       u"\"SchoolKind\" = \"\": TSchoolKindHelper.NameTo: 应为学校类型“学前”、“小学”、“初中”、“高中”或“院校”"_s},
      {"no mode", [](json &d) { d.erase("常规节连模式"); }, u"\"常规节连模式\" = \"\": TT常规节连模式Helper.IDTo: 应为“11”、“12”或“22”"_s},
      {"mode 21", [](json &d) { d["常规节连模式"] = "21"; },
       u"\"常规节连模式\" = \"21\": TT常规节连模式Helper.IDTo: 应为“11”、“12”或“22”"_s},
      {"lesson kind", [](json &d) { d["多节连课Enabled"] = "正2,午2"; },
       u"\"多节连课Enabled\" = \"正2,午2\": QTypeHelper.CHCHARTo: 应为以“,”分隔的课类与连堂节数，如“正2,正3,补2”（课类为正、补、早、晚，节数为 1 到 4）"_s},
      {"empty entry", [](json &d) { d["多节连课Enabled"] = "正2,,补2"; },
       u"\"多节连课Enabled\" = \"正2,,补2\": QTypeHelper.CHCHARTo: 应为以“,”分隔的课类与连堂节数，如“正2,正3,补2”（课类为正、补、早、晚，节数为 1 到 4）"_s},
      {"run length", [](json &d) { d["多节连课Enabled"] = "正5"; },
       u"\"多节连课Enabled\" = \"正5\": TInst.FNSToLLLEnabled: 应为以“,”分隔的课类与连堂节数，如“正2,正3,补2”（课类为正、补、早、晚，节数为 1 到 4）"_s},
      {"no digit", [](json &d) { d["多节连课Enabled"] = "正x"; },
       u"\"多节连课Enabled\" = \"正x\": TInst.FNSToLLLEnabled: 应为以“,”分隔的课类与连堂节数，如“正2,正3,补2”（课类为正、补、早、晚，节数为 1 到 4）"_s},
      {"no Courses", [](json &d) { d.erase("Courses"); }, u"TInst.LoadFromJosn: \"Courses\" 缺失"_s},
      {"no Patts", [](json &d) { d.erase("Patts"); }, u"TInst.LoadFromJosn: \"Patts\" 缺失"_s},
      {"no Calen", [](json &d) { d.erase("Calen"); }, u"TInst.LoadFromJosn: \"Calen\" 缺失"_s},
      {"unreadable Patts", [](json &d) { d["Patts"] = json::array({json::object()}); },
       u"\"Patts\" 第 1 项: TPatt.LoadFromJosn: 缺少文本项“Q”"_s},
      {"Teachers as object", [](json &d) { d["Teachers"] = json::object(); },
       u"TInst.LoadFromJosn: \"Teachers\" 不是数组"_s},
      {"Xiaos as array", [](json &d) { d["Xiaos"] = json::array(); },
       u"TInst.LoadFromJosn: \"Xiaos\" 不是文本"_s},
      {"weight as text", [](json &d) { d["班维权重"] = "1"; },
       u"TInst.LoadFromJosn: \"班维权重\" = \"1\" 不是数值"_s},
      {"scaling as text", [](json &d) { d["RU测试文档"]["Scaling"] = "2"; },
       u"TInst.LoadFromJosn: \"RU测试文档.Scaling\" = \"2\" 不是数值"_s},
      {"rule as array", [](json &d) { d["RU测试文档"] = json::array(); },
       u"TInst.LoadFromJosn: \"RU测试文档\" 不是对象"_s},
      {"not an object", [](json &d) { d = json::array(); }, u"TInst.LoadFromJosn: 文档不是 JSON 对象"_s},
  };
  TScopedTask before;
  FillSample(before.Inst());
  const json beforeDoc = before.Inst().SaveToJosn(false);
  for (const Case &c : cases) {
    json doc = good;
    c.edit(doc);
    const QString fault = FaultOf([&] { TInst::CreateFromJosn(doc); });
    EXPECT_EQ(fault, c.fault) << c.what << ": " << fault.toStdString();
    // The failed load made a task of its own current for a time; the pointer must be back before
    // the next case starts.
    EXPECT_EQ(GInst, &before.Inst()) << c.what;
  }
  // Compared once after the loop, so a change left behind by any of the cases shows up here.
  EXPECT_EQ(before.Inst().SaveToJosn(false), beforeDoc);
}

TEST(TaskDocument, ReloadKeepsTheTaskWhenTheDocumentIsRefused) {
  TTestRegistry rules;
  TScopedTask task;
  FillSample(task.Inst());
  task.Inst().FName = u"任务"_s;
  const json before = task.Inst().SaveToJosn(false);
  json bad = before;
  bad["SchoolKind"] = "大学";
  EXPECT_EQ(FaultOf([&] { task.Inst().ReloadFromJosn(bad); }), u"\"SchoolKind\" = \"大学\": TSchoolKindHelper.NameTo: 应为学校类型“学前”、“小学”、“初中”、“高中”或“院校”"_s);
  // Same address as before: a reload works on the existing object, so references to the task stay
  // valid whether it succeeds or fails.
  EXPECT_EQ(GInst, &task.Inst());
  EXPECT_EQ(task.Inst().SaveToJosn(false), before);
  // The text breaks off inside the object. Just the first 25 characters are compared, up to the J
  // that begins the parser's message, leaving its details open.
  EXPECT_EQ(FaultOf([&] { task.Inst().ReloadFromJostring(u"{\"Calen\":"_s); }).left(25),
            u"TInst.LoadFromJostring: J"_s);
  EXPECT_EQ(task.Inst().SaveToJosn(false), before);

  json other = before;
  other["SchoolKind"] = "小学";
  task.Inst().ReloadFromJosn(other);
  EXPECT_EQ(GInst, &task.Inst());
  EXPECT_EQ(task.Inst().FName, u"任务"_s);
  EXPECT_EQ(task.Inst().FSchoolKind, TSchoolKind::小学);
  EXPECT_EQ(task.Inst().SaveToJosn(false), other);
}

TEST(TaskDocument, ClearThenLoadGivesTheSameTask) {
  TTestRegistry rules;
  TScopedTask task;
  FillSample(task.Inst());
  task.Inst().FName = u"任务"_s;
  task.Inst().F存储位置 = u'地';
  const json doc = task.Inst().SaveToJosn(false);
  // Clear drops the content but keeps the name and 存储位置, so the same object can take the document
  // again.
  task.Inst().Clear();
  EXPECT_EQ(task.Inst().FCalen, nullptr);
  EXPECT_TRUE(task.Inst().FRUSettings.empty());
  EXPECT_TRUE(task.Inst().FRemarks.IsEmpty());
  EXPECT_EQ(task.Inst().FName, u"任务"_s);
  EXPECT_EQ(task.Inst().F存储位置, u'地');
  task.Inst().LoadFromJosn(doc);
  EXPECT_EQ(task.Inst().SaveToJosn(false), doc);
}

// The hooks of the sections run in the reader's order, with the second passes after
// what they refer to; "Cmxs" only while the model setting is on; Free in dependency order.
TEST(TaskDocument, SectionHooksRunInDocumentOrder) {
  TTestRegistry rules;
  // The hooks below hold a reference to this list, so they have to be unregistered before the test
  // returns.
  std::vector<std::string> calls;
  RegisterStandardDocSections();  // so a later first task cannot replace the hooks below
  for (int i = 0; i < KDocSectionCount; ++i) {
    const auto s = static_cast<TDocSection>(i);
    const std::string k = DocSectionKey(s).toStdString();
    TDocSectionHooks h;
    h.Write = [k, s](json &v) {
      // The written type must be the one the reader demands for the section, text or array;
      // otherwise the load would be refused, as "Xiaos" given as an array is.
      v = DocSectionIsString(s) ? json("w" + k) : json::array({k});
    };
    // A missing optional section still reaches its Read hook, with null: erasing "Xiaos" is
    // recorded as "Xiaos-".
    h.Read = [k, &calls](const json &v) { calls.push_back(k + (v.is_null() ? "-" : "")); };
    if (k == "Teachers" || k == "Reses") h.Prepare = [k, &calls] { calls.push_back("prepare " + k); };
    if (k == "Courses" || k == "Teachers" || k == "Bans")
      h.ReadLater = [k, &calls](const json &) { calls.push_back("later " + k); };
    h.Free = [k, &calls] { calls.push_back("free " + k); };
    RegisterDocSection(s, std::move(h));
  }
  json doc;
  {
    TScopedTask task;
    FillSample(task.Inst());
    doc = task.Inst().SaveToJosn(false);
    EXPECT_EQ(doc["Grades"], "wGrades");
    EXPECT_EQ(doc["Elems"], json::array({"Elems"}));
    calls.clear();
  }
  doc.erase("Tmxs");
  doc.erase("Xiaos");
  // Cleared again now that the first task is gone, so nothing recorded during its destruction gets
  // into the lists compared below.
  calls.clear();
  SetDocumentLoadsCmxs(false);
  {
    TScopedTask task;
    task.Inst().LoadFromJosn(doc);
    const std::vector<std::string> reads(calls);
    // Neither "Cmxs", still present in the document, nor the erased "Tmxs" is read here. The later
    // passes of Teachers and Bans wait until both group sections have been read.
    EXPECT_EQ(reads, (std::vector<std::string>{
                         "Remarks", "Xiaos-", "Grades", "Courses", "前后节互斥科目对s", "Coursubs", "later Courses",
                         "prepare Teachers", "Teachers", "TeacherGroups", "Bans", "BanGroups",
                         "later Teachers", "later Bans", "prepare Reses", "Reses", "Elems",
                         "BistsCustom", "TistsCustom", "Bistls", "Patts"}));
    calls.clear();
    task.Inst().Clear();
    // Not a plain reversal of the reading: Grades and Xiaos are read before Courses and also freed
    // before it. Cmxs and Tmxs are freed although they were not read.
    EXPECT_EQ(calls, (std::vector<std::string>{
                         "free Patts", "free Bistls", "free TistsCustom", "free BistsCustom",
                         "free Tmxs", "free Cmxs", "free Elems", "free Reses", "free BanGroups",
                         "free Bans", "free TeacherGroups", "free Teachers", "free Grades",
                         "free Xiaos", "free 前后节互斥科目对s", "free Coursubs", "free Courses",
                         "free Remarks"}));
  }
  // The setting and the hooks outlive this test, so both are put back for the tests that run after
  // it.
  SetDocumentLoadsCmxs(true);
  ResetStandardDocSections();
}

TEST(TaskDocument, LockingInfoIsThePlacementModelsAndEmptyWithoutIt) {
  RegisterStandardDocSections();  // first, so that the task made below keeps these hooks
  json held = json::array({"a"});
  RegisterParketLockHooks({[&](json &v) { v = held; }, [&](const json &v) { held = v; }});
  {
    TScopedTask task;
    TInst &t = task.Inst();
    EXPECT_EQ(t.WriteToJosn_锁定信息(), json::array({"a"}));
    t.ReadFromJostring_锁定信息(u"[\"b\"]"_s);
    EXPECT_EQ(held, json::array({"b"}));
    // An object in place of the array is refused before the Read hook runs, so held keeps its
    // value. Cutting at the first colon compares the fault's source without its wording.
    EXPECT_EQ(FaultOf([&] { t.ReadFromJostring_锁定信息(u"{}"_s); }).section(u':', 0, 0),
              u"TInst.ReadFromJosn_锁定信息"_s);
    EXPECT_EQ(held, json::array({"b"}));

    // With no hooks, writing gives an empty array and reading one is accepted, but a non-empty
    // array is refused since nothing could take it in.
    RegisterParketLockHooks({});
    EXPECT_EQ(t.WriteToJosn_锁定信息(), json::array());
    t.ReadFromJosn_锁定信息(json::array());
    EXPECT_EQ(FaultOf([&] { t.ReadFromJostring_锁定信息(u"[\"b\"]"_s); }).section(u':', 0, 0),
              u"TInst.ReadFromJosn_锁定信息"_s);
  }
  ResetStandardDocSections();
}

TEST(TaskDocument, PatternsWithPiecesRestoreWhatWasThereOnRefusal) {
  RegisterStandardDocSections();  // first, so that the task made below keeps these hooks
  std::vector<int> patts = {7};
  TDocSectionHooks h;
  h.Write = [&](json &v) { v = json(patts); };
  // Appends without clearing first, so the load has to free the old content itself: from {7},
  // loading [1,2] must give {1, 2}, not {7, 1, 2}.
  h.Read = [&](const json &v) {
    for (const json &e : v) {
      if (!e.is_number_integer()) ZoRaise(u"TPatt.LoadItemsFromJosn"_s);
      patts.push_back(e.get<int>());
    }
  };
  h.Free = [&] { patts.clear(); };
  RegisterDocSection(TDocSection::Patts, std::move(h));
  {
    TScopedTask task;
    EXPECT_EQ(task.Inst().SaveToJosn_PattsParkets(), json::array({7}));
    task.Inst().LoadFromJostring_PattsParkets(u"[1,2]"_s);
    EXPECT_EQ(patts, (std::vector<int>{1, 2}));
    // The hook has already taken 3 when "x" raises the fault. The partial result must be undone
    // and the earlier {1, 2} brought back.
    EXPECT_EQ(FaultOf([&] { task.Inst().LoadFromJostring_PattsParkets(u"[3,\"x\"]"_s); }),
              u"TPatt.LoadItemsFromJosn"_s);
    EXPECT_EQ(patts, (std::vector<int>{1, 2}));
    task.Inst().Clear_PattsParkets();
    EXPECT_TRUE(patts.empty());
  }
  ResetStandardDocSections();
}

}  // namespace

// A text that would not come back exactly is refused naming the first key or item that
// differs, on either side; only when none does, the order of the keys.
TEST(ReadBackRefusal, NamesWhatDiffers) {
  struct Case {
    json read, back;
    const char16_t *where;  // nullptr: accepted
  };
  // Values decide before order: b at 2 against 3 names "b", and a key present on one side alone is
  // named whichever side has it. The order is reported only when every key and value matches.
  // Array items count from 1, so 2 against 5 is 第 2 项.
  const Case cases[] = {
      {json{{"a", 1}, {"b", 2}}, json{{"a", 1}, {"b", 2}}, nullptr},
      {json{{"a", 1}, {"b", 2}}, json{{"a", 1}, {"b", 3}}, u"（\"b\"不同）"},
      {json{{"a", 1}}, json{{"a", 1}, {"c", 0}}, u"（\"c\"不同）"},
      {json{{"a", 1}, {"c", 0}}, json{{"a", 1}}, u"（\"c\"不同）"},
      {json{{"a", 1}, {"b", 2}}, json{{"b", 2}, {"a", 1}}, u"（键的顺序不同）"},
      {json::array({1, 2, 3}), json::array({1, 5, 3}), u"（第 2 项不同）"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.read.dump() + " / " + c.back.dump());
    const QString fault = FaultOf([&] { RefuseUnlessReadBack(c.read, c.back, u"R"_s, u"任务"_s); });
    if (!c.where) {
      EXPECT_TRUE(fault.isEmpty()) << fault.toStdString();
      continue;
    }
    // The fault opens with the caller's label and the noun passed in, here R and 任务, and ends with
    // the place, so both ends are checked.
    EXPECT_TRUE(fault.startsWith(u"R: 记录的任务载入后不能原样复现"_s) && fault.endsWith(QString::fromUtf16(c.where)))
        << fault.toStdString();
  }
}
