#pragma once
// The record layer of a BIFF8 workbook stream: record headers, CONTINUE chains
// and Unicode strings, every read checked against the bytes that are there, and
// the same records written back out.
#include <QByteArray>
#include <QString>
#include <cstdint>
#include <stdexcept>
#include <utility>
#include <vector>

// Record identifiers the reader acts on and the writer writes.
namespace biff8 {
constexpr uint16_t kBof = 0x0809;
constexpr uint16_t kEof = 0x000A;
constexpr uint16_t kContinue = 0x003C;
constexpr uint16_t kBoundSheet = 0x0085;
constexpr uint16_t kSst = 0x00FC;
constexpr uint16_t kFilePass = 0x002F;
constexpr uint16_t kLabelSst = 0x00FD;
constexpr uint16_t kLabel = 0x0204;
constexpr uint16_t kRString = 0x00D6;
constexpr uint16_t kNumber = 0x0203;
constexpr uint16_t kRk = 0x027E;
constexpr uint16_t kMulRk = 0x00BD;
constexpr uint16_t kBoolErr = 0x0205;
constexpr uint16_t kFormula = 0x0006;
constexpr uint16_t kString = 0x0207;
constexpr uint16_t kMergedCells = 0x00E5;
constexpr uint16_t kShrFmla = 0x04BC;
constexpr uint16_t kArray = 0x0221;
constexpr uint16_t kTable = 0x0236;
constexpr uint16_t kBlank = 0x0201;
constexpr uint16_t kExtSst = 0x00FF;
constexpr uint16_t kCodepage = 0x0042;
constexpr uint16_t kWindow1 = 0x003D;
constexpr uint16_t kDateMode = 0x0022;
constexpr uint16_t kPrecision = 0x000E;
constexpr uint16_t kFont = 0x0031;
constexpr uint16_t kXf = 0x00E0;
constexpr uint16_t kStyle = 0x0293;
constexpr uint16_t kDefaultRowHeight = 0x0225;
constexpr uint16_t kDefColWidth = 0x0055;
constexpr uint16_t kColInfo = 0x007D;
constexpr uint16_t kDimensions = 0x0200;
constexpr uint16_t kRow = 0x0208;
constexpr uint16_t kWindow2 = 0x023E;

// Largest record body; longer data goes on in CONTINUE records.
constexpr int kMaxRecordBody = 8224;

constexpr uint16_t kVersionBiff8 = 0x0600;
constexpr uint16_t kBofGlobals = 0x0005;
constexpr uint16_t kBofWorksheet = 0x0010;
}  // namespace biff8

// A malformed stream; caught at the reader's edge and turned into its error
// value. The offset kBiffNoOffset marks a refusal that is no damage (a size
// limit, a password), whose message stands alone.
constexpr qsizetype kBiffNoOffset = -1;

class EBiffFormat : public std::runtime_error {
 public:
  EBiffFormat(const QString &message, qsizetype offset);
  const QString &Message() const { return FMessage; }
  qsizetype Offset() const { return FOffset; }

 private:
  QString FMessage;
  qsizetype FOffset;
};

struct TBiffRecord {
  uint16_t Id = 0;
  uint16_t Length = 0;
  qsizetype Offset = 0;  // of the body in the stream
};

// Walks the records of a stream from a given offset.
class TBiffRecordCursor {
 public:
  TBiffRecordCursor(const QByteArray &stream, qsizetype offset);
  // False at the very end of the stream; a cut header or body throws.
  bool Next(TBiffRecord &rec);
  // True when the next record exists and has the given id (a cut one throws).
  bool PeekIs(uint16_t id) const;
  qsizetype Position() const { return FPos; }
  const QByteArray &Stream() const { return FStream; }

 private:
  const QByteArray &FStream;
  qsizetype FPos;
};

// The body of one record together with the bodies of the CONTINUE records
// that follow it, read as one sequence. Strings whose characters cross into a
// continuation find a repeated option byte there; every other read goes on
// across the boundary unchanged.
class TContinuedReader {
 public:
  struct TSegment {
    qsizetype Offset;  // in the stream
    qsizetype Length;
  };

  // One record alone.
  TContinuedReader(const QByteArray &stream, const TBiffRecord &rec);
  // A record and the CONTINUE records right after it, which the cursor passes.
  TContinuedReader(TBiffRecordCursor &cursor, const TBiffRecord &rec);

  uint8_t U8();
  uint16_t U16();
  uint32_t U32();
  double F64();
  void Skip(qint64 count);
  // count characters, 8-bit (Latin-1) or 16-bit; a continuation boundary
  // inside them brings a new option byte that may switch the width.
  QString Chars(int count, bool wide);
  // An XLUnicodeString: length (1 or 2 bytes), options, run and phonetic
  // sizes, characters; the runs and the phonetic block are skipped.
  QString UnicodeString(bool shortLength);
  // No byte is left in any segment.
  bool AtEnd() const;
  // Bytes left in the current segment.
  qsizetype LeftInSegment() const;
  qsizetype StreamOffset() const;

 private:
  void NeedSegment();
  [[noreturn]] void Fail(const QString &what) const;

  const QByteArray &FStream;
  std::vector<TSegment> FSegments;
  size_t FSeg = 0;
  qsizetype FPos = 0;  // within FSegments[FSeg]
};

// Little-endian reads from a record body; out of range throws.
class TRecordBody {
 public:
  TRecordBody(const QByteArray &stream, const TBiffRecord &rec) : FStream(stream), FRec(rec) {}
  int Length() const { return FRec.Length; }
  uint8_t U8(int at) const;
  uint16_t U16(int at) const;
  uint32_t U32(int at) const;
  double F64(int at) const;
  // At least n bytes, else the record is malformed.
  void Require(int n, const QString &what) const;

 private:
  const uchar *At(int at, int size) const;
  const QByteArray &FStream;
  TBiffRecord FRec;
};

// Little-endian writes into a record body under construction.
class TBiffBody {
 public:
  void U8(uint8_t v) { FBytes.append(static_cast<char>(v)); }
  void U16(uint16_t v);
  void U32(uint32_t v);
  // Characters only: one byte each when every character is Latin-1, else two.
  void Chars(const QString &s, bool wide);
  // An XLUnicodeString: length (1 byte when shortLength, else 2), options, characters.
  void UnicodeString(const QString &s, bool shortLength);
  const QByteArray &Bytes() const { return FBytes; }
  qsizetype Size() const { return FBytes.size(); }

 private:
  QByteArray FBytes;
};

// True when some character does not fit into one byte (the string is stored wide).
bool BiffNeedsWide(const QString &s);

// Appends records to a workbook stream. A body above kMaxRecordBody is refused
// with std::length_error: records that may grow (the shared strings) split
// themselves into CONTINUE records with TBiffContinuedWriter.
class TBiffStreamWriter {
 public:
  void Record(uint16_t id, const QByteArray &body);
  void Record(uint16_t id, const TBiffBody &body) { Record(id, body.Bytes()); }
  // Overwrites four bytes already written (a position known only later).
  void Patch32(qsizetype at, uint32_t v);
  qsizetype Position() const { return FStream.size(); }
  const QByteArray &Stream() const { return FStream; }

 private:
  QByteArray FStream;
};

// Writes one record followed by as many CONTINUE records as its data needs.
// Strings are split only between characters, never inside their header, and
// the part in a continuation starts with its own option byte, as readers
// (TContinuedReader among them) expect.
class TBiffContinuedWriter {
 public:
  TBiffContinuedWriter(TBiffStreamWriter &out, uint16_t id) : FOut(out), FId(id) {}
  // Fixed data that must not be split.
  void Whole(const QByteArray &bytes);
  // An XLUnicodeString with a 16-bit length. Returns where its header landed:
  // the position in the stream and the offset inside its record (header included).
  std::pair<qsizetype, int> UnicodeString(const QString &s);
  // Writes what is pending; the writer must not be used afterwards.
  void Finish();

 private:
  void Flush();
  int Room() const { return kRoom - static_cast<int>(FBody.size()); }
  static constexpr int kRoom = biff8::kMaxRecordBody;

  TBiffStreamWriter &FOut;
  uint16_t FId;
  QByteArray FBody;
  bool FFirst = true;  // the next flush writes the record itself, later ones CONTINUE
};
