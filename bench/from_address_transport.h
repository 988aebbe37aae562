/*
 * Each Post opens its own socket, sends one whole request, reads until the stream ends and only
 * then parses what came, so calls share nothing but the port and source address set at
 * construction.
 */
#pragma once
// Plain HTTP/1.1 to the local service from a chosen loopback source address, one
// connection per call: a caller on another machine, as the service sees it.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <string>

#include "shell/isr.h"
#include "shell/sr_transport.h"

class TFromAddressTransport : public TSrTransport {
public:
  TFromAddressTransport(int port, std::string source) : FPort(port), FSource(std::move(source)) {}
  TSrHttpReply Post(const QByteArray &soapAction, const QByteArray &contentType, const QByteArray &body) override {
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in from{}, to{};
    from.sin_family = to.sin_family = AF_INET;
    ::inet_pton(AF_INET, FSource.c_str(), &from.sin_addr);
    ::inet_pton(AF_INET, "127.0.0.1", &to.sin_addr);
    to.sin_port = htons(static_cast<uint16_t>(FPort));
    // "Connection: close" asks the server to end the stream after its answer, which is what ends
    // the recv loop below.
    QByteArray request = "POST /soap/ISr HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\nContent-Type: " +
                         contentType + "\r\nSOAPAction: \"" + soapAction +
                         "\"\r\nContent-Length: " + QByteArray::number(body.size()) + "\r\n\r\n" + body;
    QByteArray answer;
    // Binding must precede connecting to fix the source address; its port stays 0, so the system
    // picks a free one.
    if (::bind(fd, reinterpret_cast<sockaddr *>(&from), sizeof from) == 0 &&
        ::connect(fd, reinterpret_cast<sockaddr *>(&to), sizeof to) == 0 && SendAll(fd, request)) {
      char buf[16384];
      for (ssize_t n; (n = ::recv(fd, buf, sizeof buf, 0)) > 0;) answer.append(buf, n);
    }
    ::close(fd);
    const qsizetype end = answer.indexOf("\r\n\r\n");
    // A failed bind, connect or send leaves the answer empty and so throws here too.
    if (!answer.startsWith("HTTP/1.1 ") || end < 0) throw ESrTransportError(QStringLiteral("no answer"));
    TSrHttpReply reply;
    // In "HTTP/1.1 503 Busy" the nine characters "HTTP/1.1 " come first, so offset 9 gives 503.
    reply.Status = answer.mid(9, 3).toInt();
    for (const QByteArray &line : answer.left(end).split('\n'))
      if (line.toLower().startsWith("content-type:")) reply.ContentType = line.mid(13).trimmed();
    reply.Body = answer.mid(end + 4);
    return reply;
  }

private:
  static bool SendAll(int fd, const QByteArray &data) {
    for (qsizetype sent = 0; sent < data.size();) {
      // send may take only part of the data, hence the loop; MSG_NOSIGNAL turns a closed peer into
      // an error instead of a SIGPIPE.
      const ssize_t n = ::send(fd, data.constData() + sent, static_cast<size_t>(data.size() - sent), MSG_NOSIGNAL);
      if (n <= 0) return false;
      sent += n;
    }
    return true;
  }
  int FPort;
  std::string FSource;
};
