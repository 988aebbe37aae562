/*
 * Checks helpers that split text, complete save file names, draw random indices, read version
 * records and convert file times. The random generator keeps its state between calls until
 * SetRandomIndexSeed sets it, while the file tests each work in a temporary folder of their own.
 * Version lookup comes in two forms: TryGetFileInfo answers false and GetFileInfo throws an
 * EZoFault carrying its own name.
 */
#include "common/basic_utils.h"
#include "common/zo_fault.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <set>

using namespace Qt::StringLiterals;

TEST(BasicUtils, SplitAtCharTable) {
  struct Case { QString s; bool ok; QString left, right; };
  const Case cases[] = {
      {u"12~34"_s, true, u"12"_s, u"34"_s},
      {u"a~b~c"_s, true, u"a"_s, u"b~c"_s},
      {u"~x"_s, true, QString(), u"x"_s},
      {u"x~"_s, true, u"x"_s, QString()},
      {u"abc"_s, false, u"L"_s, u"R"_s},  // untouched
      {QString(), false, u"L"_s, u"R"_s},
  };
  for (const Case &c : cases) {
    // Both functions run through the same table, so they have to agree on results and on untouched
    // outputs.
    for (auto split : {SplitAtChar, TrySplitAtChar}) {
      // The starting values show whether an output was written: "abc" must leave L and R, while
      // "~x" must replace left with an empty string.
      QString left = u"L"_s, right = u"R"_s;
      EXPECT_EQ(split(c.s, u'~', left, right), c.ok) << c.s.toStdString();
      EXPECT_EQ(left, c.left) << c.s.toStdString();
      EXPECT_EQ(right, c.right) << c.s.toStdString();
    }
  }
}

TEST(BasicUtils, PickSaveFileNameAppendsMissingExtension) {
  const std::pair<QString, QString> cases[] = {
      {u"plan"_s, u"plan.xls"_s},
      {u"plan.XLS"_s, u"plan.XLS"_s},
      {u"plan.xlsx"_s, u"plan.xlsx.xls"_s},
      {u"/tmp/课表.xls"_s, u"/tmp/课表.xls"_s},
      {u"planxls"_s, u"planxls.xls"_s},  // the dot is part of the test
  };
  for (const auto &[chosen, result] : cases)
    EXPECT_EQ(PickSaveFileNameWithExt(chosen, u"xls"_s), result) << chosen.toStdString();
  // The folder carries its own separator.
  EXPECT_EQ(PickSaveFileNamePreset(u"/home/u/"_s, u"一班_结果输出"_s, u"xls"_s),
            u"/home/u/一班_结果输出.xls"_s);
}

TEST(BasicUtils, RandomIndexOfOneIsZero) {
  for (int i = 0; i < 100; ++i) EXPECT_EQ(RandomIndex(1), 0);
}

TEST(BasicUtils, RandomIndexDoesNotRepeatWithinAClockTick) {
  // Reseeding from the clock on every call would return one value for a burst of calls.
  std::set<int> seen;
  for (int i = 0; i < 1000; ++i) {
    const int r = RandomIndex(1000);
    ASSERT_GE(r, 0);
    ASSERT_LT(r, 1000);
    seen.insert(r);
  }
  // A thousand even draws from a thousand values give about 632 different ones on average, so 500
  // leaves ample room for chance.
  EXPECT_GT(seen.size(), 500u);
}

TEST(BasicUtils, RandomIndexSeedGivesRepeatableSequence) {
  auto draw = [] {
    std::vector<int> v;
    for (int i = 0; i < 20; ++i) v.push_back(RandomIndex(7));
    return v;
  };
  SetRandomIndexSeed(42);
  const auto a = draw();
  // Without this second seeding the next draw would carry on the sequence instead of starting it
  // again.
  SetRandomIndexSeed(42);
  EXPECT_EQ(draw(), a);
}

TEST(BasicUtils, FileInfoOfAFileWithoutVersionRecord) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString path = dir.filePath(u"plain.bin"_s);
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write("x");
  f.close();

  TFileInfo info;
  // A marker value: a failed lookup has to leave the caller's record as it was.
  info.Comments = u"kept"_s;
  EXPECT_FALSE(TryGetFileInfo(path, info));
  EXPECT_EQ(info.Comments, u"kept"_s);
  EXPECT_FALSE(TryGetFileInfo(dir.filePath(u"missing"_s), info));
  try {
    GetFileInfo(path, {}, info);
    FAIL();
  } catch (const EZoFault &e) {
    EXPECT_EQ(e.message(), u"GetFileInfo"_s);
  }
}

TEST(BasicUtils, OwnExecutableHasTheCompiledVersion) {
  TFileInfo info;
  // On Linux this link names the running binary, so the test reads the version record of its own
  // executable.
  GetFileInfo(QFile::symLinkTarget(u"/proc/self/exe"_s), {}, info);
  const QStringList parts = info.FileVersion.split(u'.');
  ASSERT_FALSE(info.FileVersion.isEmpty());
  EXPECT_EQ(info.ProductVersion, info.FileVersion);
  EXPECT_EQ(info.VsFixedFileInfo[0], 0xFEEF04BDu);
  // The first two version parts share one 32-bit word, the first in the high half: 2.5 would be
  // 0x00020005.
  EXPECT_EQ(info.VsFixedFileInfo[2] >> 16, parts.value(0).toUInt());
  EXPECT_EQ(info.VsFixedFileInfo[2] & 0xFFFF, parts.value(1).toUInt());
  EXPECT_EQ(info.VsFixedFileInfo[4], info.VsFixedFileInfo[2]);
  EXPECT_TRUE(info.UserDefineValue.isEmpty());
}

TEST(BasicUtils, FileTimeConversion) {
  EXPECT_EQ(FileTimeToDateTimeChecked(0), QDateTime(QDate(1601, 1, 1), QTime(0, 0), Qt::UTC));
  EXPECT_EQ(FileTimeToDateTimeChecked(116444736000000000ULL),
            QDateTime(QDate(1970, 1, 1), QTime(0, 0), Qt::UTC));
  // File times count steps of 100 ns from 1601, so 15,000,000 steps past the 1970 value are 1.5
  // seconds.
  EXPECT_EQ(FileTimeToDateTimeChecked(116444736000000000ULL + 15'000'000ULL),
            QDateTime(QDate(1970, 1, 1), QTime(0, 0, 1, 500), Qt::UTC));
  try {
    // The top bit is set, so the value does not fit a signed 64-bit count and must be refused.
    FileTimeToDateTimeChecked(0x8000000000000000ULL);
    FAIL();
  } catch (const EZoFault &e) {
    EXPECT_EQ(e.message(), u"FileTimeToDateTimeChecked"_s);
  }
}

TEST(BasicUtils, CreationTimeOfAJustWrittenFile) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString path = dir.filePath(u"task.jsz"_s);
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write("x");
  f.close();
  const QDateTime t = GetFileCreationTime(path);
  EXPECT_EQ(t.timeSpec(), Qt::LocalTime);
  EXPECT_LE(std::abs(t.secsTo(QDateTime::currentDateTime())), 60);
  // A missing file gives the start of the 1601 count, not a fault. The date is taken in UTC
  // because in a zone west of Greenwich the local date would still be the day before.
  EXPECT_EQ(GetFileCreationTime(dir.filePath(u"missing"_s)).toUTC().date(), QDate(1601, 1, 1));
}
