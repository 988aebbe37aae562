// The main() of the test programs that open windows: a QApplication on the offscreen
// platform (unless the environment names another), then the window program's own process
// set-up (font, Qt's Chinese dialogs, the program core), then the tests. Linked as an
// object library, it takes the place of gtest_main's main().
//
// Nothing may wait for a person: messages go to stderr unless a test captures them
// (TCapturingNotifier), and a modal dialog that stays open longer than any test drives one
// (ZO_MODAL_LIMIT_SECONDS, default 120) fails the running test and is closed.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QPointer>
#include <QTimer>

#include "common/notifier.h"
#include "shell/process_setup.h"

namespace ui_test_main {
namespace {

QtMessageHandler GDefaultHandler = nullptr;

// The offscreen platform warns on every dialog that it cannot pass size hints on, and on
// every popup menu that it can neither raise it nor grab the keyboard for it.
void QuietHandler(QtMsgType type, const QMessageLogContext &context, const QString &message) {
  if (message.contains(QLatin1String("propagateSizeHints"))) return;
  if (message.startsWith(QLatin1String("This plugin does not support"))) return;
  GDefaultHandler(type, context, message);
}

// Fails the running test on a modal dialog left open too long, and closes it so that the
// test's own code goes on (and the program's other tests still run).
class TModalWatchdog {
public:
  explicit TModalWatchdog(int limitSeconds) : FLimitMs(qint64(limitSeconds) * 1000) {
    FTimer.setInterval(250);
    QObject::connect(&FTimer, &QTimer::timeout, [this] { Check(); });
    FTimer.start();
  }

private:
  void Check() {
    QWidget *modal = QApplication::activeModalWidget();
    if (modal != FModal) {
      FModal = modal;
      FOpen.start();
      return;
    }
    if (!FModal || FOpen.elapsed() < FLimitMs) return;
    ADD_FAILURE() << "a modal window (" << FModal->metaObject()->className() << " \""
                  << FModal->windowTitle().toStdString() << "\") stayed open " << FLimitMs / 1000
                  << " s with nobody to answer it";
    if (auto *d = qobject_cast<QDialog *>(FModal.data())) d->reject();
    else FModal->close();
    FModal = nullptr;
  }

  qint64 FLimitMs;
  QTimer FTimer;
  QPointer<QWidget> FModal;
  QElapsedTimer FOpen;
};

}  // namespace
}  // namespace ui_test_main

int main(int argc, char **argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  ui_test_main::GDefaultHandler = qInstallMessageHandler(ui_test_main::QuietHandler);
  QApplication app(argc, argv);
  PrepareZopkProcess();
  // The program's message boxes would wait for a click: uncaptured messages go to stderr.
  SetNotifier(nullptr);
  bool ok = false;
  const int limit = qEnvironmentVariableIntValue("ZO_MODAL_LIMIT_SECONDS", &ok);
  ui_test_main::TModalWatchdog watchdog(ok && limit > 0 ? limit : 120);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
