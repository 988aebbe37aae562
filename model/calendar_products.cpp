/*
 * Builds, links and frees the product items of a calendar: weeks, days and week-days crossed with
 * half-days, kinds, stages, gaps, segments, segmentas and periods. Each BuildItems walks the
 * coordinates and drops the pointer from new, because the constructor enters the item in the
 * calendar's table, which ClearItems later hands to FreeCalTable. Constructors read finished items
 * from those tables, so order matters: base items, then week and day products, then week-day
 * products. Within a family, half-days and kinds precede stages, stages and segments precede
 * segmentas, and periods come last. Static lookups read the current calendar and raise when out of
 * range.
 */
#include "model/calendar_products.h"

#include "common/enum_helpers.h"
#include "common/zo_fault.h"

using namespace Qt::StringLiterals;

// Every constructor: links to its base items, links to lower products, tally, entries
// in the tables of the calendar and of every item whose coordinates are part of its own,
// entries in its containers, break entries, then sizing of its own tables.

// ---- week products

TWDay::TWDay(TCalen &c, int w, int d) {
  Week = c.FArrayWeeks[w];
  Day = c.FArrayDays[d];
  // Each table leaves out the coordinate its owner already fixes: the calendar files the item
  // under [w][d], the week under [d] and the day under [w]. The same pattern holds for all items
  // below, so a new coordinate or owner needs its own Enter line.
  Enter(c.FArrayWDays[w][d], this);
  Enter(Week->ArrayWDays[d], this);
  Enter(Day->ArrayWDays[w], this);
  // These tables only get their size here; the week-day constructors further down fill them, so
  // this item must exist before any of those run.
  TCalShapeSEG::CreateArray<TWDSegment *>(c.FNUM_SEG, ArrayWDSegments);
  TCalShapeSEGA::CreateArray<TWDSegmenta *>(c.FNUM_SEGA, ArrayWDSegmentas);
  TCalShapeH::CreateArray<TWDHour *>(c.FNUM_H, ArrayWDHours);
  TCalShapeJ::CreateArray<TWDJian *>(c.FNUM_J, ArrayWDJians);
}

void TWDay::BuildItems(TCalen &c) {
  for (int w = 0; w < c.FNUM_W; ++w)
    for (int d = 0; d < c.FNUM_D; ++d) new TWDay(c, w, d);
}

// Only the calendar's table is passed for freeing. The entries in Week and Day point to the same
// objects, so freeing through them too would free each item twice.
void TWDay::ClearItems(TCalen &c) noexcept { FreeCalTable(c.FArrayWDays); }

TWDay *TWDay::Get(int w, int d) {
  const TCalen &c = CurrentCalen(u"TWDay.Get"_s);
  // The week is tested before the day because the row [w] must exist before it can be asked for
  // its own bounds.
  if (!c.ArrayWDays().InBounds(w) || !c.ArrayWDays()[w].InBounds(d)) ZoRaise(u"TWDay.Get"_s);
  return c.ArrayWDays()[w][d];
}

TWKob::TWKob(TCalen &c, int w, KType K) {
  Week = c.FArrayWeeks[w];
  Kob = c.FArrayKobs[K];
  Enter(c.FArrayWKobs[w][K], this);
  Enter(Week->ArrayWKobs[K], this);
  Enter(Kob->ArrayWKobs[w], this);
  TCalShapeD::CreateArray<TWDKob *>(c.FNUM_D, ArrayWDKobs);
}

// Both half-days are built for each week without a condition; stages, segments and periods take
// their WKob from this table without a null test.
void TWKob::BuildItems(TCalen &c) {
  for (int w = 0; w < c.FNUM_W; ++w)
    for (KType k : AllKTypes) new TWKob(c, w, k);
}

void TWKob::ClearItems(TCalen &c) noexcept { FreeCalTable(c.FArrayWKobs); }

TWQob::TWQob(TCalen &c, int w, QType Q) {
  Week = c.FArrayWeeks[w];
  Qob = c.FArrayQobs[Q];
  Enter(c.FArrayWQobs[w][Q], this);
  Enter(Week->ArrayWQobs[Q], this);
  Enter(Qob->ArrayWQobs[w], this);
  // A kind can cover several stages of one day, so this table is shaped by day and stage, while
  // the kind's own week-day items need only the day.
  TCalShapeDS::CreateArray<TWDStage *>(c.FNUM_D, ArrayWDStages);
  TCalShapeD::CreateArray<TWDQob *>(c.FNUM_D, ArrayWDQobs);
}

// Kinds without a base item are skipped, which leaves null slots in the week's table. The
// constructor itself uses Qob unchecked, so this test must stay in front of it.
void TWQob::BuildItems(TCalen &c) {
  for (int w = 0; w < c.FNUM_W; ++w)
    for (QType q : AllQTypes)
      if (c.FArrayQobs[q]) new TWQob(c, w, q);
}

void TWQob::ClearItems(TCalen &c) noexcept { FreeCalTable(c.FArrayWQobs); }

TWStage::TWStage(TCalen &c, int w, SType S) {
  Week = c.FArrayWeeks[w];
  Stage = c.FArrayStages[S];
  // The half-day follows from the stage, so the WKob items must already be built for this week.
  WKob = c.FArrayWKobs[w][STypeHelper::GetK(S)];
  Enter(c.FArrayWStages[w][S], this);
  Enter(Week->ArrayWStages[S], this);
  Enter(Stage->ArrayWStages[w], this);
  // The half-day keeps its stages twice: in a list to walk through and in a table to look up by
  // stage.
  Enter(WKob->WStages, this);
  Enter(WKob->ArrayWStages[S], this);
  TCalShapeD::CreateArray<TWDStage *>(c.FNUM_D, ArrayWDStages);
}

// A stage without a base item gets no week item, and its slot stays empty.
void TWStage::BuildItems(TCalen &c) {
  for (int w = 0; w < c.FNUM_W; ++w)
    for (SType s : AllSTypes)
      if (c.FArrayStages[s]) new TWStage(c, w, s);
}

void TWStage::ClearItems(TCalen &c) noexcept { FreeCalTable(c.FArrayWStages); }

TWJian::TWJian(TCalen &c, int w, int j) {
  Week = c.FArrayWeeks[w];
  Jian = c.FArrayJians[j];
  Enter(c.FArrayWJians[w][j], this);
  Enter(Week->ArrayWJians[j], this);
  Enter(Jian->ArrayWJians[w], this);
  // Named gaps get a direct entry in the week besides their place by index; a 无间 gap can be
  // reached by index only.
  switch (Jian->Kind) {
    case TJianKind::jk午间: Enter(Week->WJian午间, this); break;
    case TJianKind::jk晚间: Enter(Week->WJian晚间, this); break;
    case TJianKind::jk大间: Enter(Week->WJians大间, this); break;
    case TJianKind::jk无间: break;
  }
  TCalShapeD::CreateArray<TWDJian *>(c.FNUM_D, ArrayWDJians);
}

void TWJian::BuildItems(TCalen &c) {
  for (int w = 0; w < c.FNUM_W; ++w)
    for (int j = 0; j < c.FNUM_J; ++j) new TWJian(c, w, j);
}

void TWJian::ClearItems(TCalen &c) noexcept { FreeCalTable(c.FArrayWJians); }

TWSegment::TWSegment(TCalen &c, int w, int seg) {
  Week = c.FArrayWeeks[w];
  Segment = c.FArraySegments[seg];
  // A segment belongs to a single half-day, so the half-day is taken from the segment and not from
  // a parameter.
  WKob = c.FArrayWKobs[w][Segment->Kob->K];
  Enter(c.FArrayWSegments[w][seg], this);
  Enter(Week->ArrayWSegments[seg], this);
  Enter(Segment->ArrayWSegments[w], this);
  Enter(WKob->WSegments, this);
  TCalShapeD::CreateArray<TWDSegment *>(c.FNUM_D, ArrayWDSegments);
}

void TWSegment::BuildItems(TCalen &c) {
  for (int w = 0; w < c.FNUM_W; ++w)
    for (int seg = 0; seg < c.FNUM_SEG; ++seg) new TWSegment(c, w, seg);
}

void TWSegment::ClearItems(TCalen &c) noexcept { FreeCalTable(c.FArrayWSegments); }

TWSegmenta::TWSegmenta(TCalen &c, int w, int sega) {
  Week = c.FArrayWeeks[w];
  Segmenta = c.FArraySegmentas[sega];
  WStage = c.FArrayWStages[w][Segmenta->Stage->S];
  // The half-day is taken from the week stage, so both links agree by construction. It also means
  // the stage items must be built before the segmentas.
  WKob = WStage->WKob;
  WSegment = c.FArrayWSegments[w][Segmenta->Segment->Index];
  Enter(c.FArrayWSegmentas[w][sega], this);
  Enter(Week->ArrayWSegmentas[sega], this);
  Enter(Segmenta->ArrayWSegmentas[w], this);
  Enter(WStage->WSegmentas, this);
  Enter(WKob->WSegmentas, this);
  // Within its segment a segmenta is filed by stage, not by its own index.
  Enter(WSegment->ArrayWSegmentas[Segmenta->Stage->S], this);
  TCalShapeD::CreateArray<TWDSegmenta *>(c.FNUM_D, ArrayWDSegmentas);
}

void TWSegmenta::BuildItems(TCalen &c) {
  for (int w = 0; w < c.FNUM_W; ++w)
    for (int sega = 0; sega < c.FNUM_SEGA; ++sega) new TWSegmenta(c, w, sega);
}

void TWSegmenta::ClearItems(TCalen &c) noexcept { FreeCalTable(c.FArrayWSegmentas); }

TWHour::TWHour(TCalen &c, int w, int h) {
  Week = c.FArrayWeeks[w];
  Hour = c.FArrayHours[h];
  WKob = c.FArrayWKobs[w][Hour->Kob->K];
  WStage = c.FArrayWStages[w][Hour->Stage->S];
  // Gap j lies between periods j and j + 1, so period 3 has gap 2 before it and gap 3 behind it.
  // The tests on the base period's links keep h - 1 from being used where no gap comes before.
  if (Hour->Jian前) WJian前 = c.FArrayWJians[w][h - 1];
  if (Hour->Jian后) WJian后 = c.FArrayWJians[w][h];
  WSegment = c.FArrayWSegments[w][Hour->Segment->Index];
  WSegmenta = c.FArrayWSegmentas[w][Hour->Segmenta->Index];
  Enter(c.FArrayWHours[w][h], this);
  Enter(Week->ArrayWHours[h], this);
  Enter(Hour->ArrayWHours[w], this);
  Enter(WKob->WHours, this);
  Enter(WStage->WHours, this);
  Enter(WSegment->WHours, this);
  Enter(WSegmenta->WHours, this);
  // Seen from the gap, the sides swap: this period is the later neighbour of the gap before it and
  // the earlier neighbour of the gap behind it.
  if (WJian前) Enter(WJian前->WHour后, this);
  if (WJian后) Enter(WJian后->WHour前, this);
  TCalShapeD::CreateArray<TWDHour *>(c.FNUM_D, ArrayWDHours);
}

void TWHour::BuildItems(TCalen &c) {
  for (int w = 0; w < c.FNUM_W; ++w)
    for (int h = 0; h < c.FNUM_H; ++h) new TWHour(c, w, h);
}

void TWHour::ClearItems(TCalen &c) noexcept { FreeCalTable(c.FArrayWHours); }

// The offset may be negative. It stays within the same week's row of periods and raises past
// either end instead of wrapping round.
TWHour *TWHour::GetNeighbor(int hOffset) const {
  const int h = Hour->Index + hOffset;
  if (!Week->ArrayWHours.InBounds(h)) ZoRaise(u"TWHour.GetNeighbor"_s);
  return Week->ArrayWHours[h];
}

// ---- day products

TDKob::TDKob(TCalen &c, int d, KType K) {
  Day = c.FArrayDays[d];
  Kob = c.FArrayKobs[K];
  // The tally covers this day's cells over the half-day's range of periods; it is taken once at
  // construction and not refreshed here.
  作息SUM = c.FDH作息表.SumOfD(d, Kob->HSection);
  Enter(c.FArrayDKobs[d][K], this);
  Enter(Day->ArrayDKobs[K], this);
  Enter(Kob->ArrayDKobs[d], this);
  TCalShapeW::CreateArray<TWDKob *>(c.FNUM_W, ArrayWDKobs);
}

void TDKob::BuildItems(TCalen &c) {
  for (int d = 0; d < c.FNUM_D; ++d)
    for (KType k : AllKTypes) new TDKob(c, d, k);
}

void TDKob::ClearItems(TCalen &c) noexcept { FreeCalTable(c.FArrayDKobs); }

// Only the summary value 息All counts as no work; any other value makes this true.
bool TDKob::Check有作() const { return 作息SUM.作息X != T作息X::息All; }

// The answer rests on one stage alone: A for 上 and P for 下. The kinds of the M and N stages play
// no part.
bool TDKob::CheckQ正() const {
  return Day->APA正补[Kob->K == KType::上 ? SType::A : SType::P] == QType::正;
}

TDQob::TDQob(TCalen &c, int d, QType Q) {
  Day = c.FArrayDays[d];
  Qob = c.FArrayQobs[Q];
  // The range comes from the table by day and kind, since the same kind can cover different
  // periods on different days; the length and the tally below both follow from it.
  HSection = c.FDAQArray_HSection[d][Q];
  NOH = static_cast<int8_t>(HSection.CalcLength());
  作息SUM = c.FDH作息表.SumOfD(d, HSection);
  Enter(c.FArrayDQobs[d][Q], this);
  Enter(Day->ArrayDQobs[Q], this);
  Enter(Qob->ArrayDQobs[d], this);
  TCalShapeW::CreateArray<TWDQob *>(c.FNUM_W, ArrayWDQobs);
}

// Two conditions must hold: the day is marked as having the kind, and the kind has a base item.
// Otherwise the slot stays null, and TDStage and TWDQob::BuildItems both test for that.
void TDQob::BuildItems(TCalen &c) {
  for (int d = 0; d < c.FNUM_D; ++d)
    for (QType q : AllQTypes)
      if (c.FDAQArray_Checked[d][q] && c.FArrayQobs[q]) new TDQob(c, d, q);
}

void TDQob::ClearItems(TCalen &c) noexcept { FreeCalTable(c.FArrayDQobs); }

TDStage::TDStage(TCalen &c, int d, SType S) {
  Day = c.FArrayDays[d];
  Stage = c.FArrayStages[S];
  // The kind of a stage is looked up by day, so one stage can have different kinds on different
  // days.
  Qob = c.FArrayQobs[c.FDASArray_Q[d][S]];
  DKob = c.FArrayDKobs[d][STypeHelper::GetK(S)];
  // DQob is looked up only when Qob exists, so the one test that follows covers a missing kind and
  // a kind this day lacks. It stands before the first Enter, so a refused stage is not left behind
  // in any table.
  if (Qob) DQob = c.FArrayDQobs[d][Qob->Q];
  // The timing record gives every stage with periods a kind the day has.
  if (!DQob) ZoRaise(u"TDStage.Create"_s);
  作息SUM = c.FDH作息表.SumOfD(d, Stage->HSection);
  Enter(c.FArrayDStages[d][S], this);
  Enter(Day->ArrayDStages[S], this);
  Enter(Stage->ArrayDStages[d], this);
  Enter(Qob->DStages, this);
  Enter(DKob->DStages, this);
  Enter(DQob->DStages, this);
  // The kind spans many days, so its table needs day and stage. The half-day and the day's kind
  // already fix the day and need the stage only.
  Enter(Qob->ArrayDStages[d][S], this);
  Enter(DKob->ArrayDStages[S], this);
  Enter(DQob->ArrayDStages[S], this);
  TCalShapeW::CreateArray<TWDStage *>(c.FNUM_W, ArrayWDStages);
}

void TDStage::BuildItems(TCalen &c) {
  for (int d = 0; d < c.FNUM_D; ++d)
    for (SType s : AllSTypes)
      if (c.FArrayStages[s]) new TDStage(c, d, s);
}

void TDStage::ClearItems(TCalen &c) noexcept { FreeCalTable(c.FArrayDStages); }

TDJian::TDJian(TCalen &c, int d, int j) {
  Day = c.FArrayDays[d];
  Jian = c.FArrayJians[j];
  Enter(c.FArrayDJians[d][j], this);
  Enter(Day->ArrayDJians[j], this);
  Enter(Jian->ArrayDJians[d], this);
  // Same sorting as in TWJian, but into the entries of the day.
  switch (Jian->Kind) {
    case TJianKind::jk午间: Enter(Day->DJian午间, this); break;
    case TJianKind::jk晚间: Enter(Day->DJian晚间, this); break;
    case TJianKind::jk大间: Enter(Day->DJians大间, this); break;
    case TJianKind::jk无间: break;
  }
  TCalShapeW::CreateArray<TWDJian *>(c.FNUM_W, ArrayWDJians);
}

void TDJian::BuildItems(TCalen &c) {
  for (int d = 0; d < c.FNUM_D; ++d)
    for (int j = 0; j < c.FNUM_J; ++j) new TDJian(c, d, j);
}

void TDJian::ClearItems(TCalen &c) noexcept { FreeCalTable(c.FArrayDJians); }

// The two neighbours are entered by the TDHour constructors, so before those have run the answer
// is false. Both periods must exist and both must be working ones.
bool TDJian::前后课时皆Work() const {
  return DHour前 && DHour后 && DHour前->Work() && DHour后->Work();
}

TDSegment::TDSegment(TCalen &c, int d, int seg) {
  Day = c.FArrayDays[d];
  Segment = c.FArraySegments[seg];
  DKob = c.FArrayDKobs[d][Segment->Kob->K];
  // The tally is taken over the segment's own range, so segments of one half-day can differ on the
  // same day.
  作息SUM = c.FDH作息表.SumOfD(d, Segment->HSection);
  Enter(c.FArrayDSegments[d][seg], this);
  Enter(Day->ArrayDSegments[seg], this);
  Enter(Segment->ArrayDSegments[d], this);
  Enter(DKob->DSegments, this);
  TCalShapeW::CreateArray<TWDSegment *>(c.FNUM_W, ArrayWDSegments);
}

void TDSegment::BuildItems(TCalen &c) {
  for (int d = 0; d < c.FNUM_D; ++d)
    for (int seg = 0; seg < c.FNUM_SEG; ++seg) new TDSegment(c, d, seg);
}

void TDSegment::ClearItems(TCalen &c) noexcept { FreeCalTable(c.FArrayDSegments); }

TDSegmenta::TDSegmenta(TCalen &c, int d, int sega) {
  Day = c.FArrayDays[d];
  Segmenta = c.FArraySegmentas[sega];
  DStage = c.FArrayDStages[d][Segmenta->Stage->S];
  // Kind, half-day and day kind are copied from the day stage. Its constructor has already refused
  // a missing kind, so they are used below without null tests.
  Qob = DStage->Qob;
  DKob = DStage->DKob;
  DQob = DStage->DQob;
  DSegment = c.FArrayDSegments[d][Segmenta->Segment->Index];
  作息SUM = c.FDH作息表.SumOfD(d, Segmenta->HSection);
  Enter(c.FArrayDSegmentas[d][sega], this);
  Enter(Day->ArrayDSegmentas[sega], this);
  Enter(Segmenta->ArrayDSegmentas[d], this);
  Enter(DStage->DSegmentas, this);
  Enter(Qob->DSegmentas, this);
  Enter(DKob->DSegmentas, this);
  Enter(DQob->DSegmentas, this);
  // As with the week items, the segment files its segmentas by stage.
  Enter(DSegment->ArrayDSegmenta[Segmenta->Stage->S], this);
  TCalShapeW::CreateArray<TWDSegmenta *>(c.FNUM_W, ArrayWDSegmentas);
}

void TDSegmenta::BuildItems(TCalen &c) {
  for (int d = 0; d < c.FNUM_D; ++d)
    for (int sega = 0; sega < c.FNUM_SEGA; ++sega) new TDSegmenta(c, d, sega);
}

void TDSegmenta::ClearItems(TCalen &c) noexcept { FreeCalTable(c.FArrayDSegmentas); }

TDHour::TDHour(TCalen &c, int d, int h) {
  Day = c.FArrayDays[d];
  Hour = c.FArrayHours[h];
  // The period's kind comes from the table by day and period, while DQob below is taken from the
  // day stage.
  Qob = c.FArrayQobs[c.FDAHArray_Q[d][h]];
  DKob = c.FArrayDKobs[d][Hour->Kob->K];
  DStage = c.FArrayDStages[d][Hour->Stage->S];
  DQob = DStage->DQob;
  if (Hour->Jian前) DJian前 = c.FArrayDJians[d][h - 1];
  if (Hour->Jian后) DJian后 = c.FArrayDJians[d][h];
  DSegment = c.FArrayDSegments[d][Hour->Segment->Index];
  DSegmenta = c.FArrayDSegmentas[d][Hour->Segmenta->Index];
  // Day 2, period 5 gives "D2H5", both numbers zero-based: the form that TDHour::CheckCodeSyntax
  // reads.
  Code = u"D"_s + QString::number(d) + u"H"_s + QString::number(h);
  作息 = c.FDH作息表.At(d, h);

  Enter(c.FArrayDHours[d][h], this);
  Enter(Day->ArrayDHours[h], this);
  Enter(Hour->ArrayDHours[d], this);
  // A period goes into exactly one of the two lists, so together they hold every cell of the day
  // and period grid once.
  Enter(Work() ? c.FWorkDHours : c.FRestDHours, this);
  Enter(Qob->DHours, this);
  // Good periods lie in the morning and afternoon, whose kinds keep these lists.
  if (Hour->GH >= 1 && Qob->GH12Array_DHours[1]) Enter(*Qob->GH12Array_DHours[1], this);
  // A period with GH 2 passes both tests and stands in list 1 as well as list 2; one with GH 1
  // stands in list 1 only.
  if (Hour->GH == 2 && Qob->GH12Array_DHours[2]) Enter(*Qob->GH12Array_DHours[2], this);
  const SType s = Hour->Stage->S;
  // The stage is tested first, so the array is indexed with A or P only; periods of the M and N
  // stages are left out of these lists.
  if ((s == SType::A || s == SType::P) && Qob->APArray_DHours[s]) Enter(*Qob->APArray_DHours[s], this);
  Enter(DKob->DHours, this);
  Enter(DQob->DHours, this);
  Enter(DStage->DHours, this);
  Enter(DSegment->DHours, this);
  Enter(DSegmenta->DHours, this);
  // Filling the gaps from here is what gives TDJian its neighbours, so the gap items must be built
  // before the periods.
  if (DJian前) Enter(DJian前->DHour后, this);
  if (DJian后) Enter(DJian后->DHour前, this);
  TCalShapeW::CreateArray<TWDHour *>(c.FNUM_W, ArrayWDHours);
}

void TDHour::BuildItems(TCalen &c) {
  for (int d = 0; d < c.FNUM_D; ++d)
    for (int h = 0; h < c.FNUM_H; ++h) new TDHour(c, d, h);
}

void TDHour::ClearItems(TCalen &c) noexcept { FreeCalTable(c.FArrayDHours); }

// Shared lookup of the functions below. The caller's name is passed through, so the fault names
// the routine that was asked and not this helper.
TDHour *TDHour::At(int d, int h, const QString &routine) {
  const TCalen &c = CurrentCalen(routine);
  if (!c.ArrayDHours().InBounds(d) || !c.ArrayDHours()[d].InBounds(h)) ZoRaise(routine);
  return c.ArrayDHours()[d][h];
}

TDHour *TDHour::GetItem(int d, int h) { return At(d, h, u"TDHour.GetItem"_s); }

TDH TDHour::GetDH() const { return TDH::Create(Day->Index, Hour->Index); }

// The difference is this minus Another, day and period apart, and either part may be negative. Day
// 3 period 5 minus day 1 period 2 gives (2, 3).
TDH TDHour::GetDiff_SubtractAnother(const TDHour *Another) const {
  return TDH::Create(Day->Index - Another->Day->Index, Hour->Index - Another->Hour->Index);
}

// Undoes the function above: day 3 period 5 less the difference (2, 3) leads back to day 1 period
// 2. A result outside the calendar raises.
TDHour *TDHour::GetAnother_SubtractDiff(TDH Diff) const {
  return At(Day->Index - Diff.d, Hour->Index - Diff.h, u"TDHour.GetAnother_SubtractDiff"_s);
}

// Moves within the same day only: one step past the last period raises and does not lead into the
// next day.
TDHour *TDHour::GetAnotherByDiff(int HourDiff) const {
  return At(Day->Index, Hour->Index + HourDiff, u"TDHour.GetAnotherByDiff"_s);
}

// Computes the same target as GetAnotherByDiff; just the routine name in the fault differs.
TDHour *TDHour::GetAnother_AddHourDiff(int HourDiff) const {
  return At(Day->Index, Hour->Index + HourDiff, u"TDHour.GetAnother_AddHourDiff"_s);
}

TDHour *TDHour::GetAnother_SubtractHourDiff(int HourDiff) const {
  return At(Day->Index, Hour->Index - HourDiff, u"TDHour.GetAnother_SubtractHourDiff"_s);
}

// ---- week-day products

TWDKob::TWDKob(TCalen &c, int w, int d, KType K) {
  Week = c.FArrayWeeks[w];
  Day = c.FArrayDays[d];
  Kob = c.FArrayKobs[K];
  WDay = c.FArrayWDays[w][d];
  WKob = c.FArrayWKobs[w][K];
  DKob = c.FArrayDKobs[d][K];
  // Seven entries for three coordinates: the calendar holds the item under all three, the three
  // base items under the other two, and the three lower products under the one they lack.
  Enter(c.FArrayWDKobs[w][d][K], this);
  Enter(Week->ArrayWDKobs[d][K], this);
  Enter(Day->ArrayWDKobs[w][K], this);
  Enter(Kob->ArrayWDKobs[w][d], this);
  Enter(WDay->ArrayWDKobs[K], this);
  Enter(WKob->ArrayWDKobs[d], this);
  Enter(DKob->ArrayWDKobs[w], this);
}

void TWDKob::BuildItems(TCalen &c) {
  for (int w = 0; w < c.FNUM_W; ++w)
    for (int d = 0; d < c.FNUM_D; ++d)
      for (KType k : AllKTypes) new TWDKob(c, w, d, k);
}

void TWDKob::ClearItems(TCalen &c) noexcept { FreeCalTable(c.FArrayWDKobs); }

TWDKob *TWDKob::Get(int w, int d, KType k) {
  const TCalen &c = CurrentCalen(u"TWDKob.Get"_s);
  const auto &t = c.ArrayWDKobs();
  // The half-day type has two values, so an ordinal above 1 is refused before it can index the
  // table. The tests run from left to right, each relying on the one before it.
  if (!t.InBounds(w) || !t[w].InBounds(d) || Ord(k) > 1) ZoRaise(u"TWDKob.Get"_s);
  return t[w][d][k];
}

TWDQob::TWDQob(TCalen &c, int w, int d, QType Q) {
  Week = c.FArrayWeeks[w];
  Day = c.FArrayDays[d];
  Qob = c.FArrayQobs[Q];
  WDay = c.FArrayWDays[w][d];
  WQob = c.FArrayWQobs[w][Q];
  // This link is dereferenced below, so the day must have the kind; BuildItems sees to that.
  DQob = c.FArrayDQobs[d][Q];
  Enter(c.FArrayWDQobs[w][d][Q], this);
  Enter(Week->ArrayWDQobs[d][Q], this);
  Enter(Day->ArrayWDQobs[w][Q], this);
  Enter(Qob->ArrayWDQobs[w][d], this);
  Enter(WDay->ArrayWDQobs[Q], this);
  Enter(WQob->ArrayWDQobs[d], this);
  Enter(DQob->ArrayWDQobs[w], this);
}

// The test is on the day's kind item and not on the base kind, because a kind known to the
// calendar may be absent on a given day.
void TWDQob::BuildItems(TCalen &c) {
  for (int w = 0; w < c.FNUM_W; ++w)
    for (int d = 0; d < c.FNUM_D; ++d)
      for (QType q : AllQTypes)
        if (c.FArrayDQobs[d][q]) new TWDQob(c, w, d, q);
}

void TWDQob::ClearItems(TCalen &c) noexcept { FreeCalTable(c.FArrayWDQobs); }

TWDStage::TWDStage(TCalen &c, int w, int d, SType S) {
  Week = c.FArrayWeeks[w];
  Day = c.FArrayDays[d];
  Stage = c.FArrayStages[S];
  WDay = c.FArrayWDays[w][d];
  DStage = c.FArrayDStages[d][S];
  // The kind comes from the day stage, whose constructor guarantees that it exists. The same
  // guarantee covers WDQob below, since the day stage was accepted only with a DQob for this day
  // and kind.
  const QType q = DStage->Qob->Q;
  WQob = c.FArrayWQobs[w][q];
  WStage = c.FArrayWStages[w][S];
  WDKob = c.FArrayWDKobs[w][d][STypeHelper::GetK(S)];
  WDQob = c.FArrayWDQobs[w][d][q];
  Enter(c.FArrayWDStages[w][d][S], this);
  Enter(Week->ArrayWDStages[d][S], this);
  Enter(Day->ArrayWDStages[w][S], this);
  Enter(Stage->ArrayWDStages[w][d], this);
  Enter(WDay->ArrayWDStages[S], this);
  Enter(WStage->ArrayWDStages[d], this);
  Enter(DStage->ArrayWDStages[w], this);
  Enter(WQob->WDStages, this);
  Enter(WDKob->WDStages, this);
  Enter(WDQob->WDStages, this);
  // The week kind spans the days and needs day and stage; the week-day kind needs the stage alone.
  Enter(WQob->ArrayWDStages[d][S], this);
  Enter(WDQob->ArrayWDStages[S], this);
}

void TWDStage::BuildItems(TCalen &c) {
  for (int w = 0; w < c.FNUM_W; ++w)
    for (int d = 0; d < c.FNUM_D; ++d)
      for (SType s : AllSTypes)
        if (c.FArrayStages[s]) new TWDStage(c, w, d, s);
}

void TWDStage::ClearItems(TCalen &c) noexcept { FreeCalTable(c.FArrayWDStages); }

TWDJian::TWDJian(TCalen &c, int w, int d, int j) {
  Week = c.FArrayWeeks[w];
  Day = c.FArrayDays[d];
  Jian = c.FArrayJians[j];
  WDay = c.FArrayWDays[w][d];
  WJian = c.FArrayWJians[w][j];
  DJian = c.FArrayDJians[d][j];
  Enter(c.FArrayWDJians[w][d][j], this);
  Enter(Week->ArrayWDJians[d][j], this);
  Enter(Day->ArrayWDJians[w][j], this);
  Enter(Jian->ArrayWDJians[w][d], this);
  Enter(WDay->ArrayWDJians[j], this);
  Enter(WJian->ArrayWDJians[d], this);
  Enter(DJian->ArrayWDJians[w], this);
  // Unlike the week and the day, which keep separate entries for 午间 and 晚间, the week-day holds
  // both in one array indexed by the gap's kind.
  switch (Jian->Kind) {
    case TJianKind::jk午间:
    case TJianKind::jk晚间: Enter(WDay->WDJian午晚间Array[Jian->Kind], this); break;
    case TJianKind::jk大间: Enter(WDay->WDJians大间, this); break;
    case TJianKind::jk无间: break;
  }
}

void TWDJian::BuildItems(TCalen &c) {
  for (int w = 0; w < c.FNUM_W; ++w)
    for (int d = 0; d < c.FNUM_D; ++d)
      for (int j = 0; j < c.FNUM_J; ++j) new TWDJian(c, w, d, j);
}

void TWDJian::ClearItems(TCalen &c) noexcept { FreeCalTable(c.FArrayWDJians); }

TWDSegment::TWDSegment(TCalen &c, int w, int d, int seg) {
  Week = c.FArrayWeeks[w];
  Day = c.FArrayDays[d];
  Segment = c.FArraySegments[seg];
  WDay = c.FArrayWDays[w][d];
  WSegment = c.FArrayWSegments[w][seg];
  DSegment = c.FArrayDSegments[d][seg];
  // The half-day items of the week-day must exist by now; the segment adds itself to that
  // half-day's list at the end.
  WDKob = c.FArrayWDKobs[w][d][Segment->Kob->K];
  Enter(c.FArrayWDSegments[w][d][seg], this);
  Enter(Week->ArrayWDSegments[d][seg], this);
  Enter(Day->ArrayWDSegments[w][seg], this);
  Enter(Segment->ArrayWDSegments[w][d], this);
  Enter(WDay->ArrayWDSegments[seg], this);
  Enter(WSegment->ArrayWDSegments[d], this);
  Enter(DSegment->ArrayWDSegments[w], this);
  Enter(WDKob->WDSegments, this);
}

void TWDSegment::BuildItems(TCalen &c) {
  for (int w = 0; w < c.FNUM_W; ++w)
    for (int d = 0; d < c.FNUM_D; ++d)
      for (int seg = 0; seg < c.FNUM_SEG; ++seg) new TWDSegment(c, w, d, seg);
}

void TWDSegment::ClearItems(TCalen &c) noexcept { FreeCalTable(c.FArrayWDSegments); }

TWDSegmenta::TWDSegmenta(TCalen &c, int w, int d, int sega) {
  Week = c.FArrayWeeks[w];
  Day = c.FArrayDays[d];
  Segmenta = c.FArraySegmentas[sega];
  WDay = c.FArrayWDays[w][d];
  WSegmenta = c.FArrayWSegmentas[w][sega];
  DSegmenta = c.FArrayDSegmentas[d][sega];
  const SType s = Segmenta->Stage->S;
  WDStage = c.FArrayWDStages[w][d][s];
  // Kind, half-day and week-day kind all come from the week-day stage, so a segmenta cannot
  // disagree with its stage about them.
  WQob = WDStage->WQob;
  WDKob = WDStage->WDKob;
  WDQob = WDStage->WDQob;
  WDSegment = c.FArrayWDSegments[w][d][Segmenta->Segment->Index];
  Enter(c.FArrayWDSegmentas[w][d][sega], this);
  Enter(Week->ArrayWDSegmentas[d][sega], this);
  Enter(Day->ArrayWDSegmentas[w][sega], this);
  Enter(Segmenta->ArrayWDSegmentas[w][d], this);
  Enter(WDay->ArrayWDSegmentas[sega], this);
  Enter(WSegmenta->ArrayWDSegmentas[d], this);
  Enter(DSegmenta->ArrayWDSegmentas[w], this);
  Enter(WQob->WDSegmentas, this);
  Enter(WDKob->WDSegmentas, this);
  Enter(WDQob->WDSegmentas, this);
  Enter(WDStage->WDSegmentas, this);
  // `s` is the stage of the segmenta, the key by which a segment files its parts.
  Enter(WDSegment->ArrayWDSegmenta[s], this);
}

void TWDSegmenta::BuildItems(TCalen &c) {
  for (int w = 0; w < c.FNUM_W; ++w)
    for (int d = 0; d < c.FNUM_D; ++d)
      for (int sega = 0; sega < c.FNUM_SEGA; ++sega) new TWDSegmenta(c, w, d, sega);
}

void TWDSegmenta::ClearItems(TCalen &c) noexcept { FreeCalTable(c.FArrayWDSegmentas); }

TWDHour::TWDHour(TCalen &c, int w, int d, int h) {
  Week = c.FArrayWeeks[w];
  Day = c.FArrayDays[d];
  Hour = c.FArrayHours[h];
  WDay = c.FArrayWDays[w][d];
  WHour = c.FArrayWHours[w][h];
  DHour = c.FArrayDHours[d][h];
  // The kind is that of the single period and not of its stage. WDQob below is looked up with it
  // and then used unchecked, so the kind must be one for which this day has an item.
  const QType q = DHour->Qob->Q;
  WQob = c.FArrayWQobs[w][q];
  WDKob = c.FArrayWDKobs[w][d][Hour->Kob->K];
  WDQob = c.FArrayWDQobs[w][d][q];
  WDStage = c.FArrayWDStages[w][d][Hour->Stage->S];
  // Same numbering as in TWHour: gap h - 1 lies before period h and gap h behind it.
  if (Hour->Jian前) WDJian前 = c.FArrayWDJians[w][d][h - 1];
  if (Hour->Jian后) WDJian后 = c.FArrayWDJians[w][d][h];
  WDSegment = c.FArrayWDSegments[w][d][Hour->Segment->Index];
  WDSegmenta = c.FArrayWDSegmentas[w][d][Hour->Segmenta->Index];
  Enter(c.FArrayWDHours[w][d][h], this);
  Enter(Week->ArrayWDHours[d][h], this);
  Enter(Day->ArrayWDHours[w][h], this);
  Enter(Hour->ArrayWDHours[w][d], this);
  Enter(WDay->ArrayWDHours[h], this);
  Enter(WHour->ArrayWDHours[d], this);
  Enter(DHour->ArrayWDHours[w], this);
  // From here on the period joins the lists of its containers. BuildItems counts h upwards within
  // a day, so periods of one day are entered in order of time.
  Enter(WQob->WDHours, this);
  Enter(WDKob->WDHours, this);
  Enter(WDQob->WDHours, this);
  Enter(WDStage->WDHours, this);
  Enter(WDSegment->WDHours, this);
  Enter(WDSegmenta->WDHours, this);
  if (WDJian前) Enter(WDJian前->WDHour后, this);
  if (WDJian后) Enter(WDJian后->WDHour前, this);
}

// Must run after the other week-day products, since each constructor reads the tables of all of
// them. Two weeks of seven days with ten periods make 2 × 7 × 10 = 140 items.
void TWDHour::BuildItems(TCalen &c) {
  for (int w = 0; w < c.FNUM_W; ++w)
    for (int d = 0; d < c.FNUM_D; ++d)
      for (int h = 0; h < c.FNUM_H; ++h) new TWDHour(c, w, d, h);
}

void TWDHour::ClearItems(TCalen &c) noexcept { FreeCalTable(c.FArrayWDHours); }
