#pragma once
// Day-period records of the model with their FNS codecs: a set of marked cells, the work
// and rest table, its tallies and the make-up half-days.
//
// The grids inside TTimapDH, TDH作息表 and TDAP正补表 are shared by plain copies of a
// record: a cell changed through one copy changes for all of them. CreateOfCopy and
// DAHAryTo build independent copies. Grids are flat, indexed d * HNUM + h.
#include <QString>
#include <cstdint>
#include <memory>
#include <vector>

#include "common/array_ex.h"
#include "common/day_cell.h"
#include "common/enums.h"

struct TDAP正补表;

// A set of marked cells. Invariant: a cell is in CheckedDHs exactly when its grid entry is
// true, at most once; CheckedDHs keeps the order in which cells were marked.
struct TTimapDH {
  uint8_t DNUM = 0;
  uint8_t HNUM = 0;
  TArrayEx<TDH> CheckedDHs;
  std::shared_ptr<std::vector<bool>> DAHArray_Checked = std::make_shared<std::vector<bool>>();

  static TTimapDH Create(int DNUM, int HNUM);
  static TTimapDH CreateNoAll(int DNUM, int HNUM);
  // With the current calendar's day count and periods per day.
  static TTimapDH CreateNoAll();
  static TTimapDH CreateOfCopy(const TTimapDH &Another);
  // Q 正 or 补: the cells of the half-days of that kind; 早 or 晚: the cells of its stage.
  static TTimapDH CreateOfQ(int DNUM, int HNUM, const TSArray<TShortSection> &SArray_HSection,
                            const TDAP正补表 &DAP正补表, QType Q);
  static TTimapDH CreateOfQ正补(int DNUM, int HNUM, const TSArray<TShortSection> &SArray_HSection,
                                const TDAP正补表 &DAP正补表, TCV Q正补);
  static TTimapDH CreateOfS(int DNUM, int HNUM, const TSArray<TShortSection> &SArray_HSection,
                            SType S);
  // Reads "0"/"1" per period, days joined with ","; raises "TTimapDH.FNSTo" when the
  // number of day parts differs from DNUM and "Char01ToBoolean" for a short or bad part.
  static TTimapDH FNSTo(int DNUM, int HNUM, const QString &fns);
  static TTimapDH FNSTo(const QString &fns);  // sized by the current calendar

  bool IsChecked(int d, int h) const;
  void DHChange(TDH DH);
  void CheckDH(TDH DH);
  bool CheckSameTo(const TTimapDH &Another) const;
  QString ToFNS() const;

private:
  int Cell(TDH DH, const char16_t *routine) const;
};

// Tally of a set of periods: counts of working and rest periods and their classification.
struct T作息SUM {
  T作息Array<int> 作息NODH{};
  T作息X 作息X = T作息X::作All;

  // Raises "T作息XHelper.WRTo" when both counts are 0.
  static T作息SUM Create(int work, int rest);
  void SetValue(int work, int rest);
  T作息X Get作息X() const;
};

// Work and rest of every day-period.
struct TDH作息表 {
  uint8_t DNUM = 0;
  uint8_t HNUM = 0;
  std::shared_ptr<std::vector<T作息>> DAHArray = std::make_shared<std::vector<T作息>>();

  static TDH作息表 Create(int DNUM, int HNUM);
  static TDH作息表 Create全作(int DNUM, int HNUM);
  static TDH作息表 CreateOf公休时间(int DNUM, int HNUM, const TArrayEx<TDH> &公休时间);
  // An independent table holding a copy of the grid DAHAry (DNUM * HNUM cells, day-major).
  static TDH作息表 DAHAryTo(int DNUM, int HNUM, const std::vector<T作息> &DAHAry);
  // Raises "TDH作息表.ReadFromFNS" when the number of day parts differs from DNUM and
  // "T作息Helper.Char01To" for a short or bad part.
  static TDH作息表 FNSTo(int DNUM, int HNUM, const QString &fns);

  QString ToFNS() const;
  T作息 At(int d, int h) const;
  void Set全作();
  void Set末N日休(int n);
  void SetOf息时DHArray(const TArrayEx<TDH> &息DHs);
  void 作息反转AtDH(int d, int h);
  TArrayEx<TDH> Get息时DHArray() const;
  // Days all rest give their ID, partly rest days their ID and "‥", joined with ",";
  // "无" when no day has a rest period.
  QString Get公休概述Overview(const std::vector<QString> &DayIDArray) const;

  T作息SUM SumOfAll() const;
  T作息SUM SumOfD(int d) const;
  T作息SUM SumOfD(int d, TShortSection hSect) const;
  T作息SUM SumOfH(int h) const;
  T作息SUM SumOfHSection(TShortSection hSect) const;
  T作息SUM SumOfTimapDH(const TTimapDH &TimapDH) const;

  // Resizing gives this record a grid of its own; other copies keep the old one.
  void ChangeDNUM(int newDNUM);
  void ChangeHNUM(int newHNUM);

private:
  int Cell(int d, int h, const char16_t *routine) const;
  // Tally of periods lo..hi of days d0..d1, clipped to the grid.
  T作息SUM Sum(int d0, int d1, int lo, int hi) const;
};

// Regular or make-up kind of each day's morning (A) and afternoon (P).
// Invariant: DArray_APX[d] = TAPX正补Helper::FromAP of the day's two DArray_APA entries.
struct TDAP正补表 {
  uint8_t DNUM = 0;
  std::shared_ptr<std::vector<TAPArray<QType>>> DArray_APA =
      std::make_shared<std::vector<TAPArray<QType>>>();
  std::shared_ptr<std::vector<TAPX正补>> DArray_APX = std::make_shared<std::vector<TAPX正补>>();

  static TDAP正补表 Create(int DNUM);

  // Per day and half-day: false 正, true 补. Needs DNUM entries.
  void GetBy补课日次(const std::vector<TAPArray<bool>> &dArray_APBools);
  // One character per day, "0" 正 or "1" 补; raises "TDAP正补表.ReadFrom补课日次FNS" for a
  // text shorter than DNUM or another character.
  void ReadFrom补课日次FNS(const QString &fnsA, const QString &fnsP);
  QString SaveTo补课日次FNS(SType S) const;
  int CalcQS(QType Q, SType S) const;

private:
  void SetDay(int d, QType a, QType p);
};
