#pragma once
// The timing record from which a calendar is built: the shape of the teaching cycle
// (days, stages, half-days, breaks, segments, segmentas, lesson kinds, work and rest,
// good periods), filled by the Decide… steps in the order they are declared below.
// Each step reads what the earlier ones set.
//
// Periods of a day are 0..Total-1; gap j lies between periods j and j+1.
#include <QString>
#include <cstdint>
#include <vector>

#include "common/array_ex.h"
#include "common/calendar_arrays.h"
#include "common/day_cell.h"
#include "common/day_period.h"
#include "common/enums.h"

// Most days in one week of a cycle (day indexes are signed bytes).
inline constexpr int KMaxCycleDays = 127;
// Most periods a day: a day-period's join code writes the period in two digits, so a
// hundredth period would make a task that saves but never opens again.
inline constexpr int KMaxPeriodsPerDay = 100;
// Most lessons of one kind a plan item may count in a week: the periods of the longest
// week any calendar has. The document reader refuses more, so the edits do too.
inline constexpr int KMaxWeekLessons = KMaxCycleDays * KMaxPeriodsPerDay;

// The characters a day ID or title must not hold: the task document stores the labels as
// ","-joined lists, the wizard reads "，" as ",", and the rest summary marks days with "‥".
inline constexpr char16_t KDayLabelSeparators[] = u",，‥\r\n";
// Why a day ID or title cannot be stored, or empty when it can: a blank label is read
// back as the cycle's defaults, a separator splits it. What names the label in the
// message ("单字标识", "第2天的日次名称").
QString CheckDayLabel(const QString &Label, const QString &What);

struct TTimaking {
  T012 FNXH = 1;        // 0 temporary N days, 1 weekly, 2 odd and even weeks
  int8_t F周数 = 1;     // 2 for odd and even weeks, else 1
  int8_t Fddnum = 0;    // days of one week of the cycle
  TSArray<uint8_t> F一天节数SArray{};
  uint8_t F一天节数Total = 0;
  uint8_t F一天节数M加A = 0;
  uint8_t F一天节数A加P = 0;
  uint8_t F一天节数P加N = 0;
  uint8_t F一天节数M加A加P = 0;
  uint8_t F一天节数A加P加N = 0;
  TKArray<TShortSection> FKArray_HSection{};
  TSArray<TShortSection> FSArray_HSection{};
  TSArray<bool> FSArray_Checked{};
  THArray<KType> FHArray_K;
  THArray<SType> FHArray_S;
  THArray<int8_t> FHArray_SEG;
  THArray<int8_t> FHArray_SEGA;
  uint8_t FNUM_J = 0;
  TJArray<TJianKind> FJArray_JianKind;
  int8_t FJIndex午间 = 0;
  int8_t FJIndex晚间 = 0;
  TArrayEx<int8_t> FJIndexs大间;
  uint8_t FNUM_SEG = 0;
  TSEGArray<KType> FSEGArray_K;
  TSEGArray<TShortSection> FSEGArray_HSection;
  uint8_t FNUM_SEGA = 0;
  TSEGAArray<KType> FSEGAArray_K;
  TSEGAArray<int8_t> FSEGAArray_SEG;
  TSEGAArray<SType> FSEGAArray_S;
  TSEGAArray<TShortSection> FSEGAArray_HSection;
  TDAP正补表 FDAP正补表;
  TDArray<TSArray<QType>> FDASArray_Q;
  TDArray<THArray<QType>> FDAHArray_Q;
  TQArray<bool> FQArray_Checked{};
  TDArray<TQArray<TShortSection>> FDAQArray_HSection;
  TDArray<TQArray<bool>> FDAQArray_Checked;
  // Weekly counts are ints: days × periods of a long temporary cycle exceed a byte.
  TSArray<int> F一周节数SArray{};
  TQArray<int> F一周节数QArray{};
  int F一周节数Total = 0;
  TDH作息表 FDH作息表;
  TQArray<int> FQArray_WorkDayCount{};
  TGH12Array<TArrayEx<int8_t>> FGH12Array_Indexs{};
  TGH12Array<bool> FGH12Array_Checked{};
  TDArray<QString> FDayIDArray;
  TDArray<QString> FDayTitleArray;
  TArrayEx<int8_t> FHIndexs师同嫌;  // set by the caller; the calendar keeps a copy

  // Raises "TTimaking.Create" for a cycle kind outside 0..2 or a day count outside
  // 1..KMaxCycleDays. Day IDs and titles are cut or padded to the day count.
  static TTimaking Create(T012 _NXH, int _ddnum, const std::vector<QString> &DayIDArray,
                          const std::vector<QString> &DayTitleArray);

  // Raises "TTimaking.Decide一天节数MAPN" for a negative count or a day of no period or
  // of more than KMaxPeriodsPerDay periods; the message gives the counts.
  void Decide一天节数MAPN(int numM, int numA, int numP, int numN);
  void DecideDAP正补表By补课日次(const QString &fnsA, const QString &fnsP);
  void DecideDAP正补表By补课日次(const std::vector<TAPArray<bool>> &dArray_APBools);
  void Decide大间(const TArrayEx<int8_t> &大间Indexs);
  void DecideDH作息表ByFNS(const QString &fns);
  void DecideDH作息表By公休时间(const TArrayEx<TDH> &公休DHAry);
  void Decide好节次(const TArrayEx<int8_t> &好节次Indexs);
  void Decide最好节次(const TArrayEx<int8_t> &最好节次Indexs);

  // The most work periods of a kind in a row within one segmenta of a day: the longest
  // run of lessons of that kind a calendar built from this record can place.
  int LongestRunOf(QType q) const;
  int Get正课日First() const;  // -1 when no day has regular lessons
  int Get正课日Last() const;
  SType CalcSOfH(int h) const;
  QType GetQOfDS(int d, SType s) const;
  QType CalcQOfDH(int d, int h) const;

private:
  void Recalc正补();
  void RecountWorkDays();
};
