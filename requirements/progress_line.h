#pragma once
// A thin progress bar over the owner window while a dialog builds itself in steps. At most
// one is open at a time; it is opened, stepped and closed within one call chain on the
// main thread.
#include <QWidget>

class QProgressBar;

class TfmProgressLine : public QWidget {
public:
  explicit TfmProgressLine(QWidget *Owner);
  int ProTotalParts() const;
  void SetProTotalParts(int Value);
  int ProPartsComplete() const;
  void SetProPartsComplete(int Value);
  int ProPercent() const;
  void SetProPercent(int Value);
  // Advances by n and lets pending events run, so the bar repaints inside a long loop.
  void ProPartsCompleteInc(int n);

  QProgressBar *ProgressBar1 = nullptr;
};

void OpenProgressLine(QWidget *Owner, int TotalParts);
// Both do nothing when no progress line is open.
void StepProgressLine(int n);
void CloseProgressLine();
// The open progress line, or nullptr.
TfmProgressLine *OpenedProgressLine();
