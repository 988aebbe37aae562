#pragma once
// Where the program keeps its local tasks: one compressed task file "<name>.jsz" per task
// in the folder "datas" of the program's folder. Every reader and writer of local tasks
// takes the folder from here, so there is one folder whatever the case of a name.
#include <QString>

inline constexpr char16_t KLocalTaskFolderName[] = u"datas";
inline constexpr char16_t KLocalTaskFileExt[] = u".jsz";

// GBaseFolder + "datas/".
QString LocalTaskFolder();
