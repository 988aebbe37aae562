#pragma once
// The local service over HTTP on a loopback address: the SOAP endpoint, the service
// description and the welcome page. Plain HTTP carries passwords, so it never listens
// beyond the machine itself.
#include <QString>
#include <memory>

class TLocalService;

class TSoapHttpServer {
public:
  explicit TSoapHttpServer(TLocalService &service);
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

private:
  struct TImpl;
  std::unique_ptr<TImpl> FImpl;
};

// 127.0.0.0/8, ::1 and "localhost".
bool IsLoopbackHost(const QString &host);
