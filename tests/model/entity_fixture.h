#pragma once
// A current task with a one-week calendar of 5 days × 8 periods, the rule catalogue and
// the entity sections registered (so freeing the task frees its entities), and a subject
// book for MNT_New.
#include <gtest/gtest.h>

#include <memory>
#include <nlohmann/json.hpp>

#include "common/uc_books.h"
#include "common/zo_fault.h"
#include "model/ban.h"
#include "model/entity.h"
#include "model/teacher.h"
#include "task_fixture.h"
#include "tests/test_helpers.h"

class TEntityTest : public ::testing::Test {
protected:
  void SetUp() override {
    RegisterEntityDocSections();
    RegisterDocSectionTeachers();
    RegisterDocSectionBans();
    TCycle c;
    c.Days = 5;
    BuildCalendar(c);
  }

  // "数学" subdivides by grade (main subject, colour 0x336699); "语文" does not.
  static const TUcBook &Book() {
    static std::unique_ptr<TUcBooks> books = [] {
      using nlohmann::ordered_json;
      auto ch = [](const char *uc, bool subdivide, int hlc) {
        return ordered_json{{"Uc", uc}, {"Importance", "↑1"}, {"Subdivide", subdivide}, {"LPE", subdivide},
                            {"文", "1"}, {"理", "↑1"}, {"体", ""}, {"趣", "↓1"}, {"GH1", true},
                            {"GH2", false}, {"HLC", hlc}};
      };
      auto disc = [](const char *s, const char *simplest, const char *uc) {
        return ordered_json{{"SensitiveStr", s}, {"Func", "Equal"}, {"SimplestName", simplest}, {"Uc", uc}};
      };
      ordered_json book = {{"Name", "测试"},
                           {"CHARs", {ch("math", true, 0x336699), ch("chinese", false, 0), ch("unknown", false, 0)}},
                           {"DISCs", {disc("数学", "数", "math"), disc("语文", "语", "chinese")}}};
      return TUcBooks::CreateFromJosn(ordered_json::array({book}));
    }();
    return books->Items(QStringLiteral("测试"));
  }

  TScopedTask FTask;
};

