#pragma once
// Accepting and holding the local service's HTTP connections. The HTTP library parses
// requests and writes answers; how long a connection may take, how many one client
// address may hold and how many are served at once are decided here, so that slow or
// idle clients cannot hold the service: every read and write has a stall limit, the
// request line and headers and then the body each have a deadline, each client address
// holds a bounded number of connections, a pool of workers serves the admitted ones, and
// the listen backlog takes a crowd connecting at once.
#include <QString>
#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
#include <httplib.h>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "service/http_server.h"

// One admitted connection as the HTTP library reads and writes it, with the deadlines
// of the request being read.
class TConnectionStream : public httplib::Stream {
public:
  TConnectionStream(int fd, std::string peer, int peerPort, const THttpLimits &limits);

  // Waits for the first byte of the next request (a kept-alive connection waits no
  // longer than the idle limit) and starts the header deadline. False when none comes.
  bool BeginRequest();
  // The headers are read: the body deadline starts.
  void HeadersRead();

  bool is_readable() const override;
  bool is_writable() const override;
  ssize_t read(char *ptr, size_t size) override;
  ssize_t write(const char *ptr, size_t size) override;
  void get_remote_ip_and_port(std::string &ip, int &port) const override;
  void get_local_ip_and_port(std::string &ip, int &port) const override;
  int socket() const override { return FFd; }

private:
  // Waits until the socket is ready for events, no longer than the stall limit and, while
  // the request is read, its deadline. Answers have only the stall limit: the deadlines
  // bound how long a client may take to ask, not how long the service takes to answer.
  bool Wait(short events, bool reading) const;

  int FFd;
  std::string FPeer;
  int FPeerPort;
  const THttpLimits &FLimits;
  qint64 FDeadline = 0;  // steady-clock milliseconds; 0: none
  std::vector<char> FBuffer;
  size_t FBegin = 0, FEnd = 0;  // the unread part of FBuffer
};

class THttpListener {
public:
  using TServe = std::function<void(TConnectionStream &)>;

  explicit THttpListener(THttpLimits limits);
  ~THttpListener();
  THttpListener(const THttpListener &) = delete;
  THttpListener &operator=(const THttpListener &) = delete;

  // Binds a numeric address (port 0: any free one) and listens. False with a message.
  bool Bind(const std::string &host, int port, QString &error);
  int Port() const { return FPort; }
  // Accepts until Stop, serving each admitted connection with serve on a worker; returns
  // once every worker has ended. False when accepting failed.
  bool Serve(const TServe &serve);
  void Stop();

private:
  struct TJob {
    int Fd;
    std::string Peer;
    int PeerPort;
  };
  void Admit(int fd);
  void Work(const TServe &serve);
  void Release(const TJob &job);

  THttpLimits FLimits;
  int FListenFd = -1;
  int FWakeFds[2] = {-1, -1};  // Stop writes to [1] to end the accept wait
  int FPort = -1;
  std::atomic<bool> FStopping{false};

  std::mutex FLock;  // guards everything below
  std::condition_variable FJobReady;
  std::deque<TJob> FQueue;
  std::map<std::string, int> FByPeer;  // connections queued or being served, per address
  std::set<int> FActive;               // sockets being served, shut down by Stop
  int FOpen = 0;                       // connections queued or being served
};
