#pragma once
// TTist (教师指定时间课数分布): how many lessons, optionally of some subjects only,
// teachers should have inside a time map. Custom only; no lesson kind. A requirement
// keeps itself installed in its concerned teachers and their subject records
// (engine/distributions/dist_install.h) through every edit and hook.
#include <QString>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "common/day_period.h"
#include "common/enums.h"
#include "common/rule_gate.h"

class TCourse;
class TElem;
class TTeacher;

class TTist {
public:
  struct TSeedInfo {
    std::vector<TTeacher *> Teachers;
    bool CourseLtd = false;
    std::vector<TCourse *> Courses;
    TTimapDH TimapDH;
    TRuleGate RG;
    TTistKind TistKind = TTistKind::TistKindCustom;

    static TSeedInfo Create(const std::vector<TTeacher *> &Teachers, bool CourseLtd,
                            const std::vector<TCourse *> &Courses, const TTimapDH &TimapDH,
                            const TRuleGate &RG, TTistKind TistKind);
    // An empty custom requirement: no teachers, not limited, an empty map of the current
    // calendar's size, gate off.
    static TSeedInfo CreateCustom();
  };

  // Copies the seed (and its time map), classifies the map, installs in every concerned
  // teacher, then appends itself to GInst.FTists. A nil or repeated teacher or subject,
  // or a map of another size than the calendar's, raises "TTist.Create" before anything
  // is installed; an unlimited seed keeps no subjects.
  explicit TTist(const TSeedInfo &SeedInfo);
  // Removes itself from GInst.FTists and from every place it is installed.
  ~TTist();
  TTist(const TTist &) = delete;
  TTist &operator=(const TTist &) = delete;

  bool IsCustom() const { return FTistKind == TTistKind::TistKindCustom; }
  bool CheckCourseCovered(const TCourse *Course) const;
  const std::vector<TTeacher *> &Ents() const { return FTeachers; }
  int Index() const;  // position in GInst.FTists, -1 when absent

  static TTist *MNT_Custom_New();
  static void MNT_Custom_Del(TTist *Tist);
  // Raises "TTist.MNT_Custom_TeacherAdd" for a teacher already listed.
  void MNT_Custom_TeacherAdd(TTeacher *Teacher);
  // Raises "TTist.MNT_Custom_TeacherRemove" for a teacher not listed.
  void MNT_Custom_TeacherRemove(TTeacher *Teacher);
  // As TBist: only while limited, each raising its own name otherwise.
  void MNT_Custom_CourseAdd(TCourse *Course);
  void MNT_Custom_CourseRemove(TCourse *Course);
  void MNT_Custom_CourseLtdOffToOn();
  void MNT_Custom_CourseLtdOnToOff();
  // Raises "TTist.MNT_Custom_RGChange" when Value equals the current gate.
  void MNT_Custom_RGChange(const TRuleGate &Value);
  void MNT_Custom_DHChange(TDH DH);

  // Cascade hooks; each raises its own name when called for a requirement that the
  // teacher, subject or plan item does not concern. The plan-item hooks act only for a
  // listed teacher for whom the item is the only one of its subject.
  void MNTDoBefore_TeacherDel(TTeacher *Teacher);
  void MNTDoBefore_CourseDel(TCourse *Course);
  void MNTDoAfter_ElemNew(TElem *Elem);
  void MNTDoBefore_ElemDel(TElem *Elem);
  // The teacher has joined the item (and registered it) / is about to leave it.
  void MNTDoAfter_ElemAddTeacher(TElem *Elem, TTeacher *Teacher);
  void MNTDoBefore_ElemRemoveTeacher(TElem *Elem, TTeacher *Teacher);

  // "TistsCustom": a missing "CourseLtd" reads as limited; "TimapDH" is read only when
  // not empty, and the older "DHR", when present, wins.
  static void CreateItemsCustomRFJ(const nlohmann::ordered_json &joArray);
  static nlohmann::ordered_json WriteItemsCustomToJosnArray();

  // Fields, in declaration order.
  std::vector<TTeacher *> FTeachers;  // in order of adding; not owned
  bool FCourseLtd = false;
  std::vector<TCourse *> FCourses;  // empty when not limited
  TTimapDH FTimapDH;
  TRuleGate FRG;
  TTistKind FTistKind = TTistKind::TistKindCustom;
  TTimapDHTYP FTimapDHTYP = TTimapDHTYP::timapdhtypNon;

private:
  void Classify();
  bool OnlyItemOfSubject(TTeacher *Teacher, TElem *Elem) const;
};

// Registers the "TistsCustom" section of the task document.
void RegisterDocSectionTistsCustom();
