#pragma once
// A base folder chosen with "--base DIR" holds the program's own files instead of the
// program's folder. A new or empty one is made ready from what ships beside the program:
// the client settings file with the installation's brand (and nothing remembered of
// another folder's logins) and the welcome page. What is there already is left alone.
#include <QString>

// Lays down in BaseFolder what it lacks of AppName + ".culi" and "welcome.mht" from
// ShippedFolder (the program's folder). Does nothing when the two are the same folder.
// False with error when the folder or the settings file cannot be made; the start-up
// then finds no settings file and says so.
bool LayDownBaseFolder(const QString &ShippedFolder, const QString &BaseFolder, const QString &AppName,
                       QString &error);
