// The start-up sequence: one instance at a time, the configuration, a new program taken
// only when it is proven, the welcome page, and the way to the main window through the
// login. Configurations and downloads come from the test where a case needs them;
// otherwise the local service inside the program answers.
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QProgressBar>
#include <QPushButton>
#include <QTabWidget>
#include <nlohmann/json.hpp>
#include <sys/stat.h>

#include <ios>

#include "common/aes_text.h"
#include "common/basic_utils.h"
#include "common/client_key.h"
#include "platform/single_instance.h"
#include "service/local_service.h"
#include "shell/client_globals.h"
#include "shell/client_settings.h"
#include "shell/doing_form.h"
#include "shell/login_dialog.h"
#include "shell/main_form.h"
#include "shell/service_client.h"
#include "shell/startup.h"
#include "tests/common/ed25519_test_key.h"
#include "tests/shell/start_fixture.h"
#include "tests/ui_support/ui_test_helpers.h"

using namespace Qt::StringLiterals;
using ojson = nlohmann::ordered_json;

namespace startup_test {
namespace {

const QByteArray KOldExe = "old program";
const QByteArray KNewExe = "new program, version 9";

QByteArray Read(const QString &name) {
  QFile f(name);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void Write(const QString &name, const QByteArray &bytes) {
  QFile f(name);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(bytes);
}

std::string Sha256(const QByteArray &b) {
  return QCryptographicHash::hash(b, QCryptographicHash::Sha256).toHex().toUpper().toStdString();
}

QString RunningVersion() {
  TFileInfo info;
  TryGetFileInfo(u"/proc/self/exe"_s, info);
  return info.FileVersion;
}

}  // namespace
}  // namespace startup_test

class StartupSequence : public TStartFixture {
protected:
  void SetUp() override {
    TStartFixture::SetUp();
    startup_test::Write(FBase + u"zopk"_s, startup_test::KOldExe);
    QFile::setPermissions(FBase + u"zopk"_s, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    FPrevious = SetUrlDownloader([this](const QString &url, const QString &file, const TDownloadProgress &progress,
                                        QString &error) {
      FDownloads.append(url);
      if (FDownloadBody.isNull()) {
        error = u"unreachable"_s;
        return false;
      }
      progress(FDownloadBody.size(), FDownloadBody.size());
      QFile f(file);
      if (!f.open(QIODevice::WriteOnly)) return false;
      f.write(FDownloadBody);
      return true;
    });
  }
  void TearDown() override {
    SetUrlDownloader(FPrevious);
    TStartFixture::TearDown();
  }

  TStartupOptions Options() {
    TStartupOptions o = ProgramOptions();
    o.Arguments = {u"--base"_s, FBase};
    o.UpdatePublicKey = FKey.PublicKey();
    o.QueryConfiguration = [this](const QString &brand, ojson &cfg, QString &) {
      FBrandAsked = brand;
      cfg = FConfig;
      return true;
    };
    o.ReplaceProcess = [this](const QString &program, const QStringList &args, QString &) {
      FReplacedBy = program;
      FReplacedArgs = args;
      return true;
    };
    o.ShowLogin = [this](QWidget *) {
      ++FLogins;
      return false;
    };
    return o;
  }

  // An announcement of the new program that passes every check.
  ojson Announcement() const {
    return {{"ClientExeLegalVersion", "9.9.9"},
            {"ClientExeDownloadURL", "https://update.example.org/zopk"},
            {"ClientExeSHA256", startup_test::Sha256(startup_test::KNewExe)},
            {"ClientExeSignature", FKey.Sign(startup_test::KNewExe).toBase64().toStdString()},
            {"BrandInfo", {{"NameCH", "测试品牌"}}}};
  }

  TEd25519TestKey FKey;
  ojson FConfig = {{"BrandInfo", {{"NameCH", "测试品牌"}}}};
  QByteArray FDownloadBody;  // null: downloads fail
  QStringList FDownloads;
  QString FBrandAsked;
  QString FReplacedBy;
  QStringList FReplacedArgs;
  int FLogins = 0;
  TUrlDownloader FPrevious;
};

TEST_F(StartupSequence, ASecondInstanceIsRefusedUntilTheFirstHasEnded) {
  for (const bool killed : {true, false}) {
    SCOPED_TRACE(killed ? "killed" : "ended");
    QProcess holder;
    holder.start(QString::fromUtf8(ZO_LOCK_HOLDER), {u"zopk"_s, FBase + u"locks"_s});
    ASSERT_TRUE(holder.waitForStarted());
    ASSERT_TRUE(holder.waitForReadyRead(10000));
    ASSERT_EQ(holder.readLine().trimmed(), "held");

    TStartupOutcome out = RunStartupSequence(Options());
    EXPECT_FALSE(out.Started);
    EXPECT_NE(out.ExitCode, 0);
    const TNotice n = FNotes.Single();
    EXPECT_EQ(n.Kind, TNotifyKind::Error);
    EXPECT_EQ(n.Caption, u"错误"_s);
    EXPECT_EQ(n.Text, u"zopk已有运行实例!"_s);
    EXPECT_EQ(VisibleTopLevels(), 0);
    EXPECT_EQ(FLogins, 0);
    FNotes.Clear();

    if (killed) holder.kill();
    else holder.closeWriteChannel();
    ASSERT_TRUE(holder.waitForFinished(10000));
    TInstanceLock free(u"zopk"_s, FBase + u"locks"_s);
    EXPECT_TRUE(free.Held());
  }
}

TEST_F(StartupSequence, WithoutTheSettingsFileNothingStarts) {
  TStartupOutcome out = RunStartupSequence(Options());
  EXPECT_NE(out.ExitCode, 0);
  EXPECT_EQ(FNotes.Single().Text, u"CULI丢失！！ Error!"_s);
  EXPECT_TRUE(FBrandAsked.isNull());
  EXPECT_EQ(VisibleTopLevels(), 0);
}

TEST_F(StartupSequence, TheConfigurationIsAskedForTheBrandOfTheSettingsFile) {
  struct TCase {
    QByteArray Culi;
    QString Brand;
  };
  const TCase cases[] = {
      {"[Brand]\r\nBrand=" + AesEncryptText(u"某品牌"_s, DefaultClientKey()).toLatin1() + "\r\n", u"某品牌"_s},
      {"[Remember]\r\n", QString()},
  };
  for (const TCase &c : cases) {
    WriteCuliText(c.Culi);
    FBrandAsked = u"not asked"_s;
    RunStartupSequence(Options());
    EXPECT_EQ(FBrandAsked, c.Brand);
  }
  EXPECT_EQ(FLogins, 2);
}

TEST_F(StartupSequence, AConfigurationThatDoesNotComeEndsWithAMessage) {
  WriteCuli(u"某品牌"_s);
  TStartupOptions o = Options();
  o.QueryConfiguration = [](const QString &, ojson &, QString &error) {
    error = u"服务拒绝"_s;
    return false;
  };
  EXPECT_NE(RunStartupSequence(o).ExitCode, 0);
  EXPECT_EQ(FNotes.Single().Kind, TNotifyKind::Error);
  EXPECT_TRUE(FNotes.Single().Text.contains(u"服务拒绝"_s));
  FNotes.Clear();
  o.QueryConfiguration = [](const QString &, ojson &, QString &) -> bool { throw ESrTransportError(u"连不上"_s); };
  EXPECT_NE(RunStartupSequence(o).ExitCode, 0);
  EXPECT_TRUE(FNotes.Single().Text.contains(u"连不上"_s));
  EXPECT_EQ(FLogins, 0);
}

TEST_F(StartupSequence, AnAnnouncedProgramIsRefusedUnlessItIsProven) {
  WriteCuli();
  const TEd25519TestKey stranger;
  struct TCase {
    const char *What;
    const char *Key;
    std::string Value;     // empty: key removed
    bool Downloaded;       // the refusal comes after the download
  };
  const TCase cases[] = {
      {"plain http", "ClientExeDownloadURL", "http://update.example.org/zopk", false},
      {"no address", "ClientExeDownloadURL", "", false},
      {"digest missing", "ClientExeSHA256", "", false},
      {"digest malformed", "ClientExeSHA256", "xyz", false},
      {"signature missing", "ClientExeSignature", "", false},
      {"signature not base64", "ClientExeSignature", "!!!", false},
      {"digest of other bytes", "ClientExeSHA256", startup_test::Sha256("other"), true},
      {"signed by another key", "ClientExeSignature", stranger.Sign(startup_test::KNewExe).toBase64().toStdString(), true},
      {"signature of other bytes", "ClientExeSignature", FKey.Sign("other").toBase64().toStdString(), true},
  };
  for (const TCase &c : cases) {
    SCOPED_TRACE(c.What);
    FConfig = Announcement();
    if (c.Value.empty()) FConfig.erase(c.Key);
    else FConfig[c.Key] = c.Value;
    FDownloadBody = startup_test::KNewExe;
    FDownloads.clear();
    TStartupOptions o = Options();
    o.SelfUpdate = true;
    TStartupOutcome out = RunStartupSequence(o);
    EXPECT_FALSE(out.Started);
    EXPECT_NE(out.ExitCode, 0);
    EXPECT_EQ(FDownloads.size(), c.Downloaded ? 1 : 0);
    ASSERT_FALSE(FNotes.Notices.empty());
    EXPECT_EQ(FNotes.Notices.back().Kind, TNotifyKind::Error);
    EXPECT_EQ(FNotes.Notices.back().Caption, u"错误"_s);
    EXPECT_TRUE(FNotes.Notices.back().Text.startsWith(u"程序更新被拒绝"_s)) << FNotes.Notices.back().Text.toStdString();
    EXPECT_TRUE(FReplacedBy.isEmpty());
    EXPECT_EQ(startup_test::Read(FBase + u"zopk"_s), startup_test::KOldExe);
    EXPECT_FALSE(QFile::exists(FBase + u"VxExeShouldBe"_s));
    EXPECT_EQ(FLogins, 0);
    EXPECT_EQ(VisibleTopLevels(), 0);
    FNotes.Clear();
  }
  // A download that fails.
  FConfig = Announcement();
  FDownloadBody = QByteArray();
  TStartupOptions o = Options();
  o.SelfUpdate = true;
  EXPECT_NE(RunStartupSequence(o).ExitCode, 0);
  EXPECT_EQ(FNotes.Single().Text, u"ESD获取失败!请重新尝试！"_s);
  EXPECT_TRUE(FReplacedBy.isEmpty());
  EXPECT_EQ(startup_test::Read(FBase + u"zopk"_s), startup_test::KOldExe);
}

TEST_F(StartupSequence, AProvenProgramReplacesTheExecutableAndTakesOver) {
  WriteCuli();
  FConfig = Announcement();
  FConfig["ClientExeSHA256"] = QString::fromStdString(startup_test::Sha256(startup_test::KNewExe)).toLower().toStdString();
  FDownloadBody = startup_test::KNewExe;
  TStartupOptions o = Options();
  o.SelfUpdate = true;
  TStartupOutcome out = RunStartupSequence(o);
  EXPECT_TRUE(FNotes.Notices.empty()) << FNotes.Texts().join(u'|').toStdString();
  EXPECT_FALSE(out.Started);
  EXPECT_EQ(out.ExitCode, 0);
  EXPECT_EQ(FDownloads, QStringList{u"https://update.example.org/zopk"_s});
  EXPECT_EQ(FReplacedBy, FBase + u"zopk"_s);
  EXPECT_EQ(FReplacedArgs, (QStringList{u"--base"_s, FBase}));
  EXPECT_EQ(startup_test::Read(FBase + u"zopk"_s), startup_test::KNewExe);
  EXPECT_TRUE(QFile::permissions(FBase + u"zopk"_s) & QFileDevice::ExeOwner);
  EXPECT_FALSE(QFile::exists(FBase + u"VxExeShouldBe"_s));
  EXPECT_EQ(FLogins, 0);
}

TEST_F(StartupSequence, NoUpdateStartsWithoutAnAnnouncedOtherVersion) {
  WriteCuli();
  struct TCase {
    const char *What;
    const char *Version;  // nullptr: key absent
    bool SelfUpdate;
  };
  const std::string running = startup_test::RunningVersion().toStdString();
  const TCase cases[] = {
      {"version missing", nullptr, true},
      {"version empty", "", true},
      {"running version", running.c_str(), true},
      {"local service inside the program", "9.9.9", false},
  };
  for (const TCase &c : cases) {
    SCOPED_TRACE(c.What);
    FConfig = Announcement();
    if (c.Version) FConfig["ClientExeLegalVersion"] = c.Version;
    else FConfig.erase("ClientExeLegalVersion");
    FDownloads.clear();
    FLogins = 0;
    TStartupOptions o = Options();
    if (c.SelfUpdate) o.SelfUpdate = true;
    TStartupOutcome out = RunStartupSequence(o);
    EXPECT_TRUE(FDownloads.isEmpty());
    EXPECT_EQ(FLogins, 1);  // on to the login, which the hook cancels
    EXPECT_EQ(out.ExitCode, 0);
    EXPECT_TRUE(FNotes.Notices.empty()) << FNotes.Texts().join(u'|').toStdString();
    EXPECT_EQ(startup_test::Read(FBase + u"zopk"_s), startup_test::KOldExe);
  }
}

TEST_F(StartupSequence, TheWelcomePageIsFetchedWhenMissingOrChangedAndNeverBlocksTheStart) {
  WriteCuli();
  const QByteArray page = "<html>welcome</html>";
  const std::string digest = QCryptographicHash::hash(page, QCryptographicHash::Md5).toHex().toStdString();
  FConfig["ClientWelcomeDownloadURL"] = "https://www.example.org/welcome.mht";
  struct TCase {
    const char *What;
    QByteArray OnDisk;  // null: no page
    std::string Digest;
    QByteArray Served;  // null: the download fails
    bool Downloaded;
    QByteArray After;
  };
  const TCase cases[] = {
      {"missing", QByteArray(), digest, page, true, page},
      {"same, digest in lower case", page, digest, page, false, page},
      {"same, digest in upper case", page, QString::fromStdString(digest).toUpper().toStdString(), page, false, page},
      {"changed", "<html>old</html>", digest, page, true, page},
      {"changed, download fails", "<html>old</html>", digest, QByteArray(), true, "<html>old</html>"},
  };
  for (const TCase &c : cases) {
    SCOPED_TRACE(c.What);
    QFile::remove(FBase + u"welcome.mht"_s);
    if (!c.OnDisk.isNull()) startup_test::Write(FBase + u"welcome.mht"_s, c.OnDisk);
    FConfig["ClientWelcomeLegalVersion"] = c.Digest;
    FDownloadBody = c.Served;
    FDownloads.clear();
    FLogins = 0;
    TStartupOutcome out = RunStartupSequence(Options());
    EXPECT_EQ(FDownloads.size(), c.Downloaded ? 1 : 0);
    EXPECT_EQ(startup_test::Read(FBase + u"welcome.mht"_s), c.After);
    EXPECT_EQ(FLogins, 1);
    if (c.Served.isNull()) {
      EXPECT_EQ(FNotes.Single().Text, u"ESD获取失败!请重新尝试！"_s);
    } else {
      EXPECT_TRUE(FNotes.Notices.empty());
    }
    FNotes.Clear();
  }
}

// A base folder of its own (zopk --base DIR), new or empty, starts from what ships beside
// the program: the installation's brand (and nothing remembered of other logins) in a
// settings file only its owner reads, the welcome page, and the local service's data.
TEST_F(StartupSequence, ANewBaseFolderIsLaidDownFromWhatShipsBesideTheProgram) {
  using startup_test::Read;
  using startup_test::Write;
  const QString program = FBase + u"program/"_s;
  ASSERT_TRUE(QDir().mkpath(program));
  Write(program + u"zopk"_s, startup_test::KOldExe);
  const QByteArray brand = AesEncryptText(u"测试品牌"_s, DefaultClientKey()).toLatin1();
  Write(program + u"zopk.culi"_s, "[Brand]\r\nBrand=" + brand + "\r\n[Remember]\r\nRememberedUserCode=" +
                                      AesEncryptText(u"zhang"_s, DefaultClientKey()).toLatin1() + "\r\n");
  Write(program + u"welcome.mht"_s, "<html>shipped</html>");
  TStartupOptions o = Options();
  o.ExeFile = program + u"zopk"_s;
  for (const QString &name : {u"new"_s, u"empty"_s}) {
    SCOPED_TRACE(name.toStdString());
    const QString base = FBase + name + u'/';
    if (name == u"empty"_s) {
      ASSERT_TRUE(QDir().mkpath(base));
    }
    o.BaseFolder = base;
    FBrandAsked.clear();
    const int logins = FLogins;
    RunStartupSequence(o);
    EXPECT_TRUE(FNotes.Notices.empty()) << FNotes.Texts().join(u'|').toStdString();
    EXPECT_EQ(FLogins, logins + 1);
    EXPECT_EQ(GBaseFolder, base);
    EXPECT_EQ(FBrandAsked, u"测试品牌"_s);
    const QByteArray culi = Read(base + u"zopk.culi"_s);
    EXPECT_TRUE(culi.contains(QByteArray(QByteArray("Brand=") + brand))) << culi.toStdString();
    EXPECT_FALSE(culi.contains("Remember")) << culi.toStdString();
    EXPECT_EQ(QFile::permissions(base + u"zopk.culi"_s) & 0x0077, 0) << "readable by others";
    EXPECT_EQ(Read(base + u"welcome.mht"_s), "<html>shipped</html>");
    EXPECT_TRUE(QDir(base + u"service-data"_s).exists());
    // A folder the program makes is its owner's alone; one that was there keeps its mode.
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(base).constData(), &st), 0);
    if (name == u"new"_s) {
      EXPECT_EQ(st.st_mode & 07777, 0700u) << std::oct << (st.st_mode & 07777);
    }
    CloseClientSettings();
  }

  // What lies in the folder already is kept byte for byte, a settings file naming another
  // brand than the one shipped beside the program included.
  const QByteArray own = "[Brand]\r\nBrand=" + AesEncryptText(u"另一品牌"_s, DefaultClientKey()).toLatin1() +
                         "\r\n[Remember]\r\nDefaultLVM=x\r\n\r\n[ETM]\r\nETM=" +
                         AesEncryptText(u"3"_s, DefaultClientKey()).toLatin1() + "\r\n";
  Write(FBase + u"new/zopk.culi"_s, own);
  o.BaseFolder = FBase + u"new/"_s;
  FBrandAsked.clear();
  RunStartupSequence(o);
  EXPECT_EQ(FBrandAsked.toStdString(), "另一品牌");
  EXPECT_EQ(Read(FBase + u"new/zopk.culi"_s).toStdString(), own.toStdString());
  CloseClientSettings();

  // Nothing to lay down, or no folder to lay it in: the settings file is missing.
  Write(FBase + u"blocked"_s, "a file where the folder would go");
  QFile::remove(program + u"zopk.culi"_s);
  for (const QString &base : QStringList{FBase + u"bare/"_s, FBase + u"blocked/"_s}) {
    SCOPED_TRACE(base.toStdString());
    FNotes.Clear();
    o.BaseFolder = base;
    if (base.endsWith(u"blocked/"_s)) Write(program + u"zopk.culi"_s, "[Brand]\r\nBrand=" + brand + "\r\n");
    TStartupOutcome out = RunStartupSequence(o);
    EXPECT_NE(out.ExitCode, 0);
    EXPECT_EQ(FNotes.Single().Text, u"CULI丢失！！ Error!"_s);
  }
}

TEST_F(StartupSequence, TheLocalServiceLeadsThroughTheLoginToTheMainWindow) {
  SetUrlDownloader({});  // the real download of the service's page
  WriteCuli();
  AddUser(u"zhang"_s, u"abc"_s);
  const TStartupOptions o = ProgramOptions();

  // Cancelled: nothing stays open.
  TStartupOutcome cancelled;
  DriveModalOf<TfmLogin2022>([&] { cancelled = RunStartupSequence(o); }, [](TfmLogin2022 *d) { d->reject(); });
  EXPECT_FALSE(cancelled.Started);
  EXPECT_EQ(cancelled.ExitCode, 0);
  EXPECT_EQ(cancelled.MainForm, nullptr);
  cancelled = TStartupOutcome();
  EXPECT_EQ(VisibleTopLevels(), 0);

  TStartupOutcome out = StartAndLogIn(o, u"zhang"_s, u"abc"_s);
  EXPECT_TRUE(FNotes.Notices.empty()) << FNotes.Texts().join(u'|').toStdString();
  ASSERT_TRUE(out.Started);
  ASSERT_NE(out.MainForm, nullptr);
  EXPECT_TRUE(out.MainForm->isVisible());
  EXPECT_EQ(out.MainForm->windowTitle(), u"zopk"_s);
  EXPECT_EQ(GBaseFolder, FBase);
  EXPECT_EQ(GBrandInfo.NameCH, u"测试品牌"_s);  // the brand the settings file names
  EXPECT_EQ(GClientIPCity, u"本机"_s);
  EXPECT_EQ(GUserCode, u"zhang"_s);
  EXPECT_EQ(startup_test::Read(FBase + u"welcome.mht"_s), TLocalService::WelcomePage());
  out.MainForm->close();
}

TEST(DoingForm, TheBarShowsTheRoundedShareAndIgnoresAnUnknownTotal) {
  ShowDoingForm();
  ASSERT_NE(GFMDoing, nullptr);
  struct TCase {
    int64_t Progress, Max;
    int Bar;
  };
  const TCase cases[] = {{1, 3, 33}, {1, 8, 12}, {3, 8, 38}, {5, 0, 38}, {8, 8, 100}, {0, 4, 0}};
  for (const TCase &c : cases) {
    DoingFormProgress(c.Progress, c.Max);
    EXPECT_EQ(GFMDoing->ProgressBar->value(), c.Bar) << c.Progress << "/" << c.Max;
  }
  EXPECT_EQ(GFMDoing->lbTitle->text(), u"正在更新程序,请您稍候..."_s);
  FreeDoingForm();
  EXPECT_EQ(GFMDoing, nullptr);
}
