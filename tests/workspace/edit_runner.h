#pragma once
// Runs a sequence of random edits (edit_ops.h) on a task and checks after every step
// that a refused edit left the document as it was and that an accepted one did not
// throw; every few steps, and at the end, the task is saved as a task document (.json)
// and a local task file (.jsz) and opened again the way the main window opens a local
// task: refused or different is a failure. A failing sequence is shrunk to the shortest
// one that still fails the same way, printed with what replays it.
#include <QString>
#include <cstdint>
#include <string>
#include <vector>

struct TEditStep {
  int Op = 0;
  uint64_t Seed = 0;
};

struct TEditRunFailure {
  bool Failed = false;
  // What failed: "threw", "refused-changed", "undo-refused", "undo-differs",
  // "history-out-of-step", "save-failed", "reopen-refused", "reopen-differs",
  // "start-refused".
  QString Kind;
  QString Detail;
  int Step = -1;  // the step after which it showed; -1 the task as it started
};

struct TEditRunStats {
  int Done = 0, Refused = 0, Idle = 0, Reopens = 0;
};

class TEditRunner {
public:
  // StartDoc: the starting task's document text; Dir: a folder for the saved files.
  TEditRunner(std::string StartDoc, QString Dir, int ReopenEvery)
      : FStart(std::move(StartDoc)), FDir(std::move(Dir)), FReopenEvery(ReopenEvery) {}

  // Steps drawn from Seed by the operations' weights.
  static std::vector<TEditStep> DrawSteps(uint64_t Seed, int Count);
  // Runs the steps on a fresh copy of the start; Log (when given) gets one line a step.
  TEditRunFailure Run(const std::vector<TEditStep> &Steps, TEditRunStats *Stats = nullptr,
                      QStringList *Log = nullptr) const;
  // The shortest sequence found that fails as Failure did: steps dropped, larger chunks
  // first, while the run still fails with the same kind.
  std::vector<TEditStep> Shrink(std::vector<TEditStep> Steps, const TEditRunFailure &Failure) const;
  // The failure's report: the shrunk steps with what each did, and the text that replays them.
  QString Report(const QString &StartName, uint64_t Seed, const std::vector<TEditStep> &Steps) const;

  // "op:seed,op:seed…", read back by ParseSteps (false for a text it cannot read).
  static QString StepsText(const std::vector<TEditStep> &Steps);
  static bool ParseSteps(const QString &Text, std::vector<TEditStep> &Steps);

private:
  std::string FStart;
  QString FDir;
  int FReopenEvery;
};

// The task saved and opened again both ways; empty when both open and equal the task,
// else the failure (Kind set).
TEditRunFailure CheckReopens(const QString &Dir);
