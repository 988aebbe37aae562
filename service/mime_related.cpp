#include "service/mime_related.h"

#include <QList>
#include <QRandomGenerator>
#include <algorithm>

#include "common/byte_search.h"

using namespace Qt::StringLiterals;

namespace mime_related {
namespace {

// A part's headers are a few lines and a message has a root and an attachment or two;
// past these, splitting would cost many times the bytes sent.
constexpr qsizetype KMaxHeaderBytes = 16 * 1024;
constexpr size_t KMaxParts = 64;

QByteArray NewBoundary() {
  QByteArray b = "=_zo_";
  for (int i = 0; i < 4; ++i) b += QByteArray::number(QRandomGenerator::global()->generate(), 16);
  return b;
}

QByteArray StripAngles(QByteArray id) {
  id = id.trimmed();
  if (id.startsWith('<') && id.endsWith('>')) id = id.mid(1, id.size() - 2);
  return id;
}

// Splits a part into its headers and content at the first empty line. The content is
// copied once, so a request's attachments cost their bytes once more, not twice.
bool ParsePart(QByteArrayView raw, TMimePart &part) {
  qsizetype end = raw.indexOf("\r\n\r\n");
  qsizetype skip = 4;
  if (raw.startsWith("\r\n")) {  // a part without headers
    end = 0;
    skip = 2;
  }
  if (end < 0 || end > KMaxHeaderBytes) return false;
  const QList<QByteArray> lines = raw.first(end).toByteArray().split('\n');
  for (QByteArray line : lines) {
    line = line.trimmed();
    const qsizetype colon = line.indexOf(':');
    if (colon <= 0) continue;
    const QByteArray name = line.left(colon).trimmed().toLower();
    const QByteArray value = line.mid(colon + 1).trimmed();
    if (name == "content-type") part.ContentType = value;
    else if (name == "content-id") part.ContentId = StripAngles(value);
    else if (name == "content-transfer-encoding") {
      const QByteArray enc = value.toLower();
      if (enc != "binary" && enc != "8bit" && enc != "7bit") return false;
    }
  }
  part.Data = raw.sliced(end + skip).toByteArray();
  return true;
}

// A message's delimiter: "--" and its boundary, and the search for it after a line end.
struct TDelimiter {
  QByteArray Line;
  TByteSearch AfterLineEnd;
  explicit TDelimiter(const QByteArray &line) : Line(line), AfterLineEnd("\r\n" + line) {}
};

// The delimiter the content type gives; none, with a message, when it gives no boundary
// that can be used.
std::optional<TDelimiter> Delimiter(const QByteArray &contentType, QString &error) {
  const QByteArray line = MultipartDelimiter(contentType);
  if (line.isEmpty()) {
    error = u"multipart 消息缺少有效的 boundary 参数（须为 1 到 %1 个字符）。"_s.arg(KMaxBoundaryChars);
    return std::nullopt;
  }
  return TDelimiter(line);
}

// Where the first delimiter line begins, after any preamble; -1 when body holds none.
qsizetype FirstDelimiter(const QByteArray &body, const TDelimiter &delimiter) {
  if (body.startsWith(delimiter.Line)) return 0;
  const qsizetype at = delimiter.AfterLineEnd.IndexIn(body);
  return at < 0 ? -1 : at + 2;
}

// Whether the delimiter line at pos closes the message.
bool Closing(const QByteArray &body, const TDelimiter &delimiter, qsizetype pos) {
  return body.mid(pos + delimiter.Line.size(), 2) == "--";
}

// The part whose delimiter line begins at pos (one that does not close the message):
// Complete with the part, pos then at the next delimiter line; Incomplete when body ends
// before that line; Malformed, with a message, when the part is not well-formed.
TMimeAhead PartAt(const QByteArray &body, const TDelimiter &delimiter, qsizetype &pos, TMimePart &part,
                  QString &error) {
  const qsizetype start = body.indexOf("\r\n", pos + delimiter.Line.size());
  const qsizetype next = start < 0 ? -1 : delimiter.AfterLineEnd.IndexIn(body, start);
  if (next < 0) return TMimeAhead::Incomplete;
  if (next < start + 2 || !ParsePart(QByteArrayView(body).sliced(start + 2, next - start - 2), part)) {
    error = u"multipart 消息的某一部分格式不正确。"_s;
    return TMimeAhead::Malformed;
  }
  pos = next + 2;
  return TMimeAhead::Complete;
}

}  // namespace
}  // namespace mime_related

QByteArray MultipartDelimiter(const QByteArray &contentType) {
  const QByteArray boundary = MimeParameter(contentType, "boundary");
  return boundary.isEmpty() || boundary.size() > KMaxBoundaryChars ? QByteArray() : "--" + boundary;
}

TMultipartRootWatch::TMultipartRootWatch(const QByteArray &contentType) : FLine(MultipartDelimiter(contentType)) {
  if (!FLine.isEmpty()) FAfterLineEnd.emplace("\r\n" + FLine);
}

// Counts the delimiter lines as MultipartRootAhead finds them: one at the very start, or
// after a line end; the root has come once a second one has.
bool TMultipartRootWatch::Came(const std::string &body) {
  if (!FAfterLineEnd) return true;
  const QByteArrayView bytes(body.data(), static_cast<qsizetype>(body.size()));
  if (!FStartSeen && bytes.size() >= FLine.size()) {
    FStartSeen = true;
    if (bytes.startsWith(FLine)) ++FLines;
  }
  while (FLines < 2 && FAfterLineEnd->Next(bytes, FAt) >= 0) ++FLines;
  return FLines >= 2;
}

TMimeAhead MultipartRootAhead(const QByteArray &contentType, const QByteArray &start, TMimePart &root,
                              QString &error) {
  const std::optional<mime_related::TDelimiter> delimiter = mime_related::Delimiter(contentType, error);
  if (!delimiter) return TMimeAhead::Malformed;
  qsizetype pos = mime_related::FirstDelimiter(start, *delimiter);
  if (pos < 0) return TMimeAhead::Incomplete;
  if (mime_related::Closing(start, *delimiter, pos)) {
    error = u"multipart 消息不含任何部分。"_s;
    return TMimeAhead::Malformed;
  }
  const TMimeAhead got = mime_related::PartAt(start, *delimiter, pos, root, error);
  if (got != TMimeAhead::Complete) return got;
  const QByteArray rootId = mime_related::StripAngles(MimeParameter(contentType, "start"));
  if (!rootId.isEmpty() && rootId != root.ContentId) {
    error = u"multipart 消息的根部分（SOAP 信封）须是第一部分。"_s;
    return TMimeAhead::Malformed;
  }
  return TMimeAhead::Complete;
}

QByteArray MimeMediaType(const QByteArray &contentType) {
  const qsizetype semi = contentType.indexOf(';');
  return (semi < 0 ? contentType : contentType.left(semi)).trimmed().toLower();
}

QByteArray MimeParameter(const QByteArray &contentType, const QByteArray &name) {
  // Walk the parameters, honouring quotes so that a ';' inside one does not cut it.
  qsizetype i = contentType.indexOf(';');
  while (i >= 0 && i < contentType.size()) {
    ++i;
    while (i < contentType.size() && (contentType[i] == ' ' || contentType[i] == '\t')) ++i;
    const qsizetype eq = contentType.indexOf('=', i);
    if (eq < 0) return {};
    const QByteArray key = contentType.mid(i, eq - i).trimmed().toLower();
    qsizetype j = eq + 1;
    QByteArray value;
    if (j < contentType.size() && contentType[j] == '"') {
      ++j;
      while (j < contentType.size() && contentType[j] != '"') {
        if (contentType[j] == '\\' && j + 1 < contentType.size()) ++j;
        value += contentType[j++];
      }
      j = contentType.indexOf(';', j);
    } else {
      const qsizetype semi = contentType.indexOf(';', j);
      value = contentType.mid(j, semi < 0 ? -1 : semi - j).trimmed();
      j = semi;
    }
    if (key == name.toLower()) return value;
    i = j;
  }
  return {};
}

QByteArray EncodeMultipartRelated(const std::vector<TMimePart> &parts, QByteArray &contentType) {
  QByteArray boundary;
  bool clash = true;
  while (clash) {  // a boundary must not occur inside any part
    boundary = mime_related::NewBoundary();
    clash = false;
    const TByteSearch search(boundary);
    for (const TMimePart &p : parts) clash = clash || search.IndexIn(p.Data) >= 0;
  }
  QByteArray body;
  for (const TMimePart &p : parts) {
    body += "--" + boundary + "\r\n";
    body += "Content-Type: " + p.ContentType + "\r\n";
    body += "Content-Transfer-Encoding: binary\r\n";
    body += "Content-ID: <" + p.ContentId + ">\r\n\r\n";
    body += p.Data;
    body += "\r\n";
  }
  body += "--" + boundary + "--\r\n";
  const QByteArray rootId = parts.empty() ? QByteArray() : parts.front().ContentId;
  contentType = "multipart/related; type=\"text/xml\"; start=\"<" + rootId + ">\"; boundary=\"" + boundary + "\"";
  return body;
}

bool DecodeMultipartRelated(const QByteArray &contentType, const QByteArray &body,
                            std::vector<TMimePart> &parts, QString &error) {
  parts.clear();
  const std::optional<mime_related::TDelimiter> found = mime_related::Delimiter(contentType, error);
  if (!found) return false;
  const mime_related::TDelimiter &delimiter = *found;
  qsizetype pos = mime_related::FirstDelimiter(body, delimiter);
  if (pos < 0) {
    error = u"multipart 消息中找不到分隔行。"_s;
    return false;
  }
  using mime_related::Closing;
  bool closed = false;
  while (!closed && !Closing(body, delimiter, pos)) {
    TMimePart part;
    const TMimeAhead got = mime_related::PartAt(body, delimiter, pos, part, error);
    if (got == TMimeAhead::Malformed) return false;
    if (got == TMimeAhead::Incomplete) break;
    parts.push_back(std::move(part));
    if (parts.size() > mime_related::KMaxParts) {
      error = u"multipart 消息的部分过多（上限 %1 个），已被拒绝。"_s.arg(mime_related::KMaxParts);
      parts.clear();
      return false;
    }
    closed = Closing(body, delimiter, pos);
  }
  if (!closed || parts.empty()) {
    error = u"multipart 消息不完整：缺少结束分隔行。"_s;
    parts.clear();
    return false;
  }
  // The root is the part "start" names, else the first.
  const QByteArray start = mime_related::StripAngles(MimeParameter(contentType, "start"));
  if (!start.isEmpty()) {
    for (size_t i = 0; i < parts.size(); ++i)
      if (parts[i].ContentId == start) {
        std::swap(parts[0], parts[i]);
        return true;
      }
    error = u"multipart 消息中找不到 start 参数所指的部分。"_s;
    parts.clear();
    return false;
  }
  return true;
}
