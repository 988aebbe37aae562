/*
 * Writes the timetables of the current task to one Excel 97-2003 workbook. TryExportTimetables
 * builds a TExporter, which parses the account's cell layouts, adds the sheets and makes a writer
 * for each sheet or block; FillSheets then checks the limits and runs the writers, and the
 * workbook is saved only if they all finish. Writers find the layouts and the account through
 * GExporter, so they work only during FillSheets. Failures travel as exceptions and become a
 * reason text in the Try functions. Cell positions are given as column, then row, with content
 * starting at column 1 and row 0.
 */
#include "output/exports.h"

#include <QObject>
#include <functional>
#include <new>

#include "common/error2.h"
#include "common/notifier.h"
#include "common/zo_fault.h"
#include "engine/cells/ban_cells.h"
#include "engine/cells/lstz_reports.h"
#include "engine/cells/teacher_cells.h"
#include "model/ban.h"
#include "model/calendar.h"
#include "model/calendar_items.h"
#include "model/calendar_products.h"
#include "model/inst.h"
#include "model/teacher.h"
#include "platform/xls_writer.h"

using namespace Qt::StringLiterals;

namespace exports {

// The run in progress, for the writers; set while TExporter::FillSheets runs.
TExporter *GExporter = nullptr;

// Raises when no run is in progress, so a writer called outside FillSheets fails with a named
// fault instead of following a null pointer.
const TExporter &Running() {
  if (!GExporter) ZoRaise(u"uExports.Exporter"_s);
  return *GExporter;
}

const QString kTitleFont = u"楷体"_s;
const QString kAdjustedSuffix = u"(调整后)"_s;
// The order is fixed: TExporter adds the sheets in this order and hands them to the writers by
// index, and CheckExportLimits picks names by the same indices.
const QString kSheetNames[6] = {u"班级总课表(简)"_s, u"班级总课表(详)"_s, u"各班级分课表"_s,
                                u"教师总课表(简)"_s, u"教师总课表(详)"_s, u"各教师分课表"_s};
const QString kClassChangesSheet = u"班级调课记录"_s;
const QString kTeacherChangesSheet = u"教师调课记录"_s;

// D is the number of days and N the periods per day. The calendar is held by reference, so a value
// must not outlive it.
struct TGeometry {
  const TCalen &Calen;
  int D, N;
};

TGeometry Geometry() {
  const TCalen &c = CurrentCalen(u"uExports"_s);
  return {c, c.NUM_D(), c.NUM_H()};
}

TXlsFormat TitleFont(int points) {
  TXlsFormat f;
  f.Centre();
  f.FontName = kTitleFont;
  f.FontSize = points;
  f.Bold = true;
  return f;
}

// What tells the four master timetables apart.
struct TMasterKind {
  QString PlainTitle;
  // Used in the title of ordinary accounts, after the user's name; PlainTitle replaces the whole
  // title for partner-edition accounts.
  QString TitleSuffix;
  double ColumnWidth;
  int Count;                                      // classes or teachers
  std::function<QString(int k)> Name;             // of entity k
  std::function<QString(int k, int d, int p)> Text;  // of a working day-period
};

// Layout: row 0 holds the title, row 1 the days, row 2 the periods, and entity k has row k + 3
// with its name in column 1. Day d, period p falls in column d * N + p + 2. With 5 days of 8
// periods, the second day starts at column 10 and the last period is column 41, which is also the
// value of last.
void DoMasterCells(TXlsWriteSheet &SHEET, const TMasterKind &kind) {
  const TGeometry g = Geometry();
  const int last = g.D * g.N + 1;
  TXlsFormat title = TitleFont(20);
  title.Top = TXlsLine::Medium;
  title.Bottom = TXlsLine::Thin;
  // The format is set on the whole range and not just its first cell, so that the title's borders
  // run along its full width.
  SHEET.SetFormat({1, 0, last, 0}, title);
  SHEET.Merge({1, 0, last, 0});
  SHEET.SetText(1, 0, MasterSheetTitle(Running().FUser, kind.PlainTitle, kind.TitleSuffix));
  for (int d = 0; d < g.D; ++d) {
    const int col = d * g.N + 2;
    SHEET.Merge({col, 1, col + g.N - 1, 1});
    SHEET.SetText(col, 1, g.Calen.ArrayDays()[d]->Title);
    SHEET.Format(col, 1).Centre();
  }
  for (int d = 0; d < g.D; ++d)
    for (int p = 0; p < g.N; ++p) {
      const int col = d * g.N + p + 2;
      SHEET.SetText(col, 2, g.Calen.ArrayHours()[p]->ID());
      SHEET.SetColumnWidth(col, kind.ColumnWidth);
      TXlsFormat &f = SHEET.ColumnFormat(col);
      f.Centre();
      f.Wrap = true;
    }
  for (int k = 0; k < kind.Count; ++k) {
    SHEET.SetText(1, k + 3, kind.Name(k));
    // Text is asked for only at working day-periods. The class and teacher cells exist only there,
    // so dropping this test would let the simple tables follow null cells.
    for (int d = 0; d < g.D; ++d)
      for (int p = 0; p < g.N; ++p)
        if (g.Calen.ArrayDHours()[d][p]->Work()) SHEET.SetText(d * g.N + p + 2, k + 3, kind.Text(k, d, p));
  }
}

int BanCount() { return static_cast<int>(GInst->FBans.size()); }
int TeacherCount() { return static_cast<int>(GInst->FTeachers.size()); }
QString BanName(int k) { return GInst->FBans[static_cast<size_t>(k)]->Name(); }
QString TeacherName(int k) { return GInst->FTeachers[static_cast<size_t>(k)]->Name(); }
// The day-period cells of a class or teacher; they exist at working day-periods.
const TBanDHour *BanCell(int k, int d, int p) { return GInst->FBans[static_cast<size_t>(k)]->FArrayDHours[d][p]; }
const TTeacherDHour *TeacherCell(int k, int d, int p) {
  return GInst->FTeachers[static_cast<size_t>(k)]->FArrayDHours[d][p];
}

// The block of one class or teacher on an individual timetable sheet. Labels: with the
// column of period time labels, which moves the days one column to the right.
void DoIndividualCells(TXlsWriteSheet &SHEET, int k, const QString &name, bool labels,
                       const std::function<QString(int d, int p)> &text) {
  const TGeometry g = Geometry();
  // A block takes a title row, a header row, N period rows and one empty row. With 8 periods,
  // block 0 fills rows 0 to 9, row 10 stays empty and block 1 starts at row 11. The limit check
  // uses the same N + 3.
  const int b = k * (g.N + 3);
  const int firstDay = labels ? 3 : 2;
  // The title spans from the period column to the last day. With 5 days that is columns 1 to 6
  // without labels and 1 to 7 with them.
  SHEET.Merge({1, b, g.D + firstDay - 1, b});
  SHEET.SetText(1, b, name + u"课表"_s);
  SHEET.Format(1, b) = TitleFont(16);
  // Column settings belong to the sheet, which all blocks share. Each block sets them again to the
  // same values, so the order of the blocks does not matter.
  SHEET.SetColumnWidth(1, 4);
  SHEET.ColumnFormat(1).Bold = true;
  if (labels) {
    SHEET.SetColumnWidth(2, 8);
    SHEET.ColumnFormat(2).FontSize = 7;
    const QStringList &tags = GInst->F节次起止时间标签Array;
    // The label list may be shorter or longer than the day. Periods without a label stay blank and
    // surplus labels are ignored.
    for (int p = 0; p < g.N && p < tags.size(); ++p) SHEET.SetText(2, b + p + 2, tags[p]);
  }
  for (int d = 0; d < g.D; ++d) {
    const int col = d + firstDay;
    SHEET.SetColumnWidth(col, 12);
    TXlsFormat &f = SHEET.ColumnFormat(col);
    f.Centre();
    f.Wrap = true;
    SHEET.SetText(col, b + 1, g.Calen.ArrayDays()[d]->Title);
    TXlsFormat &head = SHEET.Format(col, b + 1);
    head.Centre();
    head.Bold = true;
  }
  for (int p = 0; p < g.N; ++p) SHEET.SetText(1, b + p + 2, g.Calen.ArrayHours()[p]->ID());
  for (int d = 0; d < g.D; ++d)
    for (int p = 0; p < g.N; ++p)
      if (g.Calen.ArrayDHours()[d][p]->Work()) SHEET.SetText(d + firstDay, b + p + 2, text(d, p));
  // Row b + N + 2 stays empty between the blocks.
}

// A teacher's block: both forms draw the cells with the teacher layout.
void DoTeacherBlock(TXlsWriteSheet &SHEET, const TTeacher *teacher, bool labels) {
  // The teacher's index picks both the rows of the block and the cells to draw, so blocks follow
  // the index whatever order the writers run in.
  const int k = teacher->Index();
  const T表详ViewCellContent &layout = Running().FEXPCellContent师分;
  DoIndividualCells(SHEET, k, teacher->Name(), labels,
                    [&](int d, int p) { return layout.CalcCellText(TDim::师, k, d, p); });
}

// One part of every entry of a cell (main or sub texts), joined by "|".
QString JoinEntries(const std::vector<TMainSub<QString>> &entries, QString TMainSub<QString>::*part) {
  // Empty parts are kept, so positions still match between the main and sub lines: entries with
  // subs "x" and "" give "x|". No entries give an empty text.
  QStringList parts;
  for (const auto &e : entries) parts.append(e.*part);
  return parts.join(u'|');
}

// Rows a sheet of change records takes: a title and a header row per changed class or
// teacher, one row per changed day-period, one empty row between the blocks.
template <class TReport>
void CheckChangeRows(const QString &sheet, const std::vector<TReport> &reports) {
  // Counted in 64 bits, so the sum cannot overflow before it is compared. The last block needs no
  // empty row, hence the minus 1: reports with 2 and 5 changes give 5 + 8 - 1 = 12 rows.
  qint64 rows = 0;
  for (const TReport &r : reports) rows += static_cast<qint64>(r.DHours.size()) + 3;
  if (rows - 1 > kXlsMaxRows)
    throw EExportRefused(u"“%1”需要%2行，超出Excel 97-2003工作表的65536行上限，无法导出"_s.arg(sheet).arg(rows - 1));
}

template <class TEntity, class TReport>
void DoChangeCells(TXlsWriteSheet &SHEET, const std::vector<TEntity *> &entities,
                   const std::vector<TReport> &reports) {
  // Checked before the first cell of this sheet is written. The two vectors run in parallel:
  // reports[i] belongs to entities[i], so they must have the same length.
  CheckChangeRows(SHEET.Name(), reports);
  int r = 0;
  for (size_t i = 0; i < entities.size(); ++i) {
    const TReport &report = reports[i];
    const int m = static_cast<int>(report.DHours.size());
    SHEET.Merge({1, r, 3, r});
    SHEET.SetText(1, r, entities[i]->Name() + u"调课记录"_s);
    TXlsFormat &title = SHEET.Format(1, r);
    title.FontName = kTitleFont;
    title.FontSize = 16;
    title.Bold = true;
    const QString heads[3] = {u"调课时间"_s, u"原上课(调整前)"_s, u"改上课(调整后)"_s};
    for (int c = 0; c < 3; ++c) {
      SHEET.SetText(c + 1, r + 1, heads[c]);
      SHEET.Format(c + 1, r + 1).Bold = true;
    }
    for (int j = 0; j < m; ++j) {
      const TDHour *dh = report.DHours[static_cast<size_t>(j)];
      SHEET.SetText(1, r + 2 + j, dh->Day->Title + dh->Hour->IDRich());
      SHEET.SetText(2, r + 2 + j, report.DHChanges[static_cast<size_t>(j)].Calc课减ExportText());
      SHEET.SetText(3, r + 2 + j, report.DHChanges[static_cast<size_t>(j)].Calc课加ExportText());
    }
    // The frame covers the header and the change rows but not the title. With 2 changes and r = 0,
    // the title is row 0, the frame covers rows 1 to 3, row 4 stays empty and the next block
    // starts at row 5.
    SHEET.Outline({1, r + 1, 3, r + 1 + m}, TXlsLine::Thick);
    r += m + 3;
  }
}

void ChangeColumns(TXlsWriteSheet &SHEET) {
  SHEET.SetColumnWidth(1, 20);
  SHEET.ColumnFormat(1).Centre();
  for (int c = 2; c <= 3; ++c) {
    SHEET.SetColumnWidth(c, 40);
    TXlsFormat &f = SHEET.ColumnFormat(c);
    f.Centre();
    f.Wrap = true;
  }
}

// Partner-edition accounts (kind containing "OEM" at the school "Tesmor") get plain
// titles without the brand, as the partner's copies of the program do elsewhere. The
// two texts are account data, not credentials: nothing else depends on them.
bool IsPartnerEditionAccount(const TExportUser &User) {
  return User.UserKind.contains(u"OEM"_s) && User.School.contains(u"Tesmor"_s);
}

// Turns a layout text that cannot be parsed into a refusal naming the setting and echoing its
// text, so the user can tell which of the four layouts to correct.
T表详ViewCellContent ReadExportLayout(const QString &text, const QString &key) {
  T表详ViewCellContent c;
  try {
    c.readfromString(text);
  } catch (const EZoFault &) {
    throw EExportRefused(u"导出设置“%1”的单元格内容格式“%2”无效"_s.arg(key, EchoValue(text)));
  }
  return c;
}

// The sheets must fit Excel 97's 256 columns and 65,536 rows; checked before anything is
// written so that the user learns why instead of getting a cut workbook.
void CheckExportLimits() {
  const TGeometry g = Geometry();
  const bool labels = !GInst->F节次起止时间标签Array.isEmpty();
  // The 2 stands for the unused column 0 and the name column. With 7 days, 36 periods need 254
  // columns and fit, while 37 need 261 and are refused.
  const int masterColumns = g.D * g.N + 2;
  if (masterColumns > kXlsMaxColumns)
    throw EExportRefused(u"总课表需要%1列（%2天×每天%3节+2列），超出Excel 97-2003工作表的%4列上限，无法导出。"
                         u"请减少天数或每天节数后再导出"_s.arg(masterColumns)
                             .arg(g.D)
                             .arg(g.N)
                             .arg(kXlsMaxColumns));
  // Column 0 and the period column come before the days, and the time labels add a third.
  const int individualColumns = g.D + (labels ? 3 : 2);
  if (individualColumns > kXlsMaxColumns)
    throw EExportRefused(u"分课表需要%1列，超出Excel 97-2003工作表的%2列上限，无法导出"_s.arg(individualColumns)
                             .arg(kXlsMaxColumns));
  struct TRows {
    QString Sheet;
    qint64 Rows;
  };
  // The last block of an individual sheet needs no separating row.
  const auto blocks = [&g](int count) { return count == 0 ? 0 : qint64(count) * (g.N + 3) - 1; };
  // The detailed master sheets are not listed because they have as many rows as the simple ones.
  // Change sheets depend on the comparison result, so CheckChangeRows tests them when they are
  // written.
  const TRows rows[] = {{kSheetNames[0], 3 + qint64(BanCount())},
                        {kSheetNames[2], blocks(BanCount())},
                        {kSheetNames[3], 3 + qint64(TeacherCount())},
                        {kSheetNames[5], blocks(TeacherCount())}};
  for (const TRows &r : rows)
    if (r.Rows > kXlsMaxRows)
      throw EExportRefused(u"“%1”需要%2行，超出Excel 97-2003工作表的%3行上限，无法导出"_s.arg(r.Sheet)
                               .arg(r.Rows)
                               .arg(kXlsMaxRows));
}

// Turns whatever ended an export into the reason told to the user.
QString ExportFailureReason() {
  // Call this only from inside a catch block: it rethrows the current exception to sort it by
  // type, and with none in flight the bare throw would end the program. The bad_alloc handler must
  // stay before the one for std::exception, its base class, or it would never be reached.
  try {
    throw;
  } catch (const EExportRefused &e) {
    return e.Message();
  } catch (const EXlsWrite &e) {
    return e.Message();
  } catch (const EZoFault &e) {
    return u"出现意外错误（%1），请重新尝试！"_s.arg(e.message());
  } catch (const std::bad_alloc &) {
    return u"内存不足"_s;
  } catch (const std::exception &e) {
    return u"出现意外错误（%1），请重新尝试！"_s.arg(QString::fromUtf8(e.what()));
  } catch (...) {
    return u"出现意外错误，请重新尝试！"_s;
  }
}

}  // namespace exports

// The UTF-8 copy is taken from FMessage because the parameter has already been moved from. This
// needs FMessage to be declared before FUtf8, since members are initialised in declaration order.
EExportRefused::EExportRefused(QString message) : FMessage(std::move(message)), FUtf8(FMessage.toUtf8()) {}
// The pointer refers to the stored bytes and is valid only as long as the exception object lives.
const char *EExportRefused::what() const noexcept { return FUtf8.constData(); }

QString MasterSheetTitle(const TExportUser &User, const QString &PlainTitle, const QString &TitleSuffix) {
  if (exports::IsPartnerEditionAccount(User)) return PlainTitle;
  // With NameEN "Abc" the title starts with "AZo", followed by NameCH and the suffix. An empty
  // NameEN simply adds no letter.
  return User.NameEN.left(1) + u"Zo"_s + User.NameCH + TitleSuffix;
}

void TEXP班总简::doCells() {
  exports::DoMasterCells(SHEET, {exports::kSheetNames[0], u"排课班级总课表(简)"_s, 3, exports::BanCount(),
                                 exports::BanName, [](int k, int d, int p) {
                                   QStringList texts;
                                   const bool same = exports::BanCell(k, d, p)->GetVMTexts城关_简(texts);
                                   if (texts.isEmpty()) return QString();
                                   // When the cell reports its texts as the same, one stands for
                                   // all; otherwise they are joined. Two differing texts X and Y
                                   // are shown as "X|Y".
                                   return same ? texts.first() : texts.join(u'|');
                                 }});
}

void TEXP班总详::doCells() {
  // The layout is a member of the running exporter, so the lambda may hold a reference to it
  // throughout DoMasterCells.
  const T表详ViewCellContent &layout = exports::Running().FEXPCellContent班总详;
  exports::DoMasterCells(SHEET, {exports::kSheetNames[1], u"排课班级总课表(详)"_s, 7, exports::BanCount(),
                                 exports::BanName, [&layout](int k, int d, int p) {
                                   return layout.CalcCellText(TDim::班, k, d, p);
                                 }});
}

void TEXP师总简::doCells() {
  exports::DoMasterCells(SHEET, {exports::kSheetNames[3], u"排课教师总课表(简)"_s, 3, exports::TeacherCount(),
                                 exports::TeacherName, [](int k, int d, int p) {
                                   // Only the main part of each entry is shown; the sub part is
                                   // left out of the simple table.
                                   return exports::JoinEntries(exports::TeacherCell(k, d, p)->GetPicTextSimplest(),
                                                               &TMainSub<QString>::Main);
                                 }});
}

void TEXP师总详::doCells() {
  const T表详ViewCellContent &layout = exports::Running().FEXPCellContent师总详;
  exports::DoMasterCells(SHEET, {exports::kSheetNames[4], u"排课教师总课表(详)"_s, 6, exports::TeacherCount(),
                                 exports::TeacherName, [&layout](int k, int d, int p) {
                                   return layout.CalcCellText(TDim::师, k, d, p);
                                 }});
}

void TEXP班分::doCells() {
  // The index gives both the block's place on the shared sheet and the class whose cells are
  // drawn.
  const int k = Ban->Index();
  const T表详ViewCellContent &layout = exports::Running().FEXPCellContent班分;
  exports::DoIndividualCells(SHEET, k, Ban->Name(), false,
                             [&](int d, int p) { return layout.CalcCellText(TDim::班, k, d, p); });
}

void TEXP班分::doCells_节次起止时间标签() {
  // This form draws its cells with the class master layout, week split left out.
  const T表详ViewCellContent &layout = exports::Running().FEXPCellContent班总详;
  exports::DoIndividualCells(SHEET, Ban->Index(), Ban->Name(), true, [&](int d, int p) {
    const std::vector<TMainSub<QString>> entries = Ban->FArrayDHours[d][p]->GetPicText_(layout);
    QString text = exports::JoinEntries(entries, &TMainSub<QString>::Main);
    // All main texts come first, then all sub texts, rather than in pairs. Entries M1/S1 and M2/S2
    // give "M1|M2", a line break if the layout asks for one, then "S1|S2".
    if (layout.field2Vis) {
      if (layout.field2NewLine) text += u"\r\n"_s;
      text += exports::JoinEntries(entries, &TMainSub<QString>::Sub);
    }
    return text;
  });
}

void TEXP师分::doCells() { exports::DoTeacherBlock(SHEET, Teacher, false); }

void TEXP师分::doCells_节次起止时间标签() { exports::DoTeacherBlock(SHEET, Teacher, true); }

void TEXP班调::doCells() {
  exports::ChangeColumns(SHEET);
  // The check appends to what it is given: always fresh arrays.
  std::vector<TBan *> bans;
  std::vector<TLSTZReportBan> reports;
  // With no changed class the sheet stays in the workbook with its column settings but without
  // records.
  if (!GInst->LSTZ_CheckBansAdjusted(bans, reports)) return;
  exports::DoChangeCells(SHEET, bans, reports);
}

void TEXP师调::doCells() {
  exports::ChangeColumns(SHEET);
  std::vector<TTeacher *> teachers;
  std::vector<TLSTZReportTeacher> reports;
  if (!GInst->LSTZ_CheckTeachersAdjusted(teachers, reports)) return;
  exports::DoChangeCells(SHEET, teachers, reports);
}

// Prepares the run without writing a cell. The layouts are parsed first, and a bad one throws out
// of the constructor, so the caller has to build the exporter inside a try block.
TExporter::TExporter(const TExportUser &User) : FUser(User) {
  FEXPCellContent班总详 = exports::ReadExportLayout(User.EXP班表总详, u"EXP班表总详"_s);
  FEXPCellContent班分 = exports::ReadExportLayout(User.EXP班表分详, u"EXP班表分详"_s);
  FEXPCellContent师总详 = exports::ReadExportLayout(User.EXP师表总详, u"EXP师表总详"_s);
  FEXPCellContent师分 = exports::ReadExportLayout(User.EXP师表分详, u"EXP师表分详"_s);

  FXLS = std::make_unique<TXlsWriteBook>();
  // An adjusted task gets the suffix on its six timetable sheets and two more sheets for the
  // change records. The indices 6 and 7 used below exist only in that case.
  const bool adjusted = GInst->IsLSTZ();
  for (const QString &name : exports::kSheetNames) FXLS->AddSheet(adjusted ? name + exports::kAdjustedSuffix : name);
  if (adjusted) {
    FXLS->AddSheet(exports::kClassChangesSheet);
    FXLS->AddSheet(exports::kTeacherChangesSheet);
  }

  FEXP班总简 = std::make_unique<TEXP班总简>(FXLS->Sheet(0));
  FEXP班总详 = std::make_unique<TEXP班总详>(FXLS->Sheet(1));
  // One writer per class, all on the same sheet. They do not overwrite each other because each
  // derives its rows from its class's index.
  for (TBan *b : GInst->FBans) FEXP班分s.push_back(std::make_unique<TEXP班分>(b, FXLS->Sheet(2)));
  FEXP师总简 = std::make_unique<TEXP师总简>(FXLS->Sheet(3));
  FEXP师总详 = std::make_unique<TEXP师总详>(FXLS->Sheet(4));
  for (TTeacher *t : GInst->FTeachers) FEXP师分s.push_back(std::make_unique<TEXP师分>(t, FXLS->Sheet(5)));
  if (adjusted) {
    FEXP班调 = std::make_unique<TEXP班调>(FXLS->Sheet(6));
    FEXP师调 = std::make_unique<TEXP师调>(FXLS->Sheet(7));
  }
}

TExporter::~TExporter() = default;

void TExporter::FillSheets() {
  // The writers reach this run's layouts and account through the unit's reference.
  struct TRunning {
    // Keeps the former value and puts it back in the destructor, so GExporter is also restored
    // when a writer throws and never points to an exporter that is gone.
    TExporter *Prev;
    explicit TRunning(TExporter *e) : Prev(exports::GExporter) { exports::GExporter = e; }
    ~TRunning() { exports::GExporter = Prev; }
  } running(this);
  // Must precede the writers, so that a timetable too large for the format is refused before any
  // cell is filled.
  exports::CheckExportLimits();
  const bool labels = !GInst->F节次起止时间标签Array.isEmpty();
  FEXP班总简->doCells();
  FEXP班总详->doCells();
  for (auto &w : FEXP班分s) labels ? w->doCells_节次起止时间标签() : w->doCells();
  FEXP师总简->doCells();
  FEXP师总详->doCells();
  for (auto &w : FEXP师分s) labels ? w->doCells_节次起止时间标签() : w->doCells();
  // These writers exist only for an adjusted task; otherwise both pointers are null.
  if (FEXP班调) FEXP班调->doCells();
  if (FEXP师调) FEXP师调->doCells();
}

// Saving comes after all sheets are filled, so a failure while filling leaves the target file
// untouched. A failed save reports through the same Reason, and no exception raised in the body
// leaves the method.
bool TExporter::TryExport(const QString &FileName, QString &Reason) {
  try {
    FillSheets();
    return FXLS->SaveToFile(FileName, Reason);
  } catch (...) {
    Reason = exports::ExportFailureReason();
    return false;
  }
}

bool TryExportTimetables(const QString &FileName, const TExportUser &User, QString &Reason) {
  // Building the exporter reads the task, and the writers need its calendar, so both are required
  // before anything starts.
  if (!GInst || !GInst->FCalen) {
    Reason = u"没有可导出的排课任务"_s;
    return false;
  }
  std::unique_ptr<TExporter> exporter;
  try {
    // Built in a try block of its own, because the handler in TryExport does not cover the
    // constructor.
    exporter = std::make_unique<TExporter>(User);
  } catch (...) {
    Reason = exports::ExportFailureReason();
    return false;
  }
  return exporter->TryExport(FileName, Reason);
}

// The form that informs the user: a failure is shown as an error notice with its reason, while
// success shows nothing here and is only returned.
bool ExportTimetables(QObject *, const QString &FileName, const TExportUser &User) {
  QString reason;
  if (TryExportTimetables(FileName, User, reason)) return true;
  GetNotifier().Notify(TNotifyKind::Error, u"错误"_s, u"导出结果失败：%1"_s.arg(reason));
  return false;
}
