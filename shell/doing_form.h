#pragma once
// The progress form of a download at start-up: a blinking title, a line asking the user
// to wait, and a percentage bar. It has no owner window, stays on top and is centred on
// the screen; one global instance exists while a download runs.
#include <QWidget>
#include <cstdint>

class QLabel;
class QProgressBar;

class TFMDoing : public QWidget {
public:
  TFMDoing();

  QLabel *lbTitle = nullptr;
  QLabel *RzLabel1 = nullptr;
  QProgressBar *ProgressBar = nullptr;
};

extern TFMDoing *GFMDoing;

// Creates and shows the global form, then lets the pending window events run once.
void ShowDoingForm();
void FreeDoingForm();

// The download's progress: with ProgressMax not 0 the bar shows Progress × 100 /
// ProgressMax rounded to the nearest integer (halves to even); then the pending window
// events run, so that the form repaints during the download.
void DoingFormProgress(int64_t Progress, int64_t ProgressMax);
