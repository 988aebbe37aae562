// zo-service: the local service as its own program; --help prints the usage.
// Passwords are read from standard input (one line), never from the command line.
#include <QCoreApplication>
#include <QDateTime>
#include <QStringList>
#include <algorithm>
#include <cstdio>
#include <iostream>
#include <limits>
#include <string>
#include <vector>

#include "common/client_key.h"
#include "service/http_server.h"
#include "service/local_service.h"
#include "service/service_store.h"
#include "service/task_check_process.h"

using namespace Qt::StringLiterals;

namespace zo_service_main {
namespace {

// Returns 1 so that a caller can report and leave in one statement, as in "return Fail(...)"; the
// value ends up as the exit status of the process. The message goes to stderr as UTF-8, which
// keeps stdout for results.
int Fail(const QString &message) {
  std::fprintf(stderr, "zo-service: %s\n", message.toUtf8().constData());
  return 1;
}

// std::getline drops the '\n' itself, so the loop mainly removes the '\r' of a line ended by
// "\r\n". Other blanks stay, as they may belong to the password. At end of input the result is an
// empty string, which is passed on to AddAccount as it is.
QString ReadSecretLine() {
  std::string line;
  std::getline(std::cin, line);
  // The bytes read are taken as UTF-8, whatever encoding the terminal uses.
  QString s = QString::fromStdString(line);
  while (s.endsWith(u'\r') || s.endsWith(u'\n')) s.chop(1);
  return s;
}

// Both bounds are inclusive. value is overwritten even when the answer is false: "abc" leaves 0
// and "70000" against a limit of 65535 leaves 70000. Callers must therefore pass a scratch
// variable and use it only after true.
bool IntOption(const QString &text, int lo, int hi, int &value) {
  bool ok = false;
  value = text.toInt(&ok);
  return ok && value >= lo && value <= hi;
}

// A setting given as "--name NUMBER"; the usage lists each with its default.
struct TIntFlag {
  QString Name;
  // Not owned: it points into variables of main, which must stay in place as long as the table is
  // used. It is read for the default in the usage and written when the option is given.
  int *Target;
  int Lo, Hi;
  QString Help;
};

// Ties each option to the address of the variable it sets, so nothing is copied and a new setting
// needs only a new row. The four loose ints stand in for values that main keeps elsewhere or must
// cast, since a row can only point to an int. The order of the rows is the order in the usage.
std::vector<TIntFlag> IntFlags(TLocalServiceOptions &o, THttpLimits &h, int &capacity, int &maxPayload,
                               int &maxInflated, int &checkBytes) {
  // Must be a reference: the rows keep addresses of its fields, and those of a local copy would
  // dangle after the return.
  TServiceLimits &l = o.Limits;
  constexpr int KDay = 86400;
  return {
      {u"--capacity"_s, &capacity, -1, 100000, u"新帐号可存的任务数，-1 不限"_s},
      {u"--sms-code-lifetime"_s, &o.SmsCodeLifetimeSeconds, 0, KDay, u"验证码有效秒数"_s},
      {u"--max-payload"_s, &maxPayload, 1024, 1 << 30, u"上传任务数据的最大字节数"_s},
      // No higher than what the program opens: a task stored past it would never open.
      {u"--max-inflated"_s, &maxInflated, 1024, static_cast<int>(KMaxInflatedPayload), u"任务数据解压后的最大字节数"_s},
      {u"--sms-resend-seconds"_s, &l.SmsResendSeconds, 0, KDay, u"同一手机号同一用途再次获取验证码的最短间隔秒数，0 不限"_s},
      {u"--sms-per-number-hour"_s, &l.SmsPerNumberPerHour, 0, 10000, u"每个手机号每小时最多获取的验证码数，0 不限"_s},
      {u"--sms-per-address-hour"_s, &l.SmsPerAddressPerHour, 0, 100000, u"每个客户端地址每小时最多获取的验证码数，0 不限"_s},
      {u"--code-failures-hour"_s, &l.CodeFailuresPerHour, 0, 10000, u"每个手机号每小时允许输错验证码的次数，再错即锁定，0 不限"_s},
      {u"--code-lock-seconds"_s, &l.CodeLockSeconds, 1, 7 * KDay, u"手机号因验证码错误过多而锁定的秒数"_s},
      {u"--login-free-failures-account"_s, &l.LoginFreeFailuresPerAccount, 0, 10000,
       u"每个帐号在计数时段内不须等待即可输错密码的次数"_s},
      {u"--login-free-failures-address"_s, &l.LoginFreeFailuresPerAddress, 0, 100000,
       u"每个客户端地址在计数时段内不须等待即可输错密码的次数"_s},
      {u"--login-delay-seconds"_s, &l.LoginDelaySeconds, 0, 3600, u"超出不须等待的次数后每次尝试前须等待的秒数，每错一次加倍，0 不延时"_s},
      {u"--login-max-delay-seconds"_s, &l.LoginMaxDelaySeconds, 0, KDay, u"延时的最长秒数"_s},
      {u"--login-failures-account"_s, &l.LoginFailuresPerAccount, 0, 100000, u"每个帐号在计数时段内允许输错密码的次数，再错即锁定，0 不限"_s},
      {u"--login-failures-address"_s, &l.LoginFailuresPerAddress, 0, 100000, u"每个客户端地址在计数时段内允许输错密码的次数，再错即锁定，0 不限"_s},
      {u"--login-window-seconds"_s, &l.LoginWindowSeconds, 1, 7 * KDay, u"密码错误的计数时段秒数"_s},
      {u"--login-lock-seconds"_s, &l.LoginLockSeconds, 1, 7 * KDay, u"帐号或地址因密码错误过多而锁定的秒数"_s},
      {u"--outbox-keep-seconds"_s, &l.OutboxKeepSeconds, 0, 365 * KDay, u"短信在发件箱中保留的秒数，0 不限"_s},
      {u"--outbox-max"_s, &l.OutboxMaxMessages, 0, 10000000, u"发件箱最多保留的短信条数，满时不再发送新的验证码，0 不限"_s},
      {u"--password-hashes"_s, &l.PasswordHashes, 0, 1024, u"同时校验或设置的密码数，更多的稍候或被告知服务正忙，0 不限"_s},
      {u"--password-hash-wait-ms"_s, &l.PasswordHashWaitMs, 0, 60000, u"校验或设置密码最多等待的毫秒数"_s},
      {u"--sessions-per-account"_s, &l.SessionsPerAccount, 0, 100000, u"每个帐号同时保持的登录数，再登录即结束最早的，0 不限"_s},
      {u"--guard-keys"_s, &l.GuardKeys, 16, 1000000,
       u"防猜测、防滥发的每项计数分别记住的手机号或地址等的个数；其余的及不存在的帐号在 %1 倍于此数的槽位中"
       u"按密钥散列合并计数，只会更严，不会不计"_s.arg(KGuardSlotsPerKey)},
      {u"--task-check-bytes"_s, &checkBytes, 16 << 20, std::numeric_limits<int>::max(),
       u"检查上传的任务（解压并像程序那样读入）时最多可用的内存字节数；检查一次一个，各在单独的进程中进行，超出即拒绝该任务"_s},
      {u"--task-check-seconds"_s, &o.TaskCheckSeconds, 1, 3600, u"检查一个上传的任务最多可用的秒数，超出即拒绝该任务"_s},
      {u"--task-check-wait-ms"_s, &l.TaskCheckWaitMs, 0, 600000, u"上传的任务等候检查的最多毫秒数，更多的被告知服务正忙"_s},
      {u"--header-seconds"_s, &h.HeaderSeconds, 1, 3600, u"请求行和请求头须在此秒数内收齐"_s},
      {u"--body-seconds"_s, &h.BodySeconds, 1, 3600, u"未设最低传输速度时，请求体须在此秒数内收齐"_s},
      {u"--answer-seconds"_s, &h.AnswerSeconds, 1, 3600, u"未设最低传输速度时，客户端须在此秒数内收完一个应答"_s},
      {u"--idle-seconds"_s, &h.IdleSeconds, 1, 3600, u"连接无数据往来即断开的秒数"_s},
      {u"--max-headers"_s, &h.MaxHeaders, 8, 10000, u"一个请求最多的请求头字段数"_s},
      {u"--max-header-bytes"_s, &h.MaxHeaderBytes, 1024, 1 << 20, u"请求行和请求头合计的最大字节数"_s},
      {u"--grace-seconds"_s, &h.GraceSeconds, 0, 3600,
       u"连接开始后此秒数内不计最低传输速度；连接满时，未证明调用者的请求过了此秒数才给新连接让位"_s},
      {u"--min-bytes-per-second"_s, &h.MinBytesPerSecond, 0, 1 << 30,
       u"过了宽限秒数，请求头、请求体和应答每秒至少须传送的字节数，否则断开（不论大小），0 不限；"
       u"连接上的下一个请求要等客户端收走前一个应答才处理；每个应答各自从开始时计时，"
       u"最多占用工作线程和连接宽限秒数加按最低速度发完它自己的字节（连同开始时前一个应答未发完的）的时间，"
       u"不论连接是否已满，之前的应答被提前收走也不为它多留时间"_s},
      {u"--connections-per-address"_s, &h.ConnectionsPerAddress, 0, 100000, u"每个客户端地址同时可占的连接数，0 不限"_s},
      {u"--connections"_s, &h.Connections, 16, 100000,
       u"同时保持的连接数。满时依次让位给新连接：已答完的、两次请求之间空闲最久的、"
       u"过了宽限秒数仍未证明调用者（请求头未收齐，或上传的信封未证明帐号前的请求体，"
       u"或所在地址连接数已满而等候的新连接）且连接最早的，让位的连接随即关闭；"
       u"满时每个应答后即断开连接，不再保留给下一个请求；"
       u"宽限中的请求、已收齐的请求或客户端正在收取的应答占满时新连接在系统队列中等候，"
       u"只剩已证明调用者的上传时拒绝新连接"_s},
      {u"--workers"_s, &h.Workers, 1, 4096, u"同时处理的请求数"_s},
      {u"--prompt-workers"_s, &h.PromptWorkers, 0, 4096, u"其中只处理随请求头一并收齐的请求的个数"_s},
      {u"--light-body-bytes"_s, &h.LightBodyBytes, 1024, 1 << 30, u"不传送任务数据的请求的请求体最大字节数"_s},
      {u"--body-bytes"_s, &h.BodyBytes, 1024, 1 << 30,
       u"同时读入的请求体（各自的前 64 KiB 除外）与应答所带任务数据合计的最大字节数，不少于最大的请求体；"
       u"未证实身份的请求体合计至多占八分之一；无余量时稍候或被告知服务正忙"_s},
      {u"--backlog"_s, &h.Backlog, 128, 65535, u"系统为尚未接收的连接保留的队列长度"_s},
      {u"--payload-calls"_s, &h.PayloadCalls, 1, 1024, u"同时处理的传送任务数据的请求数（新建、保存、打开、复制任务），更多的稍候或被告知服务正忙"_s},
      {u"--payload-wait-seconds"_s, &h.PayloadWaitSeconds, 0, 3600, u"传送任务数据的请求最多等待的秒数"_s},
  };
}

// Prints what each Target holds at the moment of the call as the default, so it has to run before
// the command line changes any of them.
QString Usage(const std::vector<TIntFlag> &flags) {
  QString u = u"用法：\n"
              u"  zo-service --data 文件夹 [--listen 127.0.0.1:端口] [设置…]\n"
              u"      在本机回环地址上提供服务（默认 127.0.0.1:8023）。\n"
              u"  zo-service --data 文件夹 --add-user 帐号 [--mobile 手机号] [--capacity 个数] [--force-submit-mp]\n"
              u"      新建帐号；密码从标准输入读一行。\n"
              u"  zo-service --data 文件夹 --count-accounts\n"
              u"      打印帐号个数。\n"
              u"  zo-service --data 文件夹 --outbox 手机号\n"
              u"      打印发件箱中等待发给此手机号的短信（验证码、临时密码），最早的在前。\n"
              u"      本服务不发送真正的短信：这些短信只留在服务数据文件夹的发件箱里，由管理员转告用户。\n"
              u"  zo-service %1 字节数 解压上限 秒数 服务进程号\n"
              u"      （服务内部使用）检查从标准输入读入的一份上传的任务数据。\n"
              u"  zo-service --help\n"
              u"      打印本说明。\n"
              u"设置（括号内为默认值）：\n"_s.arg(QString::fromLatin1(KTaskCheckFlag));
  // The first arg call fills %1 and %2 together and the second puts the number into the lowest
  // marker left, which is %3. A help text must therefore contain no marker of its own by then; the
  // row for --guard-keys fills its %1 beforehand.
  for (const TIntFlag &f : flags) u += u"  %1 数值\t%2（%3）\n"_s.arg(f.Name, f.Help).arg(*f.Target);
  return u;
}

// An empty outbox is a normal result with exit status 0; only a malformed number is a failure. The
// times are printed in the local time zone.
int PrintOutbox(TLocalService &service, const QString &mobile) {
  if (!IsMobileNumber(mobile)) return Fail(u"手机号“%1”格式不正确。"_s.arg(mobile));
  const std::vector<TSmsMessage> messages = service.Outbox(mobile);
  if (messages.empty()) {
    std::printf("%s\n", u"发件箱中没有等待发给 %1 的短信。"_s.arg(mobile).toUtf8().constData());
    return 0;
  }
  for (const TSmsMessage &m : messages)
    std::printf("%s  %s\n",
                QDateTime::fromSecsSinceEpoch(m.Created).toString(u"yyyy-MM-dd HH:mm:ss"_s).toUtf8().constData(),
                m.Text.toUtf8().constData());
  return 0;
}

}  // namespace
}  // namespace zo_service_main

// Runs in one of several modes. The internal task check is picked out first and never opens the
// data folder here. Otherwise the whole command line is read, then help is printed, or one
// administrative action is done, or the server runs until it stops. If several actions are given,
// the first tested wins: adding an account, then counting, then the outbox.
int main(int argc, char **argv) {
  using namespace zo_service_main;
  QCoreApplication app(argc, argv);
  const QStringList args = app.arguments().mid(1);
  QString data, listen = u"127.0.0.1:8023"_s, addUser, mobile, outbox;
  bool countAccounts = false, forceSubmit = false, help = false;
  int capacity = 20;
  TLocalServiceOptions options;
  options.ClientKey = DefaultClientKey();
  THttpLimits http;
  // These ints start from the defaults in options, so the usage shows the real defaults and an
  // option not given writes the same value back further down.
  int maxPayload = static_cast<int>(options.MaxAttachmentBytes);
  int maxInflated = static_cast<int>(options.MaxInflatedBytes);
  int checkBytes = static_cast<int>(options.TaskCheckBytes);
  const std::vector<TIntFlag> flags = IntFlags(options, http, capacity, maxPayload, maxInflated, checkBytes);
  // Recognised only as the first argument and followed by plain numbers, which the option loop
  // below would reject.
  if (!args.isEmpty() && args[0] == QString::fromLatin1(KTaskCheckFlag)) {
    bool ok[4] = {};
    // value() gives an empty string for a missing argument, which fails to convert, so a short
    // command line ends in the message below and not in an out-of-range access.
    const qint64 memory = args.value(1).toLongLong(&ok[0]), inflated = args.value(2).toLongLong(&ok[1]);
    const int seconds = args.value(3).toInt(&ok[2]);
    const qint64 service = args.value(4).toLongLong(&ok[3]);
    // Five arguments are the flag itself and its four numbers. A memory figure of 0 is let
    // through, while the other three must be positive.
    if (args.size() != 5 || !(ok[0] && ok[1] && ok[2] && ok[3]) || memory < 0 || inflated <= 0 ||
        inflated > KMaxInflatedPayload || seconds <= 0 || service <= 0)
      return Fail(u"%1 需要内存字节数、解压上限、秒数和服务的进程号四个数。"_s.arg(QString::fromLatin1(KTaskCheckFlag)));
    // std::_Exit neither flushes stdio nor runs destructors, so whatever is buffered so far has to
    // be written out first.
    std::fflush(stdout);
    std::_Exit(RunTaskCheck(memory, inflated, seconds, service));
  }
  // Built before the loop, which overwrites the defaults it quotes.
  const QString usage = Usage(flags);
  for (int i = 0; i < args.size(); ++i) {
    const QString &a = args[i];
    const bool hasValue = i + 1 < args.size();
    auto flag = std::find_if(flags.begin(), flags.end(), [&](const TIntFlag &f) { return f.Name == a; });
    int n = 0;
    // The number goes through n so that a refused value never reaches the setting. "--workers 8"
    // stores 8 and steps past the value; "--workers 0" falls to the next branch and is refused, as
    // the range is 1 to 4096, and so does a missing value. When an option is repeated, the last
    // one counts.
    if (flag != flags.end() && hasValue && IntOption(args[i + 1], flag->Lo, flag->Hi, n)) *flag->Target = n, ++i;
    else if (flag != flags.end())
      return Fail(u"%1 需要 %2 到 %3 之间的整数。"_s.arg(a).arg(flag->Lo).arg(flag->Hi));
    else if (a == u"--data"_s && hasValue) data = args[++i];
    else if (a == u"--listen"_s && hasValue) listen = args[++i];
    else if (a == u"--add-user"_s && hasValue) addUser = args[++i];
    else if (a == u"--mobile"_s && hasValue) mobile = args[++i];
    else if (a == u"--outbox"_s && hasValue) outbox = args[++i];
    else if (a == u"--force-submit-mp"_s) forceSubmit = true;
    else if (a == u"--count-accounts"_s) countAccounts = true;
    else if (a == u"--help"_s || a == u"-h"_s) help = true;
    else return Fail(u"不认识的参数或缺少取值：%1（用 --help 查看用法）"_s.arg(a));
  }
  // Tested after the loop, so an unknown option still fails beside --help, but before --data is
  // required.
  if (help) {
    std::printf("%s", usage.toUtf8().constData());
    return 0;
  }
  if (data.isEmpty()) return Fail(u"请用 --data 指定服务数据文件夹（用 --help 查看用法）。"_s);
  options.DataFolder = data;
  // The ints set by the options go back into options here, which must happen before the service is
  // constructed from it.
  options.MaxAttachmentBytes = maxPayload;
  options.MaxInflatedBytes = maxInflated;
  options.TaskCheckBytes = checkBytes;
  // With a program path set, CheckPayload has an upload checked in a separate process instead of
  // inside the service; the path is this same executable.
  options.TaskCheckProgram = QCoreApplication::applicationFilePath();
  try {
    TLocalService service(options);
    if (!addUser.isEmpty()) {
      // Read only in this mode, so that the others never wait on standard input.
      const QString password = ReadSecretLine();
      QString error;
      if (!service.AddAccount(TNewAccount{addUser, password, mobile, capacity, forceSubmit}, error)) return Fail(error);
      std::printf("%s\n", u"帐号“%1”已创建。"_s.arg(addUser).toUtf8().constData());
      return 0;
    }
    if (countAccounts) {
      std::printf("%d\n", service.AccountCount());
      return 0;
    }
    if (!outbox.isEmpty()) return PrintOutbox(service, outbox);
    const qsizetype colon = listen.lastIndexOf(u':');
    int port = 0;
    if (colon <= 0 || !IntOption(listen.mid(colon + 1), 0, 65535, port))
      return Fail(u"--listen 应为 地址:端口，如 127.0.0.1:8023。"_s);
    TSoapHttpServer server(service, http);
    QString error;
    if (!server.Bind(listen.left(colon), port, error)) return Fail(error);
    std::printf("zo-service listening on %s\n", server.Root().toUtf8().constData());
    // Stdout is usually buffered in full when it is a pipe or a file, and Serve keeps control from
    // here on, so without the flush a program waiting for this line might not see it.
    std::fflush(stdout);
    return server.Serve() ? 0 : Fail(u"服务意外停止。"_s);
  } catch (const EZoFault &e) {
    return Fail(e.message());
  }
}
