#include "service/task_check_process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/mman.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QElapsedTimer>
#include <QFile>
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <new>
#include <string>
#include <vector>

#include "engine/core_startup.h"
#include "service/task_load_check.h"

using namespace Qt::StringLiterals;

namespace task_check_process {
namespace {

// Exit codes of the checking process beside 0 (taken), apart from those a failing
// program ends with on its own (1, 2, a sanitizer's report).
constexpr int KRefused = 10;  // with the message
constexpr int KOutOfMemory = 11;
constexpr int KCouldNotCheck = 12;
// What the parent keeps of the checking process's message.
constexpr qsizetype KMaxMessage = 64 * 1024;
constexpr size_t KWriteStep = 1024 * 1024;

class TFd {
public:
  explicit TFd(int fd = -1) : FFd(fd) {}
  ~TFd() { Reset(); }
  TFd(const TFd &) = delete;
  TFd &operator=(const TFd &) = delete;
  int Get() const { return FFd; }
  void Reset() {
    if (FFd >= 0) ::close(FFd);
    FFd = -1;
  }

private:
  int FFd;
};

qint64 MB(qint64 bytes) { return (bytes + (1 << 20) - 1) >> 20; }

// The private writable memory the process holds (what the data limit counts), in bytes.
qint64 DataBytes() {
  FILE *f = std::fopen("/proc/self/status", "r");
  if (!f) return 0;
  char line[256];
  long long kb = 0;
  while (std::fgets(line, sizeof line, f))
    if (std::sscanf(line, "VmData: %lld", &kb) == 1) break;
  std::fclose(f);
  return kb * 1024;
}

bool WriteAll(int fd, const QByteArray &data) {
  for (qsizetype done = 0; done < data.size();) {
    const ssize_t n = ::write(fd, data.constData() + done, static_cast<size_t>(data.size() - done));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += n;
  }
  return true;
}

#if defined(__SANITIZE_ADDRESS__)
// Under the address sanitizer (the test builds), a failed allocation of the library's
// own ends the process with the sanitizer's report, whatever the program would do: the
// checking process is told to let allocations fail as a plain build does, and its
// report, kept apart, tells the failed `new` that still ends it so.
constexpr bool KSanitized = true;
#else
constexpr bool KSanitized = false;
#endif

// The environment the checking process starts with: the service's own.
std::vector<std::string> CheckEnvironment() {
  std::vector<std::string> env;
  for (char **e = environ; *e; ++e) env.emplace_back(*e);
  if (KSanitized) {
    const auto asan = std::find_if(env.begin(), env.end(), [](const std::string &v) {
      return v.starts_with("ASAN_OPTIONS=");
    });
    if (asan == env.end()) env.emplace_back("ASAN_OPTIONS=allocator_may_return_null=1");
    else *asan += ":allocator_may_return_null=1";
  }
  return env;
}

// Whether the sanitizer's report in the file says the process ran out of memory.
bool ReportSaysOutOfMemory(int report) {
  if (report < 0) return false;
  std::string text(64 * 1024, '\0');
  const ssize_t n = ::pread(report, text.data(), text.size(), 0);
  text.resize(static_cast<size_t>(std::max<ssize_t>(0, n)));
  for (const char *says : {"out of memory", "out-of-memory", "(error code: 12)", "Failed to mmap"})
    if (text.find(says) != std::string::npos) return true;
  return false;
}

// Whether the process is ending for want of memory: an allocation failure thrown past
// the check (Qt's containers and the parser throw std::bad_alloc), or none at all, which
// is how Qt's library ends a process whose allocation inside it failed.
bool EndingForWantOfMemory() {
  const std::exception_ptr e = std::current_exception();
  if (!e) return true;
  try {
    std::rethrow_exception(e);
  } catch (const std::bad_alloc &) {
    return true;
  } catch (...) {
    return false;
  }
}

// Feeds the payload to the process and gathers what it says until it ends its output or
// the deadline passes: false at the deadline.
bool Converse(TFd &input, int fromChild, const QByteArray &payload, const QElapsedTimer &clock, qint64 deadlineMs,
              QByteArray &said) {
  size_t sent = 0;
  for (;;) {
    const qint64 left = deadlineMs - clock.elapsed();
    if (left <= 0) return false;
    pollfd p[2] = {{fromChild, POLLIN, 0}, {input.Get(), POLLOUT, 0}};
    if (::poll(p, input.Get() >= 0 ? 2 : 1, static_cast<int>(std::min<qint64>(left, 1000))) < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    if (input.Get() >= 0 && p[1].revents != 0) {
      const size_t step = std::min(KWriteStep, static_cast<size_t>(payload.size()) - sent);
      const ssize_t n = ::send(input.Get(), payload.constData() + sent, step, MSG_NOSIGNAL | MSG_DONTWAIT);
      if (n > 0) sent += static_cast<size_t>(n);
      // All of it given, or the process no longer reads: it sees the end of its input.
      if (sent == static_cast<size_t>(payload.size()) || (n < 0 && errno != EAGAIN && errno != EINTR)) input.Reset();
    }
    if (p[0].revents != 0) {
      char buf[16 * 1024];
      const ssize_t n = ::read(fromChild, buf, sizeof buf);
      if (n == 0 || (n < 0 && errno != EAGAIN && errno != EINTR)) return true;
      if (n > 0 && said.size() < KMaxMessage) said.append(buf, std::min<qsizetype>(n, KMaxMessage - said.size()));
    }
  }
}

// Waits for the process to end, ending it at the deadline: whether its end could be
// learnt, its wait status, and whether the deadline ended it.
bool Reap(pid_t pid, const QElapsedTimer &clock, qint64 deadlineMs, int &status, bool &late) {
  late = false;
  for (;;) {
    const pid_t r = ::waitpid(pid, &status, WNOHANG);
    if (r == pid) return true;
    if (r < 0 && errno != EINTR) return false;
    if (!late && clock.elapsed() >= deadlineMs) {
      late = true;
      ::kill(pid, SIGKILL);
      pid_t ended;
      while ((ended = ::waitpid(pid, &status, 0)) < 0 && errno == EINTR) {
      }
      return ended == pid;
    }
    ::usleep(2000);
  }
}

}  // namespace
}  // namespace task_check_process

bool CheckTaskPayloadApart(const TTaskCheckProcess &how, const QByteArray &payload, qsizetype maxInflated,
                           QString &error) {
  using namespace task_check_process;
  QElapsedTimer clock;
  clock.start();
  const qint64 deadlineMs = qint64(std::max(1, how.Seconds)) * 1000;
  int input[2], output[2];
  // The payload goes through a socket, so that a process that stops reading raises no
  // signal in the service.
  if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, input) != 0) input[0] = input[1] = -1;
  if (::pipe2(output, O_CLOEXEC) != 0) output[0] = output[1] = -1;
  TFd toChild(input[0]), childIn(input[1]), fromChild(output[0]), childOut(output[1]);
  TFd report(KSanitized ? ::memfd_create("task-check-report", MFD_CLOEXEC) : -1);
  const QByteArray program = QFile::encodeName(how.Program);
  std::string memory = std::to_string(how.MemoryBytes), inflated = std::to_string(maxInflated);
  std::string seconds = std::to_string(std::max(1, how.Seconds)), service = std::to_string(::getpid());
  std::string flag = KTaskCheckFlag, name = program.toStdString();
  char *argv[] = {name.data(), flag.data(), memory.data(), inflated.data(), seconds.data(), service.data(), nullptr};
  std::vector<std::string> environment = CheckEnvironment();
  std::vector<char *> envp;
  for (std::string &v : environment) envp.push_back(v.data());
  envp.push_back(nullptr);
  pid_t pid = -1;
  int spawned = EMFILE;
  if (toChild.Get() >= 0 && fromChild.Get() >= 0) {
    posix_spawn_file_actions_t actions;
    posix_spawnattr_t attributes;
    ::posix_spawn_file_actions_init(&actions);
    ::posix_spawn_file_actions_adddup2(&actions, childIn.Get(), 0);
    ::posix_spawn_file_actions_adddup2(&actions, childOut.Get(), 1);
    if (report.Get() >= 0) ::posix_spawn_file_actions_adddup2(&actions, report.Get(), 2);
    else ::posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    // Nothing else of the service's: no client's connection outlives the service's end of it.
    ::posix_spawn_file_actions_addclosefrom_np(&actions, 3);
    ::posix_spawnattr_init(&attributes);
    sigset_t none, defaults;
    sigemptyset(&none);
    sigemptyset(&defaults);
    sigaddset(&defaults, SIGPIPE);
    ::posix_spawnattr_setsigmask(&attributes, &none);
    ::posix_spawnattr_setsigdefault(&attributes, &defaults);
    ::posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
    spawned = ::posix_spawn(&pid, program.constData(), &actions, &attributes, argv, envp.data());
    ::posix_spawn_file_actions_destroy(&actions);
    ::posix_spawnattr_destroy(&attributes);
  }
  childIn.Reset();
  childOut.Reset();
  if (spawned != 0) {
    error = u"服务无法启动检查任务数据的程序“%1”：%2。任务未被保存，请告知服务的管理员。"_s.arg(
        how.Program, QString::fromLocal8Bit(std::strerror(spawned)));
    return false;
  }
  for (int fd : {toChild.Get(), fromChild.Get()}) ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK);
  QByteArray said;
  const bool ended = Converse(toChild, fromChild.Get(), payload, clock, deadlineMs, said);
  toChild.Reset();
  bool late = false;
  int status = 0;
  const bool reaped = Reap(pid, clock, ended ? deadlineMs : 0, status, late);
  // The process ends itself at its deadline, which comes a moment after the service's.
  late = late || (reaped && WIFSIGNALED(status) && WTERMSIG(status) == SIGALRM);
  if (late || !ended) {
    error = u"任务过于复杂：检查它用时超过 %1 秒，超出了服务的上限，任务未被保存。请删去不再需要的内容，使任务变小后再保存。"_s.arg(
        how.Seconds);
    return false;
  }
  if (!reaped) {
    error = u"服务无法得知检查任务数据的程序的结果，任务未被保存。请稍后再试；仍不行时请告知服务的管理员。"_s;
    return false;
  }
  if (WIFEXITED(status) && WEXITSTATUS(status) == 0) return true;
  if (WIFEXITED(status) && WEXITSTATUS(status) == KRefused) {
    error = QString::fromUtf8(said);
    if (error.isEmpty()) error = u"任务数据不是程序能打开的任务。"_s;
    return false;
  }
  if (WIFEXITED(status) && (WEXITSTATUS(status) == KOutOfMemory || ReportSaysOutOfMemory(report.Get()))) {
    error = u"任务过大：像程序那样读入它需要超过 %1 MB 的内存，超出了服务的上限，任务未被保存。"
            u"请删去不再需要的班级、教师、场地或科目，或减少作息时间中的天数和节次，使任务变小后再保存。"_s.arg(
                MB(how.MemoryBytes));
    return false;
  }
  error = u"检查任务数据的程序意外结束（%1），任务未被保存。请稍后再试；仍不行时请告知服务的管理员。"_s.arg(
      WIFSIGNALED(status) ? u"信号 %1"_s.arg(WTERMSIG(status)) : u"退出码 %1"_s.arg(WEXITSTATUS(status)));
  return false;
}

int RunTaskCheck(qint64 memoryBytes, qsizetype maxInflated, int seconds, qint64 service) {
  using namespace task_check_process;
  // The check ends with the thread of the service that waits for it, and at its deadline
  // on its own (SIGALRM ends a process by default): a service killed before it could end
  // the check leaves none behind. A service gone before this was asked for is seen as the
  // process's new parent.
  if (::prctl(PR_SET_PDEATHSIG, SIGKILL) != 0 || ::getppid() != service) return KCouldNotCheck;
  ::alarm(static_cast<unsigned>(std::max(1, seconds)));
  ZoCoreInitialize();
  const rlimit noCore{0, 0};
  ::setrlimit(RLIMIT_CORE, &noCore);
  if (memoryBytes > 0) {
    const rlim_t most = static_cast<rlim_t>(DataBytes() + memoryBytes);
    const rlimit data{most, most};
    if (::setrlimit(RLIMIT_DATA, &data) != 0) return KCouldNotCheck;
  }
  // Every way the check can run out of its memory ends it as out of memory, never as a
  // crash the service could only report as such.
  std::set_new_handler([] { std::_Exit(KOutOfMemory); });
  std::set_terminate([] {
    if (EndingForWantOfMemory()) std::_Exit(KOutOfMemory);
    std::abort();
  });
  try {
    QByteArray payload;
    char buf[64 * 1024];
    for (;;) {
      const ssize_t n = ::read(0, buf, sizeof buf);
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) return KCouldNotCheck;
      if (n == 0) break;
      payload.append(buf, n);
    }
    QString error;
    if (CheckTaskPayload(payload, maxInflated, error)) return 0;
    WriteAll(1, error.toUtf8());
    return KRefused;
  } catch (const std::bad_alloc &) {
    return KOutOfMemory;
  }
}
