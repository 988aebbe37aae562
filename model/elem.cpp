/*
 * Builds and takes apart teaching-plan items and answers questions about them. A seed carries what
 * an item needs: it starts empty or as a copy of an item and is checked whole before the
 * constructor copies it, builds a lesson record per week and period, and enters the item in the
 * lists of its subject, subdivision, classes, teachers, venues and the task. The destructor leaves
 * those lists again. For the scheduling scene, an item works out a weight from the importance of
 * its classes, teachers, subdivision and venues, and sets it back to 0 at the close.
 */
#include "model/elem.h"

#include "engine/cells/ban_cells.h"
#include "engine/placement/parket.h"
#include "engine/placement/patt.h"
#include "model/ban.h"
#include "model/calendar.h"
#include "model/calendar_items.h"
#include "model/calendar_products.h"
#include "model/course.h"
#include "model/coursub.h"
#include "model/grade.h"
#include "model/inst.h"
#include "model/res.h"
#include "model/teacher.h"

using namespace Qt::StringLiterals;

// ---- TElean

PElean TElean::GetItem(const TElem *Elem, int W, int H) {
  const auto &t = Elem->FWAHArray_Elean;
  if (!t.InBounds(W) || !t[W].InBounds(H)) ZoRaise(u"TElean.GetItem"_s);
  return t[W][H];
}

void TElean::GetBeans() {
  const QString routine = u"TElean.GetBeans"_s;
  TInst &inst = EntityTask(routine);
  const int w = WHour->Week->Index;
  const int h = WHour->Hour->Index;
  Beans.clear();
  // Beans[i] is the cell of Elem->FBans[i]; a class without a cell raises instead of leaving a gap
  // that would shift the rest.
  for (TBan *b : Elem->FBans) {
    auto it = inst.FBans_WAHArray_Bean.find(b);
    if (it == inst.FBans_WAHArray_Bean.end() || !it->second.InBounds(w) || !it->second[w].InBounds(h))
      ZoRaise(routine);
    Beans.push_back(it->second[w][h]);
  }
}

// ---- TElem::TSeedInfo

TElem::TSeedInfo TElem::TSeedInfo::CreateEmpty() {
  const int nw = CurrentCalen(u"TElem.TSeedInfo.Create"_s).NUM_W();
  TSeedInfo s;
  for (QType q : AllQTypes) {
    s.课节数[q] = TWTASInt::Create(nw, {0});
    for (int l = 2; l <= 4; ++l) s.课多节连数[q][l] = TWTASInt::Create(nw, {0});
  }
  s.RG一天半天不多堂 = TRuleGate::CreateGreen();
  s.RG一周安排天数 = CalcRG一周安排天数Default();
  s.RG一天安排节数上限 = CalcRG一天安排节数上限Default();
  s.RG一天安排节数下限 = CalcRG一天安排节数下限Default();
  return s;
}

TElem::TSeedInfo TElem::TSeedInfo::Create(const TElem *Elem) {
  TSeedInfo s;
  s.Course = Elem->FCourse;
  s.Coursub = Elem->FCoursub;
  s.Bans = Elem->FBans;
  s.Teachers = Elem->FTeachers;
  s.ResNeeds = Elem->FResNeeds;
  s.课节数 = Elem->F课节数;
  for (QType q : AllQTypes)
    for (int l = 2; l <= 4; ++l) s.课多节连数[q][l] = Elem->FNol[q][l];
  s.RG一天半天不多堂 = Elem->FRG一天半天不多堂;
  s.RG一周安排天数 = Elem->FRG一周安排天数;
  s.RG一天安排节数上限 = Elem->FRG一天安排节数上限;
  s.RG一天安排节数下限 = Elem->FRG一天安排节数下限;
  return s;
}

// CheckSeed refuses a venue listed twice, so a repeat adds to the entry already there: 2 units and
// then 3 more give one entry of 5.
void TElem::TSeedInfo::ResNeedsAdd(TRes *Res, int RPNum) {
  for (auto &need : ResNeeds)
    if (need.first == Res) {
      need.second = static_cast<int16_t>(need.second + RPNum);
      return;
    }
  ResNeeds.emplace_back(Res, static_cast<int16_t>(RPNum));
}

// Counts lesson times in week w, a run being one time, by taking l - 1 off the lessons for each
// run of l. With 6 lessons holding one run of 2 and one of 3, 6 - 1 - 2 leaves 3 times: the two
// runs and one single period.
int TElem::TSeedInfo::Calc正补课一周次数_CV_W(QType CV, int w) const {
  int n = 课节数[CV].Seprs.At(w);
  for (int l = 2; l <= 4; ++l) n -= (l - 1) * 课多节连数[CV][l].Seprs.At(w);
  return n;
}

bool TElem::TSeedInfo::Check正补课一周合计多次_W(int w) const {
  return Calc正补课一周次数_CV_W(QType::正, w) + Calc正补课一周次数_CV_W(QType::补, w) > 1;
}

bool TElem::TSeedInfo::Check正补课一周合计多次() const {
  for (int w = 0; w < 课节数[QType::正].Seprs.size(); ++w)
    if (Check正补课一周合计多次_W(w)) return true;
  return false;
}

// A seed without a subject, one whose subject is named 自习, or one with at most one lesson time in
// every week gets the green gate. The subject is recognised by its name alone.
TRuleGate TElem::TSeedInfo::CalcRG一天半天不多堂Default() const {
  if (Course && Course->Name() != u"自习"_s && Check正补课一周合计多次())
    return TRuleGate::Create(EType::R, u'日');
  return TRuleGate::CreateGreen();
}

// ---- TElem

namespace {

// Refuses a seed the item could not hold consistently, before anything is registered.
void CheckSeed(const TElem::TSeedInfo &s, int nw) {
  const QString routine = u"TElem.Create"_s;
  if (!s.Course) ZoRaise(routine);
  for (size_t i = 0; i < s.ResNeeds.size(); ++i) {
    if (!s.ResNeeds[i].first) ZoRaise(routine);
    for (size_t j = 0; j < i; ++j)
      if (s.ResNeeds[j].first == s.ResNeeds[i].first) ZoRaise(routine);
  }
  for (size_t i = 0; i < s.Bans.size(); ++i) {
    if (!s.Bans[i]) ZoRaise(routine);
    for (size_t j = 0; j < i; ++j)
      if (s.Bans[j] == s.Bans[i]) ZoRaise(routine);
    // A class holds one item per subject.
    if (s.Bans[i]->CheckCourse(s.Course)) ZoRaise(u"TBan.RegistElem"_s);
  }
  for (TTeacher *t : s.Teachers)
    if (!t) ZoRaise(routine);
  for (QType q : AllQTypes) {
    if (s.课节数[q].Seprs.size() != nw) ZoRaise(routine);
    for (int w = 0; w < nw; ++w) {
      // Gives up l periods per run of l: 5 lessons with one run of 2 and one of 3 leave 0 and
      // pass, while two runs of 3 leave -1 and raise.
      int singles = s.课节数[q].Seprs[w];
      for (int l = 2; l <= 4; ++l) {
        if (s.课多节连数[q][l].Seprs.size() != nw || s.课多节连数[q][l].Seprs[w] < 0) ZoRaise(routine);
        singles -= l * s.课多节连数[q][l].Seprs[w];
      }
      // Runs cannot hold more lessons than the item has.
      if (s.课节数[q].Seprs[w] < 0 || singles < 0) ZoRaise(routine);
    }
  }
}

// Classes that share a grade or campus add it once, in the order first met, and a class without
// one adds nothing.
template <class T>
void AddDistinctNonNil(std::vector<T *> &list, T *p) {
  if (!p) return;
  for (T *q : list)
    if (q == p) return;
  list.push_back(p);
}

}  // namespace

TElem::TElem(const TSeedInfo &seed) {
  TInst &inst = EntityTask(u"TElem.Create"_s);
  const TCalen &c = CurrentCalen(u"TElem.Create"_s);
  const int nw = c.NUM_W();
  // Must come before the registrations below: a constructor that throws runs no destructor, so
  // entries already made in other objects' lists would be left pointing at a dead item.
  CheckSeed(seed, nw);

  FCourse = seed.Course;
  FCoursub = seed.Coursub;
  FBans = seed.Bans;
  for (TBan *b : FBans) {
    AddDistinctNonNil(FGrades, b->FGrade);
    AddDistinctNonNil(FXiaos, b->FXiao);
  }
  FTeachers = seed.Teachers;
  FResNeeds = seed.ResNeeds;
  F课值 = 0;
  for (QType q : AllQTypes) {
    F课节数[q] = seed.课节数[q];
    // What the runs of 2 to 4 leave over is kept as runs of length 1: 5 lessons with one run of 2
    // give FNol[q][2] = 1 and FNol[q][1] = 3.
    TWTASInt singles = seed.课节数[q];
    for (int l = 2; l <= 4; ++l) {
      FNol[q][l] = seed.课多节连数[q][l];
      singles = singles - seed.课多节连数[q][l] * l;
    }
    FNol[q][1] = singles;
    F课值 += static_cast<float>(seed.课节数[q].Total) * inst.FQECSetting[q].折算率;
  }
  FRG一天半天不多堂 = seed.RG一天半天不多堂;
  FRG一周安排天数 = seed.RG一周安排天数;
  FRG一天安排节数上限 = seed.RG一天安排节数上限;
  FRG一天安排节数下限 = seed.RG一天安排节数下限;
  // Needs FBans filled, as each record looks up its classes' cells. It can raise, and the item is
  // in no list yet at that point.
  ConstructEleans();

  // The destructor applies the same size test to FBans, so an item's place in this list and its
  // number of classes must change together.
  if (FBans.size() > 1) inst.F合班Elems.push_back(this);
  FCourse->FElems.push_back(this);
  if (FCoursub) FCoursub->FElems.push_back(this);
  for (TBan *b : FBans) b->RegistElem(this);
  for (TTeacher *t : FTeachers) t->AddElem(this);
  for (const auto &need : FResNeeds) need.first->AddElem(this);
  inst.FElems.push_back(this);
  FWeight = 0;
}

TElem::~TElem() {
  if (GInst) RemoveFromList(GInst->FElems, this);
  for (auto it = FResNeeds.rbegin(); it != FResNeeds.rend(); ++it) it->first->RemoveElem(this);
  for (auto it = FTeachers.rbegin(); it != FTeachers.rend(); ++it) (*it)->RemoveElem(this);
  for (auto it = FBans.rbegin(); it != FBans.rend(); ++it) (*it)->UnregistElem(this);
  if (FCoursub) RemoveFromList(FCoursub->FElems, this);
  RemoveFromList(FCourse->FElems, this);
  DestructEleans();
  if (FBans.size() > 1 && GInst) RemoveFromList(GInst->F合班Elems, this);
}

void TElem::ConstructEleans() {
  const TCalen &c = CurrentCalen(u"TElem.ConstructEleans"_s);
  FWAHArray_Elean.resize(c.NUM_W());
  for (int w = 0; w < c.NUM_W(); ++w) {
    FWAHArray_Elean[w].resize(c.NUM_H());
    for (int h = 0; h < c.NUM_H(); ++h) {
      auto *e = new TElean{this, c.ArrayWHours()[w][h], {}};
      FWAHArray_Elean[w][h] = e;
      e->GetBeans();
    }
  }
}

void TElem::DestructEleans() noexcept {
  for (auto &row : FWAHArray_Elean)
    for (auto &e : row) {
      delete e;
      e = nullptr;
    }
  FWAHArray_Elean.clear();
}

// ---- texts

QString TElem::Title() const { return CalcStringOfBanNames() + u" "_s + FCourse->Name(); }

QString TElem::ToString_CourseBans(bool WordWrap) const {
  QString s = FCourse->Name();
  if (!FBans.empty()) {
    if (WordWrap) s += u"\r\n"_s;
    s += u"("_s + CalcStringOfBanNames() + u")"_s;
  }
  return s;
}

QString TElem::ToString_Course城关_简(bool) const { return FCourse->BriefName(); }

TMainSub<QString> TElem::GetMainSub_科师() const {
  return TMainSub<QString>{FCourse->Name(), CalcStringOfTeacherNames()};
}

QString TElem::GetCoursubTitle() const {
  return FCoursub ? FCoursub->Name() : FCourse->Name() + u"-?"_s;
}

QString TElem::CalcStringOfBanNames() const { return EntityNameSS(FBans, u','); }

QString TElem::CalcStringOfTeacherNames() const { return EntityNameSS(FTeachers, u','); }

QString TElem::CalcSSOfOtherBans(const TBan *Ban) const {
  QStringList r;
  for (const TBan *b : FBans)
    if (b != Ban) r.append(b->Name());
  return r.join(u',');
}

QString TElem::CalcStringOfResNeeds() const { return ResNeedsToString(FResNeeds); }

QString TElem::CalcUOSOfResNeeds() const {
  QStringList r;
  for (const auto &need : FResNeeds) {
    QString t = need.first->Name();
    // The number is shown only when it differs from the number of classes: with two classes, 2
    // units give the bare venue name and 3 add ×3.
    if (need.second != static_cast<int>(FBans.size())) t += u"×"_s + QString::number(need.second);
    r.append(t);
  }
  return r.join(u',');
}

QString TElem::CalcStringOf一周节数(QType q) const { return WArrayIntegersToFNS(F课节数[q].Seprs); }

QString TElem::CalcStringOf多节连数(QType q, int MLLL) const {
  if (MLLL < 2 || MLLL > 4) ZoRaise(u"TElem.CalcStringOf多节连数"_s);
  return WArrayIntegersToFNS(FNol[q][MLLL].Seprs);
}

QString TElem::WArrayIntegersToFNS(const TWArray<int> &WArray) {
  if (WArray.empty()) return QString();
  bool same = true;
  for (int w = 1; w < WArray.size(); ++w)
    if (WArray[w] != WArray[0]) same = false;
  if (same) return QString::number(WArray[0]);
  QStringList r;
  for (int v : WArray) r.append(QString::number(v));
  return r.join(u'|');
}

// ---- queries

int TElem::Index() const { return GInst ? IndexInList(GInst->FElems, this) : -1; }

int TElem::ResNeedOf(const TRes *Res) const {
  for (const auto &need : FResNeeds)
    if (need.first == Res) return need.second;
  return 0;
}

TXiao *TElem::GetXiao() const {
  // The constructor leaves classes without a campus out of FXiaos, so a single campus here does
  // not prove that every class lies on it.
  if (FXiaos.empty()) return nullptr;
  if (FXiaos.size() > 1) ZoRaise(u"TElem.GetXiao"_s);
  return FXiaos.front();
}

std::vector<TBan *> TElem::GetXiaoBans(const TXiao *Xiao) const {
  std::vector<TBan *> r;
  for (TBan *b : FBans)
    if (b->FXiao == Xiao) r.push_back(b);
  return r;
}

std::vector<TBan *> TElem::GetGradeBans(const TGrade *Grade) const {
  std::vector<TBan *> r;
  for (TBan *b : FBans)
    if (b->FGrade == Grade) r.push_back(b);
  return r;
}

int TElem::GetTotalLessons() const {
  int n = 0;
  for (QType q : AllQTypes) n += F课节数[q].Total;
  return n;
}

// Going down from the longest run makes the first length in use the answer; only 正 lessons count,
// and 0 means there are none.
int TElem::CalcMaxLLL正() const {
  for (int l = 4; l >= 1; --l)
    if (FNol[QType::正][l].Total != 0) return l;
  return 0;
}

bool TElem::CheckInArray(const std::vector<TElem *> &ary) const { return IndexInList(ary, this) >= 0; }

bool TElem::AnyXPattChecked() const {
  for (QType q : AllQTypes)
    if (XPattChecked(q)) return true;
  return false;
}

// ---- scene hooks

void TElem::战阵开场() {
  if (!FCoursub) ZoRaise(u"TElem.战阵开场"_s);
  TInst &inst = EntityTask(u"TElem.战阵开场"_s);
  double w = 0;
  for (const TBan *b : FBans) w += static_cast<double>(b->FImportance.Value) * inst.F班维权重;
  for (const TTeacher *t : FTeachers) w += static_cast<double>(t->FImportance.Value) * inst.F师维权重;
  // Scales the class and teacher shares only; the venue shares are added afterwards, untouched by
  // the subdivision's importance.
  w *= FCoursub->Importance().Value;
  for (const auto &need : FResNeeds) {
    const TRuleGate &rg = need.first->FRG容量上限;
    if (!rg.Enabled()) continue;
    const int cap = rg.NWantAsInteger();
    // A venue whose capacity gate is on carries a positive number; a zero adds nothing.
    if (cap <= 0) continue;
    // Each venue adds the part of its capacity that one lesson takes: 1 unit of 4, with importance
    // 2 and factor 1, adds 0.5. The cast keeps the fraction that integer division would drop.
    w += static_cast<double>(need.second) / cap * need.first->FImportance.Value * inst.F资维权重;
  }
  FWeight = static_cast<float>(w);
  // The flag needs at least two pieces over all kinds; those of the combined patterns in FXPatts
  // are not counted.
  int pieces = 0;
  for (QType q : AllQTypes)
    for (const TPatt *p : FPatts[q]) pieces += static_cast<int>(p->FParkets.size());
  FRG课值周期影响均衡Enabled = pieces > 1;
}

void TElem::战阵收场() { FWeight = 0; }

// Each destructor takes its item out of the task's list, which is what moves the loop on to the
// next one and ends it.
void FreeElems() {
  if (!GInst) return;
  // Patterns are made of the items' lesson records: they go first.
  TParket::UnLoads();
  TPatt::UnLoads();
  while (!GInst->FElems.empty()) delete GInst->FElems.back();
}
