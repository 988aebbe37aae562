#pragma once
// Internal faults: one exception type whose message is the failing routine's name
// (or the fixed text the routine is documented to raise).
#include <QString>
#include <QByteArray>
#include <exception>

class EZoFault : public std::exception {
public:
  explicit EZoFault(QString message);
  const QString &message() const noexcept { return FMessage; }
  const char *what() const noexcept override { return FUtf8.constData(); }

private:
  QString FMessage;
  QByteArray FUtf8;
};

// Throws EZoFault with the given routine name.
[[noreturn]] void ZoRaise(const QString &routine);
