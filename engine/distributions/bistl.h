#pragma once
// TBistl (指定时间节连分布): how many runs of lll consecutive lessons of one lesson
// kind, optionally of some subjects only, classes should have starting inside a time
// map. Every one is the user's. A requirement keeps itself installed in its concerned
// classes and their subject records (engine/distributions/dist_install.h) through every
// edit and hook.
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

class TBistl {
public:
  struct TSeedInfo {
    LLLType lll = 1;
    std::vector<TBan *> Bans;
    bool CourseLtd = false;
    std::vector<TCourse *> Courses;
    QType Q = QType::正;
    TTimapDH TimapDH;
    TRuleGate RG;

    static TSeedInfo Create(LLLType lll, const std::vector<TBan *> &Bans, bool CourseLtd,
                            const std::vector<TCourse *> &Courses, QType Q,
                            const TTimapDH &TimapDH, const TRuleGate &RG);
    // An empty requirement for run length lll: no classes, not limited, Q 正, an empty
    // map of the current calendar's size, gate off.
    static TSeedInfo CreateCustom(LLLType lll);
  };

  // Copies the seed (and its time map), classifies the map, installs in every concerned
  // class, then appends itself to GInst.FBistls. A run length outside 1 … 4, a nil or
  // repeated class or subject, or a map of another size than the calendar's, raises
  // "TBistl.Create" before anything is installed; an unlimited seed keeps no subjects.
  explicit TBistl(const TSeedInfo &SeedInfo);
  ~TBistl();
  TBistl(const TBistl &) = delete;
  TBistl &operator=(const TBistl &) = delete;

  bool CheckCourseCovered(const TCourse *Course) const;
  const std::vector<TBan *> &Ents() const { return FBans; }
  int Index() const;  // position in GInst.FBistls, -1 when absent

  static TBistl *MNT_New(LLLType lll);
  static void MNT_Del(TBistl *Bistl);
  // Raises "TBistl.MNT_BanAdd" for a class already listed.
  void MNT_BanAdd(TBan *Ban);
  // Raises "TBistl.MNT_BanRemove" for a class not listed.
  void MNT_BanRemove(TBan *Ban);
  // Only while limited, each raising its own name otherwise.
  void MNT_CourseAdd(TCourse *Course);
  void MNT_CourseRemove(TCourse *Course);
  void MNT_CourseLtdOffToOn();
  void MNT_CourseLtdOnToOff();
  // Refused while the time map has chosen cells ("改变目标课别前请清除原先所选时间范围!").
  bool MNTCheckBefore_QChange(QType Value, TError2 &err) const;
  void MNT_QChange(QType Value);
  // Raises "TBistl.MNT_RGChange" when Value equals the current gate.
  void MNT_RGChange(const TRuleGate &Value);
  void MNT_DHChange(TDH DH);

  // Cascade hooks, as TBist's.
  void MNTDoBefore_BanDel(TBan *Ban);
  void MNTDoBefore_CourseDel(TCourse *Course);
  void MNTDoAfter_ElemNew(TElem *Elem);
  void MNTDoBefore_ElemDel(TElem *Elem);

  // "Bistls": "lll" must be an integer from 1 to 4; an item without "Q" (or with an
  // empty one) is refused.
  static void CreateItemsRFJ(const nlohmann::ordered_json &joArray);
  static nlohmann::ordered_json WriteItemsToJosnArray();

  // Fields, in declaration order.
  LLLType Flll = 1;
  std::vector<TBan *> FBans;  // in order of adding; not owned
  bool FCourseLtd = false;
  std::vector<TCourse *> FCourses;  // empty when not limited
  QType FQ = QType::正;
  TTimapDH FTimapDH;
  TRuleGate FRG;
  TTimapDHTYP FTimapDHTYP = TTimapDHTYP::timapdhtypNon;

private:
  template <class> friend struct TClassDistEdits;
  void Classify();
};

// Registers the "Bistls" section of the task document.
void RegisterDocSectionBistls();
