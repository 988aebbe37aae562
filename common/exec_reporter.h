#pragma once
// How the core tells the online service that an operation ran on a task (after each
// automatic arrangement). The core passes only the task's name and the note; the
// installed reporter (shell/exec_report.h) adds the account and sends it without
// holding up the caller. Its answer is never used and its failures never reach the
// caller. Without an installed reporter nothing is sent.
#include <QString>

class TExecReporter {
public:
  virtual ~TExecReporter() = default;
  virtual void ReportExec(const QString &InstName, const QString &Note) = 0;
};

// The reporter in force (never null), and installing one (not owned; nullptr restores
// the one that sends nothing). SetExecReporter returns the previous one.
TExecReporter &GetExecReporter();
TExecReporter *SetExecReporter(TExecReporter *r);

// Calls the reporter in force and swallows whatever it raises.
void ReportExecQuietly(const QString &InstName, const QString &Note);
