// The budget of bytes that request bodies and the payloads of answers hold at once, seen
// through raw connections: an upload's envelope proves its caller before its body holds
// any of it, a body holds what it has received rather than what it declares, bodies whose
// callers are not proven hold a small part together, and answers give back what they held.
#include <QElapsedTimer>
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <thread>

#include "service/local_service.h"
#include "shell/isr.h"
#include "tests/service/raw_http.h"

using namespace Qt::StringLiterals;
using namespace raw_http;

namespace body_budget_test {

const QString KUserPassword = u"口令"_s;

// What the service answered a raw upload, and whether it was told busy.
bool Busy(const QByteArray &answer) { return answer.contains(u"服务正忙"_s.toUtf8()); }

// Sends an upload's head, its envelope and bytes of its attachment, and reads what comes
// until the service ends the connection: the answer, or what came within timeoutMs.
QByteArray SendPart(const TRawClient &c, const TUploadFrame &frame, qsizetype declared, qsizetype sent,
                    int timeoutMs) {
  QByteArray answer;
  if (c.Send(frame.Head(declared) + frame.Start + QByteArray(sent, '\0'))) c.ReadUntilClosed(timeoutMs, answer);
  return answer;
}

// The same with the head sent first and the rest in steps of step bytes, each once the
// service has read the one before, until it answers.
QByteArray SendInSteps(const TRawClient &c, const TUploadFrame &frame, qsizetype declared, qsizetype sent,
                       qsizetype step, int timeoutMs) {
  const QByteArray body = frame.Start + QByteArray(sent, '\0');
  QByteArray answer;
  if (!c.Send(frame.Head(declared))) return answer;
  for (qsizetype at = 0; at < body.size() && c.Quiet() && c.Send(body.mid(at, step)); at += step) {
    QElapsedTimer t;
    t.start();
    while (c.Quiet() && !c.ServiceHasRead() && t.elapsed() < timeoutMs)
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  c.ReadUntilClosed(timeoutMs, answer);
  return answer;
}

// Reads what has come on each connection not answered yet: how many have been answered.
long Answered(const std::vector<std::unique_ptr<TRawClient>> &clients, std::vector<QByteArray> &answers) {
  for (size_t i = 0; i < clients.size(); ++i)
    if (answers[i].isEmpty()) answers[i] = clients[i]->ReadSome(10);
  return std::count_if(answers.begin(), answers.end(), [](const QByteArray &a) { return !a.isEmpty(); });
}

}  // namespace body_budget_test

using namespace body_budget_test;

// An upload is answered from its envelope, which comes first, before its attachment is
// read: a caller not proven, a task that is not there, a name refused, an envelope refused
// as it would be whole, and one whose part ends just within the body's first 64 KiB end
// the call as soon as the envelope has come; one that does not come whole within those
// 64 KiB once they have come; and a body that is no multipart (which cannot prove its
// caller) from its head, past what a call carrying no task may bring: all while most of
// the body is still to come. The program's own client reads such an answer as any other.
TEST(BodyBudget, AnUploadIsAnsweredFromItsEnvelopeBeforeItsAttachmentIsRead) {
  // No pace asked of a body: one sent a little at a time, each once the service has read
  // the one before, goes as slowly as a crowded machine makes it.
  auto b = Server({u"--min-bytes-per-second"_s, u"0"_s, u"--body-seconds"_s, u"600"_s, u"--idle-seconds"_s, u"600"_s});
  AddUser(*b, u"chen"_s, KUserPassword);
  StoreTask(*b, u"chen"_s, u"有"_s, SmallSchoolPayload());
  // The envelope's part begins only after bytes of preamble.
  const auto preambled = [](TUploadFrame f, qsizetype bytes) {
    f.Start = QByteArray(bytes, 'x') + "\r\n" + f.Start;
    return f;
  };
  TUploadFrame control = UploadFrame(u"SaveInst"_s, u"chen"_s, KUserPassword + u"HOLE"_s, u"有"_s);
  control.Start.replace("HOLE", "&#1;");
  TUploadFrame plain = UploadFrame(u"SaveInst"_s, u"chen"_s, KUserPassword, u"有"_s);
  plain.ContentType = "text/xml; charset=utf-8";
  struct TCase {
    const char *What;
    TUploadFrame Frame;
    qsizetype Sent;  // of the attachment
    QByteArray Status, Says;
    qsizetype Step = 0;  // the body is sent in steps of this many bytes; 0: at once
  };
  const TCase cases[] = {
      {"a made-up account", UploadFrame(u"SaveInst"_s, u"x7f3a"_s, u"guess"_s, u"任务"_s), 0,
       "HTTP/1.1 500 Internal Server Error", u"帐号或密码不正确"_s.toUtf8()},
      {"a wrong password", UploadFrame(u"NewInst"_s, u"chen"_s, u"guess"_s, u"新"_s), 0,
       "HTTP/1.1 500 Internal Server Error", u"帐号或密码不正确"_s.toUtf8()},
      {"a task that is not there", UploadFrame(u"SaveInst"_s, u"chen"_s, KUserPassword, u"无"_s), 0,
       "HTTP/1.1 200 OK", u"任务存档“无”不存在"_s.toUtf8()},
      {"a name refused", UploadFrame(u"NewInst"_s, u"chen"_s, KUserPassword, u"a b"_s), 0, "HTTP/1.1 200 OK",
       u"任务名称只能由"_s.toUtf8()},
      // Refused as the same envelope sent whole is.
      {"a password holding a control character", control, 0, "HTTP/1.1 500 Internal Server Error",
       u"元素“PW”的内容含有字符引用“&amp;#1;”"_s.toUtf8()},
      {"an envelope ending just within 64 KiB",
       preambled(UploadFrame(u"SaveInst"_s, u"x60k"_s, u"guess"_s, u"任务"_s), 60000), 0,
       "HTTP/1.1 500 Internal Server Error", u"帐号或密码不正确"_s.toUtf8()},
      // Read as it comes, a little at a time: judged once the envelope is in, however far
      // into the first 64 KiB that is.
      {"an envelope ending past 48 KiB, sent 1 KiB at a time",
       preambled(UploadFrame(u"SaveInst"_s, u"x55k"_s, u"guess"_s, u"任务"_s), 55000), 0,
       "HTTP/1.1 500 Internal Server Error", u"帐号或密码不正确"_s.toUtf8(), 1024},
      {"an envelope ending past 64 KiB",
       preambled(UploadFrame(u"SaveInst"_s, u"chen"_s, KUserPassword, u"有"_s), 70000), 100000,
       "HTTP/1.1 500 Internal Server Error", u"SOAP 信封须在附件之前"_s.toUtf8()},
      // Held to what a light call may bring (--light-body-bytes).
      {"a body that is no multipart", plain, 100000, "HTTP/1.1 413 Payload Too Large", "524288"},
  };
  for (const TCase &c : cases) {
    SCOPED_TRACE(c.What);
    TRawClient client("127.0.0.2", b->Port());
    const QByteArray answer = c.Step > 0 ? SendInSteps(client, c.Frame, 4000000, c.Sent, c.Step, 60000)
                                         : SendPart(client, c.Frame, 4000000, c.Sent, 60000);
    EXPECT_EQ(StatusLine(answer), c.Status);
    EXPECT_TRUE(answer.contains(c.Says)) << answer.left(600).toStdString();
  }
  EXPECT_EQ(b->Sr()->QueryInstInfos(u"chen"_s, KUserPassword, {}).size(), 1u) << "nothing was stored";
  // The program's client sends its whole body and reads the answer that came early.
  QString answer;
  EXPECT_FALSE(b->Sr()->SaveInst(u"chen"_s, KUserPassword, {}, u"无"_s, RandomBytes(2 * 1024 * 1024), answer));
  EXPECT_TRUE(answer.startsWith(u"任务存档“无”不存在"_s)) << answer.toStdString();
  EXPECT_THROW(b->Sr()->NewInst(u"chen"_s, u"guess"_s, {}, u"新"_s, true, u"新建任务"_s, RandomBytes(2 * 1024 * 1024),
                                answer),
               std::exception);
}

// A caller without an account holds none of the budget that users need: while a crowd of
// uploads for made-up accounts, from addresses of their own, each declaring 4 MB and
// sending its envelope and 100 KB, comes again and again, a user's saves of 200 KB and
// loads of 2 MB are all answered, and the crowd's calls are answered from their envelopes.
TEST(BodyBudget, ACallerWithoutAnAccountHoldsNoneOfTheBudget) {
  auto b = Server({u"--max-payload"_s, QString::number(4 << 20), u"--body-bytes"_s, QString::number(8 << 20),
                   u"--payload-wait-seconds"_s, u"1"_s});
  AddUser(*b, u"chen"_s, KUserPassword);
  const QByteArray saved = RemarkPayload(110000), loaded = RandomBytes(2 * 1024 * 1024);
  StoreTask(*b, u"chen"_s, u"存"_s, SmallSchoolPayload());
  StoreTask(*b, u"chen"_s, u"大"_s, loaded);
  // The user proved the password before the crowd came (made-up accounts' passwords are
  // hashed too, and may keep a new proof waiting).
  ASSERT_EQ(b->Sr()->QueryInstInfos(u"chen"_s, KUserPassword, {}).size(), 2u);
  std::atomic<bool> stop{false};
  std::atomic<int> next{0}, begun{0};
  std::mutex lock;
  std::map<std::string, int> crowd;  // what the crowd was answered
  std::vector<std::thread> strangers;
  for (int i = 0; i < 32; ++i)
    strangers.emplace_back([&] {
      for (bool first = true; !stop; first = false) {
        const int n = next++;
        TRawClient c("127.0." + std::to_string(20 + n / 200) + "." + std::to_string(1 + n % 200), b->Port());
        const TUploadFrame frame = UploadFrame(u"SaveInst"_s, u"x%1"_s.arg(n), u"guess"_s, u"任务"_s);
        QByteArray answer;
        if (c.Send(frame.Head(4000000) + frame.Start + QByteArray(100000, '\0'))) {
          begun += first;
          c.ReadUntilClosed(20000, answer);
        }
        std::lock_guard<std::mutex> guard(lock);
        ++crowd[answer.contains(u"帐号或密码不正确"_s.toUtf8()) ? StatusLine(answer).toStdString() + " refused"
                : Busy(answer) ? "busy"
                               : StatusLine(answer).toStdString()];
      }
    });
  EXPECT_TRUE(WaitUntil([&] { return begun == 32; }, 60000, "the crowd on its way"));
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    QString answer;
    EXPECT_NO_THROW(EXPECT_TRUE(b->Sr()->SaveInst(u"chen"_s, KUserPassword, {}, u"存"_s, saved, answer))
                    << answer.toStdString());
    QByteArray payload;
    EXPECT_NO_THROW(EXPECT_TRUE(b->Sr()->LoadInst(u"chen"_s, KUserPassword, {}, u"大"_s, u"打开任务"_s, payload)));
    EXPECT_EQ(payload, loaded);
  }
  stop = true;
  for (std::thread &t : strangers) t.join();
  int answered = 0;
  for (const auto &[what, n] : crowd) {
    // Told its password is wrong, or that too many passwords are being checked.
    EXPECT_TRUE(what == "HTTP/1.1 500 Internal Server Error refused" || what == "busy") << what << " (" << n << " times)";
    answered += n;
  }
  EXPECT_GE(answered, 32);
}

// Bodies of calls that prove no caller (calls that carry no task) hold at most an eighth
// of the budget together (or the largest such body, if more): light calls sending large
// bodies are told "busy" past it, and an upload of a proven caller finds the rest.
TEST(BodyBudget, BodiesOfCallersNotProvenHoldASmallPartTogether) {
  // The budget is raised to the largest body, 2 MB of envelope beside a 1 KB payload; an
  // eighth of it is 256 KB, which one light body of 250,000 bytes fills past its first part.
  auto b = Server({u"--max-payload"_s, u"1024"_s, u"--body-bytes"_s, u"1024"_s, u"--light-body-bytes"_s,
                   QString::number(256 * 1024), u"--payload-wait-seconds"_s, u"1"_s, u"--min-bytes-per-second"_s,
                   u"0"_s, u"--body-seconds"_s, u"600"_s, u"--idle-seconds"_s, u"600"_s});
  AddUser(*b, u"chen"_s, KUserPassword);
  StoreTask(*b, u"chen"_s, u"存"_s, SmallSchoolPayload());
  std::vector<std::unique_ptr<TRawClient>> light;
  for (int i = 0; i < 8; ++i) {
    light.push_back(std::make_unique<TRawClient>("127.0.0." + std::to_string(10 + i), b->Port()));
    ASSERT_TRUE(light.back()->Send(SoapHead("QueryClientIPCity") + LengthHeader(250000) + "\r\n" +
                                   QByteArray(200000, ' ')));
  }
  // One light body holds the part, which it never gives back; the others are told "busy".
  std::vector<QByteArray> said(light.size());
  EXPECT_TRUE(WaitUntil([&] { return Answered(light, said) == 7; }, 120000, "seven light bodies told busy"));
  for (size_t i = 0; i < light.size(); ++i) {
    if (said[i].isEmpty()) continue;
    light[i]->ReadUntilClosed(10000, said[i]);
    EXPECT_EQ(StatusLine(said[i]), "HTTP/1.1 503 Service Unavailable");
    EXPECT_TRUE(Busy(said[i])) << said[i].toStdString();
  }
  TRawClient upload("127.0.0.3", b->Port());
  const TUploadFrame frame = UploadFrame(u"SaveInst"_s, u"chen"_s, KUserPassword, u"存"_s);
  QByteArray got;
  ASSERT_TRUE(upload.Send(frame.Head(1500000) + frame.Start + QByteArray(1500000, '\0') + frame.End));
  upload.ReadUntilClosed(30000, got);
  EXPECT_EQ(StatusLine(got), "HTTP/1.1 200 OK") << got.left(600).toStdString();
  EXPECT_TRUE(got.contains(u"任务数据过大"_s.toUtf8())) << "read whole, and judged: " << got.left(600).toStdString();
}

// A body's first 64 KiB is held with its connection, whether it came with its head or
// after it, and no more: past them, a body that came whole with its head holds of the
// budget as one read as it comes does. While two light bodies read as they come hold all
// but a few KB of the light part, a light call of 100,000 bytes sent whole with its head is
// told "busy", and one of 60,000 bytes is answered.
TEST(BodyBudget, ABodyPastItsFirstPartHoldsTheBudgetThoughItCameWithItsHead) {
  // The budget is raised to the largest body, 2 MB of envelope beside a 1 KB payload; the
  // light part is an eighth of it, 262,272 bytes. Past their first 64 KiB, bodies declaring
  // 262,144 and 125,536 bytes hold 196,608 and 60,000 of it once they have sent more.
  auto b = Server({u"--max-payload"_s, u"1024"_s, u"--body-bytes"_s, u"1024"_s, u"--light-body-bytes"_s,
                   QString::number(256 * 1024), u"--payload-wait-seconds"_s, u"1"_s, u"--min-bytes-per-second"_s,
                   u"0"_s, u"--body-seconds"_s, u"600"_s, u"--idle-seconds"_s, u"600"_s});
  const std::pair<qsizetype, qsizetype> slow[] = {{256 * 1024, 200000}, {125536, 100000}};
  std::vector<std::unique_ptr<TRawClient>> held;
  for (const auto &[declared, sent] : slow) {
    held.push_back(std::make_unique<TRawClient>("127.0.0." + std::to_string(10 + held.size()), b->Port()));
    ASSERT_TRUE(held.back()->Send(SoapHead("QueryClientIPCity") + LengthHeader(declared) + "\r\n" +
                                  QByteArray(sent, ' ')));
  }
  for (const auto &c : held)
    ASSERT_TRUE(WaitUntil([&] { return c->ServiceHasRead(); }, 20000, "the service reading what came"));
  const TCall call = IpCityCall();
  for (const qsizetype body : {qsizetype(100000), qsizetype(60000)}) {
    SCOPED_TRACE(body);
    TRawClient c("127.0.0.20", b->Port());
    ASSERT_TRUE(c.Send(call.Head + LengthHeader(body) + "\r\n" + call.Body + QByteArray(body - call.Body.size(), ' ')));
    QByteArray answer;
    EXPECT_TRUE(c.ReadUntilClosed(30000, answer));
    if (body > 64 * 1024) {
      EXPECT_EQ(StatusLine(answer), "HTTP/1.1 503 Service Unavailable") << answer.left(600).toStdString();
      EXPECT_TRUE(Busy(answer)) << answer.left(600).toStdString();
    } else {
      EXPECT_EQ(StatusLine(answer), "HTTP/1.1 200 OK") << answer.left(600).toStdString();
      EXPECT_TRUE(answer.contains("QueryClientIPCityResponse")) << answer.left(600).toStdString();
    }
  }
}

// Light bodies read as they come give back what they held once answered, and a light body
// near what --light-body-bytes allows has room even where that is more than an eighth of
// the budget: calls of QueryClientIPCity from addresses of their own, each padded past
// what the listener gathers with its head and sent after it, are answered by the
// operation one after another, never told "busy".
TEST(BodyBudget, LightBodiesGiveBackWhatTheyHeldAndTheLargestAllowedFits) {
  struct TCase {
    int LightBodyBytes;
    qsizetype Body;
    int Calls;
  };
  // The budget is raised to the largest body, 2 MB of envelope beside a 1 KB payload; an
  // eighth of it is 256 KB and a little more.
  const TCase cases[] = {{256 * 1024, 250000, 3}, {1024 * 1024, 1000000, 1}};
  for (const TCase &c : cases) {
    SCOPED_TRACE(c.Body);
    auto b = Server({u"--max-payload"_s, u"1024"_s, u"--body-bytes"_s, u"1024"_s, u"--light-body-bytes"_s,
                     QString::number(c.LightBodyBytes), u"--payload-wait-seconds"_s, u"1"_s});
    const TCall call = IpCityCall();
    ASSERT_LT(call.Body.size(), c.Body);
    for (int i = 0; i < c.Calls; ++i) {
      SCOPED_TRACE(i);
      TRawClient client("127.0.0." + std::to_string(10 + i), b->Port());
      ASSERT_TRUE(client.Send(call.Head + LengthHeader(c.Body) + "\r\n"));
      ASSERT_TRUE(client.Send(call.Body + QByteArray(c.Body - call.Body.size(), ' ')));
      QByteArray answer;
      EXPECT_TRUE(client.ReadUntilClosed(60000, answer));
      EXPECT_FALSE(Busy(answer)) << answer.toStdString();
      EXPECT_EQ(StatusLine(answer), "HTTP/1.1 200 OK") << answer.left(600).toStdString();
      EXPECT_TRUE(answer.contains("QueryClientIPCityResponse")) << answer.left(600).toStdString();
    }
  }
}

// Bodies read as they come hold of the budget what they have received and a step more,
// not what they declare: while two slow uploads of a proven caller each declare 48 MiB and
// have sent 100 KB, a third from another address declaring 1,000,000 bytes hears
// "100 Continue" and is answered.
TEST(BodyBudget, BodiesHoldOfTheBudgetWhatTheyHaveReceived) {
  auto b = Server({u"--payload-wait-seconds"_s, u"1"_s, u"--min-bytes-per-second"_s, u"0"_s, u"--idle-seconds"_s,
                   u"30"_s, u"--body-seconds"_s, u"60"_s});
  AddUser(*b, u"slow"_s, KUserPassword);
  AddUser(*b, u"other"_s, KUserPassword);
  StoreTask(*b, u"slow"_s, u"慢"_s, SmallSchoolPayload());
  StoreTask(*b, u"other"_s, u"快"_s, SmallSchoolPayload());
  const TUploadFrame slow = UploadFrame(u"SaveInst"_s, u"slow"_s, KUserPassword, u"慢"_s);
  std::vector<std::unique_ptr<TRawClient>> held;
  for (int i = 0; i < 2; ++i) {
    held.push_back(std::make_unique<TRawClient>("127.0.0.2", b->Port()));
    // Sent once its reading thread asks for it, so that what the service has taken it has
    // read past the body's first part, and so holds of the budget what it will hold.
    ASSERT_TRUE(held.back()->Send(slow.Head(48 << 20, "Expect: 100-continue\r\n")));
    ASSERT_EQ(held.back()->ReadHead(10000), "HTTP/1.1 100 Continue\r\n\r\n");
    ASSERT_TRUE(held.back()->Send(slow.Start + QByteArray(100000, '\0')));
  }
  for (const auto &c : held)
    ASSERT_TRUE(WaitUntil([&] { return c->ServiceHasRead(); }, 20000, "the service reading what came"));
  const TUploadFrame third = UploadFrame(u"SaveInst"_s, u"other"_s, KUserPassword, u"快"_s);
  TRawClient c("127.0.0.3", b->Port());
  ASSERT_TRUE(c.Send(third.Head(1000000, "Expect: 100-continue\r\n")));
  ASSERT_EQ(c.ReadHead(5000), "HTTP/1.1 100 Continue\r\n\r\n");
  ASSERT_TRUE(c.Send(third.Start + QByteArray(1000000, '\0') + third.End));
  QByteArray answer;
  EXPECT_TRUE(c.ReadUntilClosed(20000, answer));
  EXPECT_EQ(StatusLine(answer), "HTTP/1.1 200 OK") << answer.left(600).toStdString();
  EXPECT_FALSE(Busy(answer)) << answer.left(600).toStdString();
}

// Bodies that have come do fill the budget: of three that would each hold 935 KB once
// read, two fit and the one left waits and is told "busy", whichever the service reads
// last; once one is in and answered, its room is given back and the next is let in.
TEST(BodyBudget, BodiesThatHaveComeFillTheBudget) {
  // The budget is raised to the largest body: 2 MB of envelope beside a 1 KB payload.
  auto b = Server({u"--max-payload"_s, u"1024"_s, u"--body-bytes"_s, u"1024"_s, u"--payload-wait-seconds"_s, u"1"_s,
                   u"--min-bytes-per-second"_s, u"0"_s, u"--body-seconds"_s, u"600"_s, u"--idle-seconds"_s, u"600"_s});
  AddUser(*b, u"chen"_s, KUserPassword);
  StoreTask(*b, u"chen"_s, u"存"_s, SmallSchoolPayload());
  const TUploadFrame frame = UploadFrame(u"SaveInst"_s, u"chen"_s, KUserPassword, u"存"_s);
  std::vector<std::unique_ptr<TRawClient>> uploads;
  std::vector<QByteArray> answers(3);
  for (int i = 0; i < 3; ++i) {
    uploads.push_back(std::make_unique<TRawClient>("127.0.0." + std::to_string(2 + i), b->Port()));
    ASSERT_TRUE(uploads.back()->Send(frame.Head(1000000) + frame.Start + QByteArray(900000, '\0')));
  }
  ASSERT_TRUE(WaitUntil([&] { return Answered(uploads, answers) > 0; }, 120000, "an upload told busy"));
  std::vector<TRawClient *> holding;
  for (size_t i = 0; i < uploads.size(); ++i) {
    if (answers[i].isEmpty()) {
      holding.push_back(uploads[i].get());
      continue;
    }
    uploads[i]->ReadUntilClosed(10000, answers[i]);
    EXPECT_EQ(StatusLine(answers[i]), "HTTP/1.1 503 Service Unavailable");
    EXPECT_TRUE(answers[i].contains(u"同时上传的数据过多"_s.toUtf8())) << answers[i].toStdString();
  }
  ASSERT_FALSE(holding.empty()) << "the budget holds two such bodies";
  // One body in: its call is answered (its attachment is past the payload limit) and its
  // room freed.
  ASSERT_TRUE(holding.front()->Send(QByteArray(100000, '\0') + frame.End));
  QByteArray first;
  EXPECT_TRUE(holding.front()->ReadUntilClosed(60000, first));
  EXPECT_EQ(StatusLine(first), "HTTP/1.1 200 OK");
  TRawClient next("127.0.0.9", b->Port());
  QByteArray answer;
  ASSERT_TRUE(next.Send(frame.Head(1000000) + frame.Start + QByteArray(1000000, '\0') + frame.End));
  EXPECT_TRUE(next.ReadUntilClosed(60000, answer));
  EXPECT_EQ(StatusLine(answer), "HTTP/1.1 200 OK") << answer.left(600).toStdString();
  EXPECT_TRUE(answer.contains(u"任务数据过大"_s.toUtf8())) << answer.left(600).toStdString();
}

// A turn is held while an answer is built, not while it is sent: with one turn, another
// user's load is answered while a reader that takes nothing holds a large answer.
TEST(BodyBudget, AnAnswerBeingSentHoldsNoTurn) {
  auto b = Server(StillReaders() + QStringList{u"--payload-calls"_s, u"1"_s});
  AddUser(*b, u"slow"_s, u"口令"_s);
  AddUser(*b, u"other"_s, u"口令"_s);
  StoreTask(*b, u"slow"_s, u"大"_s, RandomBytes(6 * 1024 * 1024));
  StoreTask(*b, u"other"_s, u"小"_s, SmallSchoolPayload());
  TRawClient reader("127.0.0.5", b->Port(), true, 4096);
  ASSERT_TRUE(reader.Send(LoadRequest(u"slow"_s, u"大"_s)));
  EXPECT_EQ(StatusLine(reader.ReadHead(5000)), "HTTP/1.1 200 OK");
  for (int i = 0; i < 2; ++i) {
    QByteArray payload;
    EXPECT_NO_THROW(EXPECT_TRUE(b->Sr()->LoadInst(u"other"_s, u"口令"_s, {}, u"小"_s, u"打开任务"_s, payload)));
    EXPECT_EQ(payload, SmallSchoolPayload());
  }
}

// The answers of one account hold at most half the budget, however many it asks for from
// however many addresses: past that its loads are told "busy", and another account's
// load of the same size is answered.
TEST(BodyBudget, OneAccountsAnswersHoldAtMostItsShareOfTheBudget) {
  auto b = Server(StillReaders() + QStringList{u"--max-payload"_s, u"1024"_s, u"--body-bytes"_s,
                                               QString::number(12 * 1024 * 1024)});
  AddUser(*b, u"flood"_s, u"口令"_s);
  AddUser(*b, u"other"_s, u"口令"_s);
  const QByteArray task = RandomBytes(4 * 1024 * 1024);
  StoreTask(*b, u"flood"_s, u"大"_s, task);
  StoreTask(*b, u"other"_s, u"大"_s, task);
  std::vector<std::unique_ptr<TRawClient>> readers;
  for (int i = 0; i < 3; ++i) {
    readers.push_back(std::make_unique<TRawClient>("127.0.0." + std::to_string(5 + i), b->Port(), true, 4096));
    ASSERT_TRUE(readers.back()->Send(LoadRequest(u"flood"_s, u"大"_s)));
    const QByteArray status = StatusLine(readers.back()->ReadHead(5000));
    EXPECT_EQ(status, i == 0 ? "HTTP/1.1 200 OK" : "HTTP/1.1 503 Service Unavailable");
    QByteArray answer;
    if (status.startsWith("HTTP/1.1 503") && readers.back()->ReadUntilClosed(3000, answer)) {
      EXPECT_TRUE(answer.contains(u"同时传送的任务数据过多"_s.toUtf8())) << answer.toStdString();
    }
  }
  QByteArray payload;
  EXPECT_NO_THROW(EXPECT_TRUE(b->Sr()->LoadInst(u"other"_s, u"口令"_s, {}, u"大"_s, u"打开任务"_s, payload)));
  EXPECT_EQ(payload, task);
}

// The largest body allowed fits the budget even when the budget is set below it: one
// byte more is refused from its head, and an upload of exactly the cap is let in and read
// by the service, which judges its attachment (past the payload limit).
TEST(BodyBudget, TheLargestBodyAllowedFitsTheBudget) {
  auto b = Server({u"--max-payload"_s, u"1024"_s, u"--body-bytes"_s, u"1024"_s, u"--payload-wait-seconds"_s, u"1"_s});
  AddUser(*b, u"chen"_s, KUserPassword);
  StoreTask(*b, u"chen"_s, u"存"_s, SmallSchoolPayload());
  TLocalServiceOptions options;
  options.MaxAttachmentBytes = 1024;
  const qsizetype cap = MaxRequestBodyBytes(options);
  ASSERT_GT(cap, 1024);
  {
    TRawClient past("127.0.0.2", b->Port());
    ASSERT_TRUE(past.Send(SoapHead("SaveInst") + LengthHeader(cap + 1) + "Expect: 100-continue\r\n\r\n"));
    EXPECT_EQ(StatusLine(past.ReadHead(3000)), "HTTP/1.1 413 Payload Too Large");
  }
  const TUploadFrame frame = UploadFrame(u"SaveInst"_s, u"chen"_s, KUserPassword, u"存"_s);
  const qsizetype attachment = cap - frame.Start.size() - frame.End.size();
  TRawClient largest("127.0.0.2", b->Port());
  ASSERT_TRUE(largest.Send(frame.Head(attachment, "Expect: 100-continue\r\n")));
  ASSERT_EQ(largest.ReadHead(5000), "HTTP/1.1 100 Continue\r\n\r\n");
  ASSERT_TRUE(largest.Send(frame.Start + QByteArray(attachment, '\0') + frame.End));
  QByteArray answer;
  EXPECT_TRUE(largest.ReadUntilClosed(10000, answer));
  // Neither "busy" nor "too large a request": the service's verdict on the attachment.
  EXPECT_EQ(StatusLine(answer), "HTTP/1.1 200 OK") << answer.left(400).toStdString();
  EXPECT_TRUE(answer.contains(u"任务数据过大"_s.toUtf8())) << answer.left(400).toStdString();
}

// What an answer holds is given back once it is out, in the whole and in its account's
// share: with a budget of 12 MiB (a share of 6 MiB), a task of 7 MiB still loads, one
// account loads its 4 MiB task twice in a row, and two accounts load theirs by turns.
TEST(BodyBudget, AnswersGiveBackWhatTheyHeld) {
  auto b = Server({u"--max-payload"_s, u"1024"_s, u"--body-bytes"_s, QString::number(12 << 20),
                   u"--payload-wait-seconds"_s, u"1"_s});
  AddUser(*b, u"chen"_s, KUserPassword);
  AddUser(*b, u"wang"_s, KUserPassword);
  const QByteArray large = RandomBytes(7 << 20), chen = RandomBytes(4 << 20), wang = RandomBytes((4 << 20) - 8);
  StoreTask(*b, u"chen"_s, u"大"_s, large);
  StoreTask(*b, u"chen"_s, u"中"_s, chen);
  StoreTask(*b, u"wang"_s, u"中"_s, wang);
  struct TLoad {
    const char *Account, *Name;
    const QByteArray &Payload;
  };
  const TLoad loads[] = {{"chen", "大", large}, {"chen", "中", chen}, {"chen", "中", chen}, {"wang", "中", wang},
                         {"chen", "中", chen},  {"wang", "中", wang}, {"chen", "中", chen}, {"wang", "中", wang}};
  int n = 0;
  for (const TLoad &l : loads) {
    SCOPED_TRACE(++n);
    QByteArray payload;
    EXPECT_NO_THROW(EXPECT_TRUE(b->Sr()->LoadInst(QString::fromUtf8(l.Account), KUserPassword, {},
                                                  QString::fromUtf8(l.Name), u"打开任务"_s, payload)));
    EXPECT_EQ(payload, l.Payload);
  }
}
