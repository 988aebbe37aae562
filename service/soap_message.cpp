/*
 * Turns operation calls, results and faults into SOAP 1.1 messages and reads such messages back.
 * Writing builds a pugixml tree, gathers non-empty attachments beside it and serialises both, as
 * plain XML or, when there are attachments, as multipart/related with the envelope first. Reading
 * runs the other way: split off the parts, scan a request against its limits, parse, check
 * envelope and Body, then convert the children of the body element by the operation's parameter
 * list. Node handles point into the document they came from, so each entry point keeps that
 * document alive until the values are copied out. Decoders hand over operation and values only
 * after everything was read.
 */
#include "service/soap_message.h"

#include <QUrl>
#include <cstring>
#include <pugixml.hpp>

#include "service/mime_related.h"

using namespace Qt::StringLiterals;

namespace soap_message {
namespace {

// Used both as the prefix of the operation element and in the xmlns attribute that declares it, so
// the two cannot drift apart. Reading does not depend on this spelling, since it resolves whatever
// prefix the sender chose.
constexpr const char *KNsPrefix = "ns1";
// Attributes looked at on this thread to resolve namespaces (SoapNamespaceWork).
thread_local qint64 tNamespaceAttributes = 0;
// Line ends inside texts (a message, a note) must come back as sent.
constexpr unsigned KParseFlags = pugi::parse_default & ~pugi::parse_eol;

QByteArray Utf8(const QString &s) { return s.toUtf8(); }

// Characters XML 1.0 cannot carry, even escaped.
void CheckXmlText(const QString &s, const char *param) {
  // Works on UTF-16 units, so a character beyond U+FFFF is seen as two units and each half must
  // find its partner. The pair D83D DE00 passes at both positions; D83D at the end of the text, or
  // DE00 at its start, is refused.
  for (qsizetype i = 0; i < s.size(); ++i) {
    const char16_t c = s[i].unicode();
    const bool control = c < 0x20 && c != u'\t' && c != u'\n' && c != u'\r';
    const bool nonChar = c == 0xFFFE || c == 0xFFFF;
    bool loneSurrogate = false;
    if (QChar::isHighSurrogate(c)) loneSurrogate = i + 1 >= s.size() || !s[i + 1].isLowSurrogate();
    else if (QChar::isLowSurrogate(c)) loneSurrogate = i == 0 || !s[i - 1].isHighSurrogate();
    if (control || nonChar || loneSurrogate)
      throw ESoapEncodeError(u"参数“%1”含有无法传送的控制字符。"_s.arg(QString::fromLatin1(param)));
  }
}

// An empty string adds no text node, leaving an empty element that reads back as an empty string.
// Throws ESoapEncodeError for text XML cannot carry, which abandons the message being built.
void SetText(pugi::xml_node el, const QString &s, const char *param) {
  CheckXmlText(s, param);
  if (!s.isEmpty()) el.text().set(Utf8(s).constData());
}

// An invalid time becomes an empty element, which the reader takes as "no time" and leaves the
// field invalid. Valid times go out in UTC with milliseconds, the format the reader parses.
QString IsoTime(const QDateTime &t) {
  return t.isValid() ? t.toUTC().toString(Qt::ISODateWithMs) : QString();
}

// Writes values as elements and collects the attachment bytes on the side, in the order in which
// the elements refer to them. One writer must serve a whole message, because the content ids are
// numbered from its list.
struct TWriter {
  std::vector<TMimePart> Attachments;

  // The variant in v must hold the alternative that belongs to p.Type: std::get throws otherwise.
  void Value(pugi::xml_node parent, const TSoapParam &p, const TSoapValue &v) {
    pugi::xml_node el = parent.append_child(p.Name);
    switch (p.Type) {
      case TSoapType::Text: SetText(el, std::get<QString>(v), p.Name); break;
      case TSoapType::Int: el.text().set(std::get<int>(v)); break;
      case TSoapType::Bool: el.text().set(std::get<bool>(v) ? "true" : "false"); break;
      case TSoapType::Attachment: {
        const QByteArray &data = std::get<TSoapAttachment>(v).Data;
        if (data.isEmpty()) break;  // nothing to refer to: an empty element
        // The id is taken from the list's size before the part is added, so it is unique within
        // the message: the first attachment is "att0@zo", referred to as "cid:att0@zo", the second
        // "att1@zo".
        const QByteArray id = "att" + QByteArray::number(static_cast<qsizetype>(Attachments.size())) + "@zo";
        el.append_attribute("href").set_value(QByteArray("cid:" + id).constData());
        Attachments.push_back(TMimePart{"application/octet-stream", id, data});
        break;
      }
      case TSoapType::TextArray:
        for (const QString &s : std::get<QStringList>(v)) SetText(el.append_child("item"), s, p.Name);
        break;
      case TSoapType::InstInfoArray:
        for (const TInstInfo &info : std::get<std::vector<TInstInfo>>(v)) {
          pugi::xml_node item = el.append_child("item");
          SetText(item.append_child("CTID"), info.CTID_, "CTID");
          SetText(item.append_child("Name"), info.Name_, "Name");
          SetText(item.append_child("LastPostTime"), IsoTime(info.LastPostTime), "LastPostTime");
          item.append_child("Living").text().set(info.Living ? "true" : "false");
        }
        break;
    }
  }
};

// pugixml may deliver one document in several chunks, so each call appends to what is already
// there.
struct TByteWriter : pugi::xml_writer {
  QByteArray Out;
  void write(const void *data, size_t size) override {
    Out.append(static_cast<const char *>(data), static_cast<qsizetype>(size));
  }
};

// The envelope around one body element; returns the element to fill.
pugi::xml_node NewEnvelope(pugi::xml_document &doc, pugi::xml_node &body) {
  // The declaration is added by hand so that it names the encoding; pugixml would otherwise write
  // one of its own without it.
  pugi::xml_node decl = doc.append_child(pugi::node_declaration);
  decl.append_attribute("version").set_value("1.0");
  decl.append_attribute("encoding").set_value("UTF-8");
  pugi::xml_node env = doc.append_child("soap:Envelope");
  env.append_attribute("xmlns:soap").set_value(isr::KSoapEnvelopeNs);
  // The same node goes out through the parameter and as the result; the callers here use the
  // parameter.
  body = env.append_child("soap:Body");
  return body;
}

// Without attachments the XML is the whole HTTP body. With them the envelope must be the first
// part, because the reading side takes the front part as the root.
TSoapHttpBody Finish(const pugi::xml_document &doc, std::vector<TMimePart> attachments) {
  TByteWriter w;
  // Raw format adds no indentation or line breaks, so nothing is put between the elements that the
  // sender did not have.
  doc.save(w, "", pugi::format_raw, pugi::encoding_utf8);
  if (attachments.empty()) return {"text/xml; charset=utf-8", w.Out};
  std::vector<TMimePart> parts;
  parts.push_back(TMimePart{"text/xml; charset=utf-8", "envelope@zo", w.Out});
  for (TMimePart &a : attachments) parts.push_back(std::move(a));
  TSoapHttpBody r;
  r.Body = EncodeMultipartRelated(parts, r.ContentType);
  return r;
}

// Requests and responses share this path and differ in the element's name, the directions sent and
// the return value. For an operation X the element is "X" in a request and "XResponse" in a
// response.
TSoapHttpBody EncodeMessage(const TSoapOperation &op, const TSoapValues &values, bool request) {
  pugi::xml_document doc;
  pugi::xml_node body;
  NewEnvelope(doc, body);
  const QByteArray name = Utf8(request ? op.Name : op.Name + u"Response"_s);
  pugi::xml_node el = body.append_child(QByteArray(QByteArray(KNsPrefix) + ':' + name).constData());
  el.append_attribute(QByteArray(QByteArray("xmlns:") + KNsPrefix).constData())
      .set_value(Utf8(QString::fromUtf16(isr::KNamespace)).constData());
  TWriter writer;
  if (!request && op.HasReturn) {
    // The return value is treated as an Out parameter named "return" and written ahead of the
    // others; DecodeSoapResponse looks it up under the same name.
    const TSoapParam ret{"return", op.Return, TSoapDir::Out};
    auto it = values.Values.find(u"return"_s);
    writer.Value(el, ret, it != values.Values.end() ? it->second : DefaultSoapValue(op.Return));
  }
  for (const TSoapParam &p : op.Params) {
    // A parameter that is neither In nor Out travels both ways, so it passes the test for a
    // request and for a response.
    const bool sent = request ? p.Dir != TSoapDir::Out : p.Dir != TSoapDir::In;
    if (!sent) continue;
    auto it = values.Values.find(QString::fromLatin1(p.Name));
    // A value that is missing or holds another type's alternative is replaced by the type's
    // default. That keeps the std::get calls in the writer from throwing, and the element is
    // present even when the caller set nothing.
    const TSoapValue v = it != values.Values.end() && it->second.index() == DefaultSoapValue(p.Type).index()
                             ? it->second
                             : DefaultSoapValue(p.Type);
    writer.Value(el, p, v);
  }
  return Finish(doc, std::move(writer.Attachments));
}

// ---- reading

// The name past its prefix, as sent: compared with a parameter's name without decoding it,
// once for each parameter an operation has.
const char *LocalPart(pugi::xml_node n) {
  // Points into the document's own storage, so the result is valid only while the document lives.
  // "ns1:Name" gives "Name"; a name without a colon is returned whole.
  const char *colon = std::strchr(n.name(), ':');
  return colon ? colon + 1 : n.name();
}

QString LocalName(pugi::xml_node n) {
  const QString name = QString::fromUtf8(n.name());
  const qsizetype colon = name.indexOf(u':');
  return colon < 0 ? name : name.mid(colon + 1);
}

// The namespace of an element, resolved through the xmlns declarations in scope: the
// attributes of the element and its ancestors, looked at one by one. Asked for a few
// elements of a message, never for each of an element's children, which would cost the
// product of the children and the attributes in scope, both of which a sender chooses.
QString NamespaceOf(pugi::xml_node n) {
  // Builds the attribute name to look for: "ns1:X" needs "xmlns:ns1", while an unprefixed "X"
  // needs the default declaration "xmlns". The walk goes from the element outwards, so the nearest
  // declaration wins, as XML namespaces require. An undeclared prefix gives an empty string, which
  // the callers' comparisons treat as a foreign namespace.
  const QByteArray name = n.name();
  const qsizetype colon = name.indexOf(':');
  const QByteArray attr = colon < 0 ? QByteArray("xmlns") : "xmlns:" + name.left(colon);
  for (pugi::xml_node p = n; p && p.type() == pugi::node_element; p = p.parent())
    for (pugi::xml_attribute a = p.first_attribute(); a; a = a.next_attribute()) {
      // Counts every attribute looked at, matching or not, so the figure measures the work done
      // and not the number of lookups.
      ++tNamespaceAttributes;
      if (attr == a.name()) return QString::fromUtf8(a.value());
    }
  return {};
}

// Skips text and other nodes between elements. Gives a null node when there is no element or the
// parent itself is null, so callers can chain it and test the result once.
pugi::xml_node FirstElement(pugi::xml_node parent) {
  for (pugi::xml_node c = parent.first_child(); c; c = c.next_sibling())
    if (c.type() == pugi::node_element) return c;
  return {};
}

// Joins the pieces because a CDATA section splits a text into several nodes: "a<![CDATA[b]]>c"
// reads as "abc". Child elements are passed over, so a caller that must refuse them uses
// TReader::Text instead.
QString TextOf(pugi::xml_node el) {
  QByteArray s;
  for (pugi::xml_node c = el.first_child(); c; c = c.next_sibling())
    if (c.type() == pugi::node_pcdata || c.type() == pugi::node_cdata) s += c.value();
  return QString::fromUtf8(s);
}

// Content ids in a URL are percent-encoded: "cid:att0%40zo" gives "att0@zo", the form compared
// with a part's id. Any other kind of reference gives an empty id, which Value refuses.
QByteArray CidOf(const QString &href) {
  if (!href.startsWith(u"cid:"_s, Qt::CaseInsensitive)) return {};
  return QUrl::fromPercentEncoding(href.mid(4).toUtf8()).toUtf8();
}

// Converts elements into typed values. Parts is held by reference and must outlive the reader. The
// members are set by position where a reader is made, so their order matters. A method that
// returns false has normally left its reason in Error, which the caller wraps in a message naming
// the operation.
struct TReader {
  const std::vector<TMimePart> &Parts;
  // The attachments are still to come: one referred to reads as empty.
  bool AttachmentsLater;
  QString Error;

  bool Fail(const QString &msg) {
    Error = msg;
    return false;
  }

  bool Text(pugi::xml_node el, QString &out, const QString &what) {
    for (pugi::xml_node c = el.first_child(); c; c = c.next_sibling())
      if (c.type() == pugi::node_element) return Fail(u"参数“%1”应为文本。"_s.arg(what));
    out = TextOf(el);
    return true;
  }

  // Accepts only the four spellings below, in lower case, with blanks around them. An empty text
  // is an error and not false, so a missing Living element fails its whole entry.
  bool Bool(const QString &s, bool &out, const QString &what) {
    const QString t = s.trimmed();
    if (t == u"true"_s || t == u"1"_s) out = true;
    else if (t == u"false"_s || t == u"0"_s) out = false;
    else return Fail(u"参数“%1”不是布尔值：%2"_s.arg(what, t.left(40)));
    return true;
  }

  // Sets out only on success. The type comes from the operation's description and never from the
  // message, so the sender cannot choose which alternative ends up in the variant.
  bool Value(pugi::xml_node el, TSoapType type, const QString &what, TSoapValue &out) {
    QString s;
    switch (type) {
      case TSoapType::Text:
        if (!Text(el, s, what)) return false;
        out = s;
        return true;
      case TSoapType::Int: {
        if (!Text(el, s, what)) return false;
        bool ok = false;
        // toInt also fails on a number outside int's range: " 42 " gives 42, while "2147483648" is
        // refused instead of wrapping round.
        const int v = s.trimmed().toInt(&ok);
        if (!ok) return Fail(u"参数“%1”不是整数：%2"_s.arg(what, s.left(40)));
        out = v;
        return true;
      }
      case TSoapType::Bool: {
        bool b = false;
        if (!Text(el, s, what) || !Bool(s, b, what)) return false;
        out = b;
        return true;
      }
      case TSoapType::Attachment: {
        const QString href = QString::fromUtf8(el.attribute("href").value());
        if (href.isEmpty()) {
          // No reference is fine only for an element with nothing in it, which is how the writer
          // sends an empty attachment. Content without a reference is refused, so that data sent
          // inline is not silently lost.
          if (!TextOf(el).trimmed().isEmpty() || FirstElement(el))
            return Fail(u"附件参数“%1”缺少 href 引用。"_s.arg(what));
          out = TSoapAttachment{};
          return true;
        }
        const QByteArray cid = CidOf(href);
        // When only the start of a message is at hand, a well-formed cid reference is enough and
        // its part is not looked for. A reference of another kind still falls through to the error
        // below.
        if (AttachmentsLater && !cid.isEmpty()) {
          out = TSoapAttachment{};
          return true;
        }
        for (const TMimePart &p : Parts)
          if (!cid.isEmpty() && p.ContentId == cid) {
            out = TSoapAttachment{p.Data};
            return true;
          }
        return Fail(u"找不到附件参数“%1”所引用的部分 %2。"_s.arg(what, href.left(80)));
      }
      case TSoapType::TextArray: {
        QStringList list;
        // Every child element counts as an entry, whatever its name; an element without children
        // gives an empty list.
        for (pugi::xml_node c = FirstElement(el); c; c = c.next_sibling()) {
          if (c.type() != pugi::node_element) continue;
          if (!Text(c, s, what)) return false;
          list.append(s);
        }
        out = list;
        return true;
      }
      case TSoapType::InstInfoArray: {
        std::vector<TInstInfo> list;
        for (pugi::xml_node c = FirstElement(el); c; c = c.next_sibling()) {
          if (c.type() != pugi::node_element) continue;
          TInstInfo info;
          // child() gives a null node for an absent field and TextOf reads that as empty, so CTID,
          // Name and LastPostTime may be missing. A time that is present must parse.
          info.CTID_ = TextOf(c.child("CTID"));
          info.Name_ = TextOf(c.child("Name"));
          const QString t = TextOf(c.child("LastPostTime")).trimmed();
          if (!t.isEmpty()) {
            info.LastPostTime = QDateTime::fromString(t, Qt::ISODateWithMs);
            if (!info.LastPostTime.isValid()) return Fail(u"任务存档的时间格式不正确：%1"_s.arg(t.left(40)));
          }
          if (!Bool(TextOf(c.child("Living")), info.Living, u"Living"_s)) return false;
          list.push_back(std::move(info));
        }
        out = std::move(list);
        return true;
      }
    }
    return false;
  }

  // Reads the parameters wanted from the children of el. required: they must be present.
  bool Params(pugi::xml_node el, const std::vector<std::pair<TSoapParam, bool>> &wanted, TSoapValues &values) {
    // Goes by the wanted list and looks through all children for each entry. Order therefore does
    // not matter, prefixes are ignored and children nobody asked for are passed over. The search
    // continues after a match because a second one must be refused: taking either would be a
    // guess.
    for (const auto &[p, required] : wanted) {
      const QString name = QString::fromLatin1(p.Name);
      pugi::xml_node found;
      for (pugi::xml_node c = el.first_child(); c; c = c.next_sibling()) {
        if (c.type() != pugi::node_element || std::strcmp(LocalPart(c), p.Name) != 0) continue;
        if (found) return Fail(u"参数“%1”重复出现。"_s.arg(name));
        found = c;
      }
      if (!found) {
        if (required) return Fail(u"缺少参数“%1”。"_s.arg(name));
        // An absent optional parameter is still stored, with its default, so the result has an
        // entry for everything wanted. On a failure values may be half filled, which is why the
        // callers pass a local one.
        values.Set(name, DefaultSoapValue(p.Type));
        continue;
      }
      TSoapValue v;
      if (!Value(found, p.Type, name, v)) return false;
      values.Set(name, std::move(v));
    }
    return true;
  }
};

// An empty type is accepted as XML, both for a whole message and for the root part of a multipart
// one.
bool IsXmlType(const QByteArray &media) {
  return media == "text/xml" || media == "application/soap+xml" || media.isEmpty();
}

bool CheckRootType(const TMimePart &root, QString &error) {
  if (IsXmlType(MimeMediaType(root.ContentType))) return true;
  error = u"multipart 消息的根部分不是 XML。"_s;
  return false;
}

// The body element of an envelope. limits: a request's, checked before the parser holds
// any of it.
bool OpenXmlEnvelope(const QByteArray &xml, const TEnvelopeLimits *limits, pugi::xml_document &doc,
                     pugi::xml_node &bodyElement, QString &error) {
  // The scan has to come first: load_buffer builds the whole tree in memory before it returns, so
  // limits checked afterwards would no longer save anything. Responses pass a null pointer and go
  // straight to the parser.
  if (limits && !ScanSoapEnvelope(xml, *limits, error)) return false;
  const pugi::xml_parse_result r =
      doc.load_buffer(xml.constData(), static_cast<size_t>(xml.size()), KParseFlags, pugi::encoding_utf8);
  if (!r) {
    error = u"SOAP 消息不是格式正确的 XML（位置 %1：%2）。"_s.arg(r.offset).arg(QString::fromUtf8(r.description()));
    return false;
  }
  const QString soapNs = QString::fromLatin1(isr::KSoapEnvelopeNs);
  pugi::xml_node env = doc.document_element();
  if (LocalName(env) != u"Envelope"_s || NamespaceOf(env) != soapNs) {
    error = u"消息不是 SOAP 1.1 信封。"_s;
    return false;
  }
  // The Body is the envelope's first child of that name (SOAP 1.1 lets only a Header come
  // before it), and its namespace is resolved once.
  pugi::xml_node soapBody;
  // Stops at the first Body by local name, whatever its namespace, and only then checks the
  // namespace. Checking it for each candidate would repeat the walk over the attributes in scope
  // for each child the sender puts in.
  for (pugi::xml_node c = FirstElement(env); c && !soapBody; c = c.next_sibling())
    if (c.type() == pugi::node_element && LocalName(c) == u"Body"_s) soapBody = c;
  if (soapBody && NamespaceOf(soapBody) != soapNs) {
    error = u"SOAP 信封的第一个 Body 元素不属于 SOAP 1.1 的命名空间。"_s;
    return false;
  }
  bodyElement = soapBody ? FirstElement(soapBody) : pugi::xml_node();
  if (!bodyElement) {
    error = u"SOAP 信封中没有消息体。"_s;
    return false;
  }
  return true;
}

// The envelope's body element, after splitting off the attachments.
bool OpenEnvelope(const QByteArray &contentType, const QByteArray &body, const TEnvelopeLimits *limits,
                  pugi::xml_document &doc, std::vector<TMimePart> &parts, pugi::xml_node &bodyElement,
                  QString &error) {
  // For a plain XML message parts stays empty, so any attachment reference in it fails later as
  // not found. For a multipart one the front part holds the envelope, and its own type is checked
  // too.
  const QByteArray media = MimeMediaType(contentType);
  if (media == "multipart/related") {
    if (!DecodeMultipartRelated(contentType, body, parts, error) || !CheckRootType(parts.front(), error)) return false;
    return OpenXmlEnvelope(parts.front().Data, limits, doc, bodyElement, error);
  }
  if (!IsXmlType(media)) {
    error = u"不支持的内容类型：%1"_s.arg(QString::fromLatin1(media.left(80)));
    return false;
  }
  return OpenXmlEnvelope(body, limits, doc, bodyElement, error);
}

// The operation a request's body element names and its In and Var parameters.
bool ReadRequest(pugi::xml_node el, const std::vector<TMimePart> &parts, bool attachmentsLater,
                 const TSoapOperation *&op, TSoapValues &args, QString &error) {
  const QString name = LocalName(el);
  // Name and namespace must both fit. Either mismatch gives the same message, as an operation of
  // that name in another namespace is not ours.
  const TSoapOperation *found = FindIsrOperation(name);
  if (!found || NamespaceOf(el) != QString::fromUtf16(isr::KNamespace)) {
    error = u"未知的操作：%1"_s.arg(name.left(80));
    return false;
  }
  std::vector<std::pair<TSoapParam, bool>> wanted;
  // An In parameter must be present, while one that travels both ways may be left out and then
  // takes its default.
  for (const TSoapParam &p : found->Params)
    if (p.Dir != TSoapDir::Out) wanted.emplace_back(p, p.Dir == TSoapDir::In);
  TReader reader{parts, attachmentsLater, {}};
  TSoapValues values;
  if (!reader.Params(el, wanted, values)) {
    error = u"操作 %1 的请求有误：%2"_s.arg(name, reader.Error);
    return false;
  }
  // Assigned only here, after every parameter was read, so a refused request leaves the caller's
  // op and args as they were.
  op = found;
  args = std::move(values);
  return true;
}

}  // namespace
}  // namespace soap_message

// A running total for the calling thread that nothing here resets; the cost of one message is the
// difference between a reading before it and one after.
qint64 SoapNamespaceWork() { return soap_message::tNamespaceAttributes; }

TSoapHttpBody EncodeSoapRequest(const TSoapOperation &op, const TSoapValues &args) {
  return soap_message::EncodeMessage(op, args, true);
}

TSoapHttpBody EncodeSoapResponse(const TSoapOperation &op, const TSoapValues &results) {
  return soap_message::EncodeMessage(op, results, false);
}

TSoapHttpBody EncodeSoapFault(bool clientFault, const QString &message) {
  pugi::xml_document doc;
  pugi::xml_node body;
  soap_message::NewEnvelope(doc, body);
  pugi::xml_node fault = body.append_child("soap:Fault");
  fault.append_child("faultcode").text().set(clientFault ? "soap:Client" : "soap:Server");
  QString text = message;
  // Control characters become "?" instead of raising an error as they do for parameters: a fault
  // is already the error path and should still reach the caller. "a", U+0001, "b" is sent as
  // "a?b".
  for (QChar &c : text)
    if (c.unicode() < 0x20 && c != u'\n' && c != u'\r' && c != u'\t') c = u'?';
  fault.append_child("faultstring").text().set(text.toUtf8().constData());
  return soap_message::Finish(doc, {});
}

bool DecodeSoapRequest(const QByteArray &contentType, const QByteArray &body, const TSoapOperation *&op,
                       TSoapValues &args, QString &error) {
  using namespace soap_message;
  pugi::xml_document doc;
  std::vector<TMimePart> parts;
  pugi::xml_node el;
  // The order matters: OpenEnvelope fills el and parts, which ReadRequest then uses, and && stops
  // at the first failure with its message in error.
  return OpenEnvelope(contentType, body, &KSoapRequestLimits, doc, parts, el, error) &&
         ReadRequest(el, parts, false, op, args, error);
}

TMimeAhead DecodeSoapRequestAhead(const QByteArray &contentType, const QByteArray &start, const TSoapOperation *&op,
                                  TSoapValues &args, QString &error) {
  using namespace soap_message;
  TMimePart root;
  const TMimeAhead ahead = MultipartRootAhead(contentType, start, root, error);
  // Anything but a complete root part goes back unchanged, before op and args are touched.
  if (ahead != TMimeAhead::Complete) return ahead;
  pugi::xml_document doc;
  pugi::xml_node el;
  // Runs the same checks as a full decode but with no parts, so each attachment in args is empty
  // even when the message refers to one. The data has to come from decoding the whole message.
  const bool read = CheckRootType(root, error) && OpenXmlEnvelope(root.Data, &KSoapRequestLimits, doc, el, error) &&
                    ReadRequest(el, {}, true, op, args, error);
  return read ? TMimeAhead::Complete : TMimeAhead::Malformed;
}

TSoapAnswer DecodeSoapResponse(const TSoapOperation &op, const QByteArray &contentType, const QByteArray &body,
                               TSoapValues &results, QString &text) {
  using namespace soap_message;
  pugi::xml_document doc;
  std::vector<TMimePart> parts;
  pugi::xml_node el;
  if (!OpenEnvelope(contentType, body, nullptr, doc, parts, el, text)) return TSoapAnswer::Malformed;
  // Tested before the name check, as a fault never bears the operation's name and would otherwise
  // be reported as a mismatched answer.
  if (LocalName(el) == u"Fault"_s && NamespaceOf(el) == QString::fromLatin1(isr::KSoapEnvelopeNs)) {
    text = TextOf(el.child("faultstring"));
    if (text.isEmpty()) text = u"服务返回了未说明原因的错误。"_s;
    return TSoapAnswer::Fault;
  }
  if (LocalName(el) != op.Name + u"Response"_s) {
    text = u"服务的应答与所调用的操作 %1 不符。"_s.arg(op.Name);
    return TSoapAnswer::Malformed;
  }
  std::vector<std::pair<TSoapParam, bool>> wanted;
  // A declared return value must be in the answer; the other results may be absent and then take
  // their defaults.
  if (op.HasReturn) wanted.emplace_back(TSoapParam{"return", op.Return, TSoapDir::Out}, true);
  for (const TSoapParam &p : op.Params)
    if (p.Dir != TSoapDir::In) wanted.emplace_back(p, false);
  TReader reader{parts, false, {}};
  TSoapValues values;
  if (!reader.Params(el, wanted, values)) {
    text = u"服务对 %1 的应答有误：%2"_s.arg(op.Name, reader.Error);
    return TSoapAnswer::Malformed;
  }
  // Replaced only when the whole answer was read; after a fault or a malformed answer results is
  // unchanged and text holds the reason.
  results = std::move(values);
  return TSoapAnswer::Ok;
}
