#pragma once
// A wizard model over a small calendar and knowledge book, made current for one test.
// Suites are named ntk_model_… so that `ctest -R ntk_model` selects them.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <QString>
#include <memory>
#include <vector>

#include "common/uc_books.h"
#include "common/zo_fault.h"
#include "setup/ntk_model.h"
#include "tests/test_helpers.h"

namespace ntk_test {

using namespace Qt::StringLiterals;

inline nlohmann::ordered_json Char(const char *uc, bool subdivide) {
  return {{"Uc", uc},    {"Importance", "↑1"}, {"Subdivide", subdivide}, {"LPE", subdivide},
          {"文", "1"},   {"理", "1"},          {"体", ""},               {"趣", ""},
          {"GH1", true}, {"GH2", subdivide}};
}

inline nlohmann::ordered_json Disc(const char *s, const char *simplest, const char *uc) {
  return {{"SensitiveStr", s}, {"Func", "Equal"}, {"SimplestName", simplest}, {"Uc", uc}};
}

// 数学 and 物理 are subdivided, 语文 and 化学 are not; anything else is "unknown".
inline nlohmann::ordered_json BookJson() {
  return {{"Name", "普通中学"},
          {"CHARs",
           {Char("math", true), Char("phys", true), Char("chinese", false), Char("chem", false),
            Char("unknown", false)}},
          {"DISCs",
           {Disc("数学", "数", "math"), Disc("物理", "物", "phys"), Disc("语文", "语", "chinese"),
            Disc("化学", "化", "chem")}}};
}

class NtkModelTest : public ::testing::Test {
protected:
  void SetUp() override {
    GUcBooks = TUcBooks::CreateFromJosn(nlohmann::ordered_json::array({BookJson()}));
  }
  void TearDown() override {
    model.reset();
    GUcBooks.reset();
  }

  // A fresh model, replacing any earlier one: weeks 1 (weekly) or 2 (odd and even weeks); days with 4 morning and 4 afternoon
  // periods, no make-up half-days, no rest.
  TNTKO &Make(int weeks = 1, int days = 5, T常规节连模式 mode = T常规节连模式::jlnm12) {
    model.reset();
    std::vector<QString> titles, ids;
    for (int d = 0; d < days; ++d) {
      titles.push_back(u"第%1天"_s.arg(d + 1));
      ids.push_back(QString::number(d + 1));
    }
    model = std::make_unique<TNTKO>(weeks == 2 ? 2 : 1, titles, ids, days);
    model->SchoolKind = TSchoolKind::初中;
    model->UcBook = u"普通中学"_s;
    TTimaking &t = model->Timaking;
    t.Decide一天节数MAPN(0, 4, 4, 0);
    t.DecideDAP正补表By补课日次(QString(days, u'0'), QString(days, u'0'));
    t.Decide大间({});
    t.DecideDH作息表By公休时间({});
    model->Decide常规节连模式(mode);
    return *model;
  }

  TNTKBCAbout &Cell(const QString &ban, const QString &course) {
    return model->Bans().Get(ban)->BcAbout(*model->Courses().Get(course));
  }

  std::unique_ptr<TNTKO> model;
};

}  // namespace ntk_test
