// Raw task files (.zo): the document as UTF-16 text, read through the same checks as a
// task file of any other form.
#include "shell/raw_task_file.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <nlohmann/json.hpp>
#include <string>

#include "model/task_payload.h"
#include "model/task_write.h"
#include "tests/fixtures/school_fixture.h"

using namespace Qt::StringLiterals;
using namespace std::string_literals;
using json = nlohmann::ordered_json;

namespace raw_task_file_test {
namespace {

// The small school's document with one remark of that content.
json SchoolWithRemark(const std::string &content) {
  json jo = GInst->SaveToJosn(false);
  jo["Remarks"] = json::array({{{"ID", "备注"}, {"Content", content}}});
  return jo;
}

}  // namespace
}  // namespace raw_task_file_test

using raw_task_file_test::SchoolWithRemark;

// A surrogate without its partner is refused where it stands, as in a .json file; never
// read as "?", which would drop the key it damages.
TEST(RawTaskFile, BrokenUtf16IsRefusedWithLineAndColumn) {
  QTemporaryDir dir;
  const QString file = dir.filePath(u"任务.zo"_s);
  QByteArray raw("\xFF\xFE", 2);
  for (char16_t u : std::u16string_view(u"{\"CSN\xD83D" u"Enabled\": true}"))  // a lone high surrogate
    raw.append(static_cast<char>(u & 0xFF)).append(static_cast<char>(u >> 8));
  QString error;
  ASSERT_TRUE(WriteFileAtomically(file, raw, error)) << error.toStdString();
  json jo;
  EXPECT_FALSE(ReadRawTaskFile(file, jo, error));
  EXPECT_TRUE(error.contains(u"第 1 行第 6 列"_s) && error.contains(u"不是 UTF-8 编码的字节"_s)) << error.toStdString();

  TFixtureTask task;
  BuildSmallSchool(1, false);
  const json written = SchoolWithRemark("备注😀");
  ASSERT_TRUE(WriteRawTaskFile(file, written, error)) << error.toStdString();
  ASSERT_TRUE(ReadRawTaskFile(file, jo, error)) << error.toStdString();
  EXPECT_EQ(jo, written);
}

// A raw task file is read no larger than the largest payload: a document past it is
// refused before the file is touched, and one at it is written and reads back.
TEST(RawTaskFile, ADocumentPastTheReadLimitIsNotWritten) {
  QTemporaryDir dir;
  const QString file = dir.filePath(u"任务.zo"_s);
  TFixtureTask task;
  BuildSmallSchool(1, false);
  const auto remarksOf = [](size_t n) { return SchoolWithRemark(std::string(n, 'x')); };
  const size_t room = static_cast<size_t>((KMaxInflatedPayload - 2) / 2 - JsonToDocumentText(remarksOf(0)).size());
  QString error;
  const json atLimit = remarksOf(room);
  ASSERT_TRUE(WriteRawTaskFile(file, atLimit, error)) << error.toStdString();
  json jo;
  ASSERT_TRUE(ReadRawTaskFile(file, jo, error)) << error.toStdString();
  EXPECT_EQ(jo, atLimit);

  const json old = SchoolWithRemark("原有");
  ASSERT_TRUE(WriteRawTaskFile(file, old, error)) << error.toStdString();
  TTaskWriteRefusal refusal{};
  EXPECT_FALSE(WriteRawTaskFile(file, remarksOf(room + 1), error, &refusal));
  EXPECT_EQ(refusal, TTaskWriteRefusal::TooLarge);
  EXPECT_TRUE(error.startsWith(u"任务过大："_s)) << error.toStdString();
  ASSERT_TRUE(ReadRawTaskFile(file, jo, error)) << error.toStdString();
  EXPECT_EQ(jo, old);
}
