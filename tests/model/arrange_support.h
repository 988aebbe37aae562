#pragma once
// What the arrangement tests share: stand-ins for the progress window and the service
// reporter, installed for the scope of a test, and the check of the kept evaluation
// after a move.
#include <QString>
#include <QStringList>

#include "engine/hito/hit_ban.h"
#include "engine/hito/hit_elem.h"
#include "engine/hito/hit_fields.h"
#include "engine/vito/vito_verify.h"

#include "common/exec_reporter.h"
#include "common/progress_forms.h"
#include "common/zo_fault.h"

class TFakeProgress final : public TProgressPort {
public:
  TFakeProgress() : FPrev(SetProgressPort(this)) {}
  ~TFakeProgress() override { SetProgressPort(FPrev); }
  void Open(QObject *, const QString &Title, int TotalParts) override {
    ++Opens;
    FOpen = true;
    this->Title = Title;
    Total = TotalParts;
  }
  void Step(int Num) override { Steps += Num; }
  void Reset() override { ++Resets; }
  void Close() override {
    ++Closes;
    FOpen = false;
  }
  bool IsOpen() const override { return FOpen; }

  int Opens = 0, Steps = 0, Resets = 0, Closes = 0, Total = 0;
  QString Title;

private:
  TProgressPort *FPrev;
  bool FOpen = false;
};

class TFakeReporter final : public TExecReporter {
public:
  TFakeReporter() : FPrev(SetExecReporter(this)) {}
  ~TFakeReporter() override { SetExecReporter(FPrev); }
  void ReportExec(const QString &InstName, const QString &Note) override {
    Notes << Note;
    Names << InstName;
    if (Throws) throw EZoFault(QStringLiteral("ISr.ExecInst"));
  }
  QStringList Notes, Names;
  bool Throws = false;

private:
  TExecReporter *FPrev;
};

// The kept evaluation and the cached delta trees against fresh ones, on the class and
// plan-item stations: the delta stations of the other entities are not all built yet.
inline bool VerifyClassSide(QString &Failure) {
  TMoveVerifyOptions o;
  o.OnlyFields = [](const THITField &f) {
    for (const THITEM *n = f.Node; n; n = n->HITStation)
      if (dynamic_cast<const THITBan *>(n) || dynamic_cast<const THITElem *>(n)) return true;
    return false;
  };
  return VerifyMoveConsistency(Failure, o);
}
