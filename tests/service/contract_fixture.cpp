#include "tests/service/contract_fixture.h"

#include <QFile>
#include <QRegularExpression>

#include "common/client_key.h"
#include "model/task_payload.h"
#include "shell/service_client.h"

using namespace Qt::StringLiterals;

TBackend::TBackend(TTransportKind kind, TBackendOptions options) : FKind(kind) {
  TLocalServiceOptions o;
  o.DataFolder = FDir.path();
  o.ClientKey = DefaultClientKey();
  o.SmsCodeLifetimeSeconds = options.SmsCodeLifetimeSeconds;
  o.MaxAttachmentBytes = options.MaxAttachmentBytes;
  FAdmin = std::make_shared<TLocalService>(o);
  if (kind == TTransportKind::InProc) {
    FTransport = NewInProcSrTransport(FAdmin);
    return;
  }
  FServer = std::make_unique<QProcess>();
  FServer->setProcessChannelMode(QProcess::SeparateChannels);
  FServer->start(QString::fromUtf8(ZO_SERVICE_EXE),
                 {u"--data"_s, FDir.path(), u"--listen"_s, u"127.0.0.1:0"_s, u"--sms-code-lifetime"_s,
                  QString::number(options.SmsCodeLifetimeSeconds), u"--max-payload"_s,
                  QString::number(options.MaxAttachmentBytes)});
  if (!FServer->waitForStarted(10000)) throw std::runtime_error("zo-service did not start");
  QByteArray line;
  while (!line.contains('\n') && FServer->waitForReadyRead(20000)) line += FServer->readAllStandardOutput();
  const QRegularExpressionMatch m = QRegularExpression(u"listening on (http://\\S+)"_s).match(QString::fromUtf8(line));
  if (!m.hasMatch())
    throw std::runtime_error("zo-service did not report its address: " + FServer->readAllStandardError().toStdString());
  FRoot = m.captured(1);
  FTransport = NewHttpSrTransport(IsrEndpoint(FRoot));
}

TBackend::~TBackend() {
  if (FServer) {
    FServer->kill();
    FServer->waitForFinished(5000);
  }
}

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
  jo["Remarks"] = "改过的任务";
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
