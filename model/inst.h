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
#include <map>
#include <memory>
#include <unordered_map>
#include <vector>

#include "common/calendar_arrays.h"
#include "common/cycle_wave.h"
#include "common/enums.h"
#include "common/rule_base.h"
#include "common/rule_setting_part.h"
#include "common/school_kind.h"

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
class TBanHour;
class TBanWHour;
class TTeacherHour;
class TTeacherWHour;
class TResHour;
class TResWHour;
class THITO;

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

  bool IsLSTZ() const { return FInstPERM != nullptr; }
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
  std::vector<TTeacherX *> FTeacherXs;
  QHash<QString, TTeacherX *> FNames_TeacherX;
  std::vector<TRes *> FReses;
  QHash<QString, TRes *> FNames_Res;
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
  TQArray<TQECSetting> FQECSetting{};
  THITO *FHITObj = nullptr;  // the evaluation tree while the scene is open
  // Hour cells per entity; the nil key holds the cells of lessons without one.
  std::unordered_map<TBan *, THArray<TBanHour *>> FBans_HArray_Bell;            // [h]
  std::unordered_map<TBan *, TWArray<THArray<TBanWHour *>>> FBans_WAHArray_Bean;  // [w][h]
  std::unordered_map<TTeacher *, THArray<TTeacherHour *>> FTeachers_HArray_Tell;
  std::unordered_map<TTeacher *, TWArray<THArray<TTeacherWHour *>>> FTeachers_WAHArray_Tean;
  std::unordered_map<TRes *, THArray<TResHour *>> FReses_HArray_Rell;
  std::unordered_map<TRes *, TWArray<THArray<TResWHour *>>> FReses_WAHArray_Rean;
  QString FBack0AsString;
};

// The current task, or nil.
extern TInst *GInst;
