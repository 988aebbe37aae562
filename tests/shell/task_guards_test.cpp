// The task guards and the file-time routine.
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>
#include <nlohmann/json.hpp>

#include "model/inst.h"
#include "shell/task_guards.h"
#include "tests/fixtures/school_fixture.h"
#include "tests/ui_support/capturing_notifier.h"

using namespace Qt::StringLiterals;

TEST(TaskGuards, EachRefusalShowsItsOneMessage) {
  TCapturingNotifier notices;
  {
    // Leaves no current task for the length of this block, so both checks have to refuse.
    TInstCurrentGuard none(nullptr);
    EXPECT_FALSE(CheckHasCurrentInst());
    EXPECT_FALSE(PrepareInstForEdit());
  }
  EXPECT_EQ(notices.Texts(), (QStringList{u"当前没有任务实例！"_s, u"当前没有任务实例！"_s}));
  for (const auto &n : notices.Notices) EXPECT_EQ(n.Caption, u"提示"_s);

  TFixtureTask task;
  BuildSmallSchool(1);
  // From here Single() can count on one notice only if the checks that pass stay silent.
  notices.Clear();
  EXPECT_TRUE(CheckHasCurrentInst());
  EXPECT_TRUE(CheckNotTempAdjust());
  task.Inst().FLiving = false;
  EXPECT_FALSE(CheckInstLiving());
  EXPECT_EQ(notices.Single().Text, u"当前任务处于休眠状态未激活，无法进行有关操作！"_s);
  task.Inst().FLiving = true;
  EXPECT_TRUE(CheckInstLiving());
}

TEST(TaskGuards, SceneOpensOnlyAfterItsPreChecks) {
  TCapturingNotifier notices;
  TFixtureTask task;
  BuildSmallSchool(1);
  nlohmann::ordered_json doc = task.Inst().SaveToJosn(false);
  nlohmann::ordered_json hall = doc["Reses"][0];
  hall["Name"] = "礼堂";
  doc["Reses"].push_back(hall);
  // Taken before the reload below, which overwrites the task; reloading it later brings the valid
  // state back.
  const nlohmann::ordered_json good = task.Inst().SaveToJosn(false);
  task.Inst().ReloadFromJosn(doc);
  // Passing false refuses just the same but shows nothing, while the call without an argument also
  // tells the user what to correct.
  EXPECT_FALSE(EnsureSceneOpenedChecked(false));
  EXPECT_TRUE(notices.Notices.empty());
  EXPECT_FALSE(EnsureSceneOpened());
  EXPECT_EQ(notices.Single().Caption, u"请检查修正有关设置："_s);
  EXPECT_FALSE(task.Inst().FThescened);
  task.Inst().ReloadFromJosn(good);
  EXPECT_TRUE(EnsureSceneOpened());
  EXPECT_TRUE(task.Inst().FThescened);
  EXPECT_TRUE(EnsureSceneOpened());  // already open
  // The scene is closed while the task still exists, before the fixture takes it down.
  task.Inst().战阵收场();
}

TEST(TaskGuards, FileTimeOrTheReasonItIsMissing) {
  QTemporaryDir dir;
  const QString name = dir.filePath(u"任务.jsz"_s);
  QDateTime t;
  QString error;
  EXPECT_FALSE(GetFileLocalTime(name, t, error));
  EXPECT_TRUE(error.contains(name));
  QFile f(name);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write("x");
  f.close();
  // Whole seconds, so the time compares equal even where the file system keeps no fractions.
  const QDateTime when(QDate(2024, 3, 5), QTime(8, 9, 10));
  // The time is set only after the contents are written and closed, since a later write would move
  // it again. Opening with ReadWrite does not truncate, and setFileTime needs an open file.
  ASSERT_TRUE(f.open(QIODevice::ReadWrite));
  ASSERT_TRUE(f.setFileTime(when, QFileDevice::FileModificationTime));
  f.close();
  ASSERT_TRUE(GetFileLocalTime(name, t, error));
  EXPECT_EQ(t, when);
  // Checked separately, because comparing two QDateTime values looks at the moment and not at the
  // time zone they are expressed in.
  EXPECT_EQ(t.timeSpec(), Qt::LocalTime);
}
