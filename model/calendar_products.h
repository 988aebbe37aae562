#pragma once
// The 22 product items of the calendar: a base item taken in one week (TW…), on one day
// (TD…) or on one day of one week (TWD…). TDHour is the key of every day-period grid,
// TWDHour the finest cell of the timetable. Every link is set once at construction, so
// reaching a neighbouring cell, half-day, stage or break is one field read.
//
// Look-ups and offset operations check their coordinates and raise with their routine
// name rather than read outside the calendar.
#include <QString>
#include <cstdint>
#include <vector>

#include "model/calendar_items.h"

class TWDay : public TCalItem, public TCalShapeWD {
public:
  TWDay(TCalen &c, int w, int d);
  static void BuildItems(TCalen &c);
  static void ClearItems(TCalen &c) noexcept;
  // The day's title; in a two-week cycle the week's title and " " before it.
  QString Title() const;
  // Raises "TWDay.Get" outside the current calendar.
  static TWDay *Get(int w, int d);

  TWeek *Week = nullptr;
  TDay *Day = nullptr;
  TRangeArray<TJianKind, TWDJian *, 0, 1> WDJian午晚间Array{};  // jk午间, jk晚间
  std::vector<TWDJian *> WDJians大间;
  TKArray<TWDKob *> ArrayWDKobs{};
  TQArray<TWDQob *> ArrayWDQobs{};
  TSArray<TWDStage *> ArrayWDStages{};
  TSEGArray<TWDSegment *> ArrayWDSegments;
  TSEGAArray<TWDSegmenta *> ArrayWDSegmentas;
  THArray<TWDHour *> ArrayWDHours;
  TJArray<TWDJian *> ArrayWDJians;
};

class TWKob : public TCalItem, public TCalShapeWK {
public:
  TWKob(TCalen &c, int w, KType K);
  static void BuildItems(TCalen &c);
  static void ClearItems(TCalen &c) noexcept;

  TWeek *Week = nullptr;
  TKob *Kob = nullptr;
  TSArray<TWStage *> ArrayWStages{};
  std::vector<TWStage *> WStages;
  std::vector<TWSegment *> WSegments;
  std::vector<TWSegmenta *> WSegmentas;
  std::vector<TWHour *> WHours;
  TDArray<TWDKob *> ArrayWDKobs;
};

class TWQob : public TCalItem, public TCalShapeWQ {
public:
  TWQob(TCalen &c, int w, QType Q);
  static void BuildItems(TCalen &c);
  static void ClearItems(TCalen &c) noexcept;

  TWeek *Week = nullptr;
  TQob *Qob = nullptr;
  TDArray<TSArray<TWDStage *>> ArrayWDStages;
  std::vector<TWDStage *> WDStages;
  std::vector<TWDSegmenta *> WDSegmentas;
  std::vector<TWDHour *> WDHours;
  TDArray<TWDQob *> ArrayWDQobs;
};

class TWStage : public TCalItem, public TCalShapeWS {
public:
  TWStage(TCalen &c, int w, SType S);
  static void BuildItems(TCalen &c);
  static void ClearItems(TCalen &c) noexcept;

  TWeek *Week = nullptr;
  TStage *Stage = nullptr;
  TWKob *WKob = nullptr;
  std::vector<TWSegmenta *> WSegmentas;
  std::vector<TWHour *> WHours;
  TDArray<TWDStage *> ArrayWDStages;
};

class TWJian : public TCalItem, public TCalShapeWJ {
public:
  TWJian(TCalen &c, int w, int j);
  static void BuildItems(TCalen &c);
  static void ClearItems(TCalen &c) noexcept;

  TWeek *Week = nullptr;
  TJian *Jian = nullptr;
  TWHour *WHour前 = nullptr;
  TWHour *WHour后 = nullptr;
  TDArray<TWDJian *> ArrayWDJians;
};

class TWSegment : public TCalItem, public TCalShapeWSEG {
public:
  TWSegment(TCalen &c, int w, int seg);
  static void BuildItems(TCalen &c);
  static void ClearItems(TCalen &c) noexcept;

  TWeek *Week = nullptr;
  TSegment *Segment = nullptr;
  TWKob *WKob = nullptr;
  std::vector<TWHour *> WHours;
  TSArray<TWSegmenta *> ArrayWSegmentas{};
  TDArray<TWDSegment *> ArrayWDSegments;
};

class TWSegmenta : public TCalItem, public TCalShapeWSEGA {
public:
  TWSegmenta(TCalen &c, int w, int sega);
  static void BuildItems(TCalen &c);
  static void ClearItems(TCalen &c) noexcept;

  TWeek *Week = nullptr;
  TSegmenta *Segmenta = nullptr;
  TWStage *WStage = nullptr;
  TWKob *WKob = nullptr;
  TWSegment *WSegment = nullptr;
  std::vector<TWHour *> WHours;
  TDArray<TWDSegmenta *> ArrayWDSegmentas;
};

class TWHour : public TCalItem, public TCalShapeWH {
public:
  TWHour(TCalen &c, int w, int h);
  static void BuildItems(TCalen &c);
  static void ClearItems(TCalen &c) noexcept;
  // The week-period at (w, h + hOffset); raises "TWHour.GetNeighbor" outside the day.
  TWHour *GetNeighbor(int hOffset) const;

  TWeek *Week = nullptr;
  THour *Hour = nullptr;
  TWKob *WKob = nullptr;
  TWStage *WStage = nullptr;
  TWJian *WJian前 = nullptr;
  TWJian *WJian后 = nullptr;
  TWSegment *WSegment = nullptr;
  TWSegmenta *WSegmenta = nullptr;
  TDArray<TWDHour *> ArrayWDHours;
};

class TDKob : public TCalItem, public TCalShapeDK {
public:
  TDKob(TCalen &c, int d, KType K);
  static void BuildItems(TCalen &c);
  static void ClearItems(TCalen &c) noexcept;
  QString Title() const;  // day title + " " + half-day title
  bool Check有作() const;
  bool CheckQ正() const;
  bool Check有作正() const { return Check有作() && CheckQ正(); }

  TDay *Day = nullptr;
  TKob *Kob = nullptr;
  TSArray<TDStage *> ArrayDStages{};
  std::vector<TDStage *> DStages;
  std::vector<TDSegment *> DSegments;
  std::vector<TDSegmenta *> DSegmentas;
  std::vector<TDHour *> DHours;
  T作息SUM 作息SUM;
  TWArray<TWDKob *> ArrayWDKobs;
};

class TDQob : public TCalItem, public TCalShapeDQ {
public:
  TDQob(TCalen &c, int d, QType Q);
  static void BuildItems(TCalen &c);
  static void ClearItems(TCalen &c) noexcept;

  TDay *Day = nullptr;
  TQob *Qob = nullptr;
  TShortSection HSection;  // the periods of the kind on the day
  int8_t NOH = 0;
  TSArray<TDStage *> ArrayDStages{};
  std::vector<TDStage *> DStages;
  std::vector<TDSegmenta *> DSegmentas;
  std::vector<TDHour *> DHours;
  T作息SUM 作息SUM;
  TWArray<TWDQob *> ArrayWDQobs;
};

class TDStage : public TCalItem, public TCalShapeDS {
public:
  TDStage(TCalen &c, int d, SType S);
  static void BuildItems(TCalen &c);
  static void ClearItems(TCalen &c) noexcept;

  TDay *Day = nullptr;
  TStage *Stage = nullptr;
  TQob *Qob = nullptr;  // the stage's lesson kind on this day
  TDKob *DKob = nullptr;
  TDQob *DQob = nullptr;
  std::vector<TDSegmenta *> DSegmentas;
  std::vector<TDHour *> DHours;
  T作息SUM 作息SUM;
  TWArray<TWDStage *> ArrayWDStages;
};

class TDJian : public TCalItem, public TCalShapeDJ {
public:
  TDJian(TCalen &c, int d, int j);
  static void BuildItems(TCalen &c);
  static void ClearItems(TCalen &c) noexcept;
  bool 前后课时皆Work() const;

  TDay *Day = nullptr;
  TJian *Jian = nullptr;
  TDHour *DHour前 = nullptr;
  TDHour *DHour后 = nullptr;
  TWArray<TWDJian *> ArrayWDJians;
};

class TDSegment : public TCalItem, public TCalShapeDSEG {
public:
  TDSegment(TCalen &c, int d, int seg);
  static void BuildItems(TCalen &c);
  static void ClearItems(TCalen &c) noexcept;
  QString Title() const;  // day title + " " + segment title

  TDay *Day = nullptr;
  TSegment *Segment = nullptr;
  TDKob *DKob = nullptr;
  TSArray<TDSegmenta *> ArrayDSegmenta{};
  std::vector<TDHour *> DHours;
  T作息SUM 作息SUM;
  TWArray<TWDSegment *> ArrayWDSegments;
};

class TDSegmenta : public TCalItem, public TCalShapeDSEGA {
public:
  TDSegmenta(TCalen &c, int d, int sega);
  static void BuildItems(TCalen &c);
  static void ClearItems(TCalen &c) noexcept;
  QString Title() const;  // day title + segmenta title
  bool Check有作() const { return 作息SUM.作息X != T作息X::息All; }

  TDay *Day = nullptr;
  TSegmenta *Segmenta = nullptr;
  TQob *Qob = nullptr;
  TDKob *DKob = nullptr;
  TDQob *DQob = nullptr;
  TDStage *DStage = nullptr;
  TDSegment *DSegment = nullptr;
  std::vector<TDHour *> DHours;
  T作息SUM 作息SUM;
  TWArray<TWDSegmenta *> ArrayWDSegmentas;
};

class TDHour : public TCalItem, public TCalShapeDH {
public:
  TDHour(TCalen &c, int d, int h);
  static void BuildItems(TCalen &c);
  static void ClearItems(TCalen &c) noexcept;
  // Raises "TDHour.GetItem" outside the current calendar.
  static TDHour *GetItem(int d, int h);
  QString GetCode() const { return Code; }
  QString Title() const;  // day title + " " + period title
  // The day index + the period's join code (205, 1200): a piece position in the task
  // document.
  QString GetJoCode() const;
  // The day-period of a join code of the current calendar; raises
  // "TDHour.GetItemByJoCode" for a code that is not a join code or names no cell.
  static TDHour *GetItemByJoCode(const QString &JoCode);
  // A day-period code D<d>H<h> of the current calendar; false for anything else.
  static bool CheckCodeSyntax(const QString &vCode, int &d, int &h);

  bool Work() const { return 作息 == T作息::作; }
  bool Rest() const { return 作息 == T作息::息; }
  TDH GetDH() const;
  TDH GetDiff_SubtractAnother(const TDHour *Another) const;
  // The offset forms raise with their own name when the cell reached lies outside the
  // current calendar.
  TDHour *GetAnother_SubtractDiff(TDH Diff) const;
  TDHour *GetAnotherByDiff(int HourDiff) const;
  TDHour *GetAnother_AddHourDiff(int HourDiff) const;
  TDHour *GetAnother_SubtractHourDiff(int HourDiff) const;

  TDay *Day = nullptr;
  THour *Hour = nullptr;
  TQob *Qob = nullptr;  // the lesson kind of this day-period
  TDKob *DKob = nullptr;
  TDQob *DQob = nullptr;
  TDStage *DStage = nullptr;
  TDJian *DJian前 = nullptr;
  TDJian *DJian后 = nullptr;
  TDSegment *DSegment = nullptr;
  TDSegmenta *DSegmenta = nullptr;
  QString Code;  // "D" + d + "H" + h
  T作息 作息 = T作息::作;
  TWArray<TWDHour *> ArrayWDHours;

private:
  static TDHour *At(int d, int h, const QString &routine);
};

class TWDKob : public TCalItem, public TCalShapeWDK {
public:
  TWDKob(TCalen &c, int w, int d, KType K);
  static void BuildItems(TCalen &c);
  static void ClearItems(TCalen &c) noexcept;
  // Raises "TWDKob.Get" outside the current calendar.
  static TWDKob *Get(int w, int d, KType k);
  // The day-half-day's title; in a two-week cycle the week's title and " " before it.
  QString Title() const;

  TWeek *Week = nullptr;
  TDay *Day = nullptr;
  TKob *Kob = nullptr;
  TWDay *WDay = nullptr;
  TWKob *WKob = nullptr;
  TDKob *DKob = nullptr;
  std::vector<TWDStage *> WDStages;
  std::vector<TWDSegment *> WDSegments;
  std::vector<TWDSegmenta *> WDSegmentas;
  std::vector<TWDHour *> WDHours;
};

class TWDQob : public TCalItem, public TCalShapeWDQ {
public:
  TWDQob(TCalen &c, int w, int d, QType Q);
  static void BuildItems(TCalen &c);
  static void ClearItems(TCalen &c) noexcept;
  // Day title + " " + kind title; in a two-week cycle the week's title and " " first.
  QString Title() const;

  TWeek *Week = nullptr;
  TDay *Day = nullptr;
  TQob *Qob = nullptr;
  TWDay *WDay = nullptr;
  TWQob *WQob = nullptr;
  TDQob *DQob = nullptr;
  TSArray<TWDStage *> ArrayWDStages{};
  std::vector<TWDStage *> WDStages;
  std::vector<TWDSegmenta *> WDSegmentas;
  std::vector<TWDHour *> WDHours;
};

class TWDStage : public TCalItem, public TCalShapeWDS {
public:
  TWDStage(TCalen &c, int w, int d, SType S);
  static void BuildItems(TCalen &c);
  static void ClearItems(TCalen &c) noexcept;

  TWeek *Week = nullptr;
  TDay *Day = nullptr;
  TStage *Stage = nullptr;
  TWDay *WDay = nullptr;
  TWQob *WQob = nullptr;
  TWStage *WStage = nullptr;
  TDStage *DStage = nullptr;
  TWDKob *WDKob = nullptr;
  TWDQob *WDQob = nullptr;
  std::vector<TWDSegmenta *> WDSegmentas;
  std::vector<TWDHour *> WDHours;
};

class TWDJian : public TCalItem, public TCalShapeWDJ {
public:
  TWDJian(TCalen &c, int w, int d, int j);
  static void BuildItems(TCalen &c);
  static void ClearItems(TCalen &c) noexcept;
  QString Title() const;  // week-day title + break title

  TWeek *Week = nullptr;
  TDay *Day = nullptr;
  TJian *Jian = nullptr;
  TWDay *WDay = nullptr;
  TWJian *WJian = nullptr;
  TDJian *DJian = nullptr;
  TWDHour *WDHour前 = nullptr;
  TWDHour *WDHour后 = nullptr;
};

class TWDSegment : public TCalItem, public TCalShapeWDSEG {
public:
  TWDSegment(TCalen &c, int w, int d, int seg);
  static void BuildItems(TCalen &c);
  static void ClearItems(TCalen &c) noexcept;
  // The day-segment's title; in a two-week cycle the week's title and " " before it.
  QString Title() const;

  TWeek *Week = nullptr;
  TDay *Day = nullptr;
  TSegment *Segment = nullptr;
  TWDay *WDay = nullptr;
  TWSegment *WSegment = nullptr;
  TDSegment *DSegment = nullptr;
  TWDKob *WDKob = nullptr;
  TSArray<TWDSegmenta *> ArrayWDSegmenta{};
  std::vector<TWDHour *> WDHours;
};

class TWDSegmenta : public TCalItem, public TCalShapeWDSEGA {
public:
  TWDSegmenta(TCalen &c, int w, int d, int sega);
  static void BuildItems(TCalen &c);
  static void ClearItems(TCalen &c) noexcept;
  // The day-segmenta's title; in a two-week cycle "(" + week title + ")" after it.
  QString Title() const;

  TWeek *Week = nullptr;
  TDay *Day = nullptr;
  TSegmenta *Segmenta = nullptr;
  TWDay *WDay = nullptr;
  TWSegmenta *WSegmenta = nullptr;
  TDSegmenta *DSegmenta = nullptr;
  TWQob *WQob = nullptr;
  TWDKob *WDKob = nullptr;
  TWDQob *WDQob = nullptr;
  TWDStage *WDStage = nullptr;
  TWDSegment *WDSegment = nullptr;
  std::vector<TWDHour *> WDHours;
};

class TWDHour : public TCalItem, public TCalShapeWDH {
public:
  TWDHour(TCalen &c, int w, int d, int h);
  static void BuildItems(TCalen &c);
  static void ClearItems(TCalen &c) noexcept;
  // The day-period's title; in a two-week cycle "(" + week title + ")" after it.
  QString Title() const;
  TWDJian *前WDJian() const { return WDJian前; }  // nil for the first period of the day
  TWDJian *后WDJian() const { return WDJian后; }  // nil for the last

  TWeek *Week = nullptr;
  TDay *Day = nullptr;
  THour *Hour = nullptr;
  TWDay *WDay = nullptr;
  TWHour *WHour = nullptr;
  TDHour *DHour = nullptr;
  TWQob *WQob = nullptr;
  TWDKob *WDKob = nullptr;
  TWDQob *WDQob = nullptr;
  TWDStage *WDStage = nullptr;
  TWDJian *WDJian前 = nullptr;
  TWDJian *WDJian后 = nullptr;
  TWDSegment *WDSegment = nullptr;
  TWDSegmenta *WDSegmenta = nullptr;
};
