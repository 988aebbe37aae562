#pragma once
// TParket: one lesson piece (课子), a copy of a pattern that waits in the tray or is
// placed at a start day-period, with its links to the hour cells: one per lesson record
// (TParketElemWHour), per class-period (TParketBanHour) and per teacher-period and
// teacher week-period of a real teacher (TParketTeacherHour, TParketTeacherWHour).
#include <QString>
#include <QStringList>
#include <memory>
#include <utility>
#include <vector>

#include "common/calendar_arrays.h"
#include "common/cell_content.h"
#include "common/error2.h"
#include "engine/engine_contract.h"
#include "engine/placement/owned_map.h"
#include "engine/placement/patt.h"

class TBan;
class TBanDHour;
class TBanHour;
class TBanWDHour;
class TCourse;
class TDHour;
class TElem;
class TRes;
class TTeacher;
class TTeacherDHour;
class TTeacherHour;
class TTeacherWHour;
class TWDHour;
class TParketTeacherHour;

// One lesson record of one piece.
class TParketElemWHour {
public:
  TParketElemWHour(TParket *Parket, PElean Elean);
  TParketElemWHour(const TParketElemWHour &) = delete;
  TParketElemWHour &operator=(const TParketElemWHour &) = delete;

  // Writes the link into the week-day-period cells of the plan item's classes, teachers
  // and needed venues at WDHour.
  void PutOn(TWDHour *WDHour);
  void TakeOff();  // venues, teachers, classes; then FWDHour := nil

  TParket *FParket = nullptr;
  PElean FElean = nullptr;
  TElem *FElem = nullptr;
  TWDHour *FWDHour = nullptr;                // nil while waiting
  std::vector<TBanWDHour *> FArrayBeanites;  // per class of the plan item; nil while waiting
};

// One piece at one class-period of its shape.
class TParketBanHour {
public:
  // Takes per week the link of the record the pattern's view holds there, computes FEWC
  // and appends itself to the class's FBellets2.
  TParketBanHour(TParket *Parket, TBanHour *Bell);
  ~TParketBanHour();  // leaves the class's FBellets2
  TParketBanHour(const TParketBanHour &) = delete;
  TParketBanHour &operator=(const TParketBanHour &) = delete;

  void PutOn(TDHour *DHour);
  void TakeOff();

  TBan *Ban() const;
  std::vector<TCourse *> CalcPicCourses() const;
  // One entry when FEWC, else one per week: subject name and teacher names.
  std::vector<TMainSub<QString>> GetVMTextsAAMS() const;
  // One text per week (the subject's simplest name); returns FEWC.
  bool GetVMTexts城关_简(QStringList &Texts) const;

  TParket *FParket = nullptr;
  TBanHour *FBell = nullptr;
  TWArray<TParketElemWHour *> FWArray_Eleanet;  // [w], nil for a week without a lesson
  TBanDHour *FBellite = nullptr;                // nil while waiting
  bool FEWC = false;  // every week the same plan item, or every week none
};

// One piece at one week-period of a real teacher.
class TParketTeacherWHour {
public:
  // Stores itself in Tellet's FWArray_Teanet at its week.
  TParketTeacherWHour(TParket *Parket, bool doEleanets, TTeacherWHour *Tean,
                      TParketTeacherHour *Tellet);
  ~TParketTeacherWHour();
  TParketTeacherWHour(const TParketTeacherWHour &) = delete;
  TParketTeacherWHour &operator=(const TParketTeacherWHour &) = delete;

  TTeacher *Teacher() const;

  TParket *FParket = nullptr;
  TParketTeacherHour *FTellet = nullptr;
  TTeacherWHour *FTean = nullptr;
  std::vector<TParketElemWHour *> FEleanets;
  TPatt::TTeanAbout *FPattTeanAbout = nullptr;
};

// One piece at one teacher-period of a real teacher.
class TParketTeacherHour {
public:
  TParketTeacherHour(TParket *Parket, bool doEleanets, TTeacherHour *Tell);
  TParketTeacherHour(const TParketTeacherHour &) = delete;
  TParketTeacherHour &operator=(const TParketTeacherHour &) = delete;

  void PutOn(TDHour *DHour);
  void TakeOff();
  TTeacher *Teacher() const;
  std::vector<std::vector<TCourse *>> CalcPicCourses() const;

  TParket *FParket = nullptr;
  TTeacherHour *FTell = nullptr;
  TPatt::TTellAbout *FPattTellAbout = nullptr;
  std::vector<TParketElemWHour *> FEleanets;
  TWArray<TParketTeacherWHour *> FWArray_Teanet;  // [w]
  TTeacherDHour *FTellite = nullptr;               // nil while waiting
};

class TParket {
public:
  // Makes the links and files the piece as waiting with its pattern, the task and the
  // classes, real teachers and real venues of the pattern.
  explicit TParket(TPatt *Patt);
  // The piece must be waiting: use Free, which checks.
  ~TParket();
  TParket(const TParket &) = delete;
  TParket &operator=(const TParket &) = delete;

  // Raises "TParket.Destroy" for a placed piece; else frees it.
  static void Free(TParket *Parket);
  // For every pattern of the task, removes pieces until none is left.
  static void UnLoads();

  // Whether the piece can be placed at the position: it waits, the position belongs to
  // its pattern's figure and every cell it would take is free. Side-effect free.
  bool CheckPutOn(const TPosite *Posite, TError2 &err) const;
  bool CheckPutOn(const TDHour *Postime, TError2 &err) const;
  // Place the piece; a refusal of CheckPutOn raises "TParket.PutOn" with nothing changed.
  void PutOn(TDHour *Postime);
  void PutOn(TPosite *Posite);
  // Raises "TParket.TakeOff" for a waiting piece.
  void TakeOff();
  void Fix() { FFixed = true; }
  void UnFix() { FFixed = false; }

  void SOWMobilize();
  void SOWDemobilize();
  // Creates the candidate move that brings the piece to WantPosite, or takes it off when
  // WantPosite is nil (only for a placed piece). The move registers and caches itself.
  TVari *QuestVari(TPosite *WantPosite);
  // The move cached under a destination (nil: the take-off move); nil when none.
  TVari *FindSOWVari(const TPosite *Key) const;
  // Caches Vari under Key unless another move is cached there already; that one stays.
  void CacheSOWVari(TPosite *Key, TVari *Vari);
  // Removes every entry naming Vari, whatever its key.
  void UncacheSOWVari(const TVari *Vari);

  // Plan-change hooks (xpatt.cpp): after the pattern's hook when a teacher joins the plan
  // item, before it when one leaves; a placed piece's teacher cells follow at once.
  void MNTDoAfter_ElemAddTeacher(TElem *Elem, TTeacher *Teacher);
  void MNTDoBefore_ElemRemoveTeacher(TElem *Elem, TTeacher *Teacher);

  bool GetSettled() const { return FPostime != nullptr; }
  QType GetQ() const;
  int GetNOH() const;
  int GetBellCount() const;
  float GetWeight() const;  // the pattern's
  int GetIndex() const;
  int BanCount() const;
  int BcCount() const { return 5 * BanCount() + 1; }
  int BrCount() const { return 3 * GetNOH() + 1; }
  std::vector<TTeacher *> GetTeachers() const;
  std::vector<TBan *> GetBans() const;
  std::vector<TRes *> GetReses() const;
  // The link of a record of the pattern; nil for a record of another pattern.
  TParketElemWHour *FindEleanet(const TElean *Elean) const;

  TPatt *FPatt = nullptr;
  // One link per record, parallel to FPatt->FEleans.
  std::vector<std::unique_ptr<TParketElemWHour>> FEleanets;
  TListMap<TElem, TParketElemWHour *> FElems_;
  TListMap<TBan, TParketElemWHour *> FBans_;
  TListMap<TTeacher, TParketElemWHour *> FTeachers_;  // nil key: plan items without teachers
  TOwnedMap<TBanHour, TParketBanHour> FBellets;       // only when the pattern is full
  TOwnedMap<TTeacherHour, TParketTeacherHour> FTellets;
  TOwnedMap<TTeacherWHour, TParketTeacherWHour> FTeanets;  // after FTellets: freed first
  TDHour *FPostime = nullptr;
  TPosite *FPosite = nullptr;
  bool FFixed = false;
  bool FSOWMobilized = false;
  // Candidate moves cached by destination position (nil: the move that takes the piece
  // off); not owned: the run frees the moves.
  std::vector<std::pair<TPosite *, TVari *>> FSOWVaris;

private:
  bool CheckCellsFree(const TPosite *Posite, TError2 &err) const;
};
