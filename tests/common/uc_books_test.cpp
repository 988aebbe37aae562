/*
 * Checks how a set of books is built from a JSON array and how a book answers a subject name with
 * a short name and a characteristic. Small builders make one well-formed book; the fixture loads
 * it for the reading and query tests, while the fault tests damage a copy before loading it. A
 * query goes through the rules in their stored order to a Uc code, and that code must then be
 * found among the characteristics. Refusals are compared by the text that FaultOf gives back.
 */
#include "common/uc_books.h"
#include "common/zo_fault.h"
#include "tests/test_helpers.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <functional>

using namespace Qt::StringLiterals;
using nlohmann::ordered_json;

namespace {

// The four grades cover a middle one ("1"), an empty one and a lowered one. HLC is left out, so a
// record has it only where the caller adds it.
ordered_json Char(const char *uc, const char *importance) {
  return {{"Uc", uc}, {"Importance", importance}, {"Subdivide", false}, {"LPE", false},
          {"文", "1"}, {"理", "1"}, {"体", ""}, {"趣", "↓1"}, {"GH1", true}, {"GH2", false}};
}

ordered_json Disc(const char *s, const char *func, const char *simplest, const char *uc) {
  return {{"SensitiveStr", s}, {"Func", func}, {"SimplestName", simplest}, {"Uc", uc}};
}

// Tests reach the records by index, with math at 0, chinese at 1 and unknown at 3. A record
// inserted earlier would make their changes land on the wrong one.
ordered_json BookJson() {
  ordered_json math = Char("math", "↑2");
  math["Subdivide"] = true;
  math["HLC"] = 0x00336699;
  ordered_json unknown = Char("unknown", "");
  unknown["HLC"] = nullptr;
  return {{"Name", "普通中学"},
          {"CHARs", {math, Char("chinese", "↑1"), Char("eng", "1"), unknown}},
          {"DISCs",
           {Disc("数学", "like", "数", "math"),  // before the Equal rule for the same text
            Disc("数学", "Equal", "数学", "chinese"),
            Disc("Eng", "StartsWith", "英", "eng"),
            Disc("文", "EndsWith", "语", "chinese")}}};
}

}  // namespace

class UcBooksTest : public ::testing::Test {
protected:
  // The loader takes an array even for a single book and refuses a bare object.
  void SetUp() override { books = TUcBooks::CreateFromJosn(ordered_json::array({BookJson()})); }
  const TUcBook &Book() const { return books->Items(u"普通中学"_s); }
  std::unique_ptr<TUcBooks> books;
};

TEST_F(UcBooksTest, ReadsCharacteristics) {
  ASSERT_EQ(books->Count(), 1);
  const TUcBook &b = Book();
  EXPECT_EQ(b.FName, u"普通中学"_s);
  ASSERT_EQ(b.FCHARs.size(), 4u);
  const TUcCHAR &m = b.FCHARs.at(u"math"_s);
  EXPECT_EQ(m.Importance.DGK, TDGKind::dgk高);
  EXPECT_EQ(m.Importance.n, 2);
  EXPECT_TRUE(m.Subdivide);
  EXPECT_FALSE(m.LPE);
  EXPECT_EQ(m.KexArray_DG[TKex::文].DGK, TDGKind::dgk中);
  EXPECT_EQ(m.KexArray_DG[TKex::体].DGK, TDGKind::dgkZero);
  // The down arrow makes the count negative, so "↓1" reads as -1.
  EXPECT_EQ(m.KexArray_DG[TKex::趣].n, -1);
  // GH12 is indexed from 1, matching the keys GH1 and GH2.
  EXPECT_TRUE(m.GH12[1]);
  EXPECT_FALSE(m.GH12[2]);
  EXPECT_EQ(m.HLC, 0x00336699);
  EXPECT_EQ(b.FCHARs.at(u"chinese"_s).HLC, 0);  // no "HLC"
  EXPECT_EQ(b.FCHARs.at(u"unknown"_s).HLC, 0);  // "HLC": null
}

TEST_F(UcBooksTest, ReadsRulesInFileOrderAndFuncWithoutCase) {
  const auto &d = Book().FDISCs;
  ASSERT_EQ(d.size(), 4u);
  EXPECT_EQ(d[0].Func, TUcDISCFunc::dfLike);  // "like"
  EXPECT_EQ(d[1].Func, TUcDISCFunc::dfEqual);
  EXPECT_EQ(d[2].Func, TUcDISCFunc::dfStartsWith);
  EXPECT_EQ(d[3].Func, TUcDISCFunc::dfEndsWith);
  EXPECT_EQ(d[2].SensitiveStr, u"Eng"_s);
}

TEST_F(UcBooksTest, QueryTable) {
  struct Case { QString name; QString simplest; QString uc; };
  // Like matches inside the name, so 高等数学 finds 数学 where Equal would not. A name that no rule
  // matches, the empty one included, gets ◆ and the unknown record.
  const Case cases[] = {
      {u"数学"_s, u"数"_s, u"math"_s},        // the earlier Like rule wins over Equal
      {u"高等数学"_s, u"数"_s, u"math"_s},
      {u"English"_s, u"英"_s, u"eng"_s},
      {u"english"_s, u"◆"_s, u"unknown"_s},  // case counts
      {u"语文"_s, u"语"_s, u"chinese"_s},
      {u"文学"_s, u"◆"_s, u"unknown"_s},     // EndsWith, not StartsWith
      {QString(), u"◆"_s, u"unknown"_s},
  };
  for (const Case &c : cases) {
    // Fresh outputs keep a result of the previous case from passing as this one's.
    QString simplest;
    TUcCHAR ch;
    Book().Query(c.name, simplest, ch);
    EXPECT_EQ(simplest, c.simplest) << c.name.toStdString();
    EXPECT_EQ(ch.Uc, c.uc) << c.name.toStdString();
  }
}

TEST(UcBooks, MissingEntriesFailTheLookupWithANamedFault) {
  ordered_json j = BookJson();
  j["CHARs"].erase(3);                                  // no "unknown"
  j["DISCs"].push_back(Disc("物理", "Equal", "物", "physics"));  // no such Uc
  const auto books = TUcBooks::CreateFromJosn(ordered_json::array({j}));
  const TUcBook &b = books->Items(u"普通中学"_s);
  // The two names fail at different points: 物理 matches a rule whose physics record does not exist,
  // while 化学 matches no rule and needs the erased unknown record.
  for (const QString &name : {u"物理"_s, u"化学"_s}) {
    // These marks show that a failed query leaves both outputs as they were.
    QString simplest = u"before"_s;
    TUcCHAR ch;
    ch.Uc = u"before"_s;
    EXPECT_EQ(FaultOf([&] { b.Query(name, simplest, ch); }), u"TUcBook.Query"_s);
    EXPECT_EQ(simplest, u"before"_s);
    EXPECT_EQ(ch.Uc, u"before"_s);
  }
  EXPECT_EQ(books->TryGetValue(u"小学"_s), nullptr);
  EXPECT_EQ(FaultOf([&] { books->Items(u"小学"_s); }), u"TUcBooks.Items"_s);
}

TEST(UcBooks, MalformedInputIsRefusedWithNamedFaults) {
  struct Case { const char *what; std::function<void(ordered_json &)> spoil; QString fault; };
  // The fault name tells which stage noticed the damage: the grade text, the characteristics, the
  // rules or the book itself. 1LL << 40 is a valid JSON integer but does not fit in 32 bits.
  const Case cases[] = {
      {"bad grade", [](ordered_json &j) { j["CHARs"][0]["Importance"] = "↑x"; }, u"DGType.FNSTo"_s},
      {"bad nature grade", [](ordered_json &j) { j["CHARs"][1]["理"] = "X"; }, u"DGType.FNSTo"_s},
      {"repeated Uc", [](ordered_json &j) { j["CHARs"].push_back(Char("math", "1")); },
       u"TUcBook.ReadCHARs"_s},
      {"missing GH2", [](ordered_json &j) { j["CHARs"][0].erase("GH2"); }, u"TUcBook.ReadCHARs"_s},
      {"text HLC", [](ordered_json &j) { j["CHARs"][0]["HLC"] = "red"; }, u"TUcBook.ReadCHARs"_s},
      {"huge HLC", [](ordered_json &j) { j["CHARs"][0]["HLC"] = 1LL << 40; }, u"TUcBook.ReadCHARs"_s},
      {"numeric Uc", [](ordered_json &j) { j["CHARs"][0]["Uc"] = 5; }, u"TUcBook.ReadCHARs"_s},
      {"element not an object", [](ordered_json &j) { j["CHARs"].push_back(1); },
       u"TUcBook.ReadCHARs"_s},
      {"unknown Func", [](ordered_json &j) { j["DISCs"][1]["Func"] = "Contains"; },
       u"TUcBook.ReadDISCs"_s},
      {"missing SimplestName", [](ordered_json &j) { j["DISCs"][0].erase("SimplestName"); },
       u"TUcBook.ReadDISCs"_s},
      {"missing Name", [](ordered_json &j) { j.erase("Name"); }, u"TUcBook.CreateFromJosn"_s},
      {"CHARs not an array", [](ordered_json &j) { j["CHARs"] = ordered_json::object(); },
       u"TUcBook.CreateFromJosn"_s},
  };
  for (const Case &c : cases) {
    ordered_json j = BookJson();
    c.spoil(j);
    EXPECT_EQ(FaultOf([&] { TUcBooks::CreateFromJosn(ordered_json::array({j})); }), c.fault)
        << c.what;
  }
  // Two sound books with the same name are refused by the collection, not by either book.
  EXPECT_EQ(FaultOf([] { TUcBooks::CreateFromJosn(ordered_json::array({BookJson(), BookJson()})); }),
            u"TUcBooks.CreateFromJosn"_s);
  EXPECT_EQ(FaultOf([] { TUcBooks::CreateFromJosn(BookJson()); }), u"TUcBooks.CreateFromJosn"_s);
}

TEST(UcBooks, SeveralBooksByName) {
  ordered_json second = BookJson();
  second["Name"] = "小学";
  // An empty rule list is accepted. 数学 then falls to ◆ here, although the first book would answer
  // 数.
  second["DISCs"] = ordered_json::array();
  const auto books = TUcBooks::CreateFromJosn(ordered_json::array({BookJson(), second}));
  EXPECT_EQ(books->Count(), 2);
  QString simplest;
  TUcCHAR ch;
  books->Items(u"小学"_s).Query(u"数学"_s, simplest, ch);
  EXPECT_EQ(simplest, u"◆"_s);
  EXPECT_TRUE(TUcBooks::CreateFromJosn(ordered_json::array())->Count() == 0);
}
