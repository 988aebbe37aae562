// The service contract under attack: guessing phone codes and passwords, flooding a
// number with codes, and slow calls beside quick ones. Each limit is set short so the
// tests are quick.
#include <QElapsedTimer>
#include <QRandomGenerator>
#include <algorithm>
#include <atomic>
#include <functional>
#include <future>
#include <thread>

#include "model/task_payload.h"
#include "service/http_server.h"
#include "service/service_store.h"
#include "service/soap_message.h"
#include "shell/client_records.h"
#include "shell/service_client.h"
#include "tests/service/contract_fixture.h"

using namespace Qt::StringLiterals;
using ojson = nlohmann::ordered_json;

namespace contract_limits_test {

const QString KPhone = u"13800138000"_s;
const QString KLocation = u"loc"_s;

QString Wrong(const QString &code) { return code == u"000000"_s ? u"111111"_s : u"000000"_s; }

// The fault text of a call that must be refused with a fault.
QString FaultOf(const std::function<void()> &call) {
  try {
    call();
  } catch (const ESrFault &e) {
    return e.message();
  }
  ADD_FAILURE() << "the call was not refused";
  return {};
}

// Every guard off: the tests turn on the ones they are about.
TServiceLimits NoLimits() {
  TServiceLimits l;
  l.SmsResendSeconds = l.SmsPerNumberPerHour = l.SmsPerAddressPerHour = l.CodeFailuresPerHour = 0;
  l.LoginDelaySeconds = l.LoginFailuresPerAccount = l.LoginFailuresPerAddress = 0;
  l.OutboxMaxMessages = 0;
  return l;
}

TBackendOptions With(const std::function<void(TServiceLimits &)> &set) {
  TBackendOptions o;
  o.Limits = NoLimits();
  set(o.Limits);
  return o;
}

bool SendCode(const TBackend &b, const QString &mobile, const QString &purpose) {
  return b.Sr()->TrySendDuanxin_VerificationCode(u"品牌"_s, mobile, purpose, {});
}

// An account login: true, or false with the refusal in answer.
bool Login(const TBackend &b, const QString &code, const QString &pw, QString &answer) {
  QByteArray att;
  answer.clear();
  return b.Sr()->Login2022帐号(u"品牌"_s, code, pw, KLocation, {}, {}, answer, att);
}

QString Token(const TBackend &b, const QString &code, const QString &pw) {
  QString answer;
  QByteArray att;
  if (!b.Sr()->Login2022帐号(u"品牌"_s, code, pw, KLocation, {}, {}, answer, att)) return {};
  ojson jo;
  QString error;
  return ReadServiceAnswer(att, jo, error) ? TClientUser::CreateFromJosn(jo["ClientUser"]).PW : QString();
}

qint64 MedianMs(std::vector<qint64> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

qint64 TimeMs(const std::function<void()> &call) {
  QElapsedTimer t;
  t.start();
  call();
  return t.elapsed();
}

void Sleep(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

// Waits until the clock's whole seconds, as the service reads them, reach second.
void WaitForClock(qint64 second) {
  while (QDateTime::currentSecsSinceEpoch() < second) Sleep(20);
}

}  // namespace contract_limits_test

using namespace contract_limits_test;

TEST_P(ContractTest, CodesForANumberAreSpacedAndCapped) {
  auto b = Start(With([](TServiceLimits &l) { l.SmsResendSeconds = 60; }));
  ASSERT_TRUE(SendCode(*b, KPhone, u"手机直登"_s));
  const QString again = FaultOf([&] { SendCode(*b, KPhone, u"手机直登"_s); });
  EXPECT_TRUE(again.contains(u"秒后再重新获取"_s)) << again.toStdString();
  EXPECT_TRUE(SendCode(*b, KPhone, u"SubmitMP"_s));  // another purpose waits on its own
  EXPECT_EQ(b->Admin().OutboxTexts(KPhone).size(), 2);

  auto c = Start(With([](TServiceLimits &l) {
    l.SmsPerNumberPerHour = 3;
    l.SmsPerAddressPerHour = 5;
  }));
  for (int i = 0; i < 3; ++i) ASSERT_TRUE(SendCode(*c, KPhone, u"手机直登"_s));
  const QString capped = FaultOf([&] { SendCode(*c, KPhone, u"手机直登"_s); });
  EXPECT_TRUE(capped.contains(u"次数已达上限"_s)) << capped.toStdString();
  EXPECT_EQ(c->Admin().OutboxTexts(KPhone).size(), 3);
  // The caller's address asks for five in all, whatever the numbers.
  ASSERT_TRUE(SendCode(*c, u"13900139000"_s, u"手机直登"_s));
  ASSERT_TRUE(SendCode(*c, u"13900139001"_s, u"手机直登"_s));
  const QString flooded = FaultOf([&] { SendCode(*c, u"13900139002"_s, u"手机直登"_s); });
  EXPECT_TRUE(flooded.contains(u"过于频繁"_s)) << flooded.toStdString();
  EXPECT_TRUE(c->Admin().OutboxTexts(u"13900139002"_s).isEmpty());
}

// A new code gives a guesser no new tries: wrong codes count per number, for the phone
// login and the recovery alike, and lock the number for a while.
TEST_P(ContractTest, WrongCodesLockTheNumberWhateverCodeTheyWereFor) {
  struct TCase {
    const char *What;
    QString Purpose;
    std::function<bool(const TBackend &, const QString &code)> Use;
  };
  const TCase cases[] = {
      {"phone login", u"手机直登"_s,
       [](const TBackend &b, const QString &code) {
         int kind = -1, kind2 = -1;
         QByteArray att;
         return b.Sr()->Login2022手机(u"品牌"_s, KPhone, code, KLocation, {}, {}, kind, kind2, att);
       }},
      {"recovery", u"账密找回"_s,
       [](const TBackend &b, const QString &code) {
         QString user;
         int kind = -1;
         return b.Sr()->RetrieveUCPW(u"品牌"_s, KPhone, code, user, kind);
       }},
  };
  for (const TCase &c : cases) {
    SCOPED_TRACE(c.What);
    auto b = Start(With([](TServiceLimits &l) {
      l.CodeFailuresPerHour = 4;
      l.CodeLockSeconds = 60;
    }));
    AddUser(*b, u"li"_s, u"pw"_s, KPhone);
    for (int i = 0; i < 4; ++i) {
      ASSERT_TRUE(SendCode(*b, KPhone, c.Purpose));
      EXPECT_FALSE(c.Use(*b, Wrong(b->LastCode(KPhone))));
    }
    const QString right = b->LastCode(KPhone);
    const QString locked = FaultOf([&] { c.Use(*b, right); });
    EXPECT_TRUE(locked.contains(u"错误次数过多"_s)) << locked.toStdString();
    // No new code while locked, and the lock holds for every purpose.
    EXPECT_TRUE(FaultOf([&] { SendCode(*b, KPhone, u"SubmitMP"_s); }).contains(u"错误次数过多"_s));
    EXPECT_EQ(b->Admin().OutboxTexts(KPhone).size(), 4);
  }
}

// Only wrong codes count towards the lock: right ones, many in a row or between wrong
// ones, are taken back, so a number in daily use is never locked by its own logins.
TEST_P(ContractTest, RightCodesNeverCountTowardsTheLock) {
  auto b = Start(With([](TServiceLimits &l) {
    l.CodeFailuresPerHour = 3;
    l.CodeLockSeconds = 60;
  }));
  AddUser(*b, u"li"_s, u"pw"_s, KPhone);
  auto login = [&](const QString &code) {
    int kind = -1, kind2 = -1;
    QByteArray att;
    return b->Sr()->Login2022手机(u"品牌"_s, KPhone, code, KLocation, {}, {}, kind, kind2, att);
  };
  // 'R' a right code, 'W' a wrong one: eight right and two wrong, never a third.
  const QString steps = u"RRRRWRRWRR"_s;
  for (qsizetype i = 0; i < steps.size(); ++i) {
    SCOPED_TRACE(testing::Message() << "step " << i + 1 << " " << QString(steps[i]).toStdString());
    ASSERT_TRUE(SendCode(*b, KPhone, u"手机直登"_s));
    const QString code = b->LastCode(KPhone);
    if (steps[i] == u'R') {
      EXPECT_TRUE(login(code));
    } else {
      EXPECT_FALSE(login(Wrong(code)));
    }
  }
  // The wrong ones did count: a third locks the number, the right code too.
  ASSERT_TRUE(SendCode(*b, KPhone, u"手机直登"_s));
  const QString code = b->LastCode(KPhone);
  EXPECT_FALSE(login(Wrong(code)));
  const QString locked = FaultOf([&] { login(code); });
  EXPECT_TRUE(locked.contains(u"错误次数过多"_s)) << locked.toStdString();
}

// A wrong code counts only for a number with a code outstanding: codes for numbers that
// were sent none, a crowd of made-up numbers or the phone's own number before it asks,
// leave nothing behind, neither a count that fills the table nor one towards a lock.
TEST_P(ContractTest, WrongCodesCountOnlyWhereTheNumberHasACodeOutstanding) {
  auto b = Start(With([](TServiceLimits &l) {
    l.CodeFailuresPerHour = 3;
    l.CodeLockSeconds = 60;
    l.GuardKeys = 16;
  }));
  AddUser(*b, u"li"_s, u"pw"_s, KPhone);
  auto login = [&](const QString &mobile, const QString &code) {
    int kind = -1, kind2 = -1;
    QByteArray att;
    return b->Sr()->Login2022手机(u"品牌"_s, mobile, code, KLocation, {}, {}, kind, kind2, att);
  };
  for (int i = 0; i < 200; ++i) ASSERT_FALSE(login(u"1390000%1"_s.arg(i, 4, 10, QChar(u'0')), u"000000"_s)) << i;
  for (int i = 0; i < 10; ++i) ASSERT_FALSE(login(KPhone, u"000000"_s)) << i;
  // Sent a code, the number is neither locked nor unable to count: after its third wrong
  // code, the right one is refused too.
  for (int i = 0; i < 3; ++i) {
    ASSERT_TRUE(SendCode(*b, KPhone, u"手机直登"_s)) << i;
    EXPECT_FALSE(login(KPhone, Wrong(b->LastCode(KPhone)))) << i;
  }
  const QString locked = FaultOf([&] { login(KPhone, b->LastCode(KPhone)); });
  EXPECT_TRUE(locked.contains(u"错误次数过多"_s)) << locked.toStdString();
}

// Each table of counts keeps a bounded number of keys apart, and a crowd that fills it
// turns no caller away and lets none off: past the bound, a key is counted in slots by a
// keyed hash, where sharing only ever makes it stricter. For each table, filled by 16 keys
// (--guard-keys 16), a new key is served by its rule and held to it, and a key counted
// before goes on to its limit as before. The keys past the bound are too few to reach a
// limit together, whichever slots they share.
TEST_P(ContractTest, FullTablesOfCountsTurnNoCallerAwayAndLetNoneOff) {
  const auto number = [](int i) { return u"1390013%1"_s.arg(i, 4, 10, QChar(u'0')); };
  const auto from = [](int i) { return u"127.0.%1.%2"_s.arg(1 + i / 200).arg(10 + i % 200); };
  const auto guarded = [&](const std::function<void(TServiceLimits &)> &set) {
    return Start(With([&](TServiceLimits &l) {
      set(l);
      l.GuardKeys = 16;
    }));
  };
  // Sends until refused: the codes sent and the refusal.
  const auto sendAll = [](const TBackend &b, const QString &mobile, const QString &purpose, QString &refusal) {
    int sent = 0;
    refusal = FaultOf([&] {
      while (sent < 100 && SendCode(b, mobile, purpose)) ++sent;
    });
    return sent;
  };
  {
    SCOPED_TRACE("numbers sent codes");
    auto b = guarded([](TServiceLimits &l) { l.SmsPerNumberPerHour = 8; });
    for (int i = 0; i < 16 + 5; ++i) ASSERT_TRUE(SendCode(*b, number(i), u"手机直登"_s)) << i;
    QString refusal;
    const int sent = sendAll(*b, number(100), u"账密找回"_s, refusal);
    EXPECT_GE(sent, 8 - 5) << "a new number was turned away: " << refusal.toStdString();
    EXPECT_LE(sent, 8);
    EXPECT_TRUE(refusal.contains(u"次数已达上限"_s)) << refusal.toStdString();
    EXPECT_EQ(b->Admin().OutboxTexts(number(100)).size(), sent);
    EXPECT_EQ(sendAll(*b, number(0), u"SubmitMP"_s, refusal), 7);
  }
  {
    SCOPED_TRACE("a number's codes for one purpose");
    auto b = guarded([](TServiceLimits &l) { l.SmsResendSeconds = 60; });
    for (int i = 0; i < 16; ++i) ASSERT_TRUE(SendCode(*b, number(i), u"手机直登"_s)) << i;
    EXPECT_TRUE(SendCode(*b, number(16), u"手机直登"_s)) << "a new number was turned away";
    for (const int n : {0, 16}) {
      const QString again = FaultOf([&] { SendCode(*b, number(n), u"手机直登"_s); });
      EXPECT_TRUE(again.contains(u"秒后再重新获取"_s)) << n << ' ' << again.toStdString();
    }
  }
  {
    SCOPED_TRACE("addresses asking for codes");
    auto b = guarded([](TServiceLimits &l) { l.SmsPerAddressPerHour = 1; });
    const auto send = [&](int address, int n) {
      return b->SrFrom(from(address))->TrySendDuanxin_VerificationCode(u"品牌"_s, number(n), u"手机直登"_s, {});
    };
    for (int i = 0; i < 17; ++i) ASSERT_TRUE(send(i, i)) << "address " << i << " turned away";
    for (const int address : {0, 16}) {
      const QString flooded = FaultOf([&] { send(address, 100 + address); });
      EXPECT_TRUE(flooded.contains(u"过于频繁"_s)) << address << ' ' << flooded.toStdString();
    }
  }
  {
    SCOPED_TRACE("numbers with wrong codes");
    auto b = guarded([](TServiceLimits &l) {
      l.CodeFailuresPerHour = 2;
      l.CodeLockSeconds = 60;
    });
    AddUser(*b, u"li"_s, u"pw"_s, number(16));
    auto login = [&](int n, const QString &code) {
      int kind = -1, kind2 = -1;
      QByteArray att;
      return b->Sr()->Login2022手机(u"品牌"_s, number(n), code, KLocation, {}, {}, kind, kind2, att);
    };
    for (int i = 0; i < 16; ++i) {
      ASSERT_TRUE(SendCode(*b, number(i), u"手机直登"_s));
      ASSERT_FALSE(login(i, Wrong(b->LastCode(number(i))))) << i;
    }
    // A wrong code past the bound is counted and leaves the right one of use.
    ASSERT_TRUE(SendCode(*b, number(16), u"手机直登"_s));
    EXPECT_FALSE(login(16, Wrong(b->LastCode(number(16)))));
    EXPECT_TRUE(login(16, b->LastCode(number(16)))) << "a wrong code past the bound ended the number's code";
    // Each number, counted before the crowd or past it, locks at its second wrong code.
    for (const int n : {0, 16}) {
      ASSERT_TRUE(SendCode(*b, number(n), u"手机直登"_s));
      const QString code = b->LastCode(number(n));
      EXPECT_FALSE(login(n, Wrong(code)));
      const QString locked = FaultOf([&] { login(n, code); });
      EXPECT_TRUE(locked.contains(u"错误次数过多"_s)) << n << ' ' << locked.toStdString();
    }
  }
}

// Where an owner proved the password, tries count for the account at that address: a
// crowd of such places filling the table past its bound still leaves the owner's home
// counted apart from strangers, who lock the account for themselves only, and holds the
// home's own guesses to the account's rule.
TEST_P(ContractTest, AFullTableOfPlacesStillKeepsTheOwnerApartFromStrangers) {
  auto b = Start(With([](TServiceLimits &l) {
    l.LoginFailuresPerAccount = 3;
    l.LoginLockSeconds = 60;
    l.GuardKeys = 16;
  }));
  AddUser(*b, u"zhao"_s, u"his"_s);
  AddUser(*b, u"zhang"_s, u"right"_s);
  QString answer;
  QByteArray att;
  const auto login = [&](const QString &address, const QString &code, const QString &pw) {
    return b->SrFrom(address)->Login2022帐号(u"品牌"_s, code, pw, KLocation, {}, {}, answer, att);
  };
  const QString home = u"127.0.0.2"_s;
  ASSERT_TRUE(login(home, u"zhang"_s, u"right"_s)) << answer.toStdString();
  // zhao proves his password from 16 places and then fails once from each: the table of
  // places is full.
  for (int i = 0; i < 16; ++i) {
    const QString place = u"127.0.1.%1"_s.arg(10 + i);
    ASSERT_TRUE(login(place, u"zhao"_s, u"his"_s)) << answer.toStdString();
    ASSERT_FALSE(login(place, u"zhao"_s, u"guess"_s));
    ASSERT_EQ(answer, u"帐号或密码错误，请重新输入！"_s);
  }
  for (int i = 0; i < 3; ++i) EXPECT_FALSE(login(u"127.0.2.%1"_s.arg(10 + i), u"zhang"_s, u"guess"_s));
  EXPECT_FALSE(login(u"127.0.2.20"_s, u"zhang"_s, u"right"_s));
  EXPECT_TRUE(answer.contains(u"分钟后再试"_s)) << answer.toStdString();
  EXPECT_TRUE(login(home, u"zhang"_s, u"right"_s)) << "strangers locked the owner out at home: "
                                                    << answer.toStdString();
  for (int i = 0; i < 3; ++i) EXPECT_FALSE(login(home, u"zhang"_s, u"guess"_s));
  EXPECT_FALSE(login(home, u"zhang"_s, u"right"_s));
  EXPECT_TRUE(answer.contains(u"分钟后再试"_s)) << answer.toStdString();
  // A place counted before the table filled goes on to its lock as before.
  for (int i = 0; i < 2; ++i) EXPECT_FALSE(login(u"127.0.1.10"_s, u"zhao"_s, u"guess"_s));
  EXPECT_FALSE(login(u"127.0.1.10"_s, u"zhao"_s, u"his"_s));
  EXPECT_TRUE(answer.contains(u"分钟后再试"_s)) << answer.toStdString();
}

// A full outbox refuses new codes, saying so, rather than drop a message still of use
// for another's. Codes past their lifetime make room, a refused request cost its number
// nothing, and every message ages out.
TEST_P(ContractTest, AFullOutboxRefusesNewCodesAndDropsNoMessageStillOfUse) {
  const auto number = [](int i) { return u"1390013900%1"_s.arg(i); };
  auto b = Start(With([](TServiceLimits &l) { l.OutboxMaxMessages = 3; }));
  for (int i = 0; i < 3; ++i) ASSERT_TRUE(SendCode(*b, number(i), u"手机直登"_s));
  EXPECT_EQ(FaultOf([&] { SendCode(*b, number(3), u"手机直登"_s); }),
            u"短信发件箱已满（3 条短信等待转发），暂时无法发送验证码，请过一段时间再试或联系管理员。"_s);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(b->Admin().OutboxTexts(number(i)).size(), i < 3 ? 1 : 0) << i;

  if (GetParam() != TTransportKind::InProc) return;  // time passes alike on both
  // The service's clock counts whole seconds, so moments a few milliseconds apart may
  // read a second apart: the lifetimes leave seconds of margin, and the test waits for
  // the clock to reach a second rather than for a span.
  constexpr int KLifetime = 3;
  TBackendOptions o = With([](TServiceLimits &l) {
    l.OutboxMaxMessages = 2;
    l.SmsResendSeconds = 60;
  });
  o.SmsCodeLifetimeSeconds = KLifetime;
  auto c = Start(o);
  const qint64 first = QDateTime::currentSecsSinceEpoch();
  ASSERT_TRUE(SendCode(*c, number(0), u"手机直登"_s));
  ASSERT_TRUE(SendCode(*c, number(1), u"手机直登"_s));
  const qint64 sent = QDateTime::currentSecsSinceEpoch();
  QString refusal;
  try {
    SendCode(*c, number(2), u"手机直登"_s);
  } catch (const ESrFault &e) {
    refusal = e.message();
  }
  // Both codes are of use until first + KLifetime at least; a machine too slow to ask
  // by then has let them go, rightly.
  if (QDateTime::currentSecsSinceEpoch() < first + KLifetime) {
    EXPECT_TRUE(refusal.contains(u"发件箱已满"_s)) << "a message still of use was dropped: " << refusal.toStdString();
  }
  WaitForClock(sent + KLifetime);  // both codes are of no use
  EXPECT_TRUE(SendCode(*c, number(3), u"手机直登"_s));
  EXPECT_TRUE(c->Admin().OutboxTexts(number(0)).isEmpty());
  EXPECT_EQ(c->Admin().OutboxTexts(number(3)).size(), 1);

  constexpr int KKeep = 2;
  auto d = Start(With([](TServiceLimits &l) { l.OutboxKeepSeconds = KKeep; }));
  ASSERT_TRUE(SendCode(*d, KPhone, u"手机直登"_s));
  const qint64 queued = QDateTime::currentSecsSinceEpoch();
  EXPECT_EQ(d->Admin().OutboxTexts(KPhone).size(), 1);
  WaitForClock(queued + KKeep + 1);  // kept for KKeep seconds after it was queued
  EXPECT_TRUE(d->Admin().OutboxTexts(KPhone).isEmpty());
}

// Every text the service keeps from a call, or puts into its answer, has a cap: a text at
// the cap is kept (or answered) whole, one past it is refused, saying which and how long
// it may be, and nothing is kept nor any code used up.
TEST_P(ContractTest, StoredTextsAreCappedAndRefusedPastTheCapNeverCut) {
  auto b = Start(With([](TServiceLimits &) {}));
  AddUser(*b, u"zhao"_s, u"pw"_s, KPhone);
  const auto text = [](qsizetype n) { return QString(n, u'长'); };
  const auto report = [&](const QString &location, const QString &name, const QString &note) {
    b->Sr()->ExecInst(u"zhao"_s, u"pw"_s, location, name, note);
  };
  const auto message = [&](const QString &location, const QString &words) {
    b->Sr()->LeaveWord(u"zhao"_s, u"pw"_s, location, words);
  };
  QString code, answer;
  int kind = 0, kind2 = 0;
  QByteArray att;
  const struct {
    const char *What;
    std::function<void()> Call;
    QString Says;
  } refused[] = {
      {"report location", [&] { report(text(129), u"任务"_s, u"呼叫课子数1"_s); }, u"客户端位置过长（最多 128 个字符）。"_s},
      {"report task name", [&] { report(KLocation, text(257), u"呼叫课子数1"_s); },
       u"运行记录的任务名称过长（最多 256 个字符）。"_s},
      {"report note", [&] { report(KLocation, u"任务"_s, text(1025)); }, u"运行记录的说明过长（最多 1024 个字符）。"_s},
      {"message location", [&] { message(text(129), u"留言"_s); }, u"客户端位置过长（最多 128 个字符）。"_s},
      {"message", [&] { message(KLocation, text(64 * 1024 + 1)); }, u"留言过长（最多 65536 个字符）。"_s},
      {"code brand", [&] { b->Sr()->TrySendDuanxin_VerificationCode(text(65), KPhone, u"手机直登"_s, {}); },
       u"品牌名称过长（最多 64 个字符）。"_s},
      {"recovery brand", [&] { b->Sr()->RetrieveUCPW(text(65), KPhone, u"123456"_s, code, kind); },
       u"品牌名称过长（最多 64 个字符）。"_s},
      {"start-up brand", [&] { b->Sr()->TryQueryFirst(text(65), att); }, u"品牌名称过长（最多 64 个字符）。"_s},
      {"account login brand",
       [&] { b->Sr()->Login2022帐号(text(65), u"zhao"_s, u"pw"_s, KLocation, {}, {}, answer, att); },
       u"品牌名称过长（最多 64 个字符）。"_s},
  };
  for (const auto &r : refused) {
    SCOPED_TRACE(r.What);
    EXPECT_EQ(FaultOf(r.Call), r.Says);
  }
  EXPECT_TRUE(b->Admin().ExecInstLog().empty());
  EXPECT_TRUE(b->Admin().LeaveWordLog().empty());
  EXPECT_TRUE(b->Admin().OutboxTexts(KPhone).isEmpty());

  report(text(128), text(256), text(1024));
  message(text(128), text(64 * 1024));
  ASSERT_TRUE(b->Sr()->TrySendDuanxin_VerificationCode(text(64), KPhone, u"手机直登"_s, {}));
  EXPECT_EQ(b->Admin().ExecInstLog(), (std::vector<QStringList>{{u"zhao"_s, text(128), text(256), text(1024)}}));
  EXPECT_EQ(b->Admin().LeaveWordLog(), (std::vector<QStringList>{{u"zhao"_s, text(128), QString(), text(64 * 1024)}}));
  ASSERT_EQ(b->Admin().OutboxTexts(KPhone).size(), 1);
  EXPECT_TRUE(b->Admin().OutboxTexts(KPhone)[0].startsWith(u"【"_s + text(64) + u"】"_s));

  // A brand answered back, at the cap; past it a phone login is refused before its code
  // is taken, so the code still serves.
  EXPECT_TRUE(b->Sr()->TryQueryFirst(text(64), att));
  EXPECT_TRUE(b->Sr()->Login2022帐号(text(64), u"zhao"_s, u"pw"_s, KLocation, {}, {}, answer, att)) << answer.toStdString();
  const QString phoneCode = b->LastCode(KPhone);
  EXPECT_EQ(FaultOf([&] { b->Sr()->Login2022手机(text(65), KPhone, phoneCode, KLocation, {}, {}, kind, kind2, att); }),
            u"品牌名称过长（最多 64 个字符）。"_s);
  EXPECT_TRUE(b->Sr()->Login2022手机(text(64), KPhone, phoneCode, KLocation, {}, {}, kind, kind2, att));
}

// No answer to a caller without an account grows with what it sends: every operation,
// each of its texts as long as a light call's body may bring, is answered in about the
// size of the same call with a one-letter text (a fault, or what the operation answers).
// The texts are random letters, which compression hardly shrinks.
TEST_P(ContractTest, NoAnswerToACallerWithoutAnAccountGrowsWithItsInput) {
  auto b = Start();
  QByteArray longest(THttpLimits().LightBodyBytes - 4096, 'x');
  QRandomGenerator random(5);
  for (char &c : longest) c = static_cast<char>('a' + random.bounded(26));
  for (const TSoapOperation &op : IsrOperations()) {
    for (const TSoapParam &p : op.Params) {
      if (p.Type != TSoapType::Text || p.Dir == TSoapDir::Out) continue;
      SCOPED_TRACE(op.Name.toStdString() + " " + p.Name);
      const auto answer = [&](const QByteArray &text) {
        const QByteArray field = QByteArray(p.Name);
        const QByteArray inner = "<" + field + ">" + text + "</" + field + ">";
        return b->Transport().Post(IsrSoapAction(op.Name), "text/xml; charset=utf-8",
                                   HandEnvelope(op.Name.toUtf8(), inner));
      };
      const TSrHttpReply small = answer("x"), large = answer(longest);
      EXPECT_NE(large.Status, 413);
      EXPECT_LE(large.Body.size(), small.Body.size() + 1024) << large.Body.left(300).toStdString();
    }
  }
}

// The logs keep each account's newest entries: a full log drops its oldest for a new
// one, and another account's entries stay.
TEST_P(ContractTest, TheLogsKeepEachAccountsNewestEntries) {
  auto b = Start();
  AddUser(*b, u"zhao"_s, u"pw"_s);
  constexpr int KReports = 1000, KMessages = 100;
  {
    TServiceStore store(b->DataFolder());
    TServiceStore::TTransaction t(store);
    store.LogExecInst(u"qian"_s, KLocation, u"别人的任务"_s, u"呼叫课子数1"_s, 0, KReports);
    store.LogLeaveWord(u"qian"_s, KLocation, u"别人的留言"_s, 0, KMessages);
    for (int i = 0; i < KReports; ++i)
      store.LogExecInst(u"zhao"_s, KLocation, u"任务"_s, u"第%1次"_s.arg(i), 0, KReports);
    for (int i = 0; i < KMessages; ++i) store.LogLeaveWord(u"zhao"_s, KLocation, u"第%1条"_s.arg(i), 0, KMessages);
    t.Commit();
  }
  b->Sr()->ExecInst(u"zhao"_s, u"pw"_s, KLocation, u"任务"_s, u"最新"_s);
  b->Sr()->LeaveWord(u"zhao"_s, u"pw"_s, KLocation, u"最新"_s);
  const auto texts = [](const std::vector<QStringList> &log, const QString &code) {
    QStringList r;
    for (const QStringList &row : log)
      if (row[0] == code) r << row[3];
    return r;
  };
  const QStringList reports = texts(b->Admin().ExecInstLog(), u"zhao"_s);
  ASSERT_EQ(reports.size(), KReports);
  EXPECT_EQ(reports.front(), u"第1次"_s);
  EXPECT_EQ(reports.back(), u"最新"_s);
  const QStringList messages = texts(b->Admin().LeaveWordLog(), u"zhao"_s);
  ASSERT_EQ(messages.size(), KMessages);
  EXPECT_EQ(messages.front(), u"第1条"_s);
  EXPECT_EQ(messages.back(), u"最新"_s);
  EXPECT_EQ(texts(b->Admin().ExecInstLog(), u"qian"_s), QStringList{u"呼叫课子数1"_s});
  EXPECT_EQ(texts(b->Admin().LeaveWordLog(), u"qian"_s), QStringList{u"别人的留言"_s});
}

TEST_P(ContractTest, WrongPasswordsForAnAccountAreSlowedThenLocked) {
  auto b = Start(With([](TServiceLimits &l) {
    l.LoginFreeFailuresPerAccount = 2;
    // Long enough that a loaded machine's slow password checks (the failure that starts
    // the delay, then the call made within it) cannot outlast it.
    l.LoginDelaySeconds = 15;
    l.LoginMaxDelaySeconds = 15;
    l.LoginFailuresPerAccount = 4;
    l.LoginLockSeconds = 60;
  }));
  AddUser(*b, u"zhang"_s, u"right"_s);
  AddUser(*b, u"wang"_s, u"other"_s);
  const QString token = Token(*b, u"zhang"_s, u"right"_s);
  ASSERT_FALSE(token.isEmpty());
  QString answer;
  for (int i = 0; i < 3; ++i) {  // two free failures, and the third goes at once
    EXPECT_FALSE(Login(*b, u"zhang"_s, u"guess%1"_s.arg(i), answer));
    EXPECT_EQ(answer, u"帐号或密码错误，请重新输入！"_s);
  }
  EXPECT_FALSE(Login(*b, u"zhang"_s, u"right"_s, answer));  // too soon: not even checked
  EXPECT_TRUE(answer.contains(u"秒后再试"_s)) << answer.toStdString();
  Sleep(15100);
  EXPECT_FALSE(Login(*b, u"zhang"_s, u"guess3"_s, answer));
  EXPECT_EQ(answer, u"帐号或密码错误，请重新输入！"_s);
  // Four failures: locked, the right password too, on every operation.
  EXPECT_FALSE(Login(*b, u"zhang"_s, u"right"_s, answer));
  EXPECT_TRUE(answer.contains(u"分钟后再试"_s)) << answer.toStdString();
  const QString fault = FaultOf([&] { b->Sr()->QueryInstInfos(u"zhang"_s, u"right"_s, KLocation); });
  EXPECT_TRUE(fault.contains(u"分钟后再试"_s)) << fault.toStdString();
  // A session already open goes on, and other accounts are untouched.
  EXPECT_NO_THROW(b->Sr()->QueryInstInfos(u"zhang"_s, token, KLocation));
  EXPECT_TRUE(Login(*b, u"wang"_s, u"other"_s, answer)) << answer.toStdString();
}

TEST_P(ContractTest, WrongPasswordsFromOneAddressAreLimitedAcrossAccounts) {
  auto b = Start(With([](TServiceLimits &l) {
    l.LoginFailuresPerAddress = 3;
    l.LoginLockSeconds = 60;
  }));
  for (int i = 0; i < 4; ++i) AddUser(*b, u"user%1"_s.arg(i), u"pw%1"_s.arg(i));
  QString answer;
  for (int i = 0; i < 5; ++i) ASSERT_TRUE(Login(*b, u"user3"_s, u"pw3"_s, answer));  // proven ones do not count
  for (int i = 0; i < 3; ++i) EXPECT_FALSE(Login(*b, u"user%1"_s.arg(i), u"wrong"_s, answer));
  EXPECT_FALSE(Login(*b, u"user3"_s, u"pw3"_s, answer));
  EXPECT_TRUE(answer.contains(u"分钟后再试"_s)) << answer.toStdString();
  EXPECT_FALSE(Login(*b, u"nobody"_s, u"wrong"_s, answer));
  EXPECT_TRUE(answer.contains(u"分钟后再试"_s)) << answer.toStdString();
}

// Strangers' wrong passwords lock the account for them, not for its owner, whose program
// proved the password from its address and goes on calling with it. From that address
// guesses stay as limited, and from anywhere else the right password is held while the
// account is locked, like any other.
TEST_P(ContractTest, StrangersWrongPasswordsDoNotLockOutTheOwner) {
  auto b = Start(With([](TServiceLimits &l) {
    l.LoginFailuresPerAccount = 3;
    l.LoginLockSeconds = 60;
  }));
  AddUser(*b, u"zhang"_s, u"right"_s);
  const auto owner = [&] { return b->SrFrom(u"127.0.0.2"_s); };
  const auto stranger = [&](int i) { return b->SrFrom(u"127.0.0.%1"_s.arg(10 + i)); };
  QString answer;
  QByteArray att;
  const auto login = [&](std::unique_ptr<ISr> sr, const QString &pw) {
    return sr->Login2022帐号(u"品牌"_s, u"zhang"_s, pw, KLocation, {}, {}, answer, att);
  };
  ASSERT_TRUE(login(owner(), u"right"_s)) << answer.toStdString();
  for (int i = 0; i < 3; ++i) {
    EXPECT_FALSE(login(stranger(i), u"guess%1"_s.arg(i)));
    EXPECT_EQ(answer, u"帐号或密码错误，请重新输入！"_s);
  }
  EXPECT_FALSE(login(stranger(3), u"right"_s));
  EXPECT_TRUE(answer.contains(u"分钟后再试"_s)) << answer.toStdString();
  const QString held = FaultOf([&] { stranger(4)->QueryInstInfos(u"zhang"_s, u"right"_s, KLocation); });
  EXPECT_TRUE(held.contains(u"分钟后再试"_s)) << held.toStdString();

  for (int i = 0; i < 6; ++i) EXPECT_NO_THROW(owner()->QueryInstInfos(u"zhang"_s, u"right"_s, KLocation)) << i;
  EXPECT_TRUE(login(owner(), u"right"_s)) << answer.toStdString();
  for (int i = 0; i < 3; ++i) EXPECT_FALSE(login(owner(), u"guess%1"_s.arg(i)));
  EXPECT_FALSE(login(owner(), u"right"_s));
  EXPECT_TRUE(answer.contains(u"分钟后再试"_s)) << answer.toStdString();
}

// A crowd of made-up account codes from addresses of their own leaves nothing behind:
// codes no account has are counted in slots made at the start, under the accounts' rule.
// After the crowd, a made-up code tried before it is locked as an account would be, and
// the accounts' counts, one begun before the crowd and one after, go on to theirs.
TEST_P(ContractTest, ACrowdOfMadeUpAccountsLeavesNothingBehind) {
  auto b = Start(With([](TServiceLimits &l) {
    l.LoginFreeFailuresPerAccount = 100;
    l.LoginFailuresPerAccount = 2;
    l.LoginLockSeconds = 60;
    l.GuardKeys = 16;
  }));
  for (const QString &code : {u"zhang"_s, u"wang"_s}) AddUser(*b, code, u"right"_s);
  QString answer;
  QByteArray att;
  const auto login = [&](const QString &address, const QString &code, const QString &pw) {
    return b->SrFrom(address)->Login2022帐号(u"品牌"_s, code, pw, KLocation, {}, {}, answer, att);
  };
  const QString wrong = u"帐号或密码错误，请重新输入！"_s;
  for (int i = 0; i < 2; ++i) {
    EXPECT_FALSE(login(u"127.0.0.2"_s, u"ghost"_s, u"guess"_s));
    EXPECT_EQ(answer, wrong);
  }
  EXPECT_FALSE(login(u"127.0.0.3"_s, u"zhang"_s, u"guess"_s));
  // A made-up code that shares the ghost's slot may be held with it: only ever stricter.
  for (int i = 0; i < 40; ++i) EXPECT_FALSE(login(u"127.0.1.%1"_s.arg(10 + i), u"crowd%1"_s.arg(i), u"guess"_s));
  EXPECT_FALSE(login(u"127.0.0.4"_s, u"ghost"_s, u"guess"_s));
  EXPECT_TRUE(answer.contains(u"分钟后再试"_s)) << answer.toStdString();
  const std::pair<QString, int> accounts[] = {{u"zhang"_s, 1}, {u"wang"_s, 2}};
  for (const auto &[account, guesses] : accounts) {
    SCOPED_TRACE(account.toStdString());
    for (int i = 0; i < guesses; ++i) {
      EXPECT_FALSE(login(u"127.0.2.%1"_s.arg(1 + i), account, u"guess"_s));
      EXPECT_EQ(answer, wrong);
    }
    EXPECT_FALSE(login(u"127.0.2.9"_s, account, u"right"_s));
    EXPECT_TRUE(answer.contains(u"分钟后再试"_s)) << answer.toStdString();
  }
}

// An address's waits and locks tell nobody which codes are accounts: from fresh
// addresses, wrong passwords at account codes and at made-up codes, and at both in turn,
// are answered alike, try by try, as the address's rule has it (the accounts' own rule
// set out of reach).
TEST_P(ContractTest, WaitsAndLocksTellNobodyWhichAccountsExist) {
  const QString wrong = u"帐号或密码错误，请重新输入！"_s;
  struct TCase {
    const char *What;
    std::function<void(TServiceLimits &)> Rule;
    QStringList Answers;  // a mark each: "wrong", "wait" or "locked"
  };
  const TCase cases[] = {
      {"locked after three",
       [](TServiceLimits &l) { l.LoginFailuresPerAddress = 3; },
       {u"wrong"_s, u"wrong"_s, u"wrong"_s, u"locked"_s, u"locked"_s}},
      {"a wait after two",
       [](TServiceLimits &l) {
         l.LoginFreeFailuresPerAddress = 2;
         // Long enough that a loaded machine's slow checks cannot outlast it.
         l.LoginDelaySeconds = l.LoginMaxDelaySeconds = 120;
       },
       {u"wrong"_s, u"wrong"_s, u"wrong"_s, u"wait"_s, u"wait"_s}},
  };
  const auto mark = [&](const QString &answer) -> QString {
    if (answer == wrong) return u"wrong"_s;
    if (answer.contains(u"秒后再试"_s)) return u"wait"_s;
    if (answer.contains(u"分钟后再试"_s)) return u"locked"_s;
    return answer;
  };
  for (const TCase &c : cases) {
    SCOPED_TRACE(c.What);
    auto b = Start(With([&](TServiceLimits &l) {
      l.LoginFreeFailuresPerAccount = 100;
      l.LoginLockSeconds = 60;
      l.GuardKeys = 16;
      c.Rule(l);
    }));
    QStringList accounts;
    for (int i = 0; i < 5; ++i) {
      accounts << u"user%1"_s.arg(i);
      AddUser(*b, accounts.back(), u"right"_s);
    }
    const std::pair<const char *, std::function<QString(int)>> callers[] = {
        {"account codes", [&](int i) { return accounts[i]; }},
        {"made-up codes", [](int i) { return u"nobody%1"_s.arg(i); }},
        {"both in turn", [&](int i) { return i % 2 ? accounts[i] : u"nobody%1"_s.arg(i); }},
    };
    for (size_t k = 0; k < std::size(callers); ++k) {
      SCOPED_TRACE(callers[k].first);
      const auto sr = [&] { return b->SrFrom(u"127.0.0.%1"_s.arg(10 + k)); };
      QStringList answers;
      for (int i = 0; i < 5; ++i) {
        QString answer;
        QByteArray att;
        const QString code = callers[k].second(i);
        EXPECT_FALSE(sr()->Login2022帐号(u"品牌"_s, code, u"guess"_s, KLocation, {}, {}, answer, att));
        answers << mark(answer);
      }
      EXPECT_EQ(answers, c.Answers);
    }
  }
}

// A try the address is held from is not counted, and so not taken back either: a made-up
// code tried after each held answer gets the address no more guesses than its rule gives,
// one free wrong password and one more that starts its wait.
TEST_P(ContractTest, TriesHeldFromAnAddressGiveItNoMoreGuesses) {
  auto b = Start(With([](TServiceLimits &l) {
    l.LoginFreeFailuresPerAccount = 100;
    l.LoginFreeFailuresPerAddress = 1;
    // Far longer than a loaded machine takes to check a password: every try after the
    // second comes within the wait.
    l.LoginDelaySeconds = l.LoginMaxDelaySeconds = 600;
  }));
  const auto sr = [&] { return b->SrFrom(u"127.0.0.2"_s); };
  QStringList answers;
  for (int i = 0; i < 20; ++i) {
    QString answer;
    QByteArray att;
    sr()->Login2022帐号(u"品牌"_s, u"nobody%1"_s.arg(i), u"guess"_s, KLocation, {}, {}, answer, att);
    answers << (answer == u"帐号或密码错误，请重新输入！"_s ? u"wrong"_s
                : answer.contains(u"秒后再试"_s)         ? u"wait"_s
                                                           : answer);
  }
  EXPECT_EQ(answers.count(u"wrong"_s), 2) << answers.join(u' ').toStdString();
  EXPECT_EQ(answers.count(u"wait"_s), 18) << answers.join(u' ').toStdString();
}

// A crowd logging in with made-up codes from two addresses is held by the addresses'
// waits like anyone, so it leaves the password turns to others: with one turn and no
// waiting for it, another user's first login is answered.
TEST_P(ContractTest, MadeUpCodesFromTwoAddressesLeaveOthersTheirLogins) {
  auto b = Start(With([](TServiceLimits &l) {
    l.LoginFreeFailuresPerAddress = 2;
    l.LoginDelaySeconds = l.LoginMaxDelaySeconds = 600;
    l.PasswordHashes = 1;
    l.PasswordHashWaitMs = 0;
  }));
  AddUser(*b, u"zhang"_s, u"right"_s);
  std::atomic<bool> stop{false};
  constexpr int KCallers = 4;
  std::atomic<int> wrongs[2] = {}, answered[KCallers] = {};
  std::vector<std::thread> crowd;
  for (int i = 0; i < KCallers; ++i)
    crowd.emplace_back([&, i] {
      RunReporting("a caller", [&] {
        const auto sr = b->SrFrom(u"127.0.0.%1"_s.arg(10 + i % 2));
        for (int n = 0; !stop; ++n) {
          QString answer;
          QByteArray att;
          sr->Login2022帐号(u"品牌"_s, u"crowd%1-%2"_s.arg(i).arg(n), u"guess"_s, KLocation, {}, {}, answer, att);
          if (answer == u"帐号或密码错误，请重新输入！"_s) ++wrongs[i % 2];
          ++answered[i];
        }
      });
    });
  // Until each address has had the wrong passwords that make it wait, then until each
  // caller has begun and ended a call since, so that none is still being checked.
  while (!(wrongs[0] >= 3 && wrongs[1] >= 3)) Sleep(10);
  std::vector<int> since;
  for (const auto &a : answered) since.push_back(a + 2);
  for (int i = 0; i < KCallers; ++i)
    while (answered[i] < since[i]) Sleep(10);
  QString answer;
  QByteArray att;
  const bool in =
      b->SrFrom(u"127.0.0.3"_s)->Login2022帐号(u"品牌"_s, u"zhang"_s, u"right"_s, KLocation, {}, {}, answer, att);
  stop = true;
  for (std::thread &t : crowd) t.join();
  EXPECT_TRUE(in) << answer.toStdString();
}

// Password hashes run a bounded number at once: with one turn and no wait, callers that
// come while it is taken are told the service is busy, and the others are checked.
TEST_P(ContractTest, PasswordChecksPastTheBoundAreToldTheServiceIsBusy) {
  auto b = Start(With([](TServiceLimits &l) {
    l.PasswordHashes = 1;
    l.PasswordHashWaitMs = 0;
  }));
  std::atomic<int> wrong{0}, busy{0};
  std::vector<std::thread> crowd;
  // Callers of machines of their own: the bound on one address's connections is no
  // part of this.
  for (int i = 0; i < 8; ++i)
    crowd.emplace_back([&, i] {
      RunReporting("a caller", [&] {
        const auto sr = b->SrFrom(u"127.0.0.%1"_s.arg(10 + i));
        for (int n = 0; n < 4; ++n) {
          QString answer;
          QByteArray att;
          sr->Login2022帐号(u"品牌"_s, u"nobody%1"_s.arg(i * 4 + n), u"wrong"_s, KLocation, {}, {}, answer, att);
          if (answer == u"帐号或密码错误，请重新输入！"_s) ++wrong;
          if (answer == u"服务正忙：同时校验或设置密码的请求过多，请稍后再试。"_s) ++busy;
        }
      });
    });
  for (std::thread &t : crowd) t.join();
  EXPECT_EQ(wrong + busy, 32);
  EXPECT_GT(wrong, 0);
  EXPECT_GT(busy, 0);
}

// An account holds a bounded number of sessions: a new login ends its oldest one, and
// no other account's.
TEST_P(ContractTest, ANewLoginEndsTheAccountsOldestSessionPastTheBound) {
  auto b = Start(With([](TServiceLimits &l) { l.SessionsPerAccount = 2; }));
  AddUser(*b, u"zhang"_s, u"right"_s);
  AddUser(*b, u"wang"_s, u"other"_s);
  const QString others = Token(*b, u"wang"_s, u"other"_s);
  QStringList tokens;
  for (int i = 0; i < 3; ++i) tokens << Token(*b, u"zhang"_s, u"right"_s);
  EXPECT_THROW(b->Sr()->QueryInstInfos(u"zhang"_s, tokens[0], KLocation), ESrFault);
  EXPECT_NO_THROW(b->Sr()->QueryInstInfos(u"zhang"_s, tokens[1], KLocation));
  EXPECT_NO_THROW(b->Sr()->QueryInstInfos(u"zhang"_s, tokens[2], KLocation));
  EXPECT_NO_THROW(b->Sr()->QueryInstInfos(u"wang"_s, others, KLocation));
}

// Whether an account exists must not show in how long a refusal takes.
TEST_P(ContractTest, AnUnknownAccountTakesAsLongAsAWrongPassword) {
  auto b = Start(With([](TServiceLimits &) {}));
  AddUser(*b, u"zhang"_s, u"right"_s);
  QString answer;
  Login(*b, u"nobody"_s, u"warm-up"_s, answer);
  std::vector<qint64> known, unknown;
  for (int i = 0; i < 3; ++i) {
    known.push_back(TimeMs([&] { EXPECT_FALSE(Login(*b, u"zhang"_s, u"wrong%1"_s.arg(i), answer)); }));
    unknown.push_back(TimeMs([&] { EXPECT_FALSE(Login(*b, u"nobody%1"_s.arg(i), u"wrong"_s, answer)); }));
    EXPECT_EQ(answer, u"帐号或密码错误，请重新输入！"_s);
  }
  EXPECT_GT(MedianMs(unknown) * 3, MedianMs(known)) << "known " << MedianMs(known) << " ms, unknown "
                                                     << MedianMs(unknown) << " ms";
}

// Password hashing and inflating uploads run without the store lock: while other callers
// make such slow calls, a quick call takes a fraction of one slow call.
TEST_P(ContractTest, SlowCallsDoNotHoldUpQuickOnes) {
  auto b = Start(With([](TServiceLimits &) {}));
  AddUser(*b, u"zhang"_s, u"right"_s);
  const QString token = Token(*b, u"zhang"_s, u"right"_s);
  ASSERT_FALSE(token.isEmpty());
  QString answer;
  ASSERT_TRUE(b->Sr()->NewInst(u"zhang"_s, token, KLocation, u"大任务"_s, true, u"新建任务"_s, SmallSchoolPayload(), answer))
      << answer.toStdString();
  // The small school with a long remark: megabytes to inflate and read on every save.
  ojson doc;
  ASSERT_TRUE(ZipAttachmentToJson(SmallSchoolPayload(), doc, answer));
  doc["SS节次起止时间标签"] = std::string(2 * 1024 * 1024, 'x');
  const QByteArray big = JsonToZipAttachment(doc);
  struct TCase {
    const char *What;
    std::function<void(const TBackend &)> Slow;
  };
  const TCase cases[] = {
      {"password check",
       [](const TBackend &s) {
         QString refusal;
         Login(s, u"zhang"_s, u"wrong"_s, refusal);
       }},
      {"upload",
       [&](const TBackend &s) {
         QString refusal;
         s.Sr()->SaveInst(u"zhang"_s, token, KLocation, u"大任务"_s, big, refusal);
       }},
  };
  for (const TCase &c : cases) {
    SCOPED_TRACE(c.What);
    std::vector<qint64> alone;
    for (int i = 0; i < 3; ++i) alone.push_back(TimeMs([&] { c.Slow(*b); }));
    const qint64 slow = MedianMs(alone);
    std::atomic<bool> stop{false};
    std::vector<std::thread> crowd;
    for (int i = 0; i < 2; ++i)
      crowd.emplace_back([&] {
        RunReporting("a slow caller", [&] {
          while (!stop) c.Slow(*b);
        });
      });
    Sleep(static_cast<int>(slow));
    std::vector<qint64> quick;
    for (int i = 0; i < 9; ++i)
      quick.push_back(TimeMs([&] { EXPECT_NO_THROW(b->Sr()->QueryInstInfos(u"zhang"_s, token, KLocation)); }));
    stop = true;
    for (std::thread &t : crowd) t.join();
    EXPECT_LT(MedianMs(quick) * 4, slow) << "quick calls took " << MedianMs(quick) << " ms, a slow one " << slow
                                         << " ms";
  }
}

// Envelopes the XML parser would hold at many times their bytes, sent without an account
// to the one operation that needs none, are refused with a fault before they are parsed,
// and the service goes on answering.
TEST_P(ContractTest, HostileEnvelopesGetAFaultWithoutAnAccount) {
  auto b = Start();
  const TEnvelopeLimits &limit = KSoapRequestLimits;
  const QByteArray op = "QueryClientIPCity";
  const QByteArray laughs = R"(<!DOCTYPE s:Envelope [<!ENTITY a "aaaaaaaaaa"><!ENTITY b "&a;&a;&a;&a;&a;&a;&a;&a;">]>)";
  struct TCase {
    const char *What;
    QByteArray Body, Says;
  };
  const TCase cases[] = {
      {"empty elements", HandEnvelope(op, QByteArray("<a/>").repeated(limit.Elements)), "元素过多"},
      {"nesting", HandEnvelope(op, QByteArray("<a>").repeated(limit.Depth) + QByteArray("</a>").repeated(limit.Depth)),
       "嵌套过深"},
      {"attributes", HandEnvelope(op, "<a" + QByteArray(" b=''").repeated(limit.Attributes) + "/>"), "属性过多"},
      {"bytes", HandEnvelope(op, QByteArray("<a/>").repeated(4 * 1024 * 1024)), "信封过大"},
      {"entities", laughs + HandEnvelope(op, "<a>&b;&b;&b;</a>"), "文档类型声明"},
  };
  const TSoapOperation &query = *FindIsrOperation(QString::fromLatin1(op));
  for (const TCase &c : cases) {
    SCOPED_TRACE(c.What);
    const TSrHttpReply r = b->Transport().Post(IsrSoapAction(query.Name), "text/xml; charset=utf-8", c.Body);
    if (GetParam() == TTransportKind::Loopback && c.Body.size() > THttpLimits().LightBodyBytes) {
      // Over HTTP its head already tells that the body is too large for the operation.
      EXPECT_EQ(r.Status, 413);
      continue;
    }
    EXPECT_EQ(r.Status, 500);
    TSoapValues results;
    QString text;
    ASSERT_EQ(DecodeSoapResponse(query, r.ContentType, r.Body, results, text), TSoapAnswer::Fault);
    EXPECT_TRUE(text.contains(QString::fromUtf8(c.Says))) << text.toStdString();
  }
  EXPECT_FALSE(b->Sr()->QueryClientIPCity().isEmpty());
}

// A copy reads and writes a stored payload: it waits for a turn as uploads and loads do.
TEST(PayloadTurns, ACopyOfAStoredTaskTakesATurn) {
  TBackend backend(TTransportKind::InProc);
  const QString user = u"chen"_s, pw = u"密码"_s;
  QString error;
  ASSERT_TRUE(backend.Admin().AddAccount(TNewAccount{user, pw, {}, 20, false}, error)) << error.toStdString();
  TSoapHttpServer server(backend.Admin());
  ASSERT_TRUE(server.Bind(u"127.0.0.1"_s, 0, error)) << error.toStdString();
  std::atomic<int> turns{0};
  server.WatchPayloadTurns([&] { ++turns; });
  std::thread serving([&] { RunReporting("the server", [&] { EXPECT_TRUE(server.Serve()); }); });
  const auto sr = [&] { return GetISr(false, {}, NewHttpSrTransport(IsrEndpoint(server.Root()))); };
  QString answer;
  EXPECT_TRUE(sr()->NewInst(user, pw, {}, u"甲"_s, true, u"新建任务"_s, SmallSchoolPayload(), answer));
  EXPECT_EQ(sr()->QueryInstInfos(user, pw, {}).size(), 1u);
  EXPECT_EQ(turns, 1);
  EXPECT_TRUE(sr()->CopyInst(user, pw, {}, u"甲"_s, u"乙"_s, answer)) << answer.toStdString();
  EXPECT_EQ(turns, 2);
  server.Stop();
  serving.join();
}

// A payload call is proven, and its task found, before it takes a turn: while the only
// turn is held, calls with a wrong password, for a made-up account or for a task that is
// not there get their own answers at once, never "busy", and take no turn.
TEST(PayloadTurns, RefusedCallsTakeNoTurn) {
  TBackend backend(TTransportKind::InProc);
  const QString user = u"chen"_s, pw = u"密码"_s;
  QString error;
  for (const QString &code : {user, u"wang"_s})
    ASSERT_TRUE(backend.Admin().AddAccount(TNewAccount{code, pw, {}, 20, false}, error)) << error.toStdString();
  THttpLimits limits;
  limits.PayloadCalls = 1;
  limits.PayloadWaitSeconds = 1;
  TSoapHttpServer server(backend.Admin(), limits);
  ASSERT_TRUE(server.Bind(u"127.0.0.1"_s, 0, error)) << error.toStdString();
  std::atomic<int> turns{0};
  std::atomic<bool> hold{false};
  std::promise<void> release;
  const std::shared_future<void> released = release.get_future().share();
  server.WatchPayloadTurns([&] {
    ++turns;
    if (hold) released.wait_for(std::chrono::seconds(20));
  });
  std::thread serving([&] { server.Serve(); });
  const auto sr = [&] { return GetISr(false, {}, NewHttpSrTransport(IsrEndpoint(server.Root()), 20000)); };
  QString answer;
  ASSERT_TRUE(sr()->NewInst(user, pw, {}, u"甲"_s, true, u"新建任务"_s, SmallSchoolPayload(), answer));
  hold = true;
  std::thread holder([&] {
    QByteArray payload;
    try {
      sr()->LoadInst(user, pw, {}, u"甲"_s, u"打开任务"_s, payload);
    } catch (const std::exception &e) {
      ADD_FAILURE() << "the load holding the turn failed: " << e.what();
    }
  });
  QElapsedTimer waited;
  waited.start();
  while (turns < 2 && waited.elapsed() < 10000) Sleep(10);
  ASSERT_EQ(turns, 2) << "waited 10 s for a load to hold the only turn";

  // What a call came to: its fault, its answer, or how it ended.
  using TOutcome = std::function<QString(ISr &)>;
  const auto answerOf = [](bool ok, const QString &text) { return ok ? u"true"_s : u"false "_s + text; };
  struct TCase {
    const char *What;
    TOutcome Call;
    QString Says;
  };
  const QByteArray task = SmallSchoolPayload();
  const TCase cases[] = {
      {"a load with a wrong password",
       [&](ISr &s) {
         QByteArray p;
         return answerOf(s.LoadInst(user, u"错"_s, {}, u"甲"_s, u"打开任务"_s, p), {});
       },
       u"帐号或密码不正确"_s},
      {"a load for a made-up account",
       [&](ISr &s) {
         QByteArray p;
         return answerOf(s.LoadInst(u"nobody"_s, u"猜"_s, {}, u"甲"_s, u"打开任务"_s, p), {});
       },
       u"帐号或密码不正确"_s},
      {"an upload for a made-up account",
       [&](ISr &s) {
         QString a;
         return answerOf(s.NewInst(u"nobody"_s, u"猜"_s, {}, u"乙"_s, true, u"新建任务"_s, task, a), a);
       },
       u"帐号或密码不正确"_s},
      {"a save with a wrong password",
       [&](ISr &s) {
         QString a;
         return answerOf(s.SaveInst(user, u"错"_s, {}, u"甲"_s, task, a), a);
       },
       u"帐号或密码不正确"_s},
      {"a load of a task that is not there",
       [&](ISr &s) {
         QByteArray p;
         return answerOf(s.LoadInst(user, pw, {}, u"无"_s, u"打开任务"_s, p), {});
       },
       u"false"_s},
      {"the latest task of an account without one",
       [&](ISr &s) {
         QString ctid, name;
         bool living = false;
         QByteArray p;
         return answerOf(s.LoadInstLatest(u"wang"_s, pw, {}, u"打开任务"_s, ctid, name, living, p), {});
       },
       u"false"_s},
      {"a save of a task that is not there",
       [&](ISr &s) {
         QString a;
         return answerOf(s.SaveInst(user, pw, {}, u"无"_s, task, a), a);
       },
       u"不存在"_s},
      {"a copy of a task that is not there",
       [&](ISr &s) {
         QString a;
         return answerOf(s.CopyInst(user, pw, {}, u"无"_s, u"丙"_s, a), a);
       },
       u"不存在"_s},
  };
  for (const TCase &c : cases) {
    SCOPED_TRACE(c.What);
    QString outcome;
    try {
      outcome = c.Call(*sr());
    } catch (const ESrFault &e) {
      outcome = e.message();
    } catch (const std::exception &e) {
      outcome = QString::fromUtf8(e.what());
    }
    EXPECT_TRUE(outcome.contains(c.Says)) << outcome.toStdString();
  }
  EXPECT_EQ(turns, 2) << "a refused call took a turn";
  hold = false;
  release.set_value();
  holder.join();
  server.Stop();
  serving.join();
}

INSTANTIATE_TEST_SUITE_P(Transports, ContractTest,
                         ::testing::Values(TTransportKind::InProc, TTransportKind::Loopback), TransportName);
