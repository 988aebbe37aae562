#pragma once
// How the blocked-times boards show a level cell: lime (G), yellow "不排" (Y), red
// "!不排" (R), grey (eNull: a subject that follows the general grid), and "-n" after the
// text when the cell lists n exception members; and the level items of their cell menus.
#include <QString>
#include <cstddef>
#include <functional>

#include "common/enums.h"

class QAction;
class QMenu;

int LevelCellColor(EType Level);
QString LevelCellText(EType Level, size_t ExceptionCount);

struct TLevelMenuItems {
  QAction *mi允许排 = nullptr;
  QAction *mi不排尽量 = nullptr;
  QAction *mi不排必须 = nullptr;
};
// Appends "允许排", "不排(尽量)" and "!不排（必须）", each calling Set with its level.
TLevelMenuItems AddLevelMenuItems(QMenu &Menu, const std::function<void(EType)> &Set);
