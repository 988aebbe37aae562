#include "tests/shell/start_fixture.h"

#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QWidget>

#include "common/aes_text.h"
#include "common/client_key.h"
#include "common/uc_books.h"
#include "shell/client_globals.h"
#include "shell/client_settings.h"
#include "shell/login_dialog.h"
#include "shell/main_form.h"
#include "platform/single_instance.h"
#include "shell/service_client.h"

using namespace Qt::StringLiterals;

namespace start_fixture {
namespace {

void ResetGlobals() {
  CloseClientSettings();
  GBaseFolder.clear();
  GAppName.clear();
  GExeFileName.clear();
  GBrandInfo = TBrandInfo{};
  GServiceQQ1.clear();
  GServiceQQ2.clear();
  GClientUser = TClientUser{};
  GUserCode.clear();
  GPassword.clear();
  GClientIPCity.clear();
  GServiceContact.clear();
  GUcBooks.reset();
  SetServiceAddress({});
}

}  // namespace
}  // namespace start_fixture

void TStartFixture::SetUp() {
  ASSERT_TRUE(FDir.isValid());
  FBase = FDir.path() + u'/';
  start_fixture::ResetGlobals();
  GBaseFolder = FBase;
  GAppName = u"zopk"_s;
  SetServiceAddress(TServiceAddress{QString(), DataFolder()});
  TLocalServiceOptions o;
  o.DataFolder = DataFolder();
  o.ClientKey = DefaultClientKey();
  FAdmin = std::make_unique<TLocalService>(o);
  GBrandInfo.NameCH = u"测试品牌"_s;
  GBrandInfo.YunpianEnabled = true;
  GClientIPCity = u"本机"_s;
}

void TStartFixture::TearDown() {
  for (QWidget *w : QApplication::topLevelWidgets()) w->close();
  start_fixture::ResetGlobals();
  FAdmin.reset();
}

void TStartFixture::WriteCuli(const QString &brand) {
  WriteCuliText("[Brand]\r\nBrand=" + AesEncryptText(brand, DefaultClientKey()).toLatin1() + "\r\n");
  ASSERT_TRUE(LoadClientSettings());
}

void TStartFixture::WriteCuliText(const QByteArray &text) {
  QFile f(FBase + u"zopk.culi"_s);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(text);
}

QByteArray TStartFixture::CuliText() const {
  QFile f(FBase + u"zopk.culi"_s);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QString TStartFixture::DataFolder() const { return FBase + u"service-data"_s; }

void TStartFixture::AddUser(const QString &code, const QString &password, const QString &mobile, bool forceSubmitMP) {
  QString error;
  ASSERT_TRUE(FAdmin->AddAccount(TNewAccount{code, password, mobile, 20, forceSubmitMP}, error)) << error.toStdString();
}

QString TStartFixture::LastCode(const QString &mobile) const {
  const QStringList texts = FAdmin->OutboxTexts(mobile);
  if (texts.isEmpty()) return {};
  return QRegularExpression(u"[0-9]{6}"_s).match(texts.back()).captured(0);
}

int TStartFixture::OutboxCount(const QString &mobile) const {
  return static_cast<int>(FAdmin->OutboxTexts(mobile).size());
}

TStartupOptions TStartFixture::ProgramOptions() const {
  TStartupOptions o;
  o.ExeFile = FBase + u"zopk"_s;
  o.BaseFolder = FBase;
  o.LockFolder = FBase + u"locks"_s;
  return o;
}

TStartupOutcome TStartFixture::StartAndLogIn(const TStartupOptions &options, const QString &code,
                                             const QString &password) {
  TStartupOutcome out;
  DriveModalOf<TfmLogin2022>([&] { out = RunStartupSequence(options); },
                             [&](TfmLogin2022 *login) {
                               login->TabPager->setCurrentIndex(1);
                               login->edUserCode->setText(code);
                               login->edPassword->setText(password);
                               login->btnOK->click();
                             });
  return out;
}

int VisibleTopLevels() {
  int n = 0;
  for (QWidget *w : QApplication::topLevelWidgets())
    if (w->isVisible()) ++n;
  return n;
}
