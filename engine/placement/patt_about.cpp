// The per-relation views a pattern keeps of its lesson records.
#include <algorithm>

#include "engine/cells/ban_cells.h"
#include "engine/cells/teacher_cells.h"
#include "engine/placement/patt.h"
#include "engine/placement/placement_task.h"
#include "model/calendar_items.h"
#include "model/calendar_products.h"
#include "model/course.h"
#include "model/elem.h"

using namespace Qt::StringLiterals;
using namespace placement;

// ---- TElemAbout

TPatt::TElemAbout::TElemAbout(TElem *_Elem) : Elem(_Elem) {
  TCalen &c = CurrentCalen(u"TPatt.TElemAbout.Create"_s);
  // Offsets are periods of the day, so the day's length bounds every run; it is never
  // shorter than the calendar's longest segmenta.
  const int s = std::max<int>(c.SEGANOHMax(), c.NUM_H());
  HoururArray_WArray_Elean.resize(static_cast<size_t>(s));
  for (auto &wa : HoururArray_WArray_Elean) wa.resize(c.NUM_W());
  // One entry more than there are offsets, since the index is a run length: a day of 8 periods
  // needs lengths 1 to 8 plus entry 0 for the number of runs.
  Nol.assign(static_cast<size_t>(s) + 1, TWTASInt::Create(c.NUM_W(), {0}));
}

// Keeps the run counts current record by record, so records may arrive in any order. Each
// week-offset must be added at most once: a repeat would change the counts again as if the run had
// grown.
void TPatt::TElemAbout::PriACCUM(PElean Elean) {
  const int w = EleanW(Elean);
  const int h = EleanH(Elean);
  const int s = static_cast<int>(HoururArray_WArray_Elean.size());
  // Checked before anything is stored, so a raise leaves this view unchanged.
  if (h < 0 || h >= s) ZoRaise(u"TPatt.TElemAbout.PriACCUM"_s);
  Eleans.push_back(Elean);
  if (WeekCount() == 2) W01Sides_Eleans[w].push_back(Elean);
  HoururArray_WArray_Elean[static_cast<size_t>(h)][w] = Elean;
  auto holds = [&](int x) { return HoururArray_WArray_Elean[static_cast<size_t>(x)][w] != nullptr; };
  // i and j count the held offsets directly before and after h in the same week. With 0, 1 and 3
  // held and h = 2, i is 2 and j is 1.
  int i = 0;
  while (h - i - 1 >= 0 && holds(h - i - 1)) ++i;
  int j = 0;
  while (h + j + 1 < s && holds(h + j + 1)) ++j;
  auto add = [&](int k, int n) { Nol[static_cast<size_t>(k)].Change(w, n); };
  if (i == 0 && j == 0) {
    add(0, 1);
    add(1, 1);
  } else if (j == 0) {
    // The run before h grows by one period; the number of runs stays the same, so entry 0 is not
    // touched.
    add(i, -1);
    add(i + 1, 1);
  } else if (i == 0) {
    add(j, -1);
    add(j + 1, 1);
  } else {
    // The record closes a gap and two runs become one. With 0, 1 and 3 held, adding 2 takes one
    // from entries 0, 2 and 1 and adds one run of length 4. Equal lengths on both sides correctly
    // lower the same entry twice.
    add(0, -1);
    add(i, -1);
    add(j, -1);
    add(i + j + 1, 1);
  }
}

bool TPatt::TElemAbout::CheckHourer(int h, int &wk) const {
  wk = 0;
  if (h < 0 || h >= static_cast<int>(HoururArray_WArray_Elean.size())) return false;
  const auto &wa = HoururArray_WArray_Elean[static_cast<size_t>(h)];
  // With a single week wk stays 0, so the caller adds no week digit.
  if (wa.size() < 2) return wa.size() == 1 && wa[0];
  const bool a = wa[0] != nullptr;
  const bool b = wa[1] != nullptr;
  if (a && b) wk = 0;
  else if (a) wk = 1;
  else if (b) wk = 2;
  return a || b;
}

bool TPatt::TElemAbout::Check节连非法() const {
  // On a day of four periods or fewer the table ends before entry 5 and the answer is false.
  for (size_t k = 5; k < Nol.size(); ++k)
    if (Nol[k].Total > 0) return true;
  return false;
}

QStringList TPatt::TElemAbout::CalcJosnDefArray_XPT() const {
  QStringList r;
  for (int h = 0; h < static_cast<int>(HoururArray_WArray_Elean.size()); ++h) {
    int wk = 0;
    if (!CheckHourer(h, wk)) continue;
    // Item 12 at offset 3 gives "12-3" for every week and "12-31" for week 1 only; Create2 reads
    // the digits after the dash back in that order.
    QString t = QString::number(Elem->Index()) + u"-"_s + QString::number(h);
    if (wk == 1) t += u"0"_s;
    else if (wk == 2) t += u"1"_s;
    r.append(t);
  }
  return r;
}

// ---- TBellAbout

TPatt::TBellAbout::TBellAbout(TBanHour *_Bell) : Bell(_Bell) { WArray_Elean.resize(WeekCount()); }

void TPatt::TBellAbout::PriACCUM(PElean Elean) {
  Eleans.push_back(Elean);
  WArray_Elean.At(EleanW(Elean)) = Elean;
}

bool TPatt::TBellAbout::CalcEWA() const {
  if (WArray_Elean.size() < 2) return true;
  const TElean *a = WArray_Elean[0];
  const TElean *b = WArray_Elean[1];
  // Two empty weeks count as equal, a single empty one does not.
  if (!a || !b) return !a && !b;
  // Compares plan items, not subjects: two items of the same subject still give one entry per
  // week.
  return a->Elem == b->Elem;
}

TCourse *TPatt::TBellAbout::CalcPicCourses_W(int w) const {
  const TElean *e = WArray_Elean.InBounds(w) ? WArray_Elean[w] : nullptr;
  return e ? e->Elem->FCourse : nullptr;
}

std::vector<TCourse *> TPatt::TBellAbout::CalcPicCourses() const {
  const int n = CalcEWA() ? 1 : WArray_Elean.size();
  std::vector<TCourse *> r;
  for (int w = 0; w < n; ++w) r.push_back(CalcPicCourses_W(w));
  return r;
}

QStringList TPatt::TBellAbout::GetPicText() const {
  QStringList r;
  // An empty week yields an empty string rather than being skipped, so positions still match the
  // weeks.
  for (const TCourse *c : CalcPicCourses()) r.append(c ? c->Name() : QString());
  return r;
}

// ---- TTellAbout

TPatt::TTellAbout::TTellAbout(TTeacherHour *_Tell) : Tell(_Tell) { WArray_TeanAbout.resize(WeekCount()); }

// Compares the weeks as sets of plan items, so neither record order nor repeats matter; a week
// without a view counts as an empty set.
bool TPatt::TTellAbout::CalcEWA() const {
  if (WArray_TeanAbout.size() < 2) return true;
  auto elems = [this](int w) {
    std::vector<TElem *> r;
    if (const TTeanAbout *t = WArray_TeanAbout[w])
      for (TElem *e : t->GetElems()) AddDistinct(r, e);
    return r;
  };
  const std::vector<TElem *> a = elems(0);
  const std::vector<TElem *> b = elems(1);
  if (a.size() != b.size()) return false;
  // Both lists are free of repeats and equally long, so finding each item of a in b is enough to
  // prove them equal.
  for (const TElem *e : a)
    if (IndexOf(b, e) < 0) return false;
  return true;
}

std::vector<std::vector<TCourse *>> TPatt::TTellAbout::CalcPicCourses() const {
  const int n = CalcEWA() ? 1 : WArray_TeanAbout.size();
  std::vector<std::vector<TCourse *>> r;
  for (int w = 0; w < n; ++w) {
    const TTeanAbout *t = WArray_TeanAbout[w];
    r.push_back(t ? t->CalcPicCourses() : std::vector<TCourse *>{});
  }
  return r;
}

// ---- TTeanAbout

TPatt::TTeanAbout::TTeanAbout(TTellAbout *_TellAbout, TTeacherWHour *_Tean)
    : TellAbout(_TellAbout), Tean(_Tean) {
  TellAbout->WArray_TeanAbout.At(Tean->FWHour->Week->Index) = this;
}

// Writes into TellAbout, which must therefore outlive this object; otherwise its slot would keep a
// dangling pointer.
TPatt::TTeanAbout::~TTeanAbout() {
  for (auto &slot : TellAbout->WArray_TeanAbout)
    if (slot == this) slot = nullptr;
}

std::vector<TElem *> TPatt::TTeanAbout::GetElems() const {
  std::vector<TElem *> r;
  for (const TElean *e : Eleans) r.push_back(e->Elem);
  return r;
}

std::vector<TCourse *> TPatt::TTeanAbout::CalcPicCourses() const {
  std::vector<TCourse *> r;
  for (const TElean *e : Eleans) AddDistinct(r, e->Elem->FCourse);
  return r;
}
