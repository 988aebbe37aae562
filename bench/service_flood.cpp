// Floods a zo-service as hostile callers would and prints what it cost the service: its
// peak memory (VmHWM), the cores it used, the growth of its database, and how long
// another account's calls took meanwhile.
//   service_flood ZO_SERVICE FLOOD [SECONDS] [SETTING…]
// The service runs over a fresh data folder; SETTINGs go to it ("--password-hashes 4").
// FLOOD:
//   copy    a task padded with empty deflate blocks (64 MB, inflating to what the small
//           school's text takes) is uploaded, or, when that is refused, stored as an
//           earlier version took it in; 4 clients copy it for SECONDS (30).
//   copy16  the same, padded to 16 MB.
//   copyreal a real task of 12 MB inflated (a long remark of random letters), copied
//           by 4 clients for SECONDS into an account without a capacity.
//   hashes  16 clients send wrong passwords for random accounts, each call from another
//           loopback address, for SECONDS (20); the other account logs in now and then.
//   outbox  a user asks for a code, then 16 clients ask for 10,100 codes for other
//           numbers from rotating addresses; is the user's code still waiting?
//   owner   the owner logs in, strangers send 4 wrong passwords from other addresses,
//           and the owner's program makes 6 task calls with the password.
#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <algorithm>
#include <atomic>
#include <cstdio>
#include <functional>
#include <mutex>
#include <nlohmann/json.hpp>
#include <thread>
#include <unistd.h>
#include <vector>

#include "bench/from_address_transport.h"
#include "model/task_payload.h"
#include "service/service_store.h"
#include "service/soap_message.h"

using namespace Qt::StringLiterals;

namespace {

const QString KLocation = u"flood"_s;

void Say(const QString &line) {
  std::printf("%s\n", line.toUtf8().constData());
  std::fflush(stdout);
}

// One call from a loopback address: "" when answered, else the fault or what failed;
// the answer's values in results.
QString Call(int port, const QString &address, const QString &operation, TSoapValues args,
             TSoapValues *results = nullptr) {
  const TSoapOperation &op = *FindIsrOperation(operation);
  const TSoapHttpBody request = EncodeSoapRequest(op, args);
  TSrHttpReply reply;
  try {
    reply = TFromAddressTransport(port, address.toStdString()).Post(IsrSoapAction(operation), request.ContentType,
                                                                   request.Body);
  } catch (const std::exception &e) {
    return QString::fromUtf8(e.what());
  }
  if (reply.Status == 503) return u"HTTP 503 "_s + QString::fromUtf8(reply.Body.left(200));
  TSoapValues answer;
  QString text;
  const TSoapAnswer a = DecodeSoapResponse(op, reply.ContentType, reply.Body, answer, text);
  if (results) *results = answer;
  return a == TSoapAnswer::Ok ? QString() : text;
}

// The values a call sends: the caller's account and password, and more.
TSoapValues Who(const QString &user, const QString &pw, std::map<QString, TSoapValue> more = {}) {
  TSoapValues v;
  v.Set(u"UserCode"_s, user);
  v.Set(u"PW"_s, pw);
  v.Set(u"CIPC"_s, KLocation);
  v.Values.merge(more);
  return v;
}

// The refusal of an account login: "" when it was taken.
QString Login(int port, const QString &address, const QString &user, const QString &pw) {
  TSoapValues r;
  const QString fault = Call(port, address, u"Login2022帐号"_s, Who(user, pw, {{u"BrandName"_s, QString()}}), &r);
  return !fault.isEmpty() ? fault : r.Bool(u"return"_s) ? QString() : r.Text(u"Answer"_s);
}

// One value of /proc/PID/status ("VmHWM", "Threads"), as its number.
qint64 StatusValue(qint64 pid, const char *key) {
  QFile f(u"/proc/%1/status"_s.arg(pid));
  if (!f.open(QIODevice::ReadOnly)) return -1;
  for (const QByteArray &line : f.readAll().split('\n'))
    if (line.startsWith(QByteArray(QByteArray(key) + ':'))) return line.mid(qstrlen(key) + 1).trimmed().split(' ').value(0).toLongLong();
  return -1;
}

// The CPU time the process has taken, in seconds.
double CpuSeconds(qint64 pid) {
  QFile f(u"/proc/%1/stat"_s.arg(pid));
  if (!f.open(QIODevice::ReadOnly)) return 0;
  const QByteArray stat = f.readAll();
  const QList<QByteArray> fields = stat.mid(stat.lastIndexOf(')') + 2).split(' ');
  return static_cast<double>(fields.value(11).toLongLong() + fields.value(12).toLongLong()) / sysconf(_SC_CLK_TCK);
}

class TService {
public:
  // floodCapacity: the tasks the flooding account may store (-1: any number).
  TService(const QString &exe, const QStringList &settings, int floodCapacity) : FExe(exe) {
    AddUser(u"flood"_s, u"flood-pw"_s, {}, floodCapacity);
    AddUser(u"other"_s, u"other-pw"_s, {});
    AddUser(u"zhang"_s, u"zhang-pw"_s, u"13800138000"_s);
    FServer.start(exe, QStringList{u"--data"_s, Data(), u"--listen"_s, u"127.0.0.1:0"_s} + settings);
    QByteArray line;
    while (!line.contains('\n') && FServer.waitForReadyRead(20000)) line += FServer.readAllStandardOutput();
    const QRegularExpressionMatch m = QRegularExpression(u":(\\d+)\\s*$"_s).match(QString::fromUtf8(line).trimmed());
    if (!m.hasMatch()) throw std::runtime_error("zo-service did not start: " + FServer.readAllStandardError().toStdString());
    FPort = m.captured(1).toInt();
  }
  ~TService() {
    FServer.kill();
    FServer.waitForFinished(5000);
  }
  QString Data() const { return FDir.path(); }
  qint64 Pid() const { return FServer.processId(); }
  int Port() const { return FPort; }
  qint64 DatabaseBytes() const {
    qint64 n = 0;
    for (const QFileInfo &f : QDir(Data()).entryInfoList({u"service.sqlite3*"_s}, QDir::Files)) n += f.size();
    return n;
  }
  QString Outbox(const QString &mobile) const {
    QProcess p;
    p.start(FExe, {u"--data"_s, Data(), u"--outbox"_s, mobile});
    p.waitForFinished(30000);
    return QString::fromUtf8(p.readAllStandardOutput());
  }

private:
  void AddUser(const QString &code, const QString &pw, const QString &mobile, int capacity = 20) {
    QProcess p;
    QStringList args{u"--data"_s, Data(), u"--add-user"_s, code, u"--capacity"_s, QString::number(capacity)};
    if (!mobile.isEmpty()) args << u"--mobile"_s << mobile;
    p.start(FExe, args);
    p.waitForStarted();
    p.write(pw.toUtf8() + '\n');
    p.closeWriteChannel();
    p.waitForFinished(30000);
  }
  QString FExe;
  QTemporaryDir FDir;
  QProcess FServer;
  int FPort = 0;
};

// The other account's listings, one every 100 ms from 127.0.0.1 with its password (its
// first login proves it, so no listing hashes it again), while the flood runs.
class TBystander {
public:
  explicit TBystander(const TService &s) : FService(s) {
    if (!Login(s.Port(), u"127.0.0.1"_s, u"other"_s, u"other-pw"_s).isEmpty())
      throw std::runtime_error("the bystander's login was refused");
    FThread = std::thread([this] {
      while (!FStop) {
        QElapsedTimer t;
        t.start();
        const bool ok = Call(FService.Port(), u"127.0.0.1"_s, u"QueryInstInfos"_s, Who(u"other"_s, u"other-pw"_s)).isEmpty();
        const qint64 ms = t.elapsed();
        {
          std::lock_guard<std::mutex> g(FLock);
          FTimes.push_back(ms);
          FFailed += ok ? 0 : 1;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
      }
    });
  }
  ~TBystander() { Stop(); }
  void Stop() {
    FStop = true;
    if (FThread.joinable()) FThread.join();
  }
  QString Summary() {
    Stop();
    std::vector<qint64> t = FTimes;
    std::sort(t.begin(), t.end());
    if (t.empty()) return u"no listing"_s;
    return u"another account's listings: %1, median %2 ms, slowest %3 ms, failed %4"_s.arg(t.size())
        .arg(t[t.size() / 2])
        .arg(t.back())
        .arg(FFailed);
  }

private:
  const TService &FService;
  std::atomic<bool> FStop{false};
  std::mutex FLock;
  std::vector<qint64> FTimes;
  int FFailed = 0;
  std::thread FThread;
};

// Runs work on n threads until it returns false or seconds pass.
void Crowd(int n, double seconds, const std::function<bool(int thread)> &work) {
  QElapsedTimer t;
  t.start();
  std::vector<std::thread> threads;
  for (int i = 0; i < n; ++i)
    threads.emplace_back([&, i] {
      while (t.elapsed() < seconds * 1000 && work(i)) {
      }
    });
  for (std::thread &th : threads) th.join();
}

// A loopback address per number, 127.a.b.c from 127.2.0.1 on.
QString Address(int n) { return u"127.%1.%2.%3"_s.arg(2 + n / 62500).arg(n / 250 % 250).arg(1 + n % 250); }

QByteArray SmallSchoolPayload() {
  QFile f(QString::fromUtf8(ZO_ENGINE_FIXTURES) + u"/small_school_2w.json"_s);
  if (!f.open(QIODevice::ReadOnly)) throw std::runtime_error("fixture missing");
  return JsonToZipAttachment(nlohmann::ordered_json::parse(f.readAll().toStdString()));
}

// The small school with a remark of random letters: a task of megabytes that does not
// compress much, as a real one of that size.
QByteArray LargeSchoolPayload(int megabytes) {
  nlohmann::ordered_json jo;
  QString error;
  ZipAttachmentToJson(SmallSchoolPayload(), jo, error);
  std::string remark(static_cast<size_t>(megabytes) * 1024 * 1024 / 2, 'a');
  uint32_t x = 2463534242u;
  for (char &ch : remark) {
    x ^= x << 13, x ^= x >> 17, x ^= x << 5;
    ch = static_cast<char>('a' + x % 26);
  }
  jo["SS节次起止时间标签"] = remark;
  return JsonToZipAttachment(jo);
}

// megabytes > 0: the small school padded to that size; < 0: a real task of -megabytes
// inflated.
void FloodCopies(TService &s, double seconds, int megabytes) {
  const QByteArray school = SmallSchoolPayload();
  QByteArray text;
  QString error;
  const int blocks = (megabytes * 1024 * 1024 - 64 * 1024) / 5;
  const QByteArray padded = megabytes < 0 ? LargeSchoolPayload(-megabytes)
                                          : school.left(2) + QByteArray("\0\0\0\xFF\xFF", 5).repeated(blocks) + school.mid(2);
  InflatePayload(padded, text, error);

  Say(u"payload %1 bytes, inflating to %2"_s.arg(padded.size()).arg(text.size()));
  TSoapValues r;
  const QString fault = Call(s.Port(), u"127.0.0.2"_s, u"NewInst"_s,
                             Who(u"flood"_s, u"flood-pw"_s,
                                 {{u"InstName"_s, u"垫"_s}, {u"Living"_s, true}, {u"Purpose"_s, u"新建任务"_s},
                                  {u"Attachment"_s, TSoapAttachment{padded}}}),
                             &r);
  const bool taken = fault.isEmpty() && r.Bool(u"return"_s);
  Say(taken ? u"NewInst took it"_s : u"NewInst refused it: "_s + QString(fault + r.Text(u"Answer"_s)).left(120));
  if (!taken) {  // as an earlier version took it in
    TServiceStore store(s.Data());
    TTaskRow t;
    t.Id = u"earlier"_s;
    t.Code = u"flood"_s;
    t.Name = u"垫"_s;
    t.Ctid = u"20200101000000"_s;
    t.LastPostMs = QDateTime::currentMSecsSinceEpoch();
    t.Living = true;
    store.InsertTask(t, t.Name, padded);
  }
  const qint64 before = s.DatabaseBytes();
  const double cpu = CpuSeconds(s.Pid());
  TBystander bystander(s);
  std::atomic<int> copied{0}, refused{0}, failed{0};
  std::mutex lastLock;
  QString last;
  Crowd(4, seconds, [&](int i) {
    TSoapValues r;
    QString a = Call(s.Port(), u"127.0.0.%1"_s.arg(3 + i), u"CopyInst"_s,
                     Who(u"flood"_s, u"flood-pw"_s, {{u"InstName"_s, u"垫"_s}, {u"NewName"_s, u"副本"_s}}), &r);
    if (!a.isEmpty()) ++failed;
    else if (r.Bool(u"return"_s)) ++copied;
    else ++refused;
    std::lock_guard<std::mutex> g(lastLock);
    last = a.isEmpty() ? r.Text(u"Answer"_s) : a;
    return true;
  });
  Say(u"copies: %1 stored, %2 refused, %3 failed; last answer: %4"_s.arg(copied).arg(refused).arg(failed).arg(last.left(120)));
  Say(bystander.Summary());
  Say(u"database grew by %1 MB; the service took %2 s of CPU"_s.arg((s.DatabaseBytes() - before) / 1e6, 0, 'f', 1)
          .arg(CpuSeconds(s.Pid()) - cpu, 0, 'f', 1));
}

void FloodHashes(TService &s, double seconds) {
  TBystander bystander(s);
  std::atomic<int> wrong{0}, busy{0}, other{0}, calls{0}, otherRefused{0};
  std::atomic<qint64> mostThreads{0};
  const double cpu = CpuSeconds(s.Pid());
  QElapsedTimer clock;
  clock.start();
  std::vector<qint64> logins;  // the other account's own logins meanwhile, ms
  std::thread loginner([&] {
    while (clock.elapsed() < seconds * 1000) {
      std::this_thread::sleep_for(std::chrono::milliseconds(2000));
      QElapsedTimer t;
      t.start();
      const QString refusal = Login(s.Port(), u"127.0.0.1"_s, u"other"_s, u"other-pw"_s);
      logins.push_back(t.elapsed());
      if (!refusal.isEmpty()) ++otherRefused;
    }
  });
  Crowd(16, seconds, [&](int) {
    const int n = calls++;
    const QString a = Login(s.Port(), Address(n), u"x%1"_s.arg(QDateTime::currentMSecsSinceEpoch() * 100 + n % 100),
                            u"guess"_s);
    (a.contains(u"服务正忙"_s) ? busy : a.contains(u"错误"_s) ? wrong : other)++;
    mostThreads = std::max<qint64>(mostThreads, StatusValue(s.Pid(), "Threads"));
    return true;
  });
  loginner.join();
  const double used = CpuSeconds(s.Pid()) - cpu;
  Say(u"guesses: %1 checked wrong, %2 told busy, %3 other answers"_s.arg(wrong).arg(busy).arg(other));
  Say(u"the service used %1 cores on average; at most %2 threads"_s.arg(used / (clock.elapsed() / 1000.0), 0, 'f', 2)
          .arg(mostThreads));
  std::sort(logins.begin(), logins.end());
  if (!logins.empty())
    Say(u"the other account's own logins: %1, median %2 ms, slowest %3 ms, refused %4"_s.arg(logins.size())
            .arg(logins[logins.size() / 2])
            .arg(logins.back())
            .arg(otherRefused));
  Say(bystander.Summary());
}

// The refusal of a code request: "" when the code was sent.
QString SendCode(const TService &s, const QString &address, const QString &mobile) {
  TSoapValues v, r;
  v.Set(u"BrandName"_s, QString());
  v.Set(u"MP"_s, mobile);
  v.Set(u"Purpose"_s, u"手机直登"_s);
  v.Set(u"Note"_s, QString());
  const QString fault = Call(s.Port(), address, u"TrySendDuanxin_VerificationCode"_s, v, &r);
  return !fault.isEmpty() ? fault : r.Bool(u"return"_s) ? QString() : u"false"_s;
}

void FloodOutbox(TService &s) {
  const QString mine = u"13800138000"_s;
  if (!SendCode(s, u"127.0.0.2"_s, mine).isEmpty()) throw std::runtime_error("the user's code was refused");
  const QString code = QRegularExpression(u"[0-9]{6}"_s).match(s.Outbox(mine)).captured(0);
  Say(u"the user's code %1 waits in the outbox"_s.arg(code));
  TBystander bystander(s);
  std::atomic<int> next{0}, sent{0}, full{0}, other{0};
  std::mutex lastLock;
  QString last;
  QElapsedTimer t;
  t.start();
  std::vector<int> asked(16, 0);  // codes each thread asked for
  Crowd(16, 600, [&](int i) {
    const int n = next++;
    if (n >= 10100) return false;
    // Each address asks for as many codes as it may; no two threads share one.
    const int k = asked[i]++;
    const QString a = SendCode(s, Address(i * 10000 + k / 20), u"139%1"_s.arg(n, 8, 10, QChar(u'0')));
    (a.isEmpty() ? sent : a.contains(u"发件箱已满"_s) ? full : other)++;
    if (!a.isEmpty()) {
      std::lock_guard<std::mutex> g(lastLock);
      last = a;
    }
    return true;
  });
  Say(u"codes for other numbers: %1 sent, %2 refused as the outbox is full, %3 other answers, in %4 s; the last "
      u"refusal: %5"_s.arg(sent)
          .arg(full)
          .arg(other)
          .arg(t.elapsed() / 1000.0, 0, 'f', 1)
          .arg(last.left(120)));
  Say(s.Outbox(mine).contains(code) ? u"the user's code still waits in the outbox"_s
                                    : u"the user's code is GONE from the outbox"_s);
  Say(bystander.Summary());
}

void FloodOwner(TService &s) {
  const QString owner = u"127.0.0.2"_s;
  if (!Login(s.Port(), owner, u"zhang"_s, u"zhang-pw"_s).isEmpty())
    throw std::runtime_error("the owner's login was refused");
  for (int i = 0; i < 4; ++i)
    Say(u"a stranger's wrong password: "_s + Login(s.Port(), u"127.0.0.%1"_s.arg(10 + i), u"zhang"_s, u"guess%1"_s.arg(i)));
  int answered = 0;
  for (int i = 0; i < 6; ++i) {
    const QString fault = Call(s.Port(), owner, u"QueryInstInfos"_s, Who(u"zhang"_s, u"zhang-pw"_s));
    if (fault.isEmpty()) ++answered;
    else Say(u"the owner's call refused: "_s + fault);
  }
  Say(u"the owner's task calls: %1 of 6 answered"_s.arg(answered));
  const QString stranger = Login(s.Port(), u"127.0.0.20"_s, u"zhang"_s, u"zhang-pw"_s);
  Say(u"the right password from a stranger's address: "_s + (stranger.isEmpty() ? u"taken"_s : stranger));
}

}  // namespace

int main(int argc, char **argv) {
  QCoreApplication app(argc, argv);
  const QStringList args = app.arguments().mid(1);
  if (args.size() < 2) {
    Say(u"usage: service_flood ZO_SERVICE copy|copy16|copyreal|hashes|outbox|owner [SECONDS] [SETTING…]"_s);
    return 2;
  }
  bool numeric = false;
  const double seconds = args.value(2).toDouble(&numeric);
  const QStringList settings = args.mid(numeric ? 3 : 2);
  try {
    const QString flood = args[1];
    TService s(args[0], settings, flood == u"copyreal"_s ? -1 : 20);
    if (flood == u"copy"_s) FloodCopies(s, numeric ? seconds : 30, 64);
    else if (flood == u"copy16"_s) FloodCopies(s, numeric ? seconds : 30, 16);
    else if (flood == u"copyreal"_s) FloodCopies(s, numeric ? seconds : 30, -12);
    else if (flood == u"hashes"_s) FloodHashes(s, numeric ? seconds : 20);
    else if (flood == u"outbox"_s) FloodOutbox(s);
    else if (flood == u"owner"_s) FloodOwner(s);
    else throw std::runtime_error("unknown flood");
    Say(u"the service's peak memory (VmHWM): %1 MB"_s.arg(StatusValue(s.Pid(), "VmHWM") / 1024.0, 0, 'f', 1));
  } catch (const std::exception &e) {
    Say(u"service_flood: "_s + QString::fromUtf8(e.what()));
    return 1;
  }
  return 0;
}
