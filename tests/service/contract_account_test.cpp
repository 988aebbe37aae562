// The service contract, start-up and account half: configuration, account and phone
// login, sessions, verification, recovery and the account settings.
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QUrl>
#include <sqlite3.h>

#include <optional>

#include "common/aes_text.h"
#include "common/basic_utils.h"
#include "common/client_key.h"
#include "common/uc_books.h"
#include "service/password_hash.h"
#include "service/service_store.h"
#include "shell/client_records.h"
#include "tests/service/contract_fixture.h"

using namespace Qt::StringLiterals;
using ojson = nlohmann::ordered_json;

namespace {

const QString KMobile = u"13800138000"_s;

ojson Answer(const QByteArray &attachment) {
  ojson jo;
  QString error;
  EXPECT_TRUE(ReadServiceAnswer(attachment, jo, error)) << error.toStdString();
  return jo;
}

// These tests ask twice for one number's code within seconds, as no user would.
TBackendOptions AskingAgainAtOnce() {
  TBackendOptions o;
  o.Limits.SmsResendSeconds = 0;
  return o;
}

// The first column of every row a statement gives, read straight from the service's
// database beside the running service.
QStringList Rows(const TBackend &b, const char *sql) {
  sqlite3 *db = nullptr;
  const QByteArray file = QDir(b.DataFolder()).filePath(u"service.sqlite3"_s).toUtf8();
  QStringList r;
  if (sqlite3_open_v2(file.constData(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
    sqlite3_busy_timeout(db, 10000);
    sqlite3_stmt *st = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &st, nullptr) == SQLITE_OK) {
      int rc;
      while ((rc = sqlite3_step(st)) == SQLITE_ROW)
        r << QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st, 0)));
      EXPECT_EQ(rc, SQLITE_DONE) << sqlite3_errmsg(db);
    } else {
      ADD_FAILURE() << sqlite3_errmsg(db);
    }
    sqlite3_finalize(st);
  } else {
    ADD_FAILURE() << "cannot open " << file.toStdString();
  }
  sqlite3_close(db);
  return r;
}

// Logs in with the password; the session token the answer carries.
QString LoginToken(const TBackend &b, const QString &code, const QString &pw, const QString &brand = u"品牌"_s) {
  QString answer;
  QByteArray att;
  if (!b.Sr()->Login2022帐号(brand, code, pw, u"loc"_s, {}, {}, answer, att)) return {};
  return TClientUser::CreateFromJosn(Answer(att)["ClientUser"]).PW;
}

// The ciphered verification text of the phone check; session: what the account login
// answered with, as the program sends it (null: a text without one).
QString VerifyText(const QString &code, const QString &mobile, const QString &vc, const char *session,
                   const std::string &location = {}) {
  ojson jo = {{"BrandRestricted", "Quirra"}, {"UserCode", code.toStdString()}, {"MP", mobile.toStdString()},
              {"vcUserInputed", vc.toStdString()}, {"CIPC", location}};
  if (session) jo["PW"] = session;
  return AesEncryptText(QString::fromStdString(jo.dump()), DefaultClientKey());
}

}  // namespace

TEST_P(ContractTest, ConfigurationNamesTheRunningVersionAndTheShippedWelcomePage) {
  auto b = Start();
  QByteArray att;
  ASSERT_TRUE(b->Sr()->TryQueryFirst(u"测试品牌"_s, att));
  const ojson cfg = Answer(att);
  TFileInfo self;
  ASSERT_TRUE(TryGetFileInfo(u"/proc/self/exe"_s, self));
  EXPECT_EQ(QString::fromStdString(cfg["ClientExeLegalVersion"].get<std::string>()), self.FileVersion);
  const QByteArray page = TLocalService::WelcomePage();
  ASSERT_FALSE(page.isEmpty());
  EXPECT_EQ(cfg["ClientWelcomeLegalVersion"].get<std::string>(),
            QCryptographicHash::hash(page, QCryptographicHash::Md5).toHex().toUpper().toStdString());
  const QString url = QString::fromStdString(cfg["ClientWelcomeDownloadURL"].get<std::string>());
  if (b->Kind() == TTransportKind::Loopback) {
    EXPECT_EQ(url, b->Root() + u"/welcome.mht"_s);
  } else {
    QFile f(QUrl(url).toLocalFile());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << url.toStdString();
    EXPECT_EQ(f.readAll(), page);
  }
  const TBrandInfo brand = TBrandInfo::CreateFromJosn(cfg["BrandInfo"]);
  EXPECT_EQ(brand.NameCH, u"测试品牌"_s);
  ASSERT_TRUE(b->Sr()->TryQueryFirst(QString(), att));  // no brand named: the service's own
  EXPECT_FALSE(TBrandInfo::CreateFromJosn(Answer(att)["BrandInfo"]).NameCH.isEmpty());
  EXPECT_FALSE(b->Sr()->QueryClientIPCity().isEmpty());
}

TEST_P(ContractTest, AccountLoginAnswersWithTheAccountAndASessionToken) {
  auto b = Start();
  AddUser(*b, u"zhang"_s, u"正确的密码"_s);
  QString answer;
  QByteArray att;
  ASSERT_TRUE(b->Sr()->Login2022帐号(u"品牌"_s, u"zhang"_s, u"正确的密码"_s, u"loc"_s, {}, {}, answer, att));
  const ojson jo = Answer(att);
  const TClientUser user = TClientUser::CreateFromJosn(jo["ClientUser"]);
  EXPECT_EQ(user.UserCode, u"zhang"_s);
  EXPECT_FALSE(user.PW.isEmpty());
  EXPECT_NE(user.PW, u"正确的密码"_s);  // a session token, never the password
  EXPECT_EQ(user.存储位置, QChar(u'网'));
  EXPECT_EQ(user.任务存档容量, 20);
  EXPECT_EQ(user.SchoolKindAbouts[TSchoolKind::高中].UcBook, u"标准"_s);
  const auto books = TUcBooks::CreateFromJosn(jo["UcBooks"]);
  QString simplest;
  TUcCHAR ch;
  books->Items(u"标准"_s).Query(u"高一数学"_s, simplest, ch);
  EXPECT_EQ(simplest, u"数"_s);

  // The token and the password both prove the account on later calls.
  EXPECT_NO_THROW(b->Sr()->QueryInstInfos(u"zhang"_s, user.PW, u"loc"_s));
  EXPECT_NO_THROW(b->Sr()->QueryInstInfos(u"zhang"_s, u"正确的密码"_s, u"loc"_s));

  struct TBad {
    QString Code, Password;
  };
  for (const TBad &bad : {TBad{u"zhang"_s, u"错误"_s}, TBad{u"nobody"_s, u"正确的密码"_s}, TBad{u"zhang"_s, {}}}) {
    SCOPED_TRACE(bad.Code.toStdString());
    answer.clear();
    att.clear();
    EXPECT_FALSE(b->Sr()->Login2022帐号(u"品牌"_s, bad.Code, bad.Password, u"loc"_s, {}, {}, answer, att));
    EXPECT_EQ(answer, u"帐号或密码错误，请重新输入！"_s);
    EXPECT_TRUE(att.isEmpty());
    try {
      b->Sr()->QueryInstInfos(bad.Code, bad.Password, u"loc"_s);
      ADD_FAILURE() << "refused credentials accepted";
    } catch (const ESrFault &e) {
      EXPECT_EQ(e.message(), u"帐号或密码不正确，或登录已失效，请重新登录。"_s);
    }
  }

  // Logging out ends the token; the password still works.
  b->Sr()->Logout(u"zhang"_s, user.PW, u"loc"_s);
  EXPECT_THROW(b->Sr()->QueryInstInfos(u"zhang"_s, user.PW, u"loc"_s), ESrFault);
  EXPECT_NO_THROW(b->Sr()->QueryInstInfos(u"zhang"_s, u"正确的密码"_s, u"loc"_s));
}

TEST_P(ContractTest, PhoneLoginTakesTheCodeFromTheOutboxOnce) {
  auto b = Start();
  AddUser(*b, u"li"_s, u"pw"_s, KMobile);
  int kind = -1, kind2 = -1;
  QByteArray att;
  ASSERT_TRUE(b->Sr()->TrySendDuanxin_VerificationCode(u"品牌"_s, KMobile, u"手机直登"_s, {}));
  const QString code = b->LastCode(KMobile);
  ASSERT_EQ(code.size(), 6);
  const QString wrong = code == u"000000"_s ? u"111111"_s : u"000000"_s;
  EXPECT_FALSE(b->Sr()->Login2022手机(u"品牌"_s, KMobile, wrong, u"loc"_s, {}, {}, kind, kind2, att));
  EXPECT_EQ(kind, 0);
  ASSERT_TRUE(b->Sr()->Login2022手机(u"品牌"_s, KMobile, code, u"loc"_s, {}, {}, kind, kind2, att));
  const TClientUser user = TClientUser::CreateFromJosn(Answer(att)["ClientUser"]);
  EXPECT_EQ(user.UserCode, u"li"_s);
  EXPECT_NO_THROW(b->Sr()->QueryInstInfos(u"li"_s, user.PW, u"loc"_s));
  // A code serves once.
  EXPECT_FALSE(b->Sr()->Login2022手机(u"品牌"_s, KMobile, code, u"loc"_s, {}, {}, kind, kind2, att));
  EXPECT_EQ(kind, 0);
  // A number no account has: the account login is suggested.
  const QString other = u"13900139000"_s;
  ASSERT_TRUE(b->Sr()->TrySendDuanxin_VerificationCode(u"品牌"_s, other, u"手机直登"_s, {}));
  EXPECT_FALSE(b->Sr()->Login2022手机(u"品牌"_s, other, b->LastCode(other), u"loc"_s, {}, {}, kind, kind2, att));
  EXPECT_EQ(kind, 4);
  // Numbers and purposes the service does not send to.
  EXPECT_FALSE(b->Sr()->TrySendDuanxin_VerificationCode(u"品牌"_s, u"12800128000"_s, u"手机直登"_s, {}));
  EXPECT_FALSE(b->Sr()->TrySendDuanxin_VerificationCode(u"品牌"_s, KMobile, u"别的用途"_s, {}));
}

TEST_P(ContractTest, PhoneLoginRefusesAnExpiredCodeAndGuessing) {
  auto b = Start(TBackendOptions{.SmsCodeLifetimeSeconds = 0});  // codes expire at once
  AddUser(*b, u"li"_s, u"pw"_s, KMobile);
  int kind = -1, kind2 = -1;
  QByteArray att;
  ASSERT_TRUE(b->Sr()->TrySendDuanxin_VerificationCode(u"品牌"_s, KMobile, u"手机直登"_s, {}));
  EXPECT_FALSE(b->Sr()->Login2022手机(u"品牌"_s, KMobile, b->LastCode(KMobile), u"loc"_s, {}, {}, kind, kind2, att));
  EXPECT_EQ(kind, 0);

  auto b2 = Start();
  AddUser(*b2, u"li"_s, u"pw"_s, KMobile);
  ASSERT_TRUE(b2->Sr()->TrySendDuanxin_VerificationCode(u"品牌"_s, KMobile, u"手机直登"_s, {}));
  const QString code = b2->LastCode(KMobile);
  const QString wrong = code == u"000000"_s ? u"111111"_s : u"000000"_s;
  for (int i = 0; i < 5; ++i)
    EXPECT_FALSE(b2->Sr()->Login2022手机(u"品牌"_s, KMobile, wrong, u"loc"_s, {}, {}, kind, kind2, att));
  // Five wrong tries end the code: the right one no longer opens the account.
  EXPECT_FALSE(b2->Sr()->Login2022手机(u"品牌"_s, KMobile, code, u"loc"_s, {}, {}, kind, kind2, att));
}

TEST_P(ContractTest, PhoneVerificationBindsTheNumberOnlyRightAfterAPasswordLogin) {
  auto b = Start(AskingAgainAtOnce());
  AddUser(*b, u"wang"_s, u"pw"_s, {}, 20, true);
  auto verifyText = [&](const QString &code, const QString &session) {
    return VerifyText(u"wang"_s, KMobile, code, session.toStdString().c_str());
  };
  ASSERT_TRUE(b->Sr()->TrySendDuanxin_VerificationCode(u"品牌"_s, KMobile, u"SubmitMP"_s, {}));
  EXPECT_FALSE(b->Sr()->SubmitMP(verifyText(b->LastCode(KMobile), {})));  // nobody logged in
  EXPECT_FALSE(b->Sr()->SubmitMP(u"not a cipher text"_s));
  // A ciphered text nested far deeper than any record is refused unread.
  EXPECT_FALSE(b->Sr()->SubmitMP(AesEncryptText(QString(5000, u'[') + QString(5000, u']'), DefaultClientKey())));

  // Under "Quirra" the account's tasks stay closed until the number is verified, for the
  // session and the password alike.
  const QString token = LoginToken(*b, u"wang"_s, u"pw"_s, u"Quirra"_s);
  ASSERT_FALSE(token.isEmpty());
  EXPECT_THROW(b->Sr()->QueryInstInfos(u"wang"_s, token, u"loc"_s), ESrFault);
  EXPECT_THROW(b->Sr()->ExecInst(u"wang"_s, u"pw"_s, u"loc"_s, u"任务"_s, u"note"_s), ESrFault);
  // Only the "Quirra" program asks for the check after an account login: under another
  // brand the account reaches its tasks at once, with that session or, as the program
  // calls after an account login, with the password.
  const QString other = LoginToken(*b, u"wang"_s, u"pw"_s);
  ASSERT_FALSE(other.isEmpty());
  EXPECT_NO_THROW(b->Sr()->QueryInstInfos(u"wang"_s, other, u"loc"_s));
  EXPECT_NO_THROW(b->Sr()->ExecInst(u"wang"_s, u"pw"_s, u"loc"_s, u"任务"_s, u"note"_s));
  EXPECT_THROW(b->Sr()->QueryInstInfos(u"wang"_s, token, u"loc"_s), ESrFault);
  // That session was never asked to verify, so it binds no number.
  ASSERT_TRUE(b->Sr()->TrySendDuanxin_VerificationCode(u"品牌"_s, KMobile, u"SubmitMP"_s, {}));
  EXPECT_FALSE(b->Sr()->SubmitMP(verifyText(b->LastCode(KMobile), other)));
  // A text far longer than any the program sends is refused unread.
  EXPECT_FALSE(b->Sr()->SubmitMP(
      VerifyText(u"wang"_s, KMobile, b->LastCode(KMobile), token.toStdString().c_str(), std::string(4096, 'x'))));
  EXPECT_TRUE(b->Sr()->SubmitMP(verifyText(b->LastCode(KMobile), token)));
  EXPECT_NO_THROW(b->Sr()->QueryInstInfos(u"wang"_s, token, u"loc"_s));
  // The number now opens the account, which no longer has to verify.
  int kind = -1, kind2 = -1;
  QByteArray att;
  ASSERT_TRUE(b->Sr()->TrySendDuanxin_VerificationCode(u"品牌"_s, KMobile, u"手机直登"_s, {}));
  ASSERT_TRUE(b->Sr()->Login2022手机(u"品牌"_s, KMobile, b->LastCode(KMobile), u"loc"_s, {}, {}, kind, kind2, att));
  EXPECT_FALSE(TClientUser::CreateFromJosn(Answer(att)["ClientUser"]).ForceSubmitMP);
}

// A "Quirra" session binds a number only while its login's check is open: not a second
// number once the check succeeded, and none for an account never asked to verify.
TEST_P(ContractTest, ASessionBindsANumberOnlyWhileItsCheckIsOpen) {
  const QString second = u"13900139000"_s;
  struct TCase {
    const char *What;
    bool AskedToVerify;
  };
  for (const TCase &k : {TCase{"after a successful check", true}, TCase{"never asked to verify", false}}) {
    SCOPED_TRACE(k.What);
    auto b = Start(AskingAgainAtOnce());
    AddUser(*b, u"wang"_s, u"pw"_s, {}, 20, k.AskedToVerify);
    const QString token = LoginToken(*b, u"wang"_s, u"pw"_s, u"Quirra"_s);
    ASSERT_FALSE(token.isEmpty());
    const auto bind = [&](const QString &mobile) {
      EXPECT_TRUE(b->Sr()->TrySendDuanxin_VerificationCode(u"Quirra"_s, mobile, u"SubmitMP"_s, {}));
      return b->Sr()->SubmitMP(VerifyText(u"wang"_s, mobile, b->LastCode(mobile), token.toStdString().c_str()));
    };
    // Whether the number opens an account now.
    const auto opens = [&](const QString &mobile) {
      int kind = -1, kind2 = -1;
      QByteArray att;
      EXPECT_TRUE(b->Sr()->TrySendDuanxin_VerificationCode(u"Quirra"_s, mobile, u"手机直登"_s, {}));
      return b->Sr()->Login2022手机(u"Quirra"_s, mobile, b->LastCode(mobile), u"loc"_s, {}, {}, kind, kind2, att);
    };
    if (k.AskedToVerify) {
      ASSERT_TRUE(bind(KMobile));
    }
    EXPECT_FALSE(bind(second));
    EXPECT_FALSE(opens(second));
    EXPECT_EQ(opens(KMobile), k.AskedToVerify);
  }
}

// A session past its lifetime binds no number, even while a later login of the same
// account has the check open.
TEST_P(ContractTest, ASessionPastItsLifetimeBindsNoNumber) {
  auto b = Start(AskingAgainAtOnce());
  AddUser(*b, u"wang"_s, u"pw"_s, {}, 20, true);
  const QString old = LoginToken(*b, u"wang"_s, u"pw"_s, u"Quirra"_s);
  const QString recent = LoginToken(*b, u"wang"_s, u"pw"_s, u"Quirra"_s);
  ASSERT_FALSE(old.isEmpty());
  ASSERT_FALSE(recent.isEmpty());
  // The first login was made a lifetime and a minute ago.
  const qint64 lifetime = qint64(TLocalServiceOptions().SessionLifetimeDays) * 86400;
  const QByteArray age = "UPDATE sessions SET created = created - " + QByteArray::number(lifetime + 60) +
                         " WHERE token_hash = '" + Sha256Hex(old).toLatin1() + "' RETURNING token_hash";
  ASSERT_EQ(Rows(*b, age.constData()).size(), 1);
  const auto bind = [&](const QString &session) {
    EXPECT_TRUE(b->Sr()->TrySendDuanxin_VerificationCode(u"Quirra"_s, KMobile, u"SubmitMP"_s, {}));
    return b->Sr()->SubmitMP(VerifyText(u"wang"_s, KMobile, b->LastCode(KMobile), session.toStdString().c_str()));
  };
  EXPECT_FALSE(bind(old));
  EXPECT_TRUE(bind(recent));
}

// While an account's phone check is open, another caller, from another address, with a
// code sent to its own number, cannot bind that number to the account: the text must
// carry the session of the login that opened the check.
TEST_P(ContractTest, OnlyTheLoginThatOpenedThePhoneCheckBindsANumber) {
  auto b = Start(AskingAgainAtOnce());
  AddUser(*b, u"wang"_s, u"pw"_s, {}, 20, true);
  AddUser(*b, u"mallory"_s, u"own"_s, {}, 20, true);
  const QString victim = LoginToken(*b, u"wang"_s, u"pw"_s, u"Quirra"_s);
  ASSERT_FALSE(victim.isEmpty());
  const QString own = u"13900139000"_s;
  const auto attacker = [&] { return b->SrFrom(u"127.0.0.2"_s); };
  ASSERT_EQ(attacker()->QueryClientIPCity(), u"127.0.0.2"_s);
  QString ownSession;
  {
    QString answer;
    QByteArray att;
    ASSERT_TRUE(attacker()->Login2022帐号(u"Quirra"_s, u"mallory"_s, u"own"_s, {}, {}, {}, answer, att));
    ownSession = TClientUser::CreateFromJosn(Answer(att)["ClientUser"]).PW;
  }
  // What the attacker can put where the session goes: none, its own login's, a made-up
  // one, the victim's password.
  const std::pair<const char *, std::optional<std::string>> tries[] = {
      {"no session", std::nullopt},
      {"a session of another account", ownSession.toStdString()},
      {"a made-up session", std::string(64, 'a')},
      {"the password", "pw"}};
  for (const auto &[what, session] : tries) {
    SCOPED_TRACE(what);
    ASSERT_TRUE(attacker()->TrySendDuanxin_VerificationCode(u"Quirra"_s, own, u"SubmitMP"_s, {}));
    EXPECT_FALSE(
        attacker()->SubmitMP(VerifyText(u"wang"_s, own, b->LastCode(own), session ? session->c_str() : nullptr)));
  }
  // The number opens no account, and the victim's tasks stay closed.
  int kind = -1, kind2 = -1;
  QByteArray att;
  ASSERT_TRUE(attacker()->TrySendDuanxin_VerificationCode(u"Quirra"_s, own, u"手机直登"_s, {}));
  EXPECT_FALSE(attacker()->Login2022手机(u"Quirra"_s, own, b->LastCode(own), {}, {}, {}, kind, kind2, att));
  EXPECT_EQ(kind, 4);
  EXPECT_THROW(b->Sr()->QueryInstInfos(u"wang"_s, victim, u"loc"_s), ESrFault);
  // The victim's own check, with its session, still binds its number.
  ASSERT_TRUE(b->Sr()->TrySendDuanxin_VerificationCode(u"Quirra"_s, KMobile, u"SubmitMP"_s, {}));
  EXPECT_TRUE(b->Sr()->SubmitMP(VerifyText(u"wang"_s, KMobile, b->LastCode(KMobile), victim.toStdString().c_str())));
  EXPECT_NO_THROW(b->Sr()->QueryInstInfos(u"wang"_s, victim, u"loc"_s));
}

// The waiver of the phone check belongs to the session its login made: a "Quirra" login
// holds back only its own session, and a restart keeps every session's waiver.
TEST_P(ContractTest, ThePhoneCheckWaiverStaysWithItsSessionAcrossARestart) {
  auto b = Start(AskingAgainAtOnce());
  AddUser(*b, u"wang"_s, u"pw"_s, {}, 20, true);
  AddUser(*b, u"li"_s, u"pw"_s, KMobile, 20, true);
  const QString other = LoginToken(*b, u"wang"_s, u"pw"_s);
  const QString quirra = LoginToken(*b, u"wang"_s, u"pw"_s, u"Quirra"_s);
  ASSERT_FALSE(other.isEmpty());
  ASSERT_FALSE(quirra.isEmpty());
  int kind = -1, kind2 = -1;
  QByteArray att;
  ASSERT_TRUE(b->Sr()->TrySendDuanxin_VerificationCode(u"Quirra"_s, KMobile, u"手机直登"_s, {}));
  ASSERT_TRUE(b->Sr()->Login2022手机(u"Quirra"_s, KMobile, b->LastCode(KMobile), u"loc"_s, {}, {}, kind, kind2, att));
  const QString byPhone = TClientUser::CreateFromJosn(Answer(att)["ClientUser"]).PW;
  for (int run = 0; run < 2; ++run) {
    SCOPED_TRACE(run == 0 ? "before the restart" : "after the restart");
    EXPECT_NO_THROW(b->Sr()->QueryInstInfos(u"wang"_s, other, u"loc"_s));
    EXPECT_THROW(b->Sr()->QueryInstInfos(u"wang"_s, quirra, u"loc"_s), ESrFault);
    EXPECT_NO_THROW(b->Sr()->QueryInstInfos(u"li"_s, byPhone, u"loc"_s));
    b->Restart();
  }
  // Logging out ends the waiving session: the password no longer rides on it.
  EXPECT_NO_THROW(b->Sr()->QueryInstInfos(u"wang"_s, u"pw"_s, u"loc"_s));
  b->Sr()->Logout(u"wang"_s, other, u"loc"_s);
  EXPECT_THROW(b->Sr()->QueryInstInfos(u"wang"_s, u"pw"_s, u"loc"_s), ESrFault);
}

// A session lasts its lifetime; one past it, and a phone code past its own, are cleared
// away when new ones are made, so the store holds only what can still prove something.
TEST_P(ContractTest, ExpiredSessionsAndCodesAreClearedAway) {
  auto b = Start(AskingAgainAtOnce());
  AddUser(*b, u"zhang"_s, u"pw"_s, KMobile);
  const qint64 now = QDateTime::currentSecsSinceEpoch();
  constexpr qint64 KDay = 86400;
  {
    TServiceStore store(b->DataFolder());
    store.AddSession(u"expired long ago"_s, u"zhang"_s, now - 400 * KDay, false);
    store.AddSession(u"just expired"_s, u"zhang"_s, now - 30 * KDay - 60, true);
    store.AddSession(u"still valid"_s, u"zhang"_s, now - 29 * KDay, false);
    store.AddSmsCode(u"13900139000"_s, u"手机直登"_s, u"expired"_s, now - 1);
    store.AddSmsCode(u"13900139001"_s, u"SubmitMP"_s, u"still valid"_s, now + 3600);
  }
  auto sessions = [&] { return Rows(*b, "SELECT token_hash FROM sessions ORDER BY created"); };
  auto codes = [&] { return Rows(*b, "SELECT code_hash FROM sms_codes ORDER BY expires DESC"); };
  ASSERT_EQ(sessions().size(), 3);
  const QString token = LoginToken(*b, u"zhang"_s, u"pw"_s);
  ASSERT_FALSE(token.isEmpty());
  EXPECT_EQ(sessions(), (QStringList{u"still valid"_s, Sha256Hex(token)}));
  ASSERT_EQ(codes().size(), 2);
  ASSERT_TRUE(b->Sr()->TrySendDuanxin_VerificationCode(u"品牌"_s, KMobile, u"手机直登"_s, {}));
  const QStringList left = codes();
  ASSERT_EQ(left.size(), 2);
  EXPECT_EQ(left[0], u"still valid"_s);
}

// A data folder of a version whose sessions had no waiver column, and whose outbox did
// not say until when a message is of use: opened, it gains the columns and keeps its
// accounts, sessions, tasks and messages.
TEST_P(ContractTest, AnEarlierDataFolderIsUpgradedWithItsData) {
  auto b = Start();
  AddUser(*b, u"zhang"_s, u"pw"_s);
  const QString token = LoginToken(*b, u"zhang"_s, u"pw"_s);
  ASSERT_FALSE(token.isEmpty());
  QString answer;
  ASSERT_TRUE(b->Sr()->NewInst(u"zhang"_s, token, u"loc"_s, u"甲"_s, true, u"新建任务"_s, SmallSchoolPayload(), answer));
  ASSERT_TRUE(b->Sr()->TrySendDuanxin_VerificationCode(u"品牌"_s, KMobile, u"手机直登"_s, {}));
  const QStringList messages = b->Admin().OutboxTexts(KMobile);
  const char *waiver = "SELECT name FROM pragma_table_info('sessions') WHERE name = 'phone_check_waived'";
  const char *liveUntil = "SELECT name FROM pragma_table_info('sms_outbox') WHERE name = 'live_until'";
  ASSERT_EQ(Rows(*b, waiver).size(), 1);
  ASSERT_EQ(Rows(*b, liveUntil).size(), 1);
  Rows(*b, "ALTER TABLE sessions DROP COLUMN phone_check_waived");
  Rows(*b, "ALTER TABLE sms_outbox DROP COLUMN live_until");
  ASSERT_TRUE(Rows(*b, waiver).isEmpty());
  ASSERT_TRUE(Rows(*b, liveUntil).isEmpty());
  b->Restart();
  EXPECT_EQ(Rows(*b, waiver).size(), 1);
  EXPECT_EQ(Rows(*b, liveUntil).size(), 1);
  EXPECT_EQ(b->Admin().OutboxTexts(KMobile), messages);
  EXPECT_TRUE(b->Sr()->TrySendDuanxin_VerificationCode(u"品牌"_s, KMobile, u"SubmitMP"_s, {}));
  EXPECT_EQ(Rows(*b, "SELECT token_hash FROM sessions"), QStringList{Sha256Hex(token)});
  std::vector<TInstInfo> infos;
  ASSERT_NO_THROW(infos = b->Sr()->QueryInstInfos(u"zhang"_s, token, u"loc"_s));
  ASSERT_EQ(infos.size(), 1u);
  EXPECT_EQ(infos[0].Name_, u"甲"_s);
}

TEST_P(ContractTest, RecoverySendsATemporaryPasswordThatMustBeReplaced) {
  auto b = Start(AskingAgainAtOnce());
  AddUser(*b, u"zhao"_s, u"old"_s, KMobile);
  QString code;
  int kind = -1;
  auto sendCode = [&](const QString &mobile) {
    ASSERT_TRUE(b->Sr()->TrySendDuanxin_VerificationCode(u"品牌"_s, mobile, u"账密找回"_s, u"XX市第一中学"_s));
  };
  const QString stranger = u"13900139000"_s;
  sendCode(stranger);
  EXPECT_FALSE(b->Sr()->RetrieveUCPW(u"品牌"_s, stranger, b->LastCode(stranger), code, kind));
  EXPECT_EQ(kind, 1);  // no account has the number
  sendCode(KMobile);
  EXPECT_FALSE(b->Sr()->RetrieveUCPW(u"品牌"_s, KMobile, u"12345"_s, code, kind));
  EXPECT_EQ(kind, 0);
  const QString smsCode = b->LastCode(KMobile);
  ASSERT_TRUE(b->Sr()->RetrieveUCPW(u"品牌"_s, KMobile, smsCode, code, kind));
  EXPECT_EQ(code, u"zhao"_s);

  // The temporary password reaches the number only, and differs on every recovery.
  auto temporaryOf = [&] {
    static const QRegularExpression re(u"临时密码([2-9a-z]{10})，"_s);
    const QRegularExpressionMatch m = re.match(b->Admin().OutboxTexts(KMobile).constLast());
    EXPECT_TRUE(m.hasMatch()) << b->Admin().OutboxTexts(KMobile).constLast().toStdString();
    return m.captured(1);
  };
  const QString temporary = temporaryOf();
  EXPECT_TRUE(LoginToken(*b, u"zhao"_s, u"old"_s).isEmpty());
  const QString token = LoginToken(*b, u"zhao"_s, temporary);
  ASSERT_FALSE(token.isEmpty());
  QString answer;
  QByteArray att;
  ASSERT_TRUE(b->Sr()->Login2022帐号(u"品牌"_s, u"zhao"_s, temporary, u"loc"_s, {}, {}, answer, att));
  EXPECT_TRUE(TClientUser::CreateFromJosn(Answer(att)["ClientUser"]).ForceChangePW);
  // Until it is replaced the tasks stay closed.
  for (const QString &pw : {token, temporary}) {
    try {
      b->Sr()->QueryInstInfos(u"zhao"_s, pw, u"loc"_s);
      ADD_FAILURE() << "tasks reached with the temporary password";
    } catch (const ESrFault &e) {
      EXPECT_TRUE(e.message().contains(u"设置新密码"_s)) << e.message().toStdString();
    }
  }
  b->Sr()->ChangePassword(u"zhao"_s, token, u"loc"_s, u" 新 密码 "_s);
  EXPECT_TRUE(LoginToken(*b, u"zhao"_s, temporary).isEmpty());
  ASSERT_TRUE(b->Sr()->Login2022帐号(u"品牌"_s, u"zhao"_s, u"新密码"_s, u"loc"_s, {}, {}, answer, att));
  EXPECT_FALSE(TClientUser::CreateFromJosn(Answer(att)["ClientUser"]).ForceChangePW);
  EXPECT_NO_THROW(b->Sr()->QueryInstInfos(u"zhao"_s, u"新 密码"_s, u"loc"_s));

  sendCode(KMobile);
  ASSERT_TRUE(b->Sr()->RetrieveUCPW(u"品牌"_s, KMobile, b->LastCode(KMobile), code, kind));
  EXPECT_NE(temporaryOf(), temporary);
}

TEST_P(ContractTest, AccountSettingsChangeThroughTheirOperations) {
  auto b = Start();
  AddUser(*b, u"sun"_s, u"pw"_s);
  auto user = [&](const QString &pw) {
    QString answer;
    QByteArray att;
    EXPECT_TRUE(b->Sr()->Login2022帐号({}, u"sun"_s, pw, u"loc"_s, {}, {}, answer, att));
    return TClientUser::CreateFromJosn(Answer(att)["ClientUser"]);
  };
  EXPECT_FALSE(user(u"pw"_s).自动加载最近任务);
  b->Sr()->LLIALSwitch(u"sun"_s, u"pw"_s, u"loc"_s);
  EXPECT_TRUE(user(u"pw"_s).自动加载最近任务);
  b->Sr()->任务存档存满处理方式Set(u"sun"_s, u"pw"_s, u"loc"_s, 0);
  EXPECT_EQ(user(u"pw"_s).任务存档存满处理方式, 0);
  EXPECT_THROW(b->Sr()->任务存档存满处理方式Set(u"sun"_s, u"pw"_s, u"loc"_s, 7), ESrFault);
  EXPECT_EQ(user(u"pw"_s).任务存档存满处理方式, 0);

  const QString token = user(u"pw"_s).PW;
  EXPECT_THROW(b->Sr()->ChangePassword(u"sun"_s, u"pw"_s, u"loc"_s, {}), ESrFault);
  b->Sr()->ChangePassword(u"sun"_s, u"pw"_s, u"loc"_s, u"新密码"_s);
  EXPECT_TRUE(LoginToken(*b, u"sun"_s, u"pw"_s).isEmpty());
  EXPECT_THROW(b->Sr()->QueryInstInfos(u"sun"_s, token, u"loc"_s), ESrFault);  // sessions end too
  EXPECT_EQ(user(u"新密码"_s).UserCode, u"sun"_s);

  b->Sr()->LeaveWord(u"sun"_s, u"新密码"_s, u"loc"_s, u"第一行\r\n第二行"_s);
  ASSERT_EQ(b->Admin().LeaveWordLog().size(), 1u);
  EXPECT_EQ(b->Admin().LeaveWordLog()[0].at(3), u"第一行\r\n第二行"_s);
}

INSTANTIATE_TEST_SUITE_P(Transports, ContractTest,
                         ::testing::Values(TTransportKind::InProc, TTransportKind::Loopback), TransportName);
