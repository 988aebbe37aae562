/*
 * Joins the local task folder's path, trailing slash included; no separator is added after
 * GBaseFolder.
 */
#include "shell/local_task_files.h"

#include "shell/client_globals.h"

QString LocalTaskFolder() { return GBaseFolder + QString::fromUtf16(KLocalTaskFolderName) + u'/'; }
