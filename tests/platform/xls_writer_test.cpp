/*
 * Builds workbooks in memory, saves them and reads them back with the project's own reader, so
 * writer and reader are checked against each other. Where the split into records matters, the raw
 * stream is walked record by record instead. Other tests work on a sheet alone, looking at merges
 * and formats without saving. Writer calls take a zero-based column and then row, while the reader
 * answers by one-based row and then column, so expected positions are swapped and shifted by one.
 */
#include "platform/xls_writer.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "platform/biff8_records.h"
#include "platform/ole_container.h"
#include "platform/xls_reader.h"

using namespace Qt::StringLiterals;

namespace {

// A failed save is recorded without stopping, because a function returning a value cannot use the
// fatal assertions. The caller then sees the result of opening the file and asserts on that.
TXlsOpenResult SaveAndRead(const TXlsWriteBook &book, const QTemporaryDir &dir) {
  const QString name = dir.filePath(u"book.xls"_s);
  QString error;
  EXPECT_TRUE(book.SaveToFile(name, error)) << error.toStdString();
  return TXlsWorkbook::Open(name);
}

// Every record of a stream, checking that each body fits the format's limit.
std::vector<TBiffRecord> Records(const QByteArray &stream) {
  std::vector<TBiffRecord> out;
  TBiffRecordCursor cursor(stream, 0);
  TBiffRecord rec;
  while (cursor.Next(rec)) {
    EXPECT_LE(rec.Length, biff8::kMaxRecordBody);
    out.push_back(rec);
  }
  return out;
}

}  // namespace

TEST(XlsWriter, WrittenBookReadsBackWithSheetsCellsAndMerges) {
  TXlsWriteBook book;
  TXlsWriteSheet &a = book.AddSheet(u"班级总课表(简)"_s);
  a.SetText(1, 0, u"标题"_s);
  // A range is left, top, right, bottom. This one covers columns 1 to 4 of row 0, and the reader
  // repeats the text in each of them, as columns 2 to 5 of row 1.
  a.Merge({1, 0, 4, 0});
  a.SetText(2, 2, u"语文\r\n张老师"_s);
  // The last cell the format can address, read back as row 65536, column 256.
  a.SetText(255, 65535, u"last"_s);
  a.SetText(3, 3, QString());  // an empty text is no cell
  a.Format(5, 5).Bold = true;  // a formatted empty cell stays empty
  TXlsWriteSheet &b = book.AddSheet(u"Latin é"_s);
  b.SetText(0, 0, u"café"_s);
  book.AddSheet(u"空"_s);

  QTemporaryDir dir;
  const TXlsOpenResult r = SaveAndRead(book, dir);
  ASSERT_TRUE(r.Ok()) << r.Error.toStdString();
  EXPECT_EQ(r.Book->SheetNames(), (QStringList{u"班级总课表(简)"_s, u"Latin é"_s, u"空"_s}));
  const TXlsSheet &s = r.Book->Sheets()[0];
  EXPECT_EQ(s.Cells(), (std::vector<TXlsCell>{{1, 2, u"标题"_s},
                                              {1, 3, u"标题"_s},
                                              {1, 4, u"标题"_s},
                                              {1, 5, u"标题"_s},
                                              {3, 3, u"语文\r\n张老师"_s},
                                              {65536, 256, u"last"_s}}));
  EXPECT_EQ(r.Book->Sheets()[1].Cells(), (std::vector<TXlsCell>{{1, 1, u"café"_s}}));
  EXPECT_TRUE(r.Book->Sheets()[2].Cells().empty());
}

TEST(XlsWriter, SharedStringsLongerThanOneRecordContinueIntact) {
  // Narrow and wide strings of every length around the record limit, and one
  // string several records long, so that splits fall inside characters' runs
  // and next to string headers.
  TXlsWriteBook book;
  TXlsWriteSheet &s = book.AddSheet(u"S"_s);
  std::vector<QString> texts;
  // Every third text holds Chinese characters and so is wide; the others repeat one Latin letter 1
  // to 50 times.
  for (int i = 0; i < 3000; ++i)
    texts.push_back(i % 3 == 0 ? u"教师%1号"_s.arg(i) : QString(i % 50 + 1, QChar(u'a' + i % 26)));
  texts.push_back(QString(20000, u'长'));
  texts.push_back(QString(9000, u'x'));
  // Ten texts go to a row: text 3001 lands in column 1 of row 300 and is read back as row 301,
  // column 2.
  for (size_t i = 0; i < texts.size(); ++i) s.SetText(static_cast<int>(i % 10), static_cast<int>(i / 10), texts[i]);

  const QByteArray stream = book.WorkbookStream();
  int continues = 0;
  for (const TBiffRecord &rec : Records(stream)) continues += rec.Id == biff8::kContinue;
  // The 20000 wide characters alone take 40000 bytes at two bytes each, while a BIFF8 record body
  // holds at most 8224, so the table has to spill over repeatedly.
  EXPECT_GE(continues, 5);

  QTemporaryDir dir;
  const TXlsOpenResult r = SaveAndRead(book, dir);
  ASSERT_TRUE(r.Ok()) << r.Error.toStdString();
  const TXlsSheet &back = r.Book->Sheets()[0];
  for (size_t i = 0; i < texts.size(); ++i)
    ASSERT_EQ(back.Text(static_cast<int>(i / 10) + 1, static_cast<int>(i % 10) + 1), texts[i]) << i;
}

TEST(XlsWriter, RequestsTheFormatCannotHoldAreRefused) {
  TXlsWriteBook book;
  TXlsWriteSheet &s = book.AddSheet(u"S"_s);
  struct TCase {
    const char *what;
    std::function<void()> call;
  };
  // The limit cases lie just past what is allowed or well beyond it. The calls are stored and run
  // later against the same book and sheet, so a refused call must not disturb the ones after it.
  const TCase cases[] = {
      {"column 256", [&] { s.SetText(256, 0, u"x"_s); }},
      {"negative column", [&] { s.SetText(-1, 0, u"x"_s); }},
      {"row 65536", [&] { s.SetText(0, 65536, u"x"_s); }},
      {"format past the last row", [&] { s.Format(0, 70000); }},
      {"merge past the last column", [&] { s.Merge({250, 0, 256, 0}); }},
      {"reversed range", [&] { s.Merge({3, 0, 1, 0}); }},
      {"column width", [&] { s.SetColumnWidth(1, 300); }},
      {"text of 32768 characters", [&] { s.SetText(0, 0, QString(32768, u'x')); }},
      {"empty sheet name", [&] { book.AddSheet(QString()); }},
      {"sheet name of 32 characters", [&] { book.AddSheet(QString(32, u'表')); }},
      {"sheet name with a slash", [&] { book.AddSheet(u"a/b"_s); }},
      {"sheet name with a bracket", [&] { book.AddSheet(u"[a]"_s); }},
      {"same sheet name in other case", [&] { book.AddSheet(u"s"_s); }},
  };
  for (const TCase &c : cases) EXPECT_THROW(c.call(), EXlsWrite) << c.what;
  // The longest accepted text, one character below the refused one; the 31-character sheet name
  // below is the same check for names.
  s.SetText(0, 0, QString(32767, u'x'));
  // None of the refused sheet names may have left a sheet behind.
  EXPECT_EQ(book.SheetCount(), 1);
  EXPECT_NO_THROW(book.AddSheet(QString(31, u'表')));
}

TEST(XlsWriter, OverlappingMergesAreRefusedAndTheFirstKept) {
  TXlsWriteSheet s(u"S"_s);
  s.Merge({1, 0, 5, 0});
  // Shares only the cell at column 5, row 0 with the first range, which is enough to be refused.
  EXPECT_THROW(s.Merge({5, 0, 6, 1}), EXlsWrite);
  // Starts in the column right after the first range; touching is not overlapping.
  s.Merge({6, 0, 7, 0});
  s.Merge({2, 2, 2, 2});  // a single cell is no merged range
  EXPECT_EQ(s.Merges(), (std::vector<TXlsRange>{{1, 0, 5, 0}, {6, 0, 7, 0}}));
}

TEST(XlsWriter, CellFormatsStartFromTheColumnFormatAndOutlinesTouchOnlyEdges) {
  TXlsWriteSheet s(u"S"_s);
  s.ColumnFormat(2).Wrap = true;
  s.ColumnFormat(2).Centre();
  s.SetText(2, 0, u"a"_s);
  // Asking for a cell's format creates its own one, filled from the column format, so the wrapping
  // and centring set above must already be in place.
  s.Format(2, 1).Bold = true;
  ASSERT_NE(s.EffectiveFormat(2, 0), nullptr);
  EXPECT_TRUE(s.EffectiveFormat(2, 0)->Wrap);  // no own format: the column's
  EXPECT_EQ(s.FindFormat(2, 0), nullptr);
  const TXlsFormat *own = s.FindFormat(2, 1);
  ASSERT_NE(own, nullptr);
  EXPECT_TRUE(own->Bold && own->Wrap && own->HAlign == TXlsHAlign::Center);

  s.Outline({1, 3, 3, 5}, TXlsLine::Thick);
  const auto lines = [&](int col, int row) {
    const TXlsFormat *f = s.FindFormat(col, row);
    if (!f) return std::string("none");
    std::string out;
    // The letters stand for left, top, right and bottom in that order, so "TT.." is a top left
    // corner.
    for (TXlsLine l : {f->Left, f->Top, f->Right, f->Bottom}) out += l == TXlsLine::Thick ? 'T' : '.';
    return out;
  };
  EXPECT_EQ(lines(1, 3), "TT..");
  EXPECT_EQ(lines(2, 3), ".T..");
  EXPECT_EQ(lines(3, 3), ".TT.");
  EXPECT_EQ(lines(1, 4), "T...");
  // The inner cell gets no line, and the outline must not even create a format for it.
  EXPECT_EQ(lines(2, 4), "none");
  EXPECT_EQ(lines(3, 5), "..TT");
  EXPECT_TRUE(s.FindFormat(2, 4) == nullptr);
}

TEST(XlsWriter, ManyMergesSplitIntoSeveralRecords) {
  TXlsWriteBook book;
  TXlsWriteSheet &s = book.AddSheet(u"S"_s);
  for (int i = 0; i < 2500; ++i) {
    s.SetText(1, i * 2, u"块%1"_s.arg(i));
    s.Merge({1, i * 2, 3, i * 2});
  }
  int merged = 0;
  for (const TBiffRecord &rec : Records(book.WorkbookStream())) merged += rec.Id == biff8::kMergedCells;
  // A merge record holds a two-byte count and eight bytes per range, so 8224 bytes have room for
  // 1027 ranges, and 2500 ranges need three records.
  EXPECT_EQ(merged, 3);
  QTemporaryDir dir;
  const TXlsOpenResult r = SaveAndRead(book, dir);
  ASSERT_TRUE(r.Ok()) << r.Error.toStdString();
  // The last merge is at zero-based row 2499 * 2 = 4998 and ends in column 3, so this is its far
  // end in the reader's counting.
  EXPECT_EQ(r.Book->Sheets()[0].Text(4999, 4), u"块2499"_s);
}

TEST(XlsWriter, FailedSaveReportsAndLeavesTheOldFile) {
  TXlsWriteBook book;
  book.AddSheet(u"S"_s).SetText(0, 0, u"new"_s);
  QTemporaryDir dir;
  QString error;
  EXPECT_FALSE(book.SaveToFile(dir.filePath(u"missing/book.xls"_s), error));
  EXPECT_TRUE(error.contains(u"missing/book.xls"_s)) << error.toStdString();

  // The target is a folder: nothing may replace it.
  const QString folder = dir.filePath(u"folder.xls"_s);
  ASSERT_TRUE(QDir(dir.path()).mkdir(u"folder.xls"_s));
  EXPECT_FALSE(book.SaveToFile(folder, error));
  EXPECT_TRUE(QFileInfo(folder).isDir());

  const QString old = dir.filePath(u"old.xls"_s);
  {
    // The inner block closes the file before the save replaces it.
    QFile f(old);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("old content");
  }
  ASSERT_TRUE(book.SaveToFile(old, error)) << error.toStdString();
  const TXlsOpenResult r = TXlsWorkbook::Open(old);
  ASSERT_TRUE(r.Ok()) << r.Error.toStdString();
  EXPECT_EQ(r.Book->Sheets()[0].Text(1, 1), u"new"_s);
  // The listing covers the whole folder, so it also shows that the two failed saves above left no
  // file; the folder itself is filtered out.
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), (QStringList{u"old.xls"_s}));  // no temporary left
}
