// Opening and closing the scheduling scene: the ten checks before it opens, opening and
// closing in their order and symmetrically, the refusal of an item without subdivision,
// the undo of an opening that fails half-way, and closing from Clear and the destructor.
// Also the small queries that come with it: waiting pieces, dimension names and the
// main-subdivision count check. Tasks come from the two-week small school document,
// changed per case.
#include <gtest/gtest.h>

#include <QFile>
#include <functional>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "common/notifier.h"
#include "common/zo_fault.h"
#include "engine/distributions/bist.h"
#include "engine/pito/pit_runs.h"
#include "engine/pito/pito.h"
#include "engine/placement/parket.h"
#include "engine/placement/patt.h"
#include "engine/placement/patt_json.h"
#include "model/document_sections.h"
#include "model/ban.h"
#include "model/coursub.h"
#include "model/dim_item_name.h"
#include "model/elem.h"
#include "model/inst.h"
#include "model/res.h"
#include "model/teacher.h"
#include "tests/fixtures/school_fixture.h"

using namespace Qt::StringLiterals;
using json = nlohmann::ordered_json;

namespace inst_scene_test {

// Each call reads the file again, so a case can change its document without touching another's. A
// file that cannot be opened gives a null document here, not a fault.
json SmallSchoolDoc() {
  QFile f(QStringLiteral(ZO_ENGINE_FIXTURES) + u"/small_school_2w.json"_s);
  if (!f.open(QIODevice::ReadOnly)) return {};
  return json::parse(f.readAll().toStdString());
}

// The small school document after change, loaded into a new task that is current.
class TDocTask {
public:
  // The change is applied to the JSON before loading, so the task is built from the changed
  // document. An empty function loads the document as it stands.
  explicit TDocTask(const std::function<void(json &)> &change = {}) {
    json doc = SmallSchoolDoc();
    if (change) change(doc);
    FInst = TInst::CreateFromJosn(doc);
  }
  // The inner task is made current before it is destroyed, because destroying a task leaves GInst
  // null. The outer task is then made current again, since FOuter, declared first, is destroyed
  // after this body has run.
  ~TDocTask() {
    GInst = FInst.get();
    FInst.reset();
    GInst = &FOuter.Inst();
  }
  TInst &Inst() { return *FInst; }

private:
  TFixtureTask FOuter;  // starts the rules and registers the plan items' section first
  std::unique_ptr<TInst> FInst;
};

// Returns a reference into doc, so assigning through it changes the document. Both texts must
// match exactly: once a case has renamed the subdivision to "数学-?", the item is no longer found
// under "数学".
json &ElemOf(json &doc, const char *coursub, const char *bans) {
  for (json &e : doc["Elems"])
    if (e["Coursub"] == coursub && e["Bans"] == bans) return e;
  // A misspelt name in a case stops the test here and does not load an unchanged document.
  throw std::runtime_error("no such plan item");
}

// Drops the plan item's simple patterns ("position-…"), as an item without lessons has
// none: the pieces must hold what the counts say.
void DropSimplePatts(json &doc, const char *coursub, const char *bans) {
  // A simple pattern's def starts with the position of its plan item in Elems. Position 14 gives
  // the prefix "14-", which matches "14-10" but not "(14-00,15-01)", as that starts with a
  // bracket. The dash keeps "1-" from matching "14-10".
  std::string prefix;
  for (size_t i = 0; i < doc["Elems"].size() && prefix.empty(); ++i)
    if (doc["Elems"][i]["Coursub"] == coursub && doc["Elems"][i]["Bans"] == bans) prefix = std::to_string(i) + "-";
  if (prefix.empty()) throw std::runtime_error("no such plan item");
  json patts = json::array();
  // rfind with start 0 can match at the first character alone, so this is a starts-with test.
  // Patterns that hold the item inside a combined def are kept.
  for (const json &p : doc["Patts"])
    if (p["def"].get<std::string>().rfind(prefix, 0) != 0) patts.push_back(p);
  doc["Patts"] = patts;
}

// Works on a copy, so pushing the result adds a second entry that differs from the first in its
// name alone.
json Renamed(const json &item, const char *name) {
  json r = item;
  r["Name"] = name;
  return r;
}

// 美术 is the last plan item: the others keep their positions, and 音乐 takes back its
// week-0 lesson from the combined pattern the two shared.
void DropArt(json &d) {
  json elems = json::array();
  for (const json &e : d["Elems"])
    if (e["Coursub"] != "美术") elems.push_back(e);
  d["Elems"] = elems;
  // The combined pattern refers to position 15, which no longer exists once the last item is gone,
  // so it has to leave the document together with the item.
  json patts = json::array();
  for (const json &p : d["Patts"])
    if (p["def"] != "(14-00,15-01)") patts.push_back(p);
  patts.push_back({{"Q", "正"}, {"def", "14-10"}, {"Parkets", "~"}});
  d["Patts"] = patts;
}

// One row of the table. Details is compared as a whole list, so both the lines and their order
// count.
struct TCheckCase {
  const char *Name;
  std::function<void(json &)> Change;
  const char16_t *Keynote;  // nullptr: every check passes
  QStringList Details;
};

// The number in a row's name is the place of its check in the sequence. Since the first failure
// ends the checking, a row for a later check must keep the earlier ones satisfied.
TEST(SceneChecks, FirstFailingCheckWithItsLines) {
  const TCheckCase cases[] = {
      {"all pass without grades or campuses", {}, nullptr, {}},
      {"all pass with every class graded",
       [](json &d) {
         d["Grades"] = "高一";
         for (json &b : d["Bans"]) b["Grade"] = "高一";
       },
       nullptr, {}},
      {"1 subdivision without plan item", DropArt, u"以下科目尚未正确设置教学计划!请检查修正！", {u"美术"_s}},
      {"2 class without grade",
       [](json &d) {
         // Defining a grade is what makes this check apply: the first row passes without any. One
         // of the three classes gets its grade here, so the other two are reported.
         d["Grades"] = "高一";
         d["Bans"][0]["Grade"] = "高一";
       },
       u"以下班级尚未正确设置所属年级!请检查修正！", {u"高一2班"_s, u"高一3班"_s}},
      {"3 class without campus",
       [](json &d) {
         // The class at index 1 gets the campus, so those at 0 and 2 are listed, in document
         // order.
         d["Xiaos"] = "东校";
         d["Bans"][1]["Xiao"] = "东校";
       },
       u"以下班级尚未正确设置所属校区!请检查修正！", {u"高一1班"_s, u"高一3班"_s}},
      {"4 class without plan", [](json &d) { d["Bans"].push_back(Renamed(d["Bans"][0], "高一4班")); },
       u"以下班级尚未正确设置教学计划!请检查修正！", {u"高一4班"_s}},
      {"5 teacher without plan", [](json &d) { d["Teachers"].push_back(Renamed(d["Teachers"][0], "孙老师")); },
       u"以下教师尚未正确设置教学计划!请检查修正！", {u"孙老师"_s}},
      {"6 venue never used", [](json &d) { d["Reses"].push_back(Renamed(d["Reses"][0], "礼堂")); },
       u"以下场地从未被使用!请检查修正！", {u"礼堂"_s}},
      {"7 item without subdivision", [](json &d) { ElemOf(d, "数学", "高一1班")["Coursub"] = "数学-?"; },
       u"以下班级教学计划尚未明确指定科目分型!", {u"数学(高一1班)"_s}},
      {"8 item without lessons",
       [](json &d) {
         ElemOf(d, "物理", "高一1班")["正课节数"] = "0";
         DropSimplePatts(d, "物理", "高一1班");
       },
       u"以下班级教学计划一周节数尚未正确设定!", {u"物理(高一1班)"_s}},
      {"9 combined item over two campuses",
       [](json &d) {
         // Every class gets a campus, otherwise check 3 would fail first. Moving the class at
         // index 1 to the other one splits the combined 体育 of classes 1 and 2.
         d["Xiaos"] = "东校,西校";
         for (json &b : d["Bans"]) b["Xiao"] = "东校";
         d["Bans"][1]["Xiao"] = "西校";
       },
       u"以下合班课各成员班级的校区设置不一致，请检查修正！", {u"体育(高一1班,高一2班)"_s}},
      {"10 main subject with unequal counts",
       [](json &d) {
         // The flag alone is enough, because the counts of 数学 already differ between its items in
         // the unchanged document.
         for (json &cs : d["Coursubs"])
           if (cs["Name"] == "数学") cs["LPE"] = true;
       },
       u"以下主科科目各班正课节数必须一致且不得为零，请检查修正!", {u"数学"_s}},
      {"only the first failing check",
       [](json &d) {
         // Breaks check 1 and check 6 together. The expected result holds the lines of check 1
         // alone, which shows that later failures are not added.
         DropArt(d);
         d["Reses"].push_back(Renamed(d["Reses"][0], "礼堂"));
       },
       u"以下科目尚未正确设置教学计划!请检查修正！", {u"美术"_s}},
  };
  for (const TCheckCase &c : cases) {
    SCOPED_TRACE(c.Name);
    TDocTask task(c.Change);
    TError2 err;
    const bool ok = task.Inst().CheckBefore战阵开场(false, err);
    EXPECT_EQ(ok, c.Keynote == nullptr);
    // After a pass the keynote must be empty. QString compares a null and an empty string as
    // equal, so either form is accepted.
    EXPECT_EQ(err.Keynote, c.Keynote ? QString::fromUtf16(c.Keynote) : QString());
    EXPECT_EQ(err.Details, c.Details);
    // Checking must not open the scene, whether it passes or fails.
    EXPECT_FALSE(task.Inst().FThescened);
  }
}

// Keeps the captions and texts in call order instead of showing them, so a test can count the
// dialogs and read their wording.
class TCapturingNotifier : public TNotifier {
public:
  void Notify(TNotifyKind, const QString &caption, const QString &text) override {
    Captions.append(caption);
    Texts.append(text);
  }
  QStringList Captions, Texts;
};

TEST(SceneChecks, DialogOnlyWhenAskedAndOnlyOnFailure) {
  TCapturingNotifier n;
  // SetNotifier returns the notifier it replaces. That one is put back before the first ASSERT,
  // because a failing ASSERT leaves the function and n dies with it.
  TNotifier *prev = SetNotifier(&n);
  {
    TDocTask good;
    EXPECT_TRUE(good.Inst().CheckBefore战阵开场(true));
    TDocTask bad([](json &d) { d["Reses"].push_back(Renamed(d["Reses"][0], "礼堂")); });
    EXPECT_FALSE(bad.Inst().CheckBefore战阵开场(false));
    EXPECT_FALSE(bad.Inst().CheckBefore战阵开场(true));
  }
  SetNotifier(prev);
  // Of the three calls, one passes and one fails without asking for a dialog, so a single text
  // remains. The ASSERT protects the [0] accesses below.
  ASSERT_EQ(n.Texts.size(), 1);
  EXPECT_EQ(n.Captions[0], u"请检查修正有关设置："_s);
  EXPECT_EQ(n.Texts[0], u"以下场地从未被使用!请检查修正！:\r\n礼堂"_s);
}

// What a scene holds, as text: per pattern its index (weight, entries, runs), per item its
// weight, per teacher its progress groups, and the inner distributions.
std::string SceneState(const TInst &inst) {
  // The text holds values and counts, not addresses, so two openings that build equal content give
  // equal text even though their objects differ.
  std::ostringstream s;
  s << "open=" << inst.FThescened << " bists=" << inst.FBists.size();
  for (const TElem *e : inst.FElems) s << " w=" << e->FWeight;
  for (const TTeacher *t : inst.FTeachers) s << " tpg=" << t->FTPGs.size();
  for (const TCoursub *cs : inst.FCoursubs) s << " cs=" << (cs->RG不排表() != nullptr);
  for (const TBan *b : inst.FBans) s << " ban=" << (b->FRG不排表 != nullptr);
  for (const TPatt *p : inst.FPatts) {
    s << "\n" << p->CalcJoDef().toStdString() << ":";
    const TPITO *x = p->FPITObj.get();
    // A pattern without an index adds just its name and a colon, which is how it reads in a closed
    // scene.
    if (!x) continue;
    s << " weight=" << x->Weight() << " courses=" << x->PITCourses().Count() << " items=" << x->PITElems().Count()
      << " classes=" << x->PITBans().Count() << " teachers=" << x->PITTeachers().Count()
      << " venues=" << x->PITReses().Count() << " groups=" << x->PITTmxs().Count();
    for (const auto &b : x->PITBans()) s << " " << b.Key->Name().toStdString() << "=" << b.Value->课数 << "/" << b.Value->课负Enabled;
    for (const TPIT节连 *r : x->PIT节连s()) s << " run" << int(r->W) << r->头->Hour->Index << r->lll;
  }
  return s.str();
}

TEST(SceneOpenClose, ReopeningBuildsWhatTheFirstOpeningBuilt) {
  TDocTask task;
  TInst &inst = task.Inst();
  const std::string closed = SceneState(inst);
  inst.战阵开场();
  const std::string first = SceneState(inst);
  // Guards the comparisons below: if the text did not change on opening, they would hold without
  // proving anything.
  EXPECT_NE(first, closed);
  for (const TPatt *p : inst.FPatts) EXPECT_NE(p->FPITObj, nullptr);
  inst.战阵收场();
  EXPECT_EQ(SceneState(inst), closed);
  inst.战阵开场();
  EXPECT_EQ(SceneState(inst), first);
  inst.战阵收场();
}

TEST(SceneOpenClose, OpeningAnOpenSceneOrClosingAClosedOneIsAFault) {
  TDocTask task;
  TInst &inst = task.Inst();
  // Catching by hand, not with EXPECT_THROW, lets the message be compared. ADD_FAILURE is reached
  // when nothing was thrown.
  try {
    inst.战阵收场();
    ADD_FAILURE();
  } catch (const EZoFault &e) {
    EXPECT_EQ(e.message(), u"TInst.战阵收场"_s);
  }
  inst.战阵开场();
  // The state is taken before the refused second opening, since the refusal must leave the scene
  // that is already open as it was and not undo it.
  const std::string open = SceneState(inst);
  try {
    inst.战阵开场();
    ADD_FAILURE();
  } catch (const EZoFault &e) {
    EXPECT_EQ(e.message(), u"TInst.战阵开场"_s);
  }
  EXPECT_EQ(SceneState(inst), open);
}

TEST(SceneOpenClose, ItemWithoutSubdivisionIsRefusedBeforeAnythingIsBuilt) {
  TDocTask task([](json &d) { ElemOf(d, "数学", "高一1班")["Coursub"] = "数学-?"; });
  TInst &inst = task.Inst();
  const std::string closed = SceneState(inst);
  try {
    inst.战阵开场();
    ADD_FAILURE();
  } catch (const EZoFault &e) {
    // The message is the method's name followed by the keynote and line that check 7 reports.
    EXPECT_EQ(e.message(), u"TInst.战阵开场: 以下班级教学计划尚未明确指定科目分型!:\r\n数学(高一1班)"_s);
  }
  EXPECT_EQ(SceneState(inst), closed);
}

TEST(SceneOpenClose, FaultHalfWayTakesBackWhatWasBuilt) {
  // The combined 体育 spans two campuses: reading its campus is a fault while opening.
  TDocTask task([](json &d) {
    // This is the setting that check 9 reports. Opening does not give that keynote but faults in
    // GetXiao, so parts of the scene may already be built by then.
    d["Xiaos"] = "东校,西校";
    for (json &b : d["Bans"]) b["Xiao"] = "东校";
    d["Bans"][1]["Xiao"] = "西校";
  });
  TInst &inst = task.Inst();
  const std::string closed = SceneState(inst);
  // The second attempt shows that the first left the scene closed. Otherwise it would fail with
  // "TInst.战阵开场" and not with the campus fault.
  for (int attempt = 0; attempt < 2; ++attempt) {
    try {
      inst.战阵开场();
      ADD_FAILURE();
    } catch (const EZoFault &e) {
      EXPECT_EQ(e.message(), u"TElem.GetXiao"_s);
    }
    EXPECT_EQ(SceneState(inst), closed);
  }
}

TEST(SceneOpenClose, ClearAndDestroyCloseAnOpenScene) {
  {
    TDocTask task;
    TInst &inst = task.Inst();
    inst.战阵开场();
    inst.Clear();
    EXPECT_FALSE(inst.FThescened);
    EXPECT_TRUE(inst.FPatts.empty());
    // The cleared task object is loaded again and must open its scene like a new one. The block
    // then ends with that scene open, so the destructor has to close it.
    inst.LoadFromJosn(SmallSchoolDoc());
    inst.战阵开场();
    EXPECT_TRUE(inst.FThescened);
  }  // destroyed with its scene open
  SUCCEED();
}

// A fault while freeing the pieces and patterns reaches Clear's caller, with the task's
// items kept and the task current before current again.
TEST(SceneOpenClose, ClearPassesOnAFaultOfThePatternsSection) {
  TDocTask task;
  TInst &inst = task.Inst();
  const size_t patts = inst.FPatts.size();
  // Copies the registered hooks and replaces Free alone, so the section's other hooks keep
  // working.
  TDocSectionHooks failing = *FindDocSection(TDocSection::Patts);
  failing.Free = [] { throw EZoFault(u"TPatt.Destroy"_s); };
  RegisterDocSection(TDocSection::Patts, failing);
  TInst *before = GInst;
  // A null current task differs from inst, so the check after Clear can tell whether the earlier
  // value came back or inst stayed current.
  GInst = nullptr;
  EXPECT_THROW(inst.Clear(), EZoFault);
  EXPECT_EQ(GInst, nullptr);
  GInst = before;
  // The registration outlives this task object, so the normal hooks are put back before the
  // fixture is destroyed and before other tests run.
  RegisterDocSectionPatts();
  EXPECT_EQ(inst.FPatts.size(), patts);
  EXPECT_FALSE(inst.FElems.empty());
}

TEST(SceneQueries, WaitingPiecesInPieceListOrder) {
  TDocTask task;
  TInst &inst = task.Inst();
  // Rebuilds the expected list independently: it walks the full piece list in order and keeps what
  // is not settled.
  auto expected = [](const std::vector<TParket *> &all) {
    std::vector<TParket *> r;
    for (TParket *p : all)
      if (!p->GetSettled()) r.push_back(p);
    return r;
  };
  // Taking a piece off puts it at the end of the task's waiting list, not of its pieces.
  ASSERT_FALSE(inst.FSettledParkets.empty());
  inst.FSettledParkets.front()->TakeOff();
  EXPECT_EQ(inst.GetWaitingParkets(), expected(inst.FParkets));
  // The two lists must differ in order here, or the comparison above could not tell piece order
  // from waiting order.
  EXPECT_NE(inst.GetWaitingParkets(), inst.FWaitingParkets);
  for (const TBan *b : inst.FBans) EXPECT_EQ(b->GetWaitingParkets(), expected(b->FParkets));
  for (const TTeacher *t : inst.FTeachers) EXPECT_EQ(t->GetWaitingParkets(), expected(t->FParkets));
  for (const TRes *r : inst.FReses) EXPECT_EQ(r->GetWaitingParkets(), expected(r->FParkets));
}

TEST(SceneQueries, DimensionItemNames) {
  // GetDimItemName takes no task, so the names come from the task that loading made current.
  TDocTask task;
  EXPECT_EQ(GetDimItemName(TDim::科, 0), u"语文"_s);
  EXPECT_EQ(GetDimItemName(TDim::班, 2), u"高一3班"_s);
  EXPECT_EQ(GetDimItemName(TDim::师, 4), u"刘老师"_s);
  EXPECT_EQ(GetDimItemName(TDim::资, 1), u"实验室"_s);
  // Both ends are tried. Class 2, teacher 4 and venue 1 are accepted above, and the next index of
  // each is refused here, as is -1.
  for (auto [dim, i] : {std::pair{TDim::科, -1}, {TDim::科, 7}, {TDim::班, 3}, {TDim::师, 5}, {TDim::资, 2}})
    EXPECT_THROW(GetDimItemName(dim, i), EZoFault) << static_cast<int>(dim) << " " << i;
}

// The result is true when the item counts are equal and above zero. A single item agrees with
// itself, while a subdivision without items gives false.
TEST(SceneQueries, MainSubdivisionCountsAgreeAndAreNotZero) {
  struct TCase {
    const char *Name;
    std::function<void(json &)> Change;
    const char *Coursub;
    bool Ok;
  };
  const TCase cases[] = {
      {"equal", {}, "语文", true},
      {"unequal", {}, "数学", false},
      {"one item", {}, "音乐", true},
      {"all zero",
       [](json &d) {
         // All items of 语文 go to zero, so their counts agree and the zero rule alone makes the
         // result false.
         for (json &e : d["Elems"])
           if (e["Coursub"] == "语文") {
             e["正课节数"] = "0", e["正课2连数"] = "0";
             // This replaces Patts while the loop walks Elems, so the iteration is not disturbed.
             DropSimplePatts(d, "语文", e["Bans"].get<std::string>().c_str());
           }
       },
       "语文", false},
      {"no item", DropArt, "美术", false},
  };
  for (const TCase &c : cases) {
    SCOPED_TRACE(c.Name);
    TDocTask task(c.Change);
    // DropArt removes the plan item and its pattern but not the subdivision, so GetItem can still
    // look up 美术 in the last row.
    EXPECT_EQ(TCoursub::GetItem(QString::fromUtf8(c.Coursub))->Check成员课项正课节数非零一致(), c.Ok);
  }
}

}  // namespace inst_scene_test
