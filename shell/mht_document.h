#pragma once
// Web archives (".mht"): a MIME message whose body is multipart/related, the first (or
// the "start") part the page's HTML, the others the pictures and style sheets it refers
// to by address (Content-Location) or by "cid:". A single-part message holding only the
// HTML is read as well. Read as outside input: bounded, and refused with a reason.
#include <QByteArray>
#include <QString>
#include <vector>

struct TMhtResource {
  QByteArray ContentType;  // "type/subtype", lower case
  QString Location;        // Content-Location as given
  QByteArray ContentId;    // without the angle brackets
  QByteArray Data;         // decoded (base64, quoted-printable)
};

struct TMhtDocument {
  QString Html;      // the page, decoded by its charset
  QString Location;  // the page's own address, the base of relative addresses
  std::vector<TMhtResource> Resources;

  // The resource an address of the page names (absolute, relative to the page, or
  // "cid:…"); nil when the archive holds none.
  const TMhtResource *Find(const QString &Address) const;
};

// Largest archive read.
inline constexpr qsizetype KMaxMhtSize = 32 * 1024 * 1024;

bool ReadMhtDocument(const QByteArray &Bytes, TMhtDocument &Doc, QString &Error);
bool LoadMhtFile(const QString &FileName, TMhtDocument &Doc, QString &Error);
