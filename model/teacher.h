#pragma once
// TTeacher: a teacher of the task, with its rule gates, its personal pre-arrangement and
// blocked-time grids, and the relations the teaching plan gives it (grades, campuses,
// subjects and subdivisions it teaches, with lesson counts), its groups and its
// head-teacher classes. The plan items and classes keep those relations through the
// hooks below; the teacher never scans the plan.
#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "common/error2.h"
#include "common/rule_gate.h"
#include "common/week_split.h"
#include "model/entity.h"

class TBan;
class TCourse;
class TCoursub;
class TElem;
class TGrade;
class TRes;
class TTeacherGroup;
class TXiao;
struct TLSTZReportTeacher;

// Lessons over the teaching cycle, total and per lesson kind. Plain integers: a
// provisional cycle of N days can give one teacher more than 255 lessons.
struct TQTASInt {
  int Total = 0;
  TQArray<int> Seprs{};
};

// The two gates of a teacher indexed by break: noon (jk午间) and evening (jk晚间).
template <class T> using T午晚间Array = TRangeArray<TJianKind, T, 0, 1>;

// Removes obj from the objects of every cell of a pre-arrangement grid (a deleted
// teacher from class grids, a deleted class from teacher grids).
void RemoveObjFromPrearrCells(TRG预排表 &grid, void *obj);

class TTeacher {
public:
  // A relation of the teacher to one grade, campus, subject or subdivision: the
  // teacher's plan items there and their lessons over the cycle per lesson kind. It
  // exists exactly while it holds an item.
  class TAbout {
  public:
    virtual ~TAbout() = default;
    const std::vector<TElem *> &Elems() const { return FElems; }
    const TQArray<int> &课节数() const { return F课节数; }
    void AddElem(TElem *Elem);
    void RemoveElem(TElem *Elem);
    void MNTDoOn_Elem一周课数Change(TElem *Elem, QType Q, const TWTASInt &ChangeNUM);

    std::vector<TElem *> FElems;
    TQArray<int> F课节数{};  // plain integers, like the teacher's own counts
  };
  class TGradeAbout : public TAbout {
  public:
    explicit TGradeAbout(TGrade *vGrade) : FGrade(vGrade) {}
    TGrade *Grade() const { return FGrade; }
    TGrade *FGrade;
  };
  class TXiaoAbout : public TAbout {
  public:
    explicit TXiaoAbout(TXiao *vXiao) : FXiao(vXiao) {}
    TXiao *Xiao() const { return FXiao; }
    TXiao *FXiao;
  };
  class TCourseAbout : public TAbout {
  public:
    explicit TCourseAbout(TCourse *vCourse) : FCourse(vCourse) { InitTists(); }
    ~TCourseAbout() override { ClearTists(); }
    TCourse *Course() const { return FCourse; }
    // The teacher's distributions limited to the subject, kept by them; per working
    // day-period those that cover it (empty lists elsewhere).
    void InitTists();
    void ClearTists();
    TCourse *FCourse;
    std::vector<TTist *> FTists;
    TDArray<THArray<std::vector<TTist *>>> FDAHArray_Tists;  // [d][h]
  };
  class TCoursubAbout : public TAbout {
  public:
    explicit TCoursubAbout(TCoursub *vCoursub) : FCoursub(vCoursub) {}
    TCoursub *Coursub() const { return FCoursub; }
    TCoursub *FCoursub;
  };

  struct TSeedInfo {
    QString Name;
    QString KJMSpecified;
    DGType Importance;
    TColor HLC = 0;
    TRuleGate RG有课口数多少;
    TRuleGate RG有课日数多少;
    TRuleGate RG有课日课数尽量均衡;
    TRuleGate RG有课日聚散;
    TRuleGate RG单日课数上限;
    TRuleGate RG单口课数上限_上;
    TRuleGate RG单口课数上限_下;
    TRuleGate RG单趟课数上限_上;
    TRuleGate RG单趟课数上限_下;
    TRuleGate RG同嫌课量上限;
    TRuleGate RG一天不多口;
    TRuleGate RG一天不多强备课组;
    TRuleGate RG一天半天不多校;
    T午晚间Array<TRuleGate> RG饭从容;
    TRuleGate RG区间不多趟;
    TRuleGate RG一天之内课时跨度上限;
    TRuleGate RG周末周首不都有课;
    TRuleGate RG主科所教各班连上;

    // A "Teachers" item. A gate text its rule's notation refuses raises that fault, except
    // "RG一天之内课时跨度上限", which then reads as off (with a warning naming the teacher).
    static TSeedInfo Create(const nlohmann::ordered_json &jo);
    // The wizard's teacher of that index (the current wizard model); the gates without
    // a wizard setting are off. A name that fails UISCheck_Name raises
    // "TTeacher.CreateItemsNTK: 名称 …".
    static TSeedInfo Create(int NTKTeacherIndex);
  };

  // Registers in GInst (list, name map, colour map, name space). A name already taken by
  // a teacher or a teacher group raises "TTeacher.Create" before anything is registered.
  explicit TTeacher(const TSeedInfo &seed);
  ~TTeacher();
  TTeacher(const TTeacher &) = delete;
  TTeacher &operator=(const TTeacher &) = delete;

  // Class-level operations (on GInst).
  static TTeacher *GetItem(const QString &vName);  // raises "TTeacher.GetItem"
  static bool TryGetItem(const QString &_Name, TTeacher *&aTeacher);
  static bool FindItem(const QString &_Name, TTeacher *&aTeacher) { return TryGetItem(_Name, aTeacher); }
  static std::vector<TTeacher *> ToItemArray(const QStringList &NameArray);
  static std::vector<TTeacher *> ToItemArray(const QString &SS, QChar Separator);
  static QStringList ToNameArray(const std::vector<TTeacher *> &ItemArray);
  static QString ToNameSS(const std::vector<TTeacher *> &ItemArray, QChar Separator);
  static bool CheckTwoArraySame(const std::vector<TTeacher *> &ary1, const std::vector<TTeacher *> &ary2);
  static bool CheckTwoListSame(const std::vector<TTeacher *> &list1, const std::vector<TTeacher *> &list2);
  static bool UISCheck_Name(const QString &RewritedUIS, QString &strErr);
  static bool MNTCheckBefore_New(const QString &RewritedUIS, TError2 &err);
  static TTeacher *MNT_New(const QString &Name);
  // Empty err: the teacher may go. Otherwise the keynote and a detail per reference.
  static bool MNTCheckBefore_Del(TTeacher *Teacher, TError2 &err);
  static void MNT_Del(TTeacher *Teacher);
  static void MNT_Order_按科目();
  // The period and week-period cells of Teacher, or of lessons without a teacher when
  // Teacher is nil; the destructor form frees them and drops the task's entries.
  static void ConstructTellEleans(TTeacher *Teacher);
  static void DestructTellEleans(TTeacher *Teacher) noexcept;

  // Document items (section "Teachers"); the second pass reads the grids once the
  // classes and groups they name exist.
  static nlohmann::ordered_json WriteItemsToJosnArray();
  static void CreateItemsFromJosn(const nlohmann::ordered_json &joArray);
  static void LoadsFromJosn_个设预排个设不排(const nlohmann::ordered_json &joArray);
  // Wizard builders: one teacher per wizard teacher in order; the wizard's blocked-time
  // sheet of each teacher by name.
  // One teacher per wizard teacher, in order; then each teacher's blocked times from the
  // wizard's teacher sheet of its name.
  static void CreateItemsNTK();
  static void Loads个设不排表NTK();

  // Queries.
  int Index() const;
  const QString &Name() const { return FName; }
  const QString &KJMSpecified() const { return FKJMSpecified; }
  QString KJM() const;
  bool KJMAuto() const { return FKJMSpecified.isEmpty(); }
  TColor HLC() const { return FHLC; }
  const DGType &Importance() const { return FImportance; }
  TTeacherX *TeacherX() const { return FTeacherX.get(); }
  const std::vector<TBan *> &ZhurenBans() const { return FZhurenBans; }
  const std::vector<TElem *> &Elems() const { return FElems; }
  const std::vector<TTeacherGroup *> &TeacherGroups() const { return FTeacherGroups; }
  const std::vector<TCoursub *> &CoursubsLPE() const { return FCoursubsLPE; }
  TRG预排表 &RG个设预排表() const { return *FRG个设预排表; }
  TRG日节警戒表 &RG个设不排表() const { return *FRG个设不排表; }
  const TQTASInt &课节数() const { return F课节数; }
  int 课节数当作() const { return F课节数当作; }
  bool CheckCourse(const TCourse *Course) const;
  std::vector<TCourse *> GetAboutCoursesIn(const std::vector<TCourse *> &Courses) const;
  bool CheckAnyAboutInCourses(const std::vector<TCourse *> &Courses) const;
  bool CheckBan(const TBan *Ban) const;
  bool CheckRes(const TRes *Res) const;
  bool CheckIs主科教师() const { return !FCoursubsLPE.empty(); }
  bool CheckIn(const std::vector<TTeacher *> &ItemArray) const;
  bool CheckInArray(const std::vector<TTeacher *> &ary) const { return CheckIn(ary); }
  // The classes of the plan items, each once, in first-seen order.
  std::vector<TBan *> Get任课BanArray() const;
  // Per plan item its classes; a class set already listed (in any order) is skipped.
  std::vector<std::vector<TBan *>> Get任课班级Objs() const;
  // Appends each class, then each needed venue of every plan item, when absent.
  void GetKithObjs(std::vector<void *> &Items) const;
  // The teacher's pieces that are not placed, in FParkets order (waiting_parkets.cpp).
  std::vector<TParket *> GetWaitingParkets() const;
  // 1.2 × Ceil(counted lessons / daily limit) to the nearest integer, kept once computed.
  // A daily limit of 0 gives 0 and is not kept.
  int 理想趟数();
  int 理想有课口数();

  // Edits (the caller ran the matching check first).
  bool MNTCheckBefore_Rename(const QString &Name2, TError2 &err) const;
  void MNT_ReName(const QString &Name2);
  void MNT_Rename(const QString &Name2) { MNT_ReName(Name2); }
  void MNT_ReKJMSpecified(const QString &ValueAfter);
  void MNT_ImportanceChange(const DGType &dg2);
  void MNT_MoveForward();
  void MNT_MoveBackward();
  void MNT_个设不排DHSet(int d, int h, EType Value);
  bool HLCChecked() const { return FHLC != 0; }
  void HLCInstall(TColor cl);
  void HLCSet(TColor cl);
  void HLCClear();

  // Relation hooks, called by plan items and classes in the order their owners give.
  void AddElem(TElem *Elem);
  void RemoveElem(TElem *Elem);
  void MNTDoOn_Elem一周课数Change(TElem *Elem, QType Q, const TWTASInt &ChangeNUM);
  void MNTDoAfter_ElemCoursubSetup(TElem *Elem);
  void MNTDoBefore_ElemCoursubClear(TElem *Elem);
  void MNTDoAfter_BanGradeSetup(TBan *Ban);
  void MNTDoBefore_BanGradeClear(TBan *Ban);
  void MNTDoAfter_BanXiaoSetup(TBan *Ban);
  void MNTDoBefore_BanXiaoClear(TBan *Ban);
  void MNTDoAfter_CoursubLPEOn(TCoursub *Coursub);
  void MNTDoBefore_CoursubLPEOff(TCoursub *Coursub);
  void AddZhurenBan(TBan *Ban);
  void RemoveZhurenBan(TBan *Ban);
  // Leaves a group it is in: the group's exceptions stop naming it, at once or when the
  // edit holding the leaves ends (TTeacherGroupLeavesHeld). Every way out of a group goes
  // through here.
  void LeaveGroup(TTeacherGroup *Group);

  // Scene tables (teacher_scene.cpp): the effective pre-arrangement and blocked grids,
  // the main-subject teaching groups and the automatic daily limit, built when the scene
  // opens and freed when it closes.
  void 战阵开场();
  void 战阵收场();
  TWDHValue Calc预排组个叠加(int w, int d, int h) const;
  EType Calc不排组个叠加(int d, int h) const;
  void 战阵开场_CreateTPGs(TCoursub *Coursub);
  void 战阵开场_RG单日课数上限ZidongGet();
  // The periods in a row the teacher may teach in the morning (A) or afternoon (P).
  int8_t Calc真正连续节数限制OfAP(SType AP, bool RG单日课数上限忽略) const;
  // The longest regular run (1..4) of the plan items; 0 when none.
  int CalcMaxLLLOfMyElems正() const;
  // Compares every working day-period cell with TeacherPERM's (the teacher of the same
  // name in the permanent task); fills the report with the cells that changed.
  bool LSTZ_CheckAdjusted(const TTeacher *TeacherPERM, TLSTZReportTeacher &aLSTZReportTeacher) const;

  // Fields, in declaration order.
  std::unique_ptr<TTeacherX> FTeacherX;
  QString FName;
  QString FKJMSpecified;
  DGType FImportance;
  TColor FHLC = 0;
  TRuleGate FRG有课口数多少;
  TRuleGate FRG有课日数多少;
  TRuleGate FRG有课日课数尽量均衡;
  TRuleGate FRG有课日聚散;  // from the wizard only; not stored
  TRuleGate FRG单日课数上限;
  TKArray<TRuleGate> FRG单口课数上限;
  TKArray<TRuleGate> FRG单趟课数上限;
  TRuleGate FRG区间不多趟;
  TKArray<TRuleGate> FRG单口趟数少;  // never set from a seed; not stored
  TRuleGate FRG同嫌课量上限;
  TRuleGate FRG一天不多口;
  TRuleGate FRG一天不多强备课组;
  TRuleGate FRG一天半天不多校;
  T午晚间Array<TRuleGate> FRG饭从容;
  TRuleGate FRG一天之内课时跨度上限;
  TRuleGate FRG周末周首不都有课;
  std::unique_ptr<TRG预排表> FRG个设预排表;  // kind 师: objects are classes
  std::unique_ptr<TRG预排表> FRG预排表;      // scene only
  std::unique_ptr<TRG日节警戒表> FRG个设不排表;
  std::unique_ptr<TRG日节警戒表> FRG不排表;  // scene only
  TRuleGate FRG主科所教各班连上;
  int F理想趟数 = 0;      // 0: not computed
  int F理想有课口数 = 0;  // 0: not computed
  std::vector<TBan *> FZhurenBans;
  std::vector<TElem *> FElems;
  TQPattLists FPatts;
  // The relation records, owned.
  TObjMap<TGrade, TGradeAbout *> FGrades_About;
  TObjMap<TXiao, TXiaoAbout *> FXiaos_About;
  TObjMap<TCourse, TCourseAbout *> FCourses_About;
  TObjMap<TCoursub, TCoursubAbout *> FCoursubs_About;
  std::vector<TCoursub *> FCoursubsLPE;
  std::vector<TTeacherGroup *> FTeacherGroups;  // groups keep their own entries here
  TQTASInt F课节数;
  int F课节数当作 = 0;
  // Cells per working day-period, created with the hour cells of the placement model;
  // nil elsewhere.
  TWArray<TDArray<THArray<TTeacherWDHour *>>> FArrayWDHours;  // [w][d][h]
  TDArray<THArray<TTeacherDHour *>> FArrayDHours;             // [d][h]
  std::vector<TTist *> FTists;                                 // kept by the distributions
  TDArray<THArray<std::vector<TTist *>>> FDAHArray_Tists;      // [d][h]
  std::vector<TTmx *> FTmxs;                                   // kept by the exclusion groups
  std::vector<TTeacherTPG *> FTPGs;                            // scene only
  std::vector<TParket *> FParkets;                             // kept by the placement model

private:
  // The hour cells and the day-period and week-day-period cells, built before the
  // teacher registers and freed (also after a failed construction) in reverse.
  void BuildCells();
  void FreeCells() noexcept;
  void FreeAbouts();
  void AddCounts(TElem *Elem, int sign);
  TCoursubAbout *EnsureCoursubAbout(TCoursub *Coursub);
  void DropCoursubAbout(TCoursub *Coursub, TElem *Elem);
  TGradeAbout *EnsureGradeAbout(TGrade *Grade);
  void DropGradeAboutIfEmpty(TGrade *Grade);
  TXiaoAbout *EnsureXiaoAbout(TXiao *Xiao);
  void DropXiaoAboutIfEmpty(TXiao *Xiao);
  int 理想Count(int &cache);
};

// Frees every teacher of the current task, last first (the task's groups and classes are
// gone before).
void FreeTeachers();
// Registers the "Teachers" section of the task document.
void RegisterDocSectionTeachers();
