// The plan item's document item as a table of texts read into a two-week task, and the
// whole-seed validation that keeps a refused item from being half registered.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "common/notifier.h"
#include "common/zo_fault.h"
#include "model/ban.h"
#include "model/course.h"
#include "model/coursub.h"
#include "model/elem.h"
#include "model/grade.h"
#include "model/inst.h"
#include "model/res.h"
#include "tests/fixtures/school_fixture.h"
#include "tests/model/plan_fixture.h"

using namespace Qt::StringLiterals;
using nlohmann::ordered_json;

namespace {

using TKeys = std::vector<std::pair<const char *, const char *>>;

// A document item of the subject 生物 (made by the test) with every count 0 but the keys
// given.
ordered_json Item(const TKeys &keys) {
  ordered_json jo = {{"Coursub", "生物"}, {"Bans", "高一1班"}, {"Teachers", "张老师"}, {"ResNeeds", ""}};
  for (const char *q : {"正", "补", "早", "晚"}) {
    jo[std::string(q) + "课节数"] = "0";
    for (const char *l : {"2", "3", "4"}) jo[std::string(q) + "课" + l + "连数"] = "0";
  }
  for (const auto &[k, v] : keys) jo[k] = v;
  return jo;
}

std::vector<int> DocWeeks(const TWTASInt &v) { return {v.Seprs.begin(), v.Seprs.end()}; }

// Keeps the notices given while it lives.
class TNoticeLog : public TNotifier {
public:
  TNoticeLog() : FPrevious(SetNotifier(this)) {}
  ~TNoticeLog() override { SetNotifier(FPrevious); }
  void Notify(TNotifyKind, const QString &caption, const QString &text) override {
    Texts.append(caption + u'|' + text);
  }
  QStringList Texts;

private:
  TNotifier *FPrevious;
};

// The position of the class's item of the subject in the document's "Elems".
std::string ElemPosition(const ordered_json &doc, const char *coursub, const char *bans) {
  for (size_t i = 0; i < doc["Elems"].size(); ++i)
    if (doc["Elems"][i]["Coursub"] == coursub && doc["Elems"][i]["Bans"] == bans) return std::to_string(i);
  throw std::runtime_error("no such plan item");
}

}  // namespace

struct TPlanItemCase {
  const char *Name;
  TKeys Keys;
  QType Q;
  int L;  // 0: the lesson count of Q, else the runs of length L
  std::vector<int> WantWeeks;
  int WantTotal;
};

TEST(PlanItemDoc, CountsReadFromTheDocumentItem) {
  const TPlanItemCase cases[] = {
      {"split weeks", {{"正课节数", "3|2"}}, QType::正, 0, {3, 2}, 5},
      {"one number for both weeks", {{"正课节数", "4"}}, QType::正, 0, {4, 4}, 8},
      {"singles under a run", {{"正课节数", "5"}, {"正课2连数", "1"}}, QType::正, 1, {3, 3}, 6},
      {"kind the calendar lacks", {{"正课节数", "2"}, {"早课节数", "3"}}, QType::早, 0, {0, 0}, 0},
      {"run length not enabled", {{"正课节数", "5"}, {"正课3连数", "1"}}, QType::正, 3, {0, 0}, 0},
      {"its lessons stay single", {{"正课节数", "5"}, {"正课3连数", "1"}}, QType::正, 1, {5, 5}, 10},
  };
  for (const TPlanItemCase &c : cases) {
    SCOPED_TRACE(c.Name);
    TFixtureTask task;
    BuildSmallSchool(2, false);
    task.Inst().FLLLEnabled[QType::正][3] = false;
    NewSubject(u"生物"_s);
    TElem *e = TElem::CreateFromJosn(Item(c.Keys));
    const TWTASInt &v = c.L == 0 ? e->F课节数[c.Q] : e->FNol[c.Q][c.L];
    EXPECT_EQ(DocWeeks(v), c.WantWeeks);
    EXPECT_EQ(v.Total, c.WantTotal);
    // What is read is written back the same way.
    const ordered_json back = e->SaveToJosn();
    if (c.L == 0 && c.Q == QType::正) {
      EXPECT_EQ(back["正课节数"], Item(c.Keys)["正课节数"]);
    }
  }
}

TEST(PlanItemDoc, SubdivisionOfTheCoursubText) {
  TFixtureTask task;
  TSmallSchool s = BuildSmallSchool(1, false);
  TCourse *bio = NewSubject(u"生物"_s);
  struct {
    const char *Text;
    TCoursub *Want;
    const char *Fault;
  } cases[] = {
      {"生物-?", nullptr, ""},
      {"生物", bio->FCoursubs.front(), ""},
      {"生物-", bio->FCoursubs.front(), ""},
      {"生物-无此", nullptr, "\"Coursub\" = \"生物-无此\": 科目“生物”没有分型“无此”"},
      {"化学", nullptr, "\"Coursub\" = \"化学\": 任务中没有科目“化学”"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.Text);
    ordered_json jo = Item({{"正课节数", "1"}});
    jo["Coursub"] = c.Text;
    jo["Bans"] = "高一3班";
    TElem *e = nullptr;
    const QString fault = FaultOf([&] { e = TElem::CreateFromJosn(jo); });
    if (*c.Fault) {
      EXPECT_TRUE(fault.startsWith(QString::fromUtf8(c.Fault))) << fault.toStdString();
      continue;
    }
    ASSERT_TRUE(e);
    EXPECT_EQ(e->FCoursub, c.Want);
    EXPECT_EQ(e->GetCoursubTitle(), c.Want ? u"生物"_s : u"生物-?"_s);
    delete e;
  }
  (void)s;
}

TEST(PlanItemDoc, VenueNeedsShownAgainstTheClassCount) {
  TFixtureTask task;
  BuildSmallSchool(1, false);
  NewSubject(u"生物"_s);
  ordered_json jo = Item({{"正课节数", "1"}});
  jo["Bans"] = "高一1班,高一2班";
  jo["ResNeeds"] = "操场~1,实验室~2";
  TElem *e = TElem::CreateFromJosn(jo);
  EXPECT_EQ(e->CalcUOSOfResNeeds(), u"操场×1,实验室"_s);
  EXPECT_EQ(e->CalcStringOfResNeeds(), u"操场~1,实验室~2"_s);
  jo["ResNeeds"] = "";
  jo["Bans"] = "高一3班";
  EXPECT_EQ(TElem::CreateFromJosn(jo)->CalcUOSOfResNeeds(), QString());
}

TEST(PlanItemDoc, ItemOnTwoCampusesHasNoSingleCampus) {
  TFixtureTask task;
  BuildSmallSchool(1, false);
  NewSubject(u"生物"_s);
  auto make = [](const QString &name, TXiao *x) {
    TBan::TSeedInfo b;
    b.name = name;
    b.Xiao = x;
    return new TBan(b);
  };
  make(u"东1班"_s, new TXiao(u"东校"_s));
  make(u"西1班"_s, new TXiao(u"西校"_s));
  ordered_json jo = Item({{"正课节数", "1"}});
  jo["Bans"] = "东1班,西1班";
  TElem *e = TElem::CreateFromJosn(jo);
  EXPECT_EQ(e->FXiaos.size(), 2u);
  EXPECT_EQ(FaultOf([&] { e->Xiao(); }), u"TElem.GetXiao"_s);
}

// A refused venue text or a venue given twice leaves no trace of the item: not in the
// task's lists, the combined items, the subject, the classes or the venues.
TEST(PlanItemDoc, RefusedVenueNeedsRegisterNothing) {
  TFixtureTask task;
  TSmallSchool s = BuildSmallSchool(1, false);
  TCourse *bio = NewSubject(u"生物"_s);
  TInst &inst = task.Inst();
  const struct {
    const char *Needs;
    const char *Fault;
  } cases[] = {
      {"操场~1,操场~1", "\"ResNeeds\" = \"操场~1,操场~1\": 场地“操场”出现了两次"},
      {"操场~1,操场~2", "\"ResNeeds\" = \"操场~1,操场~2\": 场地“操场”出现了两次"},
      {"礼堂~1", "\"ResNeeds\" = \"礼堂~1\": TElem.StringToResNeeds: 任务中没有场地“礼堂”"},
      {"操场~x", "\"ResNeeds\" = \"操场~x\": TElem.StringToResNeeds: 场地“操场”的数量“x”不正确"},
      {"操场", "\"ResNeeds\" = \"操场\": TElem.StringToResNeeds: “操场”应写作“场地名~数量”"},
      {"操场~99999", "\"ResNeeds\" = \"操场~99999\": TElem.StringToResNeeds: 场地“操场”的数量“99999”不正确"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.Needs);
    ordered_json jo = Item({{"正课节数", "2"}});
    jo["Bans"] = "高一1班,高一2班";
    jo["ResNeeds"] = c.Needs;
    const size_t elems = inst.FElems.size(), combined = inst.F合班Elems.size();
    const size_t fieldElems = s.Reses[0]->FElems.size();
    EXPECT_EQ(FaultOf([&] { TElem::CreateFromJosn(jo); }), QString::fromUtf8(c.Fault));
    EXPECT_EQ(inst.FElems.size(), elems);
    EXPECT_EQ(inst.F合班Elems.size(), combined);
    EXPECT_EQ(s.Reses[0]->FElems.size(), fieldElems);
    EXPECT_TRUE(bio->FElems.empty());
    EXPECT_FALSE(s.Bans[0]->CheckCourse(bio));
    EXPECT_FALSE(s.Bans[1]->CheckCourse(bio));
  }
}

// Earlier versions let the plan editor make pieces of a kind the calendar has no periods
// of, with counts the reader skips: such a task opens, without those pieces, and a notice
// names whose they were. Nothing else is left out, an empty pattern of such a kind
// neither. The small school has regular periods only.
TEST(PlanItemDoc, PiecesOfAKindTheCalendarLacksAreLeftOutWithANotice) {
  TFixtureTask task;
  BuildSmallSchool(2, true);
  const ordered_json clean = task.Inst().SaveToJosn(false);
  {
    TNoticeLog log;
    const std::unique_ptr<TInst> back = TInst::CreateFromJosn(clean);
    GInst = &task.Inst();
    EXPECT_TRUE(log.Texts.isEmpty()) << log.Texts.join(u'\n').toStdString();
  }
  ordered_json doc = clean;
  const std::string chinese = ElemPosition(doc, "语文", "高一1班"), math = ElemPosition(doc, "数学", "高一2班");
  doc["Elems"][std::stoul(chinese)]["早课节数"] = "2";
  doc["Patts"].push_back({{"Q", "早"}, {"def", chinese + "-1"}, {"Parkets", "~,~"}});
  doc["Patts"].push_back({{"Q", "晚"}, {"def", "(" + chinese + "-0," + math + "-0)"}, {"Parkets", "~"}});
  const ordered_json empty = {{"Q", "补"}, {"def", "(" + math + "-00," + chinese + "-01)"}, {"Parkets", ""}};
  doc["Patts"].push_back(empty);
  ordered_json want = clean;
  want["Patts"].push_back(empty);

  TNoticeLog log;
  const std::unique_ptr<TInst> back = TInst::CreateFromJosn(doc);
  EXPECT_EQ(back->SaveToJosn(false), want);
  GInst = &task.Inst();
  ASSERT_EQ(log.Texts.size(), 1);
  EXPECT_EQ(log.Texts[0], u"警告|日历中没有以下课子所属课型的节次，这些课子排不进课表，未予载入（请核对这些教学计划后保存任务）：\n"
                          u"语文(高一1班)的早课单节课 2 个\n"
                          u"语文(高一1班)、数学(高一2班)的晚课组合关联课 1 个"_s);
}
