// Teachers' main subject taught to all their classes back to back: before an automatic
// run, single regular pieces of the classes of one progress group become combined
// pieces holding one lesson (or one double lesson) of each class in consecutive
// periods, in orders that give every class early and late places evenly; after the run
// they are dissolved into the classes' own pieces again.
#include "model/main_subject_pieces.h"

#include <algorithm>
#include <exception>
#include <memory>

#include "common/cycle_wave.h"
#include "common/permutations.h"
#include "common/zo_fault.h"
#include "engine/exclusions/parket_x_info.h"
#include "engine/placement/parket.h"
#include "engine/placement/patt.h"
#include "engine/progress/teacher_tpg.h"
#include "model/calendar.h"
#include "model/calendar_products.h"
#include "model/elem.h"
#include "model/inst.h"
#include "model/teacher.h"

using namespace Qt::StringLiterals;

std::vector<TMBLSParketXInfo> *GMBLSParketXInfos = nullptr;
std::vector<TPatt *> *GMBLSPattXs = nullptr;

namespace main_subject_pieces {
namespace {

// The permutation tables stop at 10 items (the table of 11 alone would be 440 MB).
constexpr int KMaxGroupItems = 10;

void RemoveFromList(std::vector<TParket *> &list, const TParket *p) {
  const auto it = std::find(list.begin(), list.end(), p);
  if (it != list.end()) list.erase(it);
}

// The ordering of the table whose positions, weighted by ll, leave the counters most
// even; the first of equal ones. Adds its positions to the counters for good.
int ChooseOrdering(const TPermutationTable &table, int ll, std::vector<int> &counters) {
  const int n = table.N();
  int best = 0;
  float bestDev = 0;
  for (int k = 0; k < table.Count(); ++k) {
    const auto pi = table[k];
    for (int j = 0; j < n; ++j) counters[pi[j]] += j * ll;
    const float dev = CalcStdDevOfInts(counters, n);
    for (int j = 0; j < n; ++j) counters[pi[j]] -= j * ll;
    if (k == 0 || dev < bestDev) {
      best = k;
      bestDev = dev;
    }
  }
  const auto pi = table[best];
  for (int j = 0; j < n; ++j) counters[pi[j]] += j * ll;
  return best;
}

}  // namespace
}  // namespace main_subject_pieces

void TInst::SOW自动排课前教师主科所教班级连上相关课子组建(std::vector<TParket *> &CalledParkets2) {
  const QString routine = u"TInst.SOW自动排课前教师主科所教班级连上相关课子组建"_s;
  if (GMBLSParketXInfos || GMBLSPattXs) ZoRaise(routine);
  GMBLSParketXInfos = new std::vector<TMBLSParketXInfo>;
  GMBLSPattXs = new std::vector<TPatt *>;
  for (TTeacher *t : FTeachers) {
    if (!t->FRG主科所教各班连上.Enabled()) continue;
    for (TTeacherTPG *tpg : t->FTPGs)
      if (tpg->FElems.size() >= 2 && tpg->F主科所教各班连上Enabled)
        SOW自动排课前教师主科所教班级连上相关课子组建_DoTPG(CalledParkets2, tpg);
  }
}

void TInst::SOW自动排课前教师主科所教班级连上相关课子组建_DoTPG(std::vector<TParket *> &CalledParkets2,
                                                              TTeacherTPG *TPG) {
  using namespace main_subject_pieces;
  const QString routine = u"TInst.SOW自动排课前教师主科所教班级连上相关课子组建_DoTPG"_s;
  if (!GMBLSParketXInfos || !GMBLSPattXs) ZoRaise(routine);
  const int n = static_cast<int>(TPG->FElems.size());
  if (n < 2 || n > KMaxGroupItems) return;  // no ordering table: the group is left alone
  const auto counts = TPG->教师主科所教班级连上_Calc拟建数OfParketX(CalledParkets2);
  const TPermutationTable &table = GPermutationTables[n - 2];

  std::vector<int> counters(static_cast<size_t>(n), 0);
  TLL12Array<std::vector<int>> orderings;  // [ll]: chosen ordering indexes in order
  for (int i = 0; i < counts[2]; ++i) orderings[2].push_back(ChooseOrdering(table, 2, counters));
  for (int i = 0; i < counts[1]; ++i) orderings[1].push_back(ChooseOrdering(table, 1, counters));

  const int weeks = FCalen->NUM_W();
  for (int ll = 1; ll <= 2; ++ll) {
    for (const int k : orderings[ll]) {
      const auto pi = table[k];
      // Filed first, so that the dissolve gives back whatever pieces this step has
      // already taken, should it fail half-way.
      GMBLSParketXInfos->push_back(TMBLSParketXInfo::Create(static_cast<LL12Type>(ll)));
      const size_t ri = GMBLSParketXInfos->size() - 1;
      std::vector<PElean> records;
      for (int p = 0; p < n; ++p) {
        TElem *e = TPG->FElems[pi[p]];
        TPatt *simple = e->GetPattSimpleWell(QType::正, ll);
        TParket *piece = simple->GetParketAnyOne(&CalledParkets2, true);
        if (!piece) ZoRaise(routine);
        RemoveFromList(CalledParkets2, piece);
        // The callers pass waiting pieces; a placed one is taken off before it goes.
        if (piece->GetSettled()) piece->TakeOff();
        TParket::Free(piece);
        (*GMBLSParketXInfos)[ri].Elems.push_back(e);
        for (int w = 0; w < weeks; ++w)
          for (int h = 0; h < ll; ++h) records.push_back(TElean::GetItem(e, w, p * ll + h));
      }
      TPatt *pattX = nullptr;
      if (!TPatt::FindXPatt(QType::正, records, pattX)) {
        auto created = std::make_unique<TPatt>(QType::正, records);
        GMBLSPattXs->push_back(created.get());
        pattX = created.release();
        pattX->CreatePITObj();
      }
      (*GMBLSParketXInfos)[ri].PattX = pattX;
      TParket *pieceX = pattX->AddParketAnyOne();
      (*GMBLSParketXInfos)[ri].ParketX = pieceX;
      CalledParkets2.push_back(pieceX);
    }
  }
}

void TInst::SOW自动排课后教师主科所教班级连上相关课子解散(std::vector<TParket *> &CalledParkets2) {
  using namespace main_subject_pieces;
  // Both lists are released whatever happens below: a second dissolve must find nothing.
  std::unique_ptr<std::vector<TMBLSParketXInfo>> infos(GMBLSParketXInfos);
  std::unique_ptr<std::vector<TPatt *>> pattXs(GMBLSPattXs);
  GMBLSParketXInfos = nullptr;
  GMBLSPattXs = nullptr;
  // Every record is given back even when one fails; the first fault is raised at the end.
  std::exception_ptr fault;
  auto keep = [&fault](const auto &f) {
    try {
      f();
    } catch (...) {
      if (!fault) fault = std::current_exception();
    }
  };
  if (infos) {
    for (TMBLSParketXInfo &info : *infos) {
      TDHour *start = nullptr;
      if (TParket *x = info.ParketX) {
        start = x->FPostime;
        keep([&] {
          if (x->GetSettled()) x->TakeOff();
          RemoveFromList(CalledParkets2, x);
          TParket::Free(x);
        });
        info.ParketX = nullptr;
      }
      for (size_t i = 0; i < info.Elems.size(); ++i) {
        keep([&] {
          TParket *p = info.Elems[i]->GetPattSimpleWell(QType::正, info.ll12)->AddParketAnyOne();
          CalledParkets2.push_back(p);
          if (start) p->PutOn(start->GetAnotherByDiff(static_cast<int>(i) * info.ll12));
        });
      }
    }
  }
  if (pattXs) {
    for (TPatt *patt : *pattXs)
      keep([&] {
        patt->FreePITObj();
        TPatt::Free(patt);
      });
  }
  if (fault) std::rethrow_exception(fault);
}
