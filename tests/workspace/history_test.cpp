// The undo/redo history of a workspace tab, over a fake tab that records what the
// restores ask of the views.
#include <gtest/gtest.h>

#include <QStringList>
#include <algorithm>
#include <functional>
#include <nlohmann/json.hpp>

#include "engine/placement/parket.h"
#include "engine/placement/patt.h"
#include "model/ban.h"
#include "model/calendar.h"
#include "model/elem.h"
#include "model/inst.h"
#include "model/teacher.h"
#include "tests/fixtures/school_fixture.h"
#include "tests/ui_support/capturing_notifier.h"
#include "workspace/settings_change.h"
#include "workspace/task_op_guider.h"

using namespace Qt::StringLiterals;

namespace history_test {

class TFakeViews : public TTaskOpViews {
public:
  bool Masked() const override { return FMasked; }
  void doMaskOn() override {
    FMasked = true;
    Calls << u"mask"_s;
  }
  void ClearViewContents() override { Calls << u"clear"_s; }
  void GetViewContents() override { Calls << u"get"_s; }
  void RepaintViews() override { Calls << u"repaint"_s; }
  void RefreshMonitor() override { Calls << u"monitor"_s; }
  void ApplyView(TViewKind vk, TViewDim vd, const TCBTRObj &vdObj) override {
    Applied = {vk, vd, vdObj};
    Calls << u"apply"_s;
  }
  void OpGuiderHintShow(const QString &hint) override { Hints << hint; }

  struct TApplied {
    TViewKind vk = TViewKind::总简;
    TViewDim vd = TDim::班;
    TCBTRObj obj;
  } Applied;
  bool FMasked = false;
  QStringList Calls;
  QStringList Hints;
};

QString RemarksText(int n) {
  nlohmann::ordered_json ja = nlohmann::ordered_json::array();
  for (int i = 1; i <= n; ++i) ja.push_back({{"ID", std::to_string(i)}, {"Content", "x"}});
  return QString::fromStdString(ja.dump());
}

TTaskOPChange_备忘 RemarksChange(int from, int to) { return {{RemarksText(from), RemarksText(to)}}; }

QString DocText() { return QString::fromStdString(GInst->SaveToJosn(false).dump()); }
QString PlacementsText() { return QString::fromStdString(GInst->SaveToJosn_PattsParkets().dump()); }
QString LocksText() { return QString::fromStdString(GInst->WriteToJosn_锁定信息().dump()); }

// A scripted history on a stored task: each step makes one edit and records it as the
// workspace does. Every undo must give back the document before its step and every redo
// the one after, whatever whole-task reloads the steps between them caused.
using TScriptStep = std::function<void(TTaskOpGuider &, TFakeViews &)>;

// Locks (or unlocks) every k-th settled piece that is not yet so, counted from the end
// of the task's list: the workspace's lock command over a selection.
TScriptStep LockEvery(int k, bool lock) {
  return [=](TTaskOpGuider &g, TFakeViews &) {
    const QString before = LocksText();
    int n = 0;
    for (auto it = GInst->FSettledParkets.rbegin(); it != GInst->FSettledParkets.rend(); ++it)
      if ((*it)->FFixed != lock && n++ % k == 0) lock ? (*it)->Fix() : (*it)->UnFix();
    const QString after = LocksText();
    ASSERT_NE(before, after);
    if (lock) g.MakeAfterNewOperation(TTaskOPKind::tozo锁定, TTaskOPChange_锁定{{before, after}});
    else g.MakeAfterNewOperation(TTaskOPKind::tozo解锁, TTaskOPChange_解锁{{before, after}});
  };
}

// A settings dialog: the tab masked, the whole document before and after recorded.
void SettingsStep(TTaskOpGuider &g, TFakeViews &v, T数维项目 item, const std::function<void()> &edit) {
  v.doMaskOn();
  ASSERT_TRUE(RecordSettingsDialog(g, item, edit));
}

// One more regular lesson a week for an item, chosen by its single lessons' place in the
// task's patterns (first: the new piece ends the task's list of pieces, but a reload
// puts it back among its pattern's, ahead of most others).
TScriptStep OneMoreLesson(bool first) {
  return [=](TTaskOpGuider &g, TFakeViews &v) {
    TElem *chosen = nullptr;
    int at = -1;
    for (TElem *e : GInst->FElems) {
      const TPatt *p = e->FPattSimpleWell[QType::正][1];
      if (!p || p->FParkets.empty()) continue;
      const int i = p->GetIndex();
      if (!chosen || (first ? i < at : i > at)) chosen = e, at = i;
    }
    ASSERT_NE(chosen, nullptr);
    const TWTASInt more = TWTASInt::Create(GInst->FCalen->NUM_W(), {1});
    TError2 err;
    ASSERT_TRUE(chosen->MNTCheckBefore_一周课数Change(QType::正, more, err)) << err.Text().toStdString();
    SettingsStep(g, v, T数维项目::sw各班教学计划, [&] { chosen->MNT_一周课数Change(QType::正, more); });
  };
}

// Two classes' items of one subject taught together: the merge frees both items and makes one.
TScriptStep MergeTwo() {
  return [](TTaskOpGuider &g, TFakeViews &v) {
    for (TElem *a : GInst->FElems)
      for (TElem *b : GInst->FElems) {
        if (a == b || a->Course() != b->Course() || a->Bans().size() != 1 || b->Bans().size() != 1) continue;
        TError2 err;
        if (!TElem::MNTCheckBefore_合班课New({a, b}, err)) continue;
        SettingsStep(g, v, T数维项目::sw合班课, [&] { TElem::MNT_合班课New({a, b}); });
        return;
      }
    FAIL() << "no two items to merge";
  };
}

::testing::AssertionResult SameDoc(const QString &want, const QString &got) {
  if (want == got) return ::testing::AssertionSuccess();
  qsizetype i = 0;
  while (i < want.size() && i < got.size() && want[i] == got[i]) ++i;
  const qsizetype from = std::max<qsizetype>(0, i - 60);
  return ::testing::AssertionFailure() << "differs at " << i << "\n  want " << want.mid(from, 140).toStdString()
                                       << "\n  got  " << got.mid(from, 140).toStdString();
}

// Runs the steps on the task file, then undoes them all and redoes them all, twice.
void RunScript(const QString &file, const std::vector<TScriptStep> &steps) {
  TFixtureTask task(file);
  TCapturingNotifier notices;
  TFakeViews views;
  TTaskOpGuider guider(&views);
  std::vector<QString> docs{DocText()};
  for (const TScriptStep &step : steps) {
    step(guider, views);
    if (::testing::Test::HasFatalFailure()) return;
    docs.push_back(DocText());
  }
  ASSERT_EQ(guider.Cursor(), static_cast<int>(steps.size()));
  for (int pass = 0; pass < 2; ++pass) {
    for (size_t i = steps.size(); i-- > 0;) {
      ASSERT_TRUE(guider.GoBack()) << "undo of step " << i + 1;
      ASSERT_TRUE(SameDoc(docs[i], DocText())) << "undo of step " << i + 1;
    }
    for (size_t i = 0; i < steps.size(); ++i) {
      ASSERT_TRUE(guider.GoForward()) << "redo of step " << i + 1;
      ASSERT_TRUE(SameDoc(docs[i + 1], DocText())) << "redo of step " << i + 1;
    }
  }
  EXPECT_TRUE(notices.Notices.empty());
}

}  // namespace history_test

// Pieces added to an early pattern end the task's list; the whole-task reload of a
// settings undo (or redo) rebuilds the list pattern by pattern. A lock recorded before
// must still lock the same pieces.
TEST(HistoryScript, LocksSurviveTheReloadsOfSettingsUndos) {
  using namespace history_test;
  RunScript(QStringLiteral(ZO_TEST_FIXTURES "/arranged-7x8.jsz"),
            {LockEvery(3, true), OneMoreLesson(true), LockEvery(2, true), MergeTwo()});
  RunScript(QStringLiteral(ZO_SOURCE_DIR "/tests/engine/fixtures/two_week_small.json"),
            {OneMoreLesson(true), LockEvery(2, true), LockEvery(3, false), OneMoreLesson(false)});
}

class TTaskOpGuiderTest : public ::testing::Test {
protected:
  void SetUp() override { School = BuildSmallSchool(1); }
  TFixtureTask Task;
  TSmallSchool School;
  history_test::TFakeViews Views;
  TTaskOpGuider Guider{&Views};
  TCapturingNotifier Notices;
};

TEST_F(TTaskOpGuiderTest, KeepsTheLatestHundredOperations) {
  for (int i = 1; i <= 100; ++i) {
    GInst->FRemarks.RestoreFromJostring(history_test::RemarksText(i));
    Guider.MakeAfterNewOperation(TTaskOPKind::tozo备忘, history_test::RemarksChange(i - 1, i));
  }
  EXPECT_EQ(Guider.Cursor(), 100);
  GInst->FRemarks.RestoreFromJostring(history_test::RemarksText(101));
  Guider.MakeAfterNewOperation(TTaskOPKind::tozo备忘, history_test::RemarksChange(100, 101));
  ASSERT_EQ(Guider.Operations().size(), 100u);
  EXPECT_EQ(Guider.Cursor(), 100);
  EXPECT_EQ(std::get<TTaskOPChange_备忘>(Guider.Operations().front().Change).jos.Before,
            history_test::RemarksText(1));
  // 100 undos reach the state after the first operation; no further undo is possible.
  for (int i = 0; i < 100; ++i) ASSERT_TRUE(Guider.GoBack());
  EXPECT_EQ(GInst->FRemarks.Count(), 1);
  EXPECT_FALSE(Guider.CheckCanGoBack());
  EXPECT_FALSE(Guider.GoBack());
  EXPECT_EQ(GInst->FRemarks.Count(), 1);
  for (int i = 0; i < 100; ++i) ASSERT_TRUE(Guider.GoForward());
  EXPECT_EQ(GInst->FRemarks.Count(), 101);
  EXPECT_FALSE(Guider.GoForward());
  EXPECT_TRUE(Notices.Notices.empty());
}

TEST_F(TTaskOpGuiderTest, RecordingAfterUndoDropsTheUndoneTail) {
  for (int i = 1; i <= 3; ++i) Guider.MakeAfterNewOperation(TTaskOPKind::tozo备忘, history_test::RemarksChange(i - 1, i));
  ASSERT_TRUE(Guider.GoBack());
  ASSERT_TRUE(Guider.GoBack());
  EXPECT_EQ(Guider.Cursor(), 1);
  EXPECT_TRUE(Guider.CheckCanGoForward());
  Guider.MakeAfterNewOperation(TTaskOPKind::tozo备忘, history_test::RemarksChange(1, 9));
  ASSERT_EQ(Guider.Operations().size(), 2u);
  EXPECT_EQ(Guider.Cursor(), 2);
  EXPECT_FALSE(Guider.CheckCanGoForward());
  EXPECT_FALSE(Guider.GoForward());
  EXPECT_EQ(std::get<TTaskOPChange_备忘>(Guider.Operations()[0].Change).jos.After, history_test::RemarksText(1));
  EXPECT_EQ(std::get<TTaskOPChange_备忘>(Guider.Operations()[1].Change).jos.After, history_test::RemarksText(9));
}

TEST_F(TTaskOpGuiderTest, AChangeOfAnotherKindIsRefused) {
  EXPECT_THROW(Guider.MakeAfterNewOperation(TTaskOPKind::tozo锁定, history_test::RemarksChange(0, 1)), EZoFault);
  EXPECT_TRUE(Guider.Operations().empty());
}

TEST_F(TTaskOpGuiderTest, HintsNameTimeKindAndDirection) {
  const QString text = history_test::PlacementsText();
  TTaskOPChange_课子个别手动 c;
  c.jos = {text, text};
  const TTaskOperation &op = Guider.MakeAfterNewOperation(TTaskOPKind::tozo课子个别手动, c);
  const QString time = FormatOpCompleteTime(op.CompleteTime);
  EXPECT_EQ(op.CalcHint(-1), time + u" \r\n课表局部手动调整\r\n————————操作已经撤销！"_s);
  EXPECT_EQ(op.CalcHint(1), time + u" \r\n课表局部手动调整\r\n————————操作已经重做！"_s);
  EXPECT_EQ(op.CalcHint(0), time + u" \r\n课表局部手动调整"_s);
  ASSERT_TRUE(Guider.GoBack());
  EXPECT_EQ(Views.Hints, QStringList{op.CalcHint(-1)});
  ASSERT_TRUE(Guider.GoForward());
  EXPECT_EQ(Views.Hints.last(), op.CalcHint(1));

  const TTaskOperation &op0 = Guider.MakeAfterNewOperation(
      TTaskOPKind::tozo数维, TTaskOPChange_数维::Create(T数维项目::sw优化调节选项, u"{}"_s, u"{}"_s));
  EXPECT_EQ(op0.CalcHint(5), FormatOpCompleteTime(op0.CompleteTime) + u" \r\n优化调节选项设置"_s);
}

TEST_F(TTaskOpGuiderTest, ViewSwitchUndoAppliesTheStoredViewWithoutHint) {
  TTaskOPChange_视图转换 c;
  c.ViewKind = {TViewKind::总简, TViewKind::分详};
  c.ViewDIM = {TDim::班, TDim::师};
  c.ViewDIMObjIndex = {-1, 1};
  Guider.MakeAfterNewOperation(TTaskOPKind::tozo视图转换, c);
  ASSERT_TRUE(Guider.GoBack());
  EXPECT_TRUE(Views.Hints.isEmpty());
  EXPECT_EQ(Views.Applied.vk, TViewKind::总简);
  EXPECT_EQ(Views.Applied.vd, TDim::班);
  EXPECT_TRUE(CBTRIsNil(Views.Applied.obj));
  ASSERT_TRUE(Guider.GoForward());
  EXPECT_TRUE(Views.Hints.isEmpty());
  EXPECT_EQ(Views.Applied.vk, TViewKind::分详);
  EXPECT_EQ(Views.Applied.vd, TDim::师);
  EXPECT_EQ(CBTRAs<TTeacher>(Views.Applied.obj), GInst->FTeachers[1]);

  // An index past the end of the current list gives a view without an object.
  TTaskOPChange_视图转换 far;
  far.ViewKind = {TViewKind::分详, TViewKind::分详};
  far.ViewDIM = {TDim::资, TDim::资};
  far.ViewDIMObjIndex = {static_cast<int>(GInst->FReses.size()), 0};
  Guider.MakeAfterNewOperation(TTaskOPKind::tozo视图转换, far);
  ASSERT_TRUE(Guider.GoBack());
  EXPECT_EQ(Views.Applied.vd, TDim::资);
  EXPECT_TRUE(CBTRIsNil(Views.Applied.obj));
}

TEST_F(TTaskOpGuiderTest, SettingsUndoReloadsTheTaskUnderTheMask) {
  const QString after = history_test::DocText();
  QString before = after;
  before.replace(u"高一1班"_s, u"高一9班"_s);
  Guider.MakeAfterNewOperation(TTaskOPKind::tozo数维,
                               TTaskOPChange_数维::Create(T数维项目::sw班级, before, after));
  ASSERT_TRUE(Guider.GoBack());
  EXPECT_TRUE(Views.FMasked);
  EXPECT_EQ(GInst->FBans[0]->FName, u"高一9班"_s);
  EXPECT_EQ(Guider.Cursor(), 0);
  ASSERT_TRUE(Guider.GoForward());
  EXPECT_EQ(GInst->FBans[0]->FName, u"高一1班"_s);
  EXPECT_EQ(history_test::DocText(), after);
}

TEST_F(TTaskOpGuiderTest, SettingsUndoWithABadTextKeepsTaskAndHistory) {
  const QString doc = history_test::DocText();
  const QString cases[] = {u"{\"Calen\": 1"_s, u"[]"_s, u"{}"_s};
  for (const QString &bad : cases) {
    SCOPED_TRACE(bad.toStdString());
    TTaskOpGuider guider(&Views);
    guider.MakeAfterNewOperation(TTaskOPKind::tozo数维, TTaskOPChange_数维::Create(T数维项目::sw科目, bad, doc));
    Notices.Clear();
    EXPECT_FALSE(guider.GoBack());
    EXPECT_EQ(guider.Cursor(), 1);
    EXPECT_EQ(guider.Operations().size(), 1u);
    EXPECT_EQ(history_test::DocText(), doc);
    ASSERT_EQ(Notices.Notices.size(), 1u);
    EXPECT_TRUE(Notices.Notices[0].Text.contains(u"无法撤销该操作"_s));
    EXPECT_TRUE(Views.Hints.isEmpty());
  }
}

// A text the model reads but would not write back the same (a key it does not know, keys
// in another order, a pattern of a lesson kind the calendar lacks, which the reader
// leaves out): the undo is refused whole rather than giving another document.
TEST_F(TTaskOpGuiderTest, UndoOfATextThatWouldNotComeBackExactlyChangesNothing) {
  using json = nlohmann::ordered_json;
  const QString doc = history_test::DocText();
  const QString placed = history_test::PlacementsText();
  json unknown = json::parse(doc.toStdString());
  unknown["旧版本的键"] = 1;
  json reordered = json::parse(doc.toStdString());
  const json remarks = reordered["Remarks"];
  reordered.erase("Remarks");
  reordered["Remarks"] = remarks;
  json early = json::parse(placed.toStdString());
  ASSERT_FALSE(GInst->FCalen->QArray_Checked()[QType::早]);
  early.push_back({{"Q", "早"}, {"def", "0-1"}, {"Parkets", "~"}});
  const auto text = [](const json &j) { return QString::fromStdString(j.dump()); };
  const std::pair<TTaskOPKind, TTaskOPChange> cases[] = {
      {TTaskOPKind::tozo数维, TTaskOPChange_数维::Create(T数维项目::sw科目, text(unknown), doc)},
      {TTaskOPKind::tozo数维, TTaskOPChange_数维::Create(T数维项目::sw科目, text(reordered), doc)},
      {TTaskOPKind::tozo课子批量自动, TTaskOPChange_课子批量自动{{text(early), placed}}},
  };
  for (const auto &[kind, change] : cases) {
    SCOPED_TRACE(static_cast<int>(kind));
    TTaskOpGuider guider(&Views);
    guider.MakeAfterNewOperation(kind, change);
    Notices.Clear();
    EXPECT_FALSE(guider.GoBack());
    EXPECT_EQ(guider.Cursor(), 1);
    EXPECT_TRUE(history_test::SameDoc(doc, history_test::DocText()));
    Views.FMasked = false;
    EXPECT_EQ(Notices.Notices.size(), 1u);
    if (Notices.Notices.size() != 1) continue;
    EXPECT_TRUE(Notices.Notices[0].Text.contains(u"无法撤销该操作"_s));
    EXPECT_TRUE(Notices.Notices[0].Text.contains(u"不能原样复现"_s)) << Notices.Notices[0].Text.toStdString();
  }
}

TEST_F(TTaskOpGuiderTest, PlacementUndoRebuildsSceneAndViews) {
  GInst->战阵开场();
  const QString placed = history_test::PlacementsText();
  TTaskOPChange_课子批量撤排 c{{placed, placed}};
  Guider.MakeAfterNewOperation(TTaskOPKind::tozo课子批量撤排, c);
  ASSERT_TRUE(Guider.GoBack());
  EXPECT_EQ(Views.Calls, (QStringList{u"clear"_s, u"get"_s, u"monitor"_s}));
  EXPECT_TRUE(GInst->FThescened);
  EXPECT_EQ(history_test::PlacementsText(), placed);

  // A text the model refuses: the placements stay, scene and views come back, the
  // cursor stays and the reason is reported.
  Views.Calls.clear();
  TTaskOPChange_课子批量自动 bad{{u"[{\"x\":1}]"_s, placed}};
  Guider.MakeAfterNewOperation(TTaskOPKind::tozo课子批量自动, bad);
  EXPECT_FALSE(Guider.GoBack());
  EXPECT_EQ(Guider.Cursor(), 1);
  EXPECT_TRUE(GInst->FThescened);
  EXPECT_EQ(history_test::PlacementsText(), placed);
  EXPECT_EQ(Views.Calls, (QStringList{u"clear"_s, u"get"_s, u"monitor"_s}));
  EXPECT_EQ(Notices.Notices.size(), 1u);
  GInst->战阵收场();
}

TEST_F(TTaskOpGuiderTest, PlacementUndoIsRefusedOnAMaskedTab) {
  const QString placed = history_test::PlacementsText();
  Guider.MakeAfterNewOperation(TTaskOPKind::tozo课子个别手动, TTaskOPChange_课子个别手动{{u"[]"_s, placed}, {}});
  Views.FMasked = true;
  EXPECT_FALSE(Guider.GoBack());
  EXPECT_EQ(Guider.Cursor(), 1);
  EXPECT_EQ(history_test::PlacementsText(), placed);
  EXPECT_TRUE(Views.Calls.isEmpty());
}

TEST_F(TTaskOpGuiderTest, LockAndHighlightUndoRepaintOnlyALiveWorkspace) {
  const QString locked = history_test::LocksText();
  for (TParket *p : GInst->FParkets) p->UnFix();
  const QString unlocked = history_test::LocksText();
  ASSERT_NE(locked, unlocked);
  GInst->ReadFromJostring_锁定信息(locked);
  Guider.MakeAfterNewOperation(TTaskOPKind::tozo锁定, TTaskOPChange_锁定{{unlocked, locked}});
  ASSERT_TRUE(Guider.GoBack());
  EXPECT_EQ(history_test::LocksText(), unlocked);
  EXPECT_EQ(Views.Calls, QStringList{u"repaint"_s});
  ASSERT_TRUE(Guider.GoForward());
  EXPECT_EQ(history_test::LocksText(), locked);

  Views.Calls.clear();
  Views.FMasked = true;
  const QString none = GInst->FHLC.WriteToJostring();
  TBan *ban = GInst->FBans[1];
  const QString marked = none;  // replaced below by a text naming the class
  nlohmann::ordered_json jo = nlohmann::ordered_json::parse(none.toStdString());
  jo["MarkedBans"].push_back({{"Item", ban->FName.toStdString()}, {"Color", 255}});
  const QString withBan = QString::fromStdString(jo.dump());
  Guider.MakeAfterNewOperation(TTaskOPKind::tozo突显调整, TTaskOPChange_突显调整{{marked, withBan}});
  ASSERT_TRUE(Guider.GoBack());
  ASSERT_TRUE(Guider.GoForward());
  EXPECT_EQ(GInst->FHLC.MarkedBans.Count(), 1);
  EXPECT_TRUE(Views.Calls.isEmpty());
  ASSERT_TRUE(Guider.GoBack());
  EXPECT_TRUE(GInst->FHLC.MarkedBans.IsEmpty());
}
