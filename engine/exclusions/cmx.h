#pragma once
// TCmx: two subjects of one class that exclude each other, either in neighbouring
// periods (cmxk前后节次不相邻) or on the same half-day (gate mode 口) or day (日)
// (cmxk一天半天不相容). A pair registers itself in the current task, in its class's
// pair lists and in the class's relation records of its subjects; freeing it undoes that.
#include <QString>
#include <array>
#include <cstdint>

#include <nlohmann/json_fwd.hpp>

#include "common/enums.h"
#include "common/rule_gate.h"

class TBan;
class TCourse;
class TRule;

enum class TCmxk : uint8_t { cmxk前后节次不相邻, cmxk一天半天不相容 };

class TCmx {
public:
  struct TSeedInfo {
    TBan *Ban = nullptr;
    TCourse *Course1 = nullptr;
    TCourse *Course2 = nullptr;
    TCmxk Cmxk = TCmxk::cmxk前后节次不相邻;
    TRuleGate RG;
  };

  // Stores the seed and registers:
  //   cmxk前后节次不相邻: GInst.FCmxs; the class's FCmx1s; Course2's record: Cmx1s, and
  //     mxCourses under Course1;
  //   cmxk一天半天不相容: GInst.FCmxs; the class's FCmx2s (mode 口) or FCmx3s (日) and
  //     FCmx23s; each subject's record: Cmx23s, and mxCourses under the other subject.
  // Raises "TCmx.Create" before registering anything when the class or a subject is
  // missing, the subjects are the same, the class has no relation record for one of
  // them, a record already holds a pair with the other subject, or the kind is
  // cmxk一天半天不相容 and the gate's mode is neither 口 nor 日.
  explicit TCmx(const TSeedInfo &seedInfo);
  ~TCmx();
  TCmx(const TCmx &) = delete;
  TCmx &operator=(const TCmx &) = delete;

  TCourse *Course1() const { return FCourses[1]; }
  TCourse *Course2() const { return FCourses[2]; }
  // True and 1 or 2 when the subject is Course1 or Course2.
  bool CheckCourse(const TCourse *Course, T12 &a12) const;
  // Raises "TCmx.Get12OfCourse" for a subject that is not in the pair.
  T12 Get12OfCourse(const TCourse *Course) const;
  // 1 for cmxk前后节次不相邻; 2 (mode 口) or 3 (mode 日) for cmxk一天半天不相容.
  int GetKindCode() const;
  // Position in the class's FCmx2s / FCmx3s, -1 when absent.
  int GetBanCmx2Index() const;
  int GetBanCmx3Index() const;
  // Course1 name + "," + Course2 name.
  QString CalcNameSSOfCourses() const;
  // The rule whose notation the gate is written in: TRU班级科目前后节次不相邻 for kind 0,
  // TRU班级科目一天半天不相容 for kind 1. Raises "TCmx.GetRule" when the rule catalogue
  // has not been started.
  static const TRule &GetRule(TCmxk Cmxk);

  // The "Cmxs" array of the task document. An item without "Ban" is skipped; an item
  // whose class lacks one of its subjects is dropped, and the dropped items are reported
  // through the notifier. A name that is not found raises the look-up's fault.
  static void CreateItemsFromJosn(const nlohmann::ordered_json &joArray);
  static void WriteItemsToJosnArray(nlohmann::ordered_json &joArray);

  TBan *FBan = nullptr;
  std::array<TCourse *, 3> FCourses{};  // [1] Course1, [2] Course2; [0] unused
  TCmxk FCmxk = TCmxk::cmxk前后节次不相邻;
  TRuleGate FRG;
};

// Registers the "Cmxs" section of the task document (its writer, reader and the
// freeing of every item of the current task).
void RegisterDocSectionCmxs();
