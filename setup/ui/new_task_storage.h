#pragma once
// Storing a task the wizard has just built: in a new local task file, through the
// service, or nowhere (the service only grants the name). Every refusal is shown to the
// user and the result is false; nothing of the new task is left behind then.
#include <QByteArray>
#include <QChar>
#include <QString>
#include <QStringList>

class TInst;

// The identity a stored new task takes.
struct TNewTaskStored {
  QString CTID;
  QString Name;
};

// The names of the tasks created in this run of the program, in creation order; the
// service sees them when it grants a name to a task that is not stored.
QStringList &NewTaskNamesOfThisRun();

// N for the first task of that name in folder; else N(k) for the smallest k ≥ 2 whose
// file is not there. Names compare without regard to case; a file "N(x).jsz" whose x is
// no number counts for nothing.
QString UniqueLocalTaskName(const QString &folder, const QString &N);

// Writes bytes as folder/name.jsz, never replacing a file that is there, creating the
// folder when missing. False with the reason (no permission, disk full, …); nothing is
// left behind then. fileName: the file written.
bool WriteNewLocalTaskFile(const QString &folder, const QString &name, const QByteArray &bytes, QString &fileName,
                           QString &error);

// Stores the current task inst under the storage character ('地' local, '网' online, ' '
// not stored) with the name N. True with the task's ID and stored name.
bool StoreNewTask(TInst &inst, QChar storage, const QString &N, TNewTaskStored &stored);
