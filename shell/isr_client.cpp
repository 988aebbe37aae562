/*
 * Turns each ISr method into one SOAP request and reads its answer back into the return value and
 * out parameters. A method packs its arguments by name, Who adding the credentials where needed,
 * and hands them to Call, which finds the operation, encodes, posts through the transport and
 * decodes. Every failure Call detects itself leaves as ESrTransportError or its subclass ESrFault,
 * so ReachService can catch them all with one handler. No session is kept between calls: the
 * account calls send the credentials each time.
 */
#include "shell/isr_client.h"

#include <QStringDecoder>

#include "service/soap_message.h"

using namespace Qt::StringLiterals;

namespace isr_client {
namespace {

// The service's HTTP layer turns some calls away before any SOAP is read (busy, too large,
// too slow) with a short plain text that says why and what to do: the user is told that,
// not only a status number. Anything else is no message of the service's own.
QString PlainTextReason(const TSrHttpReply &reply) {
  // Parameters after the semicolon are dropped, so "Text/Plain; charset=utf-8" compares as
  // "text/plain".
  const QByteArray media = reply.ContentType.split(';').first().trimmed().toLower();
  if (media != "text/plain" || reply.Body.size() > 1024) return {};
  QStringDecoder utf8(QStringDecoder::Utf8);
  const QString text = QString(utf8(reply.Body)).trimmed();
  // The error flag means something only after the conversion above has run. Bytes that are not
  // valid UTF-8 give no reason rather than a garbled one.
  if (utf8.hasError() || text.isEmpty()) return {};
  // The text goes straight into a message to the user, so one control character other than a line
  // feed, or one invisible format character, rejects all of it. A tab or carriage return inside
  // the text is enough; at the ends trimmed() has already removed them.
  for (const QChar c : text)
    if ((c.category() == QChar::Other_Control && c != u'\n') || c.category() == QChar::Other_Format) return {};
  return text;
}

// The argument and result names given as strings here are the keys by which values are set and
// read, so they must agree with the operation that FindIsrOperation returns. Out parameters are
// assigned only after Call has returned: when it throws, the caller's variables keep their old
// values.
class TSoapISr : public ISr {
public:
  explicit TSoapISr(std::shared_ptr<TSrTransport> transport) : FTransport(std::move(transport)) {}

  bool TryQueryFirst(const QString &BrandName, QByteArray &Attachment) override {
    const TSoapValues r = Call(u"TryQueryFirst"_s, {{u"BrandName"_s, BrandName}});
    Attachment = r.Attachment(u"Attachment"_s);
    return r.Bool(u"return"_s);
  }
  QString QueryClientIPCity() override { return Call(u"QueryClientIPCity"_s, {}).Text(u"return"_s); }
  bool TrySendDuanxin_VerificationCode(const QString &BrandName, const QString &MP, const QString &Purpose,
                                       const QString &Note) override {
    return Call(u"TrySendDuanxin_VerificationCode"_s,
                {{u"BrandName"_s, BrandName}, {u"MP"_s, MP}, {u"Purpose"_s, Purpose}, {u"Note"_s, Note}})
        .Bool(u"return"_s);
  }
  bool RetrieveUCPW(const QString &BrandName, const QString &MP, const QString &VC, QString &UserCode,
                    int &Kind) override {
    // UserCode and Kind travel both ways: the caller's present values are sent and then replaced
    // by those in the answer, so they must be initialised before the call.
    const TSoapValues r = Call(u"RetrieveUCPW"_s, {{u"BrandName"_s, BrandName}, {u"MP"_s, MP}, {u"VC"_s, VC},
                                                   {u"UserCode"_s, UserCode}, {u"Kind"_s, Kind}});
    UserCode = r.Text(u"UserCode"_s);
    Kind = r.Int(u"Kind"_s);
    return r.Bool(u"return"_s);
  }
  bool SubmitMP(const QString &VerifyText) override {
    return Call(u"SubmitMP"_s, {{u"VerifyText"_s, VerifyText}}).Bool(u"return"_s);
  }
  bool Login2022帐号(const QString &BrandName, const QString &UserCode, const QString &PW, const QString &CIPC,
                     const QString &Reserved1, const QString &Reserved2, QString &Answer,
                     QByteArray &Attachment) override {
    const TSoapValues r = Call(u"Login2022帐号"_s, {{u"BrandName"_s, BrandName},
                                                     {u"UserCode"_s, UserCode},
                                                     {u"PW"_s, PW},
                                                     {u"CIPC"_s, CIPC},
                                                     {u"Reserved1"_s, Reserved1},
                                                     {u"Reserved2"_s, Reserved2}});
    Answer = r.Text(u"Answer"_s);
    Attachment = r.Attachment(u"Attachment"_s);
    return r.Bool(u"return"_s);
  }
  bool Login2022手机(const QString &BrandName, const QString &MP, const QString &VC, const QString &CIPC,
                     const QString &Reserved1, const QString &Reserved2, int &Kind, int &Kind2,
                     QByteArray &Attachment) override {
    // Kind and Kind2 are results only and are not sent, unlike Kind in RetrieveUCPW.
    const TSoapValues r = Call(u"Login2022手机"_s, {{u"BrandName"_s, BrandName},
                                                     {u"MP"_s, MP},
                                                     {u"VC"_s, VC},
                                                     {u"CIPC"_s, CIPC},
                                                     {u"Reserved1"_s, Reserved1},
                                                     {u"Reserved2"_s, Reserved2}});
    Kind = r.Int(u"Kind"_s);
    Kind2 = r.Int(u"Kind2"_s);
    Attachment = r.Attachment(u"Attachment"_s);
    return r.Bool(u"return"_s);
  }
  void Logout(const QString &UserCode, const QString &PW, const QString &CIPC) override {
    // The call has no result to hand on, but it still waits for the answer, and a failure shows
    // only as an exception. The other void operations work the same way.
    Call(u"Logout"_s, Who(UserCode, PW, CIPC));
  }
  void ChangePassword(const QString &UserCode, const QString &PW, const QString &CIPC, const QString &NewPW) override {
    Call(u"ChangePassword"_s, Who(UserCode, PW, CIPC, {{u"NewPW"_s, NewPW}}));
  }
  void LeaveWord(const QString &UserCode, const QString &PW, const QString &CIPC, const QString &Message) override {
    Call(u"LeaveWord"_s, Who(UserCode, PW, CIPC, {{u"Message"_s, Message}}));
  }
  void LLIALSwitch(const QString &UserCode, const QString &PW, const QString &CIPC) override {
    Call(u"LLIALSwitch"_s, Who(UserCode, PW, CIPC));
  }
  void 任务存档存满处理方式Set(const QString &UserCode, const QString &PW, const QString &CIPC, int Mode) override {
    Call(u"任务存档存满处理方式Set"_s, Who(UserCode, PW, CIPC, {{u"Mode"_s, Mode}}));
  }
  std::vector<TInstInfo> QueryInstInfos(const QString &UserCode, const QString &PW, const QString &CIPC) override {
    return Call(u"QueryInstInfos"_s, Who(UserCode, PW, CIPC)).InstInfos(u"return"_s);
  }
  bool NewInst(const QString &UserCode, const QString &PW, const QString &CIPC, const QString &InstName, bool Living,
               const QString &Purpose, const QByteArray &Attachment, QString &Answer) override {
    // The service gets seven values: the three from Who and these four. The TSoapAttachment
    // wrapper marks the bytes as an attachment value, as SaveInst does too.
    const TSoapValues r = Call(u"NewInst"_s, Who(UserCode, PW, CIPC,
                                                {{u"InstName"_s, InstName},
                                                 {u"Living"_s, Living},
                                                 {u"Purpose"_s, Purpose},
                                                 {u"Attachment"_s, TSoapAttachment{Attachment}}}));
    Answer = r.Text(u"Answer"_s);
    return r.Bool(u"return"_s);
  }
  bool NewInstNoStoraged(const QString &UserCode, const QString &PW, const QString &CIPC, const QString &InstName,
                         const QStringList &Names, QString &NewName) override {
    const TSoapValues r =
        Call(u"NewInstNoStoraged"_s, Who(UserCode, PW, CIPC, {{u"InstName"_s, InstName}, {u"Names"_s, Names}}));
    NewName = r.Text(u"NewName"_s);
    return r.Bool(u"return"_s);
  }
  bool LoadInst(const QString &UserCode, const QString &PW, const QString &CIPC, const QString &InstName,
                const QString &Purpose, QByteArray &Attachment) override {
    const TSoapValues r =
        Call(u"LoadInst"_s, Who(UserCode, PW, CIPC, {{u"InstName"_s, InstName}, {u"Purpose"_s, Purpose}}));
    Attachment = r.Attachment(u"Attachment"_s);
    return r.Bool(u"return"_s);
  }
  bool LoadInstLatest(const QString &UserCode, const QString &PW, const QString &CIPC, const QString &Purpose,
                      QString &CTID, QString &InstName, bool &Living, QByteArray &Attachment) override {
    // All four outputs are taken from the answer whether or not the result is true, so the caller
    // should test the result before using them.
    const TSoapValues r = Call(u"LoadInstLatest"_s, Who(UserCode, PW, CIPC, {{u"Purpose"_s, Purpose}}));
    CTID = r.Text(u"CTID"_s);
    InstName = r.Text(u"InstName"_s);
    Living = r.Bool(u"Living"_s);
    Attachment = r.Attachment(u"Attachment"_s);
    return r.Bool(u"return"_s);
  }
  bool SaveInst(const QString &UserCode, const QString &PW, const QString &CIPC, const QString &InstName,
                const QByteArray &Attachment, QString &Answer) override {
    const TSoapValues r = Call(u"SaveInst"_s, Who(UserCode, PW, CIPC,
                                                 {{u"InstName"_s, InstName},
                                                  {u"Attachment"_s, TSoapAttachment{Attachment}}}));
    Answer = r.Text(u"Answer"_s);
    return r.Bool(u"return"_s);
  }
  bool MakeInstLiving(const QString &UserCode, const QString &PW, const QString &CIPC, const QString &InstName,
                      QString &Answer) override {
    const TSoapValues r = Call(u"MakeInstLiving"_s, Who(UserCode, PW, CIPC, {{u"InstName"_s, InstName}}));
    Answer = r.Text(u"Answer"_s);
    return r.Bool(u"return"_s);
  }
  bool CopyInst(const QString &UserCode, const QString &PW, const QString &CIPC, const QString &InstName,
                const QString &NewName, QString &Answer) override {
    const TSoapValues r =
        Call(u"CopyInst"_s, Who(UserCode, PW, CIPC, {{u"InstName"_s, InstName}, {u"NewName"_s, NewName}}));
    Answer = r.Text(u"Answer"_s);
    return r.Bool(u"return"_s);
  }
  void DeleteInst(const QString &UserCode, const QString &PW, const QString &CIPC, const QString &InstName) override {
    Call(u"DeleteInst"_s, Who(UserCode, PW, CIPC, {{u"InstName"_s, InstName}}));
  }
  void ExecInst(const QString &UserCode, const QString &PW, const QString &CIPC, const QString &InstName,
                const QString &Note) override {
    Call(u"ExecInst"_s, Who(UserCode, PW, CIPC, {{u"InstName"_s, InstName}, {u"Note"_s, Note}}));
  }

private:
  using TArgs = std::initializer_list<std::pair<const QString, TSoapValue>>;

  // The credentials every account and task call passes first, and its own arguments.
  static TSoapValues Who(const QString &UserCode, const QString &PW, const QString &CIPC, TArgs more = {}) {
    // The set is filled by name: for CopyInst it ends up with UserCode, PW, CIPC, InstName and
    // NewName. The pairs in more exist only during the calling expression, so they are copied into
    // v, which is returned by value.
    TSoapValues v;
    v.Set(u"UserCode"_s, UserCode);
    v.Set(u"PW"_s, PW);
    v.Set(u"CIPC"_s, CIPC);
    for (const auto &[k, x] : more) v.Set(k, x);
    return v;
  }
  TSoapValues Call(const QString &name, TArgs args) {
    // A braced list, even an empty one as in QueryClientIPCity, selects this overload, while the
    // set made by Who goes directly to the next one. Both end in the same sending code.
    TSoapValues v;
    for (const auto &[k, x] : args) v.Set(k, x);
    return Call(name, v);
  }
  TSoapValues Call(const QString &name, const TSoapValues &args) {
    const TSoapOperation *op = FindIsrOperation(name);
    // An unknown name stops here, before anything is encoded or sent.
    if (!op) throw ESrTransportError(u"未知的服务操作 %1。"_s.arg(name));
    TSoapHttpBody request;
    try {
      request = EncodeSoapRequest(*op, args);
    } catch (const ESoapEncodeError &e) {
      // Translated because callers such as ReachService catch ESrTransportError; an encoding error
      // would otherwise pass them by.
      throw ESrTransportError(e.message());
    }
    const QByteArray action = IsrSoapAction(name);
    // An exception thrown by the transport is not caught here and goes on to the caller unchanged.
    const TSrHttpReply reply = FTransport->Post(action, request.ContentType, request.Body);
    TSoapValues results;
    QString text;
    // The decoder's verdict and the HTTP status are weighed together, and text carries either the
    // fault's message or the decoder's complaint. A fault counts whatever the status is, since
    // SOAP faults commonly arrive with status 500. Only Ok with status 200 returns results; the
    // cases that break go on to the errors below the switch.
    switch (DecodeSoapResponse(*op, reply.ContentType, reply.Body, results, text)) {
      case TSoapAnswer::Ok:
        // A well-formed answer under another status, say 500, is not taken as success.
        if (reply.Status != 200) break;
        return results;
      case TSoapAnswer::Fault: throw ESrFault(text);
      case TSoapAnswer::Malformed:
        // Under status 200 the decoder's text is the best explanation there is. Under another
        // status, such as 503, the body may be a plain message instead, so that is tried first
        // below.
        if (reply.Status == 200) throw ESrTransportError(text);
        break;
    }
    // Reached only when the status is not 200. The service's own words are preferred; without them
    // the user gets the operation name and the status number.
    if (const QString reason = PlainTextReason(reply); !reason.isEmpty()) throw ESrTransportError(reason);
    throw ESrTransportError(u"服务对 %1 的应答有误（HTTP 状态 %2）。"_s.arg(name).arg(reply.Status));
  }

  // Shared, so whoever created the transport may keep using it too. Call uses it without a null
  // test, so it must be set.
  std::shared_ptr<TSrTransport> FTransport;
};

}  // namespace
}  // namespace isr_client

// The caller owns the returned object and sees only ISr, which keeps the SOAP class private to
// this unit.
std::unique_ptr<ISr> NewSoapISr(std::shared_ptr<TSrTransport> transport) {
  return std::make_unique<isr_client::TSoapISr>(std::move(transport));
}
