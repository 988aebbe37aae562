/*
 * Starts and stops the service the contract tests talk to, makes the callers they use and builds
 * the payloads they send. A backend opens a local service object over its temporary folder and
 * then sends calls either straight to that object or over HTTP to a child process started on the
 * same folder. The root address records which: it is empty in-process, and calls made under
 * another address choose their path by it. Closing ends the process before the objects, and
 * restarting is a close and an open over the folder, which lives as long as the backend.
 */
#include "tests/service/contract_fixture.h"

#include <QFile>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QUrl>

#include <curl/curl.h>

#include "common/client_key.h"
#include "model/task_payload.h"
#include "shell/isr.h"
#include "shell/service_client.h"

using namespace Qt::StringLiterals;

namespace contract_fixture {
namespace {

// Calls as another machine would make them, from a loopback address of its own.
class TFromAddress : public TSrTransport {
public:
  TFromAddress(std::shared_ptr<TLocalService> service, QString root, QString address)
      : FService(std::move(service)), FRoot(std::move(root)), FAddress(std::move(address)) {}
  TSrHttpReply Post(const QByteArray &soapAction, const QByteArray &contentType, const QByteArray &body) override {
    // An empty root means there is no socket: the service is called directly and told the caller's
    // address. FService is used only here, so it may be null when a root is given.
    if (FRoot.isEmpty()) {
      const TSoapExchange x = FService->HandleSoap(contentType, soapAction, body, FAddress);
      return TSrHttpReply{x.Status, x.ContentType, x.Body};
    }
    std::unique_ptr<CURL, decltype(&curl_easy_cleanup)> curl(curl_easy_init(), &curl_easy_cleanup);
    std::unique_ptr<curl_slist, decltype(&curl_slist_free_all)> headers(nullptr, &curl_slist_free_all);
    // An append returns the head of the list, so the old pointer is released first; otherwise
    // reset would free the list it had just been given. "Expect:" with no value stops libcurl from
    // adding that header to large bodies and waiting for a 100 reply.
    for (const QByteArray &h : {QByteArray("Content-Type: " + contentType),
                                QByteArray("SOAPAction: \"" + soapAction + '"'), QByteArray("Expect:")})
      headers.reset(curl_slist_append(headers.release(), h.constData()));
    const QByteArray url = IsrEndpoint(FRoot).toUtf8();
    const QByteArray bindTo = "host!" + FAddress.toUtf8();
    TSrHttpReply reply;
    CURL *c = curl.get();
    curl_easy_setopt(c, CURLOPT_URL, url.constData());
    curl_easy_setopt(c, CURLOPT_INTERFACE, bindTo.constData());
    // libcurl keeps this pointer without copying, so body must outlive the transfer. The explicit
    // size lets a body with zero bytes go out whole.
    curl_easy_setopt(c, CURLOPT_POSTFIELDS, body.constData());
    curl_easy_setopt(c, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(body.size()));
    curl_easy_setopt(c, CURLOPT_HTTPHEADER, headers.get());
    // Long enough for a crowd of checks on a slow machine; a hang is the test runner's to end.
    curl_easy_setopt(c, CURLOPT_TIMEOUT, 300L);
    // The unary plus turns the lambda into a plain function pointer, which a variadic call needs.
    // Returning anything but the full byte count would abort the transfer.
    curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, +[](char *data, size_t size, size_t n, void *out) {
      static_cast<QByteArray *>(out)->append(data, static_cast<qsizetype>(size * n));
      return size * n;
    });
    curl_easy_setopt(c, CURLOPT_WRITEDATA, &reply.Body);
    // Only a failed transfer throws. An HTTP error such as 413 or 500 comes back as an ordinary
    // reply with its status.
    if (curl_easy_perform(c) != CURLE_OK) throw ESrTransportError(u"no answer from the service"_s);
    long status = 0;
    char *type = nullptr;
    curl_easy_getinfo(c, CURLINFO_RESPONSE_CODE, &status);
    // The string belongs to the curl handle and is null when the reply had no such header, so it
    // is copied before the handle goes.
    curl_easy_getinfo(c, CURLINFO_CONTENT_TYPE, &type);
    reply.Status = static_cast<int>(status);
    reply.ContentType = type ? QByteArray(type) : QByteArray();
    return reply;
  }

private:
  std::shared_ptr<TLocalService> FService;
  QString FRoot;
  QString FAddress;
};

}  // namespace
}  // namespace contract_fixture

TBackend::TBackend(TTransportKind kind, TBackendOptions options) : FKind(kind), FOptions(std::move(options)) {
  Open();
}

TBackend::~TBackend() { Close(); }

// A Loopback service asks for any free port again, so Root(), Port() and references from Admin()
// or Transport() must be fetched anew afterwards.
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
  if (FKind == TTransportKind::InProc) o.TaskCheckProgram = FOptions.TaskCheckProgram;
  // Made for both kinds: in-process it serves the calls, with Loopback it stands beside the child
  // process so tests can look into the same folder.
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
  // Output may arrive in pieces, so it is gathered until a line ends. The 20 seconds bound each
  // wait for more output, not the whole loop.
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
    // A hard kill gives the service no chance to save on its way out. The wait keeps a following
    // Open from starting a second process while this one still runs.
    FServer->kill();
    FServer->waitForFinished(5000);
    FServer.reset();
  }
  FTransport.reset();
  FAdmin.reset();
}

// A limit left out of this table would still apply in-process, but zo-service would run with its
// own default, and the two transports would differ.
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
      {u"--password-hashes"_s, l.PasswordHashes},
      {u"--password-hash-wait-ms"_s, l.PasswordHashWaitMs},
      {u"--sessions-per-account"_s, l.SessionsPerAccount},
      {u"--guard-keys"_s, l.GuardKeys},
      {u"--task-check-wait-ms"_s, l.TaskCheckWaitMs},
  };
  QStringList args;
  // Zeros are passed too: a lifetime of 0 becomes "--sms-code-lifetime" "0", not an omitted flag.
  for (const auto &[flag, value] : settings) args << flag << QString::number(value);
  return args;
}

// Gives -1 in-process, where the root is empty.
int TBackend::Port() const { return QUrl(FRoot).port(); }

std::unique_ptr<ISr> TBackend::Sr() const { return GetISr(false, {}, FTransport); }

std::unique_ptr<ISr> TBackend::SrFrom(const QString &address) const {
  return GetISr(false, {}, std::make_shared<contract_fixture::TFromAddress>(FAdmin, FRoot, address));
}

// The root must not be empty, since there is no service object to fall back on.
std::unique_ptr<ISr> SrFromTo(const QString &root, const QString &address) {
  return GetISr(false, {}, std::make_shared<contract_fixture::TFromAddress>(nullptr, root, address));
}

QString TBackend::LastCode(const QString &mobile) const {
  const QStringList texts = FAdmin->OutboxTexts(mobile);
  if (texts.isEmpty()) return {};
  // Takes the first six digits in a row, so a brand holding six digits ahead of the code would be
  // returned instead. Empty when nothing matches.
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
  // An absent weight counts as 0, giving 1.5; a second pass gives 3.0, so repeated changes keep
  // yielding new documents.
  jo["班维权重"] = jo.value("班维权重", 0.0) + 1.5;
  return JsonToZipAttachment(jo);
}

QByteArray RemarkPayload(int chars, int seed) {
  nlohmann::ordered_json jo;
  QString error;
  if (!ZipAttachmentToJson(SmallSchoolPayload(), jo, error)) throw std::runtime_error("payload unreadable");
  QString remark(chars, Qt::Uninitialized);
  QRandomGenerator random(static_cast<quint32>(seed));
  // Values run from 0x4E00 to 0x9C1F, each one QChar and three bytes in UTF-8. A choice among
  // 20000 carries about 14.3 bits, which is why compression stops near 1.8 bytes each.
  for (QChar &c : remark) c = QChar(0x4E00 + static_cast<int>(random.bounded(20000)));
  jo["SS节次起止时间标签"] = remark.toStdString();
  return JsonToZipAttachment(jo);
}

void AddUser(TBackend &b, const QString &code, const QString &password, const QString &mobile, int capacity,
             bool forceSubmitMP) {
  QString error;
  // A fatal assertion returns from this function only; the calling test goes on with the failure
  // recorded.
  ASSERT_TRUE(b.Admin().AddAccount(TNewAccount{code, password, mobile, capacity, forceSubmitMP}, error))
      << error.toStdString();
}

std::string TransportName(const ::testing::TestParamInfo<TTransportKind> &info) {
  return info.param == TTransportKind::InProc ? "InProc" : "Loopback";
}

// An exception leaving a std::thread's function would call std::terminate, so both handlers turn
// it into a recorded failure.
void RunReporting(const char *what, const std::function<void()> &body) {
  try {
    body();
  } catch (const std::exception &e) {
    ADD_FAILURE() << what << " raised: " << e.what();
  } catch (...) {
    ADD_FAILURE() << what << " raised an exception";
  }
}

// inner is inserted unescaped, so tests can send markup, entities or unbalanced elements exactly
// as written.
QByteArray HandEnvelope(const QByteArray &operation, const QByteArray &inner) {
  return R"(<s:Envelope xmlns:s="http://schemas.xmlsoap.org/soap/envelope/"><s:Body><x:)" + operation +
         R"( xmlns:x="urn:srIntf-ISr">)" + inner + "</x:" + operation + "></s:Body></s:Envelope>";
}
