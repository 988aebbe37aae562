#pragma once
// An upload's check (CheckTaskPayload) in a process of its own, so that what reading a
// task takes is bounded whatever the task: the model builds cells for every period of
// the calendar for every class, teacher and venue, so a task of a few megabytes may take
// gigabytes to read, and no check of its size beforehand can tell. The checking process
// is the service's own program started with KTaskCheckFlag; it is held to a memory limit
// and ended at a deadline, and what it says is all the service takes from it. It ends
// with the service, and at its deadline on its own, so that none outlives the service.
#include <QByteArray>
#include <QString>

inline constexpr char KTaskCheckFlag[] = "--check-task";

struct TTaskCheckProcess {
  QString Program;         // the program that checks when started with KTaskCheckFlag
  qint64 MemoryBytes = 0;  // what the check may take past what the process holds when it starts
  int Seconds = 0;         // what the check may take, from the start of the process
};

// Runs the check of payload in a process of its own: false with the message of its
// refusal, or with why the check could not end (out of memory, out of time, the process
// could not start or ended otherwise). Safe to call from several threads.
bool CheckTaskPayloadApart(const TTaskCheckProcess &how, const QByteArray &payload, qsizetype maxInflated,
                           QString &error);

// The checking process's side, run by the program for KTaskCheckFlag MEMORY MAXINFLATED
// SECONDS SERVICE: ends when the process SERVICE that started it ends, and after SECONDS
// on its own; holds itself to memoryBytes past what it holds now, reads the payload from
// standard input, checks it and writes its refusal, if any, to standard output. Returns
// the exit code, which the program ends with at once (nothing is freed on the way out).
int RunTaskCheck(qint64 memoryBytes, qsizetype maxInflated, int seconds, qint64 service);
