// The SOAP codec both ends share: every value form survives a round trip, attachments
// travel as parts, and malformed frames are refused by name.
#include <gtest/gtest.h>

#include <QRegularExpression>

#include "service/mime_related.h"
#include "service/soap_message.h"
#include "service/wsdl.h"
#include "shell/isr.h"
#include "shell/service_client.h"
#include "shell/sr_transport.h"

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
