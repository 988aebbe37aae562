/*
 * Prepares the Qt application for the program and can log top-level windows as they are shown.
 * PrepareZopkProcess runs the set-up steps in a fixed order and goes on when the translation is
 * missing; the window log is installed by a separate call. The translator and the log are owned by
 * the application object, so it must exist first.
 */
#include "shell/process_setup.h"

#include <QApplication>
#include <QEvent>
#include <QFile>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>
#include <QWidget>

#include "engine/core_startup.h"
#include "shell/ui_helpers.h"

using namespace Qt::StringLiterals;

namespace process_setup {
namespace {

class TWindowLog : public QObject {
public:
  TWindowLog(const QString &file, QObject *parent) : QObject(parent), FFile(file) {}

  bool eventFilter(QObject *watched, QEvent *event) override {
    if (event->type() == QEvent::Show && watched->isWidgetType()) {
      auto *w = static_cast<QWidget *>(watched);
      if (w->isWindow() && FFile.open(QIODevice::Append | QIODevice::Text)) {
        FFile.write(QByteArray(w->metaObject()->className()) + '\t' + w->windowTitle().toUtf8() + '\n');
        // Closing after each line writes it out at once, so another process can read it while the
        // program runs.
        FFile.close();
      }
    }
    return false;
  }

private:
  QFile FFile;
};

}  // namespace
}  // namespace process_setup

bool LoadQtChineseTranslation() {
  // The translator has to stay alive for as long as it is installed, hence the application as its
  // parent.
  auto *t = new QTranslator(QCoreApplication::instance());
  if (!t->load(QLocale(QLocale::Chinese, QLocale::China), u"qtbase"_s, u"_"_s,
               QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
    delete t;
    return false;
  }
  return QCoreApplication::installTranslator(t);
}

void InstallWindowLog() {
  const QString file = qEnvironmentVariable("ZOPK_WINDOW_LOG");
  if (file.isEmpty()) return;
  qApp->installEventFilter(new process_setup::TWindowLog(file, qApp));
}

void PrepareZopkProcess() {
  SetupApplicationUI();
  LoadQtChineseTranslation();
  ZoCoreInitialize();
}
