#pragma once
// Plain records shared by the grids and the new-task wizard.
#include <QString>
#include <QStringList>

// Row geometry of a grid.
struct TTopHeight {
  int Top = 0;
  int Height = 0;
  friend bool operator==(const TTopHeight &, const TTopHeight &) = default;
};

// Column geometry of a grid.
struct TLeftWidth {
  int Left = 0;
  int Width = 0;
  friend bool operator==(const TLeftWidth &, const TLeftWidth &) = default;
};

// One pre-arranged cell of the new-task wizard: a course and its class, teacher or
// venue names.
struct TNTK预排WDHString {
  QString Course;
  QStringList Obj;
  friend bool operator==(const TNTK预排WDHString &, const TNTK预排WDHString &) = default;
};
