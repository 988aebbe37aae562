#pragma once
// The program's start-up: one instance only, the client settings file, the client
// configuration from the service, a new program when one is announced, the welcome page,
// the brand and the client's location, the main window, the login and the post-login
// step. Each step either goes on or ends the start with a message that says why.
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>
#include <nlohmann/json_fwd.hpp>

#include "shell/self_update.h"

class QWidget;
class TInstanceLock;
class TMainForm;

struct TStartupOptions {
  // The executable the program runs as, and the one an update replaces; empty: the
  // running program's.
  QString ExeFile;
  // The application's name (title, lock name, settings file name); empty: the
  // executable's name without extension.
  QString AppName;
  // Where the program's files lie; empty: the executable's folder.
  QString BaseFolder;
  // The service root ("https://host/path"); empty: the local service inside the program,
  // with its data in EmbeddedDataFolder (empty: BaseFolder + "service-data").
  QString ServiceRoot;
  QString EmbeddedDataFolder;
  // Where the single-instance lock lies; empty: the user's runtime folder.
  QString LockFolder;
  // The arguments an updated program is started with.
  QStringList Arguments;
  // The key update signatures must verify under; empty: the one the program carries.
  QByteArray UpdatePublicKey;
  // Whether an announced version is taken; unset: only from a service outside the
  // program (the local service inside it never updates the program).
  std::optional<bool> SelfUpdate;

  // The configuration request (CallServiceForObject unless replaced).
  std::function<bool(const QString &BrandName, nlohmann::ordered_json &Config, QString &error)> QueryConfiguration;
  // Starts the updated program in place of this process (ReplaceProcessImage).
  TProcessReplacer ReplaceProcess;
  // The login (ShowLoginDialog).
  std::function<bool(QWidget *Owner)> ShowLogin;
};

struct TStartupOutcome {
  // True: the main window is shown and the message loop is to run; false: the program
  // ends with ExitCode (0 when the user cancelled the login or an update took over).
  bool Started = false;
  int ExitCode = 0;
  // Held until the process ends.
  std::unique_ptr<TInstanceLock> InstanceLock;
  std::unique_ptr<TMainForm> MainForm;

  TStartupOutcome();
  TStartupOutcome(TStartupOutcome &&) noexcept;
  TStartupOutcome &operator=(TStartupOutcome &&) noexcept;
  ~TStartupOutcome();
};

// Takes the single-instance lock named GAppName. When another instance holds it, shows
// GAppName + "已有运行实例!" ("错误") if ShowMessage, and gives null.
std::unique_ptr<TInstanceLock> CheckSingleInstance(bool ShowMessage, const QString &LockFolder = {});

// Runs the sequence up to and including the post-login step. Needs the QApplication.
TStartupOutcome RunStartupSequence(const TStartupOptions &Options);

// The program: parses "zopk [--base DIR] [--service URL] [--service-data DIR]", creates
// the application, runs the sequence and then the message loop.
int ZopkMain(int argc, char **argv);
