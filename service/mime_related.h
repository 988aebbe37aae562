#pragma once
// MIME multipart/related bodies as SOAP with Attachments frames them: the first part
// (or the one the "start" parameter names) is the envelope, the others are attachments
// that the envelope refers to by Content-ID.
#include <QByteArray>
#include <QString>
#include <optional>
#include <string>
#include <vector>

#include "common/byte_search.h"

struct TMimePart {
  QByteArray ContentType;
  QByteArray ContentId;  // without the angle brackets
  QByteArray Data;
};

// The "type/subtype" of a Content-Type value, in lower case.
QByteArray MimeMediaType(const QByteArray &contentType);
// A parameter of a Content-Type value (quotes removed), empty when absent.
QByteArray MimeParameter(const QByteArray &contentType, const QByteArray &name);

// parts[0] is the root. Gives the body and sets contentType to the value the HTTP
// header must carry.
QByteArray EncodeMultipartRelated(const std::vector<TMimePart> &parts, QByteArray &contentType);
// The parts with the root first; false with a message for a body that is not
// well-formed multipart data.
bool DecodeMultipartRelated(const QByteArray &contentType, const QByteArray &body,
                            std::vector<TMimePart> &parts, QString &error);

enum class TMimeAhead { Complete, Incomplete, Malformed };
// The root part of a multipart/related body from its first bytes, before the rest has
// come: Incomplete while the first part has not ended within start, Malformed (with a
// message) when start cannot begin such a body or its root is not its first part.
TMimeAhead MultipartRootAhead(const QByteArray &contentType, const QByteArray &start, TMimePart &root,
                              QString &error);

// The longest boundary RFC 2046 allows; the program's client and SOAP toolkits send far
// shorter ones.
inline constexpr qsizetype KMaxBoundaryChars = 70;

// "--" and the boundary of a multipart Content-Type value: the delimiter line's start;
// empty when the value gives no boundary that can be used. Delimiters are found in time
// linear in the body, whatever the boundary and the body are made of.
QByteArray MultipartDelimiter(const QByteArray &contentType);

// Whether the root part of a multipart body has come whole, asked as the body grows, so
// that the root can be read ahead (MultipartRootAhead) as soon as it has come. Looks at
// each byte about once. Without a boundary it says so at once: reading ahead tells why.
class TMultipartRootWatch {
public:
  explicit TMultipartRootWatch(const QByteArray &contentType);
  bool Came(const std::string &body);

private:
  QByteArray FLine;                           // the delimiter line's start
  std::optional<TByteSearch> FAfterLineEnd;   // ... after a line end; none without a boundary
  bool FStartSeen = false;
  int FLines = 0;  // delimiter lines found
  TByteSearch::TCursor FAt;
};
