/*
 * Reads and writes the records of a BIFF8 stream. TBiffRecordCursor walks the headers and hands
 * out body offsets, which TRecordBody decodes at fixed positions and TContinuedReader decodes in
 * sequence across CONTINUE records. The cursor and both readers refer to the caller's byte array
 * without copying it, so it must outlive them and stay unchanged. For writing, TBiffBody collects
 * bytes, TBiffStreamWriter puts a header before them, and TBiffContinuedWriter splits data that
 * outgrows one record. Malformed input ends in EBiffFormat, a refused write in a standard
 * exception.
 */
#include "platform/biff8_records.h"

#include <algorithm>
#include <cstring>
#include <string>

using namespace Qt::StringLiterals;

namespace {

uint16_t Le16(const uchar *p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }

// Each byte is widened before the shift, since a top byte of 0x80 or more shifted by 24 would not
// fit a signed int.
uint32_t Le32(const uchar *p) {
  return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
         (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
}

double LeF64(const uchar *p) {
  const uint64_t bits = static_cast<uint64_t>(Le32(p)) | (static_cast<uint64_t>(Le32(p + 4)) << 32);
  double v;
  std::memcpy(&v, &bits, sizeof v);
  return v;
}

// Gives unsigned bytes; plain char may be signed, and 0xFF would then widen to -1.
const uchar *Bytes(const QByteArray &a) { return reinterpret_cast<const uchar *>(a.constData()); }

QString Hex4(uint16_t id) { return u"0x"_s + QString::number(id, 16).rightJustified(4, u'0').toUpper(); }

}  // namespace

// The base class gets the message as UTF-8 for what(), while FMessage keeps the QString for
// Message().
EBiffFormat::EBiffFormat(const QString &message, qsizetype offset)
    : std::runtime_error(message.toStdString()), FMessage(message), FOffset(offset) {}

// An offset equal to the stream size is accepted and means that no record is left.
TBiffRecordCursor::TBiffRecordCursor(const QByteArray &stream, qsizetype offset)
    : FStream(stream), FPos(offset) {
  if (offset < 0 || offset > stream.size()) throw EBiffFormat(u"记录位置超出数据范围"_s, offset);
}

// Moves to the next record after checking that its header and body lie inside the stream. From
// position 0 with a length of 16, the body offset is 4 and the new position 20. When it throws,
// the position is unchanged, though rec may already be partly filled.
bool TBiffRecordCursor::Next(TBiffRecord &rec) {
  const qsizetype left = FStream.size() - FPos;
  if (left == 0) return false;
  if (left < 4) throw EBiffFormat(u"记录头不完整"_s, FPos);
  const uchar *p = Bytes(FStream) + FPos;
  rec.Id = Le16(p);
  rec.Length = Le16(p + 2);
  rec.Offset = FPos + 4;
  if (rec.Length > left - 4) throw EBiffFormat(u"记录 %1 超出数据末尾"_s.arg(Hex4(rec.Id)), FPos);
  FPos = rec.Offset + rec.Length;
  return true;
}

// Checks only that the header is complete; a cut body is noticed by Next.
bool TBiffRecordCursor::PeekIs(uint16_t id) const {
  const qsizetype left = FStream.size() - FPos;
  if (left == 0) return false;
  if (left < 4) throw EBiffFormat(u"记录头不完整"_s, FPos);
  return Le16(Bytes(FStream) + FPos) == id;
}

TContinuedReader::TContinuedReader(const QByteArray &stream, const TBiffRecord &rec) : FStream(stream) {
  FSegments.push_back({rec.Offset, rec.Length});
}

// The cursor must stand directly after rec. It ends on the first record that is not a CONTINUE, so
// the caller can go on from there.
TContinuedReader::TContinuedReader(TBiffRecordCursor &cursor, const TBiffRecord &rec)
    : FStream(cursor.Stream()) {
  FSegments.push_back({rec.Offset, rec.Length});
  TBiffRecord next;
  while (cursor.PeekIs(biff8::kContinue)) {
    cursor.Next(next);
    FSegments.push_back({next.Offset, next.Length});
  }
}

void TContinuedReader::Fail(const QString &what) const { throw EBiffFormat(what, StreamOffset()); }

// Once all segments are used up this is the stream size, which is then also the offset an error
// reports.
qsizetype TContinuedReader::StreamOffset() const {
  return FSeg < FSegments.size() ? FSegments[FSeg].Offset + FPos : FStream.size();
}

qsizetype TContinuedReader::LeftInSegment() const {
  return FSeg < FSegments.size() ? FSegments[FSeg].Length - FPos : 0;
}

// Segments of length zero hold no data, so the search goes past them.
bool TContinuedReader::AtEnd() const {
  if (LeftInSegment() > 0) return false;
  for (size_t i = FSeg + 1; i < FSegments.size(); ++i)
    if (FSegments[i].Length > 0) return false;
  return true;
}

// Moves past exhausted segments so that at least one byte is readable.
void TContinuedReader::NeedSegment() {
  // A loop, because several empty segments may follow one another.
  while (FSeg < FSegments.size() && FPos >= FSegments[FSeg].Length) {
    ++FSeg;
    FPos = 0;
  }
  if (FSeg >= FSegments.size()) Fail(u"记录内容不完整"_s);
}

uint8_t TContinuedReader::U8() {
  NeedSegment();
  return Bytes(FStream)[FSegments[FSeg].Offset + FPos++];
}

uint16_t TContinuedReader::U16() {
  // The low byte is read in its own statement because the operands of | have no fixed order of
  // evaluation.
  const uint16_t lo = U8();
  return static_cast<uint16_t>(lo | (U8() << 8));
}

uint32_t TContinuedReader::U32() {
  const uint32_t lo = U16();
  return lo | (static_cast<uint32_t>(U16()) << 16);
}

double TContinuedReader::F64() {
  uchar b[8];
  for (uchar &c : b) c = U8();
  return LeF64(b);
}

// Crosses boundaries without expecting an option byte: skipping 10 with 4 bytes left takes 4 here
// and 6 from the next segment.
void TContinuedReader::Skip(qint64 count) {
  if (count < 0) Fail(u"记录内容长度无效"_s);
  while (count > 0) {
    NeedSegment();
    const qint64 step = std::min<qint64>(count, FSegments[FSeg].Length - FPos);
    FPos += step;
    count -= step;
  }
}

// Reads segment by segment and takes the width anew at each boundary. For 10 narrow characters
// with 4 bytes left, it takes 4, reads the option byte, and takes the other 6 from position 1, as
// 12 bytes if that byte says wide. If the segment is already used up at the start, the option byte
// is expected straight away.
QString TContinuedReader::Chars(int count, bool wide) {
  if (count < 0) Fail(u"字符串长度无效"_s);
  QString out;
  // Capped by the stream size, so a false count cannot reserve more than the data could hold.
  out.reserve(std::min<qsizetype>(count, FStream.size()));
  int need = count;
  while (need > 0) {
    if (FSeg >= FSegments.size()) Fail(u"字符串超出记录末尾"_s);
    const qsizetype avail = (FSegments[FSeg].Length - FPos) / (wide ? 2 : 1);
    const int take = static_cast<int>(std::min<qsizetype>(avail, need));
    const uchar *p = Bytes(FStream) + FSegments[FSeg].Offset + FPos;
    if (wide) {
      for (int i = 0; i < take; ++i) out.append(QChar(Le16(p + 2 * i)));
      FPos += 2 * take;
    } else {
      for (int i = 0; i < take; ++i) out.append(QChar(static_cast<char16_t>(p[i])));
      FPos += take;
    }
    need -= take;
    if (need == 0) break;
    // The characters go on in the next CONTINUE, which starts with the
    // option byte that gives their width there. A stray odd byte of a cut
    // 16-bit character is dropped, as Excel itself never writes one.
    ++FSeg;
    FPos = 0;
    if (FSeg >= FSegments.size() || FSegments[FSeg].Length == 0) Fail(u"字符串超出记录末尾"_s);
    wide = (Bytes(FStream)[FSegments[FSeg].Offset] & 0x01) != 0;
    FPos = 1;
  }
  return out;
}

// The run count and phonetic size come before the characters, but their data comes after, so both
// are remembered and skipped at the end. Each run takes 4 bytes.
QString TContinuedReader::UnicodeString(bool shortLength) {
  const int cch = shortLength ? U8() : U16();
  const uint8_t flags = U8();
  const bool wide = flags & 0x01;
  const bool phonetic = flags & 0x04;
  const bool rich = flags & 0x08;
  const int runs = rich ? U16() : 0;
  const qint64 phoneticBytes = phonetic ? static_cast<qint64>(U32()) : 0;
  QString text = Chars(cch, wide);
  Skip(4LL * runs);
  Skip(phoneticBytes);
  return text;
}

const uchar *TRecordBody::At(int at, int size) const {
  // Comparing with Length - size avoids overflow in at + size. For a length of 10 and a size of 4,
  // the last accepted position is 6.
  if (at < 0 || size > FRec.Length || at > FRec.Length - size)
    throw EBiffFormat(u"记录 %1 长度不足"_s.arg(Hex4(FRec.Id)), FRec.Offset);
  return Bytes(FStream) + FRec.Offset + at;
}

void TRecordBody::Require(int n, const QString &what) const {
  if (FRec.Length < n) throw EBiffFormat(u"%1记录长度不足"_s.arg(what), FRec.Offset);
}

uint8_t TRecordBody::U8(int at) const { return *At(at, 1); }
uint16_t TRecordBody::U16(int at) const { return Le16(At(at, 2)); }
uint32_t TRecordBody::U32(int at) const { return Le32(At(at, 4)); }
double TRecordBody::F64(int at) const { return LeF64(At(at, 8)); }

bool BiffNeedsWide(const QString &s) {
  for (QChar c : s)
    if (c.unicode() > 0xFF) return true;
  return false;
}

void TBiffBody::U16(uint16_t v) {
  U8(static_cast<uint8_t>(v & 0xFF));
  U8(static_cast<uint8_t>(v >> 8));
}

void TBiffBody::U32(uint32_t v) {
  U16(static_cast<uint16_t>(v & 0xFFFF));
  U16(static_cast<uint16_t>(v >> 16));
}

// Narrow output keeps only the low byte, so wide may be false only when BiffNeedsWide is false for
// the string.
void TBiffBody::Chars(const QString &s, bool wide) {
  for (QChar c : s) {
    if (wide) U16(c.unicode());
    else U8(static_cast<uint8_t>(c.unicode()));
  }
}

void TBiffBody::UnicodeString(const QString &s, bool shortLength) {
  const bool wide = BiffNeedsWide(s);
  if (shortLength) U8(static_cast<uint8_t>(s.size()));
  else U16(static_cast<uint16_t>(s.size()));
  U8(wide ? 1 : 0);
  Chars(s, wide);
}

// The limit applies to the body without its 4-byte header and is checked before anything is
// appended, so a refusal leaves the stream as it was.
void TBiffStreamWriter::Record(uint16_t id, const QByteArray &body) {
  if (body.size() > biff8::kMaxRecordBody)
    throw std::length_error("BIFF record " + std::to_string(id) + " longer than a record may be");
  TBiffBody head;
  head.U16(id);
  head.U16(static_cast<uint16_t>(body.size()));
  FStream += head.Bytes();
  FStream += body;
}

void TBiffStreamWriter::Patch32(qsizetype at, uint32_t v) {
  if (at < 0 || at + 4 > FStream.size()) throw std::out_of_range("TBiffStreamWriter::Patch32");
  for (int i = 0; i < 4; ++i) FStream[at + i] = static_cast<char>((v >> (8 * i)) & 0xFF);
}

// The first call writes the record under its own id, later ones write CONTINUE; an empty body is
// written too.
void TBiffContinuedWriter::Flush() {
  FOut.Record(FFirst ? FId : biff8::kContinue, FBody);
  FFirst = false;
  FBody.clear();
}

// Starts a new record when the bytes do not fit into the rest of this one.
void TBiffContinuedWriter::Whole(const QByteArray &bytes) {
  if (bytes.size() > kRoom) throw std::length_error("TBiffContinuedWriter::Whole");
  if (bytes.size() > Room()) Flush();
  FBody += bytes;
}

std::pair<qsizetype, int> TBiffContinuedWriter::UnicodeString(const QString &s) {
  const bool wide = BiffNeedsWide(s);
  const int unit = wide ? 2 : 1;
  // The header and at least the first character stay together.
  if (Room() < 3 + (s.isEmpty() ? 0 : unit)) Flush();
  // Taken after the possible flush, which moves both values. The 4 stands for the record header
  // not yet written: with 100 bytes in the stream and 8 pending, the string lands at 112, offset
  // 12 in its record.
  const std::pair<qsizetype, int> at{FOut.Position() + 4 + FBody.size(), static_cast<int>(4 + FBody.size())};
  TBiffBody head;
  head.U16(static_cast<uint16_t>(s.size()));
  head.U8(wide ? 1 : 0);
  FBody += head.Bytes();
  qsizetype next = 0;
  while (next < s.size()) {
    // A wide string with 5 bytes of room puts 2 characters there and leaves one byte unused. The
    // next record begins with the option byte, leaving 8223 bytes, or 4111 wide characters.
    if (Room() < unit) {
      Flush();
      FBody.append(static_cast<char>(wide ? 1 : 0));
    }
    const qsizetype take = std::min<qsizetype>(s.size() - next, Room() / unit);
    TBiffBody part;
    part.Chars(s.mid(next, take), wide);
    FBody += part.Bytes();
    next += take;
  }
  return at;
}

// Writes a record even when nothing is pending, so a second call would add an empty CONTINUE.
void TBiffContinuedWriter::Finish() { Flush(); }
