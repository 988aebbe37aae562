#pragma once
// The one SOAP interface of the online service as both ends speak it: every operation
// with its parameters, in declaration order, and the shared records. The client, the
// local service and the published service description are all built from this table,
// so the three cannot drift apart.
#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <map>
#include <variant>
#include <vector>

namespace isr {

inline constexpr char16_t KNamespace[] = u"urn:srIntf-ISr";
inline constexpr char KSoapEnvelopeNs[] = "http://schemas.xmlsoap.org/soap/envelope/";
// SOAP action of an operation: this prefix and its name (IsrSoapAction).
inline constexpr char16_t KActionPrefix[] = u"urn:srIntf-ISr#";
inline constexpr char16_t KSoapPath[] = u"/soap/ISr";
inline constexpr char16_t KWsdlPath[] = u"/wsdl/ISr";

}  // namespace isr

// One stored task as the service lists it; on the wire "CTID", "Name", "LastPostTime",
// "Living".
struct TInstInfo {
  QString CTID_;           // creation identifier "YYYYMMDDHHMMSS"
  QString Name_;
  QDateTime LastPostTime;  // when last stored
  bool Living = false;     // false for a dormant task
  friend bool operator==(const TInstInfo &, const TInstInfo &) = default;
};

enum class TSoapType { Text, Int, Bool, Attachment, TextArray, InstInfoArray };
// In: sent by the caller; Var: sent and answered; Out: answered only.
enum class TSoapDir { In, Var, Out };

struct TSoapParam {
  const char *Name;
  TSoapType Type;
  TSoapDir Dir;
};

struct TSoapOperation {
  QString Name;
  std::vector<TSoapParam> Params;
  bool HasReturn = false;
  TSoapType Return = TSoapType::Bool;
};

// Every operation, in the interface's order.
const std::vector<TSoapOperation> &IsrOperations();
// nullptr for a name that is no operation.
const TSoapOperation *FindIsrOperation(const QString &name);
// The SOAP action of an operation as a URI: the prefix and the name, its non-ASCII
// characters percent-encoded as UTF-8, since an HTTP header carries no other characters.
QByteArray IsrSoapAction(const QString &operation);

// An attachment travels as its own MIME part; the body element refers to it.
struct TSoapAttachment {
  QByteArray Data;
  friend bool operator==(const TSoapAttachment &, const TSoapAttachment &) = default;
};

using TSoapValue = std::variant<QString, int, bool, TSoapAttachment, QStringList, std::vector<TInstInfo>>;

// The values of one request or one answer, by parameter name; "return" is the result.
struct TSoapValues {
  std::map<QString, TSoapValue> Values;

  bool Has(const QString &name) const { return Values.count(name) != 0; }
  void Set(const QString &name, TSoapValue v) { Values[name] = std::move(v); }
  // A missing value, or one of another type, reads as the type's default.
  QString Text(const QString &name) const;
  int Int(const QString &name) const;
  bool Bool(const QString &name) const;
  QByteArray Attachment(const QString &name) const;
  QStringList Texts(const QString &name) const;
  std::vector<TInstInfo> InstInfos(const QString &name) const;
};

// The default value of a type.
TSoapValue DefaultSoapValue(TSoapType type);
