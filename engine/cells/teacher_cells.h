#pragma once
// The hour cells of a teacher: the period and week-period cells (offsets inside a shape;
// the nil teacher has them too, for lessons without a teacher) and the day-period and
// week-day-period cells at working day-periods. A teacher may hold several lessons in
// one slot, which is what the rules count. Each cell enters itself into its owner's
// table when constructed and clears that slot when destroyed.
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
class TParketElemWHour;
class TParketTeacherHour;
struct TLSTZReportTeacherDH;

// A teacher (or nil) at the h-th period of a shape.
class TTeacherHour {
public:
  // Sizes FWArray_Tean to the week count and stores itself in the task's
  // FTeachers_HArray_Tell[Teacher][h]; raises "TTeacherHour.Create" when that array has
  // not been sized.
  TTeacherHour(TTeacher *Teacher, int h);
  ~TTeacherHour();
  TTeacherHour(const TTeacherHour &) = delete;
  TTeacherHour &operator=(const TTeacherHour &) = delete;

  // FWArray_Tean[w] := the owner's week-period cell of week w and this period.
  void LinkWArray_Tean();

  TTeacher *FTeacher = nullptr;
  THour *FHour = nullptr;
  TWArray<TTeacherWHour *> FWArray_Tean;  // [w]

private:
  TCellSlot FSlot;  // its own place in the owner's tables
};

// A teacher (or nil) at week w and the h-th period of a shape.
class TTeacherWHour {
public:
  // Stores itself in FTeachers_WAHArray_Tean[Teacher][w][h]; raises
  // "TTeacherWHour.Create" when that array has not been sized.
  TTeacherWHour(TTeacher *Teacher, int w, int h);
  ~TTeacherWHour();
  TTeacherWHour(const TTeacherWHour &) = delete;
  TTeacherWHour &operator=(const TTeacherWHour &) = delete;

  void LinkTell();  // FTell := the owner's period cell of this period

  TTeacher *FTeacher = nullptr;
  TWHour *FWHour = nullptr;
  TTeacherHour *FTell = nullptr;

private:
  TCellSlot FSlot;  // its own place in the owner's tables
};

// A teacher at a week and working day-period.
class TTeacherWDHour {
public:
  // Stores itself in Teacher->FArrayWDHours[w][d][h].
  TTeacherWDHour(TTeacher *Teacher, int w, int d, int h);
  ~TTeacherWDHour();
  TTeacherWDHour(const TTeacherWDHour &) = delete;
  TTeacherWDHour &operator=(const TTeacherWDHour &) = delete;

  bool Query空有() const { return !FEleanets.empty(); }
  bool ContainsElem(const TElem *Elem) const;
  // Same number of placed lessons and each plan item here is also in Another.
  bool CheckElemsSameToAnother(const TTeacherWDHour *Another) const;
  std::vector<TBan *> CalcBans() const;
  std::vector<TCourse *> CalcPicCourses() const;
  // Per placed lesson, per class of its plan item: "subject(class)".
  QStringList Get科班StringArray() const;
  bool LSTZ_CheckAdjusted(const TTeacherWDHour *PERM, QStringList &OnlyInPERM,
                          QStringList &OnlyInThis) const;

  TTeacher *FTeacher = nullptr;
  TWDHour *FWDHour = nullptr;
  std::vector<TParketElemWHour *> FEleanets;  // placed lessons, in placing order

private:
  TCellSlot FSlot;  // its own place in the owner's tables
};

// A teacher at a working day-period.
class TTeacherDHour {
public:
  // Stores itself in Teacher->FArrayDHours[d][h] and collects its week cells from
  // Teacher->FArrayWDHours, which must exist.
  TTeacherDHour(TTeacher *Teacher, int d, int h);
  ~TTeacherDHour();
  TTeacherDHour(const TTeacherDHour &) = delete;
  TTeacherDHour &operator=(const TTeacherDHour &) = delete;

  void DoParketOn(TParket *Parket, TParketTeacherHour *Tellet);
  void DoParketOff(TParket *Parket, TParketTeacherHour *Tellet);

  // All placed lesson links of the day-period, week 0 first.
  std::vector<TParketElemWHour *> GetEleanets() const;
  TParketTeacherHour *GetTelletLast() const;  // nil when none
  std::vector<TBan *> Get相关Bans() const;
  // True on a one-week calendar; else week 1 holds the same plan items as week 0.
  bool CalcEWA() const;
  // One entry (when CalcEWA) or one per week: that week's distinct subjects.
  std::vector<std::vector<TCourse *>> CalcPicCourses() const;

  std::vector<TMainSub<QString>> GetPicText(const T表详ViewCellContent &Content) const;
  std::vector<TMainSub<QString>> GetPicText() const;
  std::vector<TMainSub<QString>> GetPicTextSimplest() const;
  std::vector<TMainSub<QString>> GetVMTextsAAMS() const;

  bool LSTZ_CheckAdjusted(const TTeacherDHour *PERM, TLSTZReportTeacherDH &Report) const;

  TTeacher *FTeacher = nullptr;
  TDHour *FDHour = nullptr;
  TWArray<TTeacherWDHour *> FWArray_Teanite;      // [w]
  std::vector<TParketTeacherHour *> FTellets;     // placed teacher-period links

private:
  TCellSlot FSlot;  // its own place in the owner's tables
};
