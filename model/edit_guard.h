#pragma once
// Model edits run with the scheduling scene closed: the scene's tables, arrangement
// indexes and evaluation tree are built from the model and would keep pointing at what
// an edit frees or changes. The shell closes the scene before every edit; an edit
// reached while it is open is a fault of its caller and raises routine, changing nothing.
#include <QString>

void RequireSceneClosed(const QString &routine);
