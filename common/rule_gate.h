#pragma once
// TRuleGate: a requirement placed on an item of the timetable: automatic, or a level
// (off, as far as possible, must) with a mode and a number target. How a gate is written,
// read and shown depends on the declarations of the rule it belongs to.
#include <QChar>
#include <QString>
#include <cstdint>

#include "common/enums.h"

class TRule;

struct TRuleGate {
  bool zidong = false;      // automatic; the other fields then carry no meaning
  EType Level = EType::G;   // G off, Y as far as possible, R must
  QChar Mode;               // one of the rule's registered modes
  float NWant = 0;          // number target, a total over the teaching cycle
  bool NAuto = false;       // the number target is chosen automatically

  static TRuleGate Create(EType vLevel, QChar vMode);
  static TRuleGate CreateGreen();
  static TRuleGate CreateZidong();

  void SetG();
  void SetYR(EType _yr, QChar _Mode);
  void SetYRNWant(EType _yr, float _NWant, QChar _Mode);
  void SetYRNAuto(EType _yr, QChar _Mode);
  void SetZidong() { zidong = true; }
  bool Enabled() const { return Level != EType::G; }
  void CopyFromAnother(const TRuleGate &Another) { *this = Another; }
  // Off gates are the same whatever their other fields; with NAuto the targets are not
  // compared.
  bool CheckSameToAnother(const TRuleGate &Another) const;
  friend bool operator==(const TRuleGate &a, const TRuleGate &b) {
    return a.CheckSameToAnother(b);
  }
  int NWantAsInteger() const;  // halves go to the even neighbour
  uint8_t NWantAsByte() const { return static_cast<uint8_t>(NWantAsInteger()); }

  // FNS text: "~" when automatic, else level, mode (rules with several modes) and count
  // (rules with a number target).
  QString ToFNS(const TRule &Rule) const;
  static QString ToFNS(const TRuleGate &RG, const TRule &Rule) { return RG.ToFNS(Rule); }
  // Reads fns into rg; fields the text does not determine keep their values. Raises
  // "TRuleGate.FNSParse…" on a text the rule's notation does not allow, and on a target
  // below 1 (as a whole number) for a rule whose formula divides by it. ItemName names
  // the item that holds the gate in the messages.
  static void FNSParse(const TRule &Rule, const QString &fns, TRuleGate &rg,
                       const QString &ItemName = {});
  // FNSParse into a new gate, which starts in the rule's mode when it has only one.
  static TRuleGate FNSTo(const TRule &Rule, const QString &fns, const QString &ItemName = {});

  // The text shown in the requirement grids. NUM_W: weeks of the current cycle, for the
  // rules that show their target per week.
  QString ToUOS(const TRule &Rule, int NUM_W) const;
  static QString ToUOS(const TRuleGate &RG, const TRule &Rule, int NUM_W) {
    return RG.ToUOS(Rule, NUM_W);
  }
  // The same with the week count of the current task's calendar.
  QString ToUOS(const TRule &Rule) const;
  static QString ToUOS(const TRuleGate &RG, const TRule &Rule) { return RG.ToUOS(Rule); }
};
