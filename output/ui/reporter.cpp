/*
 * Builds printable timetables, one record per class or teacher, and shows them in a print preview
 * or writes them to a PDF. The constructor fixes the grid size, defines the table fields and lays
 * out one band of drawing objects; the Add methods then append records, and painting draws the
 * same band once per record, two to an A4 page. Table and band are tied only by field names, so
 * the code that defines, fills and places a field must agree on them. The entry routines at the
 * end pick the classes or teachers and hand over to a shared path that chooses between preview and
 * file.
 */
#include "output/ui/reporter.h"

#include <QDate>
#include <QDateTime>
#include <QFileInfo>
#include <QImageReader>
#include <QPageLayout>
#include <QPainter>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <cmath>

#include "common/notifier.h"
#include "engine/cells/ban_cells.h"
#include "engine/cells/teacher_cells.h"
#include "model/ban.h"
#include "model/calendar.h"
#include "model/calendar_items.h"
#include "model/calendar_products.h"
#include "model/groups.h"
#include "model/inst.h"
#include "model/teacher.h"
#include "shell/client_globals.h"
#include "shell/mem_table.h"
#include "shell/ui_helpers.h"
#include "workspace/pickers.h"

using namespace Qt::StringLiterals;

namespace reporter {

// The PDF file the report routines write instead of the preview; empty: the preview.
QString GPdfTarget;

// Names the field of a cell from its zero-based day and period, so day 0, period 3 gives D0H3.
// Suffixes added by the callers mark the second text (_S) and the week (_0, _1).
QString DHField(int d, int h) { return u"D"_s + QString::number(d) + u"H"_s + QString::number(h); }

// A pixel of the report's frame widths, at 96 per inch.
constexpr double KMmPerPixel = 25.4 / 96;

}  // namespace reporter

// August starts a new school year, and January still belongs to the first term of the year before.
// So 2024-09 and 2025-01 both give 2024-2025 first term, while 2025-02 to 2025-07 give 2024-2025
// second term.
QString SchoolTermText(const QDate &Date) {
  const int y = Date.year();
  const int m = Date.month();
  if (m >= 8) return QString::number(y) + u'-' + QString::number(y + 1) + u"学年上学期"_s;
  if (m == 1) return QString::number(y - 1) + u'-' + QString::number(y) + u"学年上学期"_s;
  return QString::number(y - 1) + u'-' + QString::number(y) + u"学年下学期"_s;
}

// The target is one global value, so every report shown while the scope object lives goes to this
// file. The destructor empties it, which brings the preview back.
TReportPdfScope::TReportPdfScope(const QString &FileName) { reporter::GPdfTarget = FileName; }
TReportPdfScope::~TReportPdfScope() { reporter::GPdfTarget.clear(); }

TfmReporter::TfmReporter(int Dim, bool WorkDaysOnly) : FDim(Dim), FTable(std::make_unique<TMemTable>()) {
  const TCalen &c = CurrentCalen(u"TfmReporter.Create"_s);
  // Holds calendar day indexes, not column numbers: column i shows day FDayIndexes[i], and the
  // fields are named after that day.
  FDayIndexes = WorkDaysOnly ? c.GetWorkDayArray() : c.GetAllDayArray();
  nD = static_cast<int>(FDayIndexes.size());
  nP = c.NUM_H();
  FD = c.NUM_D();
  FNUM_M加A = c.NUM_M加A();
  FWeeks = c.NUM_W();
  // 32 mm on the left go to the period labels and 14 mm at the top to the day titles; the rest is
  // shared evenly. An empty calendar gives size 0 instead of a division by zero.
  cw = nD > 0 ? (Wg - 32) / nD : 0;
  rh = nP > 0 ? (Hg - 14) / nP : 0;
  // Both calls read the sizes set above, so they must stay last.
  DefineFields();
  BuildBand();
}

TfmReporter::~TfmReporter() = default;

void TfmReporter::DefineFields() {
  std::vector<TMemField> fields;
  for (const char16_t *n : {u"Mast", u"眉文1", u"眉文2左", u"眉文2中", u"眉文2右", u"脚文左", u"脚文中", u"脚文右"})
    fields.push_back({QString::fromUtf16(n), QString::fromUtf16(n)});
  const TCalen &c = CurrentCalen(u"TfmReporter.DefineFields"_s);
  // Covers all days of the calendar even when only work days are shown, because AddRecord fills
  // all of them too; the band alone decides which days appear.
  for (int d = 0; d < FD; ++d)
    for (int h = 0; h < nP; ++h) {
      if (!c.ArrayDHours()[d][h]->Work()) continue;
      const QString f = reporter::DHField(d, h);
      QStringList names{f, f + u"_S"_s};
      // With two weeks a cell has six fields: a pair for the whole cell and a pair for each week.
      // AddRecord fills either the whole pair or the two week pairs.
      if (FWeeks == 2) names << f + u"_0"_s << f + u"_0_S"_s << f + u"_1"_s << f + u"_1_S"_s;
      for (const QString &n : names) fields.push_back({n, n});
    }
  FTable->DefineFields(fields);
}

// Appends one row and asks Texts for the contents of each working cell. Texts is called only
// during this call, so the callers' lambdas need not outlive it.
void TfmReporter::AddRecord(const QString &Name,
                            const std::function<std::vector<TMainSub<QString>>(int, int)> &Texts) {
  const TCalen &c = CurrentCalen(u"TfmReporter.AddRecord"_s);
  TMemTable &t = *FTable;
  const int r = t.AppendRow();
  t.SetCell(r, u"Mast"_s, Name);
  t.SetCell(r, u"眉文1"_s, GClientUser.School + u"     课程表"_s);
  const QDateTime now = QDateTime::currentDateTime();
  t.SetCell(r, u"眉文2中"_s, SchoolTermText(now.date()) + u"     "_s + Name);
  t.SetCell(r, u"脚文右"_s, u"打印时间："_s + now.toString(u"yyyy-MM-dd hh:mm:ss"_s));
  for (int d = 0; d < FD; ++d)
    for (int h = 0; h < nP; ++h) {
      // The same test as in DefineFields, so that only fields that were defined are written.
      if (!c.ArrayDHours()[d][h]->Work()) continue;
      const QString f = reporter::DHField(d, h);
      const std::vector<TMainSub<QString>> pairs = Texts(d, h);
      // One pair fills the whole cell, for example D0H2 and D0H2_S. Two pairs in a two-week
      // calendar fill D0H2_0 and D0H2_1 with their _S fields. Any other count leaves the cell
      // blank.
      if (pairs.size() == 1) {
        t.SetCell(r, f, pairs[0].Main);
        t.SetCell(r, f + u"_S"_s, pairs[0].Sub);
      } else if (pairs.size() == 2 && FWeeks == 2) {
        for (int w = 0; w < 2; ++w) {
          const QString wf = f + u'_' + QString::number(w);
          t.SetCell(r, wf, pairs[static_cast<size_t>(w)].Main);
          t.SetCell(r, wf + u"_S"_s, pairs[static_cast<size_t>(w)].Sub);
        }
      }
    }
}

void TfmReporter::AddBans(const std::vector<TBan *> &Bans) {
  for (TBan *b : Bans)
    AddRecord(b->Name(), [b](int d, int h) {
      const TBanDHour *cell = b->FArrayDHours[d][h];
      // A missing cell yields one pair of empty texts, which prints as a blank cell.
      return cell ? cell->GetVMTextsAAMS() : std::vector<TMainSub<QString>>(1);
    });
}

void TfmReporter::AddTeachers(const std::vector<TTeacher *> &Teachers) {
  for (TTeacher *t : Teachers)
    AddRecord(t->Name(), [t](int d, int h) {
      const TTeacherDHour *cell = t->FArrayDHours[d][h];
      return cell ? cell->GetVMTextsAAMS() : std::vector<TMainSub<QString>>(1);
    });
}

// Lays out one timetable in millimetres from the band's top left corner. Objects are painted in
// the order they are added, so later ones cover earlier ones.
void TfmReporter::BuildBand() {
  const TCalen &c = CurrentCalen(u"TfmReporter.BuildBand"_s);
  std::vector<TReportObject> &b = FBand;
  b.clear();
  // With data set, text is the name of a table field looked up for each record; otherwise it is
  // printed as it stands.
  auto memo = [&](QRectF mm, const QString &text, const QString &family, int size, bool bold, bool data = false) {
    TReportObject o;
    o.Kind = data ? TReportObject::DataMemo : TReportObject::Memo;
    o.Mm = mm;
    o.Text = text;
    o.Family = family;
    o.PointSize = size;
    o.Bold = bold;
    b.push_back(o);
  };
  auto line = [&](QRectF mm, double width) {
    TReportObject o;
    o.Kind = TReportObject::Line;
    o.Mm = mm;
    o.FrameWidth = width;
    b.push_back(o);
  };
  // An optional background from the program's own folder, skipped when missing.
  TReportObject picture;
  // Added first so that the grid and the texts are drawn over it.
  picture.Kind = TReportObject::Picture;
  picture.Mm = QRectF(0, 0, PageWidth, BandHeight);
  picture.Text = GBaseFolder.isEmpty() ? QString() : GBaseFolder + u"/111.jpg"_s;
  b.push_back(picture);
  memo(QRectF(10, 2, 190, 10), u"课程表"_s, u"黑体"_s, 16, true);
  // Whose timetable it is, under the title.
  memo(QRectF(10, 12, 190, 8), u"Mast"_s, u"黑体"_s, 12, true, true);
  line(QRectF(26, 20, 16, 14), 1);  // the corner cell's diagonals
  line(QRectF(10, 27, 32, 7), 1);
  line(QRectF(10, 34, 190, 0), 2);
  line(QRectF(42, 20, 0, Hg), 2);
  // Line k runs between periods k - 1 and k, counted from zero. The one after the first FNUM_M加A
  // periods is thicker and divides the day.
  for (int k = 1; k < nP; ++k) line(QRectF(10, 34 + k * rh, 190, 0), k == FNUM_M加A ? 2 : 1);
  for (int k = 1; k < nD; ++k) line(QRectF(42 + k * cw, 20, 0, Hg), 1);
  for (int i = 0; i < nD; ++i)
    memo(QRectF(42 + i * cw, 20, cw, 14), c.ArrayDays()[FDayIndexes[static_cast<size_t>(i)]]->Title, u"黑体"_s, 16, true);
  for (int p = 0; p < nP; ++p) memo(QRectF(10, 34 + p * rh, 32, rh), c.ArrayHours()[p]->IDRich(), u"黑体"_s, 16, true);
  for (int i = 0; i < nD; ++i) {
    const int d = FDayIndexes[static_cast<size_t>(i)];
    for (int p = 0; p < nP; ++p) {
      if (!c.ArrayDHours()[d][p]->Work()) continue;
      const QString f = reporter::DHField(d, p);
      const double x = 42 + i * cw, y = 34 + p * rh;
      // The main text's box and the second text's box overlap by a fifth of the row. Each text is
      // centred in its own box: with a row of 15 mm they are centred at 6 mm and 12 mm.
      memo(QRectF(x, y, cw, rh * 4 / 5), f, u"宋体"_s, 12, true, true);
      memo(QRectF(x, y + rh * 3 / 5, cw, rh * 2 / 5), f + u"_S"_s, u"楷体"_s, 11, false, true);
      if (FWeeks != 2) continue;
      // The week halves lie over the whole-cell boxes. This does not clash, because a record fills
      // only one of the two sets and PaintBand skips empty texts.
      for (int w = 0; w < 2; ++w) {
        const QString wf = f + u'_' + QString::number(w);
        memo(QRectF(x + w * cw / 2, y, cw / 2, rh * 4 / 5), wf, u"宋体"_s, 11, true, true);
        memo(QRectF(x + w * cw / 2, y + rh * 3 / 5, cw / 2, rh * 2 / 5), wf + u"_S"_s, u"楷体"_s, 10, false, true);
      }
    }
  }
  TReportObject outline;
  outline.Kind = TReportObject::Frame;
  outline.Mm = QRectF(10, 20, 190, Hg);
  outline.FrameWidth = 3;
  // Added after the grid lines so that the thick outline covers their ends.
  b.push_back(outline);
  memo(QRectF(10, 138.5, 190, 8), QDateTime::currentDateTime().toString(u"hh:mm:ss"_s), u"黑体"_s, 12, true);
  // Applies to the memo added just before, so nothing may be added in between.
  b.back().RightAligned = true;
}

// Two records share a page and an odd last one gets its own: 3 records give 2 pages.
int TfmReporter::PageCount() const { return (FTable->RowCount() + 1) / 2; }

// Draws the band for one table row, shifted down by TopMm. The shift is added before scaling, so
// both are in millimetres.
void TfmReporter::PaintBand(QPainter &Painter, int Record, double TopMm, double PxPerMm) const {
  auto px = [&](const QRectF &mm) {
    return QRectF(mm.x() * PxPerMm, (TopMm + mm.y()) * PxPerMm, mm.width() * PxPerMm, mm.height() * PxPerMm);
  };
  for (const TReportObject &o : FBand) {
    const QRectF r = px(o.Mm);
    switch (o.Kind) {
      case TReportObject::Picture: {
        if (o.Text.isEmpty() || !QFileInfo(o.Text).isFile()) break;
        QImageReader reader(o.Text);
        const QImage image = reader.read();
        if (!image.isNull()) Painter.drawImage(r, image);
        break;
      }
      case TReportObject::Line:
      case TReportObject::Frame: {
        // Frame widths are in pixels at 96 per inch, so width 3 is about 0.8 mm at any printer
        // resolution.
        QPen pen(Qt::black, o.FrameWidth * reporter::KMmPerPixel * PxPerMm);
        Painter.setPen(pen);
        Painter.setBrush(Qt::NoBrush);
        if (o.Kind == TReportObject::Frame) Painter.drawRect(r);
        else Painter.drawLine(r.topLeft(), r.bottomRight());
        break;
      }
      case TReportObject::Memo:
      case TReportObject::DataMemo: {
        const QString text = o.Kind == TReportObject::DataMemo ? FTable->Cell(Record, o.Text) : o.Text;
        // Blank cells and the unused set of whole or week fields end here.
        if (text.isEmpty()) break;
        QFont font = UIFont(o.Family, o.PointSize, o.Bold);
        Painter.setFont(font);
        Painter.setPen(Qt::black);
        const int align = (o.RightAligned ? Qt::AlignRight : Qt::AlignHCenter) | Qt::AlignVCenter | Qt::TextWordWrap;
        Painter.drawText(r, align, text);
        break;
      }
    }
  }
}

bool TfmReporter::Render(QPrinter &Printer) const {
  QPainter painter;
  if (!painter.begin(&Printer)) return false;
  // Dots per inch to dots per millimetre: 600 dpi gives about 23.6.
  const double pxPerMm = Printer.resolution() / 25.4;
  for (int rec = 0; rec < FTable->RowCount(); ++rec) {
    // The painter starts on the first page, so a new page is needed only before records 2, 4, 6
    // and so on. Even records take the upper half and odd ones the lower.
    if (rec > 0 && rec % 2 == 0) Printer.newPage();
    PaintBand(painter, rec, (rec % 2) * BandHeight, pxPerMm);
  }
  return painter.end();
}

namespace reporter {

// Zero margins make the band's millimetres count from the edge of the paper.
void SetUpPage(QPrinter &Printer) {
  Printer.setFullPage(true);
  Printer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(0, 0, 0, 0),
                                    QPageLayout::Millimeter));
}

}  // namespace reporter

bool TfmReporter::WritePdf(const QString &FileName, QString &Reason) const {
  QPrinter printer(QPrinter::HighResolution);
  printer.setOutputFormat(QPrinter::PdfFormat);
  printer.setOutputFileName(FileName);
  reporter::SetUpPage(printer);
  // Render fails when painting on the file cannot begin or end; only then is Reason set.
  if (Render(printer)) return true;
  Reason = u"无法写入文件"_s + FileName + u"，请检查文件夹是否存在及是否有写入权限。"_s;
  return false;
}

void TfmReporter::Preview(QWidget *Owner) const {
  QPrinter printer(QPrinter::HighResolution);
  reporter::SetUpPage(printer);
  QPrintPreviewDialog dialog(&printer, Owner);
  dialog.setObjectName(u"ReportPreview"_s);
  dialog.setWindowTitle(u"打印预览"_s);
  // The dialog asks for painting whenever it needs the pages, so Render must be repeatable and
  // leave the report unchanged. The report has to live until exec returns.
  QObject::connect(&dialog, &QPrintPreviewDialog::paintRequested, &dialog, [this](QPrinter *p) { Render(*p); });
  dialog.exec();
}

namespace reporter {

// The shared end of all reports: preview without a PDF target, otherwise the file, with a message
// only on failure.
void Show(QWidget *Owner, const TfmReporter &Report) {
  if (GPdfTarget.isEmpty()) {
    Report.Preview(Owner);
    return;
  }
  QString reason;
  if (!Report.WritePdf(GPdfTarget, reason)) NotifyError(u"错误"_s, reason);
}

void ReportBans(QWidget *Owner, const std::vector<TBan *> &Bans, bool WorkDaysOnly) {
  TfmReporter report(1, WorkDaysOnly);
  report.AddBans(Bans);
  Show(Owner, report);
}

void ReportTeachers(QWidget *Owner, const std::vector<TTeacher *> &Teachers, bool WorkDaysOnly) {
  TfmReporter report(2, WorkDaysOnly);
  report.AddTeachers(Teachers);
  Show(Owner, report);
}

}  // namespace reporter

void ReportAllBanTimetables(QWidget *Owner, bool WorkDaysOnly) { reporter::ReportBans(Owner, GInst->FBans, WorkDaysOnly); }

void ReportPickedBanTimetables(QWidget *Owner, bool WorkDaysOnly) {
  std::vector<TCBTRObj> items;
  // Leaving the selection without confirming ends here, before any report is built.
  if (!CBTRSelectMany(Owner, u"请选择目标班级"_s, TDim::班, TFormKind::fk班个, TCBTRObj{}, 1, 0, {}, items)) return;
  reporter::ReportBans(Owner, CBTRObjsAs<TBan>(items), WorkDaysOnly);
}

void ReportBanGroupTimetables(QWidget *Owner, TBanGroup *Group, bool WorkDaysOnly) {
  // A null group gives an empty list, hence a report with no timetables.
  reporter::ReportBans(Owner, Group ? Group->GetMembers() : std::vector<TBan *>{}, WorkDaysOnly);
}

void ReportAllTeacherTimetables(QWidget *Owner, bool WorkDaysOnly) {
  reporter::ReportTeachers(Owner, GInst->FTeachers, WorkDaysOnly);
}

void ReportPickedTeacherTimetables(QWidget *Owner, bool WorkDaysOnly) {
  std::vector<TCBTRObj> items;
  if (!CBTRSelectMany(Owner, u"请选择目标教师"_s, TDim::师, TFormKind::fk师个, TCBTRObj{}, 1, 0, {}, items)) return;
  reporter::ReportTeachers(Owner, CBTRObjsAs<TTeacher>(items), WorkDaysOnly);
}

void ReportTeacherGroupTimetables(QWidget *Owner, TTeacherGroup *Group, bool WorkDaysOnly) {
  reporter::ReportTeachers(Owner, Group ? Group->GetMembers() : std::vector<TTeacher *>{}, WorkDaysOnly);
}
