// The settings-file layer: names without regard to case, other lines kept, every change
// on disk at once and whole.
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "platform/ini_file.h"

using namespace Qt::StringLiterals;

namespace ini_file_test {
namespace {

// A file that cannot be opened gives the same empty result as an empty one.
QByteArray ReadAll(const QString &name) {
  QFile f(name);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Returns void because ASSERT_TRUE needs that; a failure leaves only this helper and the test runs
// on. The file is closed on return, so the bytes are written out before a TIniFile reads them.
void WriteAll(const QString &name, const QByteArray &bytes) {
  QFile f(name);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(bytes);
}

}  // namespace
}  // namespace ini_file_test

TEST(IniFile, ReadsWindowsFilesAndKeepsWhatItDoesNotChange) {
  QTemporaryDir dir;
  const QString name = dir.filePath(u"a.culi"_s);
  // The spaces around the equals sign and after the value are there on purpose: the value must
  // read back as plain AB12.
  ini_file_test::WriteAll(name, "; kept comment\r\n[Brand]\r\nBrand = AB12 \r\n\r\n[Remember]\r\nDefaultLVM=00\r\n");
  TIniFile ini(name);
  EXPECT_TRUE(ini.SectionExists(u"brand"_s));
  EXPECT_TRUE(ini.ValueExists(u"BRAND"_s, u"brand"_s));
  EXPECT_EQ(ini.ReadString(u"Brand"_s, u"Brand"_s), u"AB12"_s);
  EXPECT_EQ(ini.ReadString(u"Brand"_s, u"Missing"_s, u"def"_s), u"def"_s);
  // The key exists, but in another section; a lookup does not reach beyond the section it names.
  EXPECT_FALSE(ini.ValueExists(u"Remember"_s, u"Brand"_s));

  ASSERT_TRUE(ini.WriteString(u"Remember"_s, u"RememberedUserCode"_s, u"X1"_s));
  ASSERT_TRUE(ini.WriteString(u"brand"_s, u"BRAND"_s, u"CD34"_s));  // replaces, keeps the key's spelling
  ASSERT_TRUE(ini.WriteString(u"ETM"_s, u"ETM"_s, u"0"_s));
  // The new key goes after the last entry of its section, ahead of the blank line, and the new
  // section goes to the end after a blank line of its own. The header stays [Brand], while the
  // replaced line takes the key as given in the call and loses its spaces.
  EXPECT_EQ(ini_file_test::ReadAll(name),
            "; kept comment\r\n[Brand]\r\nBRAND=CD34\r\n\r\n[Remember]\r\nDefaultLVM=00\r\nRememberedUserCode=X1\r\n"
            "\r\n[ETM]\r\nETM=0\r\n");
  // A second reader sees every change.
  TIniFile again(name);
  EXPECT_EQ(again.ReadString(u"remember"_s, u"rememberedusercode"_s), u"X1"_s);

  ASSERT_TRUE(ini.DeleteKey(u"Remember"_s, u"DefaultLVM"_s));
  ASSERT_TRUE(ini.EraseSection(u"BRAND"_s));
  // Removing what is not there counts as success and leaves the file as it was.
  ASSERT_TRUE(ini.EraseSection(u"Nothing"_s));
  ASSERT_TRUE(ini.DeleteKey(u"Nothing"_s, u"x"_s));
  // Erasing [Brand] takes its blank line along, but the comment above the header belongs to no
  // section and stays.
  EXPECT_EQ(ini_file_test::ReadAll(name), "; kept comment\r\n[Remember]\r\nRememberedUserCode=X1\r\n\r\n[ETM]\r\nETM=0\r\n");
}

TEST(IniFile, AMissingFileIsEmptyAndAFailedWriteChangesNothing) {
  QTemporaryDir dir;
  TIniFile fresh(dir.filePath(u"new.ini"_s));
  EXPECT_FALSE(fresh.SectionExists(u"A"_s));
  ASSERT_TRUE(fresh.WriteString(u"A"_s, u"k"_s, u"v"_s));
  // A new file gets Windows line ends too, and no blank line before its first section.
  EXPECT_EQ(ini_file_test::ReadAll(dir.filePath(u"new.ini"_s)), "[A]\r\nk=v\r\n");

  // The folder does not exist, so the write has to fail; the error names the file.
  TIniFile lost(dir.filePath(u"no-such-folder/x.ini"_s));
  QString error;
  EXPECT_FALSE(lost.WriteString(u"A"_s, u"k"_s, u"v"_s, &error));
  EXPECT_TRUE(error.contains(u"x.ini"_s)) << error.toStdString();
  // The value that could not be saved must not show up in later reads either.
  EXPECT_FALSE(lost.ValueExists(u"A"_s, u"k"_s));
}

TEST(IniFile, EveryWriteLeavesTheFileToItsOwnerAlone) {
  QTemporaryDir dir;
  const QString name = dir.filePath(u"a.culi"_s);
  const auto open = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther;
  const auto wide = open | QFileDevice::WriteGroup | QFileDevice::WriteOther;
  TIniFile ini(name);
  ASSERT_TRUE(ini.WriteString(u"A"_s, u"k"_s, u"1"_s));  // a new file
  EXPECT_EQ(TIniFile::Mode(name), TIniFile::KOwnerOnly);
  // Each round first loosens the permissions, then makes one kind of change, so the check shows
  // that this very change tightened them again. The order matters: the key is replaced before it
  // is deleted.
  for (const auto &[mode, change] : {std::pair{open, 0}, std::pair{wide, 1}, std::pair{open, 2}}) {
    SCOPED_TRACE(change);
    ASSERT_TRUE(QFile::setPermissions(name, mode));
    QString error;
    switch (change) {
      case 0: ASSERT_TRUE(ini.WriteString(u"A"_s, u"k"_s, u"2"_s, &error)) << error.toStdString(); break;
      case 1: ASSERT_TRUE(ini.DeleteKey(u"A"_s, u"k"_s, &error)) << error.toStdString(); break;
      default: ASSERT_TRUE(ini.EraseSection(u"A"_s, &error)) << error.toStdString(); break;
    }
    EXPECT_EQ(TIniFile::Mode(name), TIniFile::KOwnerOnly);
  }
  // An existing file made private without a write; a missing one is left missing.
  ASSERT_TRUE(QFile::setPermissions(name, open));
  EXPECT_TRUE(TIniFile(name).MakePrivate());
  EXPECT_EQ(TIniFile::Mode(name), TIniFile::KOwnerOnly);
  // Nothing to protect counts as success, and the call must not create the file.
  EXPECT_TRUE(TIniFile(dir.filePath(u"none.ini"_s)).MakePrivate());
  EXPECT_FALSE(QFile::exists(dir.filePath(u"none.ini"_s)));
}
