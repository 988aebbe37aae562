#pragma once
// TCoursub: a subdivision of a subject. The void subdivision (empty extension) stands
// for the whole subject; a named one ("数学-高一") has its own blocked-times grid and
// teacher group. Plan items belong to a subdivision.
#include <QString>
#include <memory>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "common/week_split.h"
#include "model/entity.h"

class TCourse;
class TElem;
class TTeacherGroup;

class TCoursub {
public:
  struct TSeedInfo {
    TCourse *Course = nullptr;
    QString Ext;
    DGType Importance;
    TGH12Array<bool> GH12有权{};
    bool LPE = false;

    // A "Coursubs" item: the subject from the text of "Name" before its first "-"
    // (TCourse.GetItem raises for an unknown one), the extension after it; an empty
    // extension after "-" or one with a non-native character raises
    // "TCoursub.CreateItemsFromJosn: 名称 …".
    static TSeedInfo Create(const nlohmann::ordered_json &jo);
    // The wizard's subdivision of that index (the current wizard model): the task's
    // subject of its subject's name, its extension, and its subject's book rights; an
    // extension with a character other than the native ones raises
    // "TCoursub.CreateItemsNTK: 名称 …".
    static TSeedInfo Create(int NTKCoursubIndex);
  };

  // Registers in GInst and in its subject. A full name or extension already taken
  // raises "TCoursub.Create" before anything is registered.
  explicit TCoursub(const TSeedInfo &seed);
  // The subject must still carry the name the subdivision was registered under.
  ~TCoursub();
  TCoursub(const TCoursub &) = delete;
  TCoursub &operator=(const TCoursub &) = delete;

  static bool FindItem(const QString &vName, TCoursub *&aItem);
  static TCoursub *GetItem(const QString &vName);  // raises "TCoursub.GetItem"
  static void CreateItemsFromJosn(const nlohmann::ordered_json &joArray);
  static nlohmann::ordered_json WriteItemsToJosnArray();
  // One subdivision per wizard subdivision, in order; then each named subdivision's
  // blocked times from the wizard's subject sheet of its full name.
  static void CreateItemsNTK();
  static void Loads分设不排表NTK();
  static QString MakeName(const QString &courseName, const QString &ext);

  int Index() const;
  int IndexInCourse() const;
  TCourse *Course() const { return FCourse; }
  const QString &Ext() const { return FExt; }
  QString Name() const;
  QString GetName() const { return Name(); }
  const DGType &Importance() const { return FImportance; }
  const TGH12Array<bool> &GH12Array_有权() const { return FGH12Array_有权; }
  bool LPE() const { return FLPE; }
  bool IsVoid() const { return FExt.isEmpty(); }
  const std::vector<TBan *> &Bans() const { return FBans; }
  const std::vector<TTeacher *> &Teachers() const { return FTeachers; }
  const std::vector<TElem *> &Elems() const { return FElems; }
  // Raises "TCoursub.GetTeacherGroup" for the void subdivision.
  TTeacherGroup *TeacherGroup() const;
  // Null for the void subdivision.
  TRG日节警戒表 *RG分设不排表() const { return FRG分设不排表.get(); }
  // Only while the scene is open.
  TRG日节警戒表 *RG不排表() const { return FRG不排表.get(); }

  // Named subdivisions only: the void one has no grid and raises
  // "TCoursub.MNT_分设不排DHSet", as does a cell that already holds Value.
  void MNT_分设不排DHSet(int d, int h, EType Value);
  // The subject's level, freed (G) where the subject exempts this subdivision, overlaid
  // with the subdivision's own level when it is named.
  EType Calc不排统分叠加(int d, int h) const;
  // The first plan item has regular lessons and every other item as many (over the
  // cycle); false without any plan item.
  bool Check成员课项正课节数非零一致() const;
  void 战阵开场();
  void 战阵收场();

  // Fields, in declaration order.
  TCourse *FCourse = nullptr;
  DGType FImportance;
  TGH12Array<bool> FGH12Array_有权{};
  bool FLPE = false;
  std::vector<TBan *> FBans;          // kept by the classes
  std::vector<TTeacher *> FTeachers;  // kept by the teachers
  QString FExt;
  TTeacherGroup *FTeacherGroup = nullptr;  // kind tgkCoursub; named subdivisions only
  std::unique_ptr<TRG日节警戒表> FRG分设不排表;
  std::unique_ptr<TRG日节警戒表> FRG不排表;
  std::vector<TElem *> FElems;  // kept by the plan items
  TQPattLists FPatts;
};
