#include "tests/service/contract_fixture.h"

#include <QFile>
#include <QRegularExpression>
#include <QUrl>

#include "common/client_key.h"
#include "model/task_payload.h"
#include "shell/service_client.h"

using namespace Qt::StringLiterals;

TBackend::TBackend(TTransportKind kind, TBackendOptions options) : FKind(kind), FOptions(std::move(options)) {
  Open();
}

TBackend::~TBackend() { Close(); }

void TBackend::Restart() {
  Close();
  Open();
}

void TBackend::Open() {
  TLocalServiceOptions o;
  o.DataFolder = FDir.path();
  o.ClientKey = DefaultClientKey();
  o.SmsCodeLifetimeSeconds = FOptions.SmsCodeLifetimeSeconds;
  o.MaxAttachmentBytes = FOptions.MaxAttachmentBytes;
  o.MaxInflatedBytes = FOptions.MaxInflatedBytes;
  o.Limits = FOptions.Limits;
  FAdmin = std::make_shared<TLocalService>(o);
  if (FKind == TTransportKind::InProc) {
    FTransport = NewInProcSrTransport(FAdmin);
    return;
  }
  FServer = std::make_unique<QProcess>();
  FServer->setProcessChannelMode(QProcess::SeparateChannels);
  FServer->start(QString::fromUtf8(ZO_SERVICE_EXE),
                 QStringList{u"--data"_s, FDir.path(), u"--listen"_s, u"127.0.0.1:0"_s} + ServiceArguments(FOptions) +
                     FOptions.ServerArguments);
  if (!FServer->waitForStarted(10000)) throw std::runtime_error("zo-service did not start");
  QByteArray line;
  while (!line.contains('\n') && FServer->waitForReadyRead(20000)) line += FServer->readAllStandardOutput();
  const QRegularExpressionMatch m = QRegularExpression(u"listening on (http://\\S+)"_s).match(QString::fromUtf8(line));
  if (!m.hasMatch())
    throw std::runtime_error("zo-service did not report its address: " + FServer->readAllStandardError().toStdString());
  FRoot = m.captured(1);
  FTransport = NewHttpSrTransport(IsrEndpoint(FRoot));
}

void TBackend::Close() {
  if (FServer) {
    FServer->kill();
    FServer->waitForFinished(5000);
    FServer.reset();
  }
  FTransport.reset();
  FAdmin.reset();
}

QStringList ServiceArguments(const TBackendOptions &options) {
  const TServiceLimits &l = options.Limits;
  const std::pair<QString, qint64> settings[] = {
      {u"--sms-code-lifetime"_s, options.SmsCodeLifetimeSeconds},
      {u"--max-payload"_s, options.MaxAttachmentBytes},
      {u"--max-inflated"_s, options.MaxInflatedBytes},
      {u"--sms-resend-seconds"_s, l.SmsResendSeconds},
      {u"--sms-per-number-hour"_s, l.SmsPerNumberPerHour},
      {u"--sms-per-address-hour"_s, l.SmsPerAddressPerHour},
      {u"--code-failures-hour"_s, l.CodeFailuresPerHour},
      {u"--code-lock-seconds"_s, l.CodeLockSeconds},
      {u"--login-free-failures-account"_s, l.LoginFreeFailuresPerAccount},
      {u"--login-free-failures-address"_s, l.LoginFreeFailuresPerAddress},
      {u"--login-delay-seconds"_s, l.LoginDelaySeconds},
      {u"--login-max-delay-seconds"_s, l.LoginMaxDelaySeconds},
      {u"--login-failures-account"_s, l.LoginFailuresPerAccount},
      {u"--login-failures-address"_s, l.LoginFailuresPerAddress},
      {u"--login-window-seconds"_s, l.LoginWindowSeconds},
      {u"--login-lock-seconds"_s, l.LoginLockSeconds},
      {u"--outbox-keep-seconds"_s, l.OutboxKeepSeconds},
      {u"--outbox-max"_s, l.OutboxMaxMessages},
  };
  QStringList args;
  for (const auto &[flag, value] : settings) args << flag << QString::number(value);
  return args;
}

int TBackend::Port() const { return QUrl(FRoot).port(); }

std::unique_ptr<ISr> TBackend::Sr() const { return GetISr(false, {}, FTransport); }

QString TBackend::LastCode(const QString &mobile) const {
  const QStringList texts = FAdmin->OutboxTexts(mobile);
  if (texts.isEmpty()) return {};
  return QRegularExpression(u"[0-9]{6}"_s).match(texts.back()).captured(0);
}

QByteArray SmallSchoolPayload() {
  QFile f(QString::fromUtf8(ZO_ENGINE_FIXTURES) + u"/small_school_2w.json"_s);
  if (!f.open(QIODevice::ReadOnly)) throw std::runtime_error("fixture missing");
  return JsonToZipAttachment(nlohmann::ordered_json::parse(f.readAll().toStdString()));
}

QByteArray ChangedPayload(const QByteArray &payload) {
  nlohmann::ordered_json jo;
  QString error;
  if (!ZipAttachmentToJson(payload, jo, error)) throw std::runtime_error("payload unreadable");
  jo["班维权重"] = jo.value("班维权重", 0.0) + 1.5;
  return JsonToZipAttachment(jo);
}

void ContractTest::AddUser(TBackend &b, const QString &code, const QString &password, const QString &mobile,
                           int capacity, bool forceSubmitMP) {
  QString error;
  ASSERT_TRUE(b.Admin().AddAccount(TNewAccount{code, password, mobile, capacity, forceSubmitMP}, error))
      << error.toStdString();
}

std::string TransportName(const ::testing::TestParamInfo<TTransportKind> &info) {
  return info.param == TTransportKind::InProc ? "InProc" : "Loopback";
}

QByteArray HandEnvelope(const QByteArray &operation, const QByteArray &inner) {
  return R"(<s:Envelope xmlns:s="http://schemas.xmlsoap.org/soap/envelope/"><s:Body><x:)" + operation +
         R"( xmlns:x="urn:srIntf-ISr">)" + inner + "</x:" + operation + "></s:Body></s:Envelope>";
}
