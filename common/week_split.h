#pragma once
// Lesson counts split by week of the cycle, and importance grades. Both are stored in
// the task document as FNS texts.
#include <QString>
#include <initializer_list>
#include <vector>

#include "common/calendar_arrays.h"
#include "common/enums.h"

// A count of the teaching cycle with one part per week. Total is always the sum of Seprs.
// The forms without a week count take it from the current task's calendar.
struct TWTASInt {
  int Total = 0;
  TWArray<int> Seprs;

  // WNUM weeks: one value fills every week, two are taken week by week, any other
  // number leaves every week 0. A negative WNUM raises "TWTASInt.Create".
  static TWTASInt Create(int WNUM, const std::vector<int> &_Seprs);
  static TWTASInt Create(std::initializer_list<int> _Seprs);
  static TWTASInt Create(const TWArray<int> &_Seprs);
  static TWTASInt Create();  // every week 0
  TWTASInt Clone() const { return *this; }

  // The parts between "|" as unsigned decimal numbers (one part stands for every week);
  // a part that is not one raises "TWTASInt.FNSTo", a wrong number of parts "FNSToWArray".
  static TWTASInt FNSTo(int WNUM, const QString &fns);
  static TWTASInt FNSTo(const QString &fns);

  // Week w outside the weeks raises "TWTASInt.Change".
  void Change(int w, int ChangeNum);
  // An array of another length raises "TWTASInt.Change".
  void Change(const TWArray<int> &ChangeNum);
  void Change(const TWTASInt &ChangeNum) { Inc(ChangeNum); }
  // Another number of weeks raises "TWTASInt.Inc" / "TWTASInt.Dec".
  void Inc(const TWTASInt &v);
  void Dec(const TWTASInt &v);

  // Another number of weeks raises "TWTASInt.Add" / "TWTASInt.Subtract".
  friend TWTASInt operator+(const TWTASInt &a, const TWTASInt &b);
  friend TWTASInt operator-(const TWTASInt &a, const TWTASInt &b);
  friend TWTASInt operator*(const TWTASInt &a, int b);

  TWTASInt GetInverse() const;
  void DoInverse();
  bool CheckEqualToAnother(const TWTASInt &Another) const;
  friend bool operator!=(const TWTASInt &a, const TWTASInt &b) { return !a.CheckEqualToAnother(b); }

  // Number of negative weeks.
  int CheckSeprs负数位() const;
  // The same, and sets the flag of every negative week (others are left as they are);
  // flags of another length raise "TWTASInt.CheckSeprs负数位置".
  int CheckSeprs负数位(TWArray<bool> &aWArray_Boolean) const;

  // Splits the count into a part common to every week and an extra on one week
  // (aSidedW, -1 when none). Weeks of opposite signs, or more than two weeks, raise
  // "TWTASInt.CheckWellAndWSided".
  void CheckWellAndWSided(int &aWellNUM, int &aSidedNUM, int &aSidedW) const;
};

// An importance grade: high with strength n > 0, middle (n = 0), low with n < 0, or none.
// Value is 2 to the power n, 0 for none.
struct DGType {
  TDGKind DGK = TDGKind::dgkZero;
  int n = 0;
  float Value = 0;

  static DGType Create(TDGKind _DGK);
  void SetN(int nValue);
  void Set高() { SetN(1); }
  void Set中() { SetN(0); }
  void Set低() { SetN(-1); }
  void SetZero();  // n keeps its value
  void MakeUp() { SetN(n + 1); }
  void MakeDown() { SetN(n - 1); }

  // Grades differ when their weights differ (exactly).
  friend bool operator!=(const DGType &a, const DGType &b) { return a.Value != b.Value; }

  // "↑n", "1", "↓-n" or the empty text.
  QString ToFNS() const;
  static bool TryFNSTo(const QString &fns, DGType &aDG);
  static DGType FNSTo(const QString &fns);  // raises "DGType.FNSTo"

  // "高", "高↑", …; "中"; "低", "低↓", …; the empty text for none.
  QString ToUOS() const;
  // "中", "低", "高", or one of 高/低 repeated k times; an empty Str is read as 空串转置.
  static bool TryParseString(const QString &Str, DGType &aDG, const QString &空串转置);
};
