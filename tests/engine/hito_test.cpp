// The evaluation tree as a whole: built by the scene's opening, rebuilt by EVClear +
// EVGet, and rebuilt from scratch by closing and opening the scene, on a small two-week
// school with requirements of every kind.
#include <gtest/gtest.h>

#include <QFile>
#include <memory>
#include <nlohmann/json.hpp>

#include "engine/hito/hit_ban.h"
#include "engine/hito/hit_fields.h"
#include "engine/hito/hito.h"
#include "model/ban.h"
#include "model/inst.h"
#include "tests/engine/hito_fixture.h"
#include "tests/fixtures/school_fixture.h"

using namespace Qt::StringLiterals;

namespace hito_test {

// The fixture document loaded into a new task that is current while this lives.
class TEvalDocTask {
public:
  TEvalDocTask() {
    QFile f(QStringLiteral(ZO_ENGINE_FIXTURES) + u"/eval_small_2w.json"_s);
    if (!f.open(QIODevice::ReadOnly)) throw std::runtime_error("eval_small_2w.json");
    FInst = TInst::CreateFromJosn(nlohmann::ordered_json::parse(f.readAll().toStdString()));
  }
  ~TEvalDocTask() {
    GInst = FInst.get();
    FInst.reset();
    GInst = &FOuter.Inst();
  }
  TInst &Inst() { return *FInst; }

private:
  TFixtureTask FOuter;  // starts the rules and registers the plan items' section first
  std::unique_ptr<TInst> FInst;
};

void ExpectSame(const std::vector<THITField> &a, const std::vector<THITField> &b) {
  QString diff;
  EXPECT_TRUE(CompareHITFields(a, b, 0, diff)) << diff.toStdString();
}

TEST(EvalRebuild, ClearAndGetReproduceTheTree) {
  TEvalDocTask t;
  t.Inst().战阵开场();
  THITO &tree = *t.Inst().FHITObj;
  const std::vector<THITField> built = CollectHITFields(tree);
  // The fixture scores every class rule: a tree that scores nothing proves nothing.
  EXPECT_LT(tree.EV班级指定日节不排.错, 0);
  EXPECT_LT(tree.EV班级科目一天半天不相容.错, 0);
  EXPECT_LT(tree.EV教师指定日节互斥.矬, 0);
  tree.EVClear();
  EXPECT_FALSE(tree.EVTotal.Having());
  EXPECT_FALSE(tree.HITBans.begin()->get()->EV指定日节不排.Having());
  tree.EVGet();
  ExpectSame(built, CollectHITFields(tree));
  // A tree built from scratch next to it gives the same.
  ExpectSame(built, CollectHITFields(*THITO::CreateDetached()));
  EXPECT_EQ(t.Inst().FHITObj, &tree);
}

TEST(EvalRebuild, CloseAndOpenGiveTheSameTree) {
  TEvalDocTask t;
  t.Inst().战阵开场();
  const std::vector<THITField> first = CollectHITFields(*t.Inst().FHITObj);
  t.Inst().战阵收场();
  EXPECT_EQ(t.Inst().FHITObj, nullptr);
  t.Inst().战阵开场();
  ExpectSame(first, CollectHITFields(*t.Inst().FHITObj));
}

TEST(EvalRebuild, NoPlacedPieceCountsNothing) {
  THitoTask t;
  THitoSchool &s = t.S();
  s.AddElem(s.语文, {s.班1}, {s.张}, 4);
  s.班1->MNT_个设不排DHSet(0, 0, EType::R);
  THITO &tree = t.Open();
  for (const THITField &f : CollectHITFields(tree)) {
    if (f.Exact) {
      EXPECT_EQ(f.Value, 0) << f.Name;
    }
  }
  // What remains are the values of zero counts: a blocked period without lesson is kept.
  EXPECT_DOUBLE_EQ(tree.EV班级指定日节不排.好, 1);
  EXPECT_DOUBLE_EQ(tree.EV班级指定日节不排.错, 0);
}

}  // namespace hito_test
