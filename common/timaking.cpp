/*
 * Fills the timing record step by step, each step deriving lookup tables that later ones read.
 * Create sizes the per-day arrays, Decide一天节数MAPN lays out the periods of a day, the 正补 step gives
 * each day and period its lesson kind, Decide大间 cuts the day into segments and segmentas, and the
 * 作息表 step counts work days. Repeating an early step does not refresh what later steps derived, so
 * those must be run again after it. LongestRunOf needs the kinds, segmentas and work table all in
 * place.
 */
#include "common/timaking.h"

#include <algorithm>

#include "common/enum_helpers.h"
#include "common/zo_fault.h"

using namespace Qt::StringLiterals;

QString CheckDayLabel(const QString &Label, const QString &What) {
  if (Label.trimmed().isEmpty()) return What + u"不能为空！"_s;
  // The search follows the order of the separators, not of the label, so a label with several
  // reports the one listed first. CR and LF are shown as 换行 because they would be invisible in the
  // message.
  for (QChar ch : QStringView(KDayLabelSeparators))
    if (Label.contains(ch)) {
      const QString shown = ch == u'\r' || ch == u'\n' ? u"换行"_s : u"“"_s + ch + u"”"_s;
      return What + u"不能包含分隔符"_s + shown + u"！"_s;
    }
  return QString();
}

TTimaking TTimaking::Create(T012 _NXH, int _ddnum, const std::vector<QString> &DayIDArray,
                            const std::vector<QString> &DayTitleArray) {
  if (_NXH < 0 || _NXH > 2 || _ddnum < 1 || _ddnum > KMaxCycleDays) ZoRaise(u"TTimaking.Create"_s);
  TTimaking t;
  t.FNXH = _NXH;
  // F周数 is kept apart from the day count: odd and even weeks share one set of day arrays, and the
  // weekly totals below cover a single week.
  t.F周数 = _NXH == 2 ? 2 : 1;
  t.Fddnum = static_cast<int8_t>(_ddnum);
  t.FDayIDArray.resize(_ddnum);
  t.FDayTitleArray.resize(_ddnum);
  for (int d = 0; d < _ddnum; ++d) {
    if (static_cast<size_t>(d) < DayIDArray.size()) t.FDayIDArray[d] = DayIDArray[d];
    if (static_cast<size_t>(d) < DayTitleArray.size()) t.FDayTitleArray[d] = DayTitleArray[d];
  }
  t.FDAP正补表 = TDAP正补表::Create(_ddnum);
  t.FDASArray_Q.resize(_ddnum);
  t.FDAHArray_Q.resize(_ddnum);
  t.FDAQArray_HSection.resize(_ddnum);
  t.FDAQArray_Checked.resize(_ddnum);
  return t;
}

// With 1, 4, 3 and 2 periods the stages take periods 0, 1-4, 5-7 and 8-9, the half-days 0-4 and
// 5-9, and the nine gaps include noon at 4 and evening at 7. The limit on total also keeps the
// byte casts below from cutting anything off.
void TTimaking::Decide一天节数MAPN(int numM, int numA, int numP, int numN) {
  const int total = numM + numA + numP + numN;
  if (numM < 0 || numA < 0 || numP < 0 || numN < 0 || total < 1 || total > KMaxPeriodsPerDay)
    ZoRaise(u"TTimaking.Decide一天节数MAPN: 早 %1、上午 %2、下午 %3、晚 %4 节，一天须有 1 到 %5 节"_s
                .arg(numM).arg(numA).arg(numP).arg(numN).arg(KMaxPeriodsPerDay));
  F一天节数SArray[SType::M] = static_cast<uint8_t>(numM);
  F一天节数SArray[SType::A] = static_cast<uint8_t>(numA);
  F一天节数SArray[SType::P] = static_cast<uint8_t>(numP);
  F一天节数SArray[SType::N] = static_cast<uint8_t>(numN);
  F一天节数Total = static_cast<uint8_t>(total);
  F一天节数M加A = static_cast<uint8_t>(numM + numA);
  F一天节数A加P = static_cast<uint8_t>(numA + numP);
  F一天节数P加N = static_cast<uint8_t>(numP + numN);
  F一天节数M加A加P = static_cast<uint8_t>(numM + numA + numP);
  F一天节数A加P加N = static_cast<uint8_t>(numA + numP + numN);

  // An empty stage gets a stop one below its start; CalcSOfH relies on this to step over it.
  FSArray_HSection[SType::M] = TShortSection::Create(0, numM - 1);
  FSArray_HSection[SType::A] = TShortSection::Create(numM, numM + numA - 1);
  FSArray_HSection[SType::P] = TShortSection::Create(numM + numA, numM + numA + numP - 1);
  FSArray_HSection[SType::N] = TShortSection::Create(total - numN, total - 1);
  for (SType s : AllSTypes) FSArray_Checked[s] = F一天节数SArray[s] > 0;

  FKArray_HSection[KType::上] = TShortSection::Create(0, numM + numA - 1);
  FKArray_HSection[KType::下] = TShortSection::Create(numM + numA, total - 1);
  FHArray_K.resize(total);
  FHArray_S.resize(total);
  for (int h = 0; h < total; ++h) {
    FHArray_K[h] = h <= FKArray_HSection[KType::上].Stop ? KType::上 : KType::下;
    // CalcSOfH reads FSArray_HSection, so the stage sections must be set before this loop.
    FHArray_S[h] = CalcSOfH(h);
  }

  FHArray_SEG.resize(total);
  FHArray_SEGA.resize(total);
  FNUM_J = static_cast<uint8_t>(total - 1);
  FJArray_JianKind.resize(FNUM_J);
  FJIndex午间 = static_cast<int8_t>(numM + numA - 1);
  FJIndex晚间 = static_cast<int8_t>(numM + numA + numP - 1);

  for (auto &day : FDAHArray_Q) day.resize(total);

  for (SType s : AllSTypes) F一周节数SArray[s] = Fddnum * F一天节数SArray[s];
  // Only 早 and 晚 follow from the day's shape alone; the weekly counts of 正 and 补 depend on the day
  // table and are set in Recalc正补.
  F一周节数QArray[QType::早] = Fddnum * numM;
  F一周节数QArray[QType::晚] = Fddnum * numN;
  F一周节数Total = Fddnum * total;
}

void TTimaking::DecideDAP正补表By补课日次(const QString &fnsA, const QString &fnsP) {
  FDAP正补表.ReadFrom补课日次FNS(fnsA, fnsP);
  Recalc正补();
}

void TTimaking::DecideDAP正补表By补课日次(const std::vector<TAPArray<bool>> &dArray_APBools) {
  FDAP正补表.GetBy补课日次(dArray_APBools);
  Recalc正补();
}

// Spreads the 正补 table over days, stages and periods, then derives the weekly counts and each
// day's section per kind. Both overloads above end here, so the derived arrays follow the table
// whichever way it was filled.
void TTimaking::Recalc正补() {
  const int total = F一天节数Total;
  for (int d = 0; d < Fddnum; ++d) {
    for (int h = 0; h < total; ++h) FDAHArray_Q[d][h] = CalcQOfDH(d, h);
    for (SType s : AllSTypes) FDASArray_Q[d][s] = GetQOfDS(d, s);
  }
  for (QType q : {QType::正, QType::补})
    F一周节数QArray[q] = F一天节数SArray[SType::A] * FDAP正补表.CalcQS(q, SType::A) +
                         F一天节数SArray[SType::P] * FDAP正补表.CalcQS(q, SType::P);
  // This also reads the 早 and 晚 counts, which Decide一天节数MAPN must have set already.
  for (QType q : AllQTypes) FQArray_Checked[q] = F一周节数QArray[q] > 0;
  for (int d = 0; d < Fddnum; ++d) {
    const TAPX正补 apx = (*FDAP正补表.DArray_APX)[static_cast<size_t>(d)];
    for (QType q : AllQTypes)
      FDAQArray_Checked[d][q] = QTypeHelper::TryGetHSection(FSArray_HSection, apx, q, 0, total - 1,
                                                            FDAQArray_HSection[d][q]);
  }
}

// Classifies each gap, then cuts the day after every gap that is not 无间. In the day of 1, 4, 3 and
// 2 periods, a 大间 at gap 2 gives the segments 0-2, 3-4, 5-7 and 8-9.
void TTimaking::Decide大间(const TArrayEx<int8_t> &大间Indexs) {
  FJIndexs大间 = 大间Indexs;
  for (int j = 0; j < FNUM_J; ++j) {
    // Noon and evening are tested first, so listing such a gap as 大间 does not change its kind.
    if (j + 1 == F一天节数M加A) FJArray_JianKind[j] = TJianKind::jk午间;
    else if (j + 1 == F一天节数M加A加P) FJArray_JianKind[j] = TJianKind::jk晚间;
    else if (FJIndexs大间.Contains(static_cast<int8_t>(j))) FJArray_JianKind[j] = TJianKind::jk大间;
    else FJArray_JianKind[j] = TJianKind::jk无间;
  }

  // The segment arrays grow by Append, so a repeated call would add to the old entries without
  // this clearing.
  FSEGArray_K.clear();
  FSEGArray_HSection.clear();
  const int total = F一天节数Total;
  KType k = KType::上;
  int start = 0;
  auto closeSegment = [&](int stop) {
    const int seg = FSEGArray_K.size();
    FSEGArray_K.Append(k);
    FSEGArray_HSection.Append(TShortSection::Create(start, stop));
    for (int h = start; h <= stop; ++h) FHArray_SEG[h] = static_cast<int8_t>(seg);
  };
  for (int j = 0; j < FNUM_J; ++j) {
    if (FJArray_JianKind[j] == TJianKind::jk无间) continue;
    closeSegment(j);
    start = j + 1;
    // The segment ending at noon is already stored, so the switch affects only the segments after
    // it.
    if (j == FJIndex午间) k = KType::下;
  }
  // No gap follows the last period, so the last segment has to be closed by hand.
  closeSegment(total - 1);
  FNUM_SEG = static_cast<uint8_t>(FSEGArray_K.size());

  FSEGAArray_K.clear();
  FSEGAArray_SEG.clear();
  FSEGAArray_S.clear();
  FSEGAArray_HSection.clear();
  for (int seg = 0; seg < FNUM_SEG; ++seg) {
    const TShortSection range = FSEGArray_HSection[seg];
    // Splits a segment further where it spans several stages: segment 0-2 of the example holds
    // period 0 of M and 1-2 of A, so it yields two segmentas and the day has five in all.
    for (SType s : AllSTypes) {
      TShortSection sect;
      if (!STypeHelper::TryGetHSection(FSArray_HSection, s, range.Start, range.Stop, sect)) continue;
      const int sega = FSEGAArray_K.size();
      FSEGAArray_K.Append(FSEGArray_K[seg]);
      FSEGAArray_SEG.Append(static_cast<int8_t>(seg));
      FSEGAArray_S.Append(s);
      FSEGAArray_HSection.Append(sect);
      for (int h = sect.Start; h <= sect.Stop; ++h) FHArray_SEGA[h] = static_cast<int8_t>(sega);
    }
  }
  FNUM_SEGA = static_cast<uint8_t>(FSEGAArray_K.size());
}

void TTimaking::DecideDH作息表ByFNS(const QString &fns) {
  FDH作息表 = TDH作息表::FNSTo(Fddnum, F一天节数Total, fns);
  RecountWorkDays();
}

void TTimaking::DecideDH作息表By公休时间(const TArrayEx<TDH> &公休DHAry) {
  FDH作息表 = TDH作息表::CreateOf公休时间(Fddnum, F一天节数Total, 公休DHAry);
  RecountWorkDays();
}

// Recalc正补 does not call this, so a change of the 正补 table leaves the counts old until a 作息表 step
// runs again.
void TTimaking::RecountWorkDays() {
  for (QType q : AllQTypes) {
    int days = 0;
    for (int d = 0; d < Fddnum; ++d) {
      for (int h = 0; h < F一天节数Total; ++h) {
        if (FDAHArray_Q[d][h] == q && FDH作息表.At(d, h) == T作息::作) {
          ++days;
          // One work period is enough, so a day counts once per kind, though it may count for
          // several kinds.
          break;
        }
      }
    }
    FQArray_WorkDayCount[q] = days;
  }
}

void TTimaking::Decide好节次(const TArrayEx<int8_t> &好节次Indexs) {
  // Slot 1 holds the good periods and slot 2 the best; an empty list leaves the slot unchecked.
  FGH12Array_Indexs[1] = 好节次Indexs;
  FGH12Array_Checked[1] = !好节次Indexs.IsEmpty();
}

void TTimaking::Decide最好节次(const TArrayEx<int8_t> &最好节次Indexs) {
  FGH12Array_Indexs[2] = 最好节次Indexs;
  FGH12Array_Checked[2] = !最好节次Indexs.IsEmpty();
}

int TTimaking::LongestRunOf(QType q) const {
  int longest = 0;
  for (int d = 0; d < Fddnum; ++d) {
    int run = 0;
    for (int h = 0; h < F一天节数Total; ++h) {
      const bool sameSegmenta = h > 0 && FHArray_SEGA[h] == FHArray_SEGA[h - 1];
      const bool counts = FDAHArray_Q[d][h] == q && FDH作息表.At(d, h) == T作息::作;
      // A new segmenta restarts the run at 1, since the period itself counts, while a rest period
      // or another kind resets it to 0. If 5-7 form one segmenta of 正 and period 6 is rest, they
      // give two runs of 1.
      run = counts ? (sameSegmenta ? run + 1 : 1) : 0;
      longest = std::max(longest, run);
    }
  }
  return longest;
}

// Reads the flags set by Recalc正补, so the kinds must be decided first.
int TTimaking::Get正课日First() const {
  for (int d = 0; d < FDAQArray_Checked.size(); ++d)
    if (FDAQArray_Checked[d][QType::正]) return d;
  return -1;
}

int TTimaking::Get正课日Last() const {
  for (int d = FDAQArray_Checked.size() - 1; d >= 0; --d)
    if (FDAQArray_Checked[d][QType::正]) return d;
  return -1;
}

// h is not range-checked: anything beyond the end of P counts as N.
SType TTimaking::CalcSOfH(int h) const {
  if (h <= FSArray_HSection[SType::M].Stop) return SType::M;
  if (h <= FSArray_HSection[SType::A].Stop) return SType::A;
  if (h > FSArray_HSection[SType::P].Stop) return SType::N;
  return SType::P;
}

// M and N have a fixed kind on every day, so d is checked only for A and P, which look it up in
// the table.
QType TTimaking::GetQOfDS(int d, SType s) const {
  switch (s) {
    case SType::M: return QType::早;
    case SType::N: return QType::晚;
    default: break;
  }
  const auto &apa = *FDAP正补表.DArray_APA;
  if (d < 0 || static_cast<size_t>(d) >= apa.size()) ZoRaise(u"TTimaking.GetQOfDS"_s);
  return apa[static_cast<size_t>(d)][s];
}

// Works from the stage sections and the 正补 table, not from FDAHArray_Q, which Recalc正补 fills
// through it.
QType TTimaking::CalcQOfDH(int d, int h) const { return GetQOfDS(d, CalcSOfH(h)); }
