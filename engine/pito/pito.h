#pragma once
// TPITO: the arrangement index of a pattern. It files the shape's lessons once, in
// relative coordinates (week, period offset from the run's start), under every entity
// they concern: course, plan item, class, teacher (nil: items without teacher), venue
// (nil: items without venue need) and exclusive teacher group, with the counts and loads
// the rules need. The evaluation tree adds a placed piece, and a candidate move's delta
// tree moves one, by walking these entries from the piece's start day-period: relative
// (w, h) is the absolute week-day-period [w][start day][start period + h].
//
// Built when the pattern's scene opens and never changed until it is freed; nothing is
// looked up or allocated in it while pieces are scored or placed.
#include <memory>
#include <vector>

#include "common/enums.h"
#include "engine/engine_contract.h"
#include "engine/pito/pit_ban.h"
#include "engine/pito/pit_elem.h"
#include "engine/pito/pit_maps.h"
#include "engine/pito/pit_res.h"
#include "engine/pito/pit_teacher.h"

class TBan;
class TCourse;
class TElem;
class TRes;
class TTeacher;
class TPIT节连;

class TPITO {
public:
  // Builds the index of _Patt over the current task, whose plan items already carry their
  // scene weights. A fault while filing frees what was built and reaches the caller.
  explicit TPITO(TPatt *_Patt);
  // Frees the runs first (each unfiles itself), then the entries: exclusion groups,
  // venues, teachers, classes, plan items, courses.
  ~TPITO();
  TPITO(const TPITO &) = delete;
  TPITO &operator=(const TPITO &) = delete;

  TPatt *Patt() const { return FPatt; }
  float Weight() const { return FWeight; }
  const TPITMap<TCourse *, std::unique_ptr<TPITCourse>> &PITCourses() const { return FPITCourses; }
  const TPITMap<TElem *, std::unique_ptr<TPITElem>> &PITElems() const { return FPITElems; }
  const TPITMap<TBan *, std::unique_ptr<TPITBan>> &PITBans() const { return FPITBans; }
  const TPITMap<TTeacher *, std::unique_ptr<TPITTeacher>> &PITTeachers() const { return FPITTeachers; }
  const TPITMap<TRes *, std::unique_ptr<TPITRes>> &PITReses() const { return FPITReses; }
  const TPITMap<TTmx *, std::unique_ptr<TPITTmx>> &PITTmxs() const { return FPITTmxs; }
  // Every run of the index; the index owns them.
  const std::vector<TPIT节连 *> &PIT节连s() const { return FPIT节连s; }
  const std::vector<PElean> &Eleans() const;
  int NOH() const { return FNOH; }
  QType Q() const { return FQ; }

  // Facts of the task read once at building: the calendar's weeks, and the load flag
  // (counts toward the class load) and conversion factor of the index's lesson kind.
  int WeekCount() const { return FWeekCount; }
  bool LoadEnabled() const { return FLoadEnabled; }
  float LoadFactor() const { return FLoadFactor; }
  // Sizes a dense map of relative coordinates of this shape.
  template <class V>
  void InitWHourMap(TPITDenseMap<TWHour *, V> &m) const {
    m.Init(FWeekCount * FNOH, FNOH);
  }
  template <class V>
  void InitHourMap(TPITDenseMap<THour *, V> &m) const {
    m.Init(FNOH, FNOH);
  }
  template <class V>
  void InitWeekMap(TPITDenseMap<TWeek *, V> &m) const {
    m.Init(FWeekCount, FNOH);
  }

  // Creating operations: each makes the entry and files it under its key.
  TPITCourse *AddPITCourse(TCourse *Course);
  TPITElem *AddPITElem(TElem *Elem);
  TPITBan *AddPITBan(TBan *Ban);
  TPITTeacher *AddPITTeacher(TTeacher *Teacher);
  TPITRes *AddPITRes(TRes *Res);
  TPITTmx *AddPITTmx(TTmx *Tmx);

private:
  friend class TPIT节连;

  void PriACCUM(PElean Elean);
  void FreeRuns() noexcept;
  // The entry under k, made by this index's creating operation add when absent.
  template <class Map, class K, class Entry>
  Entry *GetOrAdd(const Map &m, K *k, Entry *(TPITO::*add)(K *)) {
    Entry *e = m.Get(k);
    return e ? e : (this->*add)(k);
  }

  TPatt *FPatt = nullptr;
  QType FQ = QType::正;
  int FNOH = 0;
  int FWeekCount = 1;
  bool FLoadEnabled = false;
  float FLoadFactor = 0;
  float FWeight = 0;
  // Declared so that they are freed in the reverse order: groups first, courses last.
  TPITMap<TCourse *, std::unique_ptr<TPITCourse>> FPITCourses;
  TPITMap<TElem *, std::unique_ptr<TPITElem>> FPITElems;
  TPITMap<TBan *, std::unique_ptr<TPITBan>> FPITBans;
  TPITMap<TTeacher *, std::unique_ptr<TPITTeacher>> FPITTeachers;
  TPITMap<TRes *, std::unique_ptr<TPITRes>> FPITReses;
  TPITMap<TTmx *, std::unique_ptr<TPITTmx>> FPITTmxs;
  std::vector<TPIT节连 *> FPIT节连s;  // owned
};
