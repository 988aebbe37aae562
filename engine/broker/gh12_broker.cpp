/*
 * Works out how many lessons of each course a class wants in each period range. TGHBBan first
 * creates a course object for each course with lessons of the kind and sorts it into the lists of
 * the ranges; only then does it run GetWants, because the pool of a range depends on its complete
 * lists. GetWants collects the automatic courses that have the right, and SettleOpen shares the
 * pool among them in passes. Both ranges work on the same course objects, each under its own GH
 * index.
 */
#include "engine/broker/gh12_broker.h"

#include <algorithm>
#include <cmath>

#include "common/zo_fault.h"
#include "model/ban.h"
#include "model/calendar.h"
#include "model/calendar_items.h"
#include "model/calendar_products.h"
#include "model/coursub.h"
#include "model/elem.h"

using namespace Qt::StringLiterals;

namespace {

const QString KGetWants = u"TGHBBanHGR.GetWants"_s;

void RequireFinite(float v) {
  if (!std::isfinite(v)) ZoRaise(KGetWants);
}

}  // namespace

// ---- TGHBBanCourse

TGHBBanCourse::TGHBBanCourse(TCV _CV, TBan *_Ban, TCourse *_Course)
    : CV(_CV), Ban(_Ban), Course(_Course) {
  const QString routine = u"TGHBBanCourse.Create"_s;
  const TCalen &cal = CurrentCalen(routine);
  TBan::TCourseAbout *about = nullptr;
  if (!Ban || !Ban->FCourses_About.TryGetValue(Course, about) || !about->Elem) ZoRaise(routine);
  TElem *elem = about->Elem;
  // Low byte, as the counts of one kind per cycle are kept.
  QQP = static_cast<uint8_t>(elem->F课节数[CV].Total);
  for (int gh = 1; gh <= 2; ++gh) {
    // An unchecked range keeps its zero and false defaults. FCoursub is therefore required only
    // when at least one range is checked.
    if (!cal.GH12Array_Checked()[gh]) continue;
    if (!elem->FCoursub) ZoRaise(routine);
    GH12Array_预置[gh] = Ban->Calc预置节数(CV, gh, Course);
    GH12Array_有权[gh] = elem->FCoursub->FGH12Array_有权[gh];
    GH12Array_Auto[gh] = true;
  }
}

// ---- TGHBBanHGR

TGHBBanHGR::TGHBBanHGR(TCV _CV, TBan *_Ban, GHType _GH) : CV(_CV), Ban(_Ban), GH(_GH) {}

uint8_t TGHBBanHGR::Calc范围工作节数() const {
  const TCalen &cal = CurrentCalen(u"TGHBBanHGR.Calc范围工作节数"_s);
  const TQob *qob = cal.ArrayQobs()[CV];
  if (!qob || !qob->GH12Array_DHours[GH]) return 0;
  int n = 0;
  for (const TDHour *dh : *qob->GH12Array_DHours[GH])
    if (dh->Work()) ++n;
  // The list covers one week, so 6 working periods in a two-week cycle give 12.
  return static_cast<uint8_t>(n * cal.NUM_W());
}

float TGHBBanHGR::Calc初始拟竞标的() const {
  const TCalen &cal = CurrentCalen(u"TGHBBanHGR.Calc初始拟竞标的"_s);
  // Blocked periods are counted per week and need the factor: 12 periods less 1 blocked in each of
  // 2 weeks leaves 10. Working in float lets the pool fall below zero instead of wrapping.
  float pool = float(Calc范围工作节数()) - float(cal.NUM_W()) * float(Ban->Calc一周不排节数(CV, GH));
  // Automatic courses with the right are not deducted, since they are the ones that will share
  // this pool.
  for (const TGHBBanCourse *c : 有权各科)
    if (!c->GH12Array_Auto[GH]) pool -= std::max(float(c->GH12Array_预置[GH]), c->GH12Array_Want[GH]);
  // An automatic course without the right takes only its pre-arranged lessons out of the pool.
  for (const TGHBBanCourse *c : 无权各科) {
    if (c->GH12Array_Auto[GH]) pool -= float(c->GH12Array_预置[GH]);
    else pool -= std::max(float(c->GH12Array_预置[GH]), c->GH12Array_Want[GH]);
  }
  return pool;
}

uint8_t TGHBBanHGR::Calc竞排各科QQP合计(const std::vector<TGHBBanCourse *> &未决竞排各科) {
  uint8_t s = 0;
  for (const TGHBBanCourse *c : 未决竞排各科) s = static_cast<uint8_t>(s + c->QQP);
  return s;
}

std::vector<float> TGHBBanHGR::Calc未决竞排各科瓜分比重(
    uint8_t 未决竞排各科QQP合计, const std::vector<TGHBBanCourse *> &未决竞排各科) const {
  if (未决竞排各科QQP合计 == 0) ZoRaise(KGetWants);
  std::vector<float> r;
  r.reserve(未决竞排各科.size());
  for (const TGHBBanCourse *c : 未决竞排各科) r.push_back(float(c->QQP) / float(未决竞排各科QQP合计));
  return r;
}

std::vector<float> TGHBBanHGR::Calc未决竞排各科想要(float 未决拟竞标的,
                                                    const std::vector<TGHBBanCourse *> &未决竞排各科,
                                                    const std::vector<float> &未决竞排瓜分比重) const {
  std::vector<float> r;
  r.reserve(未决竞排各科.size());
  for (size_t i = 0; i < 未决竞排各科.size(); ++i) {
    // Courses with QQP 6 and 4 have shares 0.6 and 0.4, so a pool of 5 gives wants of 3 and 2.
    const float w = 未决拟竞标的 * 未决竞排瓜分比重.at(i);
    // A zero want would make the ratio below a division by zero.
    RequireFinite(w);
    if (w == 0.0f) ZoRaise(KGetWants);
    r.push_back(w);
  }
  return r;
}

std::vector<float> TGHBBanHGR::Calc未决竞排各科预想比(const std::vector<TGHBBanCourse *> &未决竞排各科,
                                                      const std::vector<float> &未决竞排各科想要) const {
  std::vector<float> r;
  r.reserve(未决竞排各科.size());
  for (size_t i = 0; i < 未决竞排各科.size(); ++i) {
    // A ratio above 1 means that the course already holds more than its share: 4 pre-arranged
    // against a want of 2 gives 2.
    const float ratio = float(未决竞排各科[i]->GH12Array_预置[GH]) / 未决竞排各科想要.at(i);
    RequireFinite(ratio);
    r.push_back(ratio);
  }
  return r;
}

void TGHBBanHGR::Get未决竞排各科预想比最大项(const std::vector<float> &未决竞排各科预想比,
                                              float &a未决竞排中最大预想比,
                                              std::vector<int> &未决竞排中最大预想比Indexs) {
  // Starting at 0 makes all courses tie when none has pre-arranged lessons, and leaves the index
  // list empty when all ratios are negative.
  a未决竞排中最大预想比 = 0;
  未决竞排中最大预想比Indexs.clear();
  for (int i = 0; i < int(未决竞排各科预想比.size()); ++i) {
    const float r = 未决竞排各科预想比[size_t(i)];
    if (r == a未决竞排中最大预想比) {
      未决竞排中最大预想比Indexs.push_back(i);
    } else if (r > a未决竞排中最大预想比) {
      a未决竞排中最大预想比 = r;
      未决竞排中最大预想比Indexs.assign(1, i);
    }
  }
}

// Each pass settles the courses with the largest ratio, takes them out of P and S and shares the
// rest again. With P = 6, two courses of QQP 5 and 4 and 0 lessons pre-arranged, the first pass
// wants 3 each; the ratio 4/3 makes the first course keep 4, and the second then gets the
// remaining 2. The list is taken by value because it is used up here.
void TGHBBanHGR::SettleOpen(std::vector<TGHBBanCourse *> open, float P) const {
  RequireFinite(P);
  uint8_t S = Calc竞排各科QQP合计(open);
  std::vector<int> maxIndexs;
  while (!open.empty()) {
    const std::vector<float> shares = Calc未决竞排各科瓜分比重(S, open);
    const std::vector<float> wants = Calc未决竞排各科想要(P, open, shares);
    const std::vector<float> ratios = Calc未决竞排各科预想比(open, wants);
    float m = 0;
    Get未决竞排各科预想比最大项(ratios, m, maxIndexs);
    if (maxIndexs.empty()) {
      // Only negative ratios: a negative pool and pre-arranged lessons everywhere. The
      // remaining courses keep what is pre-arranged.
      for (TGHBBanCourse *c : open) c->GH12Array_Want[GH] = float(c->GH12Array_预置[GH]);
      return;
    }
    // The indexes ascend, so going backwards keeps the ones still to come valid while courses are
    // erased.
    for (auto it = maxIndexs.rbegin(); it != maxIndexs.rend(); ++it) {
      TGHBBanCourse *c = open[size_t(*it)];
      // With the largest ratio at most 1 nobody exceeds the share, so the share is given; above 1
      // the pre-arranged number stands and the others must make do with less.
      const float v = m <= 1 ? wants[size_t(*it)] : float(c->GH12Array_预置[GH]);
      c->GH12Array_Want[GH] = v;
      S = static_cast<uint8_t>(S - c->QQP);
      P -= v;
      open.erase(open.begin() + *it);
    }
    RequireFinite(P);
  }
}

void TGHBBanHGR::GetWants() {
  // This must precede the pool calculation, which reads the Want of these courses.
  for (TGHBBanCourse *c : 无权各科)
    if (!c->GH12Array_Auto[GH]) c->GH12Array_Want[GH] = float(c->GH12Array_预置[GH]);
  std::vector<TGHBBanCourse *> open;
  for (TGHBBanCourse *c : 有权各科)
    if (c->GH12Array_Auto[GH]) open.push_back(c);
  if (open.empty()) return;
  SettleOpen(std::move(open), Calc初始拟竞标的());
}

// ---- TGHBBan

TGHBBan::TGHBBan(TCV _CV, TBan *_Ban) : CV(_CV), Ban(_Ban) {
  const QString routine = u"TGHBBan.Create"_s;
  const TCalen &cal = CurrentCalen(routine);
  if (!Ban) ZoRaise(routine);
  try {
    // Range 1 is created even when it is unchecked. AddCourse then puts nothing into its lists,
    // and GetWants returns without computing a pool.
    GH12Array_HGR[1] = std::make_unique<TGHBBanHGR>(CV, Ban, 1);
    if (cal.GH12Array_Checked()[2]) GH12Array_HGR[2] = std::make_unique<TGHBBanHGR>(CV, Ban, 2);
    // Courses without a plan item or without lessons of this kind stay out, so they take no part
    // in the sharing.
    for (const auto &kv : Ban->FCourses_About)
      if (kv.second->Elem && kv.second->Elem->F课节数[CV].Total != 0) AddCourse(kv.first);
    for (int gh = 1; gh <= 2; ++gh)
      if (GH12Array_HGR[gh]) GH12Array_HGR[gh]->GetWants();
  } catch (...) {
    // The destructor does not run when a constructor throws, so the courses made so far have to be
    // deleted here.
    for (auto &kv : Courses_GHB) delete kv.second;
    Courses_GHB.Clear();
    throw;
  }
}

TGHBBan::~TGHBBan() {
  for (auto &kv : Courses_GHB) delete kv.second;
}

void TGHBBan::AddCourse(TCourse *Course) {
  const TCalen &cal = CurrentCalen(u"TGHBBan.AddCourse"_s);
  auto *c = new TGHBBanCourse(CV, Ban, Course);
  Courses_GHB.AddOrSetValue(Course, c);
  for (int gh = 1; gh <= 2; ++gh) {
    if (!cal.GH12Array_Checked()[gh] || !GH12Array_HGR[gh]) continue;
    if (c->GH12Array_有权[gh]) GH12Array_HGR[gh]->有权各科.push_back(c);
    else GH12Array_HGR[gh]->无权各科.push_back(c);
  }
}
