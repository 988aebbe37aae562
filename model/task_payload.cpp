#include "model/task_payload.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringDecoder>
#include <functional>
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
// early, is followed by further bytes, or inflates past maxSize bytes.
bool InflateChunks(const QByteArray &in, qsizetype maxSize, QString &error,
                   const std::function<bool(const char *chunk, qsizetype size)> &take) {
  z_stream zs{};
  if (inflateInit(&zs) != Z_OK) {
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
    if (rc != Z_OK && rc != Z_STREAM_END)
      return fail(rc == Z_BUF_ERROR ? u"数据不完整：压缩流提前结束。"_s
                                    : u"数据不是有效的压缩格式（zlib 错误 %1）。"_s.arg(rc));
    const qsizetype got = static_cast<qsizetype>(sizeof buf - zs.avail_out);
    inflated += got;
    if (inflated > maxSize) return fail(u"解压后的数据超过上限（%1）。"_s.arg(SizeText(maxSize)));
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

}  // namespace
}  // namespace task_payload

using task_payload::KMaxPayloadFile;

bool InflatePayload(const QByteArray &in, QByteArray &out, QString &error, qsizetype maxSize) {
  out.clear();
  const bool ok = task_payload::InflateChunks(in, maxSize, error, [&out](const char *chunk, qsizetype size) {
    out.append(chunk, size);
    return true;
  });
  if (!ok) out.clear();
  return ok;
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

bool ZipPayloadToJsonText(const QByteArray &payload, QString &text, QString &error,
                          qsizetype maxInflated) {
  std::string utf8;
  if (!ZipPayloadToUtf8(payload, utf8, error, maxInflated)) return false;
  text = QString::fromStdString(utf8);
  return true;
}

bool ZipPayloadToUtf8(const QByteArray &payload, std::string &utf8, QString &error, qsizetype maxInflated) {
  utf8.clear();
  const QString notText = u"解压后的内容不是带字节序标记的 UTF-16 文本。"_s;
  // Decodes across chunk ends (a character or a surrogate pair may straddle one) and
  // drops the byte-order mark it starts with, once checked.
  QStringDecoder decoder(QStringConverter::Utf16LE);
  unsigned char head[2] = {};
  qsizetype inflated = 0;
  const bool ok = task_payload::InflateChunks(payload, maxInflated, error, [&](const char *chunk, qsizetype size) {
    for (qsizetype i = 0; i < size && inflated + i < 2; ++i) head[inflated + i] = static_cast<unsigned char>(chunk[i]);
    inflated += size;
    if (inflated >= 2 && (head[0] != 0xFF || head[1] != 0xFE)) {
      error = notText;
      return false;
    }
    utf8 += QString(decoder.decode(QByteArrayView(chunk, size))).toStdString();
    return true;
  });
  if (ok && inflated < 2) error = notText;
  if (ok && inflated >= 2 && inflated % 2 != 0) error = u"解压后的 UTF-16 文本长度为奇数，数据已损坏。"_s;
  if (ok && inflated >= 2 && inflated % 2 == 0) return true;
  utf8.clear();
  utf8.shrink_to_fit();
  return false;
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
  if (ZipAttachmentToJson(data, jo, error)) return true;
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
