// The rule-check monitor over a report source that answers for the rule of a teacher at
// two lessons at once.
#include <gtest/gtest.h>

#include <QTreeWidget>
#include <map>

#include "common/rule_manager.h"
#include "model/inst.h"
#include "model/rule_settings.h"
#include "shell/client_globals.h"
#include "tests/fixtures/school_fixture.h"
#include "tests/workspace/studio_fixture.h"
#include "engine/hito/hit_node.h"
#include "workspace/rule_report_source.h"
#include "workspace/rule_reports.h"
#include "workspace/studio_monitor.h"

using namespace Qt::StringLiterals;

namespace monitor_test {

const QString KTitle = u"教师同一时间不得多处上课"_s;

// Reports the listed items for the rule titled KTitle, nothing for the others; records
// whether the tree was hidden while it was asked.
class TFakeReports : public TRuleReportSource {
public:
  // The checks run in a fixed order: a switched-off part answers 未启用 first, so it never reports an
  // offence even while Items is filled. After that, a foreign title or an empty Items answers
  // eqbOK. Each path returns true, meaning that a report was given.
  bool GetEReport(const TRule &Rule, int PartIndex, TEReport &Report) override {
    // The flag is sticky: a single call while the tree is shown, or while Tree is still null,
    // leaves it false for the rest of the test.
    TreeHiddenWhileAsked = TreeHiddenWhileAsked && Tree && Tree->isHidden();
    if (!TRuleOfTask::Enabled(Rule, PartIndex)) {
      Report.Brief = TEBrief::eqb未启用;
      return true;
    }
    if (Rule.GetTitle(PartIndex) != KTitle || Items.empty()) {
      Report.Brief = TEBrief::eqbOK;
      return true;
    }
    Report.Brief = TEBrief::eqbOnly错;
    // Each entry goes in as EType::R and in the order of Items, which is why the tests can compare
    // child i with Items[i] and expect the red image for it.
    for (const auto &[key, title] : Items) Report.NaoHITEMs.Append({key, EType::R});
    return true;
  }
  // Finds the title by comparing addresses only, since the keys here point at no real item. An
  // unknown key gives an empty string.
  QString HITITLE(const THITEM *Item) override {
    for (const auto &[key, title] : Items)
      if (key == Item) return title;
    return {};
  }

  std::vector<std::pair<THITEM *, QString>> Items;
  QTreeWidget *Tree = nullptr;
  bool TreeHiddenWhileAsked = true;
};

THITEM *Key(int i) { return reinterpret_cast<THITEM *>(static_cast<uintptr_t>(0x1000 + 16 * i)); }

// Looks at part 0 only and returns the first match, or null when no rule has that title, so
// callers assert on the result before using it.
TRule *RuleTitled(const QString &title) {
  for (int i = 0; i < GRuleManager->GetCount(); ++i)
    if (GRuleManager->GetItem(i)->GetTitle(0) == title) return GRuleManager->GetItem(i);
  return nullptr;
}

}  // namespace monitor_test

class TMonitorTest : public ::testing::Test {
protected:
  void SetUp() override {
    BuildSmallSchool(1);
    CreateDefaultRUSettings(*GInst);
    // The former source is kept so that TearDown can put it back before the Reports member is
    // destroyed. Tests may therefore install another source, or null, without restoring it
    // themselves.
    FPrev = SetRuleReportSource(&Reports);
    FPrevSetting = GClientUser.未启用规则监察显示;
  }
  void TearDown() override {
    SetRuleReportSource(FPrev);
    GClientUser.未启用规则监察显示 = FPrevSetting;
  }
  // Searches the top-level nodes only. Null means that no node carries the title.
  QTreeWidgetItem *NodeTitled(TFMStudio监察 &m, const QString &title) {
    for (QTreeWidgetItem *n : m.FBriefNodes)
      if (n->text(0) == title) return n;
    return nullptr;
  }

  TFixtureTask Task;
  monitor_test::TFakeReports Reports;
  TRuleReportSource *FPrev = nullptr;
  int FPrevSetting = 0;
};

TEST_F(TMonitorTest, OneTopNodePerVisibleRulePart) {
  TFMStudio监察 m(nullptr);
  int visible = 0;
  for (int i = 0; i < GRuleManager->GetCount(); ++i) {
    const TRule *r = GRuleManager->GetItem(i);
    // The expected number is counted from the rules themselves, part by part, so a rule with three
    // parts of which two are visible adds 2.
    for (int p = 0; p < r->PartCount(); ++p) visible += r->GetUserVisible(p) ? 1 : 0;
  }
  ASSERT_EQ(static_cast<int>(m.FBriefNodes.size()), visible);
  EXPECT_EQ(m.tv->topLevelItemCount(), visible);
  for (QTreeWidgetItem *n : m.FBriefNodes) {
    const auto *b = m.BriefOf(n);
    ASSERT_NE(b, nullptr);
    EXPECT_TRUE(b->Rule->GetUserVisible(b->PartIndex));
    EXPECT_EQ(n->text(0), b->Rule->GetTitle(b->PartIndex));
  }
}

TEST_F(TMonitorTest, OffendingItemsBecomeRedChildrenAndAreReplacedOnRefresh) {
  TFMStudio监察 m(nullptr);
  // Must be set before the refresh, because the fake counts a null Tree as not hidden. The monitor
  // was built while Tree was null, so the check below also fails if the constructor already asks
  // for reports.
  Reports.Tree = m.tv;
  Reports.Items = {{monitor_test::Key(1), u"张老师 周一第1节"_s},
                   {monitor_test::Key(2), u"张老师 周二第3节"_s},
                   {monitor_test::Key(3), u"王老师 周三第2节"_s}};
  m.RefreshAllEQs();
  EXPECT_TRUE(Reports.TreeHiddenWhileAsked);
  EXPECT_FALSE(m.tv->isHidden());
  QTreeWidgetItem *node = NodeTitled(m, monitor_test::KTitle);
  ASSERT_NE(node, nullptr);
  // Images as these tests expect them: 0 for a clean part, 1 for an item of another type than R, 2
  // for an R item or a part with errors, 4 for a switched-off part shown as such.
  EXPECT_EQ(TFMStudio监察::ImageIndexOf(node), 2);
  ASSERT_EQ(node->childCount(), 3);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(node->child(i)->text(0), Reports.Items[static_cast<size_t>(i)].second);
    EXPECT_EQ(TFMStudio监察::ImageIndexOf(node->child(i)), 2);
  }
  // One violation gone: two children, none of the old list left over.
  Reports.Items.erase(Reports.Items.begin());
  m.RefreshAllEQs();
  // The node pointer from before the refresh is used again: a refresh has to keep the top-level
  // nodes and replace only their children.
  ASSERT_EQ(node->childCount(), 2);
  EXPECT_EQ(node->child(0)->text(0), u"张老师 周二第3节"_s);
  // The brief keeps its own list of child nodes, which has to shrink together with the tree.
  EXPECT_EQ(m.BriefOf(node)->ChildNodes.Count(), 2);
  Reports.Items.clear();
  m.RefreshAllEQs();
  EXPECT_EQ(node->childCount(), 0);
  EXPECT_EQ(TFMStudio监察::ImageIndexOf(node), 0);
}

TEST_F(TMonitorTest, SwitchedOffPartIsGreyOnlyWhenTheAccountAsks) {
  TRule *rule = monitor_test::RuleTitled(monitor_test::KTitle);
  ASSERT_NE(rule, nullptr);
  // Done before any monitor is built, because the image is checked once straight after
  // construction and again after a refresh.
  GInst->MNT_RUDisable(*rule, 0);
  for (const int setting : {1, 0}) {
    SCOPED_TRACE(setting);
    GClientUser.未启用规则监察显示 = setting;
    // A new monitor for each setting, built after the setting is assigned, so that its first image
    // already depends on it.
    TFMStudio监察 m(nullptr);
    QTreeWidgetItem *node = NodeTitled(m, monitor_test::KTitle);
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(TFMStudio监察::ImageIndexOf(node), setting ? 4 : 0);
    m.RefreshAllEQs();
    EXPECT_EQ(TFMStudio监察::ImageIndexOf(node), setting ? 4 : 0);
    EXPECT_EQ(node->childCount(), 0);
  }
}

TEST_F(TMonitorTest, WithoutReportsTheNodesKeepTheirEnabledState) {
  // Replaces the fake that SetUp installed, so the refresh has no source to ask and must leave the
  // nodes childless.
  SetRuleReportSource(nullptr);
  TFMStudio监察 m(nullptr);
  m.RefreshAllEQs();
  for (QTreeWidgetItem *n : m.FBriefNodes) {
    EXPECT_EQ(n->childCount(), 0);
    EXPECT_EQ(TFMStudio监察::ImageIndexOf(n), 0);
  }
}

// The program's source over the open scene: the rule's own report decides the node.
TEST_F(TMonitorTest, TheSceneReportsShowADoubleBookedTeacher) {
  const QString teacher = DoubleBookATeacher();
  ASSERT_FALSE(teacher.isEmpty());
  GInst->战阵开场();
  TSceneRuleReportSource source;
  SetRuleReportSource(&source);
  TRule *rule = monitor_test::RuleTitled(monitor_test::KTitle);
  ASSERT_NE(rule, nullptr);
  TEReport report;
  // The source is asked directly first. Its report then serves as the expected value for the
  // monitor's children, in number, order, text and image.
  ASSERT_TRUE(source.GetEReport(*rule, 0, report));
  EXPECT_EQ(report.Brief, TEBrief::eqbOnly错);
  EXPECT_GT(report.NaoHITEMs.Count(), 0);
  TFMStudio监察 m(nullptr);
  m.RefreshAllEQs();
  QTreeWidgetItem *node = NodeTitled(m, monitor_test::KTitle);
  ASSERT_NE(node, nullptr);
  EXPECT_EQ(TFMStudio监察::ImageIndexOf(node), 2);
  ASSERT_EQ(node->childCount(), report.NaoHITEMs.Count());
  for (int i = 0; i < node->childCount(); ++i) {
    // The keys are real items here, unlike those of the fake, so each can be asked for its own
    // title.
    EXPECT_EQ(node->child(i)->text(0), report.NaoHITEMs[i].Key->HITITLE());
    EXPECT_TRUE(node->child(i)->text(0).contains(teacher)) << node->child(i)->text(0).toStdString();
    EXPECT_EQ(TFMStudio监察::ImageIndexOf(node->child(i)), report.NaoHITEMs[i].Value == EType::R ? 2 : 1);
  }
  // Switched off: grey when the account shows switched-off parts, else like a clean part.
  GInst->MNT_RUDisable(*rule, 0);
  for (const int setting : {1, 0}) {
    SCOPED_TRACE(setting);
    GClientUser.未启用规则监察显示 = setting;
    TFMStudio监察 off(nullptr);
    off.RefreshAllEQs();
    QTreeWidgetItem *n = NodeTitled(off, monitor_test::KTitle);
    ASSERT_NE(n, nullptr);
    EXPECT_EQ(TFMStudio监察::ImageIndexOf(n), setting ? 4 : 0);
    EXPECT_EQ(n->childCount(), 0);
  }
  // Without an open scene there is nothing to report.
  GInst->战阵收场();
  // False means that no report could be made, which differs from a clean part, where the call
  // returns true with eqbOK.
  EXPECT_FALSE(source.GetEReport(*rule, 0, report));
}

// Names wider than the panel are cut with "…" at its edge, never scrolled sideways out of
// sight, and every node tells its whole text in its tool-tip.
TEST_F(TMonitorTest, LongNamesAreCutAtThePanelEdgeAndTellThemselves) {
  TFMStudio监察 m(nullptr);
  // One offending item gives the titled node a child, without which the inner loop below would
  // have no child tool-tip to check.
  Reports.Items = {{monitor_test::Key(1), u"张老师 星期一 第1节 第2节 第3节 第4节"_s}};
  m.RefreshAllEQs();
  EXPECT_EQ(m.tv->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
  EXPECT_EQ(m.tv->textElideMode(), Qt::ElideRight);
  for (QTreeWidgetItem *n : m.FBriefNodes) {
    EXPECT_EQ(n->toolTip(0), n->text(0));
    for (int i = 0; i < n->childCount(); ++i) EXPECT_EQ(n->child(i)->toolTip(0), n->child(i)->text(0));
  }
}
