#pragma once
// TInst: one timetabling task, owner of its calendar, entities, constraint tables,
// placement objects and rule settings. Exactly one task is current: GInst. Every
// class-level operation of the model (entity constructors and look-ups, the calendar
// items, the calendar-shaped arrays) works on GInst and never takes a task argument.
#include <QChar>
#include <QHash>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <unordered_map>
#include <vector>

#include "common/calendar_arrays.h"
#include "common/cycle_wave.h"
#include "common/error2.h"
#include "common/enums.h"
#include "common/rule_base.h"
#include "common/rule_setting_part.h"
#include "common/school_kind.h"
#include "model/highlights.h"

class TCalen;
class TCourse;
class T前后节互斥科目对;
class TXiao;
class TGrade;
class TBan;
class TBanGroup;
class TBanX;
class TTeacher;
class TTeacherGroup;
class TTeacherGroupLeavesHeld;
class TTeacherX;
class TRes;
class TElem;
class TCoursub;
class TCmx;
class TTmx;
class TBist;
class TTist;
class TBistl;
class TPigure;
class TPatt;
class TParket;
class TBanDHour;
class TVari;
class TPosite;
class TTeacherTPG;
class QObject;
class TBanHour;
class TBanWHour;
class TTeacherHour;
class TTeacherWHour;
class TResHour;
class TResWHour;
class THITO;
class TNTKO;
class TUcBook;
struct TLSTZReportBan;
struct TLSTZReportTeacher;

// The logged-in account's settings per school kind (TClientUser.SchoolKindAbouts).
using TSchoolKindAbouts = TRangeArray<TSchoolKind, TSchoolKindAbout, 0, 4>;

class TInst {
public:
  // Base constructor: the new task is current at once. Defaults: every run length
  // allowed for every lesson kind, dimension weights 1.0 / 1.0 / 0.5, the conversion
  // table of the lesson kinds. No calendar yet.
  TInst();
  // Runs with the task current; frees what the task owns, then leaves no task current
  // (after freeing the permanent instance of a temporary-adjustment copy). Never throws.
  ~TInst();
  TInst(const TInst &) = delete;
  TInst &operator=(const TInst &) = delete;

  // The constructors that read a document. Each makes the new task current; when the
  // document is refused, the half-built task is freed, the task current before is
  // current again and the exception reaches the caller.
  static std::unique_ptr<TInst> CreateFromJosn(const nlohmann::ordered_json &jo);
  // A stored task; when doBack0, FBack0AsString keeps its document text as written back.
  static std::unique_ptr<TInst> CreateFromJosn正式(const nlohmann::ordered_json &jo, bool doBack0,
                                                  QChar _存储位置, const QString &_CTID,
                                                  const QString &_Name, bool _Living);
  // A temporary-adjustment copy of _InstPERM, named "临时调整~" + its name, not stored,
  // living, owning _InstPERM from then on. When the document is refused, _InstPERM is
  // left with the caller untouched.
  static std::unique_ptr<TInst> CreateFromJosn调整(const nlohmann::ordered_json &jo,
                                                  std::unique_ptr<TInst> &&_InstPERM);
  // A new task from the wizard's model: identity, settings, the account's conversion
  // settings of the school kind, default rule settings, the calendar and the cycle waves.
  // The account (TClientUser) belongs to the shell: its two values are passed in. A model
  // that fails TNTKO::CheckWritable raises "TInst.CreateNTK: " and the reason.
  static std::unique_ptr<TInst> CreateNTK(QChar _存储位置, const TNTKO &NTKO,
                                          bool userNewInstStoraged,
                                          const TSchoolKindAbouts &userSchoolKindAbouts);

  // Empties the task for a reload of its document into the same instance: closes an open
  // scene, frees every item, the calendar, the rule settings and the remarks; keeps the
  // name and storage fields. A fault while freeing the calendar is swallowed; any other
  // fault reaches the caller, the items not yet freed left as they are.
  void Clear();
  // Frees every lesson piece, then every pattern.
  void Clear_PattsParkets();

  // The display name: with the account storing in both places ('☉'), "【本地】" or
  // "【云上】" before the name of a task stored locally or online; else the name.
  QString GetXName(QChar user存储位置) const;
  QString Caption(QChar user存储位置) const { return GetXName(user存储位置); }
  // The course knowledge book of the task's school kind, named in the account's
  // settings; a book the knowledge base lacks is refused by its look-up ("TUcBooks.Items";
  // "TInst.UcBook" when there is no knowledge base).
  const TUcBook &UcBook(const TSchoolKindAbouts &userSchoolKindAbouts) const;

  // The task document (task_document.cpp). SaveToJosn writes the document; when doBack0
  // it also keeps its plain text in FBack0AsString. Raises "TInst.SaveToJosn" without a
  // calendar.
  nlohmann::ordered_json SaveToJosn(bool doBack0);
  // Reads a document into this new or cleared instance, which must be current. A refused
  // document may leave this instance half-filled: callers that must keep what the task
  // held use ReloadFromJosn or the CreateFromJosn… constructors.
  void LoadFromJosn(const nlohmann::ordered_json &jo);
  void LoadFromJostring(const QString &jos);
  // Replaces the task's content with a document (the undo history's whole-document
  // restore): reads it into a fresh instance and swaps the contents only when that
  // succeeded, so a refused document leaves the task exactly as it was. Keeps the name,
  // storage fields, permanent instance and FBack0AsString. With exact, a document that
  // does not come back as it was read (the fresh task writes another) is refused too.
  void ReloadFromJosn(const nlohmann::ordered_json &jo, bool exact = false);
  void ReloadFromJostring(const QString &jos, bool exact = false);
  // "多节连课Enabled": all twelve entries 正2,正3,正4,补2,…,晚4, whatever FLLLEnabled holds.
  QString LLLEnabledToFNS() const;
  // Run length 1 allowed exactly for the lesson kinds the calendar uses, 2 to 4 not, then
  // each listed entry allowed. Raises "QTypeHelper.CHCHARTo" for an entry that does not
  // begin with a lesson kind, "TInst.FNSToLLLEnabled" for a run length that is not a
  // number from 1 to 4 or without a calendar.
  TQArray<TLLLArray<bool>> FNSToLLLEnabled(const QString &fns多节连课Enabled) const;
  // The locking info, for the undo history: one item per item of "Patts", in its order,
  // with the pattern's "Q" and "def" and its pieces' locks as "Locks" (a "&" or "~" per
  // piece). It names pieces as the document does, so it holds across a reload of the
  // task, which rebuilds FParkets in another order. Empty without the placement model.
  nlohmann::ordered_json WriteToJosn_锁定信息() const;
  // Sets every piece's lock as listed. A text that does not describe the task's patterns
  // and pieces exactly raises "TInst.ReadFromJosn_锁定信息: …" and changes nothing.
  void ReadFromJosn_锁定信息(const nlohmann::ordered_json &jo);
  void ReadFromJostring_锁定信息(const QString &jos);
  // The "Patts" array alone.
  nlohmann::ordered_json SaveToJosn_PattsParkets() const;
  // Replaces the patterns and pieces with those of the array. A refused array restores
  // the patterns and pieces the task had, then raises; with exact, so does an array that
  // does not come back as it was read.
  void LoadFromJosn_PattsParkets(const nlohmann::ordered_json &joPattsParkets, bool exact = false);
  void LoadFromJostring_PattsParkets(const QString &josPattsParkets, bool exact = false);

  // The scheduling scene (inst_scene.cpp). 战阵开场 opens it: the entities' scene tables,
  // the classes' inner good-period distributions, every pattern's arrangement index and,
  // last, the evaluation tree FHITObj over the placed pieces; 战阵收场 frees them in the
  // reverse order. It raises "TInst.战阵开场" when the scene is open, and "TInst.战阵开场: " with the
  // items when a plan item has no subdivision, before building anything; a fault while
  // building takes back what was built and leaves the scene closed. 战阵收场 closes it
  // and raises "TInst.战阵收场" when it is not open. Both run with this task current.
  void 战阵开场();
  void 战阵收场();
  // The ten checks before the scene may open, stopping at the first that fails: its
  // keynote and one detail line per offending object in err. With dialogIfNotOk a failure
  // is also reported under the caption "请检查修正有关设置：". Changes nothing.
  bool CheckBefore战阵开场(bool dialogIfNotOk, TError2 &err) const;
  bool CheckBefore战阵开场(bool dialogIfNotOk) const;
  // The pieces that are not placed, in FParkets order.
  std::vector<TParket *> GetWaitingParkets() const;

  // Arrangement runs (auto_arrange.cpp, hand_moves.cpp, main_subject_pieces.cpp). One
  // run is open at a time (automatic, hand move or bulk take-off); its enlisted cells,
  // shapes, patterns, pieces and candidate moves are the FSOW… lists, empty outside a
  // run. Every run needs the open scene: starting one with the scene closed, or while
  // another run is open, raises the routine's name.
  //
  // Automatic arrangement of CalledParkets by passes of one try per enlisted piece,
  // until a pass moves nothing or 轮回次数上限 passes ran (-1: no limit; 0 and other
  // negative values never match). Returns the number of moves made. Whatever happens,
  // the run lists are released, the progress window closed and the main-subject
  // combined pieces dissolved before the call returns or an exception leaves it. The
  // dissolve places the plan items' pieces outside the evaluation tree: callers close
  // and reopen the scene after a run, as the arrangement commands do.
  int SOWAutoArrange(QObject *DialogOwner, const std::vector<TParket *> &CalledParkets, int 轮回次数上限,
                     bool 允许触动消极课子);
  void SOWAutoEnter(const std::vector<TParket *> &CalledParkets);
  void SOWAutoExit(const std::vector<TParket *> &CalledParkets);
  // One try of one enlisted piece: true when it moved.
  bool SOWAutoTryOne(TParket *Parket);
  // Heaviest first; equal weights keep their order.
  void SOWQuickSortDemobilizedPattsByWeight();

  // A hand move of one piece: Begin enlists it and creates one candidate move per usable
  // position of its shape other than its own (and the take-off move when it is placed);
  // Complete carries out the move to TargetPosite (nil: off the timetable) and ends the
  // hand move; Cancel ends it without moving. Complete with a target that has no move
  // ends the hand move like Cancel, then raises "TInst.SOWSingleManualComplete".
  void SOWSingleManualBegin(TParket *Parket);
  void SOWSingleManualComplete(TParket *Parket, TPosite *TargetPosite);
  void SOWSingleManualCancel(TParket *Parket);
  // Takes the placed, unlocked pieces of CalledParkets off the timetable (the others
  // stay as they are). DialogOwner is not used.
  void SOWUnSettles(QObject *DialogOwner, const std::vector<TParket *> &CalledParkets);
  // 1 put on (Before nil), -1 taken off (After nil), 0 moved.
  static TDR CalcPositeDR(const TPosite *Before, const TPosite *After);

  // The teachers' main-subject combined pieces around an automatic run: the build
  // replaces single regular pieces of the list by combined ones, the dissolve gives the
  // plan items their pieces back, placed where the combined piece stood.
  void SOW自动排课前教师主科所教班级连上相关课子组建(std::vector<TParket *> &CalledParkets2);
  void SOW自动排课前教师主科所教班级连上相关课子组建_DoTPG(std::vector<TParket *> &CalledParkets2,
                                                         TTeacherTPG *TPG);
  void SOW自动排课后教师主科所教班级连上相关课子解散(std::vector<TParket *> &CalledParkets2);

  // The rule-setting edits (rule_settings.cpp). The part's settings; raises
  // "TInst.GetRUSettingPart" for a rule without settings or a part outside its parts.
  TRuleSettingPart &GetRUSettingPart(const TRule &Rule, int rpi);
  void MNT_RUEnable(const TRule &Rule, int rpi);
  void MNT_RUDisable(const TRule &Rule, int rpi);
  void MNT_RUScalingCustom提升(const TRule &Rule, int rpi);
  void MNT_RUScalingCustom降低(const TRule &Rule, int rpi);
  void MNT_RUScalingCustom重置(const TRule &Rule, int rpi);
  void MNT_RUScalingCustom设置(const TRule &Rule, int rpi, float Value2);
  void MNT_RU自动灵活Enable(const TRule &Rule, int rpi);
  void MNT_RU自动灵活Disable(const TRule &Rule, int rpi);
  void MNT_RU手动灵活Enable(const TRule &Rule, int rpi);
  void MNT_RU手动灵活Disable(const TRule &Rule, int rpi);

  bool IsLSTZ() const { return FInstPERM != nullptr; }
  // On a temporary-adjustment copy: appends each class (teacher), in list order, whose
  // namesake in the permanent instance has other lessons in some working day-period,
  // with its report; the arrays are not cleared first. True when aBans (aTeachers) is
  // not empty. Raises "TInst.LSTZ_CheckBansAdjusted" / "….LSTZ_CheckTeachersAdjusted"
  // on a task that is no such copy.
  bool LSTZ_CheckBansAdjusted(std::vector<TBan *> &aBans, std::vector<TLSTZReportBan> &aLSTZReportBans) const;
  bool LSTZ_CheckTeachersAdjusted(std::vector<TTeacher *> &aTeachers,
                                  std::vector<TLSTZReportTeacher> &aLSTZReportTeachers) const;
  bool Xiaoed() const { return !FXiaos.empty(); }
  bool Graded() const { return !FGrades.empty(); }
  // The period time labels joined by ",".
  QString GetSSOf节次起止时间标签Array() const;
  // Splits at every "," (empty fields kept; an empty text gives no labels).
  void Set节次起止时间标签ArrayBySS(const QString &ss);
  // Sizes FWADArray_周期影响波单元 to the calendar's weeks × days, each entry the unit
  // wave of a lesson on that week-day. Raises "TInst.GetArray周期影响波单元" without a
  // calendar.
  void GetArray周期影响波单元();

  int FInstAge = 1;
  QString FName;
  QString FCTID;
  QChar F存储位置 = u' ';  // '地' local file, '网' online service, ' ' not stored
  bool FStoraged = false;
  bool FLiving = false;
  // A temporary-adjustment copy owns the permanent instance it was copied from.
  std::unique_ptr<TInst> FInstPERM;
  TRemarks FRemarks;
  TSchoolKind FSchoolKind = TSchoolKind::学前;
  // Owned; set by TCalen's constructor, cleared by its destructor.
  TCalen *FCalen = nullptr;
  QStringList F节次起止时间标签Array;
  T常规节连模式 F常规节连模式 = T常规节连模式::jlnm11;
  TQArray<TLLLArray<bool>> FLLLEnabled{};  // [lesson kind][run length 1..4]
  float F班维权重 = 1.0f;
  float F师维权重 = 1.0f;
  float F资维权重 = 0.5f;
  bool FCSNEnabled = false;
  std::map<TRuleClass, std::vector<TRuleSettingPart>> FRUSettings;

  // Entity lists and name maps (names compared exactly). The entities themselves
  // register and unregister here.
  std::vector<TCourse *> FCourses;
  QHash<QString, TCourse *> FNames_Course;
  std::vector<T前后节互斥科目对 *> F前后节互斥科目对s;
  std::vector<TXiao *> FXiaos;
  QHash<QString, TXiao *> FNames_Xiao;
  std::vector<TGrade *> FGrades;
  QHash<QString, TGrade *> FNames_Grade;
  std::vector<TBan *> FBans;
  QHash<QString, TBan *> FNames_Ban;
  std::vector<TBanGroup *> FBanGroups;
  QHash<QString, TBanGroup *> FNames_BanGroup;
  TBanGroup *FBanGroupGKAll = nullptr;  // one of FBanGroups
  std::vector<TBanX *> FBanXs;
  QHash<QString, TBanX *> FNames_BanX;
  std::vector<TTeacher *> FTeachers;
  QHash<QString, TTeacher *> FNames_Teacher;
  std::vector<TTeacher *> FZhurens;  // not owning
  std::vector<TTeacherGroup *> FTeacherGroups;
  QHash<QString, TTeacherGroup *> FNames_TeacherGroup;
  TTeacherGroup *FTeacherGroupGKAll = nullptr;     // one of FTeacherGroups
  TTeacherGroup *FTeacherGroupGKZhuren = nullptr;  // one of FTeacherGroups
  // Set while an edit holds its teachers' group leaves (groups.h); not content.
  TTeacherGroupLeavesHeld *FTeacherGroupLeavesHeld = nullptr;
  std::vector<TTeacherX *> FTeacherXs;
  QHash<QString, TTeacherX *> FNames_TeacherX;
  std::vector<TRes *> FReses;
  QHash<QString, TRes *> FNames_Res;
  THighLightedColors FHLC;
  std::vector<TElem *> FElems;
  std::vector<TElem *> F合班Elems;  // not owning
  std::vector<TCoursub *> FCoursubs;
  QHash<QString, TCoursub *> FNames_Coursub;
  std::vector<TCmx *> FCmxs;
  std::vector<TTmx *> FTmxs;
  std::vector<TBist *> FBists;
  std::vector<TTist *> FTists;
  std::vector<TBistl *> FBistls;
  bool FThescened = false;
  TWArray<TDArray<T周期影响波>> FWADArray_周期影响波单元;  // [w][d]
  std::vector<TPigure *> FPigures;
  std::vector<TPatt *> FPatts;
  std::vector<TPatt *> FXPatts;
  std::vector<TParket *> FParkets;
  std::vector<TParket *> FSettledParkets;
  std::vector<TParket *> FWaitingParkets;
  std::vector<TBanDHour *> FSOWMobilizedBellites;
  std::vector<TPigure *> FSOWMobilizedPigures;
  std::vector<TPatt *> FSOWMobilizedPatts;
  std::vector<TParket *> FSOWMobilizedParkets;
  bool FSOW允许触动消极课子 = false;
  std::vector<TVari *> FSOWVaris;
  // Where an automatic run takes the seed of its one random generator (default: the
  // system's entropy source); the command-line tool and the tests fix it.
  std::function<uint64_t()> FSOWSeedSource;
  // Called after every move an automatic run carries out (the checks of the tool).
  std::function<void()> FSOWAfterExecute;
  // Called with each candidate whose delta tree, built in an earlier try, an automatic
  // run is about to read again, once the tree is rebuilt (the checks of the tool).
  std::function<void(TVari *)> FSOWBeforeReread;
  // An automatic run that never folds its delta trees between tries: slower and larger,
  // otherwise the very same run; kept so that the checks can compare the two.
  bool FSOWNeverFold = false;
  int FSOWAutoPasses = 0;  // passes of the last automatic run
  int FSOWAutoFolds = 0;   // delta trees the last automatic run folded between tries
  uint64_t FSOWRandom = 0;  // the state of the automatic run's random generator
  TQArray<TQECSetting> FQECSetting{};
  THITO *FHITObj = nullptr;  // the evaluation tree while the scene is open; owned
  // Hour cells per entity; the nil key holds the cells of lessons without one.
  std::unordered_map<TBan *, THArray<TBanHour *>> FBans_HArray_Bell;            // [h]
  std::unordered_map<TBan *, TWArray<THArray<TBanWHour *>>> FBans_WAHArray_Bean;  // [w][h]
  std::unordered_map<TTeacher *, THArray<TTeacherHour *>> FTeachers_HArray_Tell;
  std::unordered_map<TTeacher *, TWArray<THArray<TTeacherWHour *>>> FTeachers_WAHArray_Tean;
  std::unordered_map<TRes *, THArray<TResHour *>> FReses_HArray_Rell;
  std::unordered_map<TRes *, TWArray<THArray<TResWHour *>>> FReses_WAHArray_Rean;
  QString FBack0AsString;

private:
  // Raises Routine's name unless the scene is open and no run is.
  void SOWCheckRunStart(const QString &Routine) const;
  // Frees every candidate move, releases the enlisted positions, pieces, patterns,
  // shapes and cells, and empties the run lists; every step runs even when one fails
  // (the first fault is raised at the end).
  void SOWReleaseRun(const std::vector<TParket *> &Parkets);
  // Runs f; when it raises, releases the run (SOWReleaseRun) and raises f's fault.
  void SOWDoOrRelease(const std::vector<TParket *> &Parkets, const std::function<void()> &f);
  // Runs f with this task being built; on an exception frees it, makes current again the
  // task that was current before, and rethrows.
  static std::unique_ptr<TInst> Build(const std::function<void(TInst &)> &f);
  // Frees what the task owns except its permanent instance (Clear and the destructor).
  // A fault of the pieces and patterns (internal) reaches the caller.
  void FreeContent();
  // Exchanges everything the document describes, and the state built with it, with o.
  void SwapContent(TInst &o) noexcept;
};

// The current task, or nil.
extern TInst *GInst;

// Makes a task current for a scope: the task current before is current again when the
// guard ends, on an exception too. Release ends the guard early, leaving current
// whatever task is current then (a constructor that made its new task current).
class TInstCurrentGuard {
public:
  explicit TInstCurrentGuard(TInst *inst) noexcept : FPrev(GInst) { GInst = inst; }
  ~TInstCurrentGuard() {
    if (FArmed) GInst = FPrev;
  }
  TInstCurrentGuard(const TInstCurrentGuard &) = delete;
  TInstCurrentGuard &operator=(const TInstCurrentGuard &) = delete;

  void Release() noexcept { FArmed = false; }

private:
  TInst *FPrev;
  bool FArmed = true;
};

// Whether a document reads as a task, by reading it into a trial task freed at once: the
// one complete check of a document. The task current before is current again after, and
// nothing of it is touched. False with the reader's message. With `with`, it is called
// with the trial task current before the task is freed; what it raises is a refusal too,
// but for std::bad_alloc: want of memory is raised, as the document is not at fault.
bool ReadsAsTask(const nlohmann::ordered_json &jo, QString &error, const std::function<void(TInst &)> &with = {});
// The same with the reader's notices held back: a check before a task is written.
bool ReadsAsTaskQuietly(const nlohmann::ordered_json &jo, QString &error);
