/*
 * Feeds hand-built BIFF8 bytes to the record cursor, the reader of continued bodies and the
 * bounded view of one body, and checks the decoded text and the refusal of cut data. A string test
 * builds a stream, sets a cursor at its start, takes the first record through ReaderAt0 and then
 * reads strings in stream order. The reader shares that cursor and moves it on through the
 * CONTINUE records, so both are used together.
 */
#include "platform/biff8_records.h"

#include <gtest/gtest.h>

#include "tests/platform/biff8_stream_builder.h"

using namespace Qt::StringLiterals;
using namespace biff8test;

namespace {

// A record whose body continues in CONTINUE records, one per further part.
QByteArray Continued(uint16_t id, const std::vector<QByteArray> &parts) {
  // At least one part is needed. A later part that goes on with characters must bring its own
  // option byte, as nothing is added here.
  QByteArray s = Record(id, parts.front());
  for (size_t i = 1; i < parts.size(); ++i) s += Record(0x003C, parts[i]);
  return s;
}

QByteArray Header(uint16_t cch, uint8_t flags) {
  QByteArray b;
  Put16(b, cch);
  b.append(char(flags));
  return b;
}

TContinuedReader ReaderAt0(TBiffRecordCursor &cursor) {
  TBiffRecord rec;
  EXPECT_TRUE(cursor.Next(rec));
  return TContinuedReader(cursor, rec);
}

}  // namespace

TEST(Biff8Records, StringSplitAcrossContinueTakesTheRepeatedOptionByte) {
  // "ab" narrow, then the continuation switches to 16-bit for "中文"; the
  // next string starts right after without an option byte of its own.
  const QByteArray stream = Continued(0x00FC, {Header(4, 0) + "ab", QByteArray(1, '\x01') + CharBytes(u"中文"_s, true) + UString(u"x"_s)});
  // The length 4 counts characters over both records: two of one byte, then two of two bytes.
  TBiffRecordCursor cursor(stream, 0);
  TContinuedReader r = ReaderAt0(cursor);
  EXPECT_EQ(r.UnicodeString(false), u"ab中文"_s);
  EXPECT_EQ(r.UnicodeString(false), u"x"_s);
  EXPECT_TRUE(r.AtEnd());
  // The cursor ends behind the CONTINUE record, so a following Next would not meet it again.
  EXPECT_EQ(cursor.Position(), stream.size());
}

TEST(Biff8Records, WideStringSwitchesToNarrowInContinuation) {
  // Option byte 0 makes "ok" two characters; at the earlier width its two bytes would be a single
  // one.
  const QByteArray stream =
      Continued(0x00FC, {Header(3, 1) + CharBytes(u"中"_s, true), QByteArray(1, '\0') + "ok"});
  TBiffRecordCursor cursor(stream, 0);
  EXPECT_EQ(ReaderAt0(cursor).UnicodeString(false), u"中ok"_s);
}

TEST(Biff8Records, RichRunsAndPhoneticBlockAreSkippedAcrossBoundaries) {
  QByteArray head = Header(2, 0x0D);  // 16-bit, phonetic, rich
  Put16(head, 1);                     // one formatting run
  Put32(head, 6);                     // phonetic bytes
  const QByteArray part1 = head + CharBytes(u"字"_s, true);
  // The formatting run has 4 bytes, 2 here and 2 in the next part. Only characters get a repeated
  // option byte, so part3 starts directly with run bytes; taking one there would shift everything
  // up to "next".
  const QByteArray part2 = QByteArray(1, '\x01') + CharBytes(u"符"_s, true) + QByteArray(2, '\x7F');
  const QByteArray part3 = QByteArray(2, '\x7F') + QByteArray(6, '\x55') + UString(u"next"_s);
  const QByteArray stream = Continued(0x00FC, {part1, part2, part3});
  TBiffRecordCursor cursor(stream, 0);
  TContinuedReader r = ReaderAt0(cursor);
  EXPECT_EQ(r.UnicodeString(false), u"字符"_s);
  EXPECT_EQ(r.UnicodeString(false), u"next"_s);
  EXPECT_TRUE(r.AtEnd());
}

TEST(Biff8Records, ShortLengthStringsOfSheetNames) {
  QByteArray body;
  // Sheet names have a one-byte length, which the argument true selects.
  body.append(char(2));
  body.append(char(1));
  body += CharBytes(u"班级"_s, true);
  const QByteArray stream = Record(0x0085, body);
  TBiffRecordCursor cursor(stream, 0);
  EXPECT_EQ(ReaderAt0(cursor).UnicodeString(true), u"班级"_s);
}

TEST(Biff8Records, ReadsPastTheDataThrow) {
  struct TCase {
    const char *what;
    QByteArray stream;
  };
  // The single character is present, so the failure comes from the size alone.
  QByteArray hugePhonetic = Header(1, 0x04);
  Put32(hugePhonetic, 0xFFFFFFFFu);
  hugePhonetic += "a";
  const std::vector<TCase> cases = {
      {"characters beyond the record", Record(0x00FC, Header(10, 0) + "abc")},
      {"continuation without option byte", Record(0x00FC, Header(4, 0) + "ab") + Record(0x003C, {})},
      {"cut header", Record(0x00FC, QByteArray(1, '\x05'))},
      {"phonetic size beyond the data", Record(0x00FC, hugePhonetic)},
  };
  // Each first record is whole, so Next succeeds and the throw comes from the string read.
  for (const TCase &c : cases) {
    TBiffRecordCursor cursor(c.stream, 0);
    TContinuedReader r = ReaderAt0(cursor);
    EXPECT_THROW(r.UnicodeString(false), EBiffFormat) << c.what;
  }
}

TEST(Biff8Records, CursorRefusesCutRecords) {
  TBiffRecord rec;
  // A record header takes 4 bytes, two for the id and two for the length.
  const QByteArray cutHeader("\x09\x08\x10", 3);
  TBiffRecordCursor a(cutHeader, 0);
  EXPECT_THROW(a.Next(rec), EBiffFormat);

  QByteArray longBody = Record(0x0809, QByteArray(16, '\0'));
  longBody.chop(1);
  TBiffRecordCursor b(longBody, 0);
  EXPECT_THROW(b.Next(rec), EBiffFormat);

  const QByteArray empty;
  TBiffRecordCursor c(empty, 0);
  // Running out exactly between records is the normal end and gives false; a start beyond the data
  // throws.
  EXPECT_FALSE(c.Next(rec));
  EXPECT_THROW(TBiffRecordCursor(empty, 1), EBiffFormat);
}

TEST(Biff8Records, RecordBodyReadsAreBounded) {
  const QByteArray stream = Record(0x0203, QByteArray(6, '\x01'));
  TBiffRecordCursor cursor(stream, 0);
  TBiffRecord rec;
  ASSERT_TRUE(cursor.Next(rec));
  const TRecordBody body(stream, rec);
  // Bytes 4 and 5 are the last of six, so this read just fits, while four bytes from the same
  // place do not.
  EXPECT_EQ(body.U16(4), 0x0101);
  EXPECT_THROW(body.U32(4), EBiffFormat);
  EXPECT_THROW(body.F64(0), EBiffFormat);
  EXPECT_THROW(body.U8(-1), EBiffFormat);
  EXPECT_THROW(body.Require(14, u"NUMBER"_s), EBiffFormat);
}
