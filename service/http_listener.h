#pragma once
// Accepting and holding the local service's HTTP connections. The HTTP library parses
// requests and writes answers; how long a connection may take, how many one client
// address may hold and how many are served at once are decided here, so that slow or
// idle clients cannot hold the service: every read and write has a stall limit, the
// request line and headers and then the body each have a deadline, each client address
// holds a bounded number of connections, a pool of workers serves the admitted ones, and
// the listen backlog takes a crowd connecting at once. A request's head and body have
// size limits, an answer has a deadline of its own, and a connection ends cleanly.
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
// and size limits of the request being read and the deadline of the answer being written.
class TConnectionStream : public httplib::Stream {
public:
  TConnectionStream(int fd, std::string peer, int peerPort, const THttpLimits &limits);

  // Waits for the first byte of the next request (a kept-alive connection waits no
  // longer than the idle limit) and starts the header deadline and limits. False when
  // none comes, or when the connection cannot carry another request.
  bool BeginRequest();
  // The headers are read and accepted: the body deadline starts, and the body may bring
  // at most maxBody bytes as sent (any chunk framing included).
  void HeadersRead(size_t maxBody);
  // Answers the request being read at once with status and a plain text, and ends the
  // connection: nothing more is read from it, and what the library would still write
  // is dropped.
  void Refuse(int status, const char *reason, const QString &text);
  // Called before the connection is closed. A client may still be sending when the
  // service ends a connection after an answer (pipelined requests, a refused body);
  // closing then would reset it and lose the answers not read yet. So the end is sent
  // and what still arrives is read away until the client closes, no longer than the
  // stall limit. A client that stopped sending or missed a deadline is not waited for.
  void Finish();

  bool is_readable() const override;
  bool is_writable() const override;
  ssize_t read(char *ptr, size_t size) override;
  ssize_t write(const char *ptr, size_t size) override;
  void get_remote_ip_and_port(std::string &ip, int &port) const override;
  void get_local_ip_and_port(std::string &ip, int &port) const override;
  int socket() const override { return FFd; }

private:
  enum class TPart { Head, Body };
  // Waits until the socket is ready for events, no longer than the stall limit and than
  // deadline (steady-clock milliseconds; 0: none).
  bool Wait(short events, qint64 deadline) const;
  // How many of size bytes the library may take now from the part being read; 0 after
  // refusing the request for going past a limit.
  size_t Allowed(size_t size);
  void Count(const char *data, size_t n);

  int FFd;
  std::string FPeer;
  int FPeerPort;
  const THttpLimits &FLimits;
  // The request's deadline bounds how long a client takes to ask; the answer's bounds
  // how long it takes to read, and starts with the first write after a read, so that a
  // slow call does not count against it.
  qint64 FReadDeadline = 0;
  qint64 FAnswerDeadline = 0;
  TPart FPart = TPart::Head;
  size_t FPartBytes = 0;  // taken by the library from the part being read
  int FHeadLines = 0;     // line ends taken from the head
  size_t FMaxBody = 0;
  bool FAnswering = false;  // the last thing done was writing
  bool FAnswered = false;   // ... an answer, and all of it so far went out
  bool FReadEnded = false;  // a read timed out, failed or met the end: no further request
  bool FEnded = false;      // refused, or an answer was cut short: nothing more is read or written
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
