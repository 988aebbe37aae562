#pragma once
// TVITO: the root of a move's delta tree. It answers, without touching the timetable,
// by how much the evaluation of the current task would change, rule by rule and in
// total, if some pieces were taken off their old starts and put on new ones. It creates
// one delta station per touched entity, each shadowing that entity's station of the
// task's evaluation tree (THITO), and sums what the stations report.
//
// Station kinds join the root through their get-or-create entry (GetVIT…CINF), their
// counting loop in PriACCUM and their place in the build, withdraw, apply and free
// orders: courses, classes, teachers, venues, plan items and exclusive teacher groups.
#include <span>

#include "engine/hito/hit_node.h"
#include "engine/vito/vit_node.h"
#include "engine/vito/vit_sums.h"
#include "model/teacher.h"

class TBan;
class TCourse;
class TElem;
class TRes;
class TTeacher;
class TTmx;
class TVari;
class TVITCourse;
class TVITRes;
class TVITTeacher;
class TVITTmx;
class TDHour;
class TParket;
class TVITBan;
class TVITElem;
class THITO;

// One piece a move shifts: its start before and after the move (nil: off the timetable).
struct TVITMovedPiece {
  TParket *Parket = nullptr;
  TDHour *Before = nullptr;
  TDHour *After = nullptr;
};

// The change the move makes to each rule's task total (THITOTotals); one field per
// rule, in the catalogue's order, named after the total with "Change" appended.
struct TVITOChanges {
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
  TEVHaonao EV教师指定周日节预排Change;
  TEVGeneral EV教师指定日节不排Change;
  TEVGeneral EV教师指定时间课数分布Change;
  TEVGeneral EV教师同嫌课量上限Change;
  TEVHaonao EV教师单时课数禁超一Change;
  TEVGeneral EV教师单趟课数上限Change;
  TEVGeneral EV教师区间不多趟Change;
  TEVGeneral EV教师单口课数上限Change;
  TEVGeneral EV教师单日课数上限Change;
  TEVHaonao EV教师正课进度对齐Change;
  TEVHaonao EV教师同组正课一天不多头Change;
  TEVGeneral EV教师有课口数多少Change;
  TEVGeneral EV教师有课日数多少Change;
  TEVHaonao EV教师有课日课数尽量均衡Change;
  TEVGeneral EV教师一天不多口Change;
  T午晚间Array<TEVGeneral> EV教师饭从容Change{};
  TEVGeneral EV教师一天不多强备课组Change;
  TEVGeneral EV教师一天半天不多校Change;
  TEVGeneral EV教师一天之内课时跨度上限Change;
  TEVGeneral EV教师周末周首不都有课Change;
  TEVHaonao EV教师主科所教各班连上Change;  // nothing scores the rule: stays zero
  TEVGeneral EV资源指定日节不排Change;
  TEVGeneral EV资源单时用量不超限Change;
  TEVGeneral EV教师指定日节互斥Change;
};

class TVITO final : public TVITStation {
public:
  using HITClass = THITO;
  // Builds the tree of the move over the current task's evaluation tree: counts each
  // piece out of its old start, then each into its new start, then builds the stations.
  // Raises "TVITO.Create" without an open scene or for a piece whose pattern has no index.
  TVITO(QType vQ, std::span<const TVITMovedPiece> Pieces);
  // The tree of a candidate move: its parters counted out of their before positions,
  // then into their after positions.
  explicit TVITO(TVari *vVari);
  // Frees the stations, then unlinks itself.
  ~TVITO() override;
  bool HasSelf无常() const override { return false; }

  void PriACCUM(const TParket *Parket, const TDHour *Postime, int dr);
  void BuildInitially() override;
  void ReBuild() override;
  void DebuildMates() override;
  void Apply() override;
  // Adds each rule change into the evaluation root's totals, and the total change.
  void ApplySelf() override;

  // Station lookups (linear) and get-or-create entries, one per station kind.
  bool FindVITCourse(const TCourse *Course, TVITCourse *&Station) const;
  bool FindVITElem(const TElem *Elem, TVITElem *&Station) const;
  bool FindVITBan(const TBan *Ban, TVITBan *&Station) const;
  bool FindVITTeacher(const TTeacher *Teacher, TVITTeacher *&Station) const;
  bool FindVITRes(const TRes *Res, TVITRes *&Station) const;
  bool FindVITTmx(const TTmx *Tmx, TVITTmx *&Station) const;
  TVITCourse *GetVITCourseCINF(TCourse *Course);
  TVITElem *GetVITElemCINF(TElem *Elem);
  TVITBan *GetVITBanCINF(TBan *Ban);
  TVITTeacher *GetVITTeacherCINF(TTeacher *Teacher);
  TVITRes *GetVITResCINF(TRes *Res);
  TVITTmx *GetVITTmxCINF(TTmx *Tmx);

  // The pieces the tree counted, in order (a move's tree only), and f(Parket, Postime, dr)
  // for each count, in the order the tree made them: every piece out, then every piece in.
  std::span<const TVITMovedPiece> MovedPieces() const;
  template <class F>
  void ReplayPieces(F &&f) const {
    const std::span<const TVITMovedPiece> pieces = MovedPieces();
    for (const TVITMovedPiece &m : pieces)
      if (m.Before) f(m.Parket, m.Before, -1);
    for (const TVITMovedPiece &m : pieces)
      if (m.After) f(m.Parket, m.After, +1);
  }
  // Folding a move's tree (see TVITStation): FoldTree folds a valid tree as a whole;
  // UnfoldTree unfolds all of it, ReBuild the stations withdrawn since the fold. Either
  // then replays the logged withdrawals. The totals and rule changes stay readable.
  bool TreeFolded() const { return FFolded; }
  void FoldTree();
  void UnfoldTree();
  // The move trees that are not folded (a tree that ReBuild unfolded in part among them:
  // it must fold again before an executed move withdraws it).
  static std::span<TVITO *const> UnfoldedTrees();

  // The readers' view of the changes. A withdrawn tree lacks the withdrawn stations'
  // shares until ReBuild: reading it then is a fault, caught in debug builds. The fields
  // of a folded tree are read through a per-thread copy that the next read replaces.
  const TVITOChanges &Changes() const;
  // The fields the stations add their changes into; the tree must not be folded.
  TVITOChanges &Fields() { return FChanges.Get(); }
  const TEVGeneral &GetEVTotalChange() const;

  THITO *HITO() const;
  QType Q() const { return FQ; }
  TVari *Vari = nullptr;  // nil for a tree built from a list of moved pieces
  const THITRules &Rules() const;

  TVITArray<TVITCourse> ArrayVITCourses;
  TVITArray<TVITElem> ArrayVITElems;
  TVITArray<TVITBan> ArrayVITBans;
  TVITArray<TVITTeacher> ArrayVITTeachers;
  TVITArray<TVITRes> ArrayVITReses;
  TVITArray<TVITTmx> ArrayVITTmxs;

protected:
  void LogWithdrawal(TVITStation *Station, int Entry) override;

private:
  void Build(std::span<const TVITMovedPiece> Pieces);
  void CheckReadable() const;
  void EnterUnfolded();
  void LeaveUnfolded();
  void UnfoldRoot();
  void Replay();
  void ClearChanges();
  TVITSums<TVITOChanges> FChanges;
  size_t FUnfoldedIndex = ~size_t(0);  // position in the list of unfolded move trees
  // Withdrawals made while folded: the station's place among the root's stations in the
  // high half, its withdrawn item's entry + 1 in the low one (0: the station itself).
  TPoolVector<uint32_t> FLog;
  QType FQ;
};
