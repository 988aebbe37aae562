#pragma once
// A cheap lexical pass over a SOAP envelope before the XML parser sees it. The parser
// builds the whole document in memory, many times the bytes of "<a/>", and decodes a
// character reference to a control character into one that ends the text early; the
// pass counts what the parser would build and stops at the first limit, so a hostile
// envelope costs no more than its bytes.
#include <QByteArray>
#include <QString>

struct TEnvelopeLimits {
  qsizetype Bytes;
  int Elements;    // elements, and the comments, CDATA sections and processing instructions between
                   // texts (not the XML declaration)
  int Attributes;  // in the whole envelope
  int Depth;       // elements open at once
};

// False with a message for an envelope past a limit, one in UTF-16 or UTF-32, one with
// a document type declaration, or one whose markup or texts hold a control character
// other than tab, line feed and carriage return, raw or as a character reference (a
// reference past the last character counts as one).
bool ScanSoapEnvelope(const QByteArray &xml, const TEnvelopeLimits &limits, QString &error);
