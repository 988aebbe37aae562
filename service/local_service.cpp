#include "service/local_service.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QMessageAuthenticationCode>
#include <QRegularExpression>
#include <QUrl>
#include <nlohmann/json.hpp>

#include "common/aes_text.h"
#include "common/text_utils.h"
#include "service/client_answers.h"
#include "service/local_service_impl.h"
#include "service/password_hash.h"
#include "service/soap_message.h"
#include "service/wsdl.h"

using namespace Qt::StringLiterals;

namespace local_service {
namespace {

const QString KBadCredentials = u"帐号或密码不正确，或登录已失效，请重新登录。"_s;
constexpr int KMaxCodeTries = 5;
constexpr qint64 KSubmitMpWindow = 15 * 60;  // seconds after a password login
constexpr qsizetype KMaxNoteChars = 64 * 1024;

bool IsSmsCode(const QString &vc) {
  static const QRegularExpression re(u"^[0-9]{6}$"_s);
  return re.match(vc).hasMatch();
}

QString CodeDigest(const QString &mobile, const QString &purpose, const QString &code) {
  return Sha256Hex(mobile + u'\n' + purpose + u'\n' + code);
}

TSoapExchange Fault(int status, bool client, const QString &message) {
  const TSoapHttpBody b = EncodeSoapFault(client, message);
  return TSoapExchange{status, b.ContentType, b.Body};
}

}  // namespace
}  // namespace local_service

bool IsMobileNumber(const QString &mp) {
  static const QRegularExpression re(u"^1[3-9][0-9]{9}$"_s);
  return re.match(mp).hasMatch();
}

TLocalService::TImpl::TImpl(TLocalServiceOptions options)
    : FOptions(std::move(options)), FStore(FOptions.DataFolder), FCacheKey(RandomBytes(32)) {}

qint64 TLocalService::TImpl::Now() { return QDateTime::currentSecsSinceEpoch(); }
qint64 TLocalService::TImpl::NowMs() { return QDateTime::currentMSecsSinceEpoch(); }

// Passwords are kept without ASCII spaces, as the login sends them.
bool TLocalService::TImpl::CheckPassword(const TAccountRow &a, const QString &entered) {
  const QString password = RemoveSpaces(entered);
  const QByteArray digest =
      QMessageAuthenticationCode::hash(a.PwHash.toUtf8() + '\n' + password.toUtf8(), FCacheKey, QCryptographicHash::Sha256);
  auto it = FVerified.find(a.Code);
  if (it != FVerified.end() && SecretEquals(it->second, digest)) return true;
  if (!VerifyPassword(password, a.PwHash)) return false;
  FVerified[a.Code] = digest;
  return true;
}

void TLocalService::TImpl::ForgetVerified(const QString &code) { FVerified.erase(code); }

TAccountRow TLocalService::TImpl::Authenticate(const TOpCall &c) {
  const QString code = c.In.Text(u"UserCode"_s);
  const QString pw = c.In.Text(u"PW"_s);
  std::optional<TAccountRow> a = FStore.FindAccount(code);
  if (!a || pw.isEmpty()) throw EServiceRefusal(local_service::KBadCredentials);
  const qint64 notBefore = Now() - qint64(FOptions.SessionLifetimeDays) * 86400;
  if (FStore.SessionValid(Sha256Hex(pw), code, notBefore)) return *a;
  if (!CheckPassword(*a, pw)) throw EServiceRefusal(local_service::KBadCredentials);
  return *a;
}

TAccountRow TLocalService::TImpl::AuthenticateForTasks(const TOpCall &c) {
  TAccountRow a = Authenticate(c);
  if (a.ForceSubmitMP)
    throw EServiceRefusal(u"此帐号须先完成手机验证才能使用排课任务，请重新登录并按提示验证手机号。"_s);
  if (a.MustChangePW)
    throw EServiceRefusal(u"此帐号的密码已被重置，须先设置新密码才能使用排课任务，请重新登录并按提示修改密码。"_s);
  return a;
}

QString TLocalService::TImpl::NewSession(const QString &code) {
  const QString token = NewSessionToken();
  FStore.AddSession(Sha256Hex(token), code, Now());
  return token;
}

QByteArray TLocalService::TImpl::LoginAttachment(const TAccountRow &a, const QString &brand, const QString &token) {
  return JsonToZipAttachment(LoginAnswer(a, brand, token));
}

bool TLocalService::TImpl::TakeCode(const QString &mobile, const QString &purpose, const QString &code) {
  const QString vc = code.trimmed();
  if (!IsMobileNumber(mobile) || !local_service::IsSmsCode(vc)) return false;
  return FStore.TakeSmsCode(mobile, purpose, local_service::CodeDigest(mobile, purpose, vc), Now(),
                            local_service::KMaxCodeTries);
}

QString TLocalService::TImpl::BrandOrOwn(const QString &brand) {
  return brand.isEmpty() ? QString::fromStdString(ServiceBrandInfo({})["NameCH"].get<std::string>()) : brand;
}

QString TLocalService::TImpl::WelcomeUrl() const {
  if (!FOptions.PublicRoot.isEmpty()) return FOptions.PublicRoot + u"/welcome.mht"_s;
  // In-process there is no server: the page lies in the data folder.
  const QString file = QDir(FOptions.DataFolder).absoluteFilePath(u"welcome.mht"_s);
  QFile f(file);
  const QByteArray page = WelcomePage();
  if (!f.exists() || f.size() != page.size()) {
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate)) f.write(page);
  }
  return QUrl::fromLocalFile(file).toString();
}

// ---- operations of the start-up and the login

void TLocalService::TImpl::TryQueryFirst(TOpCall &c) {
  const QString brand = c.In.Text(u"BrandName"_s);
  c.Out.Set(u"Attachment"_s,
            TSoapAttachment{JsonToZipAttachment(ClientConfiguration(brand, WelcomePage(), WelcomeUrl()))});
  c.Out.Set(u"return"_s, true);
}

void TLocalService::TImpl::QueryClientIPCity(TOpCall &c) {
  c.Out.Set(u"return"_s, c.Peer.isEmpty() ? u"本机"_s : c.Peer);
}

void TLocalService::TImpl::TrySendDuanxin_VerificationCode(TOpCall &c) {
  const QString mp = c.In.Text(u"MP"_s);
  const QString purpose = c.In.Text(u"Purpose"_s);
  static const QStringList purposes = {u"手机直登"_s, u"SubmitMP"_s, u"账密找回"_s};
  if (!IsMobileNumber(mp) || !purposes.contains(purpose)) {
    c.Out.Set(u"return"_s, false);
    return;
  }
  const QString code = NewSmsCode();
  const int lifetime = FOptions.SmsCodeLifetimeSeconds;
  FStore.AddSmsCode(mp, purpose, local_service::CodeDigest(mp, purpose, code), Now() + lifetime);
  FStore.AddOutboxMessage(mp,
                          u"【%1】您的验证码为%2，%3分钟内输入有效，请勿告诉他人。"_s
                              .arg(BrandOrOwn(c.In.Text(u"BrandName"_s)), code)
                              .arg((lifetime + 59) / 60),
                          Now());
  c.Out.Set(u"return"_s, true);
}

void TLocalService::TImpl::RetrieveUCPW(TOpCall &c) {
  const QString mp = c.In.Text(u"MP"_s);
  c.Out.Set(u"UserCode"_s, QString());
  c.Out.Set(u"return"_s, false);
  if (!TakeCode(mp, u"账密找回"_s, c.In.Text(u"VC"_s))) {
    c.Out.Set(u"Kind"_s, 0);
    return;
  }
  std::optional<TAccountRow> a = FStore.FindAccountByMobile(mp);
  if (!a) {
    c.Out.Set(u"Kind"_s, 1);
    return;
  }
  // A password of its own for every recovery, sent only to the proven number; it serves
  // to log in and set a new one, nothing else.
  const QString temporary = NewTemporaryPassword();
  TServiceStore::TTransaction t(FStore);
  FStore.SetPassword(a->Code, HashPassword(temporary));
  FStore.SetMustChangePW(a->Code, true);
  FStore.DeleteSessions(a->Code);
  FStore.AddOutboxMessage(mp,
                          u"【%1】您的帐号%2的密码已重置为临时密码%3，请用它登录后立即设置新密码。如非本人操作，请速联系客服。"_s
                              .arg(BrandOrOwn(c.In.Text(u"BrandName"_s)), a->Code, temporary),
                          Now());
  t.Commit();
  ForgetVerified(a->Code);
  c.Out.Set(u"UserCode"_s, a->Code);
  c.Out.Set(u"Kind"_s, 0);
  c.Out.Set(u"return"_s, true);
}

void TLocalService::TImpl::SubmitMP(TOpCall &c) {
  c.Out.Set(u"return"_s, false);
  nlohmann::ordered_json jo;
  try {
    const QString text = AesDecryptText(c.In.Text(u"VerifyText"_s), FOptions.ClientKey);
    jo = nlohmann::ordered_json::parse(text.toStdString());
  } catch (const std::exception &) {
    return;  // not a verification text of ours
  }
  if (!jo.is_object()) return;
  auto field = [&jo](const char *key) {
    auto it = jo.find(key);
    return it != jo.end() && it->is_string() ? QString::fromStdString(it->get<std::string>()) : QString();
  };
  const QString code = field("UserCode");
  const QString mp = field("MP");
  std::optional<TAccountRow> a = FStore.FindAccount(code);
  // The text names an account but proves nothing: only one that has just logged in
  // with its password and been asked to verify may bind a number.
  if (!a || a->MpPendingUntil < Now()) return;
  if (!TakeCode(mp, u"SubmitMP"_s, field("vcUserInputed"))) return;
  TServiceStore::TTransaction t(FStore);
  if (!FStore.SetMobile(code, mp)) return;  // another account has the number
  FStore.SetForceSubmitMP(code, false);
  FStore.SetMpPendingUntil(code, 0);
  t.Commit();
  c.Out.Set(u"return"_s, true);
}

void TLocalService::TImpl::Login2022帐号(TOpCall &c) {
  const QString code = c.In.Text(u"UserCode"_s);
  std::optional<TAccountRow> a = FStore.FindAccount(code);
  c.Out.Set(u"Attachment"_s, TSoapAttachment{});
  if (!a || !CheckPassword(*a, c.In.Text(u"PW"_s))) {
    c.Out.Set(u"Answer"_s, u"帐号或密码错误，请重新输入！"_s);
    c.Out.Set(u"return"_s, false);
    return;
  }
  if (a->ForceSubmitMP) FStore.SetMpPendingUntil(a->Code, Now() + local_service::KSubmitMpWindow);
  c.Out.Set(u"Attachment"_s, TSoapAttachment{LoginAttachment(*a, c.In.Text(u"BrandName"_s), NewSession(a->Code))});
  c.Out.Set(u"Answer"_s, QString());
  c.Out.Set(u"return"_s, true);
}

void TLocalService::TImpl::Login2022手机(TOpCall &c) {
  const QString mp = c.In.Text(u"MP"_s);
  c.Out.Set(u"Kind2"_s, 0);
  c.Out.Set(u"Attachment"_s, TSoapAttachment{});
  c.Out.Set(u"return"_s, false);
  if (!TakeCode(mp, u"手机直登"_s, c.In.Text(u"VC"_s))) {
    c.Out.Set(u"Kind"_s, 0);
    return;
  }
  std::optional<TAccountRow> a = FStore.FindAccountByMobile(mp);
  if (!a) {
    c.Out.Set(u"Kind"_s, 4);  // no account has the number: the account login may help
    return;
  }
  c.Out.Set(u"Attachment"_s, TSoapAttachment{LoginAttachment(*a, c.In.Text(u"BrandName"_s), NewSession(a->Code))});
  c.Out.Set(u"Kind"_s, 0);
  c.Out.Set(u"return"_s, true);
}

void TLocalService::TImpl::Logout(TOpCall &c) {
  Authenticate(c);
  FStore.DeleteSession(Sha256Hex(c.In.Text(u"PW"_s)));  // a session token ends; a password has none
}

void TLocalService::TImpl::ChangePassword(TOpCall &c) {
  const TAccountRow a = Authenticate(c);
  const QString pw = RemoveSpaces(c.In.Text(u"NewPW"_s));
  if (pw.isEmpty()) throw EServiceRefusal(u"新密码不能为空。"_s);
  if (pw.size() > 256) throw EServiceRefusal(u"新密码过长。"_s);
  TServiceStore::TTransaction t(FStore);
  FStore.SetPassword(a.Code, HashPassword(pw));
  FStore.SetMustChangePW(a.Code, false);
  FStore.DeleteSessions(a.Code);
  t.Commit();
  ForgetVerified(a.Code);
}

void TLocalService::TImpl::LeaveWord(TOpCall &c) {
  const TAccountRow a = Authenticate(c);
  const QString msg = c.In.Text(u"Message"_s);
  if (msg.size() > local_service::KMaxNoteChars) throw EServiceRefusal(u"留言过长。"_s);
  FStore.LogLeaveWord(a.Code, c.In.Text(u"CIPC"_s), msg, Now());
}

void TLocalService::TImpl::LLIALSwitch(TOpCall &c) {
  const TAccountRow a = Authenticate(c);
  FStore.SetAutoLoadLatest(a.Code, !a.AutoLoadLatest);
}

void TLocalService::TImpl::任务存档存满处理方式Set(TOpCall &c) {
  const TAccountRow a = Authenticate(c);
  const int mode = c.In.Int(u"Mode"_s);
  if (mode != 0 && mode != 1) throw EServiceRefusal(u"存档存满处理方式只能是 0 或 1。"_s);
  FStore.SetFullPolicy(a.Code, mode);
}

void TLocalService::TImpl::ExecInst(TOpCall &c) {
  const TAccountRow a = AuthenticateForTasks(c);
  const QString note = c.In.Text(u"Note"_s);
  const QString name = c.In.Text(u"InstName"_s);
  if (note.size() > local_service::KMaxNoteChars || name.size() > local_service::KMaxNoteChars)
    throw EServiceRefusal(u"记录过长。"_s);
  FStore.LogExecInst(a.Code, c.In.Text(u"CIPC"_s), name, note, Now());
}

const std::map<QString, TLocalService::TImpl::THandler> &TLocalService::TImpl::Handlers() {
  static const std::map<QString, THandler> table = {
      {u"TryQueryFirst"_s, &TImpl::TryQueryFirst},
      {u"QueryClientIPCity"_s, &TImpl::QueryClientIPCity},
      {u"TrySendDuanxin_VerificationCode"_s, &TImpl::TrySendDuanxin_VerificationCode},
      {u"RetrieveUCPW"_s, &TImpl::RetrieveUCPW},
      {u"SubmitMP"_s, &TImpl::SubmitMP},
      {u"Login2022帐号"_s, &TImpl::Login2022帐号},
      {u"Login2022手机"_s, &TImpl::Login2022手机},
      {u"Logout"_s, &TImpl::Logout},
      {u"ChangePassword"_s, &TImpl::ChangePassword},
      {u"LeaveWord"_s, &TImpl::LeaveWord},
      {u"LLIALSwitch"_s, &TImpl::LLIALSwitch},
      {u"任务存档存满处理方式Set"_s, &TImpl::任务存档存满处理方式Set},
      {u"QueryInstInfos"_s, &TImpl::QueryInstInfos},
      {u"NewInst"_s, &TImpl::NewInst},
      {u"NewInstNoStoraged"_s, &TImpl::NewInstNoStoraged},
      {u"LoadInst"_s, &TImpl::LoadInst},
      {u"LoadInstLatest"_s, &TImpl::LoadInstLatest},
      {u"SaveInst"_s, &TImpl::SaveInst},
      {u"MakeInstLiving"_s, &TImpl::MakeInstLiving},
      {u"CopyInst"_s, &TImpl::CopyInst},
      {u"DeleteInst"_s, &TImpl::DeleteInst},
      {u"ExecInst"_s, &TImpl::ExecInst},
  };
  return table;
}

// ---- the public face

TLocalService::TLocalService(TLocalServiceOptions options) : FImpl(std::make_unique<TImpl>(std::move(options))) {}
TLocalService::~TLocalService() = default;

const TLocalServiceOptions &TLocalService::Options() const { return FImpl->FOptions; }

void TLocalService::SetPublicRoot(const QString &root) {
  std::lock_guard<std::mutex> guard(FImpl->FLock);
  FImpl->FOptions.PublicRoot = root;
}

TSoapExchange TLocalService::HandleSoap(const QByteArray &contentType, const QByteArray &soapAction,
                                        const QByteArray &body, const QString &peer) {
  using local_service::Fault;
  if (body.size() > FImpl->FOptions.MaxAttachmentBytes + 1024 * 1024)
    return Fault(413, true, u"请求过大，已被拒绝。"_s);
  const TSoapOperation *op = nullptr;
  TSoapValues args;
  QString error;
  if (!DecodeSoapRequest(contentType, body, op, args, error)) return Fault(500, true, error);
  QByteArray action = soapAction.trimmed();
  if (action.size() >= 2 && action.startsWith('"') && action.endsWith('"')) action = action.mid(1, action.size() - 2);
  // The action names the operation the body names, sent as UTF-8 or percent-encoded.
  if (!action.isEmpty() && QUrl::fromPercentEncoding(action) != QString::fromUtf16(isr::KActionPrefix) + op->Name)
    return Fault(500, true, u"SOAPAction 与消息体中的操作 %1 不符。"_s.arg(op->Name));
  TOpCall call{args, {}, peer};
  try {
    std::lock_guard<std::mutex> guard(FImpl->FLock);
    (FImpl.get()->*TImpl::Handlers().at(op->Name))(call);
  } catch (const EServiceRefusal &e) {
    return Fault(500, true, e.message());
  } catch (const EZoFault &e) {
    return Fault(500, false, u"服务内部错误：%1"_s.arg(e.message()));
  } catch (const std::exception &e) {
    return Fault(500, false, u"服务内部错误：%1"_s.arg(QString::fromUtf8(e.what())));
  }
  const TSoapHttpBody b = EncodeSoapResponse(*op, call.Out);
  return TSoapExchange{200, b.ContentType, b.Body};
}

QByteArray TLocalService::Wsdl() const {
  const QString root = FImpl->FOptions.PublicRoot.isEmpty() ? u"http://127.0.0.1"_s : FImpl->FOptions.PublicRoot;
  return BuildIsrWsdl(root + QString::fromUtf16(isr::KSoapPath));
}

QByteArray TLocalService::WelcomePage() {
  static const QByteArray page = [] {
    QFile f(u":/service/welcome.mht"_s);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
  }();
  return page;
}

bool TLocalService::AddAccount(const TNewAccount &n, QString &error) {
  static const QRegularExpression codeRe(u"^[A-Za-z0-9_.@-]{1,64}$"_s);
  if (!codeRe.match(n.Code).hasMatch()) {
    error = u"帐号只能由 1 到 64 个字母、数字或 _ . @ - 组成。"_s;
    return false;
  }
  const QString password = RemoveSpaces(n.Password);
  if (password.isEmpty()) {
    error = u"密码不能为空（空格不计）。"_s;
    return false;
  }
  if (!n.Mobile.isEmpty() && !IsMobileNumber(n.Mobile)) {
    error = u"手机号“%1”格式不正确。"_s.arg(n.Mobile);
    return false;
  }
  TAccountRow a;
  a.Code = n.Code;
  a.PwHash = HashPassword(password);
  a.Mobile = n.Mobile;
  a.Capacity = n.Capacity;
  a.ForceSubmitMP = n.ForceSubmitMP;
  std::lock_guard<std::mutex> guard(FImpl->FLock);
  if (!FImpl->FStore.AddAccount(a)) {
    error = u"帐号“%1”或其手机号已被使用。"_s.arg(n.Code);
    return false;
  }
  return true;
}

int TLocalService::AccountCount() {
  std::lock_guard<std::mutex> guard(FImpl->FLock);
  return FImpl->FStore.AccountCount();
}

QStringList TLocalService::OutboxTexts(const QString &mobile) {
  std::lock_guard<std::mutex> guard(FImpl->FLock);
  QStringList r;
  for (const TSmsMessage &m : FImpl->FStore.Outbox(mobile)) r.append(m.Text);
  return r;
}

std::vector<QStringList> TLocalService::ExecInstLog() {
  std::lock_guard<std::mutex> guard(FImpl->FLock);
  std::vector<QStringList> r;
  for (const auto &row : FImpl->FStore.ExecInstLog()) r.push_back({row.Code, row.Cipc, row.Subject, row.Text});
  return r;
}

std::vector<QStringList> TLocalService::LeaveWordLog() {
  std::lock_guard<std::mutex> guard(FImpl->FLock);
  std::vector<QStringList> r;
  for (const auto &row : FImpl->FStore.LeaveWordLog()) r.push_back({row.Code, row.Cipc, row.Subject, row.Text});
  return r;
}
