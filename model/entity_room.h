#pragma once
// Room for more entities. A task document holds at most KMaxEntityCount of each kind that
// has an index (campuses, grades, subjects, teachers, teacher groups, classes, class
// groups, venues, plan items), and a task holding more could not be saved. Every edit
// that adds some asks here first, so that the user hears of the limit from that edit and
// not from a save that fails afterwards.
#include <QString>

#include "model/document_sections.h"

struct TError2;

// How many entities of the kind the current task holds; 0 for a section without a limit.
qsizetype EntityCount(TDocSection Kind);
// Whether Added more of the kind fit. False with a keynote saying how many the task has,
// how many it may have and what to do.
bool CheckEntityRoom(TDocSection Kind, qsizetype Added, TError2 &err);
// Raises routine when they do not fit.
void RequireEntityRoom(TDocSection Kind, qsizetype Added, const QString &routine);
