#pragma once
// TCalen: the calendar of one task, built once from a timing record. It turns every
// coordinate of the teaching cycle into an item object (calendar_items.h,
// calendar_products.h) and keeps them in tables indexed by the coordinates. Items and
// calendar-shaped arrays reach the calendar through the current task (GInst->FCalen).
#include <QChar>
#include <QString>
#include <cstdint>
#include <map>
#include <vector>

#include "common/array_ex.h"
#include "common/calendar_arrays.h"
#include "common/day_cell.h"
#include "common/day_period.h"
#include "common/enums.h"
#include "common/timaking.h"

class TWeek;
class TDay;
class TKob;
class TQob;
class TStage;
class TJian;
class TSegment;
class TSegmenta;
class THour;
class TWDay;
class TWKob;
class TWQob;
class TWStage;
class TWJian;
class TWSegment;
class TWSegmenta;
class TWHour;
class TDKob;
class TDQob;
class TDStage;
class TDJian;
class TDSegment;
class TDSegmenta;
class TDHour;
class TWDKob;
class TWDQob;
class TWDStage;
class TWDJian;
class TWDSegment;
class TWDSegmenta;
class TWDHour;

class TCalen {
public:
  // Installs itself as the current task's calendar first (the items and the
  // calendar-shaped arrays read the counts through it), then builds every item. Needs a
  // current task; raises "TCalen.Create" without one. On failure nothing is left built
  // and the task has no calendar.
  explicit TCalen(const TTimaking &Timaking);
  // Frees every item; the current task is left without a calendar.
  ~TCalen();
  TCalen(const TCalen &) = delete;
  TCalen &operator=(const TCalen &) = delete;

  T012 NXH() const { return FNXH; }
  uint8_t NUM_W() const { return FNUM_W; }
  uint8_t NUM_D() const { return FNUM_D; }
  uint8_t NUM_H() const { return FNUM_H; }
  uint8_t NUM_M加A() const { return FNUM_M加A; }
  uint8_t NUM_A加P() const { return FNUM_A加P; }
  uint8_t NUM_P加N() const { return FNUM_P加N; }
  uint8_t NUM_M加A加P() const { return FNUM_M加A加P; }
  uint8_t NUM_A加P加N() const { return FNUM_A加P加N; }
  uint8_t NUM_SEG() const { return FNUM_SEG; }
  uint8_t NUM_SEGA() const { return FNUM_SEGA; }
  uint8_t NUM_WD() const { return FNUM_WD; }
  uint8_t NUM_J() const { return FNUM_J; }
  const TKArray<TShortSection> &KArray_HSection() const { return FKArray_HSection; }
  const THArray<KType> &HArray_K() const { return FHArray_K; }
  const TSArray<TShortSection> &SArray_HSection() const { return FSArray_HSection; }
  const TSArray<uint8_t> &SArray_NOH() const { return FSArray_NOH; }
  const TSArray<int> &SArray_NODH() const { return FSArray_NODH; }
  const TSArray<bool> &SArray_Checked() const { return FSArray_Checked; }
  const THArray<SType> &HArray_S() const { return FHArray_S; }
  const TJArray<TJianKind> &JArray_JianKind() const { return FJArray_JianKind; }
  int8_t JIndex午间() const { return FJIndex午间; }
  int8_t JIndex晚间() const { return FJIndex晚间; }
  const TArrayEx<int8_t> &JIndexs大间() const { return FJIndexs大间; }
  TJian *Jian午间() const { return FJian午间; }
  TJian *Jian晚间() const { return FJian晚间; }
  const std::vector<TJian *> &Jians大间() const { return FJians大间; }
  const TSEGArray<KType> &SEGArray_K() const { return FSEGArray_K; }
  const TSEGArray<TShortSection> &SEGArray_HSection() const { return FSEGArray_HSection; }
  const THArray<int8_t> &HArray_SEG() const { return FHArray_SEG; }
  const TSEGAArray<KType> &SEGAArray_K() const { return FSEGAArray_K; }
  const TSEGAArray<int8_t> &SEGAArray_SEG() const { return FSEGAArray_SEG; }
  const TSEGAArray<SType> &SEGAArray_S() const { return FSEGAArray_S; }
  const TSEGAArray<TShortSection> &SEGAArray_HSection() const { return FSEGAArray_HSection; }
  const THArray<int8_t> &HArray_SEGA() const { return FHArray_SEGA; }
  const TDAP正补表 &DAP正补表() const { return FDAP正补表; }
  const TDArray<TSArray<QType>> &DASArray_Q() const { return FDASArray_Q; }
  const TDArray<THArray<QType>> &DAHArray_Q() const { return FDAHArray_Q; }
  const TQArray<int> &QArray_NODH() const { return FQArray_NODH; }
  const TQArray<bool> &QArray_Checked() const { return FQArray_Checked; }
  const TDArray<TQArray<TShortSection>> &DAQArray_HSection() const { return FDAQArray_HSection; }
  const TDArray<TQArray<bool>> &DAQArray_Checked() const { return FDAQArray_Checked; }
  const TGH12Array<TArrayEx<int8_t>> &GH12Array_Indexs() const { return FGH12Array_Indexs; }
  const TGH12Array<bool> &GH12Array_Checked() const { return FGH12Array_Checked; }
  const TArrayEx<int8_t> &HIndexs师同嫌() const { return FHIndexs师同嫌; }
  const TGH12Array<std::vector<THour *>> &GH12Array_Hours() const { return FGH12Array_Hours; }
  const std::vector<THour *> &Hours师同嫌() const { return FHours师同嫌; }
  const TDH作息表 &DH作息表() const { return FDH作息表; }
  int8_t DayIndex正课日First() const { return FDayIndex正课日First; }
  int8_t DayIndex正课日Last() const { return FDayIndex正课日Last; }
  const T作息SUM &作息SUM() const { return F作息SUM; }
  uint8_t 一周有作天数() const { return F一周有作天数; }
  uint8_t 一周有息天数() const { return F一周有息天数; }
  const std::map<TTimapDHTYP, TTimapDH> &TypicalTimapDHs() const { return FTypicalTimapDHs; }
  int8_t SEGANOHMax() const { return FSEGANOHMax; }
  const TAPArray<int8_t> &SEGANOHMaxAP() const { return FSEGANOHMaxAP; }

  // Item tables, indexed by the item's coordinates (outermost first).
  const TWArray<TWeek *> &ArrayWeeks() const { return FArrayWeeks; }
  const TDArray<TDay *> &ArrayDays() const { return FArrayDays; }
  const TKArray<TKob *> &ArrayKobs() const { return FArrayKobs; }
  const TQArray<TQob *> &ArrayQobs() const { return FArrayQobs; }       // nil: kind absent
  const TSArray<TStage *> &ArrayStages() const { return FArrayStages; }  // nil: no periods
  const TSEGArray<TSegment *> &ArraySegments() const { return FArraySegments; }
  const TSEGAArray<TSegmenta *> &ArraySegmentas() const { return FArraySegmentas; }
  const THArray<THour *> &ArrayHours() const { return FArrayHours; }
  const TJArray<TJian *> &ArrayJians() const { return FArrayJians; }
  const TWArray<TDArray<TWDay *>> &ArrayWDays() const { return FArrayWDays; }
  const TWArray<TKArray<TWKob *>> &ArrayWKobs() const { return FArrayWKobs; }
  const TWArray<TQArray<TWQob *>> &ArrayWQobs() const { return FArrayWQobs; }
  const TWArray<TSArray<TWStage *>> &ArrayWStages() const { return FArrayWStages; }
  const TWArray<TSEGArray<TWSegment *>> &ArrayWSegments() const { return FArrayWSegments; }
  const TWArray<TSEGAArray<TWSegmenta *>> &ArrayWSegmentas() const { return FArrayWSegmentas; }
  const TWArray<THArray<TWHour *>> &ArrayWHours() const { return FArrayWHours; }
  const TWArray<TJArray<TWJian *>> &ArrayWJians() const { return FArrayWJians; }
  const TDArray<TKArray<TDKob *>> &ArrayDKobs() const { return FArrayDKobs; }
  const TDArray<TQArray<TDQob *>> &ArrayDQobs() const { return FArrayDQobs; }
  const TDArray<TSArray<TDStage *>> &ArrayDStages() const { return FArrayDStages; }
  const TDArray<TSEGArray<TDSegment *>> &ArrayDSegments() const { return FArrayDSegments; }
  const TDArray<TSEGAArray<TDSegmenta *>> &ArrayDSegmentas() const { return FArrayDSegmentas; }
  const TDArray<THArray<TDHour *>> &ArrayDHours() const { return FArrayDHours; }
  const std::vector<TDHour *> &WorkDHours() const { return FWorkDHours; }
  const std::vector<TDHour *> &RestDHours() const { return FRestDHours; }
  const TDArray<TJArray<TDJian *>> &ArrayDJians() const { return FArrayDJians; }
  const TWArray<TDArray<TKArray<TWDKob *>>> &ArrayWDKobs() const { return FArrayWDKobs; }
  const TWArray<TDArray<TQArray<TWDQob *>>> &ArrayWDQobs() const { return FArrayWDQobs; }
  const TWArray<TDArray<TSArray<TWDStage *>>> &ArrayWDStages() const { return FArrayWDStages; }
  const TWArray<TDArray<TSEGArray<TWDSegment *>>> &ArrayWDSegments() const { return FArrayWDSegments; }
  const TWArray<TDArray<TSEGAArray<TWDSegmenta *>>> &ArrayWDSegmentas() const { return FArrayWDSegmentas; }
  const TWArray<TDArray<THArray<TWDHour *>>> &ArrayWDHours() const { return FArrayWDHours; }
  const TWArray<TDArray<TJArray<TWDJian *>>> &ArrayWDJians() const { return FArrayWDJians; }

  const TDArray<QString> &DayIDArray() const { return FDayIDArray; }
  const TDArray<QString> &DayTitleArray() const { return FDayTitleArray; }

  bool CheckQ(QType q) const;
  // The longest run of lessons of kind q that has a place in some day: working periods
  // one after the other within one segmenta of that kind, as the arrangement places a
  // run (never across a break, a stage border or a rest period). 0 without any.
  int LongestRunOf(QType q) const;
  // Raises "TCalen.CheckWork_DH" for a cell outside the calendar.
  bool CheckWork_DH(int d, int h) const;
  std::vector<int8_t> GetWorkDayArray() const;
  std::vector<int8_t> GetAllDayArray() const;
  int Get全息日数() const;
  // The first typical map (in key order) equal to TimapDH; timapdhtypNon when none.
  TTimapDHTYP CheckTimapDH_TYP(const TTimapDH &TimapDH) const;
  QString ZoZQ_GetUOS() const;
  // Raises "TCalen.GetSSOfGH12Hours" for a level other than 1 or 2.
  QString GetSSOfGH12Hours(int gh12) const;
  QString GetSSOfJIndexs大间() const;
  QString GetSSOf师同嫌Hours() const;
  // Raise "TCalen.SetDayID" / "TCalen.SetDayTitle" for a day outside the calendar.
  void SetDayID(int d, const QString &ID);
  void SetDayTitle(int d, const QString &Title);

private:
  // The items fill the tables, lists and counters below as they are built.
  friend class TWeek;
  friend class TDay;
  friend class TKob;
  friend class TQob;
  friend class TStage;
  friend class TJian;
  friend class TSegment;
  friend class TSegmenta;
  friend class THour;
  friend class TWDay;
  friend class TWKob;
  friend class TWQob;
  friend class TWStage;
  friend class TWJian;
  friend class TWSegment;
  friend class TWSegmenta;
  friend class TWHour;
  friend class TDKob;
  friend class TDQob;
  friend class TDStage;
  friend class TDJian;
  friend class TDSegment;
  friend class TDSegmenta;
  friend class TDHour;
  friend class TWDKob;
  friend class TWDQob;
  friend class TWDStage;
  friend class TWDJian;
  friend class TWDSegment;
  friend class TWDSegmenta;
  friend class TWDHour;

  void CopyRecord(const TTimaking &t);
  void SizeTables();
  void BuildAll();
  void ClearAll() noexcept;
  void BuildTypicalTimapDHs();
  void CalcSEGANOHMax();

  T012 FNXH = 1;
  uint8_t FNUM_W = 0;
  uint8_t FNUM_D = 0;
  uint8_t FNUM_H = 0;
  uint8_t FNUM_M加A = 0;
  uint8_t FNUM_A加P = 0;
  uint8_t FNUM_P加N = 0;
  uint8_t FNUM_M加A加P = 0;
  uint8_t FNUM_A加P加N = 0;
  uint8_t FNUM_SEG = 0;
  uint8_t FNUM_SEGA = 0;
  uint8_t FNUM_WD = 0;
  uint8_t FNUM_J = 0;
  TKArray<TShortSection> FKArray_HSection{};
  THArray<KType> FHArray_K;
  TSArray<TShortSection> FSArray_HSection{};
  TSArray<uint8_t> FSArray_NOH{};
  TSArray<int> FSArray_NODH{};  // weekly counts: ints, as in the timing record
  TSArray<bool> FSArray_Checked{};
  THArray<SType> FHArray_S;
  TJArray<TJianKind> FJArray_JianKind;
  int8_t FJIndex午间 = 0;
  int8_t FJIndex晚间 = 0;
  TArrayEx<int8_t> FJIndexs大间;
  TJian *FJian午间 = nullptr;
  TJian *FJian晚间 = nullptr;
  std::vector<TJian *> FJians大间;
  TSEGArray<KType> FSEGArray_K;
  TSEGArray<TShortSection> FSEGArray_HSection;
  THArray<int8_t> FHArray_SEG;
  TSEGAArray<KType> FSEGAArray_K;
  TSEGAArray<int8_t> FSEGAArray_SEG;
  TSEGAArray<SType> FSEGAArray_S;
  TSEGAArray<TShortSection> FSEGAArray_HSection;
  THArray<int8_t> FHArray_SEGA;
  TDAP正补表 FDAP正补表;
  TDArray<TSArray<QType>> FDASArray_Q;
  TDArray<THArray<QType>> FDAHArray_Q;
  TQArray<int> FQArray_NODH{};
  TQArray<bool> FQArray_Checked{};
  TDArray<TQArray<TShortSection>> FDAQArray_HSection;
  TDArray<TQArray<bool>> FDAQArray_Checked;
  TGH12Array<TArrayEx<int8_t>> FGH12Array_Indexs{};
  TGH12Array<bool> FGH12Array_Checked{};
  TArrayEx<int8_t> FHIndexs师同嫌;
  TGH12Array<std::vector<THour *>> FGH12Array_Hours{};
  std::vector<THour *> FHours师同嫌;
  TDH作息表 FDH作息表;
  int8_t FDayIndex正课日First = -1;
  int8_t FDayIndex正课日Last = -1;
  T作息SUM F作息SUM;
  uint8_t F一周有作天数 = 0;
  uint8_t F一周有息天数 = 0;
  std::map<TTimapDHTYP, TTimapDH> FTypicalTimapDHs;
  int8_t FSEGANOHMax = 0;
  TAPArray<int8_t> FSEGANOHMaxAP{};

  // Item tables; the calendar owns every item in them.
  TWArray<TWeek *> FArrayWeeks;                                  // [w]
  TDArray<TDay *> FArrayDays;                                    // [d]
  TKArray<TKob *> FArrayKobs{};                                  // [K]
  TQArray<TQob *> FArrayQobs{};                                  // [Q]
  TSArray<TStage *> FArrayStages{};                              // [S]
  TSEGArray<TSegment *> FArraySegments;                          // [seg]
  TSEGAArray<TSegmenta *> FArraySegmentas;                       // [sega]
  THArray<THour *> FArrayHours;                                  // [h]
  TJArray<TJian *> FArrayJians;                                  // [j]
  TWArray<TDArray<TWDay *>> FArrayWDays;                         // [w][d]
  TWArray<TKArray<TWKob *>> FArrayWKobs;                         // [w][K]
  TWArray<TQArray<TWQob *>> FArrayWQobs;                         // [w][Q]
  TWArray<TSArray<TWStage *>> FArrayWStages;                     // [w][S]
  TWArray<TSEGArray<TWSegment *>> FArrayWSegments;               // [w][seg]
  TWArray<TSEGAArray<TWSegmenta *>> FArrayWSegmentas;            // [w][sega]
  TWArray<THArray<TWHour *>> FArrayWHours;                       // [w][h]
  TWArray<TJArray<TWJian *>> FArrayWJians;                       // [w][j]
  TDArray<TKArray<TDKob *>> FArrayDKobs;                         // [d][K]
  TDArray<TQArray<TDQob *>> FArrayDQobs;                         // [d][Q]
  TDArray<TSArray<TDStage *>> FArrayDStages;                     // [d][S]
  TDArray<TSEGArray<TDSegment *>> FArrayDSegments;               // [d][seg]
  TDArray<TSEGAArray<TDSegmenta *>> FArrayDSegmentas;            // [d][sega]
  TDArray<THArray<TDHour *>> FArrayDHours;                       // [d][h]
  std::vector<TDHour *> FWorkDHours;                             // day by day, period by period
  std::vector<TDHour *> FRestDHours;
  TDArray<TJArray<TDJian *>> FArrayDJians;                       // [d][j]
  TWArray<TDArray<TKArray<TWDKob *>>> FArrayWDKobs;              // [w][d][K]
  TWArray<TDArray<TQArray<TWDQob *>>> FArrayWDQobs;              // [w][d][Q]
  TWArray<TDArray<TSArray<TWDStage *>>> FArrayWDStages;          // [w][d][S]
  TWArray<TDArray<TSEGArray<TWDSegment *>>> FArrayWDSegments;    // [w][d][seg]
  TWArray<TDArray<TSEGAArray<TWDSegmenta *>>> FArrayWDSegmentas; // [w][d][sega]
  TWArray<TDArray<THArray<TWDHour *>>> FArrayWDHours;            // [w][d][h]
  TWArray<TDArray<TJArray<TWDJian *>>> FArrayWDJians;            // [w][d][j]

  TDArray<QString> FDayIDArray;
  TDArray<QString> FDayTitleArray;
};

// The current task's calendar; raises `routine` when there is no current task or it has
// no calendar.
TCalen &CurrentCalen(const QString &routine);
