#pragma once
// The client settings file: GBaseFolder + GAppName + ".culi", an INI file with the brand
// of this copy ("Brand"), a counter ("ETM") and the remembered login ("Remember").
// Values are stored enciphered with the text cipher under the client key, as every copy
// has written them. The remembered password is the exception: it is sealed (an
// authenticated cipher, common/sealed_text.h) under a random key of this installation,
// kept in GBaseFolder + GAppName + ".culi.key" readable by the owner only, since the
// client key is the same in every copy and protects nothing. A password stored the old
// way is still read, and sealed on that first read.
#include <QString>

#include "shell/client_records.h"

struct TCulinfo {
  QString BrandNameCH;     // deciphered "Brand"; empty when absent
  int CuExcutedTimes = 0;  // deciphered "ETM"; 0 when it is no number
};

struct TCulinfoRemember {
  TLoginVerifyMode DefaultLoginVerifyMode = TLoginVerifyMode::lvm手机;
  bool RememberUserCode = false;
  QString RememberedUserCode;
  bool RememberPassword = false;
  QString RememberedPassword;
  bool RememberMobilephone = false;
  QString RememberedMobilephone;
};

extern TCulinfo GCulinfo;

QString ClientSettingsFileName();
QString ClientSettingsKeyFileName();

// Opens the file for the rest of the process and fills GCulinfo: converts the older
// "UC0" section into "Brand", drops the sections no longer used and creates "ETM". A
// missing file shows "CULI丢失！！ Error!" ("错误") and gives false.
bool LoadClientSettings();
// Forgets the open file (tests start over with another base folder).
void CloseClientSettings();

// The remembered login. A "DefaultLVM" that is neither "手机" nor "帐号" reads as 手机;
// a value that does not decipher reads as empty text.
void ReadRememberedLogin(TCulinfoRemember &Remember);

// Each writes or deletes at once. A failure to write is reported on stderr: the values
// are a convenience and the login goes on without them.
void WriteDefaultLoginVerifyMode(TLoginVerifyMode Mode);
void WriteRememberedUserCode(const QString &Text);
void WriteRememberedPassword(const QString &Text);
void WriteRememberedMobilephone(const QString &Text);
void DeleteRememberedUserCode();
void DeleteRememberedPassword();
void DeleteRememberedMobilephone();
