/*
 * Keeps the client settings file open in GFile and moves values between it and the login.
 * LoadClientSettings has to come first: without an open file the writes and deletes do nothing,
 * and ReadRememberedLogin gives defaults. GBaseFolder and GAppName must be set before that, as
 * both file names are built from them. Most values pass through Encipher and Decipher, while the
 * password passes through SealPassword and the key file next to the settings. A failed save is
 * printed to stderr and does not stop the caller.
 */
#include "shell/client_settings.h"

#include <QFile>
#include <cstdio>
#include <memory>

#include "common/aes_text.h"
#include "common/client_key.h"
#include "common/notifier.h"
#include "common/sealed_text.h"
#include "platform/ini_file.h"
#include "shell/client_globals.h"

using namespace Qt::StringLiterals;

TCulinfo GCulinfo;

namespace client_settings {
namespace {

// These names are part of the stored file: a renamed key would no longer find the value saved
// under its former name.
const QString KRemember = u"Remember"_s;
const QString KDefaultLVM = u"DefaultLVM"_s;
const QString KUserCode = u"RememberedUserCode"_s;
const QString KPassword = u"RememberedPassword"_s;
const QString KMobilephone = u"RememberedMobilephone"_s;

// The one open file of the process.
std::unique_ptr<TIniFile> GFile;

QString Encipher(const QString &plain) { return AesEncryptText(plain, DefaultClientKey()); }

// Text that is no cipher text of ours reads as empty, as the cipher leaves it.
QString Decipher(const QString &hex) {
  // A fault raised by the cipher becomes empty text as well, so callers can read a damaged value
  // without handling it.
  try {
    return AesDecryptTextOrEmpty(hex, DefaultClientKey());
  } catch (const EZoFault &) {
    return {};
  }
}

void Report(bool ok, const QString &error) {
  if (!ok) std::fprintf(stderr, "%s\n", error.toLocal8Bit().constData());
}

// Stores the text exactly as given; callers encipher or seal it first.
void Write(const QString &section, const QString &key, const QString &stored) {
  if (!GFile) return;
  QString error;
  Report(GFile->WriteString(section, key, stored, &error), error);
}

void Delete(const QString &key) {
  if (!GFile) return;
  QString error;
  Report(GFile->DeleteKey(KRemember, key, &error), error);
}

// The installation's key, or empty when there is none or it is unreadable.
QByteArray ReadInstallKey() {
  QFile f(ClientSettingsKeyFileName());
  if (!f.open(QIODevice::ReadOnly)) return {};
  const QByteArray hex = f.read(256).trimmed();
  const QByteArray key = QByteArray::fromHex(hex);
  // fromHex skips characters that are no hex digits, so both sizes are checked: 62 digits with two
  // stray letters make 64 characters but only 31 bytes.
  return hex.size() == 64 && key.size() == 32 ? key : QByteArray();
}

// The installation's key, made on first use; empty when it cannot be written.
QByteArray InstallKey() {
  const QString name = ClientSettingsKeyFileName();
  const auto ownerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
  QByteArray key = ReadInstallKey();
  if (!key.isEmpty()) {
    const auto others = QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup |
                        QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther;
    // An existing key file that group or others can reach is narrowed to its owner whenever the
    // key is fetched for sealing.
    if (QFile::permissions(name) & others) QFile::setPermissions(name, ownerOnly);
    return key;
  }
  QFile::remove(name);  // unreadable: whatever it sealed is lost anyway
  key = NewSealKey();
  QFile f(name);
  // Created readable by the owner only before a byte is written.
  if (!f.open(QIODevice::WriteOnly | QIODevice::NewOnly, ownerOnly) || f.write(key.toHex() + '\n') != 65 ||
      !f.flush()) {
    Report(false, u"无法写入密钥文件“%1”：%2"_s.arg(name, f.errorString()));
    f.close();
    QFile::remove(name);
    return {};
  }
  return key;
}

QString SealPassword(const QString &plain) {
  const QByteArray key = InstallKey();
  // Without a key of its own the password is not remembered at all rather than weakly.
  return key.isEmpty() ? QString() : SealText(plain, key);
}

}  // namespace
}  // namespace client_settings

QString ClientSettingsFileName() { return GBaseFolder + GAppName + u".culi"_s; }
QString ClientSettingsKeyFileName() { return ClientSettingsFileName() + u".key"_s; }

bool LoadClientSettings() {
  using namespace client_settings;
  // Drops the former file and its values first, so a load that fails leaves nothing of them in
  // use.
  GFile.reset();
  GCulinfo = TCulinfo{};
  if (!QFile::exists(ClientSettingsFileName())) {
    NotifyError(u"错误"_s, u"CULI丢失！！ Error!"_s);
    return false;
  }
  GFile = std::make_unique<TIniFile>(ClientSettingsFileName());
  {
    QString error;  // enciphered account data: the owner's alone, as every later save keeps it
    Report(GFile->MakePrivate(&error), error);
  }
  const QString brand = u"Brand"_s, uc0 = u"UC0"_s, etm = u"ETM"_s;
  // Converts before "Brand" is read below. Empty text and the two known codes each write a brand;
  // for another code, such as "222222", "Brand" stays as it is. The old section is erased in each
  // case, so this runs once per file.
  if (GFile->SectionExists(uc0)) {
    const QString old = Decipher(GFile->ReadString(uc0, uc0));
    if (old.isEmpty()) Write(brand, brand, Encipher(QString()));
    else if (old == u"000000"_s) Write(brand, brand, Encipher(u"Quirra"_s));
    else if (old == u"111111"_s) Write(brand, brand, Encipher(u"Vorelt"_s));
    QString error;
    Report(GFile->EraseSection(uc0, &error), error);
  }
  for (const QString &gone : {u"ASP"_s, u"LVF"_s, u"VxS"_s}) {
    QString error;
    Report(GFile->EraseSection(gone, &error), error);
  }
  GCulinfo.BrandNameCH = GFile->ValueExists(brand, brand) ? Decipher(GFile->ReadString(brand, brand)) : QString();
  if (!GFile->ValueExists(etm, etm)) Write(etm, etm, Encipher(u"0"_s));
  bool ok = false;
  // The default is enciphered because whatever ReadString returns goes through Decipher. Text that
  // is not wholly a number, such as "12x", clears ok and counts as 0.
  const int times = Decipher(GFile->ReadString(etm, etm, Encipher(u"0"_s))).toInt(&ok);
  GCulinfo.CuExcutedTimes = ok ? times : 0;
  return true;
}

void CloseClientSettings() {
  client_settings::GFile.reset();
  GCulinfo = TCulinfo{};
}

// The presence of a key is itself the "remember" flag. A value that does not decipher therefore
// gives true with empty text, and only deleting the key turns the flag off.
void ReadRememberedLogin(TCulinfoRemember &Remember) {
  using namespace client_settings;
  Remember = TCulinfoRemember{};
  if (!GFile) return;
  auto read = [](const QString &key, bool &present, QString &value) {
    present = GFile->ValueExists(KRemember, key);
    value = present ? Decipher(GFile->ReadString(KRemember, key)) : QString();
  };
  if (GFile->ValueExists(KRemember, KDefaultLVM)) {
    try {
      Remember.DefaultLoginVerifyMode =
          TLoginVerifyModeHelper::StringTo(Decipher(GFile->ReadString(KRemember, KDefaultLVM)));
    } catch (const EZoFault &) {
      Remember.DefaultLoginVerifyMode = TLoginVerifyMode::lvm手机;
    }
  }
  read(KUserCode, Remember.RememberUserCode, Remember.RememberedUserCode);
  read(KMobilephone, Remember.RememberMobilephone, Remember.RememberedMobilephone);
  Remember.RememberPassword = GFile->ValueExists(KRemember, KPassword);
  if (Remember.RememberPassword) {
    const QString stored = GFile->ReadString(KRemember, KPassword);
    if (IsSealedText(stored)) {
      // Uses ReadInstallKey, not InstallKey: a read must not replace a missing or unreadable key
      // file with a new key, which could not open the stored text.
      const QByteArray key = ReadInstallKey();
      if (!OpenSealedText(stored, key, Remember.RememberedPassword)) Remember.RememberedPassword.clear();
    } else {
      // Written by an older copy under the shared key: seal it now.
      Remember.RememberedPassword = Decipher(stored);
      // If no key file can be written, SealPassword gives empty text, which replaces the old
      // cipher text; the password is then still returned this once.
      Write(KRemember, KPassword, SealPassword(Remember.RememberedPassword));
    }
  }
}

void WriteDefaultLoginVerifyMode(TLoginVerifyMode Mode) {
  client_settings::Write(client_settings::KRemember, client_settings::KDefaultLVM,
                         client_settings::Encipher(TLoginVerifyModeHelper::ToString(Mode)));
}

void WriteRememberedUserCode(const QString &Text) {
  client_settings::Write(client_settings::KRemember, client_settings::KUserCode, client_settings::Encipher(Text));
}

// The first password saved also creates the key file, through SealPassword and InstallKey.
void WriteRememberedPassword(const QString &Text) {
  client_settings::Write(client_settings::KRemember, client_settings::KPassword, client_settings::SealPassword(Text));
}

void WriteRememberedMobilephone(const QString &Text) {
  client_settings::Write(client_settings::KRemember, client_settings::KMobilephone, client_settings::Encipher(Text));
}

void DeleteRememberedUserCode() { client_settings::Delete(client_settings::KUserCode); }
// Removes the sealed text only; the key file stays and seals the next password.
void DeleteRememberedPassword() { client_settings::Delete(client_settings::KPassword); }
void DeleteRememberedMobilephone() { client_settings::Delete(client_settings::KMobilephone); }
