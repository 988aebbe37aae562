/*
 * Converts between QString and code page 936 through iconv, with UTF-16LE as the fixed
 * intermediate form. The public functions each keep one converter per thread and pass Run a
 * handler that decides what an unconvertible sequence becomes. ToCp936 and FromCp936 substitute
 * and go on, while FromCp936Char gives up at the first bad sequence. Run resets the converter at
 * its start, so one call leaves no state for the next.
 */
#include "common/cp936.h"

#include <cerrno>
#include <iconv.h>

#include "common/zo_fault.h"

using namespace Qt::StringLiterals;

namespace cp936 {
namespace {

// A conversion between UTF-16 and code page 936. Opening one costs far more than a
// short conversion, so each thread keeps its open.
class TCp936Conv {
public:
  TCp936Conv(const char *to, const char *from) : FCd(iconv_open(to, from)) {}
  ~TCp936Conv() {
    if (Ok()) iconv_close(FCd);
  }
  // The object owns its descriptor; a copy would close it a second time.
  TCp936Conv(const TCp936Conv &) = delete;
  TCp936Conv &operator=(const TCp936Conv &) = delete;
  bool Ok() const { return FCd != reinterpret_cast<iconv_t>(-1); }

  // Converts all of in; on an unconvertible sequence calls onBad(out, in, left), which
  // appends a replacement and returns how many input bytes to skip (0 stops).
  template <class OnBad>
  QByteArray Run(const char *in, size_t left, OnBad onBad) {
    // Returns the descriptor to its initial state, since an earlier call may have stopped in the
    // middle of the input.
    iconv(FCd, nullptr, nullptr, nullptr, nullptr);
    QByteArray out;
    char buf[256];
    while (left > 0) {
      char *inp = const_cast<char *>(in);
      char *outp = buf;
      size_t room = sizeof buf;
      const size_t r = iconv(FCd, &inp, &left, &outp, &room);
      // errno is saved before the append, whose allocation could change it.
      const int err = errno;
      out.append(buf, static_cast<qsizetype>(outp - buf));
      in = inp;
      // A full buffer (E2BIG) is no error: what was converted is already in out, and the next pass
      // goes on from inp. An invalid sequence and one cut off at the end of the input both go on
      // to onBad.
      if (r != static_cast<size_t>(-1) || err == E2BIG) continue;
      const size_t skip = onBad(out, in, left);
      if (skip == 0 || skip > left) break;
      in += skip;
      left -= skip;
      // Starts afresh after the skipped bytes, so the bad sequence cannot affect what follows.
      iconv(FCd, nullptr, nullptr, nullptr, nullptr);
    }
    return out;
  }

private:
  iconv_t FCd;
};

// Joins the bytes in pairs, low byte first: 2D 4E becomes U+4E2D. A last odd byte is dropped.
QString FromUtf16Le(const QByteArray &u) {
  QString r;
  r.reserve(u.size() / 2);
  for (qsizetype i = 0; i + 1 < u.size(); i += 2)
    r.append(QChar(static_cast<char16_t>(static_cast<unsigned char>(u[i + 1]) << 8 |
                                         static_cast<unsigned char>(u[i]))));
  return r;
}

}  // namespace
}  // namespace cp936

QByteArray ToCp936(const QString &text) {
  // Naming the byte order keeps iconv from expecting or writing a byte order mark; the loop below
  // stores the low byte first to match.
  thread_local cp936::TCp936Conv conv("CP936", "UTF-16LE");
  if (!conv.Ok()) ZoRaise(u"ToCp936"_s);  // the C library lacks code page 936
  QByteArray utf16;
  utf16.reserve(text.size() * 2);
  for (const QChar c : text) {
    utf16.append(static_cast<char>(c.unicode() & 0xFF));
    utf16.append(static_cast<char>(c.unicode() >> 8));
  }
  return conv.Run(utf16.constData(), static_cast<size_t>(utf16.size()),
                  [](QByteArray &out, const char *in, size_t left) -> size_t {
                    out.append('?');
                    if (left < 2) return 0;
                    const auto lo = static_cast<unsigned char>(in[0]);
                    const auto hi = static_cast<unsigned char>(in[1]);
                    const char16_t unit = static_cast<char16_t>(hi << 8 | lo);
                    // A whole surrogate pair is one unconvertible character.
                    if (QChar::isHighSurrogate(unit) && left >= 4) {
                      const char16_t next = static_cast<char16_t>(
                          static_cast<unsigned char>(in[3]) << 8 | static_cast<unsigned char>(in[2]));
                      // Skipping all four bytes gives one "?" for the pair; skipping two would
                      // leave the low half to give another.
                      if (QChar::isLowSurrogate(next)) return 4;
                    }
                    return 2;
                  });
}

QString FromCp936(const QByteArray &bytes) {
  thread_local cp936::TCp936Conv conv("UTF-16LE", "CP936");
  if (!conv.Ok()) ZoRaise(u"FromCp936"_s);
  const QByteArray u = conv.Run(bytes.constData(), static_cast<size_t>(bytes.size()),
                                [](QByteArray &out, const char *, size_t) -> size_t {
                                  out.append("\xFD\xFF", 2);  // U+FFFD, little-endian
                                  // Only one byte is skipped, so the next one is tried again as
                                  // the start of a character.
                                  return 1;
                                });
  return cp936::FromUtf16Le(u);
}

QChar FromCp936Char(const QByteArray &aChar) {
  thread_local cp936::TCp936Conv conv("UTF-16LE", "CP936");
  if (!conv.Ok()) ZoRaise(u"FromCp936Char"_s);
  if (aChar.isEmpty()) return {};
  bool bad = false;
  const QByteArray u = conv.Run(aChar.constData(), static_cast<size_t>(aChar.size()),
                                [&bad](QByteArray &, const char *, size_t) -> size_t {
                                  bad = true;
                                  return 0;
                                });
  // Exactly one UTF-16 unit is accepted: the bytes of "AB" convert to four bytes and so give null.
  if (bad || u.size() != 2) return {};
  return QChar(static_cast<char16_t>(static_cast<unsigned char>(u[1]) << 8 |
                                     static_cast<unsigned char>(u[0])));
}
