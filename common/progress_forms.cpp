/*
 * Forwards each progress call to the port in force, falling back to a silent one that only
 * remembers whether a job is open, so callers need no test for a window.
 */
#include "common/progress_forms.h"

namespace progress_forms {
namespace {

// Keeps the counts so that a job reads the same whether or not a window is shown.
class TSilentProgressPort final : public TProgressPort {
public:
  void Open(QObject *, const QString &, int) override { FOpen = true; }
  void Step(int) override {}
  void Reset() override {}
  void Close() override { FOpen = false; }
  bool IsOpen() const override { return FOpen; }

private:
  bool FOpen = false;
};

TSilentProgressPort GSilent;
TProgressPort *GPort = nullptr;

}  // namespace
}  // namespace progress_forms

TProgressPort &GetProgressPort() {
  return progress_forms::GPort ? *progress_forms::GPort : progress_forms::GSilent;
}

// The result is nullptr when the silent port was in force, so handing it back later restores
// exactly the earlier state. Neither port is opened or closed by the swap.
TProgressPort *SetProgressPort(TProgressPort *p) {
  TProgressPort *old = progress_forms::GPort;
  progress_forms::GPort = p;
  return old;
}

void OpenProgress(QObject *Owner, const QString &Title, int TotalParts) {
  GetProgressPort().Open(Owner, Title, TotalParts);
}

void StepProgress(int Num) {
  TProgressPort &p = GetProgressPort();
  if (p.IsOpen()) p.Step(Num);
}

void ResetProgress() {
  TProgressPort &p = GetProgressPort();
  if (p.IsOpen()) p.Reset();
}

void CloseProgress() {
  TProgressPort &p = GetProgressPort();
  if (p.IsOpen()) p.Close();
}
