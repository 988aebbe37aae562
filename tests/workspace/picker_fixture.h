#pragma once
// The task the picker tests share: the one-week small school of tests/fixtures (its
// subject teacher groups included), a teacher 张三 (quick code ZS), a subject 信息 with the
// subdivisions 甲 and 乙, and a custom class group 实验班 of 高一1班 and 高一3班.
#include <gtest/gtest.h>

#include <memory>
#include <nlohmann/json.hpp>

#include "common/uc_books.h"
#include "model/ban.h"
#include "model/course.h"
#include "model/coursub.h"
#include "model/groups.h"
#include "model/teacher.h"
#include "tests/fixtures/school_fixture.h"
#include "tests/ui_support/capturing_notifier.h"
#include "workspace/cbtr_objects.h"

class TPickerTest : public ::testing::Test {
protected:
  void SetUp() override {
    School = BuildSmallSchool(1, false);
    张三 = TTeacher::MNT_New(QStringLiteral("张三"));
    信息 = TCourse::MNT_New(QStringLiteral("信息"), Book());
    信息->MNT_SolidSubNew(QStringLiteral("甲"));
    信息->MNT_SolidSubNew(QStringLiteral("乙"));
    实验班 = TBanGroup::MNT_GKCustomNew(QStringLiteral("实验班"));
    实验班->MNT_GKCustomAddMember(School.Bans[0]);
    实验班->MNT_GKCustomAddMember(School.Bans[2]);
  }

  static QStringList Names(const std::vector<TCBTRObj> &objs) {
    QStringList r;
    for (const TCBTRObj &o : objs) r.append(CBTRNameOf(o));
    return r;
  }

  static const TUcBook &Book() {
    static std::unique_ptr<TUcBooks> books = [] {
      using nlohmann::ordered_json;
      const ordered_json ch = {{"Uc", "unknown"}, {"Importance", "1"}, {"Subdivide", false}, {"LPE", false},
                               {"文", "1"},        {"理", "1"},         {"体", ""},          {"趣", ""},
                               {"GH1", false},     {"GH2", false},      {"HLC", nullptr}};
      const ordered_json book = {{"Name", "测试"}, {"CHARs", ordered_json::array({ch})},
                                 {"DISCs", ordered_json::array()}};
      return TUcBooks::CreateFromJosn(ordered_json::array({book}));
    }();
    return books->Items(QStringLiteral("测试"));
  }

  TFixtureTask Task;
  TCapturingNotifier Notes;
  TSmallSchool School;
  TTeacher *张三 = nullptr;
  TCourse *信息 = nullptr;
  TBanGroup *实验班 = nullptr;
};
