#pragma once
// Class groups (TBanGroup) and teacher groups (TTeacherGroup): requirements set on
// several classes or teachers at once. A group is derived from an object (all classes,
// a campus, a grade; all teachers, the head teachers, a grade, a subject, a subject
// subdivision) or custom with members chosen by the user. Groups share the name spaces
// of classes and teachers.
#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "model/entity.h"

class TXiao;
class TGrade;
class TCourse;
class TCoursub;

class TBanGroup {
public:
  // Registers in GInst, in every member's group list and in the class name space. A
  // name taken in either raises "TBanGroup.Create" before anything is registered; a
  // custom group without a name raises "TBanGroup.CalcName".
  TBanGroup(const QString &_NameSpecified, TBGK _GK, void *_GKObj,
            const std::vector<TBan *> &_CustomMembers);
  ~TBanGroup();
  TBanGroup(const TBanGroup &) = delete;
  TBanGroup &operator=(const TBanGroup &) = delete;

  static TBanGroup *CreateOfGKAll(const QString &_NameSpecified);
  static TBanGroup *CreateOfGKXiao(const QString &_NameSpecified, TXiao *_Xiao);
  static TBanGroup *CreateOfGKGrade(const QString &_NameSpecified, TGrade *_Grade);
  static TBanGroup *CreateOfGKCustom(const QString &_NameSpecified,
                                     const std::vector<TBan *> &_CustomMembers);

  // Wizard (the current wizard model): the all-classes group, one per grade name, one
  // per campus name, one per custom group (members through TBan.ToItemArray; a name that
  // fails UISCheck_Name raises "TBanGroup.CreateItemsNTK: 名称 …"). The blocked times
  // come from the wizard's class sheet of the group's name.
  static void CreateItemsNTK();
  static void Loads组设预排表NTK() {}
  static void Loads组设不排表NTK();
  static void CreateItemsFromJosn(const nlohmann::ordered_json &joArray);
  static TBanGroup *CreateFromJosn(const nlohmann::ordered_json &jo);
  static nlohmann::ordered_json WriteItemsToJosnArray();
  // Not empty, native characters, weight at most 20; a leading digit is allowed.
  static bool UISCheck_Name(const QString &RewritedUIS);
  // No room for one more group (entity_room.h) raises "TBanGroup.MNT_GKCustomNew".
  static TBanGroup *MNT_GKCustomNew(const QString &_NameSpecified);
  static void MNT_GKCustomDel(TBanGroup *BanGroup);

  QString Name() const;
  QString GetName() const { return Name(); }
  QString KJM() const { return QString(); }
  QString GetKJM() const { return QString(); }
  std::vector<TBan *> Members() const;
  std::vector<TBan *> GetMembers() const { return Members(); }
  TBGK GroupKind() const { return FGroupKind; }
  TXiao *GKXiao() const { return FGroupKind == TBGK::bgkXiao ? FGKXiao : nullptr; }
  TGrade *GKGrade() const { return FGroupKind == TBGK::bgkGrade ? FGKGrade : nullptr; }
  const QString &NameSpecified() const { return FNameSpecified; }
  TBanX *BanX() const { return FBanX.get(); }
  int Index() const;
  QString CalcStringOfCustomMembers() const;

  // Custom groups only ("TBanGroup.MNT_GKCustomAddMembers" /
  // "TBanGroup.MNT_GKCustomRemoveMember" otherwise).
  void MNT_GKCustomAddMember(TBan *Ban);
  void MNT_GKCustomRemoveMember(TBan *Ban);
  void MNT_组设不排DHSet(int d, int h, EType Value);
  void MNT_组设不排DH例外Add(int d, int h, TBan *Obj);
  void MNT_组设不排DH例外Remove(int d, int h, TBan *Obj);
  // Member classes having the subject: called by the classes as they gain and lose it.
  void IncCourse(TCourse *Course);
  void DecCourse(TCourse *Course);
  // The class has left the group or is deleted: an exception means something only for a
  // member, and a deleted class must not be named, so none of the group's lists it.
  void DropExceptionsOf(TBan *Ban);

  std::unique_ptr<TBanX> FBanX;
  QString FNameSpecified;
  std::vector<TBan *> FCustomMembers;  // bgkCustom only
  TBGK FGroupKind = TBGK::bgkAll;
  TXiao *FGKXiao = nullptr;    // bgkXiao
  TGrade *FGKGrade = nullptr;  // bgkGrade
  TObjMap<TCourse, int> FCourses;  // subject -> member classes whose plan has it
  std::unique_ptr<TRG预排表> FRG组设预排表;
  std::unique_ptr<TRG预排例外表> FRG组设预排例外表;
  std::unique_ptr<TRG日节警戒表> FRG组设不排表;
  std::unique_ptr<TRG日节警戒例外表> FRG组设不排例外表;
  TLLLArray<std::unique_ptr<TRG日节警戒表Ext>> FRG指定时间不排节连组设;
  TLLLArray<std::unique_ptr<TRG日节警戒例外表>> FRG指定时间不排节连组设例外;

private:
  static QString CalcName(const QString &nameSpecified, TBGK gk, const void *obj);
};

class TTeacherGroup {
public:
  // A name taken in the teacher name space or among the teacher groups raises
  // "TTeacherGroup.Create" before anything is registered; a custom group without a
  // name raises "TTeacherGroup.CalcName".
  TTeacherGroup(const QString &_NameSpecified, TTGK _GK, void *_GKObj,
                const std::vector<TTeacher *> &_CustomMembers);
  ~TTeacherGroup();
  TTeacherGroup(const TTeacherGroup &) = delete;
  TTeacherGroup &operator=(const TTeacherGroup &) = delete;

  static TTeacherGroup *CreateOfGKAll(const QString &_NameSpecified);
  static TTeacherGroup *CreateOfGKZhuren(const QString &_NameSpecified);
  static TTeacherGroup *CreateOfGKGrade(const QString &_NameSpecified, TGrade *Grade);
  static TTeacherGroup *CreateOfGKCourse(const QString &_NameSpecified, TCourse *Course);
  static TTeacherGroup *CreateOfGKCoursub(const QString &_NameSpecified, TCoursub *Coursub);
  static TTeacherGroup *CreateOfGKCustom(const QString &_NameSpecified,
                                         const std::vector<TTeacher *> &_CustomMembers);

  // Wizard (the current wizard model): all teachers, head teachers, one per grade name,
  // per wizard subject one group and for a subdivided one a group for each of the
  // subject's first k subdivisions (k the wizard subject's subdivisions), then one per
  // custom group (members through TTeacher.ToItemArray; names checked as for class
  // groups, "TTeacherGroup.CreateItemsNTK"). Blocked times from the teacher sheet.
  static void CreateItemsNTK();
  static void Loads组设不排表NTK();
  static void CreateItemsFromJosn(const nlohmann::ordered_json &joArray);
  static TTeacherGroup *CreateFromJosn(const nlohmann::ordered_json &jo);
  static nlohmann::ordered_json WriteItemsToJosnArray();
  // As for class groups, and a leading digit is refused.
  static bool UISCheck_Name(const QString &RewritedUIS);
  // No room for one more group (entity_room.h) raises "TTeacherGroup.MNT_GKCustomNew".
  static TTeacherGroup *MNT_GKCustomNew(const QString &_NameSpecified);
  static void MNT_GKCustomDel(TTeacherGroup *TeacherGroup);

  QString Name() const;
  QString GetName() const { return Name(); }
  QString KJM() const { return QString(); }
  QString GetKJM() const { return QString(); }
  std::vector<TTeacher *> Members() const;
  std::vector<TTeacher *> GetMembers() const { return Members(); }
  TTGK GroupKind() const { return FGroupKind; }
  TGrade *GKGrade() const { return FGroupKind == TTGK::tgkGrade ? FGKGrade : nullptr; }
  TCourse *GKCourse() const { return FGroupKind == TTGK::tgkCourse ? FGKCourse : nullptr; }
  TCoursub *GKCoursub() const { return FGroupKind == TTGK::tgkCoursub ? FGKCoursub : nullptr; }
  const QString &NameSpecified() const { return FNameSpecified; }
  TTeacherX *TeacherX() const { return FTeacherX.get(); }
  int Index() const;
  QString CalcStringOfCustomMembers() const;

  // Custom groups only ("TTeacherGroup.MNT_GKCustomAddMembers" /
  // "TTeacherGroup.MNT_GKCustomRemoveMember" otherwise).
  void MNT_GKCustomAddMember(TTeacher *Teacher);
  void MNT_GKCustomRemoveMember(TTeacher *Teacher);
  void MNT_组设不排DHSet(int d, int h, EType Value);
  void MNT_组设不排DH例外Add(int d, int h, TTeacher *Obj);
  void MNT_组设不排DH例外Remove(int d, int h, TTeacher *Obj);
  // As for class groups; teachers leave through TTeacher::LeaveGroup.
  void DropExceptionsOf(TTeacher *Teacher);

  std::unique_ptr<TTeacherX> FTeacherX;
  QString FNameSpecified;
  std::vector<TTeacher *> FCustomMembers;  // tgkCustom only
  TTGK FGroupKind = TTGK::tgkAll;
  TGrade *FGKGrade = nullptr;      // tgkGrade
  TCourse *FGKCourse = nullptr;    // tgkCourse
  TCoursub *FGKCoursub = nullptr;  // tgkCoursub
  std::unique_ptr<TRG预排表> FRG组设预排表;
  std::unique_ptr<TRG预排例外表> FRG组设预排例外表;
  std::unique_ptr<TRG日节警戒表> FRG组设不排表;
  std::unique_ptr<TRG日节警戒例外表> FRG组设不排例外表;

private:
  static QString CalcName(const QString &nameSpecified, TTGK gk, const void *obj);
};

// While one lives, a teacher that leaves a teacher group keeps its exceptions there; when
// it ends, those not back in the group lose them. For edits that free plan items and make
// new ones for the same teachers (merging and splitting combined lessons), where leaving
// the subject's or grade's group is only a step. Scopes nest.
class TTeacherGroupLeavesHeld {
public:
  TTeacherGroupLeavesHeld();
  ~TTeacherGroupLeavesHeld();
  TTeacherGroupLeavesHeld(const TTeacherGroupLeavesHeld &) = delete;
  TTeacherGroupLeavesHeld &operator=(const TTeacherGroupLeavesHeld &) = delete;
  void Add(TTeacher *Teacher, TTeacherGroup *Group);

private:
  TTeacherGroupLeavesHeld *FOuter;
  std::vector<std::pair<TTeacher *, TTeacherGroup *>> FLeft;
};

// For a refusal of a name that is taken in a shared name space: "名称“体育”已被科目“体育”的
// 教师组使用。", naming the teacher, class or group (and what a derived group belongs to)
// that holds it; empty when the name is free there or held by self.
QString TeacherXNameTaker(const QString &Name, const TTeacherX *self = nullptr);
QString BanXNameTaker(const QString &Name, const TBanX *self = nullptr);
