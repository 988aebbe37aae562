#include "platform/xls_reader.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QRegularExpression>
#include <random>
#include <vector>

#include "platform/biff8_records.h"
#include "platform/ole_container.h"

using namespace Qt::StringLiterals;

namespace {

QString Fixture(const char *name) { return QStringLiteral(ZO_PLATFORM_FIXTURES "/") + QString::fromUtf8(name); }

QByteArray FixtureBytes(const char *name) {
  QFile f(Fixture(name));
  EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << name;
  return f.readAll();
}

QByteArray WorkbookStream(const char *name) {
  QByteArray stream;
  QString error;
  EXPECT_TRUE(ReadOleWorkbookStream(FixtureBytes(name), kXlsMaxFileBytes, stream, error)) << error.toStdString();
  return stream;
}

// English words of the container library ("Inconsistent block allocation table"): the
// reader's own messages are Chinese, with record names in capitals.
bool HasLibraryText(const QString &error) {
  static const QRegularExpression word(u"[a-z]{5,}"_s);
  return word.match(error).hasMatch();
}

// A little-endian field of the compound document's header, rewritten.
void SetHeaderField(QByteArray &file, qsizetype at, int bytes, quint32 value) {
  for (int i = 0; i < bytes; ++i) file[at + i] = static_cast<char>((value >> (8 * i)) & 0xFF);
}

}  // namespace

TEST(XlsReader, AContainerTheLibraryRefusesIsDescribedInTheReadersWords) {
  QByteArray good;
  QString error;
  ASSERT_TRUE(BuildOleWorkbookFile(WorkbookStream("wizard.xls"), good, error)) << error.toStdString();
  struct TCase {
    const char *What;
    qsizetype At;
    int Bytes;
    quint32 Value;
    QString Where;
  };
  const TCase cases[] = {
      {"sector size", 0x1E, 2, 40, u"文件头(第30至33字节)记录的扇区大小不合理(大扇区为2的40次方字节,小扇区为2的6次方字节)"_s},
      {"allocation table sectors", 0x2C, 4, 0x00FFFFFF, u"扇区分配表与文件内容不一致(文件头第44字节起记录分配表占16777215个扇区"_s},
      {"directory start", 0x30, 4, 0x00FFFFF0, u"目录无法读取(文件头第48字节起记录目录从第16777200号扇区开始)"_s},
  };
  for (const TCase &c : cases) {
    SCOPED_TRACE(c.What);
    QByteArray file = good;
    SetHeaderField(file, c.At, c.Bytes, c.Value);
    QByteArray stream;
    EXPECT_FALSE(ReadOleWorkbookStream(file, kXlsMaxFileBytes, stream, error));
    EXPECT_TRUE(error.startsWith(u"Excel 97-2003工作簿文件已损坏:"_s + c.Where)) << error.toStdString();
    EXPECT_FALSE(HasLibraryText(error)) << error.toStdString();
    const TXlsOpenResult r = TXlsWorkbook::FromFileBytes(file);
    EXPECT_FALSE(r.Ok());
    EXPECT_EQ(r.Error, error);
  }
}

// A directory whose entries point back into the tree is a damaged file, said so before
// the container library walks it (the library loses such entries, and their memory, and
// then finds no workbook).
TEST(XlsReader, ADirectoryPointingBackIntoItselfIsDamaged) {
  QByteArray good;
  QString error;
  ASSERT_TRUE(BuildOleWorkbookFile(WorkbookStream("wizard.xls"), good, error)) << error.toStdString();
  const qsizetype sector = qsizetype(1) << (static_cast<uchar>(good[0x1E]) | static_cast<uchar>(good[0x1F]) << 8);
  const auto read32 = [&](qsizetype at) {
    quint32 v = 0;
    for (int i = 3; i >= 0; --i) v = (v << 8) | static_cast<uchar>(good[at + i]);
    return v;
  };
  const quint32 dirStart = read32(0x30);
  const auto entry = [&](int e) { return (qsizetype(dirStart) + 1) * sector + qsizetype(e) * 128; };
  ASSERT_EQ(QString::fromUtf16(reinterpret_cast<const char16_t *>(good.constData() + entry(1)), 8), u"Workbook"_s);
  // The directory is one sector (the root, the workbook and unused entries): its chain in
  // the first allocation table sector ends there.
  ASSERT_EQ(read32((qsizetype(read32(0x4C)) + 1) * sector + qsizetype(dirStart) * 4), 0xFFFFFFFEu);
  const quint32 entries = static_cast<quint32>(sector / 128);
  struct TWrite {
    int Entry;
    qsizetype Field;  // 0x42 type (one byte), 0x44 left sibling, 0x48 right sibling, 0x4C child
    quint32 Value;
  };
  const auto write = [&](QByteArray &file, const std::vector<TWrite> &writes) {
    for (const TWrite &w : writes) SetHeaderField(file, entry(w.Entry) + w.Field, w.Field == 0x42 ? 1 : 4, w.Value);
  };
  // The unused entry 2 made a storage, the workbook's sibling, with the given child.
  const auto storageBelowTheRoot = [](quint32 child) {
    return std::vector<TWrite>{{1, 0x48, 2}, {2, 0x42, 1}, {2, 0x44, 0xFFFFFFFF}, {2, 0x48, 0xFFFFFFFF}, {2, 0x4C, child}};
  };
  struct TCase {
    const char *What;
    std::vector<TWrite> Writes;
    QString Fault;
  };
  const TCase cases[] = {
      {"the root is its own child", {{0, 0x4C, 0}}, u"目录中的条目相互指向成环(第0号条目被指向不止一次)"_s},
      {"the root's sibling is its child", {{0, 0x44, 1}}, u"目录中的条目相互指向成环(第1号条目被指向不止一次)"_s},
      {"the workbook is its own sibling", {{1, 0x48, 1}}, u"目录中的条目相互指向成环(第1号条目被指向不止一次)"_s},
      {"the root's child lies past the directory", {{0, 0x4C, 4000}}, u"目录中有条目指向不存在的第4000号条目"_s},
      {"the workbook's sibling is the entry just past the directory", {{1, 0x48, entries}},
       u"目录中有条目指向不存在的第%1号条目(目录共%1个条目)"_s.arg(entries)},
      // Below a storage other than the root: its children are walked too.
      {"a storage is its own child", storageBelowTheRoot(2), u"目录中的条目相互指向成环(第2号条目被指向不止一次)"_s},
      {"a storage's child lies past the directory", storageBelowTheRoot(entries),
       u"目录中有条目指向不存在的第%1号条目"_s.arg(entries)},
  };
  for (const TCase &c : cases) {
    SCOPED_TRACE(c.What);
    QByteArray file = good;
    write(file, c.Writes);
    QByteArray stream;
    EXPECT_FALSE(ReadOleWorkbookStream(file, kXlsMaxFileBytes, stream, error));
    EXPECT_TRUE(error.startsWith(u"Excel 97-2003工作簿文件已损坏:"_s + c.Fault)) << error.toStdString();
    EXPECT_TRUE(stream.isEmpty());
  }
  // A storage below the root whose children are sound reads.
  QByteArray file = good;
  write(file, storageBelowTheRoot(0xFFFFFFFF));
  QByteArray stream;
  EXPECT_TRUE(ReadOleWorkbookStream(file, kXlsMaxFileBytes, stream, error)) << error.toStdString();
  EXPECT_EQ(stream, WorkbookStream("wizard.xls"));
}

TEST(XlsReader, WizardFixtureReadsSheetsInOrderWithMergedTexts) {
  const TXlsOpenResult r = TXlsWorkbook::Open(Fixture("wizard.xls"));
  ASSERT_TRUE(r.Ok()) << r.Error.toStdString();
  EXPECT_EQ(r.Book->SheetNames(), (QStringList{u"总体规划"_s, u"班级设置"_s}));

  const TXlsSheet *plan = r.Book->FindSheet(u"总体规划"_s);
  ASSERT_NE(plan, nullptr);
  struct TCase {
    int row, col;
    QString text;
  };
  const TCase cases[] = {
      {1, 1, u"班级"_s},       {2, 1, u"班级"_s},  // A1:A2 merged
      {1, 2, u"数学(数)"_s},   {1, 3, u"数学(数)"_s}, {1, 4, u"数学(数)"_s}, {1, 5, QString()},
      {2, 2, u"正"_s},         {3, 2, u"3"_s},        {3, 3, u"3|2"_s},      {3, 4, u"张三,李四"_s},
      {4, 2, u"2.5"_s},        {4, 3, u"-7"_s},       {4, 4, u"1.23457E+11"_s},
      {5, 1, u"混合 Latin\n第二行"_s}, {5, 2, u"0.000001234"_s}, {5, 3, u"TRUE"_s},
      {5, 4, u"粗体普通"_s},   // rich text in the shared string table
      {6, 256, u"IV"_s},       {10, 1, u"1E+20"_s},   {7, 1, QString()},     {0, 0, QString()},
  };
  for (const TCase &c : cases) EXPECT_EQ(plan->Text(c.row, c.col), c.text) << c.row << "," << c.col;
  EXPECT_EQ(plan->RowCount(), 10);
  EXPECT_EQ(plan->ColCount(), 256);

  const TXlsSheet *bans = r.Book->FindSheet(u"班级设置"_s);
  ASSERT_NE(bans, nullptr);
  EXPECT_EQ(bans->Cells(), (std::vector<TXlsCell>{
                               {1, 1, u"班级"_s}, {1, 2, u"年级"_s}, {2, 1, u"初一(1)"_s}, {2, 2, u"初一"_s}}));
  EXPECT_EQ(r.Book->FindSheet(u"教师设置"_s), nullptr);
}

TEST(XlsReader, LongSharedStringTableAcrossContinueRecords) {
  const TXlsOpenResult r = TXlsWorkbook::Open(Fixture("long_sst.xls"));
  ASSERT_TRUE(r.Ok()) << r.Error.toStdString();
  ASSERT_EQ(r.Book->Sheets().size(), 2u);
  const TXlsSheet &sheet = r.Book->Sheets()[0];
  EXPECT_EQ(sheet.Cells().size(), 1501u);
  EXPECT_EQ(sheet.Text(3, 3), u"s00002"_s);
  EXPECT_EQ(sheet.Text(1501, 1), u"末"_s);
  EXPECT_EQ(sheet.Text(90, 3), u"latin-"_s + QString(5089, u'x'));
  const QString wide = sheet.Text(98, 2);
  EXPECT_EQ(wide.size(), 3097);
  const QString hanzi = u"排课教师班级科目数学语文英语物理化学生物历史地理政治体育音乐美术"_s;
  for (QChar c : wide) ASSERT_TRUE(hanzi.contains(c)) << int(c.unicode());
  EXPECT_EQ(r.Book->Sheets()[1].Text(1, 1), u"完"_s);
}

TEST(XlsReader, FilesThatAreNoWorkbookGiveAnErrorValue) {
  for (const char *name : {"not_excel.txt", "wizard_cut3000.xls", "does_not_exist.xls"}) {
    const TXlsOpenResult r = TXlsWorkbook::Open(Fixture(name));
    EXPECT_FALSE(r.Ok()) << name;
    EXPECT_FALSE(r.Error.isEmpty()) << name;
  }
  EXPECT_FALSE(TXlsWorkbook::FromFileBytes(QByteArray("PK\x03\x04 zipped")).Ok());
  EXPECT_FALSE(TXlsWorkbook::FromFileBytes({}).Ok());
  EXPECT_FALSE(TXlsWorkbook::FromWorkbookStream({}).Ok());
  EXPECT_FALSE(TXlsWorkbook::FromFileBytes(QByteArray(kXlsMaxFileBytes + 1, '\0')).Ok());
}

TEST(XlsReader, CutWorkbookStreamsGiveAnErrorValue) {
  const QByteArray stream = WorkbookStream("wizard.xls");
  ASSERT_TRUE(TXlsWorkbook::FromWorkbookStream(stream).Ok());
  // The stream may be padded after the last sheet's EOF record; every cut before that end is refused.
  qsizetype end = 0;
  TBiffRecordCursor cursor(stream, 0);
  try {
    for (TBiffRecord rec; cursor.Next(rec);)
      if (rec.Id == biff8::kEof) end = cursor.Position();
  } catch (const EBiffFormat &) {
    // the padding ends in a cut record header
  }
  ASSERT_GT(end, 1000);
  for (qsizetype n = 0; n < end; ++n) {
    const TXlsOpenResult r = TXlsWorkbook::FromWorkbookStream(stream.left(n));
    ASSERT_FALSE(r.Ok()) << n;
    ASSERT_FALSE(r.Error.isEmpty()) << n;
  }
}

// Random byte flips and cuts of the fixtures, under a fixed seed: every
// outcome is a workbook or an error value, never a crash (run under ASan).
TEST(XlsReader, FuzzedFixturesNeverCrash) {
  std::mt19937 rng(0x5eed);
  struct TInput {
    QByteArray bytes;
    bool file;  // the whole .xls file, or only its workbook stream
    int iterations;
  };
  const TInput inputs[] = {
      {FixtureBytes("wizard.xls"), true, 1000},
      {WorkbookStream("wizard.xls"), false, 3000},
      {WorkbookStream("long_sst.xls"), false, 300},
  };
  int ok = 0, refused = 0;
  for (const TInput &in : inputs) {
    for (int i = 0; i < in.iterations; ++i) {
      QByteArray b = in.bytes;
      const int flips = std::uniform_int_distribution<int>(1, 8)(rng);
      for (int k = 0; k < flips; ++k) {
        const auto at = std::uniform_int_distribution<qsizetype>(0, b.size() - 1)(rng);
        b[at] = char(std::uniform_int_distribution<int>(0, 255)(rng));
      }
      if (rng() % 4 == 0) b.truncate(std::uniform_int_distribution<qsizetype>(0, b.size())(rng));
      const TXlsOpenResult r = in.file ? TXlsWorkbook::FromFileBytes(b) : TXlsWorkbook::FromWorkbookStream(b);
      if (r.Ok()) {
        ++ok;
        for (const TXlsSheet &s : r.Book->Sheets())
          for (const TXlsCell &c : s.Cells()) ASSERT_TRUE(c.Row >= 1 && c.Col >= 1 && c.Col <= 256);
      } else {
        ++refused;
        ASSERT_FALSE(r.Error.isEmpty());
        ASSERT_FALSE(HasLibraryText(r.Error)) << r.Error.toStdString();
      }
    }
  }
  EXPECT_GT(ok, 0);
  EXPECT_GT(refused, 0);
}
