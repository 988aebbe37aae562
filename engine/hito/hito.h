#pragma once
// THITO: the evaluation of the whole current timetable, rule by rule. It exists while the
// task's scheduling scene is open: the scene's opening builds it last, over every placed
// piece, and its closing frees it. It owns one station per course whose limit of classes
// at one time is set, per plan item, class, teacher, venue and exclusive teacher group,
// and holds per rule the weighted sum of the rule's values (THITOTotals) and the grand
// total EVTotal.
//
// The rules read the totals and walk the stations to list offending items; a move's
// delta tree reads the nodes as the state before the move and, when the move is
// executed, adds its changes into the nodes and the totals. EVClear + EVGet rebuilds
// every value from the counters, and gives what a freshly built tree gives.
#include <QString>
#include <memory>

#include "common/cycle_wave.h"
#include "engine/hito/hit_node.h"
#include "model/teacher.h"

class TInst;
class TCalen;
class TBan;
class TCourse;
class TElem;
class TRes;
class TTmx;
class TPITO;
class THITBan;
class THITCourse;
class THITElem;
class THITTeacher;
class THITRes;
class THITTmx;

// The per-rule task totals, in the catalogue's order of rules. Two-field values hold a
// rule whose every value has one colour (its level); the parted rules keep one value per
// part, 班级非法空课尽量少 one per lesson kind.
struct THITOTotals {
  TEVGeneral EV科目单时班数上限;
  TEVGeneral EV科目指定日节不排;
  TEVGeneral EV班级指定时间不排节连;
  TEVHaonao EV课素不得非法连堂;
  TEVHaonao EV课素课值周期影响均衡;
  TEVGeneral EV课素一天半天不多堂;
  TEVHaonao EV课素一周安排天数;
  TEVHaonao EV课素一天安排节数上限;
  TEVHaonao EV课素一天安排节数下限;
  TBistKindArray<TEVGeneral> EV班科时区分布{};
  TEVGeneral EV班级指定时间节连分布;
  TEVHaonao EV班级指定周日节预排;
  TEVGeneral EV班级指定日节不排;
  TQArray<TEVHaonao> EV班级非法空课尽量少{};
  TKexArray<TEVHaonao> EV班级课性周期影响均衡{};
  TEVHaonao EV班级课负周期影响均衡;
  TEVHaonao EV班级前后节互斥科目对;
  TEVGeneral EV班级科目前后节次不相邻;
  TEVGeneral EV班级科目一天半天不相容;
  TEVHaonao EV教师指定周日节预排;
  TEVGeneral EV教师指定日节不排;
  TEVGeneral EV教师指定时间课数分布;
  TEVGeneral EV教师同嫌课量上限;
  TEVHaonao EV教师单时课数禁超一;
  TEVGeneral EV教师单趟课数上限;
  TEVGeneral EV教师区间不多趟;
  TEVGeneral EV教师单口课数上限;
  TEVGeneral EV教师单日课数上限;
  TEVHaonao EV教师正课进度对齐;
  TEVHaonao EV教师同组正课一天不多头;
  TEVHaonao EV教师趟数尽量少;  // no rule feeds it
  TEVGeneral EV教师有课口数多少;
  TEVGeneral EV教师有课日数多少;
  TEVHaonao EV教师有课日课数尽量均衡;
  TEVGeneral EV教师一天不多口;
  T午晚间Array<TEVGeneral> EV教师饭从容{};
  TEVGeneral EV教师一天不多强备课组;
  TEVGeneral EV教师一天半天不多校;
  TEVGeneral EV教师一天之内课时跨度上限;
  TEVGeneral EV教师周末周首不都有课;
  TEVGeneral EV资源指定日节不排;
  TEVGeneral EV资源单时用量不超限;
  TEVGeneral EV教师指定日节互斥;
  TEVHaonao EV教师主科所教各班连上;  // nothing scores the rule

  void ClearTotals() { *this = THITOTotals(); }
};

class THITO final : public THITStation, public THITOTotals {
public:
  // Builds the tree of the current task over its placed pieces, evaluates it and installs
  // it as the task's tree (FHITObj). The task's scene tables and every pattern's index
  // must exist. A fault while building leaves the task without a tree.
  THITO();
  // Frees the stations (exclusion groups, venues, teachers, classes, plan items,
  // courses) and leaves the task without a tree when it held this one.
  ~THITO() override;
  THITO(const THITO &) = delete;
  THITO &operator=(const THITO &) = delete;
  // A tree built and evaluated like the task's but not installed in it: what a check
  // compares the task's tree with.
  static std::unique_ptr<THITO> CreateDetached();

  // One placed piece starting at Postime, whose lessons the pattern's index PITO lists.
  void PriACCUM(const TParket *Parket, const TDHour *Postime, const TPITO *PITO);
  void EVGet() override;
  void EVClear() override;
  void IncParentEV() override {}
  QString HITITLE() const override { return {}; }

  const THITRules &Rules() const { return FRules; }
  const THITShape &Shape() const { return FShape; }
  TInst *Inst() const { return FInst; }
  const TCalen &Calen() const { return *FCalen; }
  // The task's unit wave of a lesson on week w, day d.
  const T周期影响波 &UnitWave(int w, int d) const;
  // The rule's task total as good, yellow and red: a two-field total's bad part at the
  // rule's level (yellow for 课素周期影响均衡, 班级非法空课尽量少, the two class balance
  // rules, 班级前后节互斥科目对 and 教师有课日课数尽量均衡, red for the others); the
  // parts of a parted rule summed.
  TEVGeneral RuleTotal(TRuleNo r) const;

  // Declared in this order so that they are freed in the reverse one.
  THITDict<TCourse, THITCourse> HITCourses;
  THITDict<TElem, THITElem> HITElems;
  THITDict<TBan, THITBan> HITBans;
  THITDict<TTeacher, THITTeacher> HITTeachers;
  THITDict<TRes, THITRes> HITReses;
  THITDict<TTmx, THITTmx> HITTmxs;

private:
  explicit THITO(bool install);
  void Build();

  TInst *FInst = nullptr;
  const TCalen *FCalen = nullptr;
  bool FInstalled = false;
  THITRules FRules;
  THITShape FShape;
};
