#pragma once
// TCourse: a subject of the task. It always has at least one subdivision once complete:
// one void subdivision (not subdivided) or one or more named ones (TCoursub).
#include <QHash>
#include <QString>
#include <QStringList>
#include <memory>
#include <unordered_map>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "common/error2.h"
#include "common/rule_gate.h"
#include "common/uc_books.h"
#include "common/week_split.h"
#include "model/entity.h"

class TCoursub;
class TElem;
class TTeacher;
class TTeacherGroup;

class TCourse {
public:
  struct TSeedInfo {
    QString name;
    QString KJMSpecified;
    QString SimplestName;
    TKexArray<DGType> Kexs_DG;
    TColor HLC = 0;
    TRuleGate RG单时班数上限;

    // A "Courses" item. Missing texts are empty; a bad grade or gate text raises its
    // reader's fault, a name that fails UISCheck_Name "TCourse.CreateItemsFromJosn: 名称 …".
    static TSeedInfo Create(const nlohmann::ordered_json &jo);
    // The wizard's subject of that index (the current wizard model), with the gate off;
    // a name that fails UISCheck_Name raises "TCourse.CreateItemsNTK: 名称 …".
    static TSeedInfo Create(int NTKCourseIndex);
  };

  // Registers in GInst. A name already taken raises "TCourse.Create" before anything
  // is registered.
  explicit TCourse(const TSeedInfo &seed);
  ~TCourse();
  TCourse(const TCourse &) = delete;
  TCourse &operator=(const TCourse &) = delete;

  // Class-level operations (on GInst).
  static TCourse *GetItem(const QString &vName);  // raises "TCourse.GetItem"
  static bool TryGetItem(const QString &vName, TCourse *&aItem);
  static bool FindItem(const QString &vName, TCourse *&aItem) { return TryGetItem(vName, aItem); }
  static std::vector<TCourse *> ToItemArray(const QStringList &NameArray);
  static std::vector<TCourse *> ToItemArray(const QString &SS);  // split at ","
  static QStringList ToNameArray(const std::vector<TCourse *> &ItemArray);
  static QString ToNameSS(const std::vector<TCourse *> &ItemArray, QChar Separator);
  // The brief names (BriefName) of the subjects.
  static QStringList ToSimplestNameArray(const std::vector<TCourse *> &ItemArray);
  static QString ToSimplestNameSS(const std::vector<TCourse *> &ItemArray);
  static bool ArrayContains(const std::vector<TCourse *> &ary, const TCourse *Course);
  static bool UISCheck_Name(const QString &RewritedUIS, QString &strERR);
  // Besides the rules of the name and the other subjects, the new subject's teacher group
  // takes the name in the teachers' name space: a teacher's or group's name is refused.
  // The subject and its group need room in the task (entity_room.h).
  static bool MNTCheckBefore_New(const QString &RewritedUIS, TError2 &err);
  // The same for the subject the book makes of the name (the subjects editor's check): a
  // book that subdivides it by grade adds a teacher group "name-grade" for each grade,
  // whose names must be free as well and which need room too.
  static bool MNTCheckBefore_NewFromBook(const QString &RewritedUIS, const TUcBook &UcBook, TError2 &err);
  // From the task's subject book (TInst::UcBook, which needs the account's settings):
  // its importances, colour, subdivision and rights; with the subject's teacher group and
  // the subdivisions' groups.
  // A name taken by a subject or in the teachers' name space, or no room for the subject
  // or its groups, raises "TCourse.MNT_New" before anything is made.
  static TCourse *MNT_New(const QString &Name, const TUcBook &UcBook);
  static bool MNTCheckBefore_Del(TCourse *Course, TError2 &err);
  static void MNT_Del(TCourse *Course);
  static void CreateItemsFromJosn(const nlohmann::ordered_json &joArray);
  static void LoadsFromJosn_统设不排例外(const nlohmann::ordered_json &joArray);
  static nlohmann::ordered_json WriteItemsToJosnArray();
  // One subject per wizard subject, in order; then each subject's blocked times from the
  // wizard's subject sheet of its name.
  static void CreateItemsNTK();
  static void Loads统设不排表NTK();

  // Queries.
  int Index() const;
  const QString &Name() const { return FName; }
  QString Name_() const;
  const QString &SimplestName() const { return FSimplestName; }
  // The name every brief timetable shows (views, prints, exports): the short name, or the
  // full name where the subject has none, as in a task that uses no short names.
  const QString &BriefName() const { return FSimplestName.isEmpty() ? FName : FSimplestName; }
  const QString &KJMSpecified() const { return FKJMSpecified; }
  QString KJM() const;
  bool KJMAuto() const { return FKJMSpecified.isEmpty(); }
  const TKexArray<DGType> &KexArray_DG() const { return FKexArray_DG; }
  bool Is自习() const;
  bool Isnt自习() const { return !Is自习(); }
  TRG日节警戒表 &RG统设不排表() const { return *FRG统设不排表; }
  TRG日节警戒例外表 &RG统设不排例外表() const { return *FRG统设不排例外表; }
  const TRuleGate &RG单时班数上限() const { return FRG单时班数上限; }
  const TObjMap<TCourse, T前后节互斥科目对 *> &前节排斥科目s() const { return F前节排斥科目s; }
  const TObjMap<TCourse, T前后节互斥科目对 *> &后节排斥科目s() const { return F后节排斥科目s; }
  QString 前节排斥科目NamesString() const;
  QString 后节排斥科目NamesString() const;
  QString GetUISOf前节排斥科目s() const;
  const std::vector<TCoursub *> &Coursubs() const { return FCoursubs; }
  const QHash<QString, TCoursub *> &Exts_Coursub() const { return FExts_Coursub; }
  bool Subdivided() const;
  bool GetSubdivided() const { return Subdivided(); }
  QStringList GetSolidSubExts() const;  // raises "TCourse.GetSolidSubExts" when not subdivided
  const std::vector<TElem *> &Elems() const { return FElems; }
  TTeacherGroup *TeacherGroup() const { return FTeacherGroup; }
  TColor HLC() const { return FHLC; }
  bool CheckCoursubs_ImportanceSame() const;
  QString GetUOSOfImportance() const;
  QString GetUOS_GH12有权(TGH12 GH12) const;
  QString GetUOS_LPE() const;
  bool CheckInArray(const std::vector<TCourse *> &ary) const;

  // Edits (the caller ran the matching check first).
  // As the new check; the groups named after the subject and its subdivisions are
  // renamed with it, so their new names must be free in the teachers' name space.
  bool MNTCheckBefore_Rename(const QString &Name2, TError2 &err) const;
  // A name the check refuses raises "TCourse.MNT_ReName" before anything changes.
  void MNT_ReName(const QString &Name2);
  void MNT_Rename(const QString &Name2) { MNT_ReName(Name2); }
  void MNT_ReKJMSpecified(const QString &ValueAfter);
  // Raises "TCourse.MNT_SetSimplestName" when the task does not use short names.
  void MNT_SetSimplestName(const QString &str);
  void MNT_KexDGChange(TKex Kex, const DGType &dg2);
  void MNT_ImportanceChange(TCoursub *Coursub, const DGType &dg2);
  void MNT_GH12Change(TCoursub *Coursub, TGH12 GH12, bool value2);
  void MNT_LPEChange(TCoursub *Coursub, bool value2);
  // A new subdivision's extension: the rules of extensions (CheckCoursubExt), none the
  // subject has already (letter case aside), the name of its teacher group
  // ("subject-extension") free in the teachers' name space, and room for that group.
  bool MNTCheckBefore_SolidSubNew(const QString &SubExt, TError2 &err) const;
  // An extension the subject has, a subdivision name taken in the teachers' name space, or
  // no room for its group raises "TCourse.MNT_SolidSubNew" before anything changes.
  TCoursub *MNT_SolidSubNew(const QString &SubExt);
  void MNT_SolidSubDel(TCoursub *Coursub);
  bool MNT_单时班数上限G();
  bool MNT_单时班数上限Set(int Int2);
  bool MNT_单时班数上限YR(TYR yr);
  void MNT_统设不排DHSet(int d, int h, EType Value);
  void MNT_统设不排DH例外Add(int d, int h, TCoursub *Obj);
  void MNT_统设不排DH例外Remove(int d, int h, TCoursub *Obj);
  void MNT_前节排斥科目Add(TCourse *Another);
  void MNT_前节排斥科目Remove(TCourse *Another);
  void MNT_MoveForward();
  void MNT_MoveBackward();
  bool HLCChecked() const { return FHLC != 0; }
  void HLCInstall(TColor cl);
  void HLCSet(TColor cl);
  void HLCClear();

  // Fields, in declaration order. The relation lists are kept by the dependants that
  // the comments name; the pair maps by T前后节互斥科目对.
  QString FName;
  QString FSimplestName;  // only while GInst->FCSNEnabled
  QString FKJMSpecified;
  TKexArray<DGType> FKexArray_DG;
  TColor FHLC = 0;
  std::unique_ptr<TRG日节警戒表> FRG统设不排表;
  std::unique_ptr<TRG日节警戒例外表> FRG统设不排例外表;  // dimension 科, master this
  TRuleGate FRG单时班数上限;
  std::vector<TCoursub *> FCoursubs;
  QHash<QString, TCoursub *> FExts_Coursub;  // the void subdivision under ""
  std::vector<TElem *> FElems;               // kept by the plan items
  std::unordered_map<TBan *, TCoursub *> FBans_Coursub;  // kept by the classes
  std::vector<TTeacher *> FTeachers;                     // kept by the teachers
  TObjMap<TCourse, T前后节互斥科目对 *> F前节排斥科目s;  // 前科 -> pair
  TObjMap<TCourse, T前后节互斥科目对 *> F后节排斥科目s;  // 后科 -> pair
  TTeacherGroup *FTeacherGroup = nullptr;                // kind tgkCourse
  TQPattLists FPatts;

private:
  // The teacher groups whose derived name follows the subject's, each with the name it
  // takes when the subject is named Name2.
  std::vector<std::pair<TTeacherGroup *, QString>> FollowingGroupNames(const QString &Name2) const;
  // False with the refusal when taker (TeacherXNameTaker) names who holds the name.
  static bool RefuseTakenGroupName(const QString &taker, TError2 &err);
  // The name rules of a new subject and the names it and its own group take.
  static bool CheckNewName(const QString &Name, TError2 &err);
  // The names of the subdivisions' teacher groups the book gives a new subject Name.
  static QStringList NewSubdivisionGroupNames(const QString &Name, const TUcBook &UcBook);
  // Room for one more subject, its group and Subgroups groups of its subdivisions.
  static bool CheckRoomForNew(qsizetype Subgroups, TError2 &err);
};
