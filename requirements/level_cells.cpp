/*
 * Turns a level into its cell colour, as 0x00BBGGRR, its text and its menu items.
 */
#include "requirements/level_cells.h"

#include <QMenu>

using namespace Qt::StringLiterals;

int LevelCellColor(EType Level) {
  switch (Level) {
    case EType::G: return 0x00FF00;
    case EType::Y: return 0x00FFFF;
    case EType::R: return 0x0000FF;
    default: return 0x808080;
  }
}

QString LevelCellText(EType Level, size_t ExceptionCount) {
  QString text;
  if (Level == EType::Y) text = u"不排"_s;
  else if (Level == EType::R) text = u"!不排"_s;
  // Added for any level: Y with 2 exceptions gives "不排-2", G just "-2".
  if (ExceptionCount > 0) text += u'-' + QString::number(ExceptionCount);
  return text;
}

TLevelMenuItems AddLevelMenuItems(QMenu &Menu, const std::function<void(EType)> &Set) {
  TLevelMenuItems r;
  // Each lambda copies Set, since the caller's function object may be gone when the item is
  // triggered.
  r.mi允许排 = Menu.addAction(u"允许排"_s, &Menu, [Set] { Set(EType::G); });
  r.mi不排尽量 = Menu.addAction(u"不排(尽量)"_s, &Menu, [Set] { Set(EType::Y); });
  r.mi不排必须 = Menu.addAction(u"!不排（必须）"_s, &Menu, [Set] { Set(EType::R); });
  return r;
}
