// The records read from the service's answers, in both text encodings and both
// layouts of the school kinds, with their named faults.
#include <gtest/gtest.h>

#include <QStringList>
#include <functional>

#include <nlohmann/json.hpp>
#include <zlib.h>

#include "common/zo_fault.h"
#include "model/task_payload.h"
#include "shell/client_records.h"
#include "tests/test_helpers.h"

using namespace Qt::StringLiterals;
using ojson = nlohmann::ordered_json;

namespace {

// compressBound gives the worst-case size, so the buffer always suffices. compress2 then
// overwrites len with the size really used, and truncate cuts the unused zero bytes off. The
// result is a bare zlib stream, without the four-byte length that qCompress would put in front.
QByteArray Zip(const QByteArray &raw) {
  uLongf len = compressBound(static_cast<uLong>(raw.size()));
  QByteArray out(static_cast<qsizetype>(len), '\0');
  compress2(reinterpret_cast<Bytef *>(out.data()), &len, reinterpret_cast<const Bytef *>(raw.constData()),
            static_cast<uLong>(raw.size()), Z_DEFAULT_COMPRESSION);
  out.truncate(static_cast<qsizetype>(len));
  return out;
}

// Only the mode differs from kind to kind; the other values are shared, so one expectation about
// them holds for whichever kind is looked up.
ojson Kind(const char *mode) {
  return {{"常规节连模式", mode}, {"班维权重", 1.5}, {"补课折算系数", 0.5}, {"补课折算计入班级课量", true},
          {"UcBook", "书"}};
}

// Builds the same user in either layout: nested puts the five kinds under "SchoolKindAbouts",
// otherwise update() merges them into the top level. 小学 gets mode 12 and 初中 mode 22, so mixing
// these two up would show. "Unused" stands for a key the reader does not know.
ojson UserJson(bool nested) {
  ojson u = {{"UserCode", "u1"}, {"PW", "tok"}, {"UserKind", "管理"}, {"BrandInfo", {{"NameCH", "Quirra"}}},
             {"ForceSubmitMP", true}, {"存储位置", "☉"}, {"默认存储位置", ""}, {"任务存档容量", -1},
             {"任务存档存满处理方式", 1}, {"EXP师表分详", "W科/班"}, {"Unused", 3}};
  ojson kinds = {{"学前", Kind("11")}, {"小学", Kind("12")}, {"初中", Kind("22")}, {"高中", Kind("11")},
                 {"院校", Kind("12")}};
  if (nested) u["SchoolKindAbouts"] = kinds;
  else u.update(kinds);
  return u;
}

}  // namespace

TEST(ClientRecords, AnswersReadInEitherEncoding) {
  const ojson answer = {{"ClientUser", UserJson(true)}, {"名称", "中文"}};
  const QString text = QString::fromStdString(answer.dump());
  const QByteArray utf8 = text.toUtf8();
  // FF FE is the little-endian byte order mark. utf16() yields units in the host's order, so the
  // mark fits on a little-endian host; size() counts 16-bit units, hence the doubling to bytes.
  QByteArray utf16("\xFF\xFE", 2);
  utf16.append(reinterpret_cast<const char *>(text.utf16()), text.size() * 2);
  for (const QByteArray &raw : {utf16, utf8, QByteArray(QByteArray("\xEF\xBB\xBF") + utf8)}) {
    ojson jo;
    QString error;
    ASSERT_TRUE(ReadServiceAnswer(Zip(raw), jo, error)) << error.toStdString();
    EXPECT_EQ(jo, answer);
  }
  // Just the two zlib header bytes are compared, because the compressed bodies hold different
  // encodings of the text.
  EXPECT_EQ(JsonToZipAttachment(answer).left(2), Zip(utf16).left(2));  // one zlib framing

  struct TBad {
    const char *What;
    QByteArray Attachment;
    QString Says;
  };
  // Each row breaks another stage: inflating, parsing, the type of the root, then the decoding. C3
  // announces a two-byte character, but 28 is no continuation byte. The last row has an explicit
  // length of 3: the mark and half a UTF-16 unit.
  const TBad bad[] = {
      {"not zlib", "plain", u"无法解压"_s},
      {"not json", Zip("{ broken"), u"不是有效的 JSON"_s},
      {"not an object", Zip("[1]"), u"不是 JSON 对象"_s},
      {"bad utf-8", Zip("\xC3\x28"), u"UTF-8"_s},
      {"odd utf-16", Zip(QByteArray("\xFF\xFE\x41", 3)), u"UTF-16"_s},
  };
  for (const TBad &b : bad) {
    SCOPED_TRACE(b.What);
    // The output starts out filled, so a reader that cleared or partly filled it before failing
    // would be noticed.
    ojson jo = ojson::object({{"kept", true}});
    QString error;
    EXPECT_FALSE(ReadServiceAnswer(b.Attachment, jo, error));
    EXPECT_TRUE(error.contains(b.Says)) << error.toStdString();
    EXPECT_EQ(jo, ojson::object({{"kept", true}}));  // nothing half-read is left
  }
}

TEST(ClientRecords, ClientUserReadsBothLayoutsOfTheSchoolKinds) {
  for (bool nested : {true, false}) {
    SCOPED_TRACE(nested);
    const TClientUser u = TClientUser::CreateFromJosn(UserJson(nested));
    EXPECT_EQ(u.UserCode, u"u1"_s);
    EXPECT_EQ(u.PW, u"tok"_s);
    EXPECT_TRUE(u.BrandInfo.isQuirra());
    EXPECT_TRUE(u.ForceSubmitMP);
    // A storage place is a single character: "☉" is U+2609, and the empty text of the default
    // place reads as the null character.
    EXPECT_EQ(u.存储位置, QChar(0x2609));
    EXPECT_EQ(u.默认存储位置, QChar(u'\0'));
    EXPECT_EQ(u.任务存档容量, -1);
    EXPECT_EQ(u.EXP师表分详, u"W科/班"_s);
    EXPECT_FALSE(u.NewInstStoraged);  // missing keys read as defaults
    EXPECT_EQ(u.SchoolKindAbouts[TSchoolKind::小学].常规节连模式, T常规节连模式::jlnm12);
    EXPECT_EQ(u.SchoolKindAbouts[TSchoolKind::初中].常规节连模式, T常规节连模式::jlnm22);
    EXPECT_FLOAT_EQ(u.SchoolKindAbouts[TSchoolKind::高中].班维权重, 1.5f);
    EXPECT_TRUE(u.SchoolKindAbouts[TSchoolKind::院校].补QECSetting.Enabled_班级课量当作);
    EXPECT_EQ(u.SchoolKindAbouts[TSchoolKind::学前].UcBook, u"书"_s);
  }
  // A missing mode is not defaulted like other missing keys: the fault comes from the conversion
  // of the mode. A whole missing kind ends in the same fault, as its mode is missing too.
  ojson missingMode = UserJson(true);
  missingMode["SchoolKindAbouts"]["高中"].erase("常规节连模式");
  EXPECT_EQ(FaultOf([&] { TClientUser::CreateFromJosn(missingMode); }), u"TT常规节连模式Helper.IDTo"_s);
  ojson missingKind = UserJson(true);
  missingKind["SchoolKindAbouts"].erase("院校");
  EXPECT_EQ(FaultOf([&] { TClientUser::CreateFromJosn(missingKind); }), u"TT常规节连模式Helper.IDTo"_s);
  // A value of the wrong type is reported under the reader's own name. The prefix alone is
  // compared, which leaves the rest of the fault text free.
  ojson wrongType = UserJson(true);
  wrongType["任务存档容量"] = "many";
  EXPECT_TRUE(FaultOf([&] { TClientUser::CreateFromJosn(wrongType); }).startsWith(u"TClientUser.CreateFromJosn"_s));
  EXPECT_TRUE(FaultOf([] { TBrandInfo::CreateFromJosn(ojson{{"YunpianEnabled", 1}}); })
                  .startsWith(u"TBrandInfo.CreateFromJosn"_s));
}

TEST(ClientRecords, BrandContactsAndLoginWays) {
  TBrandInfo b = TBrandInfo::CreateFromJosn(ojson{{"ServiceQQ1", ""}, {"ServiceQQ2", "111,222"}, {"Extra", 1}});
  EXPECT_EQ(b.GetServiceQQ1_random(), QString());
  // The pick is random, so twenty draws check that each result is one of the two entries, not that
  // both turn up. With the single entry set below the result is fixed.
  for (int i = 0; i < 20; ++i) EXPECT_TRUE(QStringList({u"111"_s, u"222"_s}).contains(b.GetServiceQQ2_random()));
  b.ServiceQQ2 = u"333"_s;
  EXPECT_EQ(b.GetServiceQQ2_random(), u"333"_s);
  EXPECT_FALSE(b.isQuirra());
  // A default ojson is null, not an object; it still reads as a record of defaults.
  EXPECT_EQ(TBrandInfo::CreateFromJosn(ojson()), TBrandInfo());

  EXPECT_EQ(TLoginVerifyModeHelper::StringTo(u"手机"_s), TLoginVerifyMode::lvm手机);
  EXPECT_EQ(TLoginVerifyModeHelper::StringTo(u"帐号"_s), TLoginVerifyMode::lvm帐号);
  EXPECT_EQ(TLoginVerifyModeHelper::ToString(TLoginVerifyMode::lvm帐号), u"帐号"_s);
  // 账号 differs from the accepted 帐号 in its first character: names must match exactly, and an
  // unknown one is a fault rather than a default.
  EXPECT_EQ(FaultOf([] { TLoginVerifyModeHelper::StringTo(u"账号"_s); }), u"TLoginVerifyModeHelper.StringTo"_s);
}
