// zo-make-culi FILE: gives the client settings file FILE the brand of the local service,
// keeping every other value in it (the remembered login of earlier runs).
#include <QCoreApplication>
#include <cstdio>
#include <nlohmann/json.hpp>

#include "common/aes_text.h"
#include "common/client_key.h"
#include "platform/ini_file.h"
#include "service/client_answers.h"

using namespace Qt::StringLiterals;

int main(int argc, char **argv) {
  QCoreApplication app(argc, argv);
  const QStringList args = app.arguments();
  if (args.size() != 2) {
    std::fprintf(stderr, "usage: zo-make-culi FILE\n");
    return 1;
  }
  const QString brand = QString::fromStdString(ServiceBrandInfo(QString())["NameCH"].get<std::string>());
  TIniFile ini(args[1]);
  const QString key = u"Brand"_s;
  try {
    if (ini.ValueExists(key, key) && AesDecryptTextOrEmpty(ini.ReadString(key, key), DefaultClientKey()) == brand)
      return 0;
  } catch (const EZoFault &) {
    // not a value of ours: written anew below
  }
  QString error;
  if (!ini.WriteString(key, key, AesEncryptText(brand, DefaultClientKey()), &error)) {
    std::fprintf(stderr, "%s\n", error.toLocal8Bit().constData());
    return 1;
  }
  return 0;
}
