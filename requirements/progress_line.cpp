/*
 * Keeps a single progress window in GOpened and moves it forward on request. OpenProgressLine
 * replaces any earlier window, StepProgressLine advances the current one and CloseProgressLine
 * destroys it. Part counts are the stored state, and percentages are derived from them.
 */
#include "requirements/progress_line.h"

#include <QApplication>
#include <QProgressBar>
#include <QVBoxLayout>

namespace progress_line {
TfmProgressLine *GOpened = nullptr;
}  // namespace progress_line

TfmProgressLine::TfmProgressLine(QWidget *Owner)
    : QWidget(Owner, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint) {
  // Showing the bar leaves the keyboard focus with the window that is working.
  setAttribute(Qt::WA_ShowWithoutActivating);
  setFixedSize(544, 8);
  ProgressBar1 = new QProgressBar(this);
  ProgressBar1->setTextVisible(false);
  // A range of 0 to 0 makes Qt show a busy bar until a positive total is set.
  ProgressBar1->setRange(0, 0);
  ProgressBar1->setStyleSheet(QStringLiteral(
      "QProgressBar { border: none; background: white; }"
      "QProgressBar::chunk { background: qlineargradient(x1:0, y1:0, x2:1, y2:0, "
      "stop:0 #00FF00, stop:1 #009100); }"));
  auto *lay = new QVBoxLayout(this);
  lay->setContentsMargins(0, 0, 0, 0);
  lay->addWidget(ProgressBar1);
  if (Owner) {
    // A tool window is placed in screen coordinates, hence mapToGlobal. For a centre at (1000,
    // 600) the 544 by 8 bar starts at (728, 596).
    const QWidget *top = Owner->window();
    const QPoint c = top->mapToGlobal(top->rect().center());
    move(c.x() - width() / 2, c.y() - height() / 2);
  }
}

int TfmProgressLine::ProTotalParts() const { return ProgressBar1->maximum(); }
void TfmProgressLine::SetProTotalParts(int Value) { ProgressBar1->setRange(0, std::max(Value, 0)); }
int TfmProgressLine::ProPartsComplete() const { return ProgressBar1->value(); }
void TfmProgressLine::SetProPartsComplete(int Value) {
  ProgressBar1->setValue(std::clamp(Value, 0, ProgressBar1->maximum()));
}
int TfmProgressLine::ProPercent() const {
  const int total = ProgressBar1->maximum();
  // Integer division rounds down: 5 of 8 parts give 62, and setting 62 percent gives 4 parts.
  return total > 0 ? ProgressBar1->value() * 100 / total : 0;
}
void TfmProgressLine::SetProPercent(int Value) {
  SetProPartsComplete(ProgressBar1->maximum() * std::clamp(Value, 0, 100) / 100);
}

void TfmProgressLine::ProPartsCompleteInc(int n) {
  SetProPartsComplete(ProPartsComplete() + n);
  // User input is held back, so a click cannot re-enter the dialog while it is still being built.
  QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void OpenProgressLine(QWidget *Owner, int TotalParts) {
  CloseProgressLine();
  auto *line = new TfmProgressLine(Owner);
  line->SetProTotalParts(TotalParts);
  line->SetProPartsComplete(0);
  progress_line::GOpened = line;
  line->show();
}

void StepProgressLine(int n) {
  if (progress_line::GOpened) progress_line::GOpened->ProPartsCompleteInc(n);
}

void CloseProgressLine() {
  TfmProgressLine *line = progress_line::GOpened;
  // The global is cleared before the delete, so it does not refer to a window being destroyed.
  progress_line::GOpened = nullptr;
  delete line;
}

TfmProgressLine *OpenedProgressLine() { return progress_line::GOpened; }
