#pragma once
// The hour cells of a class: the period cell and week-period cell (offsets inside a
// shape, no day) and the day-period and week-day-period cells (the timetable itself).
// A cell enters itself into its owner's table when constructed and clears that slot when
// destroyed; the class builds them in its constructor and frees them in its destructor.
// Day-period cells exist only at working day-periods.
#include <QString>
#include <QStringList>
#include <vector>

#include "common/calendar_arrays.h"
#include "engine/cells/cell_slot.h"
#include "engine/cells/cell_texts.h"
#include "engine/engine_contract.h"

class TBan;
class TCourse;
class TElem;
class TTeacher;
class THour;
class TWHour;
class TDHour;
class TWDHour;
class TParketBanHour;
class TParketElemWHour;
struct TLSTZReportBanDH;

// A class at the h-th period of a shape, without a day.
class TBanHour {
public:
  // Stores itself in the task's FBans_HArray_Bell[Ban][h]; the class must have sized
  // that array. Raises "TBanHour.Create" when it has not.
  TBanHour(TBan *Ban, int h);
  ~TBanHour();
  TBanHour(const TBanHour &) = delete;
  TBanHour &operator=(const TBanHour &) = delete;

  // Fills FWArray_Bean with the class's week-period cells of the same period; every
  // week-period cell of the class must exist.
  void LinkWArray_Bean();

  TBan *FBan = nullptr;
  THour *FHour = nullptr;
  TWArray<TBanWHour *> FWArray_Bean;  // [w]

private:
  TCellSlot FSlot;  // its own place in the owner's tables
};

// A class at week w and the h-th period of a shape.
class TBanWHour {
public:
  // Stores itself in the task's FBans_WAHArray_Bean[Ban][w][h]; raises
  // "TBanWHour.Create" when the class has not sized that array.
  TBanWHour(TBan *Ban, int w, int h);
  ~TBanWHour();
  TBanWHour(const TBanWHour &) = delete;
  TBanWHour &operator=(const TBanWHour &) = delete;

  // Sets FBell from the class's period cells; they must exist.
  void LinkBell();

  TBan *FBan = nullptr;
  TWHour *FWHour = nullptr;
  TBanHour *FBell = nullptr;

private:
  TCellSlot FSlot;  // its own place in the owner's tables
};

// A class at a working day-period: holds at most one placed piece.
class TBanDHour {
public:
  // Stores itself in Ban->FArrayDHours[d][h]; FWArray_Beanite is filled by the
  // week-day-period cells made after it.
  TBanDHour(TBan *Ban, int d, int h);
  ~TBanDHour();
  TBanDHour(const TBanDHour &) = delete;
  TBanDHour &operator=(const TBanDHour &) = delete;

  // Placement hooks of the piece's class-period link.
  void DoParketOn(TParket *Parket, TParketBanHour *Bellet);
  void DoParketOff(TParket *Parket, TParketBanHour *Bellet);

  // Arrangement-run state.
  void SOWMobilize();
  void SOWDemobilize();
  void AddSOWMobilizedPosite(TPosite *Posite);
  void RemoveSOWMobilizedPosite(TPosite *Posite);

  // The distinct teachers of the plan items placed here over all weeks.
  std::vector<TTeacher *> Get相关Teachers() const;
  // True on a one-week calendar; with two weeks, both weeks hold a lesson of the same
  // plan item or both are free.
  bool CalcEWA() const;
  // The subjects shown in the cell, one per entry; one nil entry when free.
  std::vector<TCourse *> CalcPicCourses() const;

  // Cell texts: one entry when the weeks agree, else one per week.
  std::vector<TMainSub<QString>> GetPicText_(const T表详ViewCellContent &Content) const;
  std::vector<TMainSub<QString>> GetPicText_() const;
  std::vector<TMainSub<QString>> GetPicTextSimplest() const;
  std::vector<TMainSub<QString>> GetVMTextsAAMS() const;
  // Per week the subject's simplest name; returns whether every week agrees.
  bool GetVMTexts城关_简(QStringList &Texts) const;

  // Compares with the same cell of the permanent task, week by week.
  bool LSTZ_CheckAdjusted(const TBanDHour *PERM, TLSTZReportBanDH &Report) const;

  TBan *FBan = nullptr;
  TDHour *FDHour = nullptr;
  TWArray<TBanWDHour *> FWArray_Beanite;  // [w]
  std::vector<TPosite *> FPosites;        // the positions covering this cell
  TParketBanHour *FBellet = nullptr;      // the piece placed here; nil when free
  bool FSOWMobilized = false;
  std::vector<TPosite *> FSOWMobilizedPosites;
  std::vector<TVari *> FSOWVaris;  // not owned: the run frees the moves

private:
  TCellSlot FSlot;  // its own place in the owner's tables
};

// A class at a week and working day-period: holds at most one placed lesson.
class TBanWDHour {
public:
  // Stores itself in Ban->FArrayWDHours[w][d][h] and in the class's day-period cell's
  // FWArray_Beanite[w]; the day-period cell must exist.
  TBanWDHour(TBan *Ban, int w, int d, int h);
  ~TBanWDHour();
  TBanWDHour(const TBanWDHour &) = delete;
  TBanWDHour &operator=(const TBanWDHour &) = delete;

  TElem *GetElem() const;  // nil when free
  // Per teacher "subject(teacher)"; the subject alone without teachers; empty when free.
  QStringList Get科师StringArray() const;
  bool LSTZ_CheckAdjusted(const TBanWDHour *PERM, QStringList &OnlyInPERM,
                          QStringList &OnlyInThis) const;

  TBan *FBan = nullptr;
  TWDHour *FWDHour = nullptr;
  TParketElemWHour *FEleanet = nullptr;  // the lesson placed here; nil when free

private:
  TCellSlot FSlot;  // its own place in the owner's tables
};
