#pragma once
// The hour cells of a venue: the period and week-period cells (offsets inside a shape;
// the nil venue has them too, for lessons without a venue) and the day-period and
// week-day-period cells at working day-periods. Each cell enters itself into its
// owner's table when constructed and clears that slot when destroyed.
#include <QString>
#include <QStringList>
#include <vector>

#include "common/calendar_arrays.h"
#include "engine/cells/cell_slot.h"
#include "engine/cells/cell_texts.h"
#include "engine/engine_contract.h"

class TBan;
class TElem;
class TRes;
class THour;
class TWHour;
class TDHour;
class TWDHour;
class TParketElemWHour;

// A venue (or nil) at the h-th period of a shape.
class TResHour {
public:
  // Sizes FWArray_Rean and stores itself in FReses_HArray_Rell[Res][h]; raises
  // "TResHour.Create" when that array has not been sized.
  TResHour(TRes *Res, int h);
  ~TResHour();
  TResHour(const TResHour &) = delete;
  TResHour &operator=(const TResHour &) = delete;

  void LinkWArray_Rean();

  TRes *FRes = nullptr;
  THour *FHour = nullptr;
  TWArray<TResWHour *> FWArray_Rean;  // [w]

private:
  TCellSlot FSlot;  // its own place in the owner's tables
};

// A venue (or nil) at week w and the h-th period of a shape.
class TResWHour {
public:
  // Stores itself in FReses_WAHArray_Rean[Res][w][h]; raises "TResWHour.Create" when
  // that array has not been sized.
  TResWHour(TRes *Res, int w, int h);
  ~TResWHour();
  TResWHour(const TResWHour &) = delete;
  TResWHour &operator=(const TResWHour &) = delete;

  void LinkRell();

  TRes *FRes = nullptr;
  TWHour *FWHour = nullptr;
  TResHour *FRell = nullptr;

private:
  TCellSlot FSlot;  // its own place in the owner's tables
};

// A venue at a week and working day-period.
class TResWDHour {
public:
  // Stores itself in Res->FArrayWDHours[w][d][h].
  TResWDHour(TRes *Res, int w, int d, int h);
  ~TResWDHour();
  TResWDHour(const TResWDHour &) = delete;
  TResWDHour &operator=(const TResWDHour &) = delete;

  bool ContainsElem(const TElem *Elem) const;
  bool CheckElemsSameToAnother(const TResWDHour *Another) const;
  std::vector<TBan *> CalcBans() const;
  // The venue units in use: over the placed lessons, what their plan items need of it.
  int Calc用数() const;

  TRes *FRes = nullptr;
  TWDHour *FWDHour = nullptr;
  std::vector<TParketElemWHour *> FEleanets;  // placed lessons, in placing order

private:
  TCellSlot FSlot;  // its own place in the owner's tables
};

// A venue at a working day-period.
class TResDHour {
public:
  // Stores itself in Res->FArrayDHours[d][h] and collects its week cells from
  // Res->FArrayWDHours, which must exist.
  TResDHour(TRes *Res, int d, int h);
  ~TResDHour();
  TResDHour(const TResDHour &) = delete;
  TResDHour &operator=(const TResDHour &) = delete;

  bool CalcEWA() const;
  std::vector<TMainSub<QString>> GetPicText() const;
  std::vector<TMainSub<QString>> GetPicTextSimplest() const;

  TRes *FRes = nullptr;
  TDHour *FDHour = nullptr;
  TWArray<TResWDHour *> FWArray_Reanite;  // [w]

private:
  TCellSlot FSlot;  // its own place in the owner's tables
};
