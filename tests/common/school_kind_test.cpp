/*
 * Checks the text forms of two enumerations and how TSchoolKindAbout is read from JSON. The
 * helpers turn a value into text and back, and refuse unknown text with a fault. The reader uses
 * the same mode lookup, so a missing mode surfaces under the helper's fault name, while a value of
 * the wrong JSON type is reported under the reader's own.
 */
#include "common/school_kind.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "common/zo_fault.h"
#include "tests/common/expect_fault.h"

using namespace Qt::StringLiterals;
using ojson = nlohmann::ordered_json;

TEST(SchoolKind, TextFormsRoundTrip) {
  const std::pair<TSchoolKind, QString> kinds[] = {{TSchoolKind::学前, u"学前"_s}, {TSchoolKind::小学, u"小学"_s},
                                                   {TSchoolKind::初中, u"初中"_s}, {TSchoolKind::高中, u"高中"_s},
                                                   {TSchoolKind::院校, u"院校"_s}};
  for (const auto &[k, name] : kinds) {
    EXPECT_EQ(TSchoolKindHelper::ToName(k), name);
    EXPECT_EQ(TSchoolKindHelper::NameTo(name), k);
  }
  const std::pair<T常规节连模式, QString> modes[] = {
      {T常规节连模式::jlnm11, u"11"_s}, {T常规节连模式::jlnm12, u"12"_s}, {T常规节连模式::jlnm22, u"22"_s}};
  for (const auto &[m, id] : modes) {
    EXPECT_EQ(TT常规节连模式Helper::ToID(m), id);
    EXPECT_EQ(TT常规节连模式Helper::IDTo(id), m);
  }
  // Names must match exactly: a trailing space is enough for a refusal.
  for (const QString &bad : {u""_s, u"高中 "_s, u"大学"_s})
    ExpectFault([&] { TSchoolKindHelper::NameTo(bad); }, u"TSchoolKindHelper.NameTo"_s);
  // Modes are compared as text, not as numbers, so "011" is not 11.
  for (const QString &bad : {u""_s, u"21"_s, u"011"_s})
    ExpectFault([&] { TT常规节连模式Helper::IDTo(bad); }, u"TT常规节连模式Helper.IDTo"_s);
}

TEST(SchoolKind, AboutReadsEveryKey) {
  // The unknown key at the end is ignored. The three settings differ in factor and in their pair
  // of flags, so reading one from another's keys would show.
  const ojson jo = ojson::parse(R"({
    "常规节连模式": "12", "班维权重": 1.5, "师维权重": 1, "资维权重": 0.5,
    "补课折算系数": 0.8, "补课折算计入班级课量": true, "补课折算计入教师课量": false,
    "早课折算系数": 0.5, "早课折算计入班级课量": false, "早课折算计入教师课量": true,
    "晚课折算系数": 0.25, "晚课折算计入班级课量": true, "晚课折算计入教师课量": true,
    "UcBook": "初中通用", "其他": 1 })");
  const TSchoolKindAbout a = TSchoolKindAbout::CreateFromJosn(jo);
  EXPECT_EQ(a.常规节连模式, T常规节连模式::jlnm12);
  EXPECT_FLOAT_EQ(a.班维权重, 1.5f);
  EXPECT_FLOAT_EQ(a.师维权重, 1.0f);
  EXPECT_FLOAT_EQ(a.资维权重, 0.5f);
  TQECSetting q;
  q.SetValue(0.8f, true, false);
  EXPECT_EQ(a.补QECSetting, q);
  q.SetValue(0.5f, false, true);
  EXPECT_EQ(a.早QECSetting, q);
  q.SetValue(0.25f, true, true);
  EXPECT_EQ(a.晚QECSetting, q);
  EXPECT_EQ(a.UcBook, u"初中通用"_s);
}

TEST(SchoolKind, AboutMissingKeysReadAsDefaults) {
  // The mode is the one required key; absent weights read as 0, absent settings as default ones
  // and absent text as empty.
  const TSchoolKindAbout a = TSchoolKindAbout::CreateFromJosn(ojson::parse(R"({"常规节连模式": "22"})"));
  EXPECT_EQ(a.常规节连模式, T常规节连模式::jlnm22);
  EXPECT_EQ(a.班维权重, 0.0f);
  EXPECT_EQ(a.补QECSetting, TQECSetting{});
  EXPECT_TRUE(a.UcBook.isEmpty());
}

TEST(SchoolKind, AboutRefusesBadAnswers) {
  ExpectFault([] { TSchoolKindAbout::CreateFromJosn(ojson::parse(R"({"班维权重": 1})")); },
              u"TT常规节连模式Helper.IDTo"_s);
  // A null document acts like an object without the mode, while the array at the end is refused by
  // the reader itself.
  ExpectFault([] { TSchoolKindAbout::CreateFromJosn(ojson()); }, u"TT常规节连模式Helper.IDTo"_s);
  // Nothing is converted between JSON types: the number 11 is no mode, "1" is no weight and 1 is
  // no flag.
  ExpectFault([] { TSchoolKindAbout::CreateFromJosn(ojson::parse(R"({"常规节连模式": 11})")); },
              u"TSchoolKindAbout.CreateFromJosn"_s);
  ExpectFault([] { TSchoolKindAbout::CreateFromJosn(ojson::parse(R"({"常规节连模式": "11", "班维权重": "1"})")); },
              u"TSchoolKindAbout.CreateFromJosn"_s);
  ExpectFault(
      [] { TSchoolKindAbout::CreateFromJosn(ojson::parse(R"({"常规节连模式": "11", "早课折算计入班级课量": 1})")); },
      u"TSchoolKindAbout.CreateFromJosn"_s);
  ExpectFault([] { TSchoolKindAbout::CreateFromJosn(ojson::parse(R"(["11"])")); },
              u"TSchoolKindAbout.CreateFromJosn"_s);
}
