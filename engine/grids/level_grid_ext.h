#pragma once
// TRG日节警戒表Ext: the day-periods at which runs of a given length may not start, for
// a class or class group: a general level grid, overridden cell by cell by the subjects
// that specify their own levels. Stored as a JSON object of level texts.
#include <QString>
#include <memory>
#include <unordered_map>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "common/enums.h"
#include "engine/grids/grid_shape.h"

class TCourse;
class TDHour;

class TRG日节警戒表Ext {
public:
  // One subject's own levels; eNull where it follows the general grid.
  class TSpecifiedCourseAbout {
  public:
    explicit TSpecifiedCourseAbout(int cells);
    TSpecifiedCourseAbout(const TSpecifiedCourseAbout &Template) = default;

    std::vector<EType> DAHArray;  // [d * H + h]
    int SpecificDHCount = 0;      // cells that are not eNull
  };

  // General grid all G, count 0, no subjects (the current calendar's shape).
  TRG日节警戒表Ext();
  // An independent copy.
  explicit TRG日节警戒表Ext(const TRG日节警戒表Ext &Template);
  TRG日节警戒表Ext &operator=(const TRG日节警戒表Ext &) = delete;
  ~TRG日节警戒表Ext();

  const TGridShape &Shape() const noexcept { return FShape; }
  int GeneralYRDHCount() const noexcept { return FGeneralYRDHCount; }

  // Raises "TRG日节警戒表Ext.GeneralDHGet" / "….GeneralDHSet" outside the grid, and the
  // setter for a level outside G..R.
  TGYR GeneralDHGet(int d, int h) const;
  void GeneralDHSet(int d, int h, TGYR gyr);

  // The subject's own value, eNull when it has no entry.
  EType CourseDHGet(const TCourse *Course, int d, int h) const;
  // Any EType; the subject's entry exists exactly while it specifies a cell.
  void CourseDHSet(TCourse *Course, int d, int h, EType aE);
  // The subjects with an entry, in the order their entries were made.
  const std::vector<TCourse *> &SpecifiedCourses() const noexcept { return FCourseOrder; }
  const TSpecifiedCourseAbout *FindSpecified(const TCourse *Course) const;

  // The effective level: the subject's own when it specifies the cell, else the general.
  TGYR DHGetGYR(int d, int h, const TCourse *Course) const;
  bool DHCheckYR(int d, int h, TYR &yr, const TCourse *Course) const;
  bool DHCheckYR(const TDHour *DHour, const TCourse *Course, TYR &yr) const;
  bool CheckNotEmpty() const { return FGeneralYRDHCount != 0 || !FCourseOrder.empty(); }

  void ReadFromFNS_GeneralDAHAYRs(const QString &fns);
  QString SaveToFNS_GeneralDHYRs() const;
  void ReadFromFNS_CourseSpecifiedDHs(TCourse *Course, const QString &fns);
  // Raises "TRG日节警戒表Ext.SaveToFNS_CourseSpecifiedDHs" for no subject.
  QString SaveToFNS_CourseSpecifiedDHs(const TCourse *Course) const;
  // Raises "TRG日节警戒表Ext.ReadFromJosn" for members of the wrong type; a subject name
  // that is not found raises "TCourse.GetItem".
  void ReadFromJosn(const nlohmann::ordered_json &jo);
  // Replaces jo with the object; "{}" when nothing is set.
  void SaveToJosn(nlohmann::ordered_json &jo) const;

private:
  int Cell(int d, int h, const QString &routine) const;

  TGridShape FShape;
  std::vector<TGYR> FGeneralDAHArray;  // [d * H + h]
  int FGeneralYRDHCount = 0;           // general cells that are not G
  std::unordered_map<const TCourse *, std::unique_ptr<TSpecifiedCourseAbout>> FSpecifiedCourses;
  std::vector<TCourse *> FCourseOrder;  // the keys of FSpecifiedCourses, oldest first
};
