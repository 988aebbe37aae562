// Combined patterns: creation with its refusals, enlarging, shrinking and deleting, with
// the lessons they withdraw from and give back to the plan items' simple patterns; and
// the plan-change hooks, checked against a rebuild of every pattern and piece from the
// document.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "common/enum_helpers.h"
#include "engine/cells/ban_cells.h"
#include "engine/cells/res_cells.h"
#include "engine/cells/teacher_cells.h"
#include "engine/placement/pigure.h"
#include "engine/placement/posite.h"
#include "engine/placement/xpatt.h"
#include "model/ban.h"
#include "model/calendar_items.h"
#include "model/calendar_products.h"
#include "model/coursub.h"
#include "model/elem.h"
#include "model/res.h"
#include "model/teacher.h"
#include "tests/fixtures/school_fixture.h"

using namespace Qt::StringLiterals;

namespace {

// Gives one number per week for pieces of lll periods; 物理 of class 1 yields {2, 1} for single
// periods in the two-week school.
std::vector<int> WeekCounts(const TElem *e, int lll) {
  const TWTASInt c = e->CalcWeekParkets(QType::正, lll);
  return {c.Seprs.begin(), c.Seprs.end()};
}

// Every lesson count of every plan item, and the number of pieces.
std::string Balance(const TInst &inst) {
  // The piece count is included because pieces could appear or vanish while the lesson counts stay
  // equal.
  std::string s = "pieces=" + std::to_string(inst.FParkets.size());
  for (const TElem *e : inst.FElems)
    for (int lll = 1; lll <= 4; ++lll)
      for (int n : WeekCounts(e, lll)) s.append(",").append(std::to_string(n));
  return s;
}

// One refused creation and the error expected from it. Records is a function because the plan
// items exist only once the case has built its own school.
struct TXCase {
  const char *Name;
  // Builds the records; Num is the number of copies asked for.
  std::vector<PElean> (*Records)(const TSmallSchool &);
  int Num;
  const char16_t *Keynote;
  const char16_t *LastDetail;  // nullptr: no details
};

// Hands back the very records of the fixture's own combined pattern, so the definition already
// exists.
std::vector<PElean> Duplicate(const TSmallSchool &s) { return s.Alternating->FEleans; }
// The same item at the same period in both weeks, with no second item and no difference between
// weeks to combine.
std::vector<PElean> PlainRun(const TSmallSchool &s) {
  const TElem *e = s.Elem(0, u"语文"_s);
  return {TElean::GetItem(e, 0, 0), TElean::GetItem(e, 1, 0)};
}
// 物理 of class 1 has two lessons in week 0 (one common, one of week 0 only).
std::vector<PElean> PhysicsWeek0EnglishWeek1(const TSmallSchool &s) {
  return {TElean::GetItem(s.Elem(0, u"物理"_s), 0, 0), TElean::GetItem(s.Elem(0, u"英语"_s), 1, 0)};
}
// Periods 0 to 4 of week 0 make a run of five, one more than the longest run allowed.
std::vector<PElean> RunOfFive(const TSmallSchool &s) {
  const TElem *e = s.Elem(0, u"数学"_s);
  std::vector<PElean> r;
  for (int h = 0; h < 5; ++h) r.push_back(TElean::GetItem(e, 0, h));
  r.push_back(TElean::GetItem(e, 1, 0));
  return r;
}

// The shortage row asks for 3 copies while 物理 has only 2 single lessons in week 0, so the last
// detail names that item and week.
const TXCase KRefusals[] = {
    {"duplicate", Duplicate, 1, u"与其它组合关联课的定义重复！", nullptr},
    {"plain run", PlainRun, 1, u"定义过于简单！", nullptr},
    {"week-0 shortage", PhysicsWeek0EnglishWeek1, 3, u"所涉及教学计划的节连数限制，无法进一步增加组合关联的份数",
     u"高一1班 物理 单节课 单周"},
    {"run over 4 periods", RunOfFive, 1, u"检测到某些课节连长度非法:", u"高一1班 数学"},
};

// Each case gets a fresh task, so one refusal cannot influence the next.
TEST(XPatt, RefusedCreationsLeaveTheTaskUnchanged) {
  for (const TXCase &c : KRefusals) {
    SCOPED_TRACE(c.Name);
    TFixtureTask task;
    const TSmallSchool s = BuildSmallSchool(2);
    TInst &inst = task.Inst();
    const std::string before = Balance(inst);
    // Balance does not look at the pattern lists, so a pattern left behind without pieces would
    // show only in these two sizes.
    const size_t patts = inst.FPatts.size(), xpatts = inst.FXPatts.size();
    TError2 err;
    // Starts as a dummy that is not null, so the check below proves that the call itself reset it.
    // It is compared, never dereferenced.
    TPatt *made = reinterpret_cast<TPatt *>(1);
    EXPECT_FALSE(TPatt::MNT_XPattNew(QType::正, c.Records(s), err, made, c.Num));
    EXPECT_EQ(made, nullptr);
    EXPECT_EQ(err.Keynote, QString::fromUtf16(c.Keynote));
    if (c.LastDetail) {
      // Must stop the test here, since last() needs a list that is not empty.
      ASSERT_FALSE(err.Details.isEmpty());
      EXPECT_EQ(err.Details.last(), QString::fromUtf16(c.LastDetail));
    } else {
      EXPECT_TRUE(err.Details.isEmpty());
    }
    EXPECT_EQ(Balance(inst), before);
    EXPECT_EQ(inst.FXPatts.size(), xpatts);
    EXPECT_EQ(inst.FPatts.size(), patts);
  }
}

TEST(XPatt, CreateEnlargeShrinkAndDeleteKeepTheWeeklyCounts) {
  TFixtureTask task;
  const TSmallSchool s = BuildSmallSchool(2);
  TInst &inst = task.Inst();
  TElem *physics = s.Elem(0, u"物理"_s);
  TElem *english = s.Elem(0, u"英语"_s);
  const std::string start = Balance(inst);
  // The starting point for all counts below: each copy takes one 物理 lesson from week 0 and one 英语
  // lesson from week 1.
  ASSERT_EQ(WeekCounts(physics, 1), (std::vector<int>{2, 1}));
  ASSERT_EQ(WeekCounts(english, 1), (std::vector<int>{4, 4}));

  TError2 err;
  TPatt *x = nullptr;
  ASSERT_TRUE(TPatt::MNT_XPattNew(QType::正, PhysicsWeek0EnglishWeek1(s), err, x, 2)) << err.Text().toStdString();
  ASSERT_NE(x, nullptr);
  EXPECT_EQ(x->FParkets.size(), 2u);
  // Two copies take 2 from week 0 only, so {2, 1} becomes {0, 1}; 英语 loses 2 in week 1 and goes
  // from {4, 4} to {4, 2}.
  EXPECT_EQ(WeekCounts(physics, 1), (std::vector<int>{0, 1}));
  EXPECT_EQ(WeekCounts(english, 1), (std::vector<int>{4, 2}));
  // The two digits after the item's index are period, then week: week 1, period 0 reads 01.
  EXPECT_EQ(x->CalcJoDef(), u"(%1-00,%2-01)"_s.arg(physics->Index()).arg(english->Index()));

  // Physics has no week-0 lesson left to give.
  EXPECT_FALSE(x->MNT_XPattInc(1, err));
  EXPECT_EQ(err.Details, QStringList{u"高一1班 物理 单节课 单周"_s});
  // Emptied so that the later IsEmpty check speaks of its own call and not of this refusal.
  err = {};

  const std::string two = Balance(inst);
  // Enlarging by nothing succeeds even though 物理 has no lesson left in week 0.
  EXPECT_TRUE(x->MNT_XPattInc(0, err));
  EXPECT_TRUE(err.IsEmpty());
  EXPECT_EQ(Balance(inst), two);

  // Asking for 3 of 2 pieces is refused as a whole; the pattern is not shrunk as far as it would
  // go.
  EXPECT_FALSE(x->MNT_XPattDec(3, err));
  EXPECT_EQ(err.Keynote, u"至多只能缩减2份！"_s);
  EXPECT_EQ(Balance(inst), two);
  err = {};

  // One copy gives back one lesson of each item: {0, 1} returns to {1, 1} and {4, 2} to {4, 3}.
  ASSERT_TRUE(x->MNT_XPattDec(1, err));
  EXPECT_EQ(x->FParkets.size(), 1u);
  EXPECT_EQ(WeekCounts(physics, 1), (std::vector<int>{1, 1}));
  EXPECT_EQ(WeekCounts(english, 1), (std::vector<int>{4, 3}));

  // Shrunk to nothing, the combined pattern stays and is still written.
  ASSERT_TRUE(x->MNT_XPattDec(1, err));
  EXPECT_TRUE(x->FParkets.empty());
  // Stays false if no record has this definition, so a pattern missing from the output fails too.
  bool written = false;
  for (const auto &jo : TPatt::SaveItemsToJosn())
    if (QString::fromStdString(jo["def"].get<std::string>()) == x->CalcJoDef()) written = jo["Parkets"] == "";
  EXPECT_TRUE(written);

  // An emptied pattern can grow again. Deleting it with two pieces must return the lessons of
  // both, which is why the balance is compared with the one taken before the pattern existed.
  ASSERT_TRUE(x->MNT_XPattInc(2, err));
  TPatt::MNT_XPattDel(x);
  EXPECT_EQ(Balance(inst), start);
  EXPECT_EQ(inst.FXPatts.size(), 1u);  // the fixture's own
}

// ---- Plan-change hooks

// The plan item's operations call the hooks in this order around their own change.
std::vector<TPatt *> PattsOf(const TElem *e) {
  // Returns a copy, so the loops below stay valid even if a hook changes the item's own lists.
  std::vector<TPatt *> r;
  for (QType q : {QType::正, QType::补, QType::早, QType::晚})
    for (TPatt *p : e->FPatts[q]) r.push_back(p);
  return r;
}

// The first hooks run on all patterns while the item still has its old teachers. Item and teacher
// are then linked in both directions, and only after that does each pattern update, followed by
// its pieces.
void AddTeacher(TElem *e, TTeacher *t) {
  const std::vector<TPatt *> patts = PattsOf(e);
  for (TPatt *p : patts) p->MNTDoBefore_ElemAddTeacher(e, t);
  e->FTeachers.push_back(t);
  t->AddElem(e);
  for (TPatt *p : patts) {
    p->MNTDoAfter_ElemAddTeacher(e, t);
    for (TParket *k : p->FParkets) k->MNTDoAfter_ElemAddTeacher(e, t);
  }
}

// Mirrors AddTeacher: the pieces let go before their pattern, and both while the link still
// stands. The teacher must be on the item's list, since the erase relies on finding it.
void RemoveTeacher(TElem *e, TTeacher *t) {
  const std::vector<TPatt *> patts = PattsOf(e);
  for (TPatt *p : patts) {
    for (TParket *k : p->FParkets) k->MNTDoBefore_ElemRemoveTeacher(e, t);
    p->MNTDoBefore_ElemRemoveTeacher(e, t);
  }
  t->RemoveElem(e);
  e->FTeachers.erase(std::find(e->FTeachers.begin(), e->FTeachers.end(), t));
  for (TPatt *p : patts) p->MNTDoAfter_ElemRemoveTeacher(e, t);
}

TResWDHour *ResCell(TRes *r, const TWDHour *wd) {
  return r->FArrayWDHours[wd->Week->Index][wd->Day->Index][wd->Hour->Index];
}

// No hook is called on the pieces here, so the lessons of placed pieces are entered into the
// venue's cells by hand. Waiting pieces occupy no cell and are left out.
void AddRes(TElem *e, TRes *r, int n) {
  const std::vector<TPatt *> patts = PattsOf(e);
  for (TPatt *p : patts) p->MNTDoBefore_ElemAddRes(e, r, n);
  e->FResNeeds.emplace_back(r, static_cast<int16_t>(n));
  r->AddElem(e);
  for (TPatt *p : patts) p->MNTDoAfter_ElemAddRes(e, r, n);
  for (TPatt *p : patts)
    for (TParket *k : p->FSettledParkets)
      for (TParketElemWHour *l : *k->FElems_.Find(e)) ResCell(r, l->FWDHour)->FEleanets.push_back(l);
}

// Undoes AddRes from the other end: the cells are cleared first, while the patterns still know the
// venue. Each lesson must be present in its cell, and one entry is erased for it.
void RemoveRes(TElem *e, TRes *r) {
  const std::vector<TPatt *> patts = PattsOf(e);
  for (TPatt *p : patts)
    for (TParket *k : p->FSettledParkets)
      for (TParketElemWHour *l : *k->FElems_.Find(e)) {
        auto &v = ResCell(r, l->FWDHour)->FEleanets;
        v.erase(std::find(v.begin(), v.end(), l));
      }
  for (TPatt *p : patts) p->MNTDoBefore_ElemRemoveRes(e, r);
  r->RemoveElem(e);
  e->FResNeeds.erase(std::find_if(e->FResNeeds.begin(), e->FResNeeds.end(), [r](const auto &x) { return x.first == r; }));
  for (TPatt *p : patts) p->MNTDoAfter_ElemRemoveRes(e, r);
}

// All hooks run while the item still points to its subdivision, patterns first, then teachers and
// bans. The link is cut last, so the item must have a subdivision on entry.
void ClearCoursub(TElem *e) {
  for (TPatt *p : PattsOf(e)) p->MNTDoBefore_ElemCoursubClear(e);
  for (TTeacher *t : e->FTeachers) t->MNTDoBefore_ElemCoursubClear(e);
  for (TBan *b : e->FBans) b->MNTDoBefore_ElemCoursubClear(e);
  auto &list = e->FCoursub->FElems;
  list.erase(std::find(list.begin(), list.end(), e));
  e->FCoursub = nullptr;
}

// The link is made before any hook runs, and the hooks follow in the reverse order of
// ClearCoursub: bans, teachers, patterns.
void SetupCoursub(TElem *e, TCoursub *cs) {
  e->FCoursub = cs;
  cs->FElems.push_back(e);
  for (TBan *b : e->FBans) b->MNTDoAfter_ElemCoursubSetup(e);
  for (TTeacher *t : e->FTeachers) t->MNTDoAfter_ElemCoursubSetup(e);
  for (TPatt *p : PattsOf(e)) p->MNTDoAfter_ElemCoursubSetup(e);
}

// A text of every index the hooks keep, independent of object addresses and of the
// order entries were made in: per kept pattern its maps and registrations, per piece its
// teacher links and lists, per teacher, venue and class cell its placed lessons.
class TSignature {
public:
  // Keeps a reference, so each Take reads the task as it is at that moment; the task must outlive
  // this object.
  explicit TSignature(const TInst &inst) : FInst(inst) {}

  std::vector<std::string> Take() {
    // Needed because the same object is used before and after a rebuild.
    FLines.clear();
    for (const TPatt *p : FInst.FPatts) {
      if (p->FParkets.empty() && p->GetIsSimple()) continue;  // not kept in the document
      const std::string id = Id(p);
      for (const auto &[t, v] : p->FTeachers_) Line(id + " teacher " + Name(t), v);
      for (const auto &[tell, a] : p->FTells_) Line(id + " tell " + Name(tell->FTeacher) + Num(tell->FHour->Index), a->Eleans);
      for (const auto &[tean, a] : p->FTeans_)
        Line(id + " tean " + Name(tean->FTeacher) + Num(tean->FWHour->Week->Index) + Num(tean->FWHour->Hour->Index) +
                 " of tell " + Num(a->TellAbout->Tell->FHour->Index), a->Eleans);
      // An entry under a null venue is written as nil, so it takes part in the comparison like any
      // other.
      for (const auto &[r, v] : p->FReses_) Line(id + " res " + (r ? r->Name().toStdString() : "nil"), v);
      for (const auto &[c, v] : p->FCoursubs_) Line(id + " coursub " + c->GetName().toStdString(), v);
      // Checks the opposite direction: whether the teacher's own list names this pattern. A link
      // kept on one side only therefore changes the text.
      for (const TTeacher *t : FInst.FTeachers)
        if (Has(t->FPatts[p->FQ], p)) FLines.push_back(id + " in teacher " + Name(t));
      for (const TRes *r : FInst.FReses)
        if (Has(r->FPatts[p->FQ], p)) FLines.push_back(id + " in res " + r->Name().toStdString());
      for (const TCoursub *c : FInst.FCoursubs)
        if (Has(c->FPatts[p->FQ], p)) FLines.push_back(id + " in coursub " + c->GetName().toStdString());
      // Pieces are told apart by their place in the pattern's list, so a rebuild has to keep their
      // order for the texts to agree.
      for (size_t i = 0; i < p->FParkets.size(); ++i) Piece(id + " piece " + std::to_string(i), p->FParkets[i]);
    }
    Cells();
    std::sort(FLines.begin(), FLines.end());
    return FLines;
  }

private:
  // The slash keeps neighbouring numbers apart: 1 and 12 give /1/12, 11 and 2 give /11/2.
  static std::string Num(int n) { return "/" + std::to_string(n); }
  static std::string Name(const TTeacher *t) { return t ? t->Name().toStdString() : "nil"; }
  // Writes index, week, period: item 5 in week 1, period 0 gives 5-10. The order of the digits
  // differs from that in CalcJoDef.
  static std::string Rec(const TElean *e) {
    return std::to_string(e->Elem->Index()) + "-" + std::to_string(EleanW(e)) + std::to_string(EleanH(e));
  }
  template <class V, class T>
  static bool Has(const V &v, const T *x) { return std::find(v.begin(), v.end(), x) != v.end(); }
  // The type is part of the name, so equal definitions of different types remain distinct.
  std::string Id(const TPatt *p) const { return QTypeHelper::ToCHCHAR(p->FQ).toStdString() + p->CalcJoDef().toStdString(); }
  std::string PieceId(const TParket *k) const {
    return Id(k->FPatt) + "#" + std::to_string(std::find(k->FPatt->FParkets.begin(), k->FPatt->FParkets.end(), k) -
                                               k->FPatt->FParkets.begin());
  }
  // Sorting hides the order of registration, but duplicates stay, so a lesson registered twice is
  // seen. An empty list still writes its head, which exposes an entry that should have been
  // dropped.
  void Line(const std::string &head, const std::vector<PElean> &v) {
    std::vector<std::string> r;
    for (const TElean *e : v) r.push_back(Rec(e));
    std::sort(r.begin(), r.end());
    std::string s = head + ":";
    for (const auto &x : r) s += " " + x;
    FLines.push_back(s);
  }
  // Replaces each link by its lesson record, because the links themselves are new objects after a
  // rebuild.
  void Links(const std::string &head, const std::vector<TParketElemWHour *> &v) {
    std::vector<PElean> r;
    for (const TParketElemWHour *l : v) r.push_back(l->FElean);
    Line(head, r);
  }
  void Piece(const std::string &id, const TParket *k) {
    for (const auto &[t, v] : k->FTeachers_) Links(id + " teacher " + Name(t), v);
    // The on or off mark tells whether the entry is currently attached to a teacher's cell.
    for (const auto &[tell, l] : k->FTellets)
      Links(id + " tellet " + Name(tell->FTeacher) + Num(tell->FHour->Index) + (l->FTellite ? " on" : " off"), l->FEleanets);
    for (const auto &[tean, l] : k->FTeanets) {
      Links(id + " teanet " + Name(tean->FTeacher) + Num(tean->FWHour->Week->Index) + Num(tean->FWHour->Hour->Index),
            l->FEleanets);
      // The week array must point back to this very entry. A line is added only when it does not.
      if (l->FTellet->FWArray_Teanet[tean->FWHour->Week->Index] != l.get()) FLines.push_back(id + " teanet slot wrong");
    }
    for (const TTeacher *t : FInst.FTeachers)
      if (Has(t->FParkets, k)) FLines.push_back(id + " in teacher " + Name(t));
    for (const TRes *r : FInst.FReses)
      if (Has(r->FParkets, k)) FLines.push_back(id + " in res " + r->Name().toStdString());
  }
  // Reads the cells from their own side, so an entry left in a cell after its piece let go still
  // shows. Null cells are skipped.
  void Cells() {
    const int nw = FInst.FCalen->NUM_W(), nd = FInst.FCalen->NUM_D(), nh = FInst.FCalen->NUM_H();
    for (int d = 0; d < nd; ++d)
      for (int h = 0; h < nh; ++h) {
        const std::string at = " at " + std::to_string(d) + Num(h);
        for (const TTeacher *t : FInst.FTeachers) {
          if (const TTeacherDHour *c = t->FArrayDHours[d][h])
            for (const TParketTeacherHour *l : c->FTellets)
              FLines.push_back("tellite " + Name(t) + at + " " + PieceId(l->FParket) + Num(l->FTell->FHour->Index));
          for (int w = 0; w < nw; ++w)
            if (const TTeacherWDHour *c = t->FArrayWDHours[w][d][h])
              for (const TParketElemWHour *l : c->FEleanets)
                FLines.push_back("teanite " + Name(t) + at + Num(w) + " " + PieceId(l->FParket) + " " + Rec(l->FElean));
        }
        for (const TRes *r : FInst.FReses)
          for (int w = 0; w < nw; ++w)
            if (const TResWDHour *c = r->FArrayWDHours[w][d][h])
              for (const TParketElemWHour *l : c->FEleanets)
                FLines.push_back("reanite " + r->Name().toStdString() + at + Num(w) + " " + PieceId(l->FParket));
      }
  }

  const TInst &FInst;
  std::vector<std::string> FLines;
};

// The signature now, and after every pattern and piece is rebuilt from the document.
void ExpectSameAsRebuilt(TInst &inst) {
  // The rebuild replaces the patterns and pieces in the task itself, so callers must fetch their
  // piece pointers again afterwards.
  TSignature sig(inst);
  const std::vector<std::string> now = sig.Take();
  inst.LoadFromJosn_PattsParkets(inst.SaveToJosn_PattsParkets());
  const std::vector<std::string> rebuilt = sig.Take();
  std::vector<std::string> onlyNow, onlyRebuilt;
  // Needs sorted input, which Take delivers. Repeated lines are counted: three against two leaves
  // one.
  std::set_difference(now.begin(), now.end(), rebuilt.begin(), rebuilt.end(), std::back_inserter(onlyNow));
  std::set_difference(rebuilt.begin(), rebuilt.end(), now.begin(), now.end(), std::back_inserter(onlyRebuilt));
  EXPECT_TRUE(onlyNow.empty()) << "kept but not rebuilt: " << (onlyNow.empty() ? "" : onlyNow.front());
  EXPECT_TRUE(onlyRebuilt.empty()) << "rebuilt but not kept: " << (onlyRebuilt.empty() ? "" : onlyRebuilt.front());
}

// Gives the first placed piece in the order of PattsOf, or null when none is placed.
TParket *PlacedPieceOf(const TElem *e) {
  for (TPatt *p : PattsOf(e))
    if (!p->FSettledParkets.empty()) return p->FSettledParkets.front();
  return nullptr;
}

// The piece must be placed, since its day and hour are read from its position.
const TTeacherDHour *TelliteAt(const TTeacher *t, const TParket *k) {
  return t->FArrayDHours[k->FPostime->Day->Index][k->FPostime->Hour->Index];
}

// Compares the owning piece, so any of its lessons in the cell is enough.
bool Holds(const TTeacherDHour *c, const TParket *k) {
  return std::any_of(c->FTellets.begin(), c->FTellets.end(), [k](const TParketTeacherHour *l) { return l->FParket == k; });
}

TEST(XPattHooks, FirstTeacherOfAPlacedPieceShowsInItsCellsAtOnce) {
  for (int weeks : {1, 2}) {
    SCOPED_TRACE(weeks);
    TFixtureTask task;
    const TSmallSchool s = BuildSmallSchool(weeks);
    TInst &inst = task.Inst();
    TElem *english = s.Elem(0, u"英语"_s);
    TTeacher *zhao = s.Teachers[3];
    TTeacher *wang = s.Teachers[2];
    TParket *piece = PlacedPieceOf(english);
    ASSERT_NE(piece, nullptr);
    // Confirms that the piece is in the cell to begin with; otherwise its absence after the
    // removal would prove nothing.
    ASSERT_TRUE(Holds(TelliteAt(zhao, piece), piece));

    // 赵 is the item's only teacher, so pattern and piece must fall back to the null key that
    // stands for no teacher.
    RemoveTeacher(english, zhao);
    EXPECT_FALSE(Holds(TelliteAt(zhao, piece), piece));
    EXPECT_TRUE(piece->FPatt->FTeachers_.Contains(nullptr));
    EXPECT_TRUE(piece->FTeachers_.Contains(nullptr));
    EXPECT_FALSE(std::count(zhao->FParkets.begin(), zhao->FParkets.end(), piece));
    ExpectSameAsRebuilt(inst);

    // The rebuild has just replaced the pieces, so the old pointer is no longer usable.
    piece = PlacedPieceOf(english);
    // With a real teacher present, the null entries must disappear and the cells fill without the
    // piece being placed anew.
    AddTeacher(english, wang);
    EXPECT_TRUE(Holds(TelliteAt(wang, piece), piece));
    EXPECT_FALSE(piece->FPatt->FTeachers_.Contains(nullptr));
    EXPECT_FALSE(piece->FTeachers_.Contains(nullptr));
    const TWDHour *wd = piece->FEleanets.front()->FWDHour;
    const auto &cell = wang->FArrayWDHours[wd->Week->Index][wd->Day->Index][wd->Hour->Index]->FEleanets;
    // Exactly one: the hooks may neither miss the lesson nor enter it twice.
    EXPECT_EQ(std::count(cell.begin(), cell.end(), piece->FEleanets.front().get()), 1);
    ExpectSameAsRebuilt(inst);

    // A second teacher, then the first one leaves again: still what a rebuild gives.
    piece = PlacedPieceOf(english);
    AddTeacher(english, zhao);
    ExpectSameAsRebuilt(inst);
    RemoveTeacher(english, wang);
    ExpectSameAsRebuilt(inst);
  }
}

// Each step is followed by its own rebuild check, so a difference points to the change just made.
TEST(XPattHooks, TeachersOfACombinedPatternAndVenuesAndSubdivisions) {
  TFixtureTask task;
  const TSmallSchool s = BuildSmallSchool(2);
  TInst &inst = task.Inst();
  // 音乐 and 美术 of class 3 share the alternating pattern, both taught by 刘老师.
  TElem *music = s.Alternating->FEleans.front()->Elem;
  TTeacher *liu = s.Teachers[4], *zhao = s.Teachers[3];
  // 美术 keeps 刘老师 in the same pattern, so his entry must lose only the records of 音乐 and not
  // vanish.
  RemoveTeacher(music, liu);
  ExpectSameAsRebuilt(inst);
  AddTeacher(music, zhao);
  ExpectSameAsRebuilt(inst);

  TElem *physics = s.Elem(1, u"物理"_s);
  TRes *lab = s.Reses[1], *field = s.Reses[0];
  // 物理 already needs the lab, so this passes through two venues, then the field alone, then none.
  AddRes(physics, field, 1);
  ExpectSameAsRebuilt(inst);
  RemoveRes(physics, lab);
  ExpectSameAsRebuilt(inst);
  RemoveRes(physics, field);
  ExpectSameAsRebuilt(inst);
  // Only one of the two items in the combined pattern gets the venue, so the other item's records
  // must stay out of its entry.
  AddRes(music, lab, 1);
  ExpectSameAsRebuilt(inst);

  // Saved first, because ClearCoursub sets the item's pointer to null.
  TCoursub *cs = physics->FCoursub;
  ClearCoursub(physics);
  ExpectSameAsRebuilt(inst);
  SetupCoursub(physics, cs);
  ExpectSameAsRebuilt(inst);
}

}  // namespace
