#pragma once
// The Excel 97 export of the current task's timetables: the class and teacher master
// timetables (brief and detailed), every class's and teacher's own timetable and, for a
// temporary-adjustment copy, what the adjustment changed for each class and teacher.
// Headless: the main window's command asks for the file and opens the result.
#include <QByteArray>
#include <QString>
#include <exception>
#include <memory>
#include <vector>

#include "common/cell_content.h"

class QObject;
class TBan;
class TTeacher;
class TXlsWriteBook;
class TXlsWriteSheet;

// What the export reads of the logged-in account and its brand. The shell fills it from
// its user and brand records; the defaults are the standard cell layouts and no brand.
struct TExportUser {
  QString UserKind;
  QString School;
  QString NameCH;  // the brand's Chinese name
  QString NameEN;  // the brand's English name
  // Cell layouts (see T表详ViewCellContent::readfromString).
  QString EXP班表总详 = QStringLiteral("科/师");
  QString EXP班表分详 = QStringLiteral("科/师");
  QString EXP师表总详 = QStringLiteral("科/班");
  QString EXP师表分详 = QStringLiteral("科/班");
};

// The entry routine: writes the workbook to FileName and returns true. On failure it
// shows the reason (a message box captioned "错误" through the notifier), leaves no new
// file and leaves an older file of that name as it was, and returns false. Owner is not
// used.
bool ExportTimetables(QObject *Owner, const QString &FileName, const TExportUser &User);
// The same without showing anything: false with the reason in Reason.
bool TryExportTimetables(const QString &FileName, const TExportUser &User, QString &Reason);

// The master timetables; one writer per sheet.
class TEXP班总简 {
public:
  explicit TEXP班总简(TXlsWriteSheet &_SHEET) : SHEET(_SHEET) {}
  void doCells();
  TXlsWriteSheet &SHEET;
};

class TEXP班总详 {
public:
  explicit TEXP班总详(TXlsWriteSheet &_SHEET) : SHEET(_SHEET) {}
  void doCells();
  TXlsWriteSheet &SHEET;
};

class TEXP师总简 {
public:
  explicit TEXP师总简(TXlsWriteSheet &_SHEET) : SHEET(_SHEET) {}
  void doCells();
  TXlsWriteSheet &SHEET;
};

class TEXP师总详 {
public:
  explicit TEXP师总详(TXlsWriteSheet &_SHEET) : SHEET(_SHEET) {}
  void doCells();
  TXlsWriteSheet &SHEET;
};

// One class's block of N + 3 rows on the shared sheet of individual class timetables.
class TEXP班分 {
public:
  TEXP班分(TBan *_Ban, TXlsWriteSheet &_SHEET) : Ban(_Ban), SHEET(_SHEET) {}
  void doCells();
  // With a column of period time labels.
  void doCells_节次起止时间标签();
  TBan *Ban;
  TXlsWriteSheet &SHEET;
};

class TEXP师分 {
public:
  TEXP师分(TTeacher *_Teacher, TXlsWriteSheet &_SHEET) : Teacher(_Teacher), SHEET(_SHEET) {}
  void doCells();
  void doCells_节次起止时间标签();
  TTeacher *Teacher;
  TXlsWriteSheet &SHEET;
};

// The change records of a temporary-adjustment copy.
class TEXP班调 {
public:
  explicit TEXP班调(TXlsWriteSheet &_SHEET) : SHEET(_SHEET) {}
  void doCells();
  TXlsWriteSheet &SHEET;
};

class TEXP师调 {
public:
  explicit TEXP师调(TXlsWriteSheet &_SHEET) : SHEET(_SHEET) {}
  void doCells();
  TXlsWriteSheet &SHEET;
};

// A refusal of the export with a message for the user: a layout text that does not parse,
// or timetables larger than an Excel 97 sheet.
class EExportRefused : public std::exception {
public:
  explicit EExportRefused(QString message);
  const QString &Message() const { return FMessage; }
  const char *what() const noexcept override;

private:
  QString FMessage;
  QByteArray FUtf8;
};

// One export run over the current task.
class TExporter {
public:
  // Reads the four cell layouts from User (a layout text that does not parse raises
  // EExportRefused naming it), prepares the workbook's sheets and creates the writers.
  explicit TExporter(const TExportUser &User);
  ~TExporter();
  TExporter(const TExporter &) = delete;
  TExporter &operator=(const TExporter &) = delete;

  // Checks the sheet sizes against the format's limits, fills every sheet and writes the
  // file. Any failure ends it with false and the reason; no file is written then.
  bool TryExport(const QString &FileName, QString &Reason);
  // Fills every sheet (the first part of TryExport); raises on any failure.
  void FillSheets();
  const TXlsWriteBook &Book() const { return *FXLS; }

  TExportUser FUser;
  T表详ViewCellContent FEXPCellContent班总详;
  T表详ViewCellContent FEXPCellContent班分;
  T表详ViewCellContent FEXPCellContent师总详;
  T表详ViewCellContent FEXPCellContent师分;
  std::unique_ptr<TXlsWriteBook> FXLS;  // the workbook; freed last
  std::unique_ptr<TEXP班总简> FEXP班总简;
  std::unique_ptr<TEXP班总详> FEXP班总详;
  std::vector<std::unique_ptr<TEXP班分>> FEXP班分s;
  std::unique_ptr<TEXP师总简> FEXP师总简;
  std::unique_ptr<TEXP师总详> FEXP师总详;
  std::vector<std::unique_ptr<TEXP师分>> FEXP师分s;
  std::unique_ptr<TEXP班调> FEXP班调;  // temporary-adjustment copies only
  std::unique_ptr<TEXP师调> FEXP师调;
};

// The title of a master timetable for this account: brand and product name before the
// sheet's title suffix, or the plain title for partner-edition accounts.
QString MasterSheetTitle(const TExportUser &User, const QString &PlainTitle, const QString &TitleSuffix);
