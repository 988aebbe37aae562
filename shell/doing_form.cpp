/*
 * Keeps one progress window alive and repainting while its caller works on the same thread.
 * ShowDoingForm creates the window, DoingFormProgress moves its bar and FreeDoingForm removes it;
 * a progress call without a window only runs pending events.
 */
#include "shell/doing_form.h"

#include <QApplication>
#include <QLabel>
#include <QProgressBar>
#include <QScreen>
#include <QVBoxLayout>
#include <cmath>

#include "shell/ui_helpers.h"

using namespace Qt::StringLiterals;

TFMDoing *GFMDoing = nullptr;

TFMDoing::TFMDoing()
    : QWidget(nullptr, Qt::Tool | Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {
  // Closing merely hides the form, so GFMDoing stays valid until FreeDoingForm deletes it.
  setAttribute(Qt::WA_DeleteOnClose, false);
  lbTitle = new QLabel(u"正在更新程序,请您稍候..."_s, this);
  lbTitle->setAutoFillBackground(true);
  RzLabel1 = new QLabel(u"(请勿进行其它操作，稍后自行启动)"_s, this);
  ProgressBar = new QProgressBar(this);
  ProgressBar->setRange(0, 100);
  ProgressBar->setValue(0);
  auto *main = new QVBoxLayout(this);
  main->addWidget(lbTitle);
  main->addWidget(RzLabel1);
  main->addWidget(ProgressBar);
  setFixedWidth(360);
  StartBlinking(lbTitle, QPalette::Window, QColor(0x00, 0xFF, 0x00));
  if (QScreen *s = QGuiApplication::primaryScreen()) {
    // The size must be settled first, since centring uses rect().
    adjustSize();
    move(s->availableGeometry().center() - rect().center());
  }
}

void ShowDoingForm() {
  FreeDoingForm();
  GFMDoing = new TFMDoing;
  GFMDoing->show();
  QApplication::processEvents();
}

void FreeDoingForm() {
  delete GFMDoing;
  GFMDoing = nullptr;
}

void DoingFormProgress(int64_t Progress, int64_t ProgressMax) {
  // Working in double keeps Progress * 100 from overflowing; 1 of 8 gives 12.5, shown as 12.
  if (GFMDoing && ProgressMax != 0)
    GFMDoing->ProgressBar->setValue(static_cast<int>(std::nearbyint(double(Progress) * 100.0 / double(ProgressMax))));
  QApplication::processEvents();
}
