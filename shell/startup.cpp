/*
 * Takes the program from process start to its main window and, after a re-login request, starts it
 * anew. ZopkMain turns the command line into TStartupOptions; RunStartupSequence then fills the
 * process-wide globals step by step, later steps relying on what earlier ones set. An early return
 * leaves Started unset, and ExitCode tells a failure (1) from an orderly end (0). The outcome owns
 * the instance lock and the main window, so it has to live as long as the event loop.
 */
#include "shell/startup.h"

#include <QApplication>
#include <QFileInfo>
#include <QProcess>
#include <QStyleFactory>
#include <cstdio>
#include <nlohmann/json.hpp>

#include "common/notifier.h"
#include "common/signature_check.h"
#include "platform/process_image.h"
#include "platform/single_instance.h"
#include "shell/base_folder.h"
#include "shell/exec_report.h"
#include "shell/client_globals.h"
#include "shell/client_settings.h"
#include "shell/login_dialog.h"
#include "shell/main_form.h"
#include "shell/process_setup.h"
#include "shell/service_client.h"
#include "shell/task_guards.h"
#include "shell/ui_helpers.h"
#include "workspace/rule_report_source.h"

using namespace Qt::StringLiterals;

namespace startup {
namespace {

const QString KError = u"错误"_s;

QString ConfigText(const nlohmann::ordered_json &jo, const char *key) {
  auto it = jo.find(key);
  return it != jo.end() && it->is_string() ? QString::fromStdString(it->get<std::string>()) : QString();
}

// Step 7 once another version is announced: only a trusted download replaces the
// program. True when the new program has taken over; false after a message.
bool TakeAnnouncedExe(const TStartupOptions &o, const QString &exeFile, const TExeAnnouncement &a) {
  QString why;
  if (!CheckExeAnnouncement(a, why)) {
    NotifyError(KError, u"程序更新被拒绝：%1\n请联系客服。"_s.arg(why));
    return false;
  }
  // No message here, because UpdateFileFromURL has already shown one.
  if (!UpdateExeFromURL(a.URL)) return false;
  const QString downloaded = GBaseFolder + QString::fromUtf16(KNewExeFileName);
  const QByteArray key = o.UpdatePublicKey.isEmpty() ? DefaultUpdatePublicKey() : o.UpdatePublicKey;
  if (!CheckDownloadedExe(downloaded, a, key, why)) {
    // A refused program is not left lying in the base folder under the name of a new one.
    QFile::remove(downloaded);
    NotifyError(KError, u"程序更新被拒绝：%1\n请联系客服。"_s.arg(why));
    return false;
  }
  const TProcessReplacer replace = o.ReplaceProcess ? o.ReplaceProcess : TProcessReplacer(&ReplaceProcessImage);
  if (!RunSelfReplace(downloaded, exeFile, o.Arguments, replace, why)) {
    NotifyError(KError, u"程序更新未能完成：%1"_s.arg(why));
    return false;
  }
  // A replacer that takes over the process doesn't come back, so this is reached only with one
  // from the options that returns true.
  return true;
}

}  // namespace
}  // namespace startup

// These are defined where TMainForm and TInstanceLock are complete types, which the unique_ptr
// members need for destroying what they own.
TStartupOutcome::TStartupOutcome() = default;
TStartupOutcome::TStartupOutcome(TStartupOutcome &&) noexcept = default;
TStartupOutcome &TStartupOutcome::operator=(TStartupOutcome &&) noexcept = default;
TStartupOutcome::~TStartupOutcome() = default;

// Null means either that another instance holds the lock or that taking it failed. A failure is
// shown even when ShowMessage is false; only the notice of a running instance can be silenced.
std::unique_ptr<TInstanceLock> CheckSingleInstance(bool ShowMessage, const QString &LockFolder) {
  auto lock = std::make_unique<TInstanceLock>(GAppName, LockFolder);
  if (lock->Held()) return lock;
  if (!lock->Error().isEmpty()) {
    NotifyError(startup::KError, lock->Error());
  } else if (ShowMessage) {
    NotifyError(startup::KError, GAppName + u"已有运行实例!"_s);
  }
  return nullptr;
}

TStartupOutcome RunStartupSequence(const TStartupOptions &o) {
  using startup::KError;
  TStartupOutcome out;
  // Failure is the default: an early return reports 1 unless it sets another code.
  out.ExitCode = 1;

  // 1, 2: names, folder and look.
  const QFileInfo exe(o.ExeFile.isEmpty() ? QCoreApplication::applicationFilePath() : o.ExeFile);
  GExeFileName = exe.fileName();
  // Only the last suffix is dropped, so "app.v2.exe" gives "app.v2". The name has to be set before
  // CheckSingleInstance, which builds the lock from it.
  GAppName = o.AppName.isEmpty() ? exe.completeBaseName() : o.AppName;
  GBaseFolder = o.BaseFolder.isEmpty() ? exe.absolutePath() : QFileInfo(o.BaseFolder).absoluteFilePath();
  // File names are appended by plain concatenation, so the closing slash is required: "/data/zopk"
  // with "welcome.mht" would otherwise become "/data/zopkwelcome.mht".
  if (!GBaseFolder.endsWith(u'/')) GBaseFolder += u'/';
  if (QStyle *style = QStyleFactory::create(u"Fusion"_s)) QApplication::setStyle(style);
  QCoreApplication::setApplicationName(GAppName);

  // 3, 4, 5
  out.InstanceLock = CheckSingleInstance(true, o.LockFolder);
  // A second instance leaves here, before the base folder is filled and the settings are loaded.
  if (!out.InstanceLock) return out;
  if (!TryGetFileInfo(QCoreApplication::applicationFilePath(), GFileInfo)) {
    NotifyError(KError, u"无法读取程序的版本信息。"_s);
    return out;
  }
  // A base folder of its own starts with the installation's settings file and welcome
  // page; when neither can be laid down, loading the settings says the file is missing.
  QString laidDown;
  if (!LayDownBaseFolder(exe.absolutePath(), GBaseFolder, GAppName, laidDown))
    std::fprintf(stderr, "%s\n", laidDown.toLocal8Bit().constData());
  if (!LoadClientSettings()) return out;

  // 6: the configuration, from the service the options name.
  SetServiceAddress(TServiceAddress{
      o.ServiceRoot, o.EmbeddedDataFolder.isEmpty() ? GBaseFolder + u"service-data"_s : o.EmbeddedDataFolder});
  QString error;
  bool configured = false;
  // SetServiceAddress has to come first, as CallServiceForObject finds the service through it. An
  // unreachable service and a declined request end in the same message below.
  try {
    configured = o.QueryConfiguration ? o.QueryConfiguration(GCulinfo.BrandNameCH, GClientConfig, error)
                                      : CallServiceForObject(GCulinfo.BrandNameCH, GClientConfig, error);
  } catch (const ESrTransportError &e) {
    error = e.message();
  }
  // An answer that was read but is no JSON object is refused too, since the later steps look up
  // keys in it.
  if (!configured || !GClientConfig.is_object()) {
    NotifyError(KError, u"未能取得客户端配置：%1\n请检查网络连接后重新启动程序。"_s.arg(error));
    return out;
  }

  // 7: another version announced; a missing or empty one announces nothing.
  const TExeAnnouncement announced = ReadExeAnnouncement(GClientConfig);
  // Without an explicit choice, only a start with a service root updates itself; an empty root
  // means the embedded service.
  const bool selfUpdate = o.SelfUpdate.value_or(!o.ServiceRoot.isEmpty());
  // Versions are compared as text for equality, not for order, so an older announced version also
  // triggers the replacement. The start ends here either way: after a refused or failed update the
  // present program does not carry on.
  if (selfUpdate && !announced.Version.isEmpty() && announced.Version != GFileInfo.FileVersion) {
    if (startup::TakeAnnouncedExe(o, exe.absoluteFilePath(), announced)) out.ExitCode = 0;
    return out;
  }

  // 8: the welcome page is only shown, so the start goes on without a fresh one.
  const QString welcomeUrl = startup::ConfigText(GClientConfig, "ClientWelcomeDownloadURL");
  // The address is tested first, because FileNeedsUpdate also says yes for a missing page, and
  // there would be nothing to download it from.
  if (!welcomeUrl.isEmpty() &&
      FileNeedsUpdate(u"welcome.mht"_s, startup::ConfigText(GClientConfig, "ClientWelcomeLegalVersion")))
    UpdateFileFromURL(u"welcome.mht"_s, welcomeUrl);

  // 9, 10
  try {
    auto it = GClientConfig.find("BrandInfo");
    // A missing entry is passed on as JSON null, which leaves it to CreateFromJosn whether that is
    // acceptable; an EZoFault ends the start.
    GBrandInfo = TBrandInfo::CreateFromJosn(it != GClientConfig.end() ? *it : nlohmann::ordered_json());
  } catch (const EZoFault &e) {
    NotifyError(KError, u"客户端配置中的品牌信息无法读取：%1"_s.arg(e.message()));
    return out;
  }
  GServiceQQ1 = GBrandInfo.GetServiceQQ1_random();
  GServiceQQ2 = GBrandInfo.GetServiceQQ2_random();
  try {
    // Unlike a failed welcome page, a service that can't be reached here ends the start.
    GClientIPCity = GetISr()->QueryClientIPCity();
  } catch (const ESrTransportError &e) {
    NotifyError(KError, u"无法连接服务：%1"_s.arg(e.message()));
    return out;
  }

  // 11, 12, 13
  InstallSceneRuleReportSource();
  out.MainForm = std::make_unique<TMainForm>();
  // The form exists before the login so that it can be the dialog's parent, but is shown only once
  // the login succeeds.
  const bool loggedIn = o.ShowLogin ? o.ShowLogin(out.MainForm.get()) : ShowLoginDialog(out.MainForm.get());
  if (!loggedIn) {
    out.MainForm.reset();
    // Leaving the login is the user's choice, not a failure, hence 0; the window is already freed
    // and the lock goes with the outcome.
    out.ExitCode = 0;
    return out;
  }
  out.MainForm->FormShow();
  out.MainForm->showMaximized();
  out.MainForm->DoAfterUserLogin();
  out.Started = true;
  out.ExitCode = 0;
  return out;
}

int ZopkMain(int argc, char **argv) {
  // Declared before the outcome and so destroyed after it: Qt needs the application object to
  // outlast its widgets.
  QApplication app(argc, argv);
  PrepareZopkProcess();
  InstallWindowLog();
  InstallExecReporter();
  TStartupOptions o;
  const QStringList args = app.arguments().mid(1);
  for (qsizetype i = 0; i < args.size(); ++i) {
    const QString &a = args[i];
    // Keeps args[++i] in range: an option standing last falls through to the usage text. A value
    // is taken as it stands, so "--base --service" makes "--service" the folder.
    const bool hasValue = i + 1 < args.size();
    if (a == u"--base"_s && hasValue) o.BaseFolder = args[++i];
    else if (a == u"--service"_s && hasValue) o.ServiceRoot = args[++i];
    else if (a == u"--service-data"_s && hasValue) o.EmbeddedDataFolder = args[++i];
    else {
      std::fprintf(stderr, "%s\n",
                   u"用法：zopk [--base 文件夹] [--service 服务地址] [--service-data 本地服务数据文件夹]\n"
                   u"不认识的参数或缺少取值：%1"_s.arg(a)
                       .toLocal8Bit()
                       .constData());
      // 2 sets a wrong command line apart from a failed start, which gives 1.
      return 2;
    }
  }
  // The words are kept as given, so an updated or restarted program runs with the same options.
  o.Arguments = args;
  TStartupOutcome out = RunStartupSequence(o);
  if (!out.Started) return out.ExitCode;
  const int code = app.exec();
  if (!RestartRequested()) return code;
  // A re-login starts the program anew once this one has let go of its window and of the
  // single-instance lock, so that the new process is not refused as a second instance.
  out.MainForm.reset();
  out.InstanceLock.reset();
  // Detached, so the new process goes on after this one ends.
  if (!QProcess::startDetached(QCoreApplication::applicationFilePath(), o.Arguments)) {
    std::fprintf(stderr, "%s\n", u"无法重新启动程序。"_s.toLocal8Bit().constData());
    return 1;
  }
  return code;
}
