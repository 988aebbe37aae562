#pragma once
// The nine base items of the calendar: one coordinate of the teaching cycle each (a
// week, a day, a half-day, a lesson kind, a stage, a gap, a segment, a segmenta, a
// period), standing for it on every day and in every week. Each links to the base items
// it belongs to, lists those that belong to it, tallies the working and rest
// day-periods in its scope and holds tables of its products (calendar_products.h),
// which the products fill as they are built.
//
// BuildItems creates every item of a class for the calendar being built; ClearItems
// frees them. Both are run by TCalen only, in its build order and in reverse.
#include <QChar>
#include <QString>
#include <cstdint>
#include <memory>
#include <vector>

#include "common/calendar_arrays.h"
#include "common/day_cell.h"
#include "common/day_period.h"
#include "common/enums.h"
#include "model/calendar.h"
#include "model/calendar_item.h"

class TWeek : public TCalItem, public TCalShapeWeek {
public:
  TWeek(TCalen &c, int w);
  static void BuildItems(TCalen &c);
  static void ClearItems(TCalen &c) noexcept;
  // Raises "TWeek.GetItem" for an index outside the current calendar.
  static TWeek *GetItem(int vIndex);
  // ID + "周" (单周, 双周); raises "TWeek.Title" in a one-week cycle.
  QString Title() const;

  int8_t Index = 0;
  QChar ID;  // 单 / 双 in a two-week cycle; the null character otherwise
  TWJian *WJian午间 = nullptr;
  TWJian *WJian晚间 = nullptr;
  std::vector<TWJian *> WJians大间;
  TDArray<TWDay *> ArrayWDays;
  TKArray<TWKob *> ArrayWKobs{};
  TQArray<TWQob *> ArrayWQobs{};
  TSArray<TWStage *> ArrayWStages{};
  TJArray<TWJian *> ArrayWJians;
  TSEGArray<TWSegment *> ArrayWSegments;
  TSEGAArray<TWSegmenta *> ArrayWSegmentas;
  THArray<TWHour *> ArrayWHours;
  TDArray<TKArray<TWDKob *>> ArrayWDKobs;
  TDArray<TQArray<TWDQob *>> ArrayWDQobs;
  TDArray<TSArray<TWDStage *>> ArrayWDStages;
  TDArray<TJArray<TWDJian *>> ArrayWDJians;
  TDArray<TSEGArray<TWDSegment *>> ArrayWDSegments;
  TDArray<TSEGAArray<TWDSegmenta *>> ArrayWDSegmentas;
  TDArray<THArray<TWDHour *>> ArrayWDHours;
};

class TDay : public TCalItem, public TCalShapeD {
public:
  TDay(TCalen &c, int d, const QString &Title, const QString &ID);
  static void BuildItems(TCalen &c);
  static void ClearItems(TCalen &c) noexcept;

  bool QChecked(QType q) const;
  bool CheckQ(QType q, TDQob *&aDQob) const;
  bool CheckWork() const;
  bool Check全息() const;
  bool Check有作正DKob() const;

  QString GetCode() const;  // "D" + index
  // Default labels of day `index` of a cycle (code nxh) of `count` days; an index
  // outside 0..count-1 raises "GetIDDefault" / "TDay.GetTitleDefault".
  static QString GetID_Default(int nxh, int count, int index);
  static QString GetTitle_Default(int nxh, int count, int index);
  static std::vector<QString> GetIDArray_Default(int nxh, int count);
  static std::vector<QString> GetTitleArray_Default(int nxh, int count);
  // The day labels of a stored text: empty gives the defaults; an ID text as long as
  // the day count gives one ID per character; otherwise the fields between ",".
  static std::vector<QString> FNS_TO_IDArray(int nxh, int count, const QString &text);
  static std::vector<QString> FNS_TO_TitleArray(int nxh, int count, const QString &text);
  // The first entry equal to byID; IDToIndex raises "TDay.IDToIndex" when none is.
  static bool TryParseIDToIndex(const TDArray<QString> &DayIDArray, const QString &byID,
                                int &aIndex);
  static int IDToIndex(const TDArray<QString> &DayIDArray, const QString &byID);
  // Takes "D" and a day index of the current calendar off the front of s; raises
  // "TDay.LeftPickupDIndex" (s unchanged) when either is missing or out of range.
  static void LeftPickupDIndex(QString &s, int &d);

  int8_t Index = 0;
  QString ID;
  QString Title;
  TAPArray<QType> APA正补{};
  TAPX正补 APX正补 = TAPX正补::A正P正;
  TDJian *DJian午间 = nullptr;
  TDJian *DJian晚间 = nullptr;
  std::vector<TDJian *> DJians大间;
  T作息SUM 作息SUM;
  TKArray<TDKob *> ArrayDKobs{};
  TQArray<TDQob *> ArrayDQobs{};
  TSArray<TDStage *> ArrayDStages{};
  TSEGArray<TDSegment *> ArrayDSegments;
  TSEGAArray<TDSegmenta *> ArrayDSegmentas;
  THArray<TDHour *> ArrayDHours;
  TJArray<TDJian *> ArrayDJians;
  TWArray<TWDay *> ArrayWDays;
  TWArray<TKArray<TWDKob *>> ArrayWDKobs;
  TWArray<TQArray<TWDQob *>> ArrayWDQobs;
  TWArray<TSArray<TWDStage *>> ArrayWDStages;
  TWArray<TSEGArray<TWDSegment *>> ArrayWDSegments;
  TWArray<TSEGAArray<TWDSegmenta *>> ArrayWDSegmentas;
  TWArray<THArray<TWDHour *>> ArrayWDHours;
  TWArray<TJArray<TWDJian *>> ArrayWDJians;
};

class TKob : public TCalItem, public TCalShapeK {
public:
  TKob(TCalen &c, KType K);
  static void BuildItems(TCalen &c);
  static void ClearItems(TCalen &c) noexcept;
  QString Title() const;  // 上半天 / 下半天

  KType K = KType::上;
  int8_t Index = 0;
  TShortSection HSection;
  uint8_t NOH = 0;
  TSArray<TStage *> ArrayStages{};
  std::vector<TStage *> Stages;
  std::vector<TSegment *> Segments;
  std::vector<TSegmenta *> Segmentas;
  std::vector<THour *> Hours;
  T作息SUM 作息SUM;
  TWArray<TWKob *> ArrayWKobs;
  TDArray<TDKob *> ArrayDKobs;
  TWArray<TDArray<TWDKob *>> ArrayWDKobs;
};

class TQob : public TCalItem, public TCalShapeQ {
public:
  TQob(TCalen &c, QType Q);
  static void BuildItems(TCalen &c);
  static void ClearItems(TCalen &c) noexcept;
  // The cells of this kind in the current calendar.
  TTimapDH GetTimapDH() const;
  QString Title() const;  // the kind's character + "课"

  int8_t Index = 0;  // display rank: 正 0, 早 1, 晚 2, 补 3
  QType Q = QType::正;
  TDArray<TSArray<TDStage *>> ArrayDStages;
  std::vector<TDStage *> DStages;
  std::vector<TDSegmenta *> DSegmentas;
  std::vector<TDHour *> DHours;
  T作息SUM 作息SUM;
  TWArray<TWQob *> ArrayWQobs;
  TDArray<TDQob *> ArrayDQobs;
  TWArray<TDArray<TWDQob *>> ArrayWDQobs;
  // Only for 正 and 补; nil for 早 and 晚.
  TGH12Array<std::unique_ptr<std::vector<TDHour *>>> GH12Array_DHours{};
  TAPArray<std::unique_ptr<std::vector<TDHour *>>> APArray_DHours{};
};

class TStage : public TCalItem, public TCalShapeS {
public:
  TStage(TCalen &c, SType S);
  static void BuildItems(TCalen &c);
  static void ClearItems(TCalen &c) noexcept;

  SType S = SType::M;
  int8_t Index = 0;
  TShortSection HSection;
  uint8_t NOH = 0;
  TKob *Kob = nullptr;
  std::vector<TSegmenta *> Segmentas;
  std::vector<THour *> Hours;
  T作息SUM 作息SUM;
  TWArray<TWStage *> ArrayWStages;
  TDArray<TDStage *> ArrayDStages;
  TWArray<TDArray<TWDStage *>> ArrayWDStages;
};

class TJian : public TCalItem, public TCalShapeJ {
public:
  TJian(TCalen &c, int j);
  static void BuildItems(TCalen &c);
  static void ClearItems(TCalen &c) noexcept;
  // Raises "TJian.WDItem" for a week or day outside the calendar.
  TWDJian *WDItem(int w, int d) const;
  // The ID of the period before, "-", the ID of the period after.
  QString ID() const;
  // 午间, 晚间; a big break "before‖after", a plain gap "before|after".
  QString CalcNativeTitle() const;
  QString CalcTitle() const { return CalcNativeTitle(); }
  QString Title() const { return CalcTitle(); }

  int8_t Index = 0;
  TJianKind Kind = TJianKind::jk无间;
  THour *Hour前 = nullptr;
  THour *Hour后 = nullptr;
  TWArray<TWJian *> ArrayWJians;
  TDArray<TDJian *> ArrayDJians;
  TWArray<TDArray<TWDJian *>> ArrayWDJians;
};

class TSegment : public TCalItem, public TCalShapeSEG {
public:
  TSegment(TCalen &c, int seg);
  static void BuildItems(TCalen &c);
  static void ClearItems(TCalen &c) noexcept;
  QString ID() const;     // "[first]" or "[first-last]" of its period IDs
  QString Title() const;  // "节段" + ID

  int8_t Index = 0;
  TKob *Kob = nullptr;
  TShortSection HSection;
  uint8_t NOH = 0;
  std::vector<THour *> Hours;
  TSArray<TSegmenta *> ArraySegmentas{};
  T作息SUM 作息SUM;
  TWArray<TWSegment *> ArrayWSegments;
  TDArray<TDSegment *> ArrayDSegments;
  TWArray<TDArray<TWDSegment *>> ArrayWDSegments;
};

class TSegmenta : public TCalItem, public TCalShapeSEGA {
public:
  TSegmenta(TCalen &c, int sega);
  static void BuildItems(TCalen &c);
  static void ClearItems(TCalen &c) noexcept;
  QString Title() const;  // the bracket form of its periods, as a segment's ID

  int8_t Index = 0;
  TSegment *Segment = nullptr;
  TStage *Stage = nullptr;
  TKob *Kob = nullptr;
  TShortSection HSection;
  uint8_t NOH = 0;
  std::vector<THour *> Hours;
  T作息SUM 作息SUM;
  TWArray<TWSegmenta *> ArrayWSegmentas;
  TDArray<TDSegmenta *> ArrayDSegmentas;
  TWArray<TDArray<TWDSegmenta *>> ArrayWDSegmentas;
};

class THour : public TCalItem, public TCalShapeHour {
public:
  THour(TCalen &c, int h);
  static void BuildItems(TCalen &c);
  static void ClearItems(TCalen &c) noexcept;
  // Raises "THour.GetItem" for an index outside the current calendar.
  static THour *GetItem(int vIndex);

  bool IsFirst() const { return Index == 0; }
  bool IsLast() const { return Jian后 == nullptr; }
  THour *GetNext() const;   // nil after the last period
  THour *GetPrior() const;  // nil before the first
  TJian *前Jian() const { return Jian前; }
  TJian *后Jian() const { return Jian后; }
  // Whether the views draw a separator after this period, and its colour (0xBBGGRR):
  // end of day black, lunch or evening break red, big break magenta, plain gap none.
  bool Check是否绘制后隔线(uint32_t &aColor) const;

  // The period's ID from its stage and its index in the stage: 早/早n, n, 晚/晚n.
  QString ID() const;
  static QString IndexToID(const TSArray<uint8_t> &SArray_NOH, SType S, int IndexInStage);
  // Raises "THour.IndexToID" for a period outside the day the counts give.
  static QString IndexToID(const TSArray<uint8_t> &SArray_NOH, int hIndex);
  static QString IndexToID(SType S, int IndexInStage);  // the current calendar's counts
  // 早课/早课n, 第n节, 晚课/晚课n, with the current calendar's counts.
  static QString IndexToIDRich(SType S, int IndexInStage);
  QString IDRich() const;
  QString Title() const { return IDRich(); }
  QString GetCode() const;  // "H" + index
  // The index in two digits (05, 11). Raises "THour.GetJoCode" for an index above 99,
  // which a join code cannot hold.
  QString GetJoCode() const;
  // The period of a join code of the current calendar; raises "THour.GetItemByJoCode"
  // for a code that is not a period join code or names no period of the calendar.
  static THour *GetItemByJoCode(const QString &JoCode);
  // Takes "H" and a period index below the current calendar's period count (or hnum)
  // off the front of s; raises "THour.LeftPickupHIndex" (s unchanged) otherwise.
  static void LeftPickupHIndex(QString &s, int &h);
  static void LeftPickupHIndex(int hnum, QString &s, int &h);

  // Period phrases of the wizard's sheets (上午第2节, 晚自习, 末节). The stage marker
  // (上, 下, 早, 晚, or " " for none) and in a_Str the phrase without it.
  static QChar CheckUIIString节次范围标识(const QString &Str, QString &a_Str);
  // The position within a stage: 1.., or -1 for the last.
  static bool CheckUIString节位标识(const QString &Str, int &n);
  // The period index of the day a phrase names, for the stage counts given.
  static bool CheckUIString节序(const TSArray<uint8_t> &SArray_NOH, const QString &Str,
                                int &aHourIndex);

  int8_t Index = 0;
  TKob *Kob = nullptr;
  TStage *Stage = nullptr;
  TJian *Jian前 = nullptr;
  TJian *Jian后 = nullptr;
  int8_t IndexInStage = 0;
  TSegment *Segment = nullptr;
  TSegmenta *Segmenta = nullptr;
  GHType GH = 0;
  bool 师同嫌 = false;
  T作息SUM 作息SUM;
  TWArray<TWHour *> ArrayWHours;
  TDArray<TDHour *> ArrayDHours;
  TWArray<TDArray<TWDHour *>> ArrayWDHours;
};
