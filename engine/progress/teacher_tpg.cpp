/*
 * Works out a progress group's fixed numbers once, in the constructor, and answers later questions
 * from them. The order there matters: the items and run settings must be stored before the least
 * difference is computed, and the number of ways before anything divides by it. Registration comes
 * last, after the argument checks, and the destructor undoes it. The count of combined pieces
 * draws on the per-item run limit, which asks the teacher afresh on each call.
 */
#include "engine/progress/teacher_tpg.h"

#include <algorithm>
#include <unordered_set>

#include "common/zo_fault.h"
#include "engine/placement/parket.h"
#include "engine/placement/patt.h"
#include "model/elem.h"
#include "model/teacher.h"

using namespace Qt::StringLiterals;

TTeacherTPG::TTeacherTPG(TTeacher *Teacher, const std::vector<TElem *> &Elems,
                         const TLLLArray<int8_t> &节连数量设置, TCoursub *Coursub) {
  const QString routine = u"TTeacherTPG.Create"_s;
  if (!Teacher || Elems.empty()) ZoRaise(routine);
  for (const TElem *e : Elems)
    if (!e) ZoRaise(routine);
  FTeacher = Teacher;
  FCoursub = Coursub;
  FElems = Elems;
  for (TElem *e : FElems) FBans.insert(FBans.end(), e->FBans.begin(), e->FBans.end());
  F节连数量设置 = 节连数量设置;
  F课路数 = static_cast<int>(FElems.size());
  // Taking the first item's weekly total is enough because the items share one plan: 5 periods and
  // 3 items give 15.
  F课节总数 = FElems.front()->F课节数[QType::正].Total * F课路数;
  F进度节连积数累计至少差值 = Calc进度节连积数累计至少差值();
  F课头数 = 0;
  // One head per planned run: two runs of length 1 and one of length 2 make 3 heads.
  for (int l = 1; l <= 4; ++l) F课头数 += F节连数量设置[l];
  F主科所教各班连上Enabled = FTeacher->FRG主科所教各班连上.Enabled();
  for (const TElem *e : FElems)
    if (e->FBans.size() != 1 || e->FTeachers.size() != 1) F主科所教各班连上Enabled = false;
  FTeacher->FTPGs.push_back(this);
  for (TElem *e : FElems) e->FTPGs.AddOrSetValue(FTeacher, this);
}

TTeacherTPG::~TTeacherTPG() {
  for (TElem *e : FElems) {
    TTeacherTPG *g = nullptr;
    // A later group may have replaced this one under the same teacher, and its entry must stay.
    if (e->FTPGs.TryGetValue(FTeacher, g) && g == this) e->FTPGs.Remove(FTeacher);
  }
  auto &list = FTeacher->FTPGs;
  list.erase(std::remove(list.begin(), list.end(), this), list.end());
}

void TTeacherTPG::Create各天各头路数(uint8_t initValue,
                                     TWArray<TDArray<T课头Array<uint8_t>>> &result) const {
  result.resize(ReadCalCount(TCalCount::W));
  const int nd = ReadCalCount(TCalCount::D);
  for (auto &week : result) {
    week.resize(nd);
    for (auto &day : week) {
      day.resize(F课头数);
      for (uint8_t &v : day) v = initValue;
    }
  }
}

// Counts a from 0. With two runs of length 1 planned, the first run of length 2 has head index 2.
int TTeacherTPG::Calc头序Of节连课次(LLLType n, int a) const {
  int r = a;
  for (int l = 1; l < n && l <= 4; ++l) r += F节连数量设置[l];
  return r;
}

int TTeacherTPG::Calc进度积数差值(const T课路Array<TLLLArray<int16_t>> &p) const {
  int sum = 0;
  for (int l = 1; l <= 4; ++l) {
    if (F节连数量设置[l] == 0 || p.size() == 0) continue;
    // Ways at 5, 3 and 4 for one length add 0 + 2 + 1 = 3. With no ways the result is 0.
    int top = p[0][l];
    for (const auto &way : p) top = std::max<int>(top, way[l]);
    for (const auto &way : p) sum += top - way[l];
  }
  return sum;
}

int TTeacherTPG::Calc进度节连积数累计至少差值() const {
  const int n = static_cast<int>(FElems.size());
  int sum = 0;
  for (int l = 1; l <= 4; ++l) {
    if (F节连数量设置[l] == 0) continue;
    // Two items and one planned run of length 2 give m = 2 and f = 3 + 1 = 4; a single item gives
    // 0, having nothing to lag behind.
    const int m = (n - 1) * l;
    const int f = (n - 1) * l * (l + 1) / 2 + m * (m - 1) / 2;
    sum += F节连数量设置[l] * f;
  }
  return sum;
}

int TTeacherTPG::CalcMaxRunPerElem() const {
  const int a = FTeacher->Calc真正连续节数限制OfAP(SType::A, true);
  const int p = FTeacher->Calc真正连续节数限制OfAP(SType::P, false);
  // The constructor refuses an empty item list, so the divisor is at least 1. Limits of 5 and 3
  // with two items give 2.
  return std::max(a, p) / F课路数;
}

int TTeacherTPG::CalcMaxRunPerElem(bool RG单日课数上限忽略OfA) const {
  const int a = FTeacher->Calc真正连续节数限制OfAP(SType::A, RG单日课数上限忽略OfA);
  const int p = FTeacher->Calc真正连续节数限制OfAP(SType::P, false);
  const int r = std::max(a, p) / F课路数;
  if (r > 1 && FTeacher->FRG主科所教各班连上.Mode == QChar(u'Ⅰ')) return 1;
  return r;
}

TLL12Array<int> TTeacherTPG::教师主科所教班级连上_Calc拟建数OfParketX(
    const std::vector<TParket *> &calledParkets2) const {
  const std::unordered_set<const TParket *> called(calledParkets2.begin(), calledParkets2.end());
  // [item][run length 1..2]: the item's free pieces of its whole-week regular patterns.
  std::vector<TLL12Array<int>> counts(FElems.size());
  for (size_t e = 0; e < FElems.size(); ++e) {
    for (const TPatt *patt : FElems[e]->FPatts[QType::正]) {
      // The height test also keeps the index into counts within its range of 1 to 2.
      if (patt->FPTK != TPTK::swpt || patt->FNOH < 1 || patt->FNOH > 2) continue;
      for (const TParket *k : patt->FParkets)
        if (!k->FFixed && called.count(k)) ++counts[e][patt->FNOH];
    }
  }
  // A limit of 0 skips the loop and leaves both results 0. Otherwise the scarcest item decides:
  // free pieces of 3 and 2 allow 2 combined ones.
  const int K = std::min(CalcMaxRunPerElem(false), 2);
  TLL12Array<int> r{};
  for (int l = 1; l <= K; ++l) {
    int least = counts.front()[l];
    for (const auto &c : counts) least = std::min(least, c[l]);
    r[l] = least;
  }
  return r;
}
