/*
 * Shows a small progress window and connects it to the core's progress port. The port opens,
 * steps, resets and closes the one window held in GProgressForm; steps and resets without a window
 * do nothing. Progress lives in the bar's own value and maximum, so there is no second count to
 * keep in step. Opening, stepping and resetting also run pending events, so other handlers may run
 * inside these calls.
 */
#include "shell/progress_form.h"

#include <QApplication>
#include <QLabel>
#include <QProgressBar>
#include <QScreen>
#include <algorithm>
#include <cstdint>

#include "common/progress_forms.h"
#include "shell/ui_helpers.h"

using namespace Qt::StringLiterals;

TProgressForm *GProgressForm = nullptr;

TProgressForm::TProgressForm(QWidget *Owner, const QString &_Title, int _Totalparts)
    : QWidget(Owner, Qt::Tool | Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint | Qt::FramelessWindowHint) {
  setObjectName(u"ProgressForm"_s);
  QFont f = UIFont(u"Tahoma"_s, 8);
  f.setPixelSize(11);
  setFont(f);
  setFixedSize(416, 121);
  lbTitle = new QLabel(u"进行状态"_s, this);
  lbTitle->setObjectName(u"lbTitle"_s);
  QFont tf = UIFont(u"宋体"_s, 10, true);
  tf.setPixelSize(13);
  lbTitle->setFont(tf);
  lbTitle->move(50, 29);
  ProgressBar1 = new QProgressBar(this);
  ProgressBar1->setObjectName(u"ProgressBar1"_s);
  ProgressBar1->setGeometry(48, 50, 321, 18);
  ProgressBar1->setTextVisible(false);
  ProgressBar1->setRange(0, 100);
  ProgressBar1->setValue(0);
  lbTitle->setText(_Title);
  lbTitle->adjustSize();
  SetProTotalParts(_Totalparts);
  SetProPartsComplete(0);
  StartBlinking(lbTitle, QPalette::WindowText, QColor(0x00, 0xFF, 0x00));
  const QWidget *over = Owner ? Owner->window() : nullptr;
  if (over && over->isVisible()) {
    // With the owner's centre at (800, 500) and this window's at (207, 60), the window moves to
    // (593, 440). The size must be fixed before this.
    move(over->geometry().center() - rect().center());
  } else if (QScreen *s = QGuiApplication::primaryScreen()) {
    move(s->availableGeometry().center() - rect().center());
  }
}

int TProgressForm::ProTotalParts() const { return ProgressBar1->maximum(); }

// A bar of 0 parts would show as busy; keep at least one part.
void TProgressForm::SetProTotalParts(int v) { ProgressBar1->setMaximum(std::max(v, 1)); }

int TProgressForm::ProPartsComplete() const { return ProgressBar1->value(); }

// QProgressBar ignores a value outside its range, so an overshoot is clamped: 4 of 5 parts plus 3
// fills the bar at 5.
void TProgressForm::SetProPartsComplete(int v) { ProgressBar1->setValue(std::clamp(v, 0, ProgressBar1->maximum())); }

int TProgressForm::ProPercent() const {
  const int total = ProgressBar1->maximum();
  // The product is taken in 64 bits, as value * 100 overflows an int above 21474836. For 2 of 3
  // parts, 200 / 3 gives 66.
  return total <= 0 ? 0 : static_cast<int>(int64_t(ProgressBar1->value()) * 100 / total);
}

void TProgressForm::ProPartsCompleteInc(int Num) {
  SetProPartsComplete(ProPartsComplete() + Num);
  QApplication::processEvents();
}

void TProgressForm::ProPartsCompleteReset() {
  SetProPartsComplete(0);
  QApplication::processEvents();
}

namespace progress_form {
namespace {

class TQtProgressPort final : public TProgressPort {
public:
  void Open(QObject *Owner, const QString &Title, int TotalParts) override {
    Close();
    QWidget *owner = nullptr;
    // Climbs from Owner to the nearest widget; with none, the window has no parent and is centred
    // on the screen.
    for (QObject *o = Owner; o && !owner; o = o->parent()) owner = qobject_cast<QWidget *>(o);
    auto *form = new TProgressForm(owner, Title, TotalParts);
    // The owner frees the window with itself; the global must not outlive it.
    QObject::connect(form, &QObject::destroyed, [form] {
      if (GProgressForm == form) GProgressForm = nullptr;
    });
    GProgressForm = form;
    form->show();
    QApplication::processEvents();
  }
  void Step(int Num) override {
    if (GProgressForm) GProgressForm->ProPartsCompleteInc(Num);
  }
  void Reset() override {
    if (GProgressForm) GProgressForm->ProPartsCompleteReset();
  }
  void Close() override {
    TProgressForm *f = GProgressForm;
    // Cleared before the delete, so nothing run during destruction finds a half-destroyed window
    // through the global.
    GProgressForm = nullptr;
    delete f;
  }
  bool IsOpen() const override { return GProgressForm != nullptr; }
};

}  // namespace
}  // namespace progress_form

void InstallProgressForms() {
  // Static, because the port is registered by address and must outlive this call.
  static progress_form::TQtProgressPort port;
  SetProgressPort(&port);
}
