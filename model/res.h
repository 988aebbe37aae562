#pragma once
// TRes: a venue of the task (a room or ground that plan items need), with a capacity
// gate limiting its simultaneous uses and a blocked-times grid.
#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "common/error2.h"
#include "common/rule_gate.h"
#include "common/week_split.h"
#include "model/entity.h"

class TElem;

class TRes {
public:
  struct TSeedInfo {
    QString Name;
    QString KJMSpecified;
    DGType Importance;
    TColor HLC = 0;
    TRuleGate RG容量上限;

    // A "Reses" item: missing texts are empty, a missing "HLC" is 0. A name that fails
    // UISCheck_Name raises "TRes.CreateItemsFromJosn: 名称 …".
    static TSeedInfo Create(const nlohmann::ordered_json &jo);
  };

  // Registers in GInst; a name already taken raises "TRes.Create" before anything is
  // registered.
  explicit TRes(const TSeedInfo &seed);
  ~TRes();
  TRes(const TRes &) = delete;
  TRes &operator=(const TRes &) = delete;

  static TRes *GetItem(const QString &vName);  // raises "TRes.GetItem"
  static bool FindItem(const QString &ResName, TRes *&aItem);
  static bool TryGetItem(const QString &ResName, TRes *&aItem) { return FindItem(ResName, aItem); }
  static std::vector<TRes *> ToItemArray(const QStringList &NameArray);
  static std::vector<TRes *> ToItemArray(const QString &SS, QChar Separator);
  static QStringList ToNameArray(const std::vector<TRes *> &ItemArray);
  static QString ToNameSS(const std::vector<TRes *> &ItemArray, QChar Separator);
  static bool ArrayContains(const std::vector<TRes *> &ary, const TRes *Res);
  static bool UISCheck_Name(const QString &RewritedUIS, TError2 &err);
  static bool MNTCheckBefore_New(const QString &RewritedUIS, TError2 &err);
  static TRes *MNT_New(const QString &Name);
  static bool MNTCheckBefore_Del(TRes *Res, TError2 &err);
  static void MNT_Del(TRes *Res);
  static void CreateItemsFromJosn(const nlohmann::ordered_json &joArray);
  // The period and week-period cells of Res, or of lessons needing no venue when Res is
  // nil; the destructor form frees them and drops the task's entries.
  static void ConstructRellEleans(TRes *Res);
  static void DestructRellEleans(TRes *Res) noexcept;
  static nlohmann::ordered_json WriteItemsToJosnArray();

  int Index() const;
  const QString &Name() const { return FName; }
  const QString &KJMSpecified() const { return FKJMSpecified; }
  QString KJM() const;
  bool KJMAuto() const { return FKJMSpecified.isEmpty(); }
  const TRuleGate &RG容量上限() const { return FRG容量上限; }
  const DGType &Importance() const { return FImportance; }
  TColor HLC() const { return FHLC; }
  TRG日节警戒表 &RG不排表() const { return *FRG不排表; }
  const std::vector<TElem *> &Elems() const { return FElems; }
  bool CheckInArray(const std::vector<TRes *> &ary) const;
  // The venue's pieces that are not placed, in FParkets order (waiting_parkets.cpp).
  std::vector<TParket *> GetWaitingParkets() const;

  bool MNTCheckBefore_Rename(const QString &Name2, TError2 &err) const;
  void MNT_Rename(const QString &Name2);
  void MNT_ReName(const QString &Name2) { MNT_Rename(Name2); }
  void MNT_ReKJMSpecified(const QString &ValueAfter);
  void MNT_ImportanceChange(const DGType &dg2);
  void MNT_不排DHSet(int d, int h, EType Value);
  bool MNT_资源容量上限G();
  bool MNT_资源容量上限Set(int Int2);
  bool MNT_资源容量上限YR(TYR yr);
  void MNT_MoveForward();
  void MNT_MoveBackward();
  bool HLCChecked() const { return FHLC != 0; }
  void HLCInstall(TColor cl);
  void HLCSet(TColor cl);
  void HLCClear();

  // Relation hooks of the plan items.
  void AddElem(TElem *Elem);
  void RemoveElem(TElem *Elem);
  void MNTDoAfter_ElemCoursubSetup(TElem *) {}
  void MNTDoBefore_ElemCoursubClear(TElem *) {}
  void MNTDoOn_Elem一周课数Change(TElem *, QType, const TWTASInt &) {}

  QString FName;
  QString FKJMSpecified;
  TRuleGate FRG容量上限;  // rule TRU资源单时用量不超限; NWant: uses at one time
  std::unique_ptr<TRG日节警戒表> FRG不排表;
  DGType FImportance;
  TColor FHLC = 0;
  std::vector<TElem *> FElems;
  TQPattLists FPatts;
  std::vector<TParket *> FParkets;  // kept by the placement model
  // Cells per working day-period; nil elsewhere.
  TWArray<TDArray<THArray<TResWDHour *>>> FArrayWDHours;  // [w][d][h]
  TDArray<THArray<TResDHour *>> FArrayDHours;             // [d][h]

private:
  // The hour cells and the day-period and week-day-period cells; freed in reverse, also
  // after a failed construction.
  void BuildCells();
  void FreeCells() noexcept;
};
