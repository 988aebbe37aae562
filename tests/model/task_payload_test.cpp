#include "model/task_payload.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <string>
#include <zlib.h>

#include "model/task_document.h"

using namespace Qt::StringLiterals;
using json = nlohmann::ordered_json;
using namespace std::string_literals;

namespace {
// One zlib stream of the bytes.
QByteArray Deflate(const QByteArray &raw) {
  uLongf len = compressBound(static_cast<uLong>(raw.size()));
  QByteArray out(static_cast<qsizetype>(len), '\0');
  EXPECT_EQ(compress(reinterpret_cast<Bytef *>(out.data()), &len, reinterpret_cast<const Bytef *>(raw.constData()),
                     static_cast<uLong>(raw.size())),
            Z_OK);
  out.truncate(static_cast<qsizetype>(len));
  return out;
}

// A payload of UTF-16 units as they are, broken or not: little-endian after the mark.
QByteArray PayloadOfUnits(const std::u16string &units) {
  QByteArray raw("\xFF\xFE", 2);
  for (char16_t u : units) raw.append(static_cast<char>(u & 0xFF)).append(static_cast<char>(u >> 8));
  return Deflate(raw);
}

QByteArray InflateAll(const QByteArray &z) {
  QByteArray out(4096, '\0');
  uLongf len = static_cast<uLongf>(out.size());
  EXPECT_EQ(uncompress(reinterpret_cast<Bytef *>(out.data()), &len,
                       reinterpret_cast<const Bytef *>(z.constData()), static_cast<uLong>(z.size())),
            Z_OK);
  out.truncate(static_cast<qsizetype>(len));
  return out;
}
}  // namespace

TEST(TaskPayload, RoundTripKeepsChineseTextAndStartsWithBom) {
  json jo;
  jo["Remarks"] = "备注：高一(3)班";
  jo["Calen"] = {{"天数", 5}};
  const QByteArray payload = JsonToZipAttachment(jo);
  const QByteArray raw = InflateAll(payload);
  ASSERT_GE(raw.size(), 2);
  EXPECT_EQ(static_cast<uchar>(raw[0]), 0xFF);
  EXPECT_EQ(static_cast<uchar>(raw[1]), 0xFE);

  json back;
  QString error;
  ASSERT_TRUE(ZipAttachmentToJson(payload, back, error)) << error.toStdString();
  EXPECT_EQ(back, jo);
  EXPECT_EQ(back.begin().key(), "Remarks") << "key order is kept";
}

TEST(TaskPayload, BadDataIsAClearError) {
  json jo = {{"a", 1}};
  const QByteArray good = JsonToZipAttachment(jo);
  struct Case { const char *what; QByteArray bytes; };
  const Case cases[] = {
      {"truncated", good.left(good.size() / 2)},
      {"not zlib", QByteArray("plain text, not compressed")},
      {"empty", QByteArray()},
      {"invalid json", JsonTextToZipPayload(u"{\"a\": 1,"_s)},
  };
  for (const Case &c : cases) {
    json out;
    QString error;
    EXPECT_FALSE(ZipAttachmentToJson(c.bytes, out, error)) << c.what;
    EXPECT_FALSE(error.isEmpty()) << c.what;
  }
  // A payload without the byte-order mark is refused too.
  QByteArray noBom(128, '\0');
  uLongf len = static_cast<uLongf>(noBom.size());
  compress(reinterpret_cast<Bytef *>(noBom.data()), &len, reinterpret_cast<const Bytef *>("{}"), 2);
  noBom.truncate(static_cast<qsizetype>(len));
  QString text, error;
  EXPECT_FALSE(ZipPayloadToJsonText(noBom, text, error));
}

// A payload is one stream: anything after its end is refused, never dropped.
TEST(TaskPayload, DataAfterTheStreamIsRefused) {
  const json first = {{"Name", "一"}};
  const QByteArray good = JsonToZipAttachment(first);
  struct Case {
    const char *what;
    QByteArray bytes;
    qsizetype extra;
  };
  const Case cases[] = {
      {"one junk byte", good + QByteArray(1, '\0'), 1},
      {"text", good + QByteArray("trailing"), 8},
      {"a second stream", good + JsonToZipAttachment(json{{"Name", "二"}}), JsonToZipAttachment(json{{"Name", "二"}}).size()},
      {"the same stream twice", good + good, good.size()},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    json out;
    QString error;
    EXPECT_FALSE(ZipAttachmentToJson(c.bytes, out, error));
    EXPECT_TRUE(error.contains(u"压缩流结束后还有 %1 字节多余的数据"_s.arg(c.extra))) << error.toStdString();
    EXPECT_TRUE(out.is_null());
  }
  json out;
  QString error;
  ASSERT_TRUE(ZipAttachmentToJson(good, out, error)) << error.toStdString();
  EXPECT_EQ(out, first);

  // A local task file says which file.
  QTemporaryDir dir;
  const QString file = dir.filePath(u"任务.jsz"_s);
  ASSERT_TRUE(WriteFileAtomically(file, good + QByteArray("x"), error)) << error.toStdString();
  EXPECT_FALSE(LoadZipJsonFile(file, out, error));
  EXPECT_TRUE(error.startsWith(u"任务文件“%1”已损坏：压缩流结束后还有 1 字节"_s.arg(file))) << error.toStdString();
}

// A payload may inflate to the cap and no further; the cap is checked as the stream
// inflates, so a small stream of zeros (about 1000:1) never grows past it in memory.
TEST(TaskPayload, InflationIsCapped) {
  constexpr qsizetype KCap = 200 * 1024;
  // Byte-order mark plus two bytes per character: exactly the cap, then one character more.
  const QString atCap(KCap / 2 - 1, u'0');
  const QString pastCap = atCap + u'0';
  QString text, error;
  EXPECT_TRUE(ZipPayloadToJsonText(JsonTextToZipPayload(atCap), text, error, KCap)) << error.toStdString();
  EXPECT_EQ(text, atCap);
  EXPECT_FALSE(ZipPayloadToJsonText(JsonTextToZipPayload(pastCap), text, error, KCap));
  EXPECT_TRUE(error.contains(u"上限（204800 字节）"_s)) << error.toStdString();

  json jo;
  EXPECT_FALSE(ZipAttachmentToJson(JsonTextToZipPayload(u"["_s + pastCap + u"]"_s), jo, error, KCap));
  EXPECT_TRUE(error.contains(u"上限"_s)) << error.toStdString();
  EXPECT_TRUE(jo.is_null());
}

TEST(TaskPayload, AtomicWriteKeepsOldFileOnFailureAndReplacesOnSuccess) {
  QTemporaryDir dir;
  const QString path = dir.filePath(u"任务.jsz"_s);
  QString error;
  ASSERT_TRUE(WriteFileAtomically(path, QByteArray("old"), error));
  ASSERT_TRUE(WriteFileAtomically(path, QByteArray("new"), error));
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  EXPECT_EQ(f.readAll(), QByteArray("new"));
  f.close();
  // A target in a folder that does not exist fails with a message and writes nothing.
  EXPECT_FALSE(WriteFileAtomically(dir.filePath(u"no/such/dir/x.jsz"_s), QByteArray("x"), error));
  EXPECT_FALSE(error.isEmpty());

  json jo = {{"名称", "测试"}};
  ASSERT_TRUE(WriteFileAtomically(path, JsonToZipAttachment(jo), error));
  json back;
  ASSERT_TRUE(LoadZipJsonFile(path, back, error)) << error.toStdString();
  EXPECT_EQ(back, jo);
  EXPECT_FALSE(LoadZipJsonFile(dir.filePath(u"missing.jsz"_s), back, error));
}

// A surrogate without its partner in a .jsz is refused as the same damage in a .json file
// is (written as UTF-8 can only be: the three bytes of its code), by the parser with the
// line and column; never read as another character, which would drop a key so damaged.
TEST(TaskPayload, BrokenUtf16IsRefusedAsInAJsonFile) {
  constexpr char16_t KHigh = 0xD83D, KLow = 0xDE00;
  struct TCase {
    const char *What;
    std::u16string Units;  // the .jsz's text
    std::string Bytes;     // the .json's bytes
  };
  // A lone surrogate as a \x escape, its literal split where a hex digit would join it.
  const TCase cases[] = {
      {"a high surrogate in a key", u"{\n  \"CSN\xD83D" u"Enabled\": true\n}",
       "{\n  \"CSN\xED\xA0\xBD" "Enabled\": true\n}"},
      {"a low surrogate in a value", u"{\"Remarks\": [\"备\xDE00" u"注\"]}",
       "{\"Remarks\": [\"\xE5\xA4\x87\xED\xB8\x80\xE6\xB3\xA8\"]}"},
      {"a high surrogate ending the text", u"{}\xD83D", "{}\xED\xA0\xBD"},
  };
  for (const TCase &c : cases) {
    SCOPED_TRACE(c.What);
    json fromJson, fromJsz;
    QString jsonError, jszError;
    EXPECT_FALSE(ParseTaskDocumentUtf8(c.Bytes, fromJson, jsonError));
    EXPECT_FALSE(ZipAttachmentToJson(PayloadOfUnits(c.Units), fromJsz, jszError));
    EXPECT_EQ(jszError, jsonError);
    EXPECT_TRUE(jszError.startsWith(u"JSON 文本无法解析：第 "_s)) << jszError.toStdString();
  }
  // A pair split between two inflated chunks (64 KiB each) is one character.
  const std::u16string filler(32764, u'x');
  const std::u16string pair{KHigh, KLow};
  json jo;
  QString error;
  // Appended rather than summed: GCC 12 at -O3 takes a sum's moved temporaries for
  // overflowing their in-place buffer.
  std::u16string units = u"[\"";
  units.append(filler).append(pair).append(u"\"]");
  ASSERT_TRUE(ZipAttachmentToJson(PayloadOfUnits(units), jo, error)) << error.toStdString();
  EXPECT_EQ(jo.at(0).get<std::string>(), std::string(filler.size(), 'x') + "\xF0\x9F\x98\x80");
}

// A local task file inflates no further than the service takes: a tiny file that would
// inflate to hundreds of megabytes is refused as it reaches the limit.
TEST(TaskPayload, ALocalTaskFilePastTheInflatedLimitIsTooLarge) {
  // The text of a document followed by blanks, which the parser would take: once
  // inflated, two bytes past the limit (InflationIsCapped: where a cap starts).
  QByteArray raw = QByteArray("\xFF\xFE{\0}\0", 6) + QByteArray(" \0", 2).repeated((KMaxInflatedPayload + 2 - 6) / 2);
  QTemporaryDir dir;
  const QString file = dir.filePath(u"大任务.jsz"_s);
  QString error;
  ASSERT_TRUE(WriteFileAtomically(file, Deflate(raw), error)) << error.toStdString();
  json jo;
  EXPECT_FALSE(LoadZipJsonFile(file, jo, error));
  EXPECT_EQ(error, u"任务文件“%1”过大：解压后超过 16 MB 的上限。"_s.arg(file));
  EXPECT_TRUE(jo.is_null());
}

// What the program writes opens again: a task whose payload would inflate to the limit
// is written and reads back; one character more and it is refused before anything is
// compressed, with the size rounded up and what to do.
TEST(TaskPayload, ATaskPastTheOpenLimitIsNeverWritten) {
  const auto remarksOf = [](size_t n) { return json{{"Remarks", std::string(n, 'x')}}; };
  // Byte-order mark plus two bytes per character of the document text.
  const size_t room = static_cast<size_t>((KMaxInflatedPayload - 2) / 2 - JsonToDocumentText(remarksOf(0)).size());
  QTemporaryDir dir;
  const QString file = dir.filePath(u"任务.jsz"_s);
  QByteArray payload;
  QString error;
  ASSERT_TRUE(JsonToTaskPayload(remarksOf(room), payload, error)) << error.toStdString();
  ASSERT_TRUE(WriteFileAtomically(file, payload, error)) << error.toStdString();
  json back;
  ASSERT_TRUE(LoadZipJsonFile(file, back, error)) << error.toStdString();
  EXPECT_EQ(back, remarksOf(room));

  EXPECT_FALSE(JsonToTaskPayload(remarksOf(room + 1), payload, error));
  EXPECT_TRUE(payload.isEmpty());
  EXPECT_EQ(error, u"任务过大：任务数据有 16.1 MB，超过程序能打开的 16 MB 上限，写出后将无法再打开。"
                   u"请删去不再需要的班级、教师、场地、科目或较长的备注，使任务变小后再保存。"_s);
}
