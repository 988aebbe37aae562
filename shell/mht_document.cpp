/*
 * Unpacks a web archive into decoded HTML and a list of resources, and looks up a resource by the
 * address the page uses. LoadMhtFile reads the file and hands the bytes to ReadMhtDocument, which
 * parses the top headers with ReadPart, cuts a multipart body with SplitMultipart and runs
 * ReadPart again on each piece. Transfer encodings are undone first and the charset is applied
 * afterwards, to the HTML alone. The caller's document is replaced only after the checks have
 * passed.
 */
#include "shell/mht_document.h"

#include <QFile>
#include <QStringDecoder>
#include <QUrl>

#include "common/byte_search.h"
#include "common/cp936.h"

using namespace Qt::StringLiterals;

namespace mht_document {

struct TPart {
  QByteArray ContentType;  // whole header value
  QByteArray Encoding;     // Content-Transfer-Encoding, lower case
  QString Location;
  QByteArray ContentId;
  QByteArray Body;
};

// Splits headers from body at the first empty line; header lines folded by leading
// white space are joined. Names are lower-cased.
void SplitHeaders(const QByteArray &Entity, std::vector<std::pair<QByteArray, QByteArray>> &Headers,
                  QByteArray &Body) {
  qsizetype at = 0;
  const qsizetype n = Entity.size();
  while (at < n) {
    qsizetype eol = Entity.indexOf('\n', at);
    if (eol < 0) eol = n;
    QByteArray line = Entity.mid(at, eol - at);
    if (line.endsWith('\r')) line.chop(1);
    at = eol + 1;
    if (line.isEmpty()) break;
    // A folded line continues the header above it, so a boundary parameter on its own line still
    // ends up in the Content-Type value.
    if ((line.startsWith(' ') || line.startsWith('\t')) && !Headers.empty()) {
      Headers.back().second += ' ' + line.trimmed();
      continue;
    }
    const qsizetype colon = line.indexOf(':');
    if (colon <= 0) continue;
    Headers.emplace_back(line.left(colon).trimmed().toLower(), line.mid(colon + 1).trimmed());
  }
  // When the last line has no newline, at is one past the end; such an entity, like one that ends
  // with its headers, has an empty body.
  Body = at < n ? Entity.mid(at) : QByteArray();
}

// The first header of that name wins. SplitHeaders has lower-cased the names, so Name must be
// passed in lower case.
QByteArray Header(const std::vector<std::pair<QByteArray, QByteArray>> &Headers, const QByteArray &Name) {
  for (const auto &[k, v] : Headers)
    if (k == Name) return v;
  return {};
}

QByteArray MediaType(const QByteArray &ContentType) {
  const qsizetype semi = ContentType.indexOf(';');
  return (semi < 0 ? ContentType : ContentType.left(semi)).trimmed().toLower();
}

// Name must be lower case. The value keeps its case, because boundaries and content ids are
// compared byte for byte.
QByteArray Parameter(const QByteArray &ContentType, const QByteArray &Name) {
  for (const QByteArray &piece : ContentType.split(';')) {
    const qsizetype eq = piece.indexOf('=');
    if (eq < 0 || piece.left(eq).trimmed().toLower() != Name) continue;
    QByteArray v = piece.mid(eq + 1).trimmed();
    if (v.size() >= 2 && v.startsWith('"') && v.endsWith('"')) v = v.mid(1, v.size() - 2);
    return v;
  }
  return {};
}

QByteArray DecodeQuotedPrintable(const QByteArray &In) {
  QByteArray out;
  out.reserve(In.size());
  for (qsizetype i = 0; i < In.size(); ++i) {
    const char c = In[i];
    if (c != '=') {
      out += c;
      continue;
    }
    if (i + 1 < In.size() && (In[i + 1] == '\n' || In[i + 1] == '\r')) {  // soft line break
      ++i;
      if (In[i] == '\r' && i + 1 < In.size() && In[i + 1] == '\n') ++i;
      continue;
    }
    if (i + 2 < In.size()) {
      bool ok = false;
      // "=3D" gives byte 0x3D, a plain "=". If the two characters do not parse as hex, the "=" is
      // kept as ordinary text and they are read again on their own.
      const int v = In.mid(i + 1, 2).toInt(&ok, 16);
      if (ok) {
        out += static_cast<char>(v);
        i += 2;
        continue;
      }
    }
    out += c;
  }
  return out;
}

QByteArray DecodeBody(const TPart &Part) {
  // fromBase64 skips characters outside its alphabet by default, so line breaks in the body do not
  // matter. An encoding not listed here leaves the body unchanged.
  if (Part.Encoding == "base64") return QByteArray::fromBase64(Part.Body);
  if (Part.Encoding == "quoted-printable") return DecodeQuotedPrintable(Part.Body);
  return Part.Body;
}

// A missing charset, or one Qt has no decoder for, is read as UTF-8.
QString DecodeText(const QByteArray &Data, const QByteArray &Charset) {
  const QByteArray cs = Charset.toLower();
  if (cs == "gb2312" || cs == "gbk" || cs == "gb18030" || cs == "cp936") return FromCp936(Data);
  if (cs.isEmpty() || cs == "utf-8" || cs == "utf8") return QString::fromUtf8(Data);
  QStringDecoder decoder(cs.constData());
  if (decoder.isValid()) return decoder.decode(Data);
  return QString::fromUtf8(Data);
}

TPart ReadPart(const QByteArray &Entity) {
  std::vector<std::pair<QByteArray, QByteArray>> headers;
  TPart p;
  SplitHeaders(Entity, headers, p.Body);
  p.ContentType = Header(headers, "content-type");
  p.Encoding = Header(headers, "content-transfer-encoding").toLower();
  p.Location = QString::fromUtf8(Header(headers, "content-location"));
  QByteArray id = Header(headers, "content-id");
  if (id.startsWith('<') && id.endsWith('>')) id = id.mid(1, id.size() - 2);
  p.ContentId = id;
  return p;
}

// The parts between the boundaries; false when no boundary delimits anything.
bool SplitMultipart(const QByteArray &Body, const QByteArray &Boundary, std::vector<QByteArray> &Parts) {
  const QByteArray delimiter = QByteArray("--") + Boundary;
  // The page comes from the service: its boundary and parts are searched in time linear
  // in the page, whatever they are made of.
  const TByteSearch lineDelimiter(QByteArray("\n") + delimiter);
  qsizetype at = TByteSearch(delimiter).IndexIn(Body);
  while (at >= 0) {
    at += delimiter.size();
    if (Body.mid(at, 2) == "--") return !Parts.empty();  // closing delimiter
    const qsizetype lineEnd = Body.indexOf('\n', at);
    if (lineEnd < 0) break;
    const qsizetype next = lineDelimiter.IndexIn(Body, lineEnd);
    qsizetype end = next < 0 ? Body.size() : next;
    // The line break before a delimiter belongs to the delimiter. For "--b" LF "X" CR LF "--b--",
    // lineEnd is 3 and next is 6; end drops to 5 to leave out the CR, and the part is "X".
    if (end > lineEnd + 1 && Body[end - 1] == '\r') --end;
    Parts.push_back(Body.mid(lineEnd + 1, end - lineEnd - 1));
    // Without a closing delimiter the last part runs to the end of the body.
    if (next < 0) break;
    at = next + 1;
  }
  return !Parts.empty();
}

}  // namespace mht_document

// The first match wins. The pointer leads into Resources and is valid only until that vector
// changes.
const TMhtResource *TMhtDocument::Find(const QString &Address) const {
  if (Address.startsWith(u"cid:"_s, Qt::CaseInsensitive)) {
    const QByteArray id = Address.mid(4).toUtf8();
    for (const TMhtResource &r : Resources)
      if (r.ContentId == id) return &r;
    return nullptr;
  }
  const QUrl base(Location);
  const QUrl wanted = base.resolved(QUrl(Address));
  for (const TMhtResource &r : Resources) {
    // An empty location would resolve to the page's own address and match a reference to the page
    // itself.
    if (r.Location.isEmpty()) continue;
    if (r.Location == Address || base.resolved(QUrl(r.Location)) == wanted) return &r;
  }
  return nullptr;
}

bool ReadMhtDocument(const QByteArray &Bytes, TMhtDocument &Doc, QString &Error) {
  using namespace mht_document;
  if (Bytes.size() > KMaxMhtSize) {
    Error = u"网页存档过大。"_s;
    return false;
  }
  const TPart top = ReadPart(Bytes);
  std::vector<TPart> parts;
  if (MediaType(top.ContentType) == "multipart/related") {
    const QByteArray boundary = Parameter(top.ContentType, "boundary");
    std::vector<QByteArray> entities;
    if (boundary.isEmpty() || !SplitMultipart(top.Body, boundary, entities)) {
      Error = u"网页存档的各部分无法分开。"_s;
      return false;
    }
    for (const QByteArray &e : entities) parts.push_back(ReadPart(e));
    // The "start" parameter names the root; else the first part is.
    const QByteArray start = Parameter(top.ContentType, "start");
    if (!start.isEmpty()) {
      const QByteArray id = start.startsWith('<') && start.endsWith('>') ? start.mid(1, start.size() - 2) : start;
      // The named root changes places with the first part, which then becomes a resource; if no id
      // matches, the first part stays the root.
      for (size_t i = 1; i < parts.size(); ++i)
        if (parts[i].ContentId == id) std::swap(parts[0], parts[i]);
    }
  } else {
    parts.push_back(top);
  }
  const TPart &root = parts.front();
  if (MediaType(root.ContentType) != "text/html") {
    Error = u"网页存档中没有网页。"_s;
    return false;
  }
  TMhtDocument doc;
  doc.Html = DecodeText(DecodeBody(root), Parameter(root.ContentType, "charset"));
  doc.Location = root.Location;
  for (size_t i = 1; i < parts.size(); ++i)
    doc.Resources.push_back({MediaType(parts[i].ContentType), parts[i].Location, parts[i].ContentId, DecodeBody(parts[i])});
  Doc = std::move(doc);
  return true;
}

bool LoadMhtFile(const QString &FileName, TMhtDocument &Doc, QString &Error) {
  QFile f(FileName);
  if (!f.open(QIODevice::ReadOnly)) {
    Error = u"无法打开文件“%1”：%2"_s.arg(FileName, f.errorString());
    return false;
  }
  // Checked before readAll, so that an oversized file is not loaded into memory.
  if (f.size() > KMaxMhtSize) {
    Error = u"网页存档过大。"_s;
    return false;
  }
  return ReadMhtDocument(f.readAll(), Doc, Error);
}
