#include "model/task_payload.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QtEndian>
#include <cmath>
#include <functional>
#include <new>
#include <string>
#include <nlohmann/json.hpp>
#include <zlib.h>

#include "model/task_document.h"

using namespace Qt::StringLiterals;

namespace task_payload {
namespace {

// Task files are at most this large before inflation.
constexpr qsizetype KMaxPayloadFile = 64 * 1024 * 1024;

// The cap in a message: whole megabytes, or bytes below one.
QString SizeText(qsizetype bytes) {
  constexpr qsizetype KMB = 1024 * 1024;
  return bytes >= KMB && bytes % KMB == 0 ? u"%1 MB"_s.arg(bytes / KMB) : u"%1 字节"_s.arg(bytes);
}

// Inflates one zlib stream whole, handing each inflated chunk to take (false: stop, its
// message already in error). False with a message when the data is not zlib data, ends
// early, is followed by further bytes, or inflates past maxSize bytes (tooLarge then set:
// the chunk past it is never handed on).
bool InflateChunks(const QByteArray &in, qsizetype maxSize, QString &error, bool &tooLarge,
                   const std::function<bool(const char *chunk, qsizetype size)> &take) {
  tooLarge = false;
  z_stream zs{};
  // Out of memory is no fault of the data: it is raised as every other allocation's is.
  const int init = inflateInit(&zs);
  if (init == Z_MEM_ERROR) throw std::bad_alloc();
  if (init != Z_OK) {
    error = u"无法初始化解压缩。"_s;
    return false;
  }
  const auto fail = [&zs, &error](const QString &why) {
    inflateEnd(&zs);
    if (!why.isEmpty()) error = why;
    return false;
  };
  zs.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(in.constData()));
  zs.avail_in = static_cast<uInt>(in.size());
  char buf[64 * 1024];
  qsizetype inflated = 0;
  int rc = Z_OK;
  while (rc != Z_STREAM_END) {
    zs.next_out = reinterpret_cast<Bytef *>(buf);
    zs.avail_out = sizeof buf;
    rc = inflate(&zs, Z_NO_FLUSH);
    if (rc == Z_MEM_ERROR) {
      inflateEnd(&zs);
      throw std::bad_alloc();
    }
    if (rc != Z_OK && rc != Z_STREAM_END)
      return fail(rc == Z_BUF_ERROR ? u"数据不完整：压缩流提前结束。"_s
                                    : u"数据不是有效的压缩格式（zlib 错误 %1）。"_s.arg(rc));
    const qsizetype got = static_cast<qsizetype>(sizeof buf - zs.avail_out);
    inflated += got;
    if (inflated > maxSize) {
      tooLarge = true;
      return fail(u"解压后的数据超过上限（%1）。"_s.arg(SizeText(maxSize)));
    }
    if (!take(buf, got)) return fail({});
    if (rc == Z_OK && zs.avail_in == 0 && zs.avail_out != 0) return fail(u"数据不完整：压缩流提前结束。"_s);
  }
  // A payload is one stream: bytes after its end (junk, or a second stream) are data the
  // reader would silently drop.
  if (zs.avail_in != 0)
    return fail(u"压缩流结束后还有 %1 字节多余的数据：任务数据应是单独一个压缩流，数据已损坏或被改动。"_s.arg(zs.avail_in));
  inflateEnd(&zs);
  return true;
}

// Inflates and decodes a payload into the UTF-8 text of its JSON, as ZipPayloadToUtf8.
// The UTF-16 units go to the parser's writer (TJsonUtf8Writer) as they come, so that a
// broken one is refused by the parser, with line and column, as in a .json file.
bool ZipToUtf8(const QByteArray &payload, std::string &utf8, QString &error, qsizetype maxInflated,
               bool &tooLarge) {
  utf8.clear();
  const QString notText = u"解压后的内容不是带字节序标记的 UTF-16 文本。"_s;
  TJsonUtf8Writer writer(utf8);
  std::u16string units;
  qsizetype inflated = 0;
  int odd = -1;  // the first byte of a unit the chunk before ended in, or -1
  bool bomRead = false;
  const bool ok = InflateChunks(payload, maxInflated, error, tooLarge, [&](const char *chunk, qsizetype size) {
    inflated += size;
    const auto *bytes = reinterpret_cast<const unsigned char *>(chunk);
    qsizetype left = size;
    units.clear();
    if (odd >= 0 && left > 0) {
      units += static_cast<char16_t>(odd | bytes[0] << 8);
      odd = -1;
      ++bytes, --left;
    }
    const size_t had = units.size();
    units.resize(had + static_cast<size_t>(left / 2));
    qFromLittleEndian<quint16>(bytes, left / 2, units.data() + had);
    if (left % 2 != 0) odd = bytes[left - 1];
    size_t from = 0;
    if (!bomRead && !units.empty()) {
      // The byte-order mark; it is no part of the text.
      if (units.front() != 0xFEFF) {
        error = notText;
        return false;
      }
      bomRead = true;
      from = 1;
    }
    writer.Append(units.data() + from, units.size() - from);
    return true;
  });
  if (ok && inflated < 2) error = notText;
  if (ok && inflated >= 2 && inflated % 2 != 0) error = u"解压后的 UTF-16 文本长度为奇数，数据已损坏。"_s;
  if (ok && inflated >= 2 && inflated % 2 == 0) {
    writer.Finish();
    return true;
  }
  utf8.clear();
  utf8.shrink_to_fit();
  return false;
}

}  // namespace
}  // namespace task_payload

using task_payload::KMaxPayloadFile;

bool InflatePayload(const QByteArray &in, QByteArray &out, QString &error, qsizetype maxSize) {
  out.clear();
  bool tooLarge = false;
  const bool ok = task_payload::InflateChunks(in, maxSize, error, tooLarge, [&out](const char *chunk, qsizetype size) {
    out.append(chunk, size);
    return true;
  });
  if (!ok) out.clear();
  return ok;
}

bool InflatedPayloadSize(const QByteArray &in, qsizetype &size, QString &error, qsizetype maxSize) {
  size = 0;
  bool tooLarge = false;
  return task_payload::InflateChunks(in, maxSize, error, tooLarge, [&size](const char *, qsizetype n) {
    size += n;
    return true;
  });
}

QString JsonToDocumentText(const nlohmann::ordered_json &jo) {
  return QString::fromStdString(jo.dump(2, ' ', false, nlohmann::ordered_json::error_handler_t::replace));
}

QByteArray JsonTextToZipPayload(const QString &text) {
  QByteArray raw;
  raw.reserve(2 + text.size() * 2);
  raw.append('\xFF').append('\xFE');
  for (QChar c : text) {
    const char16_t u = c.unicode();
    raw.append(static_cast<char>(u & 0xFF)).append(static_cast<char>(u >> 8));
  }
  uLongf len = compressBound(static_cast<uLong>(raw.size()));
  QByteArray out(static_cast<qsizetype>(len), Qt::Uninitialized);
  const int rc = compress2(reinterpret_cast<Bytef *>(out.data()), &len,
                           reinterpret_cast<const Bytef *>(raw.constData()),
                           static_cast<uLong>(raw.size()), Z_DEFAULT_COMPRESSION);
  if (rc != Z_OK) throw std::bad_alloc();
  out.truncate(static_cast<qsizetype>(len));
  return out;
}

QByteArray JsonToZipAttachment(const nlohmann::ordered_json &jo) {
  return JsonTextToZipPayload(JsonToDocumentText(jo));
}

bool CheckDocumentTextSize(const QString &text, QString &error) {
  const qsizetype bytes = 2 + 2 * text.size();
  if (bytes <= KMaxInflatedPayload) return true;
  // Rounded up, so that a task just past the limit never reads as within it.
  constexpr double KTenthMB = 1024.0 * 1024.0 / 10.0;
  const QString size = QString::number(std::ceil(static_cast<double>(bytes) / KTenthMB) / 10.0, 'f', 1);
  error = u"任务过大：任务数据有 %1 MB，超过程序能打开的 %2 上限，写出后将无法再打开。"
          u"请删去不再需要的班级、教师、场地、科目或较长的备注，使任务变小后再保存。"_s
              .arg(size, task_payload::SizeText(KMaxInflatedPayload));
  return false;
}

bool JsonToTaskPayload(const nlohmann::ordered_json &jo, QByteArray &payload, QString &error) {
  payload.clear();
  const QString text = JsonToDocumentText(jo);
  if (!CheckDocumentTextSize(text, error)) return false;
  payload = JsonTextToZipPayload(text);
  return true;
}

bool ZipPayloadToJsonText(const QByteArray &payload, QString &text, QString &error,
                          qsizetype maxInflated) {
  std::string utf8;
  if (!ZipPayloadToUtf8(payload, utf8, error, maxInflated)) return false;
  text = QString::fromStdString(utf8);
  return true;
}

bool ZipPayloadToUtf8(const QByteArray &payload, std::string &utf8, QString &error, qsizetype maxInflated) {
  bool tooLarge = false;
  return task_payload::ZipToUtf8(payload, utf8, error, maxInflated, tooLarge);
}

bool ZipAttachmentToJson(const QByteArray &payload, nlohmann::ordered_json &jo, QString &error,
                         qsizetype maxInflated) {
  std::string text;
  if (!ZipPayloadToUtf8(payload, text, error, maxInflated)) return false;
  return ParseTaskDocumentUtf8(text, jo, error);
}

bool ReadWholeFile(const QString &fileName, qsizetype maxSize, QByteArray &data, QString &error) {
  QFile f(fileName);
  if (!f.open(QIODevice::ReadOnly)) {
    error = u"无法打开文件“%1”：%2"_s.arg(fileName, f.errorString());
    return false;
  }
  if (f.size() > maxSize) {
    error = u"文件“%1”过大（超过 %2 MB）。"_s.arg(fileName).arg(maxSize / (1024 * 1024));
    return false;
  }
  data = f.readAll();
  if (f.error() != QFileDevice::NoError) {
    error = u"读取文件“%1”失败：%2"_s.arg(fileName, f.errorString());
    return false;
  }
  return true;
}

bool LoadZipJsonFile(const QString &fileName, nlohmann::ordered_json &jo, QString &error) {
  QByteArray data;
  if (!ReadWholeFile(fileName, KMaxPayloadFile, data, error)) return false;
  std::string text;
  bool tooLarge = false;
  if (!task_payload::ZipToUtf8(data, text, error, KMaxInflatedPayload, tooLarge)) {
    error = tooLarge ? u"任务文件“%1”过大：解压后超过 %2 的上限。"_s.arg(
                           fileName, task_payload::SizeText(KMaxInflatedPayload))
                     : u"任务文件“%1”已损坏：%2"_s.arg(fileName, error);
    return false;
  }
  data = QByteArray();  // one copy of the task at a time
  if (ParseTaskDocumentUtf8(text, jo, error)) return true;
  error = u"任务文件“%1”已损坏：%2"_s.arg(fileName, error);
  return false;
}

bool WriteFileAtomically(const QString &fileName, const QByteArray &data, QString &error) {
  QSaveFile f(fileName);
  if (!f.open(QIODevice::WriteOnly)) {
    error = u"无法写入文件“%1”：%2"_s.arg(fileName, f.errorString());
    return false;
  }
  if (f.write(data) != data.size() || !f.commit()) {
    error = u"保存文件“%1”失败：%2"_s.arg(fileName, f.errorString());
    f.cancelWriting();
    return false;
  }
  return true;
}
