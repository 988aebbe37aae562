#pragma once
// What a temporary-adjustment copy of a task changed against the permanent task: per
// class or teacher the day-periods that changed, and per day-period the lesson texts
// removed and added in each week.
#include <QString>
#include <QStringList>
#include <vector>

#include "common/calendar_arrays.h"

class TDHour;

struct TLSTZReportDHBase {
  TWArray<QStringList> WArray_课减;  // [w] lessons only in the permanent task
  TWArray<QStringList> WArray_课加;  // [w] lessons only in the adjustment copy

  bool Check课减() const;
  bool Check课加() const;
  bool Adjusted() const { return Check课减() || Check课加(); }
  // Every week's texts are the same set as week 0's (case-insensitive, order ignored).
  bool Check课减WArraySame() const;
  bool Check课加WArraySame() const;
  // The same weeks: week 0's texts joined by ","; else each week's so, joined by "|".
  QString Calc课减ExportText() const;
  QString Calc课加ExportText() const;
};

struct TLSTZReportBanDH : TLSTZReportDHBase {};
struct TLSTZReportTeacherDH : TLSTZReportDHBase {};

struct TLSTZReportBan {
  std::vector<TDHour *> DHours;               // day-periods that changed, day-major
  std::vector<TLSTZReportBanDH> DHChanges;    // parallel to DHours
  bool Adjusted() const { return !DHours.empty(); }
};

struct TLSTZReportTeacher {
  std::vector<TDHour *> DHours;
  std::vector<TLSTZReportTeacherDH> DHChanges;
  bool Adjusted() const { return !DHours.empty(); }
};
