// Random candidate moves in an arrangement run over a generated school: some moves get
// their delta tree and stay cached while others are executed; after every execution the
// kept evaluation equals a fresh one and every cached tree, rebuilt, equals a fresh tree
// of its move.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QString>
#include <QTemporaryDir>

#include "engine/hito/hit_fields.h"
#include "engine/placement/parket.h"
#include "engine/placement/patt.h"
#include "engine/placement/pigure.h"
#include "engine/placement/posite.h"
#include "engine/placement/vari.h"
#include "engine/progress/teacher_tpg.h"
#include "engine/vito/vito.h"
#include "engine/vito/vito_verify.h"
#include "model/calendar_products.h"
#include "model/elem.h"
#include "model/inst.h"
#include "model/teacher.h"
#include "tests/engine/vari_run.h"
#include "tests/engine/vito_world.h"

using namespace Qt::StringLiterals;

namespace vari_random_test {

// 100 moves per school under the slow label (300 in all), a few by default.
int MovesPerSeed() { return std::getenv("ZO_FULL_SIZE") ? 100 : 6; }

std::vector<TParket *> FullPieces(TInst &inst) {
  std::vector<TParket *> r;
  for (TParket *p : inst.FParkets)
    if (p->FPatt->FPigure && !p->FFixed) r.push_back(p);
  return r;
}

// The cached move of the piece to a random other mobilized position (or off), or a new one.
TVari *PickMove(TVitoWorld &world, TParket *p) {
  const std::vector<TPosite *> &posites = p->FPatt->FPigure->FSOWMobilizedPosites;
  TPosite *to = nullptr;
  if (posites.empty() || (p->FPosite && world.Rnd.Below(12) == 0)) {
    if (!p->FPosite) return nullptr;
  } else {
    to = posites[static_cast<size_t>(world.Rnd.Below(static_cast<int>(posites.size())))];
    if (to == p->FPosite) return nullptr;
  }
  if (TVari *cached = p->FindSOWVari(to)) return cached;
  return p->QuestVari(to);
}

// Executes random passable moves of the run, building trees for others that stay cached,
// and checks every tree after each execution.
void RunAndVerify(TVitoWorld &world, const std::vector<TParket *> &pieces) {
  ASSERT_FALSE(pieces.empty());
  TVariTestRun run(pieces);
  int executed = 0, tries = 0;
  while (executed < MovesPerSeed() && ++tries < 50 * MovesPerSeed()) {
    TParket *p = pieces[static_cast<size_t>(world.Rnd.Below(static_cast<int>(pieces.size())))];
    TVari *v = PickMove(world, p);
    if (!v || !v->FIsPassable) continue;
    if (world.Rnd.Below(3) != 0) {
      v->GetVITO();  // cached with its tree, to be withdrawn by later executions
      continue;
    }
    v->Execute();
    ++executed;
    QString failure;
    ASSERT_TRUE(VerifyMoveConsistency(failure)) << "after move " << executed << ": " << failure.toStdString();
  }
  EXPECT_EQ(executed, MovesPerSeed());
}
void RunAndVerify(TVitoWorld &world) { RunAndVerify(world, FullPieces(world.Inst())); }

// Nothing keeps two pieces of one item without classes apart: its run comes onto the
// period of its locked single lesson, leaves, comes back and leaves for another day.
// Each step equals a fresh evaluation, and so does every cached tree.
void MeetAndPart(TVitoWorld &world) {
  TParket *run = nullptr, *locked = nullptr;
  for (TParket *p : world.Inst().FParkets)
    if (p->FPatt->BanCount() == 0 && p->FPatt->FPigure && p->FPatt->FElemNEO == world.Inst().FElems[16]) {
      if (p->FFixed) locked = p;
      else if (p->FPatt->GetNOH() == 2) run = p;
    }
  ASSERT_TRUE(run && locked && locked->FPosite);
  const TDHour *cell = locked->FPosite->FPostime;
  TVariTestRun vrun({run});
  // The run's positions that put one of its periods on the locked lesson.
  std::vector<TPosite *> covering;
  for (TPosite *x : run->FPatt->FPigure->FSOWMobilizedPosites)
    if (x->FPostime->Day == cell->Day && x->FPostime->Hour->Index <= cell->Hour->Index &&
        cell->Hour->Index < x->FPostime->Hour->Index + 2)
      covering.push_back(x);
  ASSERT_FALSE(covering.empty());
  const auto move = [&](TPosite *to) {
    if (run->FPosite == to) return;
    TVari *v = run->FindSOWVari(to);
    if (!v) v = run->QuestVari(to);
    ASSERT_TRUE(v && v->FIsPassable);
    v->Execute();
    QString failure;
    ASSERT_TRUE(VerifyMoveConsistency(failure)) << failure.toStdString();
  };
  for (TPosite *x : covering) ASSERT_NO_FATAL_FAILURE(move(x));
  // Trees of moves that part them, kept while the run leaves by another way.
  for (TPosite *x : run->FPatt->FPigure->FSOWMobilizedPosites)
    if (x != run->FPosite) run->QuestVari(x)->GetVITO();
  ASSERT_NO_FATAL_FAILURE(move(nullptr));
  ASSERT_NO_FATAL_FAILURE(move(covering.front()));
  for (TPosite *x : run->FPatt->FPigure->FSOWMobilizedPosites)
    if (x->FPostime->Day != cell->Day) {
      ASSERT_NO_FATAL_FAILURE(move(x));
      break;
    }
}

}  // namespace vari_random_test

using namespace vari_random_test;

TEST(MovesRandom, ExecutedMovesKeepEveryTreeConsistent) {
  for (uint64_t seed : {21u, 22u}) {
    SCOPED_TRACE(seed);
    TVitoWorld world(seed, seed == 22 ? 2 : 1);
    RunAndVerify(world);
  }
}

TEST(MovesRandom, ExecutedMovesKeepEveryTreeConsistentOnTheAllRulesTask) {
  TVitoWorld world(QStringLiteral(ZO_TEST_FIXTURES) + u"/all_rules.json"_s, 24);
  RunAndVerify(world);
}

// Pieces of items without classes move only their teacher (or nobody): the teacher's
// trees judge them like any other lesson.
TEST(MovesRandom, PiecesOfItemsWithoutClassesKeepEveryTreeConsistent) {
  TVitoWorld world(QStringLiteral(ZO_ENGINE_FIXTURES) + u"/classless_items_2w.json"_s, 25);
  std::vector<TParket *> classless;
  for (TParket *p : FullPieces(world.Inst()))
    if (p->FPatt->BanCount() == 0) classless.push_back(p);
  ASSERT_EQ(classless.size(), 2u);  // the third is locked
  RunAndVerify(world, classless);
}

TEST(MovesRandom, PiecesOfOneItemWithoutClassesMeetingInAPeriodKeepEveryTreeConsistent) {
  {
    SCOPED_TRACE("音乐, taught alone");
    TVitoWorld world(QStringLiteral(ZO_ENGINE_FIXTURES) + u"/classless_items_2w.json"_s, 25);
    MeetAndPart(world);
  }
  // As 语文 with the run plan of the teacher's classes, the item teaches in step with them:
  // the group's rules read its runs period by period.
  SCOPED_TRACE("语文, in step with the teacher's classes");
  QFile in(QStringLiteral(ZO_ENGINE_FIXTURES) + u"/classless_items_2w.json"_s);
  ASSERT_TRUE(in.open(QIODevice::ReadOnly));
  QJsonObject doc = QJsonDocument::fromJson(in.readAll()).object();
  QJsonArray elems = doc[u"Elems"_s].toArray();
  QJsonObject item = elems[16].toObject();
  item[u"Coursub"_s] = u"语文"_s;
  item[u"正课节数"_s] = u"5"_s;
  elems[16] = item;
  doc[u"Elems"_s] = elems;
  QJsonArray patts = doc[u"Patts"_s].toArray();
  for (qsizetype i = 0; i < patts.size(); ++i) {
    QJsonObject p = patts[i].toObject();
    if (p[u"def"_s].toString() == u"16-1"_s) p[u"Parkets"_s] = QString(p[u"Parkets"_s].toString() + u",~,~"_s);
    patts[i] = p;
  }
  doc[u"Patts"_s] = patts;
  QJsonArray coursubs = doc[u"Coursubs"_s].toArray();
  for (qsizetype i = 0; i < coursubs.size(); ++i) {
    QJsonObject c = coursubs[i].toObject();
    if (c[u"Name"_s].toString() == u"语文"_s) c[u"LPE"_s] = true;
    coursubs[i] = c;
  }
  doc[u"Coursubs"_s] = coursubs;
  for (const QString &rule : {u"RU教师正课进度对齐"_s, u"RU教师同组正课一天不多头"_s}) {
    QJsonObject r = doc[rule].toObject();
    r[u"Enabled"_s] = true;
    doc[rule] = r;
  }
  QTemporaryDir dir;
  const QString file = dir.filePath(u"in_step.json"_s);
  QFile out(file);
  ASSERT_TRUE(out.open(QIODevice::WriteOnly));
  out.write(QJsonDocument(doc).toJson());
  out.close();
  TVitoWorld world(file, 25);
  TElem *elem = world.Inst().FElems[16];
  ASSERT_TRUE(std::ranges::any_of(elem->FTeachers.front()->FTPGs, [&](const TTeacherTPG *g) {
    return std::ranges::find(g->FElems, elem) != g->FElems.end();
  }));
  MeetAndPart(world);
}

TEST(MovesRandom, WithdrawnTreeIsNotReadUntilRebuilt) {
#ifdef NDEBUG
  GTEST_SKIP() << "the check is made in debug builds";
#else
  TVitoWorld world(23, 1);
  const std::vector<TParket *> pieces = FullPieces(world.Inst());
  TVariTestRun run(pieces);
  // Two moves of different pieces; when the second survives the first's execution and
  // shares an evaluation node with it, its tree is withdrawn.
  for (int attempt = 0; attempt < 500; ++attempt) {
    TParket *a = pieces[static_cast<size_t>(world.Rnd.Below(static_cast<int>(pieces.size())))];
    TParket *b = pieces[static_cast<size_t>(world.Rnd.Below(static_cast<int>(pieces.size())))];
    if (a == b) continue;
    TVari *va = PickMove(world, a);
    TVari *vb = PickMove(world, b);
    if (!va || !vb || va == vb || !va->FIsPassable || !vb->FIsPassable) continue;
    TVITO *kept = vb->GetVITO();
    va->GetVITO();
    va->Execute();
    if (std::find(GInst->FSOWVaris.begin(), GInst->FSOWVaris.end(), vb) == GInst->FSOWVaris.end()) continue;
    if (!kept->Debuilded()) continue;
    EXPECT_THROW(kept->GetEVTotalChange(), EZoFault);
    EXPECT_THROW(kept->Changes(), EZoFault);
    kept->ReBuild();
    EXPECT_NO_THROW(kept->GetEVTotalChange());
    return;
  }
  FAIL() << "no withdrawn tree came up";
#endif
}
