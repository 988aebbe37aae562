/*
 * Builds and frees the calendar's base items. A constructor copies its coordinate's settings from
 * the calendar, tallies work and rest, enters the item into the calendar's table and into the
 * items it belongs to, then sizes the tables its products will fill. BuildItems drops the pointer
 * from new because the calendar's table now holds the item, and ClearItems deletes through that
 * same table. Order matters, since constructors follow links into earlier tables: half-days come
 * before stages and segments, both of these before segmentas, and all of them, with the gaps,
 * before periods.
 */
#include "model/calendar_items.h"

#include "common/enum_helpers.h"
#include "common/zo_fault.h"
#include "model/calendar_products.h"

using namespace Qt::StringLiterals;

// ---- TWeek

TWeek::TWeek(TCalen &c, int w) {
  Index = static_cast<int8_t>(w);
  if (c.FNUM_W > 1) ID = w == 0 ? u'单' : u'双';
  // Entered before the tables are sized: if an allocation below throws, the base destructor still
  // runs and takes the week out of its slot.
  Enter(c.FArrayWeeks[w], this);
  // Tables indexed only by K, Q or S need no sizing here, as their in-class initializers have
  // already set them up.
  const int D = c.FNUM_D;
  TCalShapeD::CreateArray<TWDay *>(D, ArrayWDays);
  TCalShapeJ::CreateArray<TWJian *>(c.FNUM_J, ArrayWJians);
  TCalShapeSEG::CreateArray<TWSegment *>(c.FNUM_SEG, ArrayWSegments);
  TCalShapeSEGA::CreateArray<TWSegmenta *>(c.FNUM_SEGA, ArrayWSegmentas);
  TCalShapeH::CreateArray<TWHour *>(c.FNUM_H, ArrayWHours);
  TCalShapeDK::CreateArray<TWDKob *>(D, ArrayWDKobs);
  TCalShapeDQ::CreateArray<TWDQob *>(D, ArrayWDQobs);
  TCalShapeDS::CreateArray<TWDStage *>(D, ArrayWDStages);
  TCalShapeDJ::CreateArray<TWDJian *>(D, c.FNUM_J, ArrayWDJians);
  TCalShapeDSEG::CreateArray<TWDSegment *>(D, c.FNUM_SEG, ArrayWDSegments);
  TCalShapeDSEGA::CreateArray<TWDSegmenta *>(D, c.FNUM_SEGA, ArrayWDSegmentas);
  TCalShapeDH::CreateArray<TWDHour *>(D, c.FNUM_H, ArrayWDHours);
}

void TWeek::BuildItems(TCalen &c) {
  for (int w = 0; w < c.FNUM_W; ++w) new TWeek(c, w);
}

void TWeek::ClearItems(TCalen &c) noexcept { FreeCalTable(c.FArrayWeeks); }

TWeek *TWeek::GetItem(int vIndex) {
  const TCalen &c = CurrentCalen(u"TWeek.GetItem"_s);
  if (!c.ArrayWeeks().InBounds(vIndex)) ZoRaise(u"TWeek.GetItem"_s);
  return c.ArrayWeeks()[vIndex];
}

// ---- TDay

TDay::TDay(TCalen &c, int d, const QString &aTitle, const QString &aID) {
  Index = static_cast<int8_t>(d);
  ID = aID;
  Title = aTitle;
  APA正补 = (*c.FDAP正补表.DArray_APA)[static_cast<size_t>(d)];
  APX正补 = (*c.FDAP正补表.DArray_APX)[static_cast<size_t>(d)];
  作息SUM = c.FDH作息表.SumOfD(d);
  // Both tests read the tally set just above. A mixed day passes both and is counted twice: five
  // all-work days, one mixed and one all-rest give F一周有息天数 2 and F一周有作天数 6.
  if (作息SUM.作息X != T作息X::作All) EnterCount(c.F一周有息天数);
  if (作息SUM.作息X != T作息X::息All) EnterCount(c.F一周有作天数);
  Enter(c.FArrayDays[d], this);
  const int W = c.FNUM_W;
  TCalShapeSEG::CreateArray<TDSegment *>(c.FNUM_SEG, ArrayDSegments);
  TCalShapeSEGA::CreateArray<TDSegmenta *>(c.FNUM_SEGA, ArrayDSegmentas);
  TCalShapeH::CreateArray<TDHour *>(c.FNUM_H, ArrayDHours);
  TCalShapeJ::CreateArray<TDJian *>(c.FNUM_J, ArrayDJians);
  TCalShapeW::CreateArray<TWDay *>(W, ArrayWDays);
  TCalShapeWK::CreateArray<TWDKob *>(W, ArrayWDKobs);
  TCalShapeWQ::CreateArray<TWDQob *>(W, ArrayWDQobs);
  TCalShapeWS::CreateArray<TWDStage *>(W, ArrayWDStages);
  TCalShapeWSEG::CreateArray<TWDSegment *>(W, c.FNUM_SEG, ArrayWDSegments);
  TCalShapeWSEGA::CreateArray<TWDSegmenta *>(W, c.FNUM_SEGA, ArrayWDSegmentas);
  TCalShapeWH::CreateArray<TWDHour *>(W, c.FNUM_H, ArrayWDHours);
  TCalShapeWJ::CreateArray<TWDJian *>(W, c.FNUM_J, ArrayWDJians);
}

void TDay::BuildItems(TCalen &c) {
  for (int d = 0; d < c.FNUM_D; ++d) new TDay(c, d, c.FDayTitleArray[d], c.FDayIDArray[d]);
}

void TDay::ClearItems(TCalen &c) noexcept { FreeCalTable(c.FArrayDays); }

// Answers from the product table, so it is false until the day's item of kind q has been entered
// there.
bool TDay::QChecked(QType q) const { return ArrayDQobs[q] != nullptr; }

bool TDay::CheckQ(QType q, TDQob *&aDQob) const {
  // On failure aDQob keeps whatever the caller had in it.
  if (!ArrayDQobs[q]) return false;
  aDQob = ArrayDQobs[q];
  return true;
}

// Asks the day's period products one by one, skipping nil slots, so before they are built the
// answer is false. Check全息 uses the tally from the constructor instead and does not depend on
// them.
bool TDay::CheckWork() const {
  for (const TDHour *dh : ArrayDHours)
    if (dh && dh->Work()) return true;
  return false;
}

bool TDay::Check全息() const { return 作息SUM.作息X == T作息X::息All; }

bool TDay::Check有作正DKob() const {
  for (KType k : AllKTypes)
    if (ArrayDKobs[k] && ArrayDKobs[k]->Check有作正()) return true;
  return false;
}

// ---- TKob

TKob::TKob(TCalen &c, KType aK) {
  K = aK;
  Index = static_cast<int8_t>(KTypeHelper::GetIndex(aK));
  // HSection has to be set before the next two lines, which derive the period count and the tally
  // from it.
  HSection = c.FKArray_HSection[aK];
  NOH = static_cast<uint8_t>(HSection.CalcLength());
  作息SUM = c.FDH作息表.SumOfHSection(HSection);
  Enter(c.FArrayKobs[aK], this);
  TCalShapeW::CreateArray<TWKob *>(c.FNUM_W, ArrayWKobs);
  TCalShapeD::CreateArray<TDKob *>(c.FNUM_D, ArrayDKobs);
  TCalShapeWD::CreateArray<TWDKob *>(c.FNUM_W, c.FNUM_D, ArrayWDKobs);
}

void TKob::BuildItems(TCalen &c) {
  // Built for each half-day without a check, so the constructors that look up a Kob later can
  // dereference it.
  for (KType k : AllKTypes) new TKob(c, k);
}

void TKob::ClearItems(TCalen &c) noexcept { FreeCalTable(c.FArrayKobs); }

// ---- TQob

namespace {
// Shared by the constructor, which passes the calendar being built, and GetTimapDH, which passes
// the current one, so both pick cells by the same rule.
TTimapDH TimapOfQ(const TCalen &c, QType q) {
  return TTimapDH::CreateOfQ(c.NUM_D(), c.NUM_H(), c.SArray_HSection(), c.DAP正补表(), q);
}
}  // namespace

TQob::TQob(TCalen &c, QType aQ) {
  Index = static_cast<int8_t>(QTypeHelper::GetIndex(aQ));
  Q = aQ;
  作息SUM = c.FDH作息表.SumOfTimapDH(TimapOfQ(c, aQ));
  Enter(c.FArrayQobs[aQ], this);
  TCalShapeDS::CreateArray<TDStage *>(c.FNUM_D, ArrayDStages);
  TCalShapeW::CreateArray<TWQob *>(c.FNUM_W, ArrayWQobs);
  TCalShapeD::CreateArray<TDQob *>(c.FNUM_D, ArrayDQobs);
  TCalShapeWD::CreateArray<TWDQob *>(c.FNUM_W, c.FNUM_D, ArrayWDQobs);
  // These lists are owned by the item and start out empty. For the other kinds the pointers stay
  // nil, so test the pointer or the kind before dereferencing.
  if (aQ == QType::正 || aQ == QType::补) {
    for (auto &list : GH12Array_DHours) list = std::make_unique<std::vector<TDHour *>>();
    for (auto &list : APArray_DHours) list = std::make_unique<std::vector<TDHour *>>();
  }
}

void TQob::BuildItems(TCalen &c) {
  // A kind that is not checked leaves its slot nil; ClearItems copes because deleting nil does
  // nothing.
  for (QType q : AllQTypes)
    if (c.FQArray_Checked[q]) new TQob(c, q);
}

void TQob::ClearItems(TCalen &c) noexcept { FreeCalTable(c.FArrayQobs); }

TTimapDH TQob::GetTimapDH() const { return TimapOfQ(CurrentCalen(u"TQob.GetTimapDH"_s), Q); }

// ---- TStage

TStage::TStage(TCalen &c, SType aS) {
  S = aS;
  Index = static_cast<int8_t>(Ord(aS));
  HSection = c.FSArray_HSection[aS];
  NOH = static_cast<uint8_t>(HSection.CalcLength());
  Kob = c.FArrayKobs[STypeHelper::GetK(aS)];
  作息SUM = c.FDH作息表.SumOfHSection(HSection);
  Enter(c.FArrayStages[aS], this);
  // The half-day gets the stage twice: by stage type, where an unbuilt stage stays nil, and in a
  // list that holds built stages only, in build order.
  Enter(Kob->ArrayStages[aS], this);
  Enter(Kob->Stages, this);
  TCalShapeW::CreateArray<TWStage *>(c.FNUM_W, ArrayWStages);
  TCalShapeD::CreateArray<TDStage *>(c.FNUM_D, ArrayDStages);
  TCalShapeWD::CreateArray<TWDStage *>(c.FNUM_W, c.FNUM_D, ArrayWDStages);
}

void TStage::BuildItems(TCalen &c) {
  for (SType s : AllSTypes)
    if (c.FSArray_Checked[s]) new TStage(c, s);
}

void TStage::ClearItems(TCalen &c) noexcept { FreeCalTable(c.FArrayStages); }

// ---- TJian

TJian::TJian(TCalen &c, int j) {
  Index = static_cast<int8_t>(j);
  Kind = c.FJArray_JianKind[j];
  // Hour前 and Hour后 stay nil here; the THour constructor fills them in once the periods are built.
  Enter(c.FArrayJians[j], this);
  // Lunch and evening gaps each have a single slot, so a second gap of that kind would replace the
  // first, while big gaps collect in a list. A plain gap is reachable only through the table.
  switch (Kind) {
    case TJianKind::jk午间: Enter(c.FJian午间, this); break;
    case TJianKind::jk晚间: Enter(c.FJian晚间, this); break;
    case TJianKind::jk大间: Enter(c.FJians大间, this); break;
    case TJianKind::jk无间: break;
  }
  TCalShapeW::CreateArray<TWJian *>(c.FNUM_W, ArrayWJians);
  TCalShapeD::CreateArray<TDJian *>(c.FNUM_D, ArrayDJians);
  TCalShapeWD::CreateArray<TWDJian *>(c.FNUM_W, c.FNUM_D, ArrayWDJians);
}

void TJian::BuildItems(TCalen &c) {
  for (int j = 0; j < c.FNUM_J; ++j) new TJian(c, j);
}

void TJian::ClearItems(TCalen &c) noexcept { FreeCalTable(c.FArrayJians); }

TWDJian *TJian::WDItem(int w, int d) const {
  // The week is tested first because the day test indexes row w. An entry within bounds is still
  // nil if its product has not been built.
  if (!ArrayWDJians.InBounds(w) || !ArrayWDJians[w].InBounds(d)) ZoRaise(u"TJian.WDItem"_s);
  return ArrayWDJians[w][d];
}

// ---- TSegment

TSegment::TSegment(TCalen &c, int seg) {
  Index = static_cast<int8_t>(seg);
  HSection = c.FSEGArray_HSection[seg];
  NOH = static_cast<uint8_t>(HSection.CalcLength());
  Kob = c.FArrayKobs[c.FSEGArray_K[seg]];
  作息SUM = c.FDH作息表.SumOfHSection(HSection);
  Enter(c.FArraySegments[seg], this);
  Enter(Kob->Segments, this);
  TCalShapeW::CreateArray<TWSegment *>(c.FNUM_W, ArrayWSegments);
  TCalShapeD::CreateArray<TDSegment *>(c.FNUM_D, ArrayDSegments);
  TCalShapeWD::CreateArray<TWDSegment *>(c.FNUM_W, c.FNUM_D, ArrayWDSegments);
}

void TSegment::BuildItems(TCalen &c) {
  for (int seg = 0; seg < c.FNUM_SEG; ++seg) new TSegment(c, seg);
}

void TSegment::ClearItems(TCalen &c) noexcept { FreeCalTable(c.FArraySegments); }

// ---- TSegmenta

TSegmenta::TSegmenta(TCalen &c, int sega) {
  Index = static_cast<int8_t>(sega);
  Stage = c.FArrayStages[c.FSEGAArray_S[sega]];
  Segment = c.FArraySegments[c.FSEGAArray_SEG[sega]];
  HSection = c.FSEGAArray_HSection[sega];
  NOH = static_cast<uint8_t>(HSection.CalcLength());
  // Taken from the segment rather than looked up again, so a segmenta and its segment share one
  // half-day.
  Kob = Segment->Kob;
  作息SUM = c.FDH作息表.SumOfHSection(HSection);
  Enter(c.FArraySegmentas[sega], this);
  Enter(Kob->Segmentas, this);
  Enter(Stage->Segmentas, this);
  // One slot per stage within a segment: a second segmenta with the same pair would overwrite the
  // first.
  Enter(Segment->ArraySegmentas[Stage->S], this);
  TCalShapeW::CreateArray<TWSegmenta *>(c.FNUM_W, ArrayWSegmentas);
  TCalShapeD::CreateArray<TDSegmenta *>(c.FNUM_D, ArrayDSegmentas);
  TCalShapeWD::CreateArray<TWDSegmenta *>(c.FNUM_W, c.FNUM_D, ArrayWDSegmentas);
}

void TSegmenta::BuildItems(TCalen &c) {
  for (int sega = 0; sega < c.FNUM_SEGA; ++sega) new TSegmenta(c, sega);
}

// The destructors reach back into the half-day, stage and segment they entered, so those must
// still be alive when this runs.
void TSegmenta::ClearItems(TCalen &c) noexcept { FreeCalTable(c.FArraySegmentas); }

// ---- THour

THour::THour(TCalen &c, int h) {
  Index = static_cast<int8_t>(h);
  Kob = c.FArrayKobs[c.FHArray_K[h]];
  Stage = c.FArrayStages[c.FHArray_S[h]];
  // Counted from 0: period 5 in a stage that starts at 4 gets 1.
  IndexInStage = static_cast<int8_t>(h - Stage->HSection.Start);
  // Gap j lies between periods j and j + 1. In a day of 8, period 3 has gap 2 before it and gap 3
  // after it; period 0 has none before and period 7 none after.
  if (h > 0) Jian前 = c.FArrayJians[h - 1];
  if (h + 1 < c.FNUM_H) Jian后 = c.FArrayJians[h];
  Segment = c.FArraySegments[c.FHArray_SEG[h]];
  Segmenta = c.FArraySegmentas[c.FHArray_SEGA[h]];
  const auto hi = static_cast<int8_t>(h);
  // List 2 counts only for periods that are also in list 1. With list 1 = 1,2,3 and list 2 = 2,
  // period 2 gets GH 2, period 1 gets 1 and period 5 gets 0.
  if (c.FGH12Array_Indexs[1].Contains(hi)) GH = c.FGH12Array_Indexs[2].Contains(hi) ? 2 : 1;
  师同嫌 = c.FHIndexs师同嫌.Contains(hi);
  作息SUM = c.FDH作息表.SumOfH(h);

  Enter(c.FArrayHours[h], this);
  Enter(Kob->Hours, this);
  Enter(Stage->Hours, this);
  // The sides swap: this period comes after the gap before it, and before the gap after it.
  // GetNext and GetPrior walk these links.
  if (Jian前) Enter(Jian前->Hour后, this);
  if (Jian后) Enter(Jian后->Hour前, this);
  Enter(Segment->Hours, this);
  Enter(Segmenta->Hours, this);
  // A period with GH 2 goes into both lists, so list 1 holds the periods of either grade.
  if (GH >= 1) Enter(c.FGH12Array_Hours[1], this);
  if (GH == 2) Enter(c.FGH12Array_Hours[2], this);
  if (师同嫌) Enter(c.FHours师同嫌, this);

  TCalShapeW::CreateArray<TWHour *>(c.FNUM_W, ArrayWHours);
  TCalShapeD::CreateArray<TDHour *>(c.FNUM_D, ArrayDHours);
  TCalShapeWD::CreateArray<TWDHour *>(c.FNUM_W, c.FNUM_D, ArrayWDHours);
}

void THour::BuildItems(TCalen &c) {
  // Ascending order keeps the Hours lists of half-days, stages and segments in period order.
  for (int h = 0; h < c.FNUM_H; ++h) new THour(c, h);
}

void THour::ClearItems(TCalen &c) noexcept { FreeCalTable(c.FArrayHours); }

THour *THour::GetItem(int vIndex) {
  const TCalen &c = CurrentCalen(u"THour.GetItem"_s);
  if (!c.ArrayHours().InBounds(vIndex)) ZoRaise(u"THour.GetItem"_s);
  return c.ArrayHours()[vIndex];
}

// Goes through the gap, so while periods are being built it gives nil until the next one has
// entered itself.
THour *THour::GetNext() const { return Jian后 ? Jian后->Hour后 : nullptr; }

THour *THour::GetPrior() const { return Jian前 ? Jian前->Hour前 : nullptr; }

bool THour::Check是否绘制后隔线(uint32_t &aColor) const {
  // No gap after means the last period, which still gets a line, in colour 0.
  if (!Jian后) {
    aColor = 0;
    return true;
  }
  switch (Jian后->Kind) {
    case TJianKind::jk午间:
    // In 0xBBGGRR order 255 fills just the low byte, which is red.
    case TJianKind::jk晚间: aColor = 255; return true;
    case TJianKind::jk大间: aColor = 0xFF00FF; return true;
    case TJianKind::jk无间: break;
  }
  // A plain gap ends here with aColor untouched, so callers may read the colour only after true.
  return false;
}
