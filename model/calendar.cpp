/*
 * Turns a timing record into a linked set of calendar items and answers questions about them. The
 * constructor copies and checks the record, sizes the tables, builds the items from single
 * coordinates up to week-day-period cells, and then derives the typical maps and the segmenta
 * maxima from the finished items. Items find their calendar through GInst->FCalen, so it stays
 * installed during both building and teardown, and teardown runs in reverse. The queries read the
 * finished tables, while the two day setters at the end change names in place.
 */
#include "model/calendar.h"

#include <algorithm>

#include "common/text_split.h"
#include "common/zo_fault.h"
#include "model/calendar_items.h"
#include "model/calendar_products.h"
#include "model/inst.h"

using namespace Qt::StringLiterals;

// The reference lasts only as long as this calendar: constructing another TCalen for the same task
// deletes it, so do not keep the reference or any item pointer across a rebuild.
TCalen &CurrentCalen(const QString &routine) {
  if (!GInst || !GInst->FCalen) ZoRaise(routine);
  return *GInst->FCalen;
}

TCalen::TCalen(const TTimaking &Timaking) {
  if (!GInst) ZoRaise(u"TCalen.Create"_s);
  // A new calendar replaces the one the task held.
  delete GInst->FCalen;
  // The old calendar's destructor has just set this pointer to null. Since the next construction
  // deletes whatever is held here, a TCalen must be created with new.
  GInst->FCalen = this;
  try {
    // The order binds: the copied counts size the tables, the items are stored into the sized
    // tables, and the last two steps read finished items.
    CopyRecord(Timaking);
    SizeTables();
    BuildAll();
    BuildTypicalTimapDHs();
    CalcSEGANOHMax();
  } catch (...) {
    // A constructor that throws does not run its own destructor, so the items built so far are
    // freed here before the error goes on.
    ClearAll();
    if (GInst && GInst->FCalen == this) GInst->FCalen = nullptr;
    throw;
  }
}

TCalen::~TCalen() {
  FTypicalTimapDHs.clear();
  // Runs while GInst->FCalen still points here, because items and calendar-shaped arrays may read
  // the counts through it.
  ClearAll();
  // Unhooks only itself, so destroying a calendar that is no longer the current one leaves the
  // task's present calendar in place.
  if (GInst && GInst->FCalen == this) GInst->FCalen = nullptr;
}

void TCalen::CopyRecord(const TTimaking &t) {
  FNXH = t.FNXH;
  FNUM_W = static_cast<uint8_t>(t.F周数);
  FNUM_D = static_cast<uint8_t>(t.Fddnum);
  FNUM_H = t.F一天节数Total;
  FNUM_J = t.FNUM_J;
  FNUM_M加A = t.F一天节数M加A;
  FNUM_A加P = t.F一天节数A加P;
  FNUM_P加N = t.F一天节数P加N;
  FNUM_M加A加P = t.F一天节数M加A加P;
  FNUM_A加P加N = t.F一天节数A加P加N;
  FNUM_SEG = t.FNUM_SEG;
  FNUM_SEGA = t.FNUM_SEGA;
  // Day cells in the whole cycle: 2 weeks of 7 days give 14.
  FNUM_WD = static_cast<uint8_t>(FNUM_W * FNUM_D);

  FKArray_HSection = t.FKArray_HSection;
  FHArray_K = t.FHArray_K;
  FSArray_HSection = t.FSArray_HSection;
  FSArray_NOH = t.F一天节数SArray;
  FSArray_NODH = t.F一周节数SArray;
  FSArray_Checked = t.FSArray_Checked;
  FHArray_S = t.FHArray_S;
  FJArray_JianKind = t.FJArray_JianKind;
  FJIndex午间 = t.FJIndex午间;
  FJIndex晚间 = t.FJIndex晚间;
  FJIndexs大间 = t.FJIndexs大间;
  FSEGArray_K = t.FSEGArray_K;
  FSEGArray_HSection = t.FSEGArray_HSection;
  FHArray_SEG = t.FHArray_SEG;
  FSEGAArray_K = t.FSEGAArray_K;
  FSEGAArray_SEG = t.FSEGAArray_SEG;
  FSEGAArray_S = t.FSEGAArray_S;
  FSEGAArray_HSection = t.FSEGAArray_HSection;
  FHArray_SEGA = t.FHArray_SEGA;
  // Own copies of the shared grids: the calendar never changes with the record.
  FDAP正补表 = TDAP正补表::Create(t.FDAP正补表.DNUM);
  *FDAP正补表.DArray_APA = *t.FDAP正补表.DArray_APA;
  *FDAP正补表.DArray_APX = *t.FDAP正补表.DArray_APX;
  FDASArray_Q = t.FDASArray_Q;
  FDAHArray_Q = t.FDAHArray_Q;
  FQArray_NODH = t.F一周节数QArray;
  FQArray_Checked = t.FQArray_Checked;
  FDAQArray_HSection = t.FDAQArray_HSection;
  FDAQArray_Checked = t.FDAQArray_Checked;
  FGH12Array_Indexs = t.FGH12Array_Indexs;
  FGH12Array_Checked = t.FGH12Array_Checked;
  FHIndexs师同嫌 = t.FHIndexs师同嫌;
  FDH作息表 = TDH作息表::DAHAryTo(t.FDH作息表.DNUM, t.FDH作息表.HNUM, *t.FDH作息表.DAHArray);

  FDayIndex正课日First = static_cast<int8_t>(t.Get正课日First());
  FDayIndex正课日Last = static_cast<int8_t>(t.Get正课日Last());
  FDayIDArray = t.FDayIDArray;
  FDayTitleArray = t.FDayTitleArray;
  // Brings both name lists to one entry per day, so SetDayID and SetDayTitle find a slot for every
  // day of the calendar.
  FDayIDArray.resize(FNUM_D);
  FDayTitleArray.resize(FNUM_D);
  F作息SUM = FDH作息表.SumOfAll();
  // These two do not come from the record; they start from zero before any item is built.
  F一周有作天数 = 0;
  F一周有息天数 = 0;

  // The items index these tables by the counts above: a record whose tables disagree
  // with its counts would send them out of bounds.
  const bool consistent =
      FNUM_W >= 1 && FNUM_D >= 1 && FNUM_H >= 1 && FHArray_K.size() == FNUM_H &&
      FHArray_S.size() == FNUM_H && FHArray_SEG.size() == FNUM_H && FHArray_SEGA.size() == FNUM_H &&
      FJArray_JianKind.size() == FNUM_J && FNUM_J + 1 == FNUM_H && FNUM_SEG >= 1 &&
      FSEGArray_K.size() == FNUM_SEG && FSEGArray_HSection.size() == FNUM_SEG &&
      FSEGAArray_K.size() == FNUM_SEGA && FSEGAArray_SEG.size() == FNUM_SEGA &&
      FSEGAArray_S.size() == FNUM_SEGA && FSEGAArray_HSection.size() == FNUM_SEGA &&
      FDASArray_Q.size() == FNUM_D && FDAHArray_Q.size() == FNUM_D &&
      FDAQArray_HSection.size() == FNUM_D && FDAQArray_Checked.size() == FNUM_D &&
      FDH作息表.DNUM == FNUM_D && FDH作息表.HNUM == FNUM_H && FDAP正补表.DNUM == FNUM_D &&
      std::all_of(FDAHArray_Q.begin(), FDAHArray_Q.end(),
                  [this](const THArray<QType> &a) { return a.size() == FNUM_H; });
  // Raised before SizeTables, so no item exists yet. Among the conditions, FNUM_J must be one less
  // than FNUM_H: 8 periods go with 7 entries in FJArray_JianKind.
  if (!consistent) ZoRaise(u"TCalen.Create"_s);
}

// Only the W, D, H, J, SEG and SEGA extents vary with the record. Tables indexed by K, Q or S
// alone are not sized here, and those dimensions take no size argument inside the combined tables.
void TCalen::SizeTables() {
  const int W = FNUM_W, D = FNUM_D, H = FNUM_H, J = FNUM_J, SEG = FNUM_SEG, SEGA = FNUM_SEGA;
  TCalShapeW::CreateArray<TWeek *>(W, FArrayWeeks);
  TCalShapeD::CreateArray<TDay *>(D, FArrayDays);
  TCalShapeSEG::CreateArray<TSegment *>(SEG, FArraySegments);
  TCalShapeSEGA::CreateArray<TSegmenta *>(SEGA, FArraySegmentas);
  TCalShapeH::CreateArray<THour *>(H, FArrayHours);
  TCalShapeJ::CreateArray<TJian *>(J, FArrayJians);
  TCalShapeWD::CreateArray<TWDay *>(W, D, FArrayWDays);
  TCalShapeWK::CreateArray<TWKob *>(W, FArrayWKobs);
  TCalShapeWQ::CreateArray<TWQob *>(W, FArrayWQobs);
  TCalShapeWS::CreateArray<TWStage *>(W, FArrayWStages);
  TCalShapeWSEG::CreateArray<TWSegment *>(W, SEG, FArrayWSegments);
  TCalShapeWSEGA::CreateArray<TWSegmenta *>(W, SEGA, FArrayWSegmentas);
  TCalShapeWH::CreateArray<TWHour *>(W, H, FArrayWHours);
  TCalShapeWJ::CreateArray<TWJian *>(W, J, FArrayWJians);
  TCalShapeDK::CreateArray<TDKob *>(D, FArrayDKobs);
  TCalShapeDQ::CreateArray<TDQob *>(D, FArrayDQobs);
  TCalShapeDS::CreateArray<TDStage *>(D, FArrayDStages);
  TCalShapeDSEG::CreateArray<TDSegment *>(D, SEG, FArrayDSegments);
  TCalShapeDSEGA::CreateArray<TDSegmenta *>(D, SEGA, FArrayDSegmentas);
  TCalShapeDH::CreateArray<TDHour *>(D, H, FArrayDHours);
  TCalShapeDJ::CreateArray<TDJian *>(D, J, FArrayDJians);
  TCalShapeWDK::CreateArray<TWDKob *>(W, D, FArrayWDKobs);
  TCalShapeWDQ::CreateArray<TWDQob *>(W, D, FArrayWDQobs);
  TCalShapeWDS::CreateArray<TWDStage *>(W, D, FArrayWDStages);
  TCalShapeWDSEG::CreateArray<TWDSegment *>(W, D, SEG, FArrayWDSegments);
  TCalShapeWDSEGA::CreateArray<TWDSegmenta *>(W, D, SEGA, FArrayWDSegmentas);
  TCalShapeWDH::CreateArray<TWDHour *>(W, D, H, FArrayWDHours);
  TCalShapeWDJ::CreateArray<TWDJian *>(W, D, J, FArrayWDJians);
  FWorkDHours.clear();
  FRestDHours.clear();
}

// An item links only to items of classes built before it: the order binds.
void TCalen::BuildAll() {
  // A new item class goes after every class it links to, and its ClearItems call belongs at the
  // mirrored place in ClearAll.
  TWeek::BuildItems(*this);
  TDay::BuildItems(*this);
  TKob::BuildItems(*this);
  TQob::BuildItems(*this);
  TStage::BuildItems(*this);
  TJian::BuildItems(*this);
  TSegment::BuildItems(*this);
  TSegmenta::BuildItems(*this);
  THour::BuildItems(*this);
  TWDay::BuildItems(*this);
  TWKob::BuildItems(*this);
  TWQob::BuildItems(*this);
  TWStage::BuildItems(*this);
  TWJian::BuildItems(*this);
  TWSegment::BuildItems(*this);
  TWSegmenta::BuildItems(*this);
  TWHour::BuildItems(*this);
  TDKob::BuildItems(*this);
  TDQob::BuildItems(*this);
  TDStage::BuildItems(*this);
  TDJian::BuildItems(*this);
  TDSegment::BuildItems(*this);
  TDSegmenta::BuildItems(*this);
  TDHour::BuildItems(*this);
  TWDKob::BuildItems(*this);
  TWDQob::BuildItems(*this);
  TWDStage::BuildItems(*this);
  TWDJian::BuildItems(*this);
  TWDSegment::BuildItems(*this);
  TWDSegmenta::BuildItems(*this);
  TWDHour::BuildItems(*this);
}

// The reverse of the build order; safe on a partly built calendar (empty slots are
// skipped).
void TCalen::ClearAll() noexcept {
  TWDHour::ClearItems(*this);
  TWDSegmenta::ClearItems(*this);
  TWDSegment::ClearItems(*this);
  TWDJian::ClearItems(*this);
  TWDStage::ClearItems(*this);
  TWDQob::ClearItems(*this);
  TWDKob::ClearItems(*this);
  TDHour::ClearItems(*this);
  TDSegmenta::ClearItems(*this);
  TDSegment::ClearItems(*this);
  TDJian::ClearItems(*this);
  TDStage::ClearItems(*this);
  TDQob::ClearItems(*this);
  TDKob::ClearItems(*this);
  TWHour::ClearItems(*this);
  TWSegmenta::ClearItems(*this);
  TWSegment::ClearItems(*this);
  TWJian::ClearItems(*this);
  TWStage::ClearItems(*this);
  TWQob::ClearItems(*this);
  TWKob::ClearItems(*this);
  TWDay::ClearItems(*this);
  THour::ClearItems(*this);
  TSegmenta::ClearItems(*this);
  TSegment::ClearItems(*this);
  TJian::ClearItems(*this);
  TStage::ClearItems(*this);
  TQob::ClearItems(*this);
  TKob::ClearItems(*this);
  TDay::ClearItems(*this);
  TWeek::ClearItems(*this);
  // These lists only borrow items that the tables own. The items were freed above, so the lists
  // are emptied to leave no dangling pointers.
  FWorkDHours.clear();
  FRestDHours.clear();
  FHours师同嫌.clear();
  FGH12Array_Hours[2].clear();
  FGH12Array_Hours[1].clear();
  FJians大间.clear();
}

// Needs the items from BuildAll, since it reads the day-periods through FArrayQobs. Each map marks
// the working cells of one kind at one level, for CheckTimapDH_TYP to compare against.
void TCalen::BuildTypicalTimapDHs() {
  FTypicalTimapDHs.clear();
  auto add = [this](TTimapDHTYP key, QType q, int gh12) {
    TTimapDH map = TTimapDH::CreateNoAll(FNUM_D, FNUM_H);
    // A good-period list without the kind's item marks nothing.
    if (const TQob *qob = FArrayQobs[q]; qob && qob->GH12Array_DHours[gh12]) {
      for (const TDHour *dh : *qob->GH12Array_DHours[gh12])
        if (dh->Work()) map.CheckDH(dh->GetDH());
    }
    // The map is stored even when nothing was marked, so a key can stand for an empty map.
    FTypicalTimapDHs.emplace(key, std::move(map));
  };
  if (FGH12Array_Checked[1]) add(TTimapDHTYP::timapdhtyp正GH1, QType::正, 1);
  if (FGH12Array_Checked[2]) add(TTimapDHTYP::timapdhtyp正GH2, QType::正, 2);
  if (FQArray_Checked[QType::补] && FGH12Array_Checked[1]) add(TTimapDHTYP::timapdhtyp补GH1, QType::补, 1);
  if (FQArray_Checked[QType::补] && FGH12Array_Checked[2]) add(TTimapDHTYP::timapdhtyp补GH2, QType::补, 2);
}

// Finds the largest NOH of any segmenta, and separately the largest within stages A and P. With
// values of 2 in A, 3 in P and 4 in another stage, the results are 4 overall, 2 for A and 3 for P.
void TCalen::CalcSEGANOHMax() {
  FSEGANOHMax = 0;
  FSEGANOHMaxAP[SType::A] = 0;
  FSEGANOHMaxAP[SType::P] = 0;
  for (const TSegmenta *sega : FArraySegmentas) {
    const auto noh = static_cast<int8_t>(sega->NOH);
    FSEGANOHMax = std::max(FSEGANOHMax, noh);
    const SType s = sega->Stage->S;
    if (s == SType::A || s == SType::P) FSEGANOHMaxAP[s] = std::max(FSEGANOHMaxAP[s], noh);
  }
}

bool TCalen::CheckQ(QType q) const { return FArrayQobs[q] != nullptr; }

int TCalen::LongestRunOf(QType q) const {
  int longest = 0;
  for (int d = 0; d < FNUM_D; ++d)
    for (const TDSegmenta *ds : FArrayDSegmentas[d]) {
      // Skips empty slots and segmentas that have no kind on this day, as well as those of another
      // kind.
      if (!ds || !ds->Qob || ds->Qob->Q != q) continue;
      // The count restarts for each segmenta of each day, so a run cannot join two of them.
      // Periods that are work, rest, work, work count 1, 0, 1, 2 and give a longest run of 2.
      int run = 0;
      for (const THour *h : ds->Segmenta->Hours) {
        run = FArrayDHours[d][h->Index]->Work() ? run + 1 : 0;
        longest = std::max(longest, run);
      }
    }
  return longest;
}

bool TCalen::CheckWork_DH(int d, int h) const {
  // The day is tested first, because the second test already indexes the table by d.
  if (!FArrayDHours.InBounds(d) || !FArrayDHours[d].InBounds(h)) ZoRaise(u"TCalen.CheckWork_DH"_s);
  return FArrayDHours[d][h]->Work();
}

std::vector<int8_t> TCalen::GetWorkDayArray() const {
  std::vector<int8_t> days;
  // The indexes come out in day order, and a day is included on the word of its own CheckWork().
  for (const TDay *day : FArrayDays)
    if (day->CheckWork()) days.push_back(day->Index);
  return days;
}

std::vector<int8_t> TCalen::GetAllDayArray() const {
  std::vector<int8_t> days;
  for (int d = 0; d < FNUM_D; ++d) days.push_back(static_cast<int8_t>(d));
  return days;
}

int TCalen::Get全息日数() const {
  int n = 0;
  for (const TDay *day : FArrayDays)
    if (day->Check全息()) ++n;
  return n;
}

TTimapDHTYP TCalen::CheckTimapDH_TYP(const TTimapDH &TimapDH) const {
  // Two keys may hold equal maps, for instance when levels 1 and 2 mark the same cells; the sorted
  // std::map then makes the lower key win.
  for (const auto &[key, map] : FTypicalTimapDHs)
    if (map.CheckSameTo(TimapDH)) return key;
  return TTimapDHTYP::timapdhtypNon;
}

QString TCalen::ZoZQ_GetUOS() const {
  switch (FNXH) {
    // The day count is part of the text, so 5 days give 暂行5天课表.
    case 0: return u"暂行"_s + QString::number(FNUM_D) + u"天课表"_s;
    case 1:
      if (FNUM_D == 7) return u"不分单双周"_s;
      if (FNUM_D == 14) return u"14天大周循环"_s;
      // Only cycles of 7 and 14 days have a wording here, so callers must be ready for an empty
      // string.
      return QString();
    case 2: return u"区分单双周"_s;
    default: return QString();
  }
}

namespace {
template <class X>
QString JoinIDs(const std::vector<X *> &items) {
  QStringList ids;
  // Every pointer is dereferenced, so the lists passed in must hold no null items.
  for (const X *item : items) ids.append(item->ID());
  QString s;
  JoinWithChar(ids, u',', s);
  return s;
}
}  // namespace

QString TCalen::GetSSOfGH12Hours(int gh12) const {
  // Checked before the level is used as an index into FGH12Array_Hours.
  if (gh12 != 1 && gh12 != 2) ZoRaise(u"TCalen.GetSSOfGH12Hours"_s);
  return JoinIDs(FGH12Array_Hours[gh12]);
}

QString TCalen::GetSSOfJIndexs大间() const { return JoinIDs(FJians大间); }

QString TCalen::GetSSOf师同嫌Hours() const { return JoinIDs(FHours师同嫌); }

void TCalen::SetDayID(int d, const QString &ID) {
  // Both bounds are tested before either write, so a bad day changes nothing.
  if (!FArrayDays.InBounds(d) || !FDayIDArray.InBounds(d)) ZoRaise(u"TCalen.SetDayID"_s);
  // The ID is held twice, in the array and in the TDay item; both are written so that readers of
  // either see the same value.
  FDayIDArray[d] = ID;
  FArrayDays[d]->ID = ID;
}

void TCalen::SetDayTitle(int d, const QString &Title) {
  if (!FArrayDays.InBounds(d) || !FDayTitleArray.InBounds(d)) ZoRaise(u"TCalen.SetDayTitle"_s);
  // As with the ID, the array and the TDay item each hold the title and must change together.
  FDayTitleArray[d] = Title;
  FArrayDays[d]->Title = Title;
}
