// The main() of the test programs that open windows: a QApplication on the offscreen
// platform (unless the environment names another) with the program's font, then the
// tests. Linked as an object library, it takes the place of gtest_main's main().
#include <gtest/gtest.h>

#include <QApplication>

#include "shell/ui_helpers.h"

namespace ui_test_main {
namespace {

QtMessageHandler GDefaultHandler = nullptr;

// The offscreen platform warns on every dialog that it cannot pass size hints on.
void QuietHandler(QtMsgType type, const QMessageLogContext &context, const QString &message) {
  if (message.contains(QLatin1String("propagateSizeHints"))) return;
  GDefaultHandler(type, context, message);
}

}  // namespace
}  // namespace ui_test_main

int main(int argc, char **argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  ui_test_main::GDefaultHandler = qInstallMessageHandler(ui_test_main::QuietHandler);
  QApplication app(argc, argv);
  SetupApplicationFont();
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
