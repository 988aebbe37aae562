// The client settings file: the older format converted, the counter created, the
// remembered login read and written, and the remembered password sealed under the
// installation's own key.
#include <QFile>
#include <functional>

#include "common/aes_text.h"
#include "common/client_key.h"
#include "common/sealed_text.h"
#include "platform/ini_file.h"
#include "shell/client_globals.h"
#include "shell/client_settings.h"
#include "tests/shell/start_fixture.h"

using namespace Qt::StringLiterals;

namespace client_settings_test {
namespace {

// Comparing stored values with Enc(...) works because the same plain text gives the same cipher
// text under this key. Sealed passwords cannot be checked this way.
QString Enc(const QString &plain) { return AesEncryptText(plain, DefaultClientKey()); }

// One settings line as the file holds it. The keys used are ASCII and the plain text is enciphered
// before toLatin1, so Chinese values survive the conversion.
QByteArray Line(const QString &key, const QString &plain) { return (key + u'=' + Enc(plain)).toLatin1() + "\r\n"; }

}  // namespace
}  // namespace client_settings_test

using ClientSettings = TStartFixture;

// No file is written first, so the load finds none: it must return false and leave exactly one
// notice.
TEST_F(ClientSettings, AMissingFileEndsTheStartWithItsMessage) {
  EXPECT_FALSE(LoadClientSettings());
  const TNotice n = FNotes.Single();
  EXPECT_EQ(n.Kind, TNotifyKind::Error);
  EXPECT_EQ(n.Caption, u"错误"_s);
  EXPECT_EQ(n.Text, u"CULI丢失！！ Error!"_s);
}

TEST_F(ClientSettings, TheOlderBrandSectionIsConvertedAndDropped) {
  struct TCase {
    QString Old;    // deciphered UC0
    bool Written;   // "Brand" there afterwards
    QString Brand;  // its deciphered value
  };
  // The first two codes are turned into brand names. An empty code still writes "Brand", with an
  // empty value, while an unknown code writes nothing. In all four cases the old section goes.
  const TCase cases[] = {
      {u"000000"_s, true, u"Quirra"_s},
      {u"111111"_s, true, u"Vorelt"_s},
      {QString(), true, QString()},
      {u"123456"_s, false, QString()},  // leaves "Brand" as it was (absent)
  };
  for (const TCase &c : cases) {
    SCOPED_TRACE(c.Old.toStdString());
    WriteCuliText("[UC0]\r\n" + client_settings_test::Line(u"UC0"_s, c.Old));
    ASSERT_TRUE(LoadClientSettings());
    // Opened after the load, so that it reads the converted file.
    TIniFile ini(FBase + u"zopk.culi"_s);
    EXPECT_FALSE(ini.SectionExists(u"UC0"_s));
    // BrandNameCH is empty both for an empty brand and for an absent one; only the existence of
    // the value tells the third case from the fourth.
    EXPECT_EQ(ini.ValueExists(u"Brand"_s, u"Brand"_s), c.Written);
    if (c.Written) {
      EXPECT_EQ(ini.ReadString(u"Brand"_s, u"Brand"_s), client_settings_test::Enc(c.Brand));
    }
    EXPECT_EQ(GCulinfo.BrandNameCH, c.Brand);
  }
  // A kept brand stays when the old value names none of the two.
  WriteCuliText("[Brand]\r\n" + client_settings_test::Line(u"Brand"_s, u"某品牌"_s) + "[UC0]\r\n" + client_settings_test::Line(u"UC0"_s, u"999999"_s));
  // Here the load has both sections to deal with: 999999 converts to nothing, so it must not
  // overwrite or clear the brand already stored.
  ASSERT_TRUE(LoadClientSettings());
  EXPECT_EQ(GCulinfo.BrandNameCH, u"某品牌"_s);
  EXPECT_TRUE(FNotes.Notices.empty());
}

TEST_F(ClientSettings, TheCounterIsCreatedOnceAndRetiredSectionsGo) {
  // The retired sections stand before, between and after ones that must stay, so removing them
  // must not take a neighbour along.
  WriteCuliText("[ASP]\r\na=1\r\n[Brand]\r\n" + client_settings_test::Line(u"Brand"_s, u"品牌"_s) +
                "[LVF]\r\nb=2\r\n[VxS]\r\nc=3\r\n[Remember]\r\n" + client_settings_test::Line(u"RememberedUserCode"_s, u"u1"_s));
  ASSERT_TRUE(LoadClientSettings());
  TIniFile ini(FBase + u"zopk.culi"_s);
  for (const QString &gone : {u"ASP"_s, u"LVF"_s, u"VxS"_s}) EXPECT_FALSE(ini.SectionExists(gone));
  // The file had no counter, so the load adds one, enciphered like the other values and starting
  // at 0.
  EXPECT_EQ(ini.ReadString(u"ETM"_s, u"ETM"_s), client_settings_test::Enc(u"0"_s));
  EXPECT_EQ(GCulinfo.CuExcutedTimes, 0);
  EXPECT_TRUE(ini.ValueExists(u"Remember"_s, u"RememberedUserCode"_s));

  struct TCase {
    QByteArray Stored;
    int Times;
  };
  // The second value deciphers to a text that is no number, the third cannot be deciphered. Both
  // count as 0, and the load still succeeds.
  const TCase counters[] = {{client_settings_test::Enc(u"7"_s).toLatin1(), 7}, {client_settings_test::Enc(u"七"_s).toLatin1(), 0}, {"not cipher text", 0}};
  for (const TCase &c : counters) {
    WriteCuliText("[ETM]\r\nETM=" + c.Stored + "\r\n");
    ASSERT_TRUE(LoadClientSettings());
    EXPECT_EQ(GCulinfo.CuExcutedTimes, c.Times) << c.Stored.constData();
    EXPECT_EQ(GCulinfo.BrandNameCH, QString());  // no brand: empty
  }
}

TEST_F(ClientSettings, RememberedValuesAreWrittenReadAndDeleted) {
  WriteCuli();
  TCulinfoRemember r;
  // Before anything is remembered, the login way falls back to the phone and the three boxes are
  // clear.
  ReadRememberedLogin(r);
  EXPECT_EQ(r.DefaultLoginVerifyMode, TLoginVerifyMode::lvm手机);
  EXPECT_FALSE(r.RememberUserCode || r.RememberPassword || r.RememberMobilephone);

  WriteDefaultLoginVerifyMode(TLoginVerifyMode::lvm帐号);
  WriteRememberedUserCode(u"zhang"_s);
  WriteRememberedPassword(u"密码1"_s);
  WriteRememberedMobilephone(u"13800138000"_s);
  TIniFile ini(FBase + u"zopk.culi"_s);
  EXPECT_EQ(ini.ReadString(u"Remember"_s, u"RememberedUserCode"_s), client_settings_test::Enc(u"zhang"_s));
  // The login way is stored as its enciphered name, not as the number of the enum, so the stored
  // text does not depend on the order of the enum's values.
  EXPECT_EQ(ini.ReadString(u"Remember"_s, u"DefaultLVM"_s), client_settings_test::Enc(u"帐号"_s));
  ReadRememberedLogin(r);
  EXPECT_EQ(r.DefaultLoginVerifyMode, TLoginVerifyMode::lvm帐号);
  EXPECT_TRUE(r.RememberUserCode && r.RememberPassword && r.RememberMobilephone);
  EXPECT_EQ(r.RememberedUserCode, u"zhang"_s);
  EXPECT_EQ(r.RememberedPassword, u"密码1"_s);
  EXPECT_EQ(r.RememberedMobilephone, u"13800138000"_s);

  DeleteRememberedMobilephone();
  DeleteRememberedUserCode();
  DeleteRememberedPassword();
  // The same record is reused on purpose: it still holds the values of the last read, so the read
  // has to reset the flags and the texts and not merely skip missing keys.
  ReadRememberedLogin(r);
  EXPECT_FALSE(r.RememberUserCode || r.RememberPassword || r.RememberMobilephone);
  EXPECT_TRUE(r.RememberedMobilephone.isEmpty());
  EXPECT_FALSE(TIniFile(FBase + u"zopk.culi"_s).ValueExists(u"Remember"_s, u"RememberedMobilephone"_s));
}

TEST_F(ClientSettings, AnUnknownLoginWayReadsAsThePhone) {
  // An unknown name, an empty one and a text that is no cipher text at all.
  // TLoginVerifyModeHelper::StringTo raises a fault for an unknown name; reading the settings must
  // end in the default instead.
  for (const QByteArray &stored : {client_settings_test::Enc(u"其他"_s).toLatin1(), client_settings_test::Enc(QString()).toLatin1(), QByteArray("zz")}) {
    WriteCuliText("[Remember]\r\nDefaultLVM=" + stored + "\r\n");
    ASSERT_TRUE(LoadClientSettings());
    TCulinfoRemember r;
    // Preset to the other way, because a read that left the field untouched would otherwise pass
    // unnoticed.
    r.DefaultLoginVerifyMode = TLoginVerifyMode::lvm帐号;
    ReadRememberedLogin(r);
    EXPECT_EQ(r.DefaultLoginVerifyMode, TLoginVerifyMode::lvm手机) << stored.constData();
  }
  // The counterpart: a known name is honoured, so the phone above came from the fallback and not
  // from ignoring the key.
  WriteCuliText("[Remember]\r\n" + client_settings_test::Line(u"DefaultLVM"_s, u"帐号"_s));
  ASSERT_TRUE(LoadClientSettings());
  TCulinfoRemember r;
  ReadRememberedLogin(r);
  EXPECT_EQ(r.DefaultLoginVerifyMode, TLoginVerifyMode::lvm帐号);
}

TEST_F(ClientSettings, ThePasswordIsSealedUnderAKeyOnlyTheOwnerReads) {
  WriteCuli();
  WriteRememberedPassword(u"abc"_s);
  const QString stored = TIniFile(FBase + u"zopk.culi"_s).ReadString(u"Remember"_s, u"RememberedPassword"_s);
  EXPECT_TRUE(IsSealedText(stored));
  // A password enciphered under the shared client key could be read with any copy of the program;
  // the stored text must therefore differ from that form.
  EXPECT_NE(stored, client_settings_test::Enc(u"abc"_s));
  const QString keyFile = ClientSettingsKeyFileName();
  EXPECT_EQ(keyFile, FBase + u"zopk.culi.key"_s);
  // Qt reports the current user's access in the User bits beside the Owner bits. They are masked
  // out, and any group or other permission left over would fail the comparison.
  EXPECT_EQ(QFile::permissions(keyFile) & ~(QFileDevice::ReadUser | QFileDevice::WriteUser | QFileDevice::ExeUser),
            QFileDevice::ReadOwner | QFileDevice::WriteOwner);

  // Another installation's key (or none) opens nothing: the box stays, the text is empty.
  ASSERT_TRUE(QFile::remove(keyFile));
  // The box follows from a stored value being there, not from its being readable. An unreadable
  // password leaves the text empty and raises no fault.
  TCulinfoRemember r;
  ReadRememberedLogin(r);
  EXPECT_TRUE(r.RememberPassword);
  EXPECT_TRUE(r.RememberedPassword.isEmpty());
}

// The older form is the password enciphered under the shared client key. Loading does not have to
// convert it: the check for the sealed form comes after the first ReadRememberedLogin, which
// returns the password and must leave it sealed.
TEST_F(ClientSettings, APasswordOfAnOlderCopyIsReadAndSealed) {
  WriteCuliText("[Remember]\r\n" + client_settings_test::Line(u"RememberedPassword"_s, u"旧密码"_s));
  ASSERT_TRUE(LoadClientSettings());
  TCulinfoRemember r;
  ReadRememberedLogin(r);
  EXPECT_EQ(r.RememberedPassword, u"旧密码"_s);
  EXPECT_TRUE(IsSealedText(TIniFile(FBase + u"zopk.culi"_s).ReadString(u"Remember"_s, u"RememberedPassword"_s)));
  // The second read starts from the sealed text, so it proves that the conversion kept the
  // password and that the key written for it opens it again.
  ReadRememberedLogin(r);
  EXPECT_EQ(r.RememberedPassword, u"旧密码"_s);
}

TEST_F(ClientSettings, TheFileIsTheOwnersAloneFromTheStartAndAfterEveryWrite) {
  const QString name = FBase + u"zopk.culi"_s;
  // As Unix modes these are 0644 and 0600.
  const auto readable = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther;
  const auto ownerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
  // With the counter present the start writes nothing, yet the file becomes private.
  WriteCuliText("[ETM]\r\n" + client_settings_test::Line(u"ETM"_s, u"3"_s));
  ASSERT_TRUE(QFile::setPermissions(name, readable));
  // The bytes are compared as well as the mode: tightening the permissions must not rewrite or
  // reorder the contents.
  const QByteArray before = CuliText();
  ASSERT_TRUE(LoadClientSettings());
  EXPECT_EQ(CuliText(), before);
  EXPECT_EQ(TIniFile::Mode(name), ownerOnly);
  // Whatever mode the file got meanwhile, each write leaves it private.
  const std::function<void()> writes[] = {[] { WriteRememberedUserCode(u"zhang"_s); },
                                          [] { WriteDefaultLoginVerifyMode(TLoginVerifyMode::lvm帐号); },
                                          [] { DeleteRememberedUserCode(); }};
  // The mode is loosened again before each write, since the write before it has already left the
  // file private and would hide one that does not restrict it.
  for (const auto &write : writes) {
    ASSERT_TRUE(QFile::setPermissions(name, readable));
    write();
    EXPECT_EQ(TIniFile::Mode(name), ownerOnly);
  }
  EXPECT_TRUE(FNotes.Notices.empty());
}
