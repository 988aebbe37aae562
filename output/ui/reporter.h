#pragma once
// Printed class and teacher timetables, two to an A4 page. The report is built in code
// for each call: an in-memory table with one record per class or teacher (its name, the
// header and footer texts and the main and sub text of every working day-period, split by
// week when the weeks differ) and one band of lines, headers and data-bound texts laid out
// for the current calendar. The band repeats once per record at half-page pitch; the
// report is painted onto a QPrinter, in a print preview (zoom, pages, print, page setup)
// or into a PDF file.
#include <QRectF>
#include <QString>
#include <functional>
#include <memory>
#include <vector>

#include "common/cell_content.h"

class QPrinter;
class QWidget;
class TBan;
class TBanGroup;
class TMemTable;
class TTeacher;
class TTeacherGroup;

// One object of the band; positions in millimetres from the band's top left.
struct TReportObject {
  enum TKind : uint8_t { Picture, Memo, DataMemo, Line, Frame };
  TKind Kind = Memo;
  QRectF Mm;        // a horizontal line has no height, a vertical one no width
  QString Text;     // a memo's text, a data memo's field, a picture's file
  QString Family;   // 黑体, 宋体, 楷体: mapped to the application's font
  int PointSize = 0;
  bool Bold = false;
  bool RightAligned = false;  // else centred
  double FrameWidth = 0;      // lines and the outline, in pixels at 96 per inch
};

class TfmReporter {
public:
  // Dim: 1 classes, 2 teachers. WorkDaysOnly: only the days that have working periods.
  TfmReporter(int Dim, bool WorkDaysOnly);
  ~TfmReporter();
  TfmReporter(const TfmReporter &) = delete;
  TfmReporter &operator=(const TfmReporter &) = delete;

  void AddBans(const std::vector<TBan *> &Bans);
  void AddTeachers(const std::vector<TTeacher *> &Teachers);

  const TMemTable &Table() const { return *FTable; }
  const std::vector<TReportObject> &Band() const { return FBand; }
  const std::vector<int8_t> &ShownDays() const { return FDayIndexes; }
  double ColumnWidth() const { return cw; }
  double RowHeight() const { return rh; }
  int PageCount() const;

  // Paints every record onto the printer's pages (A4 portrait, no margins); false when
  // the printer cannot be painted on.
  bool Render(QPrinter &Printer) const;
  // False with the reason when the file cannot be written.
  bool WritePdf(const QString &FileName, QString &Reason) const;
  // The print preview, modal.
  void Preview(QWidget *Owner) const;

  // Band geometry, millimetres.
  static constexpr double Wg = 190, Hg = 118.5, BandHeight = 148.5, PageWidth = 210;

private:
  void DefineFields();
  void BuildBand();
  // Texts(d, h): the cell's main/sub pairs, one when every week agrees, else one per week.
  void AddRecord(const QString &Name, const std::function<std::vector<TMainSub<QString>>(int, int)> &Texts);
  void PaintBand(class QPainter &Painter, int Record, double TopMm, double PxPerMm) const;

  int FDim;
  std::vector<int8_t> FDayIndexes;  // the shown days' calendar indexes
  int nD = 0, nP = 0, FNUM_M加A = 0, FWeeks = 1, FD = 0;
  double cw = 0, rh = 0;
  std::unique_ptr<TMemTable> FTable;
  std::vector<TReportObject> FBand;
};

// The term a date falls in, as "2024-2025学年上学期": the first term runs from August
// to January.
QString SchoolTermText(const class QDate &Date);

// While one lives, the report routines write their report as PDF into FileName instead of
// showing the preview (headless use and tests).
class TReportPdfScope {
public:
  explicit TReportPdfScope(const QString &FileName);
  ~TReportPdfScope();
  TReportPdfScope(const TReportPdfScope &) = delete;
  TReportPdfScope &operator=(const TReportPdfScope &) = delete;
};

// The report commands; all classes or teachers in list order, the ones picked (nothing
// when the picker is cancelled) or a group's members.
void ReportAllBanTimetables(QWidget *Owner, bool WorkDaysOnly);
void ReportPickedBanTimetables(QWidget *Owner, bool WorkDaysOnly);
void ReportBanGroupTimetables(QWidget *Owner, TBanGroup *Group, bool WorkDaysOnly);
void ReportAllTeacherTimetables(QWidget *Owner, bool WorkDaysOnly);
void ReportPickedTeacherTimetables(QWidget *Owner, bool WorkDaysOnly);
void ReportTeacherGroupTimetables(QWidget *Owner, TTeacherGroup *Group, bool WorkDaysOnly);
