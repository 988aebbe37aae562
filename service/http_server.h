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
  int HeaderSeconds = 10;          // the request line and headers arrive within this
  int BodySeconds = 60;            // the body arrives within this once the headers are in
  int AnswerSeconds = 60;          // the client takes an answer within this once it begins
  int MaxHeaders = 100;            // header fields of one request
  int MaxHeaderBytes = 64 * 1024;  // the request line and headers together
  // No byte moving for this long ends a connection; a kept-alive one waits this long for
  // its next request.
  int IdleSeconds = 5;
  // Past GraceSeconds, a request's head and body, and an answer, move at least this fast
  // or the connection ends; 0: no minimum.
  int GraceSeconds = 2;
  int MinBytesPerSecond = 4096;
  int ConnectionsPerAddress = 16;  // held at once by one client address
  // Held at once, gathering a request, waiting for a worker, served or ending; for a
  // new one, the one that has waited longest without a whole request is dropped.
  int Connections = 512;
  int Workers = 64;  // connections served at once
  // Workers only requests that arrived whole may take, so that callers who ask promptly
  // are served while the others take the rest with bodies still arriving.
  int PromptWorkers = 16;
  int Backlog = 511;  // connections the system holds before they are accepted
  // Calls whose request or answer carries a task's payload, each of which takes many
  // times the payload's size while it is read, checked or encoded, run this many at once
  // until their answer is out; as many more wait up to PayloadWaitSeconds, and the rest
  // are answered "busy" at once, so that such calls neither hold the workers nor the
  // memory that other callers need.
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
  // Called on the serving thread once a call carrying a task payload holds its turn,
  // before the service handles it; lets a watcher see how many run at once.
  void WatchPayloadTurns(std::function<void()> watch);

private:
  struct TImpl;
  std::unique_ptr<TImpl> FImpl;
};

// 127.0.0.0/8, ::1 and "localhost".
bool IsLoopbackHost(const QString &host);
