// A plan item's lesson counts and its simple patterns: the both-weeks pattern of each
// lesson kind and run length holds the pieces common to every week; in a two-week cycle
// the surplus of the week with more lies in that week's one-week pattern, so at most one
// of the two one-week patterns holds pieces.
#include "common/enum_helpers.h"
#include "common/list_utils.h"
#include "common/timaking.h"
#include "engine/placement/patt.h"
#include "model/ban.h"
#include "model/calendar.h"
#include "model/elem.h"
#include "model/inst.h"
#include "model/res.h"
#include "model/teacher.h"

using namespace Qt::StringLiterals;

namespace {

const QString KMsg一周课数 = u"请正确设置一周课数"_s;
const QString KMsg节连数 = u"连课次数调整超出当前可能的范围！请注意教学计划的节数限制及相关组合关联课设置"_s;

// The widest per-week change a piece move sequence takes: every count the document reader
// takes can be built, or taken away, in one step (a merge or split rebuilds all of them).
constexpr int KChangeMin = -KMaxWeekLessons;
constexpr int KChangeMax = KMaxWeekLessons;

int ElemWeekCount(const QString &routine) {
  const int nw = CurrentCalen(routine).NUM_W();
  if (nw < 1 || nw > 2) ZoRaise(routine);
  return nw;
}

void ElemCheckLLL(int LLL, const QString &routine) {
  if (LLL < 1 || LLL > 4) ZoRaise(routine);
}

int PiecesOf(const TPatt *p) { return p ? static_cast<int>(p->FParkets.size()) : 0; }

bool InChangeRange(int64_t c) { return c >= KChangeMin && c <= KChangeMax; }

QString CountsWeekName(int nw, int w) { return nw == 1 ? QString() : w == 0 ? u"单周"_s : u"双周"_s; }

// Lessons of a kind the calendar has no periods of could never be placed, and the document
// reader takes no counts of such a kind: they would not survive saving and opening.
QString NoPeriodsOfKind(QType Q, const QString &Item, const QString &what) {
  return u"日历中没有%1节次，%2%3！"_s.arg(QTypeHelper::ToUOS(Q), Item, what);
}

// The part of the change common to both weeks (the smaller rise of two rises, the smaller
// fall of two falls, else none) and each week's own rest.
struct TCommonPart {
  int c = 0;
  TW01Array<int> s{};
};

TCommonPart CommonPartOf(const TWArray<int> &ChangeNum) {
  TCommonPart r;
  if (ChangeNum.size() == 1) {
    r.c = ChangeNum[0];
    return r;
  }
  TryGetCommonPart(ChangeNum[0], ChangeNum[1], r.c);
  r.s[0] = ChangeNum[0] - r.c;
  r.s[1] = ChangeNum[1] - r.c;
  return r;
}

}  // namespace

TPatt *TElem::GetPattSimpleWell(QType Q, int LLL) {
  ElemCheckLLL(LLL, u"TElem.GetPattSimpleWell"_s);
  if (!FPattSimpleWell[Q][LLL]) TPatt::CreateSimpleWell(Q, LLL, this);  // fills the slot
  return FPattSimpleWell[Q][LLL];
}

TPatt *TElem::GetPattSimpleSided(QType Q, int LLL, int w) {
  const QString routine = u"TElem.GetPattSimpleSided"_s;
  ElemCheckLLL(LLL, routine);
  // One-week patterns exist only in a two-week cycle.
  if (ElemWeekCount(routine) != 2 || w < 0 || w > 1) ZoRaise(routine);
  if (!FPattSimpleSided[Q][LLL][w]) TPatt::CreateSimpleSided(Q, w, LLL, this);
  return FPattSimpleSided[Q][LLL][w];
}

int TElem::CountWellParkets(QType Q, int LLL) const {
  ElemCheckLLL(LLL, u"TElem.CountWellParkets"_s);
  return PiecesOf(FPattSimpleWell[Q][LLL]);
}

int TElem::GetMatSidedW(QType Q, int LLL) const {
  const QString routine = u"TElem.GetMatSidedW"_s;
  ElemCheckLLL(LLL, routine);
  if (ElemWeekCount(routine) != 2) return -1;
  const bool w0 = PiecesOf(FPattSimpleSided[Q][LLL][0]) > 0;
  const bool w1 = PiecesOf(FPattSimpleSided[Q][LLL][1]) > 0;
  if (w0 && w1) ZoRaise(routine);
  return w0 ? 0 : w1 ? 1 : -1;
}

int TElem::CountSidedParkets(QType Q, int LLL, int &W) const {
  W = GetMatSidedW(Q, LLL);
  return W < 0 ? 0 : PiecesOf(FPattSimpleSided[Q][LLL][W]);
}

int TElem::CountWeekParkets(QType Q, int LLL, int W) const {
  int W0 = -1;
  const int sided = CountSidedParkets(Q, LLL, W0);
  return CountWellParkets(Q, LLL) + (W0 >= 0 && W0 == W ? sided : 0);
}

TWTASInt TElem::CalcWeekParkets(QType Q, int LLL) const {
  const int nw = ElemWeekCount(u"TElem.CalcWeekParkets"_s);
  const int well = CountWellParkets(Q, LLL);
  TWArray<int> weeks;
  weeks.resize(nw);
  for (int w = 0; w < nw; ++w) weeks[w] = well;
  int sw = -1;
  const int sided = CountSidedParkets(Q, LLL, sw);
  if (sw >= 0) weeks[sw] += sided;
  return TWTASInt::Create(weeks);
}

bool TElem::CheckPiecesHoldCounts(QString &what) const {
  const int nw = ElemWeekCount(u"TElem.CheckPiecesHoldCounts"_s);
  for (QType q : AllQTypes)
    for (int l = 1; l <= 4; ++l) {
      const auto lessons = [q, l]() -> QString { return QTypeHelper::ToUOS(q) + LLLTypeHelper::ToUOS(l, true); };
      if (nw == 2 && PiecesOf(FPattSimpleSided[q][l][0]) > 0 && PiecesOf(FPattSimpleSided[q][l][1]) > 0) {
        what = u"%1的%2在单周课型和双周课型中都有课子（两周都有的课应在每周课型中）"_s.arg(
            ToString_CourseBans(false), lessons());
        return false;
      }
      TWTASInt held = CalcWeekParkets(q, l);
      for (const TPatt *p : FXPatts[q]) held.Change(p->CalcTakenRuns(this, l));
      for (int w = 0; w < nw; ++w)
        if (held.Seprs[w] != FNol[q][l].Seprs[w]) {
          const QString week = nw == 1 ? QString() : w == 0 ? u"单周"_s : u"双周"_s;
          what = u"%1%2的%3教学计划为 %4 个，课子有 %5 个"_s.arg(ToString_CourseBans(false), week, lessons(),
                                                                QString::number(FNol[q][l].Seprs[w]),
                                                                QString::number(held.Seprs[w]));
          return false;
        }
    }
  return true;
}

void TElem::IncMatWell(QType Q, int LLL) { GetPattSimpleWell(Q, LLL)->AddParketAnyOne(); }

void TElem::DecMatWell(QType Q, int LLL) {
  TError2 err;
  if (!GetPattSimpleWell(Q, LLL)->RemoveParketAnyOne(err)) ZoRaise(u"TElem.DecMatWell"_s);
}

void TElem::IncMatSide(QType Q, int LLL, int w) {
  const int other = 1 - w;
  if (PiecesOf(GetPattSimpleSided(Q, LLL, other)) > 0) {
    TError2 err;
    if (!GetPattSimpleSided(Q, LLL, other)->RemoveParketAnyOne(err)) ZoRaise(u"TElem.IncMatSide"_s);
    IncMatWell(Q, LLL);
  } else {
    GetPattSimpleSided(Q, LLL, w)->AddParketAnyOne();
  }
}

void TElem::decMatSide(QType Q, int LLL, int w) {
  if (PiecesOf(GetPattSimpleSided(Q, LLL, w)) > 0) {
    TError2 err;
    if (!GetPattSimpleSided(Q, LLL, w)->RemoveParketAnyOne(err)) ZoRaise(u"TElem.decMatSide"_s);
  } else {
    DecMatWell(Q, LLL);
    GetPattSimpleSided(Q, LLL, 1 - w)->AddParketAnyOne();
  }
}

void TElem::RequireCountsBuildable(const QString &routine) const {
  for (QType q : AllQTypes)
    for (int l = 1; l <= 4; ++l)
      for (int n : FNol[q][l].Seprs)
        if (n < 0 || !InChangeRange(n)) ZoRaise(routine);
}

void TElem::ChangeMat(QType Q, int LLL, const TWArray<int> &ChangeNum) {
  const QString routine = u"TElem.ChangeMat"_s;
  ElemCheckLLL(LLL, routine);
  const int nw = ElemWeekCount(routine);
  if (ChangeNum.size() != nw) ZoRaise(routine);
  for (int c : ChangeNum)
    if (!InChangeRange(c)) ZoRaise(routine);

  const TCommonPart p = CommonPartOf(ChangeNum);
  for (int i = 0; i < -p.c; ++i) DecMatWell(Q, LLL);
  if (nw == 2)
    for (int w = 0; w <= 1; ++w)
      for (int i = 0; i < -p.s[w]; ++i) decMatSide(Q, LLL, w);
  for (int i = 0; i < p.c; ++i) IncMatWell(Q, LLL);
  if (nw == 2)
    for (int w = 0; w <= 1; ++w)
      for (int i = 0; i < p.s[w]; ++i) IncMatSide(Q, LLL, w);
}

bool TElem::CheckWeekCountsHeld(const QString &Item, QType Q, const std::vector<int64_t> &Counts,
                                TError2 &err) {
  const TCalen &c = CurrentCalen(u"TElem.CheckWeekCountsHeld"_s);
  const int nw = static_cast<int>(Counts.size());
  for (int w = 0; w < nw; ++w)
    if (Counts[w] > 0 && !c.QArray_Checked()[Q]) {
      err.SetKeynote(NoPeriodsOfKind(Q, Item, u"的%1一周节数只能为 0"_s.arg(QTypeHelper::ToUOS(Q))));
      return false;
    }
  for (int w = 0; w < nw; ++w)
    if (Counts[w] > KMaxWeekLessons) {
      err.SetKeynote(u"%1%2的%3一周节数将为 %4 节，超过了上限 %5 节（任何日历的一周都容纳不下更多）！"_s.arg(
          Item, CountsWeekName(nw, w), QTypeHelper::ToUOS(Q), QString::number(Counts[w]),
          QString::number(KMaxWeekLessons)));
      return false;
    }
  return true;
}

bool TElem::MNTCheckBefore_一周课数Change(QType Q, const TWTASInt &ChangeNUM, TError2 &err) const {
  const int nw = ElemWeekCount(u"TElem.MNTCheckBefore_一周课数Change"_s);
  if (ChangeNUM.Seprs.size() != nw) ZoRaise(u"TElem.MNTCheckBefore_一周课数Change"_s);
  const TWTASInt singles = CalcWeekParkets(Q, 1);
  std::vector<int64_t> after(static_cast<size_t>(nw));
  for (int w = 0; w < nw; ++w) {
    if (singles.Seprs[w] + static_cast<int64_t>(ChangeNUM.Seprs[w]) < 0) {
      err.SetKeynote(KMsg一周课数);
      return false;
    }
    after[static_cast<size_t>(w)] = F课节数[Q].Seprs[w] + static_cast<int64_t>(ChangeNUM.Seprs[w]);
  }
  if (!CheckWeekCountsHeld(ToString_CourseBans(false), Q, after, err)) return false;
  bool lessons = F课节数[Q].Total + static_cast<int64_t>(ChangeNUM.Total) != 0;
  for (QType q : AllQTypes)
    if (q != Q && F课节数[q].Total != 0) lessons = true;
  if (!lessons) {
    err.SetKeynote(KMsg一周课数);
    return false;
  }
  return true;
}

void TElem::MNT_一周课数Change(QType Q, const TWTASInt &ChangeNUM) {
  TInst &inst = EntityTask(u"TElem.MNT_一周课数Change"_s);
  ChangeMat(Q, 1, ChangeNUM.Seprs);
  FNol[Q][1].Inc(ChangeNUM);
  const float f = inst.FQECSetting[Q].折算率;
  F课值 -= static_cast<float>(F课节数[Q].Total) * f;
  F课节数[Q].Inc(ChangeNUM);
  F课值 += static_cast<float>(F课节数[Q].Total) * f;
  for (TBan *b : FBans) b->MNTDoOn_Elem一周课数Change(this, Q, ChangeNUM);
  for (TTeacher *t : FTeachers) t->MNTDoOn_Elem一周课数Change(this, Q, ChangeNUM);
  for (const auto &need : FResNeeds) need.first->MNTDoOn_Elem一周课数Change(this, Q, ChangeNUM);
}

bool TElem::RunChangeHasPieces(QType Q, int mlll, const TWTASInt &ChangeNUM) const {
  const int nw = ElemWeekCount(u"TElem.RunChangeHasPieces"_s);
  if (ChangeNUM.Seprs.size() != nw) return false;
  for (int w = 0; w < nw; ++w) {
    const int64_t c = ChangeNUM.Seprs[w];
    bool ok = InChangeRange(c) && InChangeRange(mlll * c);
    if (ok && c > 0) ok = CountWeekParkets(Q, 1, w) >= mlll * c;
    if (ok && c < 0) ok = CountWeekParkets(Q, mlll, w) >= -c;
    if (!ok) return false;
  }
  return true;
}

bool TElem::MNTCheckBefore_非常节连数Change(QType Q, int mlll, const TWTASInt &ChangeNUM,
                                            TError2 &err) const {
  const QString routine = u"TElem.MNTCheckBefore_非常节连数Change"_s;
  if (mlll < 2 || mlll > 4) ZoRaise(routine);
  const int nw = ElemWeekCount(routine);
  if (ChangeNUM.Seprs.size() != nw) ZoRaise(routine);
  const TCalen &c = CurrentCalen(routine);
  bool rise = false;
  for (int w = 0; w < nw; ++w) rise = rise || ChangeNUM.Seprs[w] > 0;
  if (rise && !c.QArray_Checked()[Q]) {
    err.SetKeynote(NoPeriodsOfKind(Q, ToString_CourseBans(false), u"不能有%1连课"_s.arg(QTypeHelper::ToUOS(Q))));
    return false;
  }
  const QString runs = QTypeHelper::ToUOS(Q) + LLLTypeHelper::ToUOS(mlll, true);
  // A run no day can hold would wait for ever, and one longer than the day has no
  // lesson records to be made of.
  const int longest = c.LongestRunOf(Q);
  if (rise && mlll > longest) {
    err.SetKeynote(u"%1的%2排不进课表：日历中一天里连续的%3节次最多只有 %4 节（连课不跨午间、大课间和时段，也不含休息的节次）！"_s
                       .arg(ToString_CourseBans(false), runs, QTypeHelper::ToUOS(Q), QString::number(longest)));
    err.AddDetail(u"请减少连课的节数，或先调整日历的节次与大课间。"_s);
    return false;
  }
  if (!RunChangeHasPieces(Q, mlll, ChangeNUM)) {
    err.SetKeynote(KMsg节连数);
    return false;
  }
  return true;
}

void TElem::MNT_非常节连数Change(QType Q, int mlll, const TWTASInt &ChangeNUM) {
  const QString routine = u"TElem.MNT_非常节连数Change"_s;
  if (mlll < 2 || mlll > 4) ZoRaise(routine);
  // What can fail comes before the first piece moves, so that a raise leaves the item as
  // it was: the patterns of the runs (a run longer than the day has no lesson records to
  // be made of) and the pieces every week's change takes.
  GetPattSimpleWell(Q, mlll);
  if (ElemWeekCount(routine) == 2)
    for (int w = 0; w <= 1; ++w) GetPattSimpleSided(Q, mlll, w);
  if (!RunChangeHasPieces(Q, mlll, ChangeNUM)) ZoRaise(routine);
  const TWTASInt singles = ChangeNUM * (-mlll);
  // A rise frees the single pieces before the runs are added; a fall adds them first.
  ChangeMat(Q, 1, singles.Seprs);
  ChangeMat(Q, mlll, ChangeNUM.Seprs);
  FNol[Q][mlll].Inc(ChangeNUM);
  FNol[Q][1].Inc(singles);
}
