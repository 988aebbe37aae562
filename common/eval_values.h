#pragma once
// The values that flow through the evaluation and delta trees. Violations are negative,
// so a larger value is a better timetable.
#include "common/array_ex.h"
#include "common/enums.h"

class TRule;
class THITEM;

// Value of one rule node: the good part and the bad part (<= 0 for a violation).
struct TEVHaonao {
  double 好 = 0;
  double 孬 = 0;

  void SetValue(double v好, double v孬);
  void Plus(const TEVHaonao &vc, double Scaling);
  void Minus(const TEVHaonao &vc, double Scaling);
  void Scale(double Scaling);
  TEVHaonao GetIV() const;  // the negated pair
  bool Having() const;
  // eqbOK when 孬 is 0; otherwise by the rule's level Y or R. Any other level raises.
  TEBrief CalcEBrief_NoParted(EType YOrRIfNao) const;
  // False when 孬 is 0; otherwise the trend at level YOrR (Y or R, else raises).
  bool TryGetYRChangeTrend(EType YOrR, TEQ黄红变化趋势 &aYRCT) const;

  friend TEVHaonao operator+(const TEVHaonao &a, const TEVHaonao &b) {
    return {a.好 + b.好, a.孬 + b.孬};
  }
  friend TEVHaonao operator-(const TEVHaonao &a, const TEVHaonao &b) {
    return {a.好 - b.好, a.孬 - b.孬};
  }
};

// Sum of many nodes: good part, bad parts of yellow-level rules, bad parts of red-level rules.
// Ranked by 错, then 矬, then 好.
struct TEVGeneral {
  double 好 = 0;
  double 矬 = 0;
  double 错 = 0;

  void SetValue(double c好, double c矬, double c错);
  void Plus(const TEVGeneral &vc);
  void Minus(const TEVGeneral &vc);
  void Plus(const TEVGeneral &vc, double Scaling);
  void Minus(const TEVGeneral &vc, double Scaling);
  // 孬 goes to 矬 at level Y, to 错 at level R, nowhere at G or eNull.
  void Plus(const TEVHaonao &vc, EType E);
  void Plus(const TEVHaonao &vc, double Scaling, EType E);
  void Minus(const TEVHaonao &vc, EType E);
  void Minus(const TEVHaonao &vc, double Scaling, EType E);

  // Lexicographic comparison, exact. A NaN on either side makes it -1: a value that
  // cannot be compared never ranks as the better one.
  TDR CompareToValue(double c好, double c矬, double c错) const;
  TDR CompareToAnother(const TEVGeneral &Another) const;
  TDR DR() const;  // against zero
  bool Having() const;
  bool CheckYR() const;  // some violation
  TEBrief CalcEBrief_NoParted() const;
  // On the change of a move (new minus old): false when 矬 and 错 are both 0.
  bool TryGetYRChangeTrend(TEQ黄红变化趋势 &aYRCT) const;

  friend TEVGeneral operator-(const TEVGeneral &a, const TEVGeneral &b) {
    return {a.好 - b.好, a.矬 - b.矬, a.错 - b.错};
  }
};

// One offending evaluation item with the colour it is shown in.
struct TEReportItem {
  THITEM *Key = nullptr;
  EType Value = EType::eNull;
  friend bool operator==(const TEReportItem &, const TEReportItem &) = default;
};

// Evaluation report of one rule (part).
struct TEReport {
  TEBrief Brief = TEBrief::eqbOK;
  TArrayEx<TEReportItem> NaoHITEMs;
};

// How a move changes one rule part.
struct TEQ黄红变化简报Item {
  TRule *Rule = nullptr;
  int PartIndex = 0;
  TEQ黄红变化趋势 ChangeTrend = TEQ黄红变化趋势::YUp;
  friend bool operator==(const TEQ黄红变化简报Item &, const TEQ黄红变化简报Item &) = default;
};

struct TEQ黄红变化简报 {
  TArrayEx<TEQ黄红变化简报Item> Items;
};
