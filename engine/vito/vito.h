#pragma once
// TVITO: the root of a move's delta tree. It answers, without touching the timetable,
// by how much the evaluation of the current task would change, rule by rule and in
// total, if some pieces were taken off their old starts and put on new ones. It creates
// one delta station per touched entity, each shadowing that entity's station of the
// task's evaluation tree (THITO), and sums what the stations report.
//
// The root counts the pieces into the stations of the courses, classes, venues, plan
// items and exclusive teacher groups of each piece's index.
#include <span>

#include "engine/hito/hit_node.h"
#include "engine/vito/vit_node.h"

class TBan;
class TCourse;
class TElem;
class TRes;
class TTmx;
class TDHour;
class TParket;
class TVITBan;
class TVITCourse;
class TVITElem;
class TVITRes;
class TVITTmx;
class THITO;

// One piece a move shifts: its start before and after the move (nil: off the timetable).
struct TVITMovedPiece {
  TParket *Parket = nullptr;
  TDHour *Before = nullptr;
  TDHour *After = nullptr;
};

class TVITO final : public TVITStation {
public:
  using HITClass = THITO;
  // Builds the tree of the move over the current task's evaluation tree: counts each
  // piece out of its old start, then each into its new start, then builds the stations.
  // Raises "TVITO.Create" without an open scene or for a piece whose pattern has no index.
  TVITO(QType vQ, std::span<const TVITMovedPiece> Pieces);
  // Frees the stations (plan items, classes), then unlinks itself.
  ~TVITO() override;
  bool HasSelf无常() const override { return false; }

  void PriACCUM(const TParket *Parket, const TDHour *Postime, int dr);
  void BuildInitially() override;
  void ReBuild() override;
  void DebuildMates() override;
  void Apply() override;
  // Adds each rule change into the evaluation root's totals, and the total change.
  void ApplySelf() override;

  bool FindVITElem(const TElem *Elem, TVITElem *&Station) const;
  bool FindVITBan(const TBan *Ban, TVITBan *&Station) const;
  TVITElem *GetVITElemCINF(TElem *Elem);
  TVITBan *GetVITBanCINF(TBan *Ban);
  bool FindVITCourse(const TCourse *Course, TVITCourse *&Station) const;
  bool FindVITRes(const TRes *Res, TVITRes *&Station) const;
  bool FindVITTmx(const TTmx *Tmx, TVITTmx *&Station) const;
  TVITCourse *GetVITCourseCINF(TCourse *Course);
  TVITRes *GetVITResCINF(TRes *Res);
  TVITTmx *GetVITTmxCINF(TTmx *Tmx);

  THITO *HITO() const;
  QType Q() const { return FQ; }
  const THITRules &Rules() const;

  TVITArray<TVITCourse> ArrayVITCourses;
  TVITArray<TVITElem> ArrayVITElems;
  TVITArray<TVITBan> ArrayVITBans;
  TVITArray<TVITRes> ArrayVITReses;
  TVITArray<TVITTmx> ArrayVITTmxs;

  TEVGeneral EV科目单时班数上限Change;
  TEVGeneral EV科目指定日节不排Change;
  TBistKindArray<TEVGeneral> EV班科时区分布Change{};
  TEVGeneral EV班级指定时间节连分布Change;
  TEVGeneral EV班级指定时间不排节连Change;
  TEVHaonao EV课素不得非法连堂Change;
  TEVHaonao EV课素课值周期影响均衡Change;
  TEVGeneral EV课素一天半天不多堂Change;
  TEVHaonao EV课素一周安排天数Change;
  TEVHaonao EV课素一天安排节数上限Change;
  TEVHaonao EV课素一天安排节数下限Change;
  TEVHaonao EV班级指定周日节预排Change;
  TEVGeneral EV班级指定日节不排Change;
  TKexArray<TEVHaonao> EV班级课性周期影响均衡Change{};
  TEVHaonao EV班级非法空课尽量少Change;
  TEVHaonao EV班级课负周期影响均衡Change;
  TEVHaonao EV班级前后节互斥科目对Change;
  TEVGeneral EV班级科目前后节次不相邻Change;
  TEVGeneral EV班级科目一天半天不相容Change;
  TEVGeneral EV资源指定日节不排Change;
  TEVGeneral EV资源单时用量不超限Change;
  TEVGeneral EV教师指定日节互斥Change;

private:
  void ClearChanges();
  QType FQ;
};
