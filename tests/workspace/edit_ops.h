#pragma once
// The table of edits the randomized edit runs draw from: each is one of the model's own
// edit operations, through its pre-check exactly as the editor that offers it calls it,
// recorded in the undo history the way the workspace records it. An edit picks its
// objects from the current task with its own random numbers, so a step replays from its
// seed on whatever task it meets.
#include <QString>
#include <cstdint>
#include <string>
#include <vector>

#include "model/inst.h"
#include "shell/task_guards.h"
#include "workspace/task_op_guider.h"

class TGenRandom;
class TUcBook;

enum class TEditOutcome {
  Done,     // the edit was made
  Refused,  // its pre-check (or the operation's own refusal) turned it down
  Idle      // the task offers nothing to do it on
};

struct TEditResult {
  TEditOutcome Outcome = TEditOutcome::Idle;
  QString What;  // the objects and values, and the refusal's text
};

// The workspace tab as the history sees it: no views, only the mask, which settings
// edits put on and the arrangement commands, the undo buttons and the whole-task restores
// take off (the last two where the scene opens without a message).
class TRandEditViews : public TTaskOpViews {
public:
  bool Masked() const override { return FMasked; }
  void doMaskOn() override { FMasked = true; }
  void ClearViewContents() override {}
  void GetViewContents() override {}
  void RepaintViews() override {}
  void RefreshMonitor() override {}
  void ApplyView(TViewKind, TViewDim, const TCBTRObj &) override {}
  void OpGuiderHintShow(const QString &) override {}
  void ShowReplacedTask() override {
    if (FMasked && (GInst->FThescened || EnsureSceneOpenedChecked(false))) FMasked = false;
  }
  bool FMasked = false;
};

struct TEditWorld {
  TTaskOpGuider *Guider = nullptr;
  TRandEditViews *Views = nullptr;
  const TUcBook *Book = nullptr;  // for new subjects
  int Serial = 0;                  // numbers new names
  int Recorded = 0;                // history entries the edits recorded
  // An edit that records several entries (one settings dialog after another) leaves the
  // document texts between them here; the runner clears both before each edit.
  int RecordedAtStart = 0;
  std::vector<std::string> Between;
};

struct TEditOp {
  const char *Name;
  int Weight;
  TEditResult (*Run)(TEditWorld &, TGenRandom &);
};

const std::vector<TEditOp> &EditOps();
// The operation of that name, or -1.
int EditOpIndex(const QString &Name);
