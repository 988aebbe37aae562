/*
 * Keeps day-by-period grids: a set of checked cells, a table of work and rest periods, and a table
 * that gives each half day its kind. Grids are flat and stored day after day, so cell (d, h) sits
 * at d * HNUM + h, and the Cell methods turn a position into that index or raise under the calling
 * routine's name. The checked cells are held twice, as flags and as a list, and DHChange and
 * CheckDH keep the two in step. Grids are written to and read from FNS texts, one group of 0 and 1
 * per day, separated by commas. Counts over the work table all end in a T作息SUM.
 */
#include "common/day_period.h"

#include <QStringList>
#include <algorithm>

#include "common/calendar_arrays.h"
#include "common/enum_helpers.h"
#include "common/zo_fault.h"

using namespace Qt::StringLiterals;

namespace {

// The day parts of an FNS grid text; the empty text has none.
QStringList SplitDays(const QString &fns) {
  // Splitting an empty text would give one empty part, which would not match a grid of 0 days.
  if (fns.isEmpty()) return {};
  return fns.split(u',');
}

void CheckCounts(int DNUM, int HNUM, const char16_t *routine) {
  // The counts are stored in uint8_t, so a larger one must be refused before it is narrowed.
  if (DNUM < 0 || DNUM > 255 || HNUM < 0 || HNUM > 255) ZoRaise(QString::fromUtf16(routine));
}

bool IsAP(SType S) { return S == SType::A || S == SType::P; }

}  // namespace

// ---- TTimapDH

TTimapDH TTimapDH::Create(int DNUM, int HNUM) {
  CheckCounts(DNUM, HNUM, u"TTimapDH.Create");
  TTimapDH m;
  m.DNUM = static_cast<uint8_t>(DNUM);
  m.HNUM = static_cast<uint8_t>(HNUM);
  m.DAHArray_Checked = std::make_shared<std::vector<bool>>(size_t(DNUM) * size_t(HNUM), false);
  return m;
}

TTimapDH TTimapDH::CreateNoAll(int DNUM, int HNUM) { return Create(DNUM, HNUM); }

TTimapDH TTimapDH::CreateNoAll() {
  return CreateNoAll(ReadCalCount(TCalCount::D), ReadCalCount(TCalCount::H));
}

// Checks the other's cells one by one into a grid of its own, so later changes to either do not
// reach the other. The order of the list is kept.
TTimapDH TTimapDH::CreateOfCopy(const TTimapDH &Another) {
  TTimapDH m = Create(Another.DNUM, Another.HNUM);
  for (const TDH &dh : Another.CheckedDHs) m.CheckDH(dh);
  return m;
}

// 正 and 补 depend on the day, so they need the table; another Q maps to one S that covers the same
// periods every day.
TTimapDH TTimapDH::CreateOfQ(int DNUM, int HNUM, const TSArray<TShortSection> &SArray_HSection,
                             const TDAP正补表 &DAP正补表, QType Q) {
  if (Q == QType::正 || Q == QType::补)
    return CreateOfQ正补(DNUM, HNUM, SArray_HSection, DAP正补表, Q);
  return CreateOfS(DNUM, HNUM, SArray_HSection, QTypeHelper::GetS(Q));
}

TTimapDH TTimapDH::CreateOfQ正补(int DNUM, int HNUM,
                                 const TSArray<TShortSection> &SArray_HSection,
                                 const TDAP正补表 &DAP正补表, TCV Q正补) {
  TTimapDH m = CreateNoAll(DNUM, HNUM);
  // The table may cover more days than the grid but not fewer, as the loop reads one entry per
  // day.
  if (int(DAP正补表.DArray_APA->size()) < DNUM) ZoRaise(u"TTimapDH.CreateOfQ"_s);
  for (int d = 0; d < DNUM; ++d) {
    for (SType s : {SType::A, SType::P}) {
      // Takes only the half days of the wanted kind. If a day has 正 for A and 补 for P, asking for
      // 补 checks just the periods of P on that day.
      if ((*DAP正补表.DArray_APA)[size_t(d)][s] != Q正补) continue;
      const TShortSection sect = SArray_HSection[s];
      for (int h = sect.Start; h <= sect.Stop; ++h) {
        // Called only for its range check, so that a section reaching outside the grid raises
        // under this name rather than CheckDH's.
        m.Cell(TDH::Create(d, h), u"TTimapDH.CreateOfQ");
        m.CheckDH(TDH::Create(d, h));
      }
    }
  }
  return m;
}

TTimapDH TTimapDH::CreateOfS(int DNUM, int HNUM, const TSArray<TShortSection> &SArray_HSection,
                             SType S) {
  TTimapDH m = CreateNoAll(DNUM, HNUM);
  const TShortSection sect = SArray_HSection[S];
  for (int d = 0; d < DNUM; ++d) {
    // An empty section, with Stop = Start - 1, checks nothing.
    for (int h = sect.Start; h <= sect.Stop; ++h) {
      m.Cell(TDH::Create(d, h), u"TTimapDH.CreateOfS");
      m.CheckDH(TDH::Create(d, h));
    }
  }
  return m;
}

TTimapDH TTimapDH::FNSTo(const QString &fns) {
  return FNSTo(ReadCalCount(TCalCount::D), ReadCalCount(TCalCount::H), fns);
}

// With 2 days of 3 periods, "100,010" checks (0, 0) and (1, 1). The number of groups must match
// exactly; a group that is too short raises, and characters beyond HNUM are ignored.
TTimapDH TTimapDH::FNSTo(int DNUM, int HNUM, const QString &fns) {
  TTimapDH m = Create(DNUM, HNUM);
  const QStringList parts = SplitDays(fns);
  if (parts.size() != DNUM) ZoRaise(u"TTimapDH.FNSTo"_s);
  for (int d = 0; d < DNUM; ++d) {
    const QString &part = parts[d];
    for (int h = 0; h < HNUM; ++h) {
      if (h >= part.size()) ZoRaise(u"Char01ToBoolean"_s);
      if (Char01ToBoolean(part[h])) m.CheckDH(TDH::Create(d, h));
    }
  }
  return m;
}

// With HNUM 8, cell (2, 3) has index 2 * 8 + 3 = 19.
int TTimapDH::Cell(TDH DH, const char16_t *routine) const {
  if (DH.d < 0 || DH.d >= DNUM || DH.h < 0 || DH.h >= HNUM) ZoRaise(QString::fromUtf16(routine));
  return DH.d * HNUM + DH.h;
}

bool TTimapDH::IsChecked(int d, int h) const {
  return (*DAHArray_Checked)[size_t(Cell(TDH::Create(d, h), u"TTimapDH.IsChecked"))];
}

// Toggles a cell. Flag and list entry must change together, because CheckSameTo and ToFNS read the
// flags while CreateOfCopy and SumOfTimapDH read the list.
void TTimapDH::DHChange(TDH DH) {
  const size_t i = size_t(Cell(DH, u"TTimapDH.DHChange"));
  std::vector<bool> &grid = *DAHArray_Checked;
  if (grid[i]) {
    grid[i] = false;
    int at = -1;
    if (CheckedDHs.Find(DH, at)) CheckedDHs.Delete(at, 1);
  } else {
    grid[i] = true;
    CheckedDHs.Append(DH);
  }
}

void TTimapDH::CheckDH(TDH DH) {
  const size_t i = size_t(Cell(DH, u"TTimapDH.CheckDH"));
  std::vector<bool> &grid = *DAHArray_Checked;
  // A cell already checked is left alone, so the list never gets a second entry for it from here.
  if (grid[i]) return;
  grid[i] = true;
  CheckedDHs.Append(DH);
}

// Compares the flags and not the lists, whose order depends on the order in which the cells were
// checked.
bool TTimapDH::CheckSameTo(const TTimapDH &Another) const {
  return DNUM == Another.DNUM && HNUM == Another.HNUM &&
         *DAHArray_Checked == *Another.DAHArray_Checked;
}

QString TTimapDH::ToFNS() const {
  QString s;
  // Room for HNUM digits and one comma per day.
  s.reserve(DNUM * (HNUM + 1));
  const std::vector<bool> &grid = *DAHArray_Checked;
  for (int d = 0; d < DNUM; ++d) {
    if (d > 0) s += u',';
    for (int h = 0; h < HNUM; ++h) s += grid[size_t(d * HNUM + h)] ? u'1' : u'0';
  }
  return s;
}

// ---- T作息SUM

T作息SUM T作息SUM::Create(int work, int rest) {
  T作息SUM sum;
  sum.SetValue(work, rest);
  return sum;
}

void T作息SUM::SetValue(int work, int rest) {
  作息NODH[T作息::作] = work;
  作息NODH[T作息::息] = rest;
  // Derived from the two counts, so it must come after both are set.
  作息X = Get作息X();
}

T作息X T作息SUM::Get作息X() const {
  return T作息XHelper::WRTo(作息NODH[T作息::作], 作息NODH[T作息::息]);
}

// ---- TDH作息表

TDH作息表 TDH作息表::Create(int DNUM, int HNUM) {
  CheckCounts(DNUM, HNUM, u"TDH作息表.Create");
  TDH作息表 t;
  t.DNUM = static_cast<uint8_t>(DNUM);
  t.HNUM = static_cast<uint8_t>(HNUM);
  t.DAHArray = std::make_shared<std::vector<T作息>>(size_t(DNUM) * size_t(HNUM), T作息::作);
  return t;
}

TDH作息表 TDH作息表::Create全作(int DNUM, int HNUM) { return Create(DNUM, HNUM); }

TDH作息表 TDH作息表::CreateOf公休时间(int DNUM, int HNUM, const TArrayEx<TDH> &公休时间) {
  TDH作息表 t = Create(DNUM, HNUM);
  t.SetOf息时DHArray(公休时间);
  return t;
}

TDH作息表 TDH作息表::DAHAryTo(int DNUM, int HNUM, const std::vector<T作息> &DAHAry) {
  TDH作息表 t = Create(DNUM, HNUM);
  // The array must hold exactly one value per cell, in day order.
  if (DAHAry.size() != t.DAHArray->size()) ZoRaise(u"TDH作息表.DAHAryTo"_s);
  *t.DAHArray = DAHAry;
  return t;
}

TDH作息表 TDH作息表::FNSTo(int DNUM, int HNUM, const QString &fns) {
  TDH作息表 t = Create(DNUM, HNUM);
  const QStringList parts = SplitDays(fns);
  if (parts.size() != DNUM) ZoRaise(u"TDH作息表.ReadFromFNS"_s);
  std::vector<T作息> &grid = *t.DAHArray;
  for (int d = 0; d < DNUM; ++d) {
    const QString &part = parts[d];
    for (int h = 0; h < HNUM; ++h) {
      if (h >= part.size()) ZoRaise(u"T作息Helper.Char01To"_s);
      grid[size_t(d * HNUM + h)] = T作息Helper::Char01To(part[h]);
    }
  }
  return t;
}

QString TDH作息表::ToFNS() const {
  QString s;
  s.reserve(DNUM * (HNUM + 1));
  const std::vector<T作息> &grid = *DAHArray;
  for (int d = 0; d < DNUM; ++d) {
    if (d > 0) s += u',';
    for (int h = 0; h < HNUM; ++h) s += grid[size_t(d * HNUM + h)] == T作息::作 ? u'1' : u'0';
  }
  return s;
}

int TDH作息表::Cell(int d, int h, const char16_t *routine) const {
  if (d < 0 || d >= DNUM || h < 0 || h >= HNUM) ZoRaise(QString::fromUtf16(routine));
  return d * HNUM + h;
}

T作息 TDH作息表::At(int d, int h) const {
  return (*DAHArray)[size_t(Cell(d, h, u"TDH作息表.At"))];
}

void TDH作息表::Set全作() { std::fill(DAHArray->begin(), DAHArray->end(), T作息::作); }

// Sets the whole table, dropping earlier marks: with 7 days and n = 2, days 5 and 6 rest and the
// others work. With n of 0 or less no day rests; with n of DNUM or more all do.
void TDH作息表::Set末N日休(int n) {
  std::vector<T作息> &grid = *DAHArray;
  for (int d = 0; d < DNUM; ++d) {
    const T作息 z = d >= DNUM - n ? T作息::息 : T作息::作;
    std::fill_n(grid.begin() + d * HNUM, HNUM, z);
  }
}

void TDH作息表::SetOf息时DHArray(const TArrayEx<TDH> &息DHs) {
  // All cells are checked before the table is cleared, so a cell outside the grid raises with the
  // old marks intact.
  for (const TDH &dh : 息DHs) Cell(dh.d, dh.h, u"TDH作息表.SetOf息时DHArray");
  Set全作();
  for (const TDH &dh : 息DHs) (*DAHArray)[size_t(dh.d * HNUM + dh.h)] = T作息::息;
}

void TDH作息表::作息反转AtDH(int d, int h) {
  T作息 &z = (*DAHArray)[size_t(Cell(d, h, u"TDH作息表.作息反转AtDH"))];
  z = z == T作息::作 ? T作息::息 : T作息::作;
}

TArrayEx<TDH> TDH作息表::Get息时DHArray() const {
  TArrayEx<TDH> list;
  const std::vector<T作息> &grid = *DAHArray;
  for (int d = 0; d < DNUM; ++d)
    for (int h = 0; h < HNUM; ++h)
      if (grid[size_t(d * HNUM + h)] == T作息::息) list.Append(TDH::Create(d, h));
  return list;
}

// Lists the days that rest: a full rest day by its ID, a partly resting one with "‥" added, and
// working days not at all. If 六 rests in part and 日 fully, the text is "六‥,日". The IDs may
// outnumber the days but not fall short.
QString TDH作息表::Get公休概述Overview(const std::vector<QString> &DayIDArray) const {
  if (int(DayIDArray.size()) < DNUM) ZoRaise(u"TDH作息表.Get公休概述Overview"_s);
  QStringList items;
  for (int d = 0; d < DNUM; ++d) {
    switch (SumOfD(d).作息X) {
      case T作息X::息All: items.append(DayIDArray[size_t(d)]); break;
      case T作息X::作息Mix: items.append(DayIDArray[size_t(d)] + u"‥"_s); break;
      case T作息X::作All: break;
    }
  }
  return items.isEmpty() ? u"无"_s : items.join(u',');
}

// Both ranges are inclusive, and a reversed one counts nothing, which is how a grid without days
// or periods gives 0 and 0. Indexes are not checked here; the callers do that first.
T作息SUM TDH作息表::Sum(int d0, int d1, int lo, int hi) const {
  int work = 0, rest = 0;
  const std::vector<T作息> &grid = *DAHArray;
  for (int d = d0; d <= d1; ++d)
    for (int h = lo; h <= hi; ++h)
      (grid[size_t(d * HNUM + h)] == T作息::作 ? work : rest) += 1;
  return T作息SUM::Create(work, rest);
}

namespace {
// A period range that is empty or lies within 0..HNUM-1.
bool SectionFits(TShortSection s, int HNUM) {
  // An empty range fits whatever its Start, since Sum then reads no cell.
  return s.Stop < s.Start || (s.Start >= 0 && s.Stop < HNUM);
}
}  // namespace

T作息SUM TDH作息表::SumOfAll() const { return Sum(0, DNUM - 1, 0, HNUM - 1); }

T作息SUM TDH作息表::SumOfD(int d) const {
  if (d < 0 || d >= DNUM) ZoRaise(u"TDH作息表.SumOfD"_s);
  return Sum(d, d, 0, HNUM - 1);
}

T作息SUM TDH作息表::SumOfD(int d, TShortSection hSect) const {
  if (d < 0 || d >= DNUM || !SectionFits(hSect, HNUM)) ZoRaise(u"TDH作息表.SumOfD"_s);
  return Sum(d, d, hSect.Start, hSect.Stop);
}

T作息SUM TDH作息表::SumOfH(int h) const {
  if (h < 0 || h >= HNUM) ZoRaise(u"TDH作息表.SumOfH"_s);
  return Sum(0, DNUM - 1, h, h);
}

T作息SUM TDH作息表::SumOfHSection(TShortSection hSect) const {
  if (!SectionFits(hSect, HNUM)) ZoRaise(u"TDH作息表.SumOfHSection"_s);
  return Sum(0, DNUM - 1, hSect.Start, hSect.Stop);
}

T作息SUM TDH作息表::SumOfTimapDH(const TTimapDH &TimapDH) const {
  int work = 0, rest = 0;
  for (const TDH &dh : TimapDH.CheckedDHs) {
    // Each cell is checked against this table, as the checked grid may have another shape.
    const T作息 z = (*DAHArray)[size_t(Cell(dh.d, dh.h, u"TDH作息表.SumOfTimapDH"))];
    (z == T作息::作 ? work : rest) += 1;
  }
  return T作息SUM::Create(work, rest);
}

void TDH作息表::ChangeDNUM(int newDNUM) {
  CheckCounts(newDNUM, HNUM, u"TDH作息表.ChangeDNUM");
  auto grid = std::make_shared<std::vector<T作息>>(size_t(newDNUM) * HNUM, T作息::作);
  // The row length stays the same, so the days to keep are simply the front of the old grid and
  // one copy moves them. Added days stay 作. The old DNUM is needed here and is therefore replaced
  // only afterwards.
  const size_t kept = size_t(std::min<int>(DNUM, newDNUM)) * HNUM;
  std::copy_n(DAHArray->begin(), kept, grid->begin());
  DNUM = static_cast<uint8_t>(newDNUM);
  DAHArray = std::move(grid);
}

// Changing HNUM changes the row length, so each cell is moved from its old index to its new one.
// An added period repeats the one before it, which carries the day's last old period on: going
// from 2 to 4 periods, "10" becomes "1000".
void TDH作息表::ChangeHNUM(int newHNUM) {
  CheckCounts(DNUM, newHNUM, u"TDH作息表.ChangeHNUM");
  auto grid = std::make_shared<std::vector<T作息>>(size_t(DNUM) * newHNUM, T作息::作);
  for (int d = 0; d < DNUM; ++d) {
    for (int h = 0; h < newHNUM; ++h) {
      T作息 z = T作息::作;
      if (h < HNUM)
        z = (*DAHArray)[size_t(d * HNUM + h)];
      else if (h > 0)
        z = (*grid)[size_t(d * newHNUM + h - 1)];
      (*grid)[size_t(d * newHNUM + h)] = z;
    }
  }
  // Set only after the loop, which still needs the old row length to read the old grid.
  HNUM = static_cast<uint8_t>(newHNUM);
  DAHArray = std::move(grid);
}

// ---- TDAP正补表

TDAP正补表 TDAP正补表::Create(int DNUM) {
  CheckCounts(DNUM, 0, u"TDAP正补表.Create");
  TDAP正补表 t;
  t.DNUM = static_cast<uint8_t>(DNUM);
  TAPArray<QType> ap;
  ap.Fill(QType::正);
  t.DArray_APA = std::make_shared<std::vector<TAPArray<QType>>>(size_t(DNUM), ap);
  // Starts with the combination that matches 正 in both halves, as filled in above.
  t.DArray_APX = std::make_shared<std::vector<TAPX正补>>(size_t(DNUM), TAPX正补::A正P正);
  return t;
}

// Keeps the pair of kinds and its combined value in step, so a day's kinds should be changed
// through here. The caller must pass a d within the table.
void TDAP正补表::SetDay(int d, QType a, QType p) {
  TAPArray<QType> &ap = (*DArray_APA)[size_t(d)];
  ap[SType::A] = a;
  ap[SType::P] = p;
  (*DArray_APX)[size_t(d)] = TAPX正补Helper::FromAP(a, p);
}

void TDAP正补表::GetBy补课日次(const std::vector<TAPArray<bool>> &dArray_APBools) {
  if (int(dArray_APBools.size()) != DNUM) ZoRaise(u"TDAP正补表.GetBy补课日次"_s);
  for (int d = 0; d < DNUM; ++d) {
    const TAPArray<bool> &b = dArray_APBools[size_t(d)];
    SetDay(d, b[SType::A] ? QType::补 : QType::正, b[SType::P] ? QType::补 : QType::正);
  }
}

// Reads one character per day from each text, 0 for 正 and 1 for 补. With fnsA "01" and fnsP "00",
// only half A of day 1 becomes 补. A text shorter than DNUM or another character raises; characters
// beyond DNUM are ignored.
void TDAP正补表::ReadFrom补课日次FNS(const QString &fnsA, const QString &fnsP) {
  auto kindAt = [](const QString &fns, int d) {
    if (d >= fns.size()) ZoRaise(u"TDAP正补表.ReadFrom补课日次FNS"_s);
    if (fns[d] == u'0') return QType::正;
    if (fns[d] == u'1') return QType::补;
    ZoRaise(u"TDAP正补表.ReadFrom补课日次FNS"_s);
  };
  for (int d = 0; d < DNUM; ++d) SetDay(d, kindAt(fnsA, d), kindAt(fnsP, d));
}

// Writes one half in the form ReadFrom补课日次FNS reads, so saving a table takes two calls, for A and
// for P. A kind other than 正 or 补 has no digit and raises.
QString TDAP正补表::SaveTo补课日次FNS(SType S) const {
  if (!IsAP(S)) ZoRaise(u"TDAP正补表.SaveTo补课日次FNS"_s);
  QString s;
  s.reserve(DNUM);
  for (int d = 0; d < DNUM; ++d) {
    const QType q = (*DArray_APA)[size_t(d)][S];
    if (q == QType::正)
      s += u'0';
    else if (q == QType::补)
      s += u'1';
    else
      ZoRaise(u"TTimaking.SaveToFNS"_s);
  }
  return s;
}

// Counts the days whose half S is of kind Q; an S other than A or P raises, as the table has no
// such half.
int TDAP正补表::CalcQS(QType Q, SType S) const {
  if (!IsAP(S)) ZoRaise(u"TDAP正补表.CalcQS"_s);
  int n = 0;
  for (int d = 0; d < DNUM; ++d)
    if ((*DArray_APA)[size_t(d)][S] == Q) ++n;
  return n;
}
