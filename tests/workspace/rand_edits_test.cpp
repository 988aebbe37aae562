// Random sequences of the model's own edits, each through its pre-check as the editors
// call it, with undo and redo as the workspace does them, on generated schools, wizard
// tasks and the fixtures: an edit is whole or not at all, and the program never writes a
// task it refuses to open.
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdlib>
#include <functional>
#include <iostream>
#include <nlohmann/json.hpp>

#include "model/inst.h"
#include "model/task_payload.h"
#include "tests/fixtures/full_size.h"
#include "tests/fixtures/school_fixture.h"
#include "tests/workspace/edit_ops.h"
#include "tests/workspace/edit_runner.h"
#include "tools/school_gen/school_gen.h"

using namespace Qt::StringLiterals;

namespace rand_edits_test {

struct TStart {
  QString Name;
  std::function<std::string()> Doc;  // made when a run comes to it
};

// ShortNames false: a task of the kind older versions made, whose subjects have no short
// names of their own.
std::string GeneratedDoc(const TGenSpec &spec, bool ShortNames = true) {
  TFixtureTask task;
  GenerateSchool(spec);
  task.Inst().FCSNEnabled = ShortNames;
  return task.Inst().SaveToJosn(false).dump();
}

TGenSpec Spec(int classes, int teachers, int days, int e, int m, int a, int n, int weeks, uint64_t seed) {
  TGenSpec s;
  s.Classes = classes;
  s.Teachers = teachers;
  s.Days = days;
  s.M = e;
  s.A = m;
  s.P = a;
  s.N = n;
  s.Weeks = weeks;
  s.Seed = seed;
  return s;
}

// A task the new-task wizard builds, through `zotool new`.
std::string WizardDoc(const QString &ntko, const QString &dir) {
  const QString out = dir + u"/wizard.json"_s;
  QFile::remove(out);
  QProcess p;
  p.start(QString::fromUtf8(ZO_ZOTOOL), {u"new"_s, ntko, out});
  if (!p.waitForFinished(120000) || p.exitCode() != 0) {
    ADD_FAILURE() << "zotool new " << ntko.toStdString() << ": " << p.readAllStandardError().toStdString();
    return {};
  }
  QFile f(out);
  if (!f.open(QIODevice::ReadOnly)) return {};
  return f.readAll().toStdString();
}

std::string FixtureDoc(const QString &path) {
  nlohmann::ordered_json jo;
  QString error;
  if (path.endsWith(u".jsz"_s)) {
    if (!LoadZipJsonFile(path, jo, error)) ADD_FAILURE() << error.toStdString();
    return jo.dump();
  }
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) ADD_FAILURE() << path.toStdString();
  return f.readAll().toStdString();
}

std::vector<TStart> Starts(const QString &dir, bool full) {
  std::vector<TStart> s;
  // One week without early and evening periods; odd and even weeks with all four kinds;
  // provisional cycles of 20 to 50 days.
  s.push_back({u"gen-week"_s, [=] { return GeneratedDoc(Spec(full ? 6 : 3, full ? 10 : 5, 5, 0, 4, 3, 0, 1, 11)); }});
  s.push_back({u"gen-odd-even"_s, [=] { return GeneratedDoc(Spec(full ? 6 : 3, full ? 10 : 6, 5, 1, 4, 3, 1, 2, 12)); }});
  s.push_back({u"gen-cycle-20"_s, [=] { return GeneratedDoc(Spec(3, 5, 20, 0, 3, 2, 1, 1, 13)); }});
  // Short days, where a run can be longer than any stretch of periods: 3 periods a day
  // (a morning of 2, an afternoon of 1), and 2 in odd and even weeks without short names.
  s.push_back({u"gen-day-3"_s, [=] { return GeneratedDoc(Spec(3, 5, 5, 0, 2, 1, 0, 1, 21)); }});
  s.push_back({u"gen-day-2-odd-even"_s, [=] { return GeneratedDoc(Spec(3, 5, 5, 0, 1, 1, 0, 2, 22), false); }});
  if (full) {
    s.push_back({u"gen-cycle-31"_s, [=] { return GeneratedDoc(Spec(4, 6, 31, 1, 3, 2, 1, 1, 14)); }});
    s.push_back({u"gen-cycle-50"_s, [=] { return GeneratedDoc(Spec(3, 5, 50, 0, 2, 2, 1, 1, 15)); }});
    s.push_back({u"gen-week-6"_s, [=] { return GeneratedDoc(Spec(8, 12, 6, 1, 4, 4, 2, 1, 16)); }});
    s.push_back({u"gen-day-2"_s, [=] { return GeneratedDoc(Spec(4, 6, 5, 0, 1, 1, 0, 1, 23)); }});
    s.push_back({u"gen-day-3-odd-even"_s, [=] { return GeneratedDoc(Spec(4, 6, 6, 0, 2, 1, 0, 2, 24)); }});
    // Stages of one period: an early and an evening period around a short day.
    s.push_back({u"gen-stage-1"_s, [=] { return GeneratedDoc(Spec(3, 5, 5, 1, 2, 1, 1, 1, 25), false); }});
    s.push_back({u"gen-stage-1-odd-even"_s, [=] { return GeneratedDoc(Spec(3, 6, 5, 1, 1, 2, 1, 2, 26)); }});
  }
  const QString src = QString::fromUtf8(ZO_SOURCE_DIR);
  for (const char *ntko : {"fixture-ntko.json", "handover-ntko.json"})
    s.push_back({u"wizard-"_s + QString::fromLatin1(ntko),
                 [=] { return WizardDoc(src + u"/tests/model/fixtures/"_s + QString::fromLatin1(ntko), dir); }});
  // The default run takes one of each kind of fixture; the full size takes them all.
  std::vector<const char *> files = {"tests/fixtures/arranged-7x8.jsz", "tests/model/fixtures/school.json",
                                     "tests/engine/fixtures/small_school_2w.json"};
  if (full)
    files.insert(files.end(), {"tests/fixtures/adjusted-7x8.jsz", "tests/fixtures/teacher-rules.jsz",
                               "tests/fixtures/all_rules.json", "tests/engine/fixtures/two_week_small.json",
                               "tests/engine/fixtures/classless_items_2w.json"});
  for (const char *f : files)
    s.push_back({QString::fromLatin1(f).section(u'/', -1),
                 [=] { return FixtureDoc(src + u"/"_s + QString::fromLatin1(f)); }});
  return s;
}

// The default run tries a few seeds a start; the full size (label slow) many, longer.
// ZO_RAND_EDITS_SEED takes other seeds, to look further by hand.
uint64_t BaseSeed() {
  const char *v = std::getenv("ZO_RAND_EDITS_SEED");
  return v && *v ? std::strtoull(v, nullptr, 10) : 20260101;
}

}  // namespace rand_edits_test

TEST(RandEdits, EveryEditIsWholeAndEveryTaskSavedOpensAgain) {
  using namespace rand_edits_test;
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const bool full = FullSize();
  const int seeds = full ? 3 : 1, steps = full ? 120 : 20, reopenEvery = full ? 4 : 5;
  TEditRunStats stats;
  uint64_t startNo = 0;
  for (const TStart &start : Starts(dir.path(), full)) {
    ++startNo;
    const std::string doc = start.Doc();
    if (doc.empty()) continue;
    const TEditRunner runner(doc, dir.path(), reopenEvery);
    QElapsedTimer spent;
    spent.start();
    for (int k = 0; k < seeds; ++k) {
      // Each start its own sequences: together they reach more of the edits.
      const uint64_t seed = BaseSeed() + 7919 * uint64_t(k) + 1000003 * startNo;
      const std::vector<TEditStep> drawn = TEditRunner::DrawSteps(seed, steps);
      // A sanitizer stops the program without a report of ours: this line replays the run.
      std::cout << "running ZO_RAND_EDITS_REPLAY='" << start.Name.toStdString() << "|draw:" << seed << ":" << steps
                << "'" << std::endl;
      QStringList log;
      const TEditRunFailure f = runner.Run(drawn, &stats, &log);
      if (!f.Failed) continue;
      const std::vector<TEditStep> shortest = runner.Shrink(drawn, f);
      ADD_FAILURE() << runner.Report(start.Name, seed, shortest).toStdString();
    }
    std::cout << start.Name.toStdString() << ": " << spent.elapsed() << " ms" << std::endl;
  }
  std::cout << "edits done=" << stats.Done << " refused=" << stats.Refused << " idle=" << stats.Idle
            << " reopens=" << stats.Reopens << "\n";
  // The sequences must really edit: a run that only meets refusals proves nothing.
  EXPECT_GT(stats.Done, stats.Refused / 4);
}

// 127 more, again and again, on one item: the count stops at
// what the loader takes (any calendar's longest week), and the task opens again all along.
// A hundred steps of 127 pieces each: full size only.
TEST(RandEdits, CountsClimbNoFurtherThanTheLoaderTakes) {
  using namespace rand_edits_test;
  if (!FullSize()) GTEST_SKIP() << "full size only (ZO_FULL_SIZE=1)";
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString src = QString::fromUtf8(ZO_SOURCE_DIR);
  const TEditRunner runner(FixtureDoc(src + u"/tests/engine/fixtures/small_school_2w.json"_s), dir.path(), 25);
  // One seed throughout: every step picks the same item.
  const std::vector<TEditStep> steps(102, TEditStep{EditOpIndex(u"count-climb"_s), 7});
  TEditRunStats stats;
  const TEditRunFailure f = runner.Run(steps, &stats);
  EXPECT_FALSE(f.Failed) << f.Kind.toStdString() << " after step " << f.Step + 1 << ": " << f.Detail.toStdString();
  EXPECT_GE(stats.Done, 99);
  EXPECT_GE(stats.Refused, 1);
}

// Sequences the runs found failing, replayed on their starts: every step is whole or
// refused, and the sequence still meets what it met when found (as many steps done and
// refused).
TEST(RandEdits, FoundSequencesAreWholeOrRefused) {
  using namespace rand_edits_test;
  const struct {
    const char *Start;
    const char *Steps;
    int Done, Refused;
  } cases[] = {
      // A half-day pair asked of two subjects one of which already keeps the other out of
      // the period before it: the dialog offers it, the add raised half-way.
      {"wizard-handover-ntko.json",
       "exclusive-subjects:10073093330199785499,plan-copy-features:15323019797803523086,"
       "exclusive-subjects:16154461157261948910",
       2, 1},
  };
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const std::vector<TStart> starts = Starts(dir.path(), true);
  for (const auto &c : cases) {
    SCOPED_TRACE(c.Steps);
    const auto start = std::find_if(starts.begin(), starts.end(),
                                    [&](const TStart &s) { return s.Name == QString::fromLatin1(c.Start); });
    ASSERT_NE(start, starts.end()) << c.Start;
    std::vector<TEditStep> steps;
    ASSERT_TRUE(TEditRunner::ParseSteps(QString::fromLatin1(c.Steps), steps));
    const TEditRunner runner(start->Doc(), dir.path(), 1);
    TEditRunStats stats;
    QStringList log;
    const TEditRunFailure f = runner.Run(steps, &stats, &log);
    EXPECT_FALSE(f.Failed) << f.Kind.toStdString() << " after step " << f.Step + 1 << ": " << f.Detail.toStdString()
                           << "\n" << log.join(u'\n').toStdString();
    EXPECT_EQ(stats.Done, c.Done) << log.join(u'\n').toStdString();
    EXPECT_EQ(stats.Refused, c.Refused) << log.join(u'\n').toStdString();
  }
}

// Replays a printed sequence: ZO_RAND_EDITS_REPLAY='START|op:seed,…', or a whole drawn
// one, 'START|draw:SEED:COUNT'.
TEST(RandEdits, Replay) {
  using namespace rand_edits_test;
  const char *v = std::getenv("ZO_RAND_EDITS_REPLAY");
  if (!v || !*v) GTEST_SKIP() << "ZO_RAND_EDITS_REPLAY not set";
  const QString text = QString::fromUtf8(v);
  const QString name = text.section(u'|', 0, 0);
  const QString sequence = text.section(u'|', 1);
  std::vector<TEditStep> steps;
  if (sequence.startsWith(u"draw:"_s))
    steps = TEditRunner::DrawSteps(sequence.section(u':', 1, 1).toULongLong(), sequence.section(u':', 2, 2).toInt());
  else
    ASSERT_TRUE(TEditRunner::ParseSteps(sequence, steps)) << v;
  // Every start the full size has: a sequence of either run replays.
  QTemporaryDir dir;
  for (const TStart &start : Starts(dir.path(), true)) {
    if (start.Name != name) continue;
    const TEditRunner runner(start.Doc(), dir.path(), 1);
    std::cout << "steps " << TEditRunner::StepsText(steps).toStdString() << std::endl;
    QStringList log;
    const TEditRunFailure f = runner.Run(steps, nullptr, &log);
    if (!std::getenv("ZO_RAND_EDITS_LOG"))
      for (const QString &line : log) std::cout << line.toStdString() << "\n";
    EXPECT_FALSE(f.Failed) << f.Kind.toStdString() << " after step " << f.Step + 1 << ": " << f.Detail.toStdString();
    return;
  }
  FAIL() << "no start task named " << name.toStdString();
}
