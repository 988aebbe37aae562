// The SOAP codec both ends share: every value form survives a round trip, attachments
// travel as parts, and malformed frames are refused by name.
#include <gtest/gtest.h>

#include <QRandomGenerator>
#include <QRegularExpression>
#include <algorithm>
#include <cstdlib>
#include <pugixml.hpp>

#include "common/byte_search.h"
#include "service/mime_related.h"
#include "service/soap_message.h"
#include "service/wsdl.h"
#include "shell/isr.h"
#include "shell/service_client.h"
#include "shell/sr_transport.h"
#include "tests/service/contract_fixture.h"

using namespace Qt::StringLiterals;

namespace {

// Encodes as the caller, decodes as the service, answers, decodes as the caller.
TSoapValues RoundTrip(const QString &opName, const TSoapValues &args, const TSoapValues &answer,
                      TSoapValues &received) {
  const TSoapOperation &op = *FindIsrOperation(opName);
  const TSoapHttpBody req = EncodeSoapRequest(op, args);
  const TSoapOperation *decodedOp = nullptr;
  QString error;
  EXPECT_TRUE(DecodeSoapRequest(req.ContentType, req.Body, decodedOp, received, error)) << error.toStdString();
  EXPECT_EQ(decodedOp, &op);
  const TSoapHttpBody res = EncodeSoapResponse(op, answer);
  TSoapValues results;
  QString text;
  EXPECT_EQ(DecodeSoapResponse(op, res.ContentType, res.Body, results, text), TSoapAnswer::Ok) << text.toStdString();
  return results;
}

QByteArray Repeated(const QByteArray &piece, int times) { return piece.repeated(times); }

QByteArray SeededBytes(qsizetype n) {
  QRandomGenerator random(7);
  QByteArray bytes(n, Qt::Uninitialized);
  for (char &b : bytes) b = static_cast<char>(random.bounded(256));
  return bytes;
}

// The XML parser's memory, counted while a check runs.
struct TParserMemory {
  static inline size_t Held = 0;
  static inline size_t Peak = 0;
  static constexpr size_t KHeader = alignof(std::max_align_t);
  static void *Allocate(size_t size) {
    char *p = static_cast<char *>(std::malloc(size + KHeader));
    if (!p) return nullptr;
    *reinterpret_cast<size_t *>(p) = size;
    Held += size;
    Peak = std::max(Peak, Held);
    return p + KHeader;
  }
  static void Free(void *ptr) {
    if (!ptr) return;
    char *p = static_cast<char *>(ptr) - KHeader;
    Held -= *reinterpret_cast<size_t *>(p);
    std::free(p);
  }
};

// The most the parser held while a request was decoded; the verdict and its message.
size_t DecodeCountingParser(const QByteArray &contentType, const QByteArray &body, bool &decoded, QString &error) {
  const pugi::allocation_function oldAllocate = pugi::get_memory_allocation_function();
  const pugi::deallocation_function oldFree = pugi::get_memory_deallocation_function();
  TParserMemory::Held = TParserMemory::Peak = 0;
  pugi::set_memory_management_functions(&TParserMemory::Allocate, &TParserMemory::Free);
  const TSoapOperation *op = nullptr;
  TSoapValues args;
  decoded = DecodeSoapRequest(contentType, body, op, args, error);
  pugi::set_memory_management_functions(oldAllocate, oldFree);
  EXPECT_EQ(TParserMemory::Held, 0u);
  return TParserMemory::Peak;
}

}  // namespace

TEST(SoapMessage, ValuesSurviveTheRoundTrip) {
  const QByteArray binary = QByteArray("\x00\x01\r\n--=_zo_\xFF", 11) + QByteArray(70000, '\x7F');
  TSoapValues args;
  args.Set(u"UserCode"_s, u"张三 <&> \"'"_s);
  args.Set(u"PW"_s, u"行一\r\n行二\t😀"_s);
  args.Set(u"CIPC"_s, QString());
  args.Set(u"InstName"_s, u"高一"_s);
  args.Set(u"Living"_s, true);
  args.Set(u"Purpose"_s, u"新建任务"_s);
  args.Set(u"Attachment"_s, TSoapAttachment{binary});
  TSoapValues answer;
  answer.Set(u"return"_s, true);
  answer.Set(u"Answer"_s, u"20260101000000_高一"_s);
  TSoapValues received;
  const TSoapValues results = RoundTrip(u"NewInst"_s, args, answer, received);
  EXPECT_EQ(received.Text(u"UserCode"_s), u"张三 <&> \"'"_s);
  EXPECT_EQ(received.Text(u"PW"_s), u"行一\r\n行二\t😀"_s);
  EXPECT_TRUE(received.Bool(u"Living"_s));
  EXPECT_EQ(received.Attachment(u"Attachment"_s), binary);
  EXPECT_TRUE(results.Bool(u"return"_s));
  EXPECT_EQ(results.Text(u"Answer"_s), u"20260101000000_高一"_s);

  TSoapValues listArgs;
  listArgs.Set(u"UserCode"_s, u"u"_s);
  listArgs.Set(u"PW"_s, u"p"_s);
  listArgs.Set(u"CIPC"_s, u"c"_s);
  listArgs.Set(u"InstName"_s, u"n"_s);
  listArgs.Set(u"Names"_s, QStringList{u"a"_s, QString(), u"丙"_s});
  TSoapValues listAnswer;
  listAnswer.Set(u"NewName"_s, u"n(2)"_s);
  RoundTrip(u"NewInstNoStoraged"_s, listArgs, listAnswer, received);
  EXPECT_EQ(received.Texts(u"Names"_s), (QStringList{u"a"_s, QString(), u"丙"_s}));

  const QDateTime t = QDateTime::fromMSecsSinceEpoch(1790000000123, Qt::UTC);
  std::vector<TInstInfo> infos = {{u"20260101000000"_s, u"甲"_s, t, true}, {u"20260102000000"_s, u"乙"_s, t, false}};
  TSoapValues infoAnswer;
  infoAnswer.Set(u"return"_s, infos);
  const TSoapValues got = RoundTrip(u"QueryInstInfos"_s, listArgs, infoAnswer, received);
  EXPECT_EQ(got.InstInfos(u"return"_s), infos);

  TSoapValues kinds;
  kinds.Set(u"return"_s, false);
  kinds.Set(u"Kind"_s, -4);
  EXPECT_EQ(RoundTrip(u"RetrieveUCPW"_s, listArgs, kinds, received).Int(u"Kind"_s), -4);
}

TEST(SoapMessage, TextsXmlCannotCarryAreRefusedBeforeSending) {
  TSoapValues args;
  args.Set(u"VerifyText"_s, u"a\u0001b"_s);
  EXPECT_THROW(EncodeSoapRequest(*FindIsrOperation(u"SubmitMP"_s), args), ESoapEncodeError);
  args.Set(u"VerifyText"_s, QString(QChar(0xD800)));
  EXPECT_THROW(EncodeSoapRequest(*FindIsrOperation(u"SubmitMP"_s), args), ESoapEncodeError);
}

TEST(SoapMessage, RequestsAreCheckedAgainstTheOperation) {
  struct TCase {
    const char *What;
    QByteArray Body;
    QString Says;
  };
  const QByteArray env = R"(<s:Envelope xmlns:s="http://schemas.xmlsoap.org/soap/envelope/"><s:Body>)";
  const QByteArray end = "</s:Body></s:Envelope>";
  const TCase cases[] = {
      {"wrong namespace", env + R"(<x:SubmitMP xmlns:x="urn:other"><VerifyText/></x:SubmitMP>)" + end, u"未知的操作"_s},
      {"twice", env + R"(<x:SubmitMP xmlns:x="urn:srIntf-ISr"><VerifyText/><VerifyText/></x:SubmitMP>)" + end,
       u"重复"_s},
      {"bad int", env + R"(<x:任务存档存满处理方式Set xmlns:x="urn:srIntf-ISr"><UserCode/><PW/><CIPC/><Mode>abc</Mode></x:任务存档存满处理方式Set>)" + end,
       u"不是整数"_s},
      {"bad bool", env + R"(<x:NewInst xmlns:x="urn:srIntf-ISr"><UserCode/><PW/><CIPC/><InstName/><Living>yes</Living><Purpose/><Attachment/></x:NewInst>)" + end,
       u"不是布尔值"_s},
      {"dangling attachment", env + R"(<x:NewInst xmlns:x="urn:srIntf-ISr"><UserCode/><PW/><CIPC/><InstName/><Living>1</Living><Purpose/><Attachment href="cid:nowhere"/></x:NewInst>)" + end,
       u"找不到附件"_s},
      {"empty body", env + end, u"没有消息体"_s},
      {"a Body of another namespace first",
       R"(<s:Envelope xmlns:s="http://schemas.xmlsoap.org/soap/envelope/"><o:Body xmlns:o="urn:other"/><s:Body>)"
       R"(<x:SubmitMP xmlns:x="urn:srIntf-ISr"><VerifyText/></x:SubmitMP>)" + end,
       u"第一个 Body 元素不属于 SOAP 1.1 的命名空间"_s},
  };
  for (const TCase &c : cases) {
    SCOPED_TRACE(c.What);
    const TSoapOperation *op = nullptr;
    TSoapValues args;
    QString error;
    EXPECT_FALSE(DecodeSoapRequest("text/xml; charset=utf-8", c.Body, op, args, error));
    EXPECT_TRUE(error.contains(c.Says)) << error.toStdString();
    EXPECT_EQ(op, nullptr);
  }
  // Qualified parameter elements and a default namespace, as other toolkits write them.
  const QByteArray other = env + R"(<SubmitMP xmlns="urn:srIntf-ISr"><VerifyText>ABC</VerifyText></SubmitMP>)" + end;
  const TSoapOperation *op = nullptr;
  TSoapValues args;
  QString error;
  ASSERT_TRUE(DecodeSoapRequest("text/xml", other, op, args, error)) << error.toStdString();
  EXPECT_EQ(args.Text(u"VerifyText"_s), u"ABC"_s);
}

// The Body is the envelope's first child of that name, after a Header if any, and its
// namespace is resolved once: however many attributes the envelope declares and however
// many Bodies follow, reading it costs what the envelope's bytes do, not their product.
TEST(SoapMessage, TheFirstBodyIsRead) {
  const auto call = [](const char *text) -> QByteArray {
    return R"(<s:Body><SubmitMP xmlns="urn:srIntf-ISr"><VerifyText>)" + QByteArray(text) + "</VerifyText></SubmitMP></s:Body>";
  };
  QByteArray declared;
  for (int i = 0; i < 6400; ++i) declared += " xmlns:p" + QByteArray::number(i) + "='urn:p'";
  const QByteArray soapNs = R"( xmlns:s="http://schemas.xmlsoap.org/soap/envelope/")";
  const QByteArray bodies[] = {
      "<s:Envelope" + soapNs + "><s:Header/>" + call("ABC") + call("DEF") + "</s:Envelope>",
      "<s:Envelope" + declared + soapNs + ">" + call("ABC") + Repeated("<s:Body/>", 3500) + "</s:Envelope>",
  };
  for (const QByteArray &body : bodies) {
    const TSoapOperation *op = nullptr;
    TSoapValues args;
    QString error;
    const qint64 before = SoapNamespaceWork();
    ASSERT_TRUE(DecodeSoapRequest("text/xml", body, op, args, error)) << error.toStdString();
    EXPECT_EQ(args.Text(u"VerifyText"_s), u"ABC"_s);
    // The Envelope's declarations are looked through for the Envelope, its Body and the
    // call, each once: the envelope's bytes bound the work, however its Bodies repeat.
    // Its own prefix, declared last, is found only past all of them.
    const qint64 work = SoapNamespaceWork() - before;
    EXPECT_GE(work, body.left(body.indexOf('>')).count("xmlns"));
    EXPECT_LE(work, 3 * (body.count("xmlns") + 1));
  }
}

// Parsed XML costs many times its bytes: an envelope past a limit is refused before the
// parser holds any of it, and one within the limits costs the parser a bounded amount.
TEST(SoapMessage, HostileEnvelopesAreRefusedBeforeTheParserHoldsThem) {
  const TEnvelopeLimits &limit = KSoapRequestLimits;
  const QByteArray op = "QueryClientIPCity";
  // The envelope, body and operation elements: three elements, two attributes.
  const int freeElements = limit.Elements - 3;
  const int freeAttributes = limit.Attributes - 2;
  const int freeDepth = limit.Depth - 3;
  QByteArray attributes;
  for (int i = 0; i <= freeAttributes; ++i) attributes += " a" + QByteArray::number(i) + "=''";
  const QByteArray laughs = R"(<?xml version="1.0"?><!DOCTYPE s:Envelope [<!ENTITY a "aaaaaaaaaa">)"
                            R"(<!ENTITY b "&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;"><!ENTITY c "&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;">]>)";
  QByteArray bigRoot;
  const QString envelope = QString::fromUtf8(HandEnvelope(op, {}));
  QByteArray utf16le(reinterpret_cast<const char *>(envelope.utf16()), envelope.size() * 2);
  QByteArray utf16be = utf16le;
  for (qsizetype k = 0; k + 1 < utf16be.size(); k += 2) std::swap(utf16be[k], utf16be[k + 1]);
  const QByteArray multipartType = "multipart/related; boundary=\"b\"";
  struct TCase {
    const char *What;
    QByteArray ContentType, Body, Says;
  };
  const TCase cases[] = {
      {"one element too many", "text/xml", HandEnvelope(op, Repeated("<a/>", freeElements + 1)), "元素过多"},
      {"comments splitting texts", "text/xml", HandEnvelope(op, Repeated("t<!---->", freeElements + 1)), "元素过多"},
      {"CDATA sections", "text/xml", HandEnvelope(op, Repeated("<![CDATA[x]]>", freeElements + 1)), "元素过多"},
      {"processing instructions", "text/xml", HandEnvelope(op, Repeated("<?p?>", freeElements + 1)), "元素过多"},
      {"one level too deep", "text/xml",
       HandEnvelope(op, Repeated("<a>", freeDepth + 1) + Repeated("</a>", freeDepth + 1)), "嵌套过深"},
      {"deep self-closing", "text/xml", HandEnvelope(op, Repeated("<a>", freeDepth) + "<b/>" + Repeated("</a>", freeDepth)),
       "嵌套过深"},
      {"attributes on one element", "text/xml", HandEnvelope(op, "<a" + attributes + "/>"), "属性过多"},
      {"attributes spread", "text/xml", HandEnvelope(op, Repeated("<a b='x' c=\"y\"/>", freeAttributes / 2 + 1)),
       "属性过多"},
      {"a long text", "text/xml", HandEnvelope(op, QByteArray(limit.Bytes, 'x')), "信封过大"},
      {"a long CDATA section", "text/xml", HandEnvelope(op, "<![CDATA[" + QByteArray(limit.Bytes, 'x') + "]]>"),
       "信封过大"},
      {"a flood of empty elements", "text/xml", HandEnvelope(op, Repeated("<a/>", 4'000'000)), "信封过大"},
      {"a long root part", multipartType,
       "--b\r\nContent-Type: text/xml\r\n\r\n" + HandEnvelope(op, QByteArray(limit.Bytes, ' ')) + "\r\n--b--\r\n",
       "信封过大"},
      {"entity expansion", "text/xml", laughs + HandEnvelope(op, "<a>&c;&c;&c;</a>"), "文档类型声明"},
      {"an external entity", "text/xml",
       R"(<!DOCTYPE s:Envelope [<!ENTITY e SYSTEM "file:///etc/passwd">]>)" + HandEnvelope(op, "<a>&e;</a>"),
       "文档类型声明"},
      {"UTF-16 with a byte-order mark", "text/xml", "\xFF\xFE" + utf16le, "不是 UTF-8 编码"},
      {"UTF-16 without one", "text/xml", utf16be, "不是 UTF-8 编码"},
      {"UTF-16 as the root part", multipartType,
       "--b\r\nContent-Type: text/xml\r\n\r\n" + utf16le + "\r\n--b--\r\n", "不是 UTF-8 编码"},
      {"a second declaration", "text/xml",
       "<?xml version='1.0'?>" + HandEnvelope(op, "<?xml version='1.0'?>" + Repeated("<a/>", freeElements)), "元素过多"},
  };
  for (const TCase &c : cases) {
    SCOPED_TRACE(c.What);
    bool decoded = true;
    QString error;
    EXPECT_EQ(DecodeCountingParser(c.ContentType, c.Body, decoded, error), 0u);
    EXPECT_FALSE(decoded);
    EXPECT_TRUE(error.contains(QString::fromUtf8(c.Says))) << error.toStdString();
  }

  // At every limit the envelope is read, and the parser holds at most about twice the
  // bytes the envelope may have, whatever it holds.
  const QByteArray texts = Repeated("<a b='x'>y</a>", freeElements);
  const QByteArray atLimits[] = {
      HandEnvelope(op, texts + QByteArray(limit.Bytes - HandEnvelope(op, texts).size(), 'z')),
      HandEnvelope(op, Repeated("<a/>", freeElements)),
      HandEnvelope(op, Repeated("<a>", freeDepth) + Repeated("</a>", freeDepth)),
      HandEnvelope(op, "<a" + attributes.left(attributes.lastIndexOf(' ')) + "/>"),
      // The XML declaration makes no node.
      "<?xml version=\"1.0\" encoding=\"utf-8\"?>" + HandEnvelope(op, Repeated("<a/>", freeElements)),
      "\xEF\xBB\xBF<?xml version='1.0'?>\n" + HandEnvelope(op, Repeated("<a/>", freeElements)),
  };
  for (const QByteArray &body : atLimits) {
    bool decoded = false;
    QString error;
    const size_t peak = DecodeCountingParser("text/xml", body, decoded, error);
    EXPECT_TRUE(decoded) << error.toStdString();
    EXPECT_LE(body.size(), limit.Bytes);
    EXPECT_LT(peak, 2u * static_cast<size_t>(limit.Bytes)) << body.size();
  }
}

// What the program sends stays well inside the limits: the longest message, the list of
// task names made in one run, a task as an attachment of any size.
TEST(SoapMessage, TheProgramsLargestRequestsPass) {
  struct TCase {
    QString Operation;
    TSoapValues Args;
    QString Param;
  };
  auto who = [] {
    TSoapValues v;
    v.Set(u"UserCode"_s, u"chen"_s);
    v.Set(u"PW"_s, u"pw"_s);
    v.Set(u"CIPC"_s, u"本机"_s);
    return v;
  };
  TCase message{u"LeaveWord"_s, who(), u"Message"_s};
  message.Args.Set(u"Message"_s, QString(64 * 1024 - 3, u'&') + u"\r\n\t"_s);  // the longest, escaped the most
  TCase names{u"NewInstNoStoraged"_s, who(), u"Names"_s};
  QStringList made;
  for (int i = 0; i < 2000; ++i) made << u"高一年级第二学期排课任务%1"_s.arg(i) + QString(40, u'课');
  names.Args.Set(u"InstName"_s, u"高一"_s);
  names.Args.Set(u"Names"_s, made);
  TCase task{u"NewInst"_s, who(), u"Attachment"_s};
  task.Args.Set(u"InstName"_s, u"高一"_s);
  task.Args.Set(u"Attachment"_s, TSoapAttachment{QByteArray(3 * KSoapRequestLimits.Bytes, '<')});
  for (const TCase &c : {message, names, task}) {
    SCOPED_TRACE(c.Operation.toStdString());
    const TSoapHttpBody req = EncodeSoapRequest(*FindIsrOperation(c.Operation), c.Args);
    const TSoapOperation *op = nullptr;
    TSoapValues got;
    QString error;
    ASSERT_TRUE(DecodeSoapRequest(req.ContentType, req.Body, op, got, error)) << error.toStdString();
    EXPECT_TRUE(got.Values.at(c.Param) == c.Args.Values.at(c.Param));
  }
}

// A text is never cut: a control character the parser would keep or end the text at is
// refused, raw or as a reference, while tabs and line ends come through as sent.
TEST(SoapMessage, TextsHoldingControlCharactersAreRefused) {
  struct TCase {
    QByteArray Xml;
    QString Text;  // what the text reads; empty: refused
  };
  const TCase cases[] = {
      {"任务&#0;尾", {}},
      {"任务&#x0;尾", {}},
      {"&#00000;", {}},
      {"a&#1;b", {}},
      {"a&#x1F;b", {}},
      {"a&#X1b;b", {}},
      {"a&#27;b", {}},
      {"a&#4294967296;b", {}},  // wraps around to 0 in the parser
      {"a&#4294967297;b", {}},
      {"a&#x100000000;b", {}},
      {"a&#x110000;b", {}},  // just past the last character
      {"a&#1114112;b", {}},
      {QByteArray("a\0b", 3), {}},
      {"a\x01b", {}},
      {"a\x1b" "b", {}},
      {"<![CDATA[a\x01b]]>", {}},
      {"a&#9;b&#10;c&#13;d&#xA;", u"a\tb\nc\rd\n"_s},
      {"a\tb\nc\r\nd", u"a\tb\nc\r\nd"_s},
      {"&#65;&#x4E2D;&#32;&amp;#0;", u"A中 &#0;"_s},
      {"a&#x10FFFF;b&#1114111;", u"a\U0010FFFFb\U0010FFFF"_s},  // the last character
      {"<![CDATA[&#0;]]>", u"&#0;"_s},
      {"&#;&#x;&#1", u"&#;&#x;&#1"_s},
  };
  for (const TCase &c : cases) {
    SCOPED_TRACE(c.Xml.toStdString());
    const TSoapOperation *op = nullptr;
    TSoapValues args;
    QString error;
    const bool decoded =
        DecodeSoapRequest("text/xml", HandEnvelope("SubmitMP", "<VerifyText>" + c.Xml + "</VerifyText>"), op, args, error);
    if (c.Text.isEmpty()) {
      EXPECT_FALSE(decoded);
      EXPECT_TRUE(error.contains(u"元素“VerifyText”的内容含有"_s)) << error.toStdString();
      EXPECT_TRUE(error.contains(u"控制字符"_s)) << error.toStdString();
    } else {
      ASSERT_TRUE(decoded) << error.toStdString();
      EXPECT_EQ(args.Text(u"VerifyText"_s), c.Text);
    }
  }
  // Attribute values are decoded as texts are; names are markup.
  for (const QByteArray &xml : {QByteArray("<VerifyText a='&#0;'/>"), QByteArray("<VerifyText a=\"x&#x1;\"/>"),
                                QByteArray("<Verify\x01Text/>")}) {
    SCOPED_TRACE(xml.toStdString());
    const TSoapOperation *op = nullptr;
    TSoapValues args;
    QString error;
    EXPECT_FALSE(DecodeSoapRequest("text/xml", HandEnvelope("SubmitMP", xml), op, args, error));
    EXPECT_TRUE(error.contains(u"控制字符"_s)) << error.toStdString();
  }
}

TEST(MimeRelated, PartsComeBackWithTheRootFirst) {
  std::vector<TMimePart> parts = {{"text/xml", "root@x", "<a/>"}, {"application/octet-stream", "p1", "\r\n--\r\n"}};
  QByteArray type;
  const QByteArray body = EncodeMultipartRelated(parts, type);
  EXPECT_EQ(MimeMediaType(type), "multipart/related");
  std::vector<TMimePart> back;
  QString error;
  ASSERT_TRUE(DecodeMultipartRelated(type, body, back, error)) << error.toStdString();
  ASSERT_EQ(back.size(), 2u);
  EXPECT_EQ(back[0].Data, "<a/>");
  EXPECT_EQ(back[1].Data, "\r\n--\r\n");
  EXPECT_EQ(back[1].ContentId, "p1");
  // "start" names the root even when it is not the first part.
  const QByteArray swapped = "multipart/related; start=\"<p1>\"; boundary=\"" + MimeParameter(type, "boundary") + "\"";
  ASSERT_TRUE(DecodeMultipartRelated(swapped, body, back, error));
  EXPECT_EQ(back[0].ContentId, "p1");
  for (const QByteArray &bad : {QByteArray(), body.left(body.size() - 10), QByteArray("--other\r\n\r\nx\r\n--other--")}) {
    EXPECT_FALSE(DecodeMultipartRelated(type, bad, back, error));
    EXPECT_TRUE(back.empty());
  }
  EXPECT_EQ(MimeParameter("a/b; x=\"1;2\"; boundary=zz", "boundary"), "zz");
}

// Splitting costs about the bytes sent: a flood of tiny parts or of header lines, each
// many times its bytes once split, is refused.
TEST(MimeRelated, SplittingIsBoundedByTheBytesSent) {
  const QByteArray type = "multipart/related; boundary=b";
  auto body = [](int parts, const QByteArray &headers) -> QByteArray {
    return Repeated("--b\r\n" + headers + "\r\n\r\n<a/>\r\n", parts) + "--b--\r\n";
  };
  std::vector<TMimePart> parts;
  QString error;
  ASSERT_TRUE(DecodeMultipartRelated(type, body(64, "Content-Type: text/xml"), parts, error)) << error.toStdString();
  EXPECT_EQ(parts.size(), 64u);
  ASSERT_TRUE(DecodeMultipartRelated(type, body(1, QByteArray(16 * 1024, ' ')), parts, error)) << error.toStdString();
  EXPECT_FALSE(DecodeMultipartRelated(type, body(65, "Content-Type: text/xml"), parts, error));
  EXPECT_TRUE(error.contains(u"部分过多"_s)) << error.toStdString();
  EXPECT_TRUE(parts.empty());
  EXPECT_FALSE(DecodeMultipartRelated(type, body(1, QByteArray(16 * 1024 + 1, '\n')), parts, error));
  EXPECT_TRUE(error.contains(u"格式不正确"_s)) << error.toStdString();
}

// Delimiters are found in work linear in the body, whatever its boundary and its parts
// are made of (a Boyer-Moore search that steps a byte on after a mismatch costs the body
// times the boundary over parts that repeat it): each byte is looked at once or twice,
// both where the body is split whole and where its root is watched for as it comes, in
// pieces that cut delimiters anywhere. Every byte but the delimiter lines' must be looked
// at to find them, the preamble's too: with the fill in the preamble alone, a first
// delimiter found by a search that goes uncounted leaves the work short.
TEST(MimeRelated, DelimitersAreFoundInWorkLinearInTheBody) {
  struct TCase {
    const char *What;
    QByteArray Boundary, Fill;
  };
  const QByteArray as = QByteArray(KMaxBoundaryChars, 'a');
  const TCase cases[] = {
      {"a boundary of one letter over parts of it", as, QByteArray(256 * 1024, 'a')},
      {"a periodic boundary over parts of its period", Repeated("ab", 35), Repeated("ab", 128 * 1024)},
      {"near-miss delimiter lines", as, Repeated("\r\n--" + as.left(KMaxBoundaryChars - 1) + "b", 3000)},
      {"line ends and dashes", as, Repeated("\r\n-", 64 * 1024)},
      {"the program's own boundary over random bytes", "=_zo_0123456789abcdef0123456789abcdef", SeededBytes(256 * 1024)},
  };
  for (const TCase &c : cases)
    for (const bool inParts : {true, false}) {
      SCOPED_TRACE(c.What);
      SCOPED_TRACE(inParts ? "the fill in the preamble and the parts" : "the fill in the preamble alone");
      const QByteArray type = "multipart/related; boundary=\"" + c.Boundary + "\"";
      const QByteArray delimiter = "--" + c.Boundary;
      // A delimiter line, with the line end before it and the one or the "--" after it.
      const qsizetype lineBytes = delimiter.size() + 4;
      const QByteArray part = inParts ? c.Fill : QByteArray("<a/>");
      const QByteArray body = "preamble " + c.Fill + "\r\n" + delimiter + "\r\nContent-Type: text/xml\r\n\r\n" +
                              part + "\r\n" + delimiter + "\r\nContent-ID: <p1>\r\n\r\n" + part + "\r\n" + delimiter +
                              "--\r\n";
      std::vector<TMimePart> parts;
      QString error;
      qint64 before = ByteSearchWork();
      ASSERT_TRUE(DecodeMultipartRelated(type, body, parts, error)) << error.toStdString();
      const qint64 split = ByteSearchWork() - before;
      ASSERT_EQ(parts.size(), 2u);
      EXPECT_TRUE(parts[0].Data == part);
      EXPECT_TRUE(parts[1].Data == part);
      EXPECT_EQ(parts[1].ContentId, "p1");
      EXPECT_GE(split, body.size() - 3 * lineBytes);
      EXPECT_LE(split, 2 * body.size());
      TMultipartRootWatch watch(type);
      std::string grown;
      bool came = false;
      before = ByteSearchWork();
      for (qsizetype at = 0; at < body.size() && !came; at += 997) {
        grown.append(body.constData() + at, static_cast<size_t>(std::min<qsizetype>(997, body.size() - at)));
        came = watch.Came(grown);
      }
      const qint64 watched = ByteSearchWork() - before;
      EXPECT_TRUE(came);
      const qsizetype rootEnds = body.indexOf(QByteArray("\r\n" + delimiter + "\r\nContent-ID")) + 2 + delimiter.size();
      EXPECT_GE(qsizetype(grown.size()), rootEnds);
      EXPECT_LT(qsizetype(grown.size()), rootEnds + 997);
      EXPECT_GE(watched, rootEnds - 2 * lineBytes);
      EXPECT_LE(watched, 2 * qsizetype(grown.size()));
    }
}

// A boundary is at most 70 characters, as RFC 2046 has it.
TEST(MimeRelated, ABoundaryPastSeventyCharactersIsRefused) {
  for (const qsizetype n : {qsizetype(1), KMaxBoundaryChars, KMaxBoundaryChars + 1, qsizetype(200)}) {
    SCOPED_TRACE(n);
    const QByteArray boundary(n, 'b');
    const QByteArray body = "--" + boundary + "\r\n\r\n<a/>\r\n--" + boundary + "--\r\n";
    std::vector<TMimePart> parts;
    QString error;
    const bool read = DecodeMultipartRelated("multipart/related; boundary=" + boundary, body, parts, error);
    EXPECT_EQ(read, n <= KMaxBoundaryChars);
    if (!read) {
      EXPECT_EQ(error, u"multipart 消息缺少有效的 boundary 参数（须为 1 到 70 个字符）。"_s);
    }
  }
}

// An upload's envelope is read from the first bytes of its body, before its attachment:
// cut anywhere before the envelope's part has ended it is not yet there, and from there on
// it reads as the whole body does, its attachment empty. A root that is not the first
// part, or a body that holds no part, is refused.
TEST(MimeRelated, TheEnvelopeIsReadFromTheStartOfAnUpload) {
  TSoapValues in;
  in.Set(u"UserCode"_s, u"chen"_s);
  in.Set(u"PW"_s, u"口令"_s);
  in.Set(u"InstName"_s, u"高一"_s);
  in.Set(u"Attachment"_s, TSoapAttachment{QByteArray(5000, 'z')});
  const TSoapHttpBody b = EncodeSoapRequest(*FindIsrOperation(u"SaveInst"_s), in);
  const QByteArray boundary = MimeParameter(b.ContentType, "boundary");
  const qsizetype rootEnds = b.Body.indexOf(QByteArray("\r\n--" + boundary), 1) + 2 + boundary.size() + 2;
  for (qsizetype cut = 0; cut <= b.Body.size(); ++cut) {
    const TSoapOperation *op = nullptr;
    TSoapValues args;
    QString error;
    const TMimeAhead ahead = DecodeSoapRequestAhead(b.ContentType, b.Body.left(cut), op, args, error);
    if (cut < rootEnds) {
      ASSERT_EQ(ahead, TMimeAhead::Incomplete) << cut;
      continue;
    }
    ASSERT_EQ(ahead, TMimeAhead::Complete) << cut << ' ' << error.toStdString();
    EXPECT_EQ(op->Name, u"SaveInst"_s);
    EXPECT_EQ(args.Text(u"PW"_s), u"口令"_s);
    EXPECT_EQ(args.Text(u"InstName"_s), u"高一"_s);
    EXPECT_TRUE(args.Attachment(u"Attachment"_s).isEmpty());
  }
  // Watched as it grows, a body says its root has come at the very byte from which it can
  // be read ahead, with or without a preamble.
  for (const QByteArray &body : QByteArrayList{b.Body, "a preamble\r\n" + b.Body, "\r\n" + b.Body}) {
    SCOPED_TRACE(body.left(16).toStdString());
    TMultipartRootWatch watch(b.ContentType);
    std::string grown;
    for (qsizetype cut = 0; cut <= body.size(); ++cut) {
      const TSoapOperation *op = nullptr;
      TSoapValues args;
      QString error;
      if (cut > 0) grown += body[cut - 1];
      ASSERT_EQ(watch.Came(grown),
                DecodeSoapRequestAhead(b.ContentType, body.left(cut), op, args, error) != TMimeAhead::Incomplete)
          << cut;
    }
  }
  EXPECT_TRUE(TMultipartRootWatch("multipart/related").Came({})) << "without a boundary, read ahead to say why";
  struct TCase {
    const char *What;
    QByteArray ContentType, Body;
  };
  const TCase refused[] = {
      {"the root is not the first part",
       "multipart/related; start=\"<att0@zo>\"; boundary=\"" + boundary + "\"", b.Body},
      {"no part at all", b.ContentType, "--" + boundary + "--\r\n"},
      {"no boundary", "multipart/related", b.Body},
  };
  for (const TCase &c : refused) {
    SCOPED_TRACE(c.What);
    const TSoapOperation *op = nullptr;
    TSoapValues args;
    QString error;
    EXPECT_EQ(DecodeSoapRequestAhead(c.ContentType, c.Body, op, args, error), TMimeAhead::Malformed);
    EXPECT_FALSE(error.isEmpty());
  }
}

TEST(Wsdl, DescribesEveryOperationAtTheEndpoint) {
  const QString w = QString::fromUtf8(BuildIsrWsdl(u"http://127.0.0.1:1/soap/ISr"_s));
  EXPECT_TRUE(w.contains(u"<wsdl:service name=\"ISrservice\">"_s));
  EXPECT_TRUE(w.contains(u"<wsdl:port name=\"ISrPort\""_s));
  EXPECT_TRUE(w.contains(u"location=\"http://127.0.0.1:1/soap/ISr\""_s));
  for (const TSoapOperation &op : IsrOperations()) {
    SCOPED_TRACE(op.Name.toStdString());
    EXPECT_TRUE(w.contains(u"soapAction=\""_s + QString::fromLatin1(IsrSoapAction(op.Name)) + u"\""_s));
    EXPECT_TRUE(w.contains(u"<xs:element name=\""_s + op.Name + u"Response\">"_s));
  }
  // An action is a URI an HTTP header can carry: the Chinese names percent-encoded as UTF-8.
  struct TCase {
    QString Name;
    QByteArray Action;
  };
  const TCase cases[] = {
      {u"QueryInstInfos"_s, "urn:srIntf-ISr#QueryInstInfos"},
      {u"Login2022帐号"_s, "urn:srIntf-ISr#Login2022%E5%B8%90%E5%8F%B7"},
      {u"Login2022手机"_s, "urn:srIntf-ISr#Login2022%E6%89%8B%E6%9C%BA"},
      {u"任务存档存满处理方式Set"_s,
       "urn:srIntf-ISr#%E4%BB%BB%E5%8A%A1%E5%AD%98%E6%A1%A3%E5%AD%98%E6%BB%A1%E5%A4%84%E7%90%86%E6%96%B9%E5%BC%8FSet"},
  };
  for (const TCase &c : cases) EXPECT_EQ(IsrSoapAction(c.Name), c.Action);
  QRegularExpressionMatchIterator it = QRegularExpression(u"soapAction=\"([^\"]*)\""_s).globalMatch(w);
  int actions = 0;
  for (; it.hasNext(); ++actions) {
    const QString action = it.next().captured(1);
    for (const QChar ch : action) EXPECT_LT(ch.unicode(), 0x7F) << action.toStdString();
  }
  EXPECT_EQ(actions, static_cast<int>(IsrOperations().size()));
}

// The program's own client sends each action as the description declares it.
TEST(IsrClient, SendsThePercentEncodedAction) {
  struct TRecording : TSrTransport {
    QByteArray Action;
    TSrHttpReply Post(const QByteArray &soapAction, const QByteArray &, const QByteArray &) override {
      Action = soapAction;
      const TSoapHttpBody fault = EncodeSoapFault(true, u"记下了"_s);
      return TSrHttpReply{500, fault.ContentType, fault.Body};
    }
  };
  auto t = std::make_shared<TRecording>();
  EXPECT_THROW(GetISr(false, {}, t)->任务存档存满处理方式Set(u"u"_s, u"p"_s, u"loc"_s, 0), ESrFault);
  EXPECT_EQ(t->Action, IsrSoapAction(u"任务存档存满处理方式Set"_s));
  EXPECT_TRUE(t->Action.startsWith("urn:srIntf-ISr#%E4%BB%BB")) << t->Action.toStdString();
}

// A call the service's HTTP layer turns away says why in plain text; the user is told
// that, and anything that is no such text keeps the status-number message.
TEST(IsrClient, PlainTextRefusalsSayWhy) {
  struct TCase {
    int Status;
    QByteArray ContentType, Body;
    QString Told;
  };
  const QString busy = u"服务正忙：同时传送任务数据的请求过多，请稍后再试。"_s;
  const QString fallback = u"服务对 QueryInstInfos 的应答有误（HTTP 状态 %1）。"_s;
  const TCase cases[] = {
      {503, "text/plain; charset=utf-8", busy.toUtf8(), busy},
      {408, "Text/Plain", u"请求体传送过慢，连接已关闭。\n"_s.toUtf8(), u"请求体传送过慢，连接已关闭。"_s},
      {503, "text/html", "<b>busy</b>", fallback.arg(503)},
      {503, "text/plain", "", fallback.arg(503)},
      {502, "text/plain", "bad\x1b[31m", fallback.arg(502)},
      {503, "text/plain", "\xff\xfe", fallback.arg(503)},
      {503, "text/plain", QByteArray(2000, 'x'), fallback.arg(503)},
  };
  for (const TCase &c : cases) {
    struct TRefusing : TSrTransport {
      TSrHttpReply Reply;
      TSrHttpReply Post(const QByteArray &, const QByteArray &, const QByteArray &) override { return Reply; }
    };
    auto t = std::make_shared<TRefusing>();
    t->Reply = TSrHttpReply{c.Status, c.ContentType, c.Body};
    try {
      GetISr(false, {}, t)->QueryInstInfos(u"u"_s, u"p"_s, u"loc"_s);
      ADD_FAILURE() << "no error for status " << c.Status;
    } catch (const ESrTransportError &e) {
      EXPECT_EQ(e.message(), c.Told) << c.Status << " " << c.ContentType.toStdString();
    }
  }
}
