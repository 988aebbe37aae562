#pragma once
// The main window's green, yellow and red signs: image 0 green (off), 1 yellow (try),
// 2 red (must). Menus mark their try and must items with images 1 and 2.
#include <QIcon>

QIcon GYRSign(int Index);
