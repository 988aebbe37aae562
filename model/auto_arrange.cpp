// The automatic arrangement driver: passes of one try per enlisted piece, each try
// scoring the piece's candidate moves and carrying out one of the best when it places
// more lesson weight or strictly improves the evaluation without worsening a rule part
// that must not worsen.
#include <QObject>
#include <algorithm>
#include <exception>
#include <random>

#include "common/exec_reporter.h"
#include "common/progress_forms.h"
#include "common/rule_manager.h"
#include "common/zo_fault.h"
#include "engine/cells/ban_cells.h"
#include "engine/placement/parket.h"
#include "engine/placement/patt.h"
#include "engine/placement/pigure.h"
#include "engine/placement/vari.h"
#include "engine/vito/vito.h"
#include "model/auto_arrange.h"
#include "model/inst.h"
#include "model/main_subject_pieces.h"

using namespace Qt::StringLiterals;

namespace auto_arrange {
namespace {

uint64_t NextRandom(uint64_t &state) {
  // splitmix64: one 64-bit state, every seed usable.
  uint64_t z = (state += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

size_t RandomBelow(uint64_t &state, size_t n) {
  return static_cast<size_t>((static_cast<unsigned __int128>(NextRandom(state)) * n) >> 64);
}

uint64_t EntropySeed() {
  std::random_device rd;
  return (uint64_t(rd()) << 32) ^ rd();
}

// Scratch lists of one try, kept between tries so that the move loop does not allocate.
struct TTryScratch {
  std::vector<TVari *> Cands;
  std::vector<TVari *> Kept;
  std::vector<TVITO *> Folds;
  // The rule parts an automatic run must not worsen, read once at the run's start; empty
  // outside a run, where each try reads the settings itself.
  std::vector<std::pair<TRule *, int>> StrictParts;
  bool HasStrictParts = false;
};
thread_local TTryScratch GScratch;

// Runs each step, keeping the first exception; raises it once all have run.
class TAllSteps {
public:
  template <class F> void Run(F &&f) {
    try {
      f();
    } catch (...) {
      if (!FFault) FFault = std::current_exception();
    }
  }
  void Finish() {
    if (FFault) std::rethrow_exception(FFault);
  }

private:
  std::exception_ptr FFault;
};

void ReadStrictParts() {
  GScratch.StrictParts.clear();
  if (!GRuleManager) return;  // each try raises as the check does
  GScratch.StrictParts = TVari::StrictParts(true);
  GScratch.HasStrictParts = true;
}

// Folds every kept delta tree at the end of a try (see TVITStation): a folded tree holds a
// small part of its memory, and an executed move only logs what it withdraws there.
// Returns how many trees it folded.
int FoldTrees() {
  auto &folds = GScratch.Folds;
  folds.assign(TVITO::UnfoldedTrees().begin(), TVITO::UnfoldedTrees().end());
  for (TVITO *tree : folds) tree->FoldTree();
  return static_cast<int>(std::count_if(folds.begin(), folds.end(), [](const TVITO *t) { return t->TreeFolded(); }));
}

void ForgetStrictParts() {
  GScratch.StrictParts.clear();
  GScratch.HasStrictParts = false;
}

}  // namespace
}  // namespace auto_arrange

void TInst::SOWCheckRunStart(const QString &Routine) const {
  if (!FThescened || !FHITObj) ZoRaise(Routine + u": 排课场景未打开"_s);
  if (!FSOWMobilizedParkets.empty() || !FSOWMobilizedPatts.empty() || !FSOWMobilizedPigures.empty() ||
      !FSOWMobilizedBellites.empty() || !FSOWVaris.empty())
    ZoRaise(Routine + u": 另一排课过程尚未结束"_s);
}

void TInst::SOWReleaseRun(const std::vector<TParket *> &Parkets) {
  auto_arrange::TAllSteps steps;
  // A freed move leaves every list it is in, the task's too.
  steps.Run([] { TVari::FreeAll(); });
  for (TPigure *pig : std::vector<TPigure *>(FSOWMobilizedPigures)) steps.Run([&] { pig->SOWDemobilizePosites(); });
  for (TParket *p : Parkets)
    if (p->FSOWMobilized) steps.Run([&] { p->SOWDemobilize(); });
  // Anything enlisted outside the list (a fault half-way) goes as well.
  for (TParket *p : std::vector<TParket *>(FSOWMobilizedParkets)) steps.Run([&] { p->SOWDemobilize(); });
  for (TBanDHour *b : std::vector<TBanDHour *>(FSOWMobilizedBellites)) steps.Run([&] { b->SOWDemobilize(); });
  FSOWVaris.clear();
  FSOWMobilizedBellites.clear();
  FSOWMobilizedPigures.clear();
  FSOWMobilizedPatts.clear();
  FSOWMobilizedParkets.clear();
  FSOW允许触动消极课子 = false;
  steps.Finish();
}

int TInst::SOWAutoArrange(QObject *DialogOwner, const std::vector<TParket *> &CalledParkets, int 轮回次数上限,
                          bool 允许触动消极课子) {
  const QString routine = u"TInst.SOWAutoArrange"_s;
  SOWCheckRunStart(routine);
  if (GMBLSParketXInfos || GMBLSPattXs) ZoRaise(routine + u": 另一排课过程尚未结束"_s);
  std::vector<TParket *> list;
  list.reserve(CalledParkets.size());
  for (TParket *p : CalledParkets)
    if (p && std::find(list.begin(), list.end(), p) == list.end()) list.push_back(p);
  FSOWRandom = FSOWSeedSource ? FSOWSeedSource() : auto_arrange::EntropySeed();
  FSOWAutoPasses = 0;
  FSOWAutoFolds = 0;
  int total = 0;

  // The task never keeps combined pieces, enlisted pieces or an open progress window
  // after the run, whether it ends normally or by a fault.
  auto finish = [&] {
    auto_arrange::ForgetStrictParts();
    auto_arrange::TAllSteps steps;
    steps.Run([] { CloseProgress(); });
    steps.Run([&] { SOWAutoExit(list); });
    steps.Run([&] { SOW自动排课后教师主科所教班级连上相关课子解散(list); });
    steps.Finish();
  };
  try {
    SOW自动排课前教师主科所教班级连上相关课子组建(list);
    FSOW允许触动消极课子 = 允许触动消极课子;
    SOWAutoEnter(list);
    auto_arrange::ReadStrictParts();
    int parts = 0;
    for (const TPatt *patt : FSOWMobilizedPatts) parts += static_cast<int>(patt->FSOWMobilizedParkets.size());
    OpenProgress(DialogOwner, u"正在自动排课..."_s, parts);
    int passes = 0;
    for (;;) {
      int count = 0;
      for (size_t i = 0; i < FSOWMobilizedPatts.size(); ++i) {
        TPatt *patt = FSOWMobilizedPatts[i];
        for (size_t j = 0; j < patt->FSOWMobilizedParkets.size(); ++j) {
          if (SOWAutoTryOne(patt->FSOWMobilizedParkets[j])) ++count;
          if (!FSOWNeverFold) FSOWAutoFolds += auto_arrange::FoldTrees();
          StepProgress(1);
        }
      }
      total += count;
      ++passes;
      FSOWAutoPasses = passes;
      ResetProgress();
      if (count == 0 || (轮回次数上限 != -1 && passes == 轮回次数上限)) break;
    }
    ReportExecQuietly(FName, u"呼叫课子数"_s + QString::number(list.size()));
  } catch (...) {
    try {
      finish();
    } catch (...) {
      // The first fault is the one to report.
    }
    throw;
  }
  finish();
  return total;
}

void TInst::SOWAutoEnter(const std::vector<TParket *> &CalledParkets) {
  SOWCheckRunStart(u"TInst.SOWAutoEnter"_s);
  for (TParket *p : CalledParkets)
    if (p->FPatt->GetIsFull() && !p->FFixed && !p->FSOWMobilized) p->SOWMobilize();
  for (TPigure *pig : std::vector<TPigure *>(FSOWMobilizedPigures)) pig->SOWMobilizePosites();
  SOWQuickSortDemobilizedPattsByWeight();
}

void TInst::SOWAutoExit(const std::vector<TParket *> &CalledParkets) { SOWReleaseRun(CalledParkets); }

void TInst::SOWQuickSortDemobilizedPattsByWeight() {
  std::vector<TPatt *> &a = FSOWMobilizedPatts;
  std::vector<float> w(a.size());
  for (size_t i = 0; i < a.size(); ++i) w[i] = a[i]->GetWeight();
  for (size_t p = 1; p < a.size(); ++p) {
    TPatt *patt = a[p];
    const float pw = w[p];
    size_t q = p;
    for (; q > 0 && w[q - 1] < pw; --q) {
      a[q] = a[q - 1];
      w[q] = w[q - 1];
    }
    a[q] = patt;
    w[q] = pw;
  }
}

bool SOWAutoAccepts(float SWC, const TEVGeneral &Change) { return SWC > 0 || Change.DR() == 1; }

bool TInst::SOWAutoTryOne(TParket *Parket) {
  TPigure *pig = Parket->FPatt->FPigure;
  if (!pig) return false;
  auto &cands = auto_arrange::GScratch.Cands;
  auto &kept = auto_arrange::GScratch.Kept;
  cands.clear();
  // 1. Candidates: a move per other usable position, from the piece's cache or new.
  for (TPosite *pos : pig->FSOWMobilizedPosites) {
    if (pos == Parket->FPosite) continue;
    TVari *v = Parket->FindSOWVari(pos);
    if (!v) v = Parket->QuestVari(pos);
    if (v->FIsPassable && v->FSWC >= 0) cands.push_back(v);
  }
  if (cands.empty()) return false;
  // 2. The greatest placed weight only (exact).
  float bestSWC = cands.front()->FSWC;
  for (const TVari *v : cands) bestSWC = std::max(bestSWC, v->FSWC);
  kept.clear();
  for (TVari *v : cands)
    if (v->FSWC == bestSWC) kept.push_back(v);
  // 3. and 4. Fresh delta trees; no strict rule part may worsen.
  cands.clear();
  for (TVari *v : kept) {
    const bool reread = FSOWBeforeReread && v->HasVITO();
    TVITO *vito = v->GetVITO();
    if (vito->Debuilded()) vito->ReBuild();
    if (reread) FSOWBeforeReread(v);
    const bool worsens = auto_arrange::GScratch.HasStrictParts
                             ? v->Check严格规则恶化(auto_arrange::GScratch.StrictParts)
                             : v->Check严格规则恶化_自动();
    if (!worsens) cands.push_back(v);
  }
  if (cands.empty()) return false;
  // 5. The best total change (red, then yellow, then good; exact).
  TEVGeneral best = cands.front()->GetVITO()->GetEVTotalChange();
  for (TVari *v : cands) {
    const TEVGeneral &ev = v->GetVITO()->GetEVTotalChange();
    if (ev.CompareToAnother(best) > 0) best = ev;
  }
  kept.clear();
  for (TVari *v : cands)
    if (v->GetVITO()->GetEVTotalChange().CompareToAnother(best) == 0) kept.push_back(v);
  // 6. More weight placed, or a strict improvement.
  if (!SOWAutoAccepts(bestSWC, best)) return false;
  // 7. One of the tied best, by the run's one random generator.
  TVari *chosen = kept[auto_arrange::RandomBelow(FSOWRandom, kept.size())];
  chosen->Execute();
  if (FSOWAfterExecute) FSOWAfterExecute();
  return true;
}
