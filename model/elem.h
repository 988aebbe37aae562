#pragma once
// TElem: a teaching-plan item: one subject (in one of its subdivisions) taught to one
// class, or jointly to several (合班课), by a set of teachers, using given venues, with
// lessons per week for each lesson kind, some as runs of 2 to 4 periods, and four day
// rules. The item owns one lesson record (TElean) per week and period; the placement
// patterns are built from those records.
#include <QString>
#include <QStringList>
#include <cstdint>
#include <utility>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "common/calendar_arrays.h"
#include "common/cell_content.h"
#include "common/enums.h"
#include "common/error2.h"
#include "common/rule_gate.h"
#include "common/week_split.h"
#include "engine/engine_contract.h"
#include "engine/placement/patt.h"
#include "model/entity.h"
#include "model/feature_copy.h"

class TBan;
class TBanWHour;
class TCourse;
class TCoursub;
class TGrade;
class TRes;
class TTeacher;
class TTeacherTPG;
class TWHour;
class TXiao;

// A plan item's lesson at week w and run offset h (WHour: the calendar's week-period).
struct TElean {
  TElem *Elem = nullptr;
  TWHour *WHour = nullptr;
  std::vector<TBanWHour *> Beans;  // per class of the item, its cell at (w, h)

  // Raises "TElean.GetItem" outside the item's weeks and periods.
  static PElean GetItem(const TElem *Elem, int W, int H);
  // Fills Beans from the task's class week-period cells.
  void GetBeans();
};

class TElem {
public:
  using TResNeed = std::pair<TRes *, int16_t>;

  struct TSeedInfo {
    TCourse *Course = nullptr;
    TCoursub *Coursub = nullptr;
    std::vector<TBan *> Bans;
    std::vector<TTeacher *> Teachers;
    std::vector<TResNeed> ResNeeds;
    TQArray<TWTASInt> 课节数{};
    TQArray<TRangeArray<int, TWTASInt, 2, 4>> 课多节连数{};  // [Q][run length 2..4]
    TRuleGate RG一天半天不多堂;
    TRuleGate RG一周安排天数;
    TRuleGate RG一天安排节数上限;
    TRuleGate RG一天安排节数下限;

    // Every count 0 in every week of the current calendar; the gates off.
    static TSeedInfo CreateEmpty();
    // A copy of an existing item.
    static TSeedInfo Create(const TElem *Elem);
    // The wizard's cell of class NTKBanIndex and subject NTKCourseIndex (the current
    // wizard model); a subject, subdivision, class or teacher the task lacks raises its
    // look-up's fault.
    static TSeedInfo Create(int NTKBanIndex, int NTKCourseIndex);
    void ResNeedsAdd(TRes *Res, int RPNum);
    int Calc正补课一周次数_CV_W(QType CV, int w) const;
    bool Check正补课一周合计多次_W(int w) const;
    bool Check正补课一周合计多次() const;
    TRuleGate CalcRG一天半天不多堂Default() const;
    static TRuleGate CalcRG一周安排天数Default() { return TRuleGate::CreateGreen(); }
    static TRuleGate CalcRG一天安排节数上限Default() { return TRuleGate::CreateGreen(); }
    static TRuleGate CalcRG一天安排节数下限Default() { return TRuleGate::CreateGreen(); }
  };

  // Registers the item with its subject, subdivision, classes, teachers and venues and in
  // the task. A class that already has an item of the subject raises the class's fault
  // before anything is registered; a venue given twice raises "TElem.Create".
  explicit TElem(const TSeedInfo &seed);
  // Its patterns are gone first.
  ~TElem();
  TElem(const TElem &) = delete;
  TElem &operator=(const TElem &) = delete;

  // Document items (section "Elems").
  static TElem *CreateFromJosn(const nlohmann::ordered_json &jo);
  static void CreateItemsFromJosn(const nlohmann::ordered_json &joArray);
  nlohmann::ordered_json SaveToJosn() const;
  static nlohmann::ordered_json WriteItemsToJosnArray();
  // "venue~n" pairs joined by ","; an unknown venue, a bad number or a part without "~"
  // raises "TElem.StringToResNeeds".
  static std::vector<TResNeed> StringToResNeeds(const QString &Str);
  static QString ResNeedsToString(const std::vector<TResNeed> &ResNeeds);
  // One number when every week agrees, else the weeks joined by "|".
  static QString WArrayIntegersToFNS(const TWArray<int> &WArray);

  // Texts.
  QString Title() const;
  QString ToString_CourseBans(bool WordWrap) const;
  QString ToString_Course城关_简(bool WordWrap) const;
  TMainSub<QString> GetMainSub_科师() const;
  QString GetCoursubTitle() const;
  QString CoursubTitle() const { return GetCoursubTitle(); }
  QString CalcStringOfBanNames() const;
  QString CalcStringOfTeacherNames() const;
  QString CalcSSOfOtherBans(const TBan *Ban) const;
  QString CalcStringOfResNeeds() const;
  QString CalcUOSOfResNeeds() const;
  QString CalcStringOf一周节数(QType q) const;
  QString CalcStringOf多节连数(QType q, int MLLL) const;

  // Queries.
  int Index() const;
  TCourse *Course() const { return FCourse; }
  TCoursub *Coursub() const { return FCoursub; }
  const std::vector<TBan *> &Bans() const { return FBans; }
  const std::vector<TGrade *> &Grades() const { return FGrades; }
  const std::vector<TXiao *> &Xiaos() const { return FXiaos; }
  const std::vector<TTeacher *> &Teachers() const { return FTeachers; }
  const std::vector<TResNeed> &ResNeeds() const { return FResNeeds; }
  // The units of Res one lesson needs; 0 when none.
  int ResNeedOf(const TRes *Res) const;
  const TQArray<TLLLArray<TWTASInt>> &NOL() const { return FNol; }
  const TQArray<TWTASInt> &课节数() const { return F课节数; }
  float 课值() const { return F课值; }
  float Weight() const { return FWeight; }
  bool RG课值周期影响均衡Enabled() const { return FRG课值周期影响均衡Enabled; }
  const TWArray<THArray<PElean>> &WAHArray_Elean() const { return FWAHArray_Elean; }
  // Raises "TElem.GetXiao" when the classes lie on more than one campus.
  TXiao *GetXiao() const;
  TXiao *Xiao() const { return GetXiao(); }
  std::vector<TBan *> GetXiaoBans(const TXiao *Xiao) const;
  std::vector<TBan *> GetGradeBans(const TGrade *Grade) const;
  bool GetQChecked(QType Q) const { return F课节数[Q].Total != 0; }
  int GetTotalLessons() const;
  int CalcMaxLLL正() const;
  bool CheckInArray(const std::vector<TElem *> &ary) const;
  bool XPattChecked(QType Q) const { return !FXPatts[Q].empty(); }
  bool AnyXPattChecked() const;

  // Lesson counts and simple patterns (elem_counts.cpp). The simple patterns are made on
  // first use.
  TPatt *GetPattSimpleWell(QType Q, int LLL);
  TPatt *GetPattSimpleSided(QType Q, int LLL, int w);
  int CountWellParkets(QType Q, int LLL) const;
  // The week whose one-week pattern holds pieces; -1 with one week or when neither does.
  // Raises "TElem.GetMatSidedW" when both do.
  int GetMatSidedW(QType Q, int LLL) const;
  int CountSidedParkets(QType Q, int LLL, int &W) const;
  int CountWeekParkets(QType Q, int LLL, int W) const;
  TWTASInt CalcWeekParkets(QType Q, int LLL) const;
  // Whether the pieces hold what the counts say, as the piece moves and the combined
  // patterns keep them: for every kind, run length and week the simple patterns' pieces
  // plus the runs that the combined patterns' pieces took equal the runs counted, and
  // with two weeks at most one one-week pattern of a kind and run length holds pieces.
  // Else what says where they part, naming the item.
  bool CheckPiecesHoldCounts(QString &what) const;
  void IncMatWell(QType Q, int LLL);
  void DecMatWell(QType Q, int LLL);
  void IncMatSide(QType Q, int LLL, int w);
  void decMatSide(QType Q, int LLL, int w);
  // Per-week changes of the number of (Q, LLL) pieces. A change past KMaxWeekLessons
  // either way, or an array of another length than the weeks, raises "TElem.ChangeMat"
  // before any piece moves.
  void ChangeMat(QType Q, int LLL, const TWArray<int> &ChangeNum);
  // Whether Counts, an item's lessons of kind Q per week after an edit, are what the task
  // can hold and its document reader takes back: none of a kind the calendar has no
  // periods of, no week past KMaxWeekLessons. Else err says which, naming Item.
  static bool CheckWeekCountsHeld(const QString &Item, QType Q, const std::vector<int64_t> &Counts, TError2 &err);
  // Besides a week left with fewer than no single periods, or an item left without
  // lessons, the count edit refuses what CheckWeekCountsHeld refuses; the run edit refuses
  // a rise of a kind the calendar has no periods of.
  bool MNTCheckBefore_一周课数Change(QType Q, const TWTASInt &ChangeNUM, TError2 &err) const;
  void MNT_一周课数Change(QType Q, const TWTASInt &ChangeNUM);
  // The run edit also refuses a rise of runs longer than any stretch of periods of the
  // kind in a day can hold (TCalen.LongestRunOf).
  bool MNTCheckBefore_非常节连数Change(QType Q, int mlll, const TWTASInt &ChangeNUM, TError2 &err) const;
  // Raises "TElem.MNT_非常节连数Change" for a change the pieces cannot make, and
  // "TElean.GetItem" for a run longer than the day, before any piece moves.
  void MNT_非常节连数Change(QType Q, int mlll, const TWTASInt &ChangeNUM);

  // The wizard's items: per wizard class, per wizard subject whose cell has lessons. A
  // cell's counts that CheckWeekCountsHeld refuses raise its message.
  static void CreateItemsNTK();

  // Plan edits (elem_edits.cpp, elem_merge.cpp). Edits run with the scheduling scene
  // closed: each raises its routine's name while it is open, and for the caller faults
  // named here, before anything changes.
  // A venue already needed, nil, or a number below 1: "TElem.MNT_场地Add".
  void MNT_场地Add(TRes *Res, int RPNum);
  // A venue not needed, or a number below 1: "TElem.MNT_场地RPNumChange".
  void MNT_场地RPNumChange(TRes *Res, int RPNum2);
  void MNT_场地Remove(TRes *Res);  // "TElem.MNT_场地Remove" for a venue not needed
  void MNT_教师Add(TTeacher *Teacher);  // nil or already teaching it: "TElem.MNT_教师Add"
  void MNT_教师Remove(TTeacher *Teacher);
  void MNT_CoursubClear();  // "TElem.MNT_CoursubClear" without subdivision
  // A subdivision of another subject, or an item that has one: "TElem.MNT_CoursubSetup".
  void MNT_CoursubSetup(TCoursub *_Coursub);
  // Room for one more plan item (entity_room.h).
  static bool MNTCheckBefore_单班课New(TError2 &err);
  // Nil class or subject, a subdivision of another subject, or no room for one more plan
  // item: "TElem.MNT_单班课New".
  static TElem *MNT_单班课New(TBan *Ban, TCourse *Course, TCoursub *Coursub);
  bool MNT_CheckLikeAnother(const TElem *another, TError2 &err) const;
  static bool MNT_CheckItemsLike(const std::vector<TElem *> &Items, TError2 &err);
  static bool MNTCheckBefore_合班课New(const std::vector<TElem *> &单班ElemsBefore, TError2 &err);
  // No item, an item twice or with more than one class: "TElem.MNT_合班课New".
  static TElem *MNT_合班课New(const std::vector<TElem *> &单班ElemsBefore);
  // Refused while a combined pattern involves the item, and when the task has no room for
  // the items it splits into (one per class, in its place).
  static bool MNTCheckBefore_合班课Del(const TElem *合班Elem, TError2 &err);
  // What the check refuses raises "TElem.MNT_合班课Del" before anything changes.
  static std::vector<TElem *> MNT_合班课Del(TElem *合班Elem);
  static bool MNTCheckBefore_Del(const TElem *Elem, TError2 &err);
  static void MNT_Del(TElem *Elem);
  // Called by a class of the item around its grade or campus change.
  void MNTDoBefore_BanGradeClear(TBan *Ban);
  void MNTDoAfter_BanGradeSetup(TBan *Ban);
  void MNTDoBefore_BanXiaoClear(TBan *Ban);
  void MNTDoAfter_BanXiaoSetup(TBan *Ban);

  // Feature copy onto another item (feature_copy.cpp), through the edits above. Only the
  // count copy can fail, cell by cell; the others return true and leave the text as is.
  bool MNT_TryCopyFeatToAnother_ResNeeds(TElem *AnotherElem, QString &errTextIfSomeFailed);
  bool MNT_TryCopyFeatToAnother_Teachers(TElem *AnotherElem, QString &errTextIfSomeFailed);
  bool MNT_TryCopyFeatToAnother_一周安排天数(TElem *AnotherElem, QString &errTextIfSomeFailed);
  bool MNT_TryCopyFeatToAnother_一天半天不多堂(TElem *AnotherElem, QString &errTextIfSomeFailed);
  bool MNT_TryCopyFeatToAnother_一天安排节数上限(TElem *AnotherElem, QString &errTextIfSomeFailed);
  bool MNT_TryCopyFeatToAnother_一天安排节数下限(TElem *AnotherElem, QString &errTextIfSomeFailed);
  // Fills every pair of both arrays (sized here to the weeks of the cycle); true when
  // none holds false.
  bool MNT_TryCopyFeatToAnother_一周节数连课次数(TElem *AnotherElem, bool do一周节数,
                                                const TMLLLArray<bool> &do多节连课次数,
                                                TQWArray成败 &a一周节数成败,
                                                TMLLLQWArray成败 &a多节连课次数成败);

  // Scene hooks. 战阵开场 raises "TElem.战阵开场" for an item without subdivision.
  void 战阵开场();
  void 战阵收场();

  // Fields, in declaration order.
  TQPattLists FPatts;   // kept by the patterns
  TQPattLists FXPatts;  // combined patterns, kept by them
  TQArray<TLLLArray<TPatt *>> FPattSimpleWell{};
  TQArray<TLLLArray<TW01Array<TPatt *>>> FPattSimpleSided{};
  TQArray<TLLLArray<TWTASInt>> FNol{};  // [Q][run length]: runs per week and in total
  TQArray<TWTASInt> F课节数{};
  float F课值 = 0;
  TCourse *FCourse = nullptr;
  TCoursub *FCoursub = nullptr;
  std::vector<TBan *> FBans;
  std::vector<TXiao *> FXiaos;
  std::vector<TGrade *> FGrades;
  std::vector<TTeacher *> FTeachers;
  std::vector<TResNeed> FResNeeds;  // venue -> units needed at each lesson, in order
  TObjMap<TTeacher, TTeacherTPG *> FTPGs;  // kept by the progress groups
  TRuleGate FRG一天半天不多堂;
  bool FRG课值周期影响均衡Enabled = false;
  TRuleGate FRG一周安排天数;
  TRuleGate FRG一天安排节数上限;
  TRuleGate FRG一天安排节数下限;
  float FWeight = 0;
  TWArray<THArray<PElean>> FWAHArray_Elean;  // [w][h], owned

private:
  void ConstructEleans();
  void DestructEleans() noexcept;
  // Every piece of every pattern of the item (placed ones taken off), then the patterns,
  // kind by kind, the last first. Combined patterns must be gone.
  void RemovePiecesAndPatterns();
  // The simple pieces that the run counts call for.
  void BuildPiecesFromCounts();
  // Raises routine unless BuildPiecesFromCounts can build every count: called before a
  // merge or split frees anything, so that it is whole or not at all.
  void RequireCountsBuildable(const QString &routine) const;
  // Whether every week of a change of (Q, mlll) runs finds the pieces it takes: n × mlll
  // single pieces for a rise of n runs, n runs for a fall of n.
  bool RunChangeHasPieces(QType Q, int mlll, const TWTASInt &ChangeNUM) const;
  // The distributions that concern the new item register it; before deletion they drop it.
  void SendRequirementsElemNew();
  void SendRequirementsElemDel();
  // Frees the item after its requirements let it go (its patterns are gone).
  static void FreeWithRequirements(TElem *Elem);
};

// Frees every plan item of the current task, the last first (their patterns are gone).
void FreeElems();
// Registers the "Elems" section of the task document.
void RegisterDocSectionElems();
