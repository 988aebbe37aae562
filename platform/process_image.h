#pragma once
// Replacing the running program with another executable, for the self-update: the
// process keeps its identity and hands over to the new image at once, without a shell
// and without an intermediate script.
#include <QString>
#include <QStringList>

// Runs program with args (args[0] is not the program: it is added) in place of this
// process. Returns only on failure, with the reason in error.
bool ReplaceProcessImage(const QString &program, const QStringList &args, QString &error);
