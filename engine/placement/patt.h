#pragma once
// TPatt: the shape of one lesson block, a fixed set of lesson records of one or more
// plan items that are always scheduled together, with one lesson kind and one run
// length; its pieces (TParket) are the copies that wait in the tray or are placed. The
// pattern keeps per-relation views of its records (TElemAbout, TBellAbout, TTellAbout,
// TTeanAbout) that count runs and give the subjects the timetable views draw.
#include <QString>
#include <QStringList>
#include <cstdint>
#include <memory>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "common/calendar_arrays.h"
#include "common/enums.h"
#include "common/error2.h"
#include "common/week_split.h"
#include "engine/engine_contract.h"
#include "engine/placement/owned_map.h"

class TBan;
class TBanHour;
class TBanWHour;
class TCourse;
class TCoursub;
class TElem;
class TRes;
class TTeacher;
class TTeacherHour;
class TTeacherWHour;
class TDHour;
class TTeacherDHour;

// Simple sided (one plan item, a full run, one week of a two-week cycle), simple well
// (one plan item, a full run, every week) or combined.
enum class TPTK : uint8_t { sspt, swpt, xpt };

template <class T> using TW01Array = TRangeArray<int, T, 0, 1>;

class TPatt {
public:
  class TTellAbout;

  // A plan item's records in this pattern, with its runs counted per length.
  class TElemAbout {
  public:
    explicit TElemAbout(TElem *_Elem);
    TElemAbout(const TElemAbout &) = delete;
    TElemAbout &operator=(const TElemAbout &) = delete;

    void PriACCUM(PElean Elean);
    // Some week holds a lesson at offset h; wk 0 when every week does, 1 when only
    // week 0 does, 2 when only week 1 does.
    bool CheckHourer(int h, int &wk) const;
    // Some run is longer than 4 periods.
    bool Check节连非法() const;
    // Per offset with a lesson: item index + "-" + offset, then "0"/"1" when one week only.
    QStringList CalcJosnDefArray_XPT() const;

    TElem *Elem = nullptr;
    std::vector<PElean> Eleans;
    TW01Array<std::vector<PElean>> W01Sides_Eleans;   // [w] only with two weeks
    std::vector<TWArray<PElean>> HoururArray_WArray_Elean;  // [offset][w]
    std::vector<TWTASInt> Nol;  // [0] runs, [k] runs of length k; total and per week
  };

  // A class-period of the shape: per week the record there.
  class TBellAbout {
  public:
    explicit TBellAbout(TBanHour *_Bell);
    TBellAbout(const TBellAbout &) = delete;
    TBellAbout &operator=(const TBellAbout &) = delete;

    void PriACCUM(PElean Elean);
    bool CalcEWA() const;
    // One entry when CalcEWA, else one per week: the week's subject, nil when none.
    std::vector<TCourse *> CalcPicCourses() const;
    TCourse *CalcPicCourses_W(int w) const;
    QStringList GetPicText() const;

    TBanHour *Bell = nullptr;
    std::vector<PElean> Eleans;
    TWArray<PElean> WArray_Elean;  // [w], nil for a week without a lesson
  };

  // A teacher week-period of the shape.
  class TTeanAbout {
  public:
    // Stores itself in _TellAbout's WArray_TeanAbout at its week.
    TTeanAbout(TTellAbout *_TellAbout, TTeacherWHour *_Tean);
    ~TTeanAbout();
    TTeanAbout(const TTeanAbout &) = delete;
    TTeanAbout &operator=(const TTeanAbout &) = delete;

    std::vector<TElem *> GetElems() const;  // repeats kept
    std::vector<TCourse *> CalcPicCourses() const;  // distinct, in record order

    TTellAbout *TellAbout = nullptr;
    TTeacherWHour *Tean = nullptr;
    std::vector<PElean> Eleans;
  };

  // A teacher-period of the shape.
  class TTellAbout {
  public:
    explicit TTellAbout(TTeacherHour *_Tell);
    TTellAbout(const TTellAbout &) = delete;
    TTellAbout &operator=(const TTellAbout &) = delete;

    bool CalcEWA() const;
    // One entry when CalcEWA, else one per week: the week's distinct subjects.
    std::vector<std::vector<TCourse *>> CalcPicCourses() const;

    TTeacherHour *Tell = nullptr;
    std::vector<PElean> Eleans;
    TWArray<TTeanAbout *> WArray_TeanAbout;  // [w], nil when none
  };

  // Builds a pattern from lesson records, files it with its entities and in the task.
  TPatt(QType Q, const std::vector<PElean> &Eleans);
  // The pattern must have no pieces: use Free, which checks.
  ~TPatt();
  TPatt(const TPatt &) = delete;
  TPatt &operator=(const TPatt &) = delete;

  // The plan item's records of offsets 0 … lll−1 in every week (week by week).
  static TPatt *CreateSimpleWell(QType Q, int lll, TElem *Elem);
  // The same for week W only.
  static TPatt *CreateSimpleSided(QType Q, int W, int lll, TElem *Elem);
  // A wizard pattern: Courses gives per week the class's subject (nil: none), mapped to
  // the class's plan item of that subject; a pattern of the same lessons made before is
  // returned instead of a second one. Raises "TPatt.CreateNTK" when no week has a
  // subject, the class has no plan item of a given subject, or lll is not 1 to 4.
  static TPatt *CreateNTK(TBan *Ban, const TWArray<TCourse *> &Courses, int lll, QType Q);

  // Raises "TPatt.Destroy" while the pattern has pieces; else frees it.
  static void Free(TPatt *Patt);

  TParket *AddParketAnyOne();
  // Scanning the waiting pieces from the last, then the placed ones the same way: the
  // first that List (when given) contains and that is not locked while ExcludeFixed.
  TParket *GetParketAnyOne(const std::vector<TParket *> *List, bool ExcludeFixed) const;
  // Frees the last waiting piece, else takes the last placed piece off and frees it.
  // Without a piece, or when that fails, nothing is freed and err says why.
  bool RemoveParketAnyOne(TError2 &err);

  // Frees every pattern of the task, the last first (their pieces must be gone).
  static void UnLoads();
  // The kind of a pattern of these records: with one plan item, simple when each week holds
  // a whole run or, in a one-week pattern, none; SidedW the week of a one-week pattern.
  static TPTK KindOf(const std::vector<PElean> &Eleans, int &SidedW);
  static bool FindXPatt(QType Q, const std::vector<PElean> &Eleans, TPatt *&Patt);
  static bool ContainXPatt(QType Q, const std::vector<PElean> &Eleans);
  bool CheckMatch(QType Q, const std::vector<PElean> &Eleans) const;

  int BanCount() const { return FBans_.Count(); }
  std::vector<TBan *> GetBans() const { return FBans_.Keys(); }
  int GetBellCount() const { return FBells_.Count(); }
  bool GetIsFull() const;
  bool GetIsSimple() const { return FPTK != TPTK::xpt; }
  // -1 with one week or both weeks; else the only week holding records. Raises
  // "TPatt.GetSidedW" when both weeks are empty.
  int GetSidedW() const;
  TTeacher *GetTeacherNEO() const;
  int GetIndex() const;
  bool TryGetBellAbout(TBan *Ban, int HoururIndex, TBellAbout *&BellAbout) const;
  // Per teacher-period of a real teacher: its day-period cell at Postime + offset.
  std::vector<TTeacherDHour *> GetTellitesAtPostime(const TDHour *Postime) const;
  int BcCount() const { return 5 * BanCount() + 1; }
  int BrCount() const { return 3 * FNOH + 3; }
  // Index weight × classes³ × run length³, formed in extended precision; raises
  // "TPatt.GetWeight" without an arrangement index.
  float GetWeight() const;

  // The arrangement index: made when the scene opens (or for the automatic run's
  // combined patterns), freed when it closes. A second CreatePITObj raises
  // "TPatt.CreatePITObj"; freeing without an index does nothing.
  void CreatePITObj();
  void FreePITObj();
  QType GetQ() const { return FQ; }
  int GetNOH() const { return FNOH; }

  // Arrangement-run state.
  void SOWMobilize();
  void SOWDemobilize();
  void AddSOWMobilizedParket(TParket *Parket);
  void RemoveSOWMobilizedParket(TParket *Parket);

  // The "Patts" item of the task document (patt_json.cpp). Readers raise, with the
  // routine's name and what is wrong, on any text they cannot read exactly.
  // LoadItemsFromJosn leaves out the patterns holding pieces of a lesson kind the
  // calendar has no periods of, and warns through the notifier naming their items.
  static nlohmann::ordered_json SaveItemsToJosn();
  nlohmann::ordered_json SaveToJosn() const;
  QString CalcJoDef() const;
  QString CalcJoParkets() const;
  static void LoadItemsFromJosn(const nlohmann::ordered_json &ja);
  static TPatt *LoadFromJosn(const nlohmann::ordered_json &jo);
  static TPatt *Create2(QType Q, const QString &JoDef);
  void LoadParketsFromJoStr(const QString &JoStr);

  // Combined patterns (xpatt.cpp). Refusals fill Err and change nothing; a call on a
  // pattern that is not combined, or with a negative Num, raises the routine's name.
  static bool MNT_XPattNew(QType Q, const std::vector<PElean> &Eleans, TError2 &Err, TPatt *&Patt,
                           int Num);
  bool MNT_XPattInc(int Num, TError2 &Err);
  bool MNT_XPattDec(int Num, TError2 &Err);
  static void MNT_XPattDel(TPatt *Patt);
  static bool CheckBeforeXPattInc(const TPatt *Patt, int Num, TError2 &Err);
  static bool CheckBeforeXPattDec(const TPatt *Patt, int Num, TError2 &Err);
  void XPattInc(int Num);
  void XPattDec(int Num);
  // The member plan items that hold a run longer than 4 periods here.
  std::vector<TElem *> GetElemsOfIllegalLLL() const;
  // Per week, the runs of length LLL (1 to 4) that the pattern's pieces have taken from
  // Elem's simple patterns (as XPattInc takes them); 0 for a simple pattern or an item
  // not in it.
  TWArray<int> CalcTakenRuns(const TElem *Elem, int LLL) const;

  // Plan-change hooks (xpatt.cpp), called by the plan item around its own change.
  void MNTDoBefore_ElemAddRes(TElem *Elem, TRes *Res, int RPNum);
  void MNTDoAfter_ElemAddRes(TElem *Elem, TRes *Res, int RPNum);
  void MNTDoBefore_ElemRemoveRes(TElem *Elem, TRes *Res);
  void MNTDoAfter_ElemRemoveRes(TElem *Elem, TRes *Res);
  void MNTDoBefore_ElemAddTeacher(TElem *Elem, TTeacher *Teacher);
  void MNTDoAfter_ElemAddTeacher(TElem *Elem, TTeacher *Teacher);
  void MNTDoBefore_ElemRemoveTeacher(TElem *Elem, TTeacher *Teacher);
  void MNTDoAfter_ElemRemoveTeacher(TElem *Elem, TTeacher *Teacher);
  void MNTDoAfter_ElemCoursubSetup(TElem *Elem);
  void MNTDoBefore_ElemCoursubClear(TElem *Elem);

  QType FQ = QType::正;
  std::vector<PElean> FEleans;                      // in the order given
  TW01Array<std::vector<PElean>> FW01Sides_Eleans;  // [w] only with two weeks
  TOwnedMap<TElem, TElemAbout> FElems_;
  TElem *FElemNEO = nullptr;
  TElemAbout *FElemNEO_ = nullptr;
  TOwnedMap<TBanHour, TBellAbout> FBells_;
  std::vector<TBanWHour *> FBeans;
  TListMap<TBan, PElean> FBans_;
  TOwnedMap<TTeacherHour, TTellAbout> FTells_;
  TOwnedMap<TTeacherWHour, TTeanAbout> FTeans_;  // after FTells_: freed first
  TListMap<TTeacher, PElean> FTeachers_;  // nil key: plan items without teachers
  TListMap<TRes, PElean> FReses_;         // nil key: plan items without venues
  TListMap<TCourse, PElean> FCourses_;
  TListMap<TCoursub, PElean> FCoursubs_;
  uint8_t FNOH = 0;
  TPTK FPTK = TPTK::xpt;
  TPigure *FPigure = nullptr;  // only when full
  std::unique_ptr<TPITO> FPITObj;  // only while a scene is open
  std::vector<TParket *> FParkets;         // creation order
  std::vector<TParket *> FWaitingParkets;
  std::vector<TParket *> FSettledParkets;
  bool FSOWMobilized = false;
  std::vector<TParket *> FSOWMobilizedParkets;

private:
  void PriACCUM(PElean Elean);
  void RegisterWithEntities();
  void UnregisterFromEntities() noexcept;
};

// The week and period offset of a lesson record.
int EleanW(const TElean *Elean);
int EleanH(const TElean *Elean);
