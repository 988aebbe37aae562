#include "platform/ole_container.h"

#include <gsf/gsf-infile-msole.h>
#include <gsf/gsf-infile.h>
#include <gsf/gsf-input-memory.h>
#include <gsf/gsf-input.h>
#include <gsf/gsf-outfile-msole.h>
#include <gsf/gsf-outfile.h>
#include <gsf/gsf-output-memory.h>
#include <gsf/gsf-output.h>
#include <gsf/gsf-utils.h>

#include <algorithm>
#include <memory>
#include <mutex>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

struct TGObjectUnref {
  void operator()(void *p) const {
    if (p) g_object_unref(p);
  }
};
template <class T>
using TGPtr = std::unique_ptr<T, TGObjectUnref>;

void DropLibraryMessage(const gchar *, GLogLevelFlags, const gchar *, gpointer) {}

// libgsf logs its own complaints about a damaged file on stderr; the reader
// reports the damage itself, so those lines are dropped.
void InitGsf() {
  static std::once_flag once;
  std::call_once(once, [] {
    gsf_init();
    const auto levels = static_cast<GLogLevelFlags>(G_LOG_LEVEL_CRITICAL | G_LOG_LEVEL_WARNING |
                                                    G_LOG_LEVEL_MESSAGE | G_LOG_LEVEL_INFO | G_LOG_LEVEL_DEBUG);
    for (const char *domain : {"libgsf", "libgsf:msole", "libgsf:utils"})
      g_log_set_handler(domain, levels, DropLibraryMessage, nullptr);
  });
}

bool StartsWith(const QByteArray &bytes, const char *magic, qsizetype n) {
  return bytes.size() >= n && std::equal(magic, magic + n, bytes.constData());
}

// A little-endian field of the compound document's 512-byte header; 0 past the end.
quint32 HeaderField(const QByteArray &file, qsizetype at, int bytes) {
  quint32 v = 0;
  for (int i = bytes - 1; i >= 0; --i)
    v = (v << 8) | (at + i < file.size() ? static_cast<uchar>(file[at + i]) : 0u);
  return v;
}

// Why the container library refused the file, in the reader's words and naming the part
// of the container (header, sector allocation table, directory) with what the header
// says of it. The library's own English text never reaches the user.
QString ContainerFault(const QByteArray &file, const GError *gerror) {
  const QString what = gerror ? QString::fromUtf8(gerror->message) : QString();
  if (what.contains(u"block sizes"_s, Qt::CaseInsensitive))
    return u"文件头(第30至33字节)记录的扇区大小不合理(大扇区为2的%1次方字节,小扇区为2的%2次方字节)"_s
        .arg(HeaderField(file, 0x1E, 2))
        .arg(HeaderField(file, 0x20, 2));
  if (what.contains(u"allocation"_s, Qt::CaseInsensitive) || what.contains(u"metabat"_s, Qt::CaseInsensitive))
    return u"扇区分配表与文件内容不一致(文件头第44字节起记录分配表占%1个扇区,文件共%2字节)"_s
        .arg(HeaderField(file, 0x2C, 4))
        .arg(file.size());
  if (what.contains(u"directory"_s, Qt::CaseInsensitive))
    return u"目录无法读取(文件头第48字节起记录目录从第%1号扇区开始)"_s.arg(HeaderField(file, 0x30, 4));
  if (what.contains(u"signature"_s, Qt::CaseInsensitive)) return u"文件开头没有复合文档标记"_s;
  return u"复合文档的结构无法识别"_s;
}

// The directory's tree of entries, walked before the container library walks it: the
// library loses an entry it reaches twice (and the memory it holds) and then reports a
// damaged file as one without a workbook. Only what can be made sense of is checked; a
// header or allocation table beyond that is left to the library, which refuses it itself.
class TOleDirectoryCheck {
public:
  explicit TOleDirectoryCheck(const QByteArray &file) : FFile(file) {}

  // False with the fault when an entry of the tree is reached twice or names no entry.
  bool Check(QString &fault) {
    const quint32 shift = HeaderField(FFile, 0x1E, 2);
    if (shift != 9 && shift != 12) return true;
    FSector = qsizetype(1) << shift;
    if (!ReadFatSectors()) return true;
    std::vector<quint32> dir;
    for (quint32 s = HeaderField(FFile, 0x30, 4); s != KEndOfChain; s = Next(s)) {
      if (!Holds(s) || dir.size() >= FSectorCount) return true;
      dir.push_back(s);
    }
    const quint32 entries = static_cast<quint32>(dir.size() * (FSector / 128));
    // Every entry at most once: the root, its siblings, and each storage's children.
    std::vector<bool> seen(entries, false);
    std::vector<quint32> todo{0};
    while (!todo.empty()) {
      const quint32 e = todo.back();
      todo.pop_back();
      if (e == KNoStream) continue;
      if (e >= entries) {
        fault = u"目录中有条目指向不存在的第%1号条目(目录共%2个条目)"_s.arg(e).arg(entries);
        return false;
      }
      if (seen[e]) {
        fault = u"目录中的条目相互指向成环(第%1号条目被指向不止一次)"_s.arg(e);
        return false;
      }
      seen[e] = true;
      const qsizetype at = (qsizetype(dir[e / (FSector / 128)]) + 1) * FSector + qsizetype(e % (FSector / 128)) * 128;
      const quint32 type = HeaderField(FFile, at + 0x42, 1);
      if (type == 0) continue;  // unused: its links mean nothing
      todo.push_back(HeaderField(FFile, at + 0x44, 4));
      todo.push_back(HeaderField(FFile, at + 0x48, 4));
      if (type == 1 || type == 5) todo.push_back(HeaderField(FFile, at + 0x4C, 4));
    }
    return true;
  }

private:
  static constexpr quint32 KEndOfChain = 0xFFFFFFFE;
  static constexpr quint32 KNoStream = 0xFFFFFFFF;

  bool Holds(quint32 sector) const { return sector < FSectorCount; }

  // The sectors of the allocation table: 109 named in the header, the rest in the chain of
  // its extension sectors.
  bool ReadFatSectors() {
    FSectorCount = static_cast<quint32>(std::max<qsizetype>(0, FFile.size() / FSector - 1));
    const quint32 count = HeaderField(FFile, 0x2C, 4);
    if (count > FSectorCount) return false;
    for (quint32 i = 0; i < 109 && FFat.size() < count; ++i) FFat.push_back(HeaderField(FFile, 0x4C + 4 * i, 4));
    const quint32 perSector = static_cast<quint32>(FSector / 4 - 1);
    for (quint32 s = HeaderField(FFile, 0x44, 4); FFat.size() < count; s = Field(s, perSector)) {
      if (!Holds(s)) return false;
      for (quint32 i = 0; i < perSector && FFat.size() < count; ++i) FFat.push_back(Field(s, i));
    }
    return std::all_of(FFat.begin(), FFat.end(), [this](quint32 s) { return Holds(s); });
  }

  quint32 Field(quint32 sector, quint32 index) const {
    return HeaderField(FFile, (qsizetype(sector) + 1) * FSector + qsizetype(index) * 4, 4);
  }

  // The sector after s in its chain; the end of the chain where the table says nothing.
  quint32 Next(quint32 s) const {
    const quint32 perSector = static_cast<quint32>(FSector / 4);
    return s / perSector < FFat.size() ? Field(FFat[s / perSector], s % perSector) : KEndOfChain;
  }

  const QByteArray &FFile;
  qsizetype FSector = 512;
  quint32 FSectorCount = 0;
  std::vector<quint32> FFat;
};

}  // namespace

bool ReadOleWorkbookStream(const QByteArray &file, qint64 maxBytes, QByteArray &stream, QString &error) {
  stream.clear();
  if (StartsWith(file, "PK\x03\x04", 4)) {
    error = u"这是Excel 2007或更新版本的.xlsx工作簿,请另存为Excel 97-2003格式(.xls)后再导入"_s;
    return false;
  }
  if (!StartsWith(file, "\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8)) {
    error = u"不是Excel 97-2003格式(.xls)的工作簿"_s;
    return false;
  }
  if (QString fault; !TOleDirectoryCheck(file).Check(fault)) {
    error = u"Excel 97-2003工作簿文件已损坏:"_s + fault;
    return false;
  }
  InitGsf();
  // The memory input borrows the bytes, which outlive it.
  TGPtr<GsfInput> input(gsf_input_memory_new(reinterpret_cast<const guint8 *>(file.constData()), file.size(), FALSE));
  GError *gerror = nullptr;
  TGPtr<GsfInfile> ole(gsf_infile_msole_new(input.get(), &gerror));
  if (!ole) {
    error = u"Excel 97-2003工作簿文件已损坏:"_s + ContainerFault(file, gerror);
    if (gerror) g_error_free(gerror);
    return false;
  }

  int workbook = -1;
  bool oldBook = false;
  const int children = gsf_infile_num_children(ole.get());
  for (int i = 0; i < children; ++i) {
    const char *name = gsf_infile_name_by_index(ole.get(), i);
    if (!name) continue;
    const QString n = QString::fromUtf8(name);
    if (n.compare(u"Workbook"_s, Qt::CaseInsensitive) == 0 && workbook < 0) workbook = i;
    if (n.compare(u"Book"_s, Qt::CaseInsensitive) == 0) oldBook = true;
  }
  if (workbook < 0) {
    error = oldBook ? u"这是Excel 95或更早版本的工作簿,请另存为Excel 97-2003格式(.xls)后再导入"_s
                    : u"文件中没有Excel工作簿数据"_s;
    return false;
  }
  TGPtr<GsfInput> child(gsf_infile_child_by_index(ole.get(), workbook));
  if (!child) {
    error = u"Excel 97-2003工作簿文件已损坏:无法读取工作簿数据"_s;
    return false;
  }
  const gsf_off_t size = gsf_input_size(child.get());
  if (size < 0 || size > maxBytes) {
    error = u"工作簿数据过大"_s;
    return false;
  }
  stream.resize(static_cast<qsizetype>(size));
  if (size > 0 && !gsf_input_read(child.get(), static_cast<size_t>(size), reinterpret_cast<guint8 *>(stream.data()))) {
    stream.clear();
    error = u"Excel 97-2003工作簿文件已损坏:工作簿数据不完整"_s;
    return false;
  }
  return true;
}

bool BuildOleWorkbookFile(const QByteArray &stream, QByteArray &file, QString &error) {
  file.clear();
  InitGsf();
  const auto failed = [&error] {
    error = u"无法生成Excel 97-2003工作簿文件"_s;
    return false;
  };
  TGPtr<GsfOutput> sink(gsf_output_memory_new());
  if (!sink) return failed();
  TGPtr<GsfOutfile> ole(gsf_outfile_msole_new(sink.get()));
  if (!ole) return failed();
  // The class of an Excel workbook: {00020820-0000-0000-C000-000000000046}.
  static const guint8 kExcelClass[16] = {0x20, 0x08, 0x02, 0x00, 0x00, 0x00, 0x00, 0x00,
                                         0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46};
  gsf_outfile_msole_set_class_id(GSF_OUTFILE_MSOLE(ole.get()), kExcelClass);
  TGPtr<GsfOutput> child(gsf_outfile_new_child(ole.get(), "Workbook", FALSE));
  if (!child) return failed();
  bool ok = gsf_output_write(child.get(), static_cast<size_t>(stream.size()),
                             reinterpret_cast<const guint8 *>(stream.constData()));
  ok = gsf_output_close(child.get()) && ok;
  ok = gsf_output_close(GSF_OUTPUT(ole.get())) && ok;
  if (!ok) return failed();
  const gsf_off_t size = gsf_output_size(sink.get());
  const guint8 *bytes = gsf_output_memory_get_bytes(GSF_OUTPUT_MEMORY(sink.get()));
  if (size < 0 || (size > 0 && !bytes)) return failed();
  file = QByteArray(reinterpret_cast<const char *>(bytes), static_cast<qsizetype>(size));
  return true;
}
