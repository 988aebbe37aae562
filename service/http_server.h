#pragma once
// The local service over HTTP on a loopback address: the SOAP endpoint, the service
// description and the welcome page. Plain HTTP carries passwords, so it never listens
// beyond the machine itself.
#include <QString>
#include <functional>
#include <memory>

class TLocalService;

// How the server holds its connections; see http_listener.h.
struct THttpLimits {
  int HeaderSeconds = 10;  // the request line and headers arrive within this
  // Without a minimum rate, the body arrives within this once the headers are in, and
  // the client takes an answer within this once it begins; with one, the rate alone
  // bounds them, whatever their size.
  int BodySeconds = 60;
  int AnswerSeconds = 60;
  int MaxHeaders = 100;            // header fields of one request
  int MaxHeaderBytes = 64 * 1024;  // the request line and headers together
  // No byte of a request moving for this long (nor of an answer, without a minimum rate)
  // ends a connection; a kept-alive one waits this long for its next request.
  int IdleSeconds = 5;
  // Past GraceSeconds, a request's head and body, and an answer, move at least this fast
  // or the connection ends; 0: no minimum. Each answer counts from its own start: it keeps
  // its worker and its place no longer than the grace and its own bytes (with what was
  // left of the answer before when it began) at the rate, whatever its client's system
  // took of earlier answers. A connection's next request is taken only once its client has
  // taken the answer before. Past the grace too, a request that has not proven its caller
  // gives way to a newcomer when every connection is taken.
  int GraceSeconds = 2;
  int MinBytesPerSecond = 4096;
  int ConnectionsPerAddress = 16;  // held at once by one client address
  // Held at once, gathering a request, reading its body, served or ending. For a new one,
  // one that has ended its answers, or is idle between requests, or whose request has not
  // proven its caller past its grace (a newcomer waiting at its address's share among
  // them; the longest connected first), gives way, and ends at once, its socket closed and
  // its thread gone; while all are held, none is kept past its answer; while requests
  // within their grace, requests in whole or answers being read hold them, new ones wait in
  // the system's queue; when only uploads whose callers are proven do, a new one is
  // refused.
  int Connections = 512;
  // Calls handled at once. A body that does not come with its head is read on a thread
  // of the connection's own and then waits for one of these, so slow senders hold none.
  int Workers = 64;
  // Of the workers, those only requests that arrived whole may take, so that callers who
  // ask promptly are served while bodies that came slowly take the rest.
  int PromptWorkers = 16;
  int Backlog = 511;  // connections the system holds before they are accepted
  // The body of a call that carries no task payload (the operation is known from its
  // head): a few times what the largest such call sends.
  int LightBodyBytes = 512 * 1024;
  // Bytes of request bodies read as they come, and of stored payloads that answers
  // carry, held at once: a body holds what it has received and a step more, not all it
  // declares (a chunked one, likewise); an answer holds its payload from before it is read
  // until it is out, and the answers of one account at most half of this. A call that
  // finds no room within PayloadWaitSeconds is answered "busy". At least the largest body
  // allowed.
  int BodyBytes = 96 * 1024 * 1024;
  // Calls that check, read or copy a task's payload, each of which takes many times the
  // payload's size meanwhile, do so this many at once, once their caller is proven and
  // their task found, until their answer is built; as many more wait up to
  // PayloadWaitSeconds, and the rest are answered "busy" at once, so that such calls
  // neither hold the workers nor the memory that other callers need. No account and no
  // address keeps the others waiting: a turn given back goes to the waiter whose account
  // and address hold the fewest.
  int PayloadCalls = 4;
  int PayloadWaitSeconds = 5;
};

class TSoapHttpServer {
public:
  explicit TSoapHttpServer(TLocalService &service, THttpLimits limits = {});
  ~TSoapHttpServer();
  TSoapHttpServer(const TSoapHttpServer &) = delete;
  TSoapHttpServer &operator=(const TSoapHttpServer &) = delete;

  // Binds host (a loopback address) and port (0: any free one); tells the service its
  // root address. False with a message.
  bool Bind(const QString &host, int port, QString &error);
  int Port() const;
  QString Root() const;
  // Serves until Stop; returns false when serving failed.
  bool Serve();
  void Stop();
  // Called on the serving thread once a call carrying a task payload holds its turn (its
  // caller proven and its task found), before it reads or checks the payload; lets a
  // watcher see how many run at once.
  void WatchPayloadTurns(std::function<void()> watch);

private:
  struct TImpl;
  std::unique_ptr<TImpl> FImpl;
};

// 127.0.0.0/8, ::1 and "localhost".
bool IsLoopbackHost(const QString &host);
