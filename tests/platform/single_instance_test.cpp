// The single-instance lock inside one process: the file lock is per open file, so a
// second taker in the same process is refused like another process would be.
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "platform/single_instance.h"

using namespace Qt::StringLiterals;

TEST(InstanceLock, OneHolderAtATimeAndFreedWithItsHolder) {
  QTemporaryDir dir;
  {
    TInstanceLock first(u"zopk"_s, dir.path());
    ASSERT_TRUE(first.Held()) << first.Error().toStdString();
    EXPECT_EQ(QFile::permissions(first.FileName()) & (QFileDevice::ReadOther | QFileDevice::WriteOther),
              QFileDevice::Permissions());
    TInstanceLock second(u"zopk"_s, dir.path());
    EXPECT_FALSE(second.Held());
    EXPECT_TRUE(second.Error().isEmpty());  // refused, not failed
    TInstanceLock otherName(u"zopk2"_s, dir.path());
    EXPECT_TRUE(otherName.Held());
  }
  TInstanceLock later(u"zopk"_s, dir.path());
  EXPECT_TRUE(later.Held());
}

TEST(InstanceLock, NamesCannotLeaveTheFolderAndAFolderThatCannotBeMadeIsAnError) {
  QTemporaryDir dir;
  TInstanceLock odd(u"../a/b c"_s, dir.path());
  ASSERT_TRUE(odd.Held());
  EXPECT_EQ(QFileInfo(odd.FileName()).absolutePath(), QFileInfo(dir.path()).absoluteFilePath());
  QFile blocker(dir.filePath(u"file"_s));
  ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
  TInstanceLock none(u"x"_s, dir.filePath(u"file/sub"_s));
  EXPECT_FALSE(none.Held());
  EXPECT_FALSE(none.Error().isEmpty());
}
