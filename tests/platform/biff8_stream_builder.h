#pragma once
// Builds BIFF8 workbook streams record by record, for the reader's tests.
#include <QByteArray>
#include <QString>
#include <cstdint>
#include <cstring>
#include <utility>
#include <vector>

namespace biff8test {

inline void Put16(QByteArray &b, uint16_t v) {
  b.append(char(v & 0xFF));
  b.append(char(v >> 8));
}
inline void Put32(QByteArray &b, uint32_t v) {
  Put16(b, uint16_t(v & 0xFFFF));
  Put16(b, uint16_t(v >> 16));
}
inline void PutF64(QByteArray &b, double v) {
  uint64_t bits;
  std::memcpy(&bits, &v, sizeof bits);
  Put32(b, uint32_t(bits));
  Put32(b, uint32_t(bits >> 32));
}

inline QByteArray Record(uint16_t id, const QByteArray &body) {
  QByteArray r;
  Put16(r, id);
  Put16(r, uint16_t(body.size()));
  return r + body;
}

// Characters only: 8-bit when every one fits, else 16-bit.
inline QByteArray CharBytes(const QString &s, bool wide) {
  QByteArray b;
  for (QChar c : s) {
    if (wide)
      Put16(b, c.unicode());
    else
      b.append(char(c.unicode()));
  }
  return b;
}
inline bool NeedsWide(const QString &s) {
  for (QChar c : s)
    if (c.unicode() > 0xFF) return true;
  return false;
}

// An XLUnicodeString with a 16-bit length.
inline QByteArray UString(const QString &s) {
  QByteArray b;
  const bool wide = NeedsWide(s);
  Put16(b, uint16_t(s.size()));
  b.append(char(wide ? 1 : 0));
  return b + CharBytes(s, wide);
}

inline QByteArray Cell(uint16_t row, uint16_t col) {
  QByteArray b;
  Put16(b, row);
  Put16(b, col);
  Put16(b, 15);  // XF index
  return b;
}

inline QByteArray Bof(uint16_t type) {
  QByteArray b;
  Put16(b, 0x0600);
  Put16(b, type);
  Put16(b, 0x0DBB);
  Put16(b, 0x07CC);
  Put32(b, 0);
  Put32(b, 0x0600);
  return Record(0x0809, b);
}
inline QByteArray Eof() { return Record(0x000A, {}); }

// A workbook stream: globals (BOF, sheets, extra records such as the SST,
// EOF), then each sheet's substream with the given records between its BOF
// and EOF.
struct TBookBuilder {
  QByteArray Globals;  // records after the BOUNDSHEETs
  std::vector<std::pair<QString, QByteArray>> Sheets;

  QByteArray Build() const {
    std::vector<QByteArray> bound;
    qsizetype size = Bof(0x0005).size() + Globals.size() + Eof().size();
    for (const auto &[name, records] : Sheets) {
      QByteArray body(6, '\0');
      body.append(char(name.size()));
      const bool wide = NeedsWide(name);
      body.append(char(wide ? 1 : 0));
      body += CharBytes(name, wide);
      bound.push_back(body);
      size += 4 + body.size();
    }
    QByteArray stream = Bof(0x0005);
    qsizetype offset = size;
    for (size_t i = 0; i < Sheets.size(); ++i) {
      QByteArray body = bound[i];
      QByteArray pos;
      Put32(pos, uint32_t(offset));
      body.replace(0, 4, pos);
      stream += Record(0x0085, body);
      offset += Bof(0x0010).size() + Sheets[i].second.size() + Eof().size();
    }
    stream += Globals + Eof();
    for (const auto &sheet : Sheets) stream += Bof(0x0010) + sheet.second + Eof();
    return stream;
  }
};

}  // namespace biff8test
