#pragma once
// TBist (班级指定时间课数分布): how many lessons of one lesson kind, optionally of some
// subjects only, classes should have inside a time map. Custom ones are the user's;
// inner ones (one per class, subject, lesson kind and good-period range) exist while
// the scheduling scene is open and take their wanted numbers from the period quota
// broker. A requirement keeps itself installed in its concerned classes and their
// subject records (engine/distributions/dist_install.h) through every edit and hook.
#include <QString>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "common/day_period.h"
#include "common/enums.h"
#include "common/error2.h"
#include "common/rule_gate.h"

class TBan;
class TCourse;
class TElem;

class TBist {
public:
  struct TSeedInfo {
    std::vector<TBan *> Bans;
    bool CourseLtd = false;
    std::vector<TCourse *> Courses;
    QType Q = QType::正;
    TTimapDH TimapDH;
    TRuleGate RG;
    TBistKind BistKind = TBistKind::BistKindCustom;

    static TSeedInfo Create(const std::vector<TBan *> &Bans, bool CourseLtd,
                            const std::vector<TCourse *> &Courses, QType Q,
                            const TTimapDH &TimapDH, const TRuleGate &RG, TBistKind BistKind);
    // An empty custom requirement: no classes, not limited, Q 正, an empty map of the
    // current calendar's size, gate off.
    static TSeedInfo CreateCustom();
  };

  // Copies the seed (and its time map), classifies the map, installs in every concerned
  // class, then appends itself to GInst.FBists. A nil or repeated class or subject, or
  // a map of another size than the calendar's, raises "TBist.Create" before anything is
  // installed; an unlimited seed keeps no subjects.
  explicit TBist(const TSeedInfo &SeedInfo);
  // Removes itself from GInst.FBists and from every place it is installed.
  ~TBist();
  TBist(const TBist &) = delete;
  TBist &operator=(const TBist &) = delete;

  bool IsCustom() const { return FBistKind == TBistKind::BistKindCustom; }
  bool CheckCourseCovered(const TCourse *Course) const;
  const std::vector<TBan *> &Ents() const { return FBans; }
  int Index() const;  // position in GInst.FBists, -1 when absent

  static TBist *MNT_Custom_New();
  static void MNT_Custom_Del(TBist *Bist);
  // Raises "TBist.MNT_Custom_BanAdd" for a class already listed.
  void MNT_Custom_BanAdd(TBan *Ban);
  // Raises "TBist.MNT_Custom_BanRemove" for a class not listed.
  void MNT_Custom_BanRemove(TBan *Ban);
  // Only while limited: a subject already listed, or any subject while not limited,
  // raises "TBist.MNT_Custom_CourseAdd"; an unlisted one "TBist.MNT_Custom_CourseRemove".
  void MNT_Custom_CourseAdd(TCourse *Course);
  void MNT_Custom_CourseRemove(TCourse *Course);
  // Raise their own name when the limit is already in the target state.
  void MNT_Custom_CourseLtdOffToOn();
  void MNT_Custom_CourseLtdOnToOff();
  // Refused while the time map has chosen cells ("改变目标课别前请清除原先所选时间范围!").
  bool MNTCheckBefore_Custom_QChange(QType Value, TError2 &err) const;
  void MNT_Custom_QChange(QType Value);
  // Raises "TBist.MNT_Custom_RGChange" when Value equals the current gate.
  void MNT_Custom_RGChange(const TRuleGate &Value);
  // Toggles one cell of the time map, moving the requirement in or out of that cell's
  // lists wherever it is installed.
  void MNT_Custom_DHChange(TDH DH);

  // Cascade hooks; each raises its own name when called for a requirement that the
  // class, subject or plan item does not concern.
  void MNTDoBefore_BanDel(TBan *Ban);
  void MNTDoBefore_CourseDel(TCourse *Course);
  void MNTDoAfter_ElemNew(TElem *Elem);
  void MNTDoBefore_ElemDel(TElem *Elem);

  // "BistsCustom": an item without "Q" (or with an empty one) is refused; a class or
  // subject name that is not found raises its look-up's fault.
  static void CreateItemsCustomRFJ(const nlohmann::ordered_json &joArray);
  static nlohmann::ordered_json WriteItemsCustomToJosnArray();

  // An inner requirement on the good (gh12 = 1) or best (2) periods of one class and
  // subject, wanting NWant lessons of kind CV there.
  static TBist *CreateAsInnerGH(TBan *Ban, float NWant, int gh12, QType CV, TCourse *Course);
  // Scene opening: the inner requirements of every class from the period quota broker.
  // A class whose broker cannot be built is skipped with a logged warning.
  static void CreateItemsInnerGH();
  // Scene closing: frees every requirement that is not custom.
  static void FreeItemsInnerGH();

  // Fields, in declaration order.
  std::vector<TBan *> FBans;  // in order of adding; not owned
  bool FCourseLtd = false;
  std::vector<TCourse *> FCourses;  // empty when not limited
  QType FQ = QType::正;
  TTimapDH FTimapDH;
  TRuleGate FRG;
  TBistKind FBistKind = TBistKind::BistKindCustom;
  TTimapDHTYP FTimapDHTYP = TTimapDHTYP::timapdhtypNon;

private:
  template <class> friend struct TClassDistEdits;
  void Classify();
};

// Registers the "BistsCustom" section of the task document.
void RegisterDocSectionBistsCustom();
