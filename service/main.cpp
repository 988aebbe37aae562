// zo-service: the local service as its own program.
//   zo-service --data DIR [--listen 127.0.0.1:PORT] [--sms-code-lifetime SECONDS] [--max-payload BYTES]
//   zo-service --data DIR --add-user CODE [--mobile NUMBER] [--capacity N] [--force-submit-mp]
//   zo-service --data DIR --count-accounts
// Passwords are read from standard input (one line), never from the command line.
#include <QCoreApplication>
#include <QStringList>
#include <QTextStream>
#include <cstdio>
#include <iostream>
#include <string>

#include "common/client_key.h"
#include "service/http_server.h"
#include "service/local_service.h"
#include "service/service_store.h"

using namespace Qt::StringLiterals;

namespace {

int Fail(const QString &message) {
  std::fprintf(stderr, "zo-service: %s\n", message.toUtf8().constData());
  return 1;
}

QString ReadSecretLine() {
  std::string line;
  std::getline(std::cin, line);
  QString s = QString::fromStdString(line);
  while (s.endsWith(u'\r') || s.endsWith(u'\n')) s.chop(1);
  return s;
}

bool IntOption(const QString &text, int lo, int hi, int &value) {
  bool ok = false;
  value = text.toInt(&ok);
  return ok && value >= lo && value <= hi;
}

}  // namespace

int main(int argc, char **argv) {
  QCoreApplication app(argc, argv);
  const QStringList args = app.arguments().mid(1);
  QString data, listen = u"127.0.0.1:8023"_s, addUser, mobile;
  bool countAccounts = false, forceSubmit = false;
  int capacity = 20;
  TLocalServiceOptions options;
  options.ClientKey = DefaultClientKey();
  for (int i = 0; i < args.size(); ++i) {
    const QString &a = args[i];
    const bool hasValue = i + 1 < args.size();
    int n = 0;
    if (a == u"--data"_s && hasValue) data = args[++i];
    else if (a == u"--listen"_s && hasValue) listen = args[++i];
    else if (a == u"--add-user"_s && hasValue) addUser = args[++i];
    else if (a == u"--mobile"_s && hasValue) mobile = args[++i];
    else if (a == u"--capacity"_s && hasValue && IntOption(args[i + 1], -1, 100000, n)) capacity = n, ++i;
    else if (a == u"--sms-code-lifetime"_s && hasValue && IntOption(args[i + 1], 0, 86400, n))
      options.SmsCodeLifetimeSeconds = n, ++i;
    else if (a == u"--max-payload"_s && hasValue && IntOption(args[i + 1], 1024, 1 << 30, n))
      options.MaxAttachmentBytes = n, ++i;
    else if (a == u"--force-submit-mp"_s) forceSubmit = true;
    else if (a == u"--count-accounts"_s) countAccounts = true;
    else return Fail(u"不认识的参数或缺少取值：%1"_s.arg(a));
  }
  if (data.isEmpty()) return Fail(u"请用 --data 指定服务数据文件夹。"_s);
  options.DataFolder = data;
  try {
    TLocalService service(options);
    if (!addUser.isEmpty()) {
      const QString password = ReadSecretLine();
      QString error;
      if (!service.AddAccount(TNewAccount{addUser, password, mobile, capacity, forceSubmit}, error)) return Fail(error);
      std::printf("account %s created\n", addUser.toUtf8().constData());
      return 0;
    }
    if (countAccounts) {
      std::printf("%d\n", service.AccountCount());
      return 0;
    }
    const qsizetype colon = listen.lastIndexOf(u':');
    int port = 0;
    if (colon <= 0 || !IntOption(listen.mid(colon + 1), 0, 65535, port))
      return Fail(u"--listen 应为 地址:端口，如 127.0.0.1:8023。"_s);
    TSoapHttpServer server(service);
    QString error;
    if (!server.Bind(listen.left(colon), port, error)) return Fail(error);
    std::printf("zo-service listening on %s\n", server.Root().toUtf8().constData());
    std::fflush(stdout);
    return server.Serve() ? 0 : Fail(u"服务意外停止。"_s);
  } catch (const EZoFault &e) {
    return Fail(e.message());
  }
}
