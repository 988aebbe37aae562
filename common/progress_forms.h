#pragma once
// The progress of a long job run on the main thread (the automatic arrangement): a
// title and a bar counted in parts. The core only calls the four procedures; the window
// behind them is a port that the program installs (shell/progress_form.h). Without one
// the calls do nothing, which is what the command-line tool wants. Each step lets the
// installed port process pending window events, so the window repaints during the job.
#include <QString>

class QObject;

class TProgressPort {
public:
  virtual ~TProgressPort() = default;
  // Shows the window modeless, over Owner when it is a window (may be nil). A window
  // already open is replaced.
  virtual void Open(QObject *Owner, const QString &Title, int TotalParts) = 0;
  // Each of these runs only while a window is open.
  virtual void Step(int Num) = 0;
  virtual void Reset() = 0;
  virtual void Close() = 0;
  virtual bool IsOpen() const = 0;
};

// The port in force: the installed one, else one that shows nothing.
TProgressPort &GetProgressPort();
// Installs p (not owned; it must outlive its use) and returns the previous one; nullptr
// restores the silent port.
TProgressPort *SetProgressPort(TProgressPort *p);

void OpenProgress(QObject *Owner, const QString &Title, int TotalParts);
// Advance by Num parts / back to 0; both do nothing when no window is open.
void StepProgress(int Num);
void ResetProgress();
// Closes the open window; nothing when none is open.
void CloseProgress();

// Closes the progress window when the scope ends, on an exception too.
class TProgressCloser {
public:
  TProgressCloser() = default;
  ~TProgressCloser() { CloseProgress(); }
  TProgressCloser(const TProgressCloser &) = delete;
  TProgressCloser &operator=(const TProgressCloser &) = delete;
};
