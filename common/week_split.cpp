/*
 * Does the arithmetic on per-week lesson counts and converts importance grades to and from text.
 * The count routines rest on Total being the sum of Seprs: Create sums once, and the later
 * operations change both together instead of summing again. Operations on two counts compare the
 * numbers of weeks before they change anything. A grade gets its kind, strength and weight
 * together through SetN, and the text parsers write their result only after accepting the whole
 * text.
 */
#include "common/week_split.h"

#include <cmath>

#include "common/fns.h"
#include "common/zo_fault.h"

using namespace Qt::StringLiterals;

namespace {

int SumOf(const TWArray<int> &a) {
  int s = 0;
  for (int v : a) s += v;
  return s;
}

}  // namespace

TWTASInt TWTASInt::Create(int WNUM, const std::vector<int> &_Seprs) {
  if (WNUM < 0) ZoRaise(u"TWTASInt.Create"_s);
  TWTASInt r;
  r.Seprs.resize(WNUM);
  for (int w = 0; w < WNUM; ++w) {
    // With WNUM 2, {3} gives weeks 3 and 3 with Total 6, and {3, 2} gives Total 5. With WNUM 3,
    // {3, 2} leaves the third week at 0.
    if (_Seprs.size() == 1)
      r.Seprs[w] = _Seprs[0];
    else if (_Seprs.size() == 2 && w < 2)
      r.Seprs[w] = _Seprs[static_cast<size_t>(w)];
  }
  r.Total = SumOf(r.Seprs);
  return r;
}

TWTASInt TWTASInt::Create(std::initializer_list<int> _Seprs) {
  return Create(ReadCalCount(TCalCount::W), std::vector<int>(_Seprs));
}

TWTASInt TWTASInt::Create(const TWArray<int> &_Seprs) {
  // The array is read as a list of values under the rule above, not copied week by week: one
  // element fills each week of the calendar, and three or more leave all weeks 0.
  return Create(ReadCalCount(TCalCount::W), std::vector<int>(_Seprs.begin(), _Seprs.end()));
}

TWTASInt TWTASInt::Create() { return Create({0}); }

TWTASInt TWTASInt::FNSTo(int WNUM, const QString &fns) {
  const std::vector<QString> parts = FNSToWArray(WNUM, fns);
  std::vector<int> values;
  values.reserve(parts.size());
  for (QString part : parts) {
    uint16_t v = 0;
    // The pickup must use up the whole part, so text left behind the number, as in "3a", raises.
    // The loop works on a copy of each part because the pickup shortens it.
    if (!LeftPickupUInt(part, v) || !part.isEmpty()) ZoRaise(u"TWTASInt.FNSTo"_s);
    values.push_back(v);
  }
  return Create(WNUM, values);
}

TWTASInt TWTASInt::FNSTo(const QString &fns) { return FNSTo(ReadCalCount(TCalCount::W), fns); }

void TWTASInt::Change(int w, int ChangeNum) {
  if (!Seprs.InBounds(w)) ZoRaise(u"TWTASInt.Change"_s);
  // ChangeNum may be negative and nothing stops a week from falling below 0; CheckSeprs负数位 finds
  // such weeks.
  Total += ChangeNum;
  Seprs[w] += ChangeNum;
}

void TWTASInt::Change(const TWArray<int> &ChangeNum) {
  if (ChangeNum.size() != Seprs.size()) ZoRaise(u"TWTASInt.Change"_s);
  for (int w = 0; w < Seprs.size(); ++w) {
    Seprs[w] += ChangeNum[w];
    Total += ChangeNum[w];
  }
}

void TWTASInt::Inc(const TWTASInt &v) {
  if (v.Seprs.size() != Seprs.size()) ZoRaise(u"TWTASInt.Inc"_s);
  Total += v.Total;
  for (int w = 0; w < Seprs.size(); ++w) Seprs[w] += v.Seprs[w];
}

void TWTASInt::Dec(const TWTASInt &v) {
  if (v.Seprs.size() != Seprs.size()) ZoRaise(u"TWTASInt.Dec"_s);
  Total -= v.Total;
  for (int w = 0; w < Seprs.size(); ++w) Seprs[w] -= v.Seprs[w];
}

TWTASInt operator+(const TWTASInt &a, const TWTASInt &b) {
  if (a.Seprs.size() != b.Seprs.size()) ZoRaise(u"TWTASInt.Add"_s);
  TWTASInt r = a;
  r.Total += b.Total;
  for (int w = 0; w < r.Seprs.size(); ++w) r.Seprs[w] += b.Seprs[w];
  return r;
}

TWTASInt operator-(const TWTASInt &a, const TWTASInt &b) {
  if (a.Seprs.size() != b.Seprs.size()) ZoRaise(u"TWTASInt.Subtract"_s);
  TWTASInt r = a;
  r.Total -= b.Total;
  for (int w = 0; w < r.Seprs.size(); ++w) r.Seprs[w] -= b.Seprs[w];
  return r;
}

TWTASInt operator*(const TWTASInt &a, int b) {
  TWTASInt r = a;
  r.Total *= b;
  for (int &v : r.Seprs) v *= b;
  return r;
}

TWTASInt TWTASInt::GetInverse() const {
  TWTASInt r = *this;
  r.DoInverse();
  return r;
}

void TWTASInt::DoInverse() {
  Total = -Total;
  for (int &v : Seprs) v = -v;
}

bool TWTASInt::CheckEqualToAnother(const TWTASInt &Another) const {
  // Equal totals are not enough: {3, 1} and {1, 3} both sum to 4 but differ.
  return Total == Another.Total && Seprs == Another.Seprs;
}

int TWTASInt::CheckSeprs负数位() const {
  int n = 0;
  for (int v : Seprs)
    if (v < 0) ++n;
  return n;
}

int TWTASInt::CheckSeprs负数位(TWArray<bool> &aWArray_Boolean) const {
  if (aWArray_Boolean.size() != Seprs.size()) ZoRaise(u"TWTASInt.CheckSeprs负数位置"_s);
  int n = 0;
  for (int w = 0; w < Seprs.size(); ++w)
    if (Seprs[w] < 0) {
      aWArray_Boolean[w] = true;
      ++n;
    }
  return n;
}

void TWTASInt::CheckWellAndWSided(int &aWellNUM, int &aSidedNUM, int &aSidedW) const {
  if (Seprs.size() == 1) {
    // A one-week cycle has no other week to differ from, so the whole count is the common part.
    aWellNUM = Seprs[0];
    aSidedNUM = 0;
    aSidedW = -1;
    return;
  }
  if (Seprs.size() != 2) ZoRaise(u"TWTASInt.CheckWellAndWSided"_s);
  const int w0 = Seprs[0], w1 = Seprs[1];
  // A zero week has no sign here, so {0, 4} passes and splits into a common 0 and an extra 4 on
  // week 1.
  if ((w0 > 0 && w1 < 0) || (w0 < 0 && w1 > 0)) ZoRaise(u"TWTASInt.CheckWellAndWSided"_s);
  // The magnitudes are taken in long long because the smallest int has no positive counterpart in
  // int.
  const long long m0 = std::llabs(w0), m1 = std::llabs(w1);
  // The week nearer zero is the common part: {5, 3} gives 3 with an extra 2 on week 0, and {-2,
  // -5} gives -2 with an extra -3 on week 1.
  if (m0 < m1) {
    aWellNUM = w0;
    aSidedNUM = w1 - w0;
    aSidedW = 1;
  } else if (m1 < m0) {
    aWellNUM = w1;
    aSidedNUM = w0 - w1;
    aSidedW = 0;
  } else {
    // Opposite signs were refused above, so equal magnitudes mean equal weeks and either one
    // serves.
    aWellNUM = w0;
    aSidedNUM = 0;
    aSidedW = -1;
  }
}

DGType DGType::Create(TDGKind _DGK) {
  DGType r;
  switch (_DGK) {
    case TDGKind::dgk高: r.Set高(); break;
    case TDGKind::dgk中: r.Set中(); break;
    case TDGKind::dgk低: r.Set低(); break;
    case TDGKind::dgkZero: r.SetZero(); break;
  }
  return r;
}

void DGType::SetN(int nValue) {
  n = nValue;
  DGK = n == 0 ? TDGKind::dgk中 : (n < 0 ? TDGKind::dgk低 : TDGKind::dgk高);
  // n = 3 gives 8 and n = -2 gives 0.25. Within the range of float a power of two is exact, which
  // lets operator!= compare weights directly.
  Value = std::ldexp(1.0f, n);
}

void DGType::SetZero() {
  // n may still hold an earlier strength, so DGK, not n, tells whether there is a grade.
  DGK = TDGKind::dgkZero;
  Value = 0;
}

QString DGType::ToFNS() const {
  switch (DGK) {
    case TDGKind::dgk高: return u"↑"_s + QString::number(n);
    case TDGKind::dgk中: return u"1"_s;
    case TDGKind::dgk低: return u"↓"_s + QString::number(-static_cast<long long>(n));
    case TDGKind::dgkZero: break;
  }
  return {};
}

bool DGType::TryFNSTo(const QString &fns, DGType &aDG) {
  if (fns.isEmpty() || fns == u"0"_s) {
    aDG.SetZero();
    return true;
  }
  if (fns == u"1"_s) {
    aDG.SetN(0);
    return true;
  }
  const QChar head = fns.at(0);
  if (head != u'↑' && head != u'↓') return false;
  QString rest = fns.mid(1);
  uint16_t k = 0;
  // "↑" alone fails for want of a number and "↑2x" fails on the remainder. "↑0" passes and becomes
  // the middle grade.
  if (!LeftPickupUInt(rest, k) || !rest.isEmpty()) return false;
  aDG.SetN(head == u'↑' ? k : -static_cast<int>(k));
  return true;
}

DGType DGType::FNSTo(const QString &fns) {
  DGType r;
  if (!TryFNSTo(fns, r)) ZoRaise(u"DGType.FNSTo"_s);
  return r;
}

QString DGType::ToUOS() const {
  switch (DGK) {
    // The word itself stands for strength 1, so only n - 1 arrows follow: n = 3 gives "高↑↑".
    case TDGKind::dgk高: return u"高"_s + QString(n - 1 > 0 ? n - 1 : 0, u'↑');
    case TDGKind::dgk中: return u"中"_s;
    case TDGKind::dgk低: return u"低"_s + QString(-n - 1 > 0 ? -n - 1 : 0, u'↓');
    case TDGKind::dgkZero: break;
  }
  return {};
}

bool DGType::TryParseString(const QString &Str, DGType &aDG, const QString &空串转置) {
  // The substitute may be empty as well, in which case the result is the zero grade.
  const QString s = Str.isEmpty() ? 空串转置 : Str;
  if (s.isEmpty()) {
    aDG.SetZero();
    return true;
  }
  if (s.size() == 1) {
    const QChar c = s.at(0);
    if (c == u'中') aDG.SetN(0);
    else if (c == u'低') aDG.SetN(-1);
    else if (c == u'高') aDG.SetN(1);
    else return false;
    return true;
  }
  const QChar c = s.at(0);
  if (c != u'高' && c != u'低') return false;
  // Only repeats of the first character count: "高高高" gives n = 3, while "高低" is refused. The arrow
  // form that ToUOS writes, such as "高↑", is refused too.
  for (QChar x : s)
    if (x != c) return false;
  const int k = static_cast<int>(s.size());
  aDG.SetN(c == u'高' ? k : -k);
  return true;
}
