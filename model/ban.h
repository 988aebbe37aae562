#pragma once
// TBan: a class of students. It has a grade, a campus and a head teacher; personal
// pre-arrangements, blocked day-periods and run blocks that combine with those of its
// class groups; its calendar-shaped cells; and its plan items, one per subject, each with
// a relation record (TBan::TCourseAbout).
#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "common/error2.h"
#include "common/rule_gate.h"
#include "common/week_split.h"
#include "model/entity.h"

class TCourse;
class TElem;
class TGrade;
class TRes;
class TTeacher;
class TXiao;
struct TLSTZReportBan;

class TBan {
public:
  // The class's record of one subject: its plan item of that subject, and the
  // requirements and exclusive pairs that apply to this class and subject. The
  // requirement and pair objects fill the lists themselves; the record owns the lists.
  class TCourseAbout {
  public:
    explicit TCourseAbout(TElem *_Elem);
    ~TCourseAbout();
    TCourseAbout(const TCourseAbout &) = delete;
    TCourseAbout &operator=(const TCourseAbout &) = delete;

    void InitBists();
    void InitBistls();
    void ClearBists();
    void ClearBistls();
    // The user text of the pair's gate with OtherCourse, under the rule of its kind. A
    // subject without pair raises "TBan.TCourseAbout.CalcUOSofCmxRG".
    QString CalcUOSofCmxRG(TCourse *OtherCourse) const;
    // Each other subject's name followed by its pair's gate text, joined by ",".
    QString CalcUOSofCmxs() const;

    TElem *Elem;
    std::vector<TBist *> Bists;
    TDArray<THArray<std::vector<TBist *>>> DAHArray_Bists;  // [d][h]
    TRangeArray<QType, TGH12Array<TBist *>, 0, 1> CVArray_GH12Array_Bist{};  // [正..补][GH1..GH2], scene only
    std::vector<TBistl *> Bistls;
    TDArray<THArray<std::vector<TBistl *>>> DAHArray_Bistls;  // [d][h]
    std::vector<TCmx *> Cmx1s;   // kind 前后节次不相邻
    std::vector<TCmx *> Cmx23s;  // kind 一天半天不相容
    TObjMap<TCourse, TCmx *> mxCourses;  // other subject -> the pair with it
  };

  struct TSeedInfo {
    QString name;
    QString KJMSpecified;
    DGType Importance;
    TGrade *Grade = nullptr;
    TXiao *Xiao = nullptr;
    TTeacher *Zhuren = nullptr;
    TColor HLC = 0;

    // A "Bans" item. A bad importance raises "DGType.FNSTo", a grade or campus the task
    // lacks "TGrade.GetItem" / "TXiao.GetItem"; a head teacher the task lacks is none.
    // A name that fails UISCheck_Name raises "TBan.CreateItemsFromJosn: 名称 …".
    static TSeedInfo Create(const nlohmann::ordered_json &jo);
    // The wizard's class of that index (the current wizard model): its grade, campus and
    // head teacher looked up by name (TGrade.GetItem, TXiao.GetItem, TTeacher.GetItem
    // raise for a missing one). A name that fails UISCheck_Name raises
    // "TBan.CreateItemsNTK: 名称 …".
    static TSeedInfo Create(int NTKBanIndex);
  };

  // Registers in GInst (list, name map, colour map, name space), with its grade, campus
  // and head teacher. A name already taken by a class or a class group raises
  // "TBan.Create" before anything is registered.
  explicit TBan(const TSeedInfo &seed);
  // The plan items are gone first.
  ~TBan();
  TBan(const TBan &) = delete;
  TBan &operator=(const TBan &) = delete;

  // Class-level operations (on GInst).
  static TBan *GetItem(const QString &vName);  // raises "TBan.GetItem"
  static bool TryGetItem(const QString &vName, TBan *&aItem);
  static bool FindItem(const QString &vName, TBan *&aItem) { return TryGetItem(vName, aItem); }
  static std::vector<TBan *> ToItemArray(const QStringList &NameArray);
  static std::vector<TBan *> ToItemArray(const QString &SS, QChar Separator);
  static QStringList ToNameArray(const std::vector<TBan *> &ItemArray);
  static QString ToNameSS(const std::vector<TBan *> &ItemArray, QChar Separator);
  static bool ArrayContains(const std::vector<TBan *> &ary, const TBan *Ban);
  static bool CheckTwoArraySame(const std::vector<TBan *> &ary1, const std::vector<TBan *> &ary2);
  static bool CheckTwoArray有重叠(const std::vector<TBan *> &ary1, const std::vector<TBan *> &ary2);
  static bool UISCheck_Name(const QString &RewritedUIS, QString &strERR);
  static bool MNTCheckBefore_New(const QString &RewritedUIS, TError2 &err);
  static TBan *MNT_New(const QString &Name);
  static bool MNTCheckBefore_Del(TBan *Ban, TError2 &err);
  static void MNT_Del(TBan *Ban);
  // The class's period and week-period cells; the destructor form frees them and drops
  // the task's entries.
  static void ConstructBellEleans(TBan *Ban);
  static void DestructBellEleans(TBan *Ban) noexcept;
  // The day-period cells and then the week-day-period cells at every working
  // day-period; freed in reverse order.
  void ConstructDHours();
  void ConstructWDHours();
  void DestructWDHours() noexcept;
  void DestructDHours() noexcept;

  // Document items (section "Bans"); the second pass reads the personal grids once the
  // class groups exist.
  static nlohmann::ordered_json WriteItemsToJosnArray();
  static void CreateItemsFromJosn(const nlohmann::ordered_json &joArray);
  static void LoadsFromJosn_个设预排个设不排(const nlohmann::ordered_json &joArray);
  // Wizard builders: one class per wizard class in order; its blocked-time sheet by
  // name. The wizard gives no class pre-arrangements.
  // One class per wizard class, in order; then each class's blocked times from the
  // wizard's class sheet of its name. The wizard gives no class pre-arrangements.
  static void CreateItemsNTK();
  static void Loads个设不排表NTK();
  static void Loads个设预排表NTK() {}

  // Queries.
  TBanX *BanX() const { return FBanX.get(); }
  int Index() const;
  const QString &Name() const { return FName; }
  const QString &KJMSpecified() const { return FKJMSpecified; }
  QString KJM() const;
  bool KJMAuto() const { return FKJMSpecified.isEmpty(); }
  const DGType &Importance() const { return FImportance; }
  TGrade *Grade() const { return FGrade; }
  TXiao *Xiao() const { return FXiao; }
  TTeacher *Zhuren() const { return FZhuren; }
  const std::vector<TBanGroup *> &BanGroups() const { return FBanGroups; }
  const QString &Note() const { return FNote; }
  TColor HLC() const { return FHLC; }
  TRG预排表 &RG个设预排表() const { return *FRG个设预排表; }
  TRG日节警戒表 &RG个设不排表() const { return *FRG个设不排表; }
  TRG日节警戒表Ext &RG指定时间不排节连个设(LLLType l) const { return *FRG指定时间不排节连个设[l]; }
  const std::vector<TElem *> &Elems() const { return FElems; }
  const TObjMap<TCourse, TCourseAbout *> &Courses_About() const { return FCourses_About; }
  const TQArray<TWTASInt> &课节数() const { return F课节数; }
  bool CheckIn(const std::vector<TBan *> &ItemArray) const;
  bool CheckInArray(const std::vector<TBan *> &ary) const { return CheckIn(ary); }
  bool CheckCourse(const TCourse *Course) const { return FCourses_About.Contains(Course); }
  std::vector<TCourse *> GetAboutCoursesIn(const std::vector<TCourse *> &Courses) const;
  bool CheckAnyAboutInCourses(const std::vector<TCourse *> &Courses) const;
  bool CheckTeacher(const TTeacher *Teacher) const;
  bool CheckRes(const TRes *Res) const;
  bool QArray_Checked(QType q) const;
  // Distinct teachers of the plan items: records in map order, teachers in item order.
  std::vector<TTeacher *> GetTeachers() const;
  // Per plan item its teachers; a teacher set already listed (in any order) adds nothing.
  std::vector<std::vector<TTeacher *>> Get任课教师Objs() const;
  // Appends each teacher and needed venue of the plan items, when absent.
  void GetKithObjs(std::vector<void *> &Items) const;
  // The class's pieces that are not placed, in FParkets order (waiting_parkets.cpp).
  std::vector<TParket *> GetWaitingParkets() const;

  // Edits (the caller ran the matching check first).
  bool MNTCheckBefore_Rename(const QString &Name2, TError2 &err) const;
  void MNT_ReName(const QString &Name2);
  void MNT_Rename(const QString &Name2) { MNT_ReName(Name2); }
  void MNT_ReKJMSpecified(const QString &ValueAfter);
  void MNT_ImportanceChange(const DGType &dg2);
  void MNT_MoveForward();
  void MNT_MoveBackward();
  void MNT_ZhurenChange(TTeacher *ValueAfter);
  void MNT_个设不排DHSet(int d, int h, EType Value);
  // Grade and campus (ban_edits.cpp): the old one's group and plan items and teachers let
  // the class go, the new one's take it in. Nothing when unchanged; raise their routine's
  // name while the scheduling scene is open.
  void MNT_年级Change(TGrade *ValueAfter);
  void MNT_校区Change(TXiao *ValueAfter);
  // An exclusive subject pair of the class: kind 1 keeps 另一科目 out of the period
  // right before 发起科目, kind 2 (口) and 3 (日) keep the two out of one half-day or day;
  // every kind is filed under 发起科目, where MNT_CourseCmxRemove finds it. A kind other
  // than 1 to 3 raises "TBan.MNT_CourseCmxAdd", a subject the class lacks or a pair
  // already there "TCmx.Create"; a missing pair "TBan.MNT_CourseCmxRemove".
  // Refuses, with what to do, every pair MNT_CourseCmxAdd cannot make: a subject the class
  // lacks or the subject itself, a kind other than 1 to 3, a pair already filed under
  // 发起科目, and a half-day or day pair where 另一科目 already keeps 发起科目 out of the
  // period before it (that kind-1 pair is filed under 另一科目 only, and the two kinds
  // cannot share the subjects' places).
  bool MNTCheckBefore_CourseCmxAdd(TCourse *发起科目, TCourse *另一科目, int kind, TError2 &err) const;
  void MNT_CourseCmxAdd(TCourse *发起科目, TCourse *另一科目, int kind, TYR YR, TCmx *&aCmx);
  void MNT_CourseCmxRemove(TCourse *发起科目, TCourse *另一科目);
  // Makes AnotherBan's pairs of Course follow this class's (feature_copy.cpp). Both
  // classes must have the subject ("TBan.MNT_TryCopyCourseFeatToAnother_互斥科目").
  bool MNT_TryCopyCourseFeatToAnother_互斥科目(TBan *AnotherBan, TCourse *Course,
                                                QString &errTextIfSomeFailed);
  bool HLCChecked() const { return FHLC != 0; }
  void HLCInstall(TColor cl);
  void HLCSet(TColor cl);
  void HLCClear();

  // A plan item joins or leaves the class (its constructor and destructor call these).
  void RegistElem(TElem *Elem);
  void UnregistElem(TElem *Elem);
  void MNTDoOn_Elem一周课数Change(TElem *Elem, QType Q, const TWTASInt &ChangeNUM);
  void MNTDoBefore_ElemCoursubClear(TElem *Elem);
  void MNTDoAfter_ElemCoursubSetup(TElem *Elem);

  // Scene tables (ban_scene.cpp): the effective pre-arrangement, blocked and run-block
  // tables and the load sums, built when the scene opens and freed when it closes.
  void 战阵开场();
  void 战阵收场();
  TWDHValue Calc预排组个叠加(int w, int d, int h) const;
  EType Calc不排组个叠加(int d, int h) const;
  void 临阵On_课性课负累计Get();
  void 临阵Off_课性课负累计Clear();
  void 临阵Onn_RG指定时间不排节连Get(LLLType lll);
  void 临阵Off_RG指定时间不排节连Clear(LLLType lll);
  // Over the good (1) or best (2) working periods of lesson kind Q and every week: the
  // effective pre-arranged cells of the subject, and the blocked day-periods. A scene
  // must be open ("TBan.Calc预置节数" / "TBan.Calc一周不排节数" otherwise).
  uint8_t Calc预置节数(QType Q, TGH12 GH12, const TCourse *Course) const;
  uint8_t Calc一周不排节数(QType Q, TGH12 GH12) const;
  // Compares every working day-period cell with BanPERM's (the class of the same name in
  // the permanent task); fills the report with the cells that changed.
  bool LSTZ_CheckAdjusted(const TBan *BanPERM, TLSTZReportBan &aLSTZReportBan) const;

  // Fields, in declaration order.
  std::unique_ptr<TBanX> FBanX;
  QString FName;
  QString FKJMSpecified;
  DGType FImportance;
  TGrade *FGrade = nullptr;
  TXiao *FXiao = nullptr;
  TTeacher *FZhuren = nullptr;
  TColor FHLC = 0;
  std::vector<TBanGroup *> FBanGroups;  // groups keep their own entries here
  std::unique_ptr<TRG预排表> FRG个设预排表;  // dimension 班: objects are teachers
  std::unique_ptr<TRG预排表> FRG预排表;      // scene only
  std::unique_ptr<TRG日节警戒表> FRG个设不排表;
  std::unique_ptr<TRG日节警戒表> FRG不排表;  // scene only
  TLLLArray<std::unique_ptr<TRG日节警戒表Ext>> FRG指定时间不排节连个设;
  TLLLArray<std::unique_ptr<TRG日节警戒表Ext>> FRG指定时间不排节连;  // scene only
  QString FNote;  // not part of the document item
  std::vector<TElem *> FElems;
  TObjMap<TCourse, TCourseAbout *> FCourses_About;  // owns the records
  TQPattLists FPatts;
  TKexArray<float> FKexArray_QQPEnabled{};  // scene only
  // Cells per working day-period, created with the hour cells of the placement model;
  // nil elsewhere.
  TDArray<THArray<TBanDHour *>> FArrayDHours;               // [d][h]
  TWArray<TDArray<THArray<TBanWDHour *>>> FArrayWDHours;    // [w][d][h]
  std::vector<TBist *> FBists;                              // kept by the distributions
  TDArray<THArray<std::vector<TBist *>>> FDAHArray_Bists;   // [d][h]
  std::vector<TBistl *> FBistls;
  TDArray<THArray<std::vector<TBistl *>>> FDAHArray_Bistls;  // [d][h]
  std::vector<TCmx *> FCmx1s;  // kept by the exclusive pairs
  std::vector<TCmx *> FCmx2s;
  std::vector<TCmx *> FCmx3s;
  std::vector<TCmx *> FCmx23s;
  float F课负QQPEnabled = 0;  // scene only
  TQArray<TWTASInt> F课节数;
  std::vector<TParketBanHour *> FBellets2;  // kept by the placement model
  std::vector<TParket *> FParkets;          // kept by the placement model

private:
  // All the cells above and the hour cells, also after a failed construction.
  void FreeCells() noexcept;
};

// Frees every class of the current task, last first (its plan items and the class
// groups are gone before).
void FreeBans();
// Registers the "Bans" section of the task document.
void RegisterDocSectionBans();
