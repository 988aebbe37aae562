#pragma once
// Grades (TGrade) and campuses (TXiao): the two plain groupings of classes. Each class
// belongs to at most one of each; the teachers of their classes are listed with them.
#include <QString>
#include <QStringList>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "model/entity.h"

class TGrade {
public:
  // Registers in GInst.FGrades and FNames_Grade; a name already there raises
  // "TGrade.Create" before anything is registered.
  explicit TGrade(const QString &_name);
  ~TGrade();
  TGrade(const TGrade &) = delete;
  TGrade &operator=(const TGrade &) = delete;

  static bool FindItem(const QString &vName, TGrade *&aItem);
  // The grade of that name; when absent a new one with CINF, else "TGrade.GetItem".
  static TGrade *GetItem(const QString &vName, bool CINF = false);
  static QString GetNamesString();
  // One grade per name of the wizard's grade list, in order. Names are checked as in
  // the document reader ("TGrade.CreateItemsNTK").
  static void CreateItemsNTK();
  // The text "Grades" of the task document object: names split at ","; empty or
  // missing gives none. A repeated name raises "TGrade.CreateItemsFromJosn", a name that
  // fails UISCheck_Name "TGrade.CreateItemsFromJosn: 名称 …", before any grade is made.
  static void CreateItemsFromJosn(const nlohmann::ordered_json &joInst);
  static void CreateItemsFromText(const QString &text);
  // Not empty, native characters only, weight at most 20; a leading digit is allowed.
  static bool UISCheck_Name(const QString &RewritedUIS);

  const QString &Name() const { return FName; }
  const std::vector<TBan *> &Bans() const { return FBans; }
  const std::vector<TTeacher *> &Teachers() const { return FTeachers; }
  TBanGroup *BanGroup() const { return FBanGroup; }
  TTeacherGroup *TeacherGroup() const { return FTeacherGroup; }
  int Index() const;

  QString FName;
  std::vector<TBan *> FBans;          // kept by the classes
  std::vector<TTeacher *> FTeachers;  // kept by the teachers
  TBanGroup *FBanGroup = nullptr;          // set and cleared by the group
  TTeacherGroup *FTeacherGroup = nullptr;  // set and cleared by the group
};

class TXiao {
public:
  // A name already there raises "TXiao.Create" before anything is registered.
  explicit TXiao(const QString &_name);
  ~TXiao();
  TXiao(const TXiao &) = delete;
  TXiao &operator=(const TXiao &) = delete;

  static bool FindItem(const QString &vName, TXiao *&aItem);
  static TXiao *GetItem(const QString &vName, bool CINF = false);  // "TXiao.GetItem"
  static QString GetNamesString();
  // One campus per name of the wizard's campus list, in order ("TXiao.CreateItemsNTK").
  static void CreateItemsNTK();
  // The text "Xiaos"; as for grades ("TXiao.CreateItemsFromJosn").
  static void CreateItemsFromJosn(const nlohmann::ordered_json &joInst);
  static void CreateItemsFromText(const QString &text);
  // As for grades, and a campus name may not begin with a digit.
  static bool UISCheck_Name(const QString &RewritedUIS);

  const QString &Name() const { return FName; }
  const std::vector<TBan *> &Bans() const { return FBans; }
  TBanGroup *BanGroup() const { return FBanGroup; }
  const std::vector<TTeacher *> &Teachers() const { return FTeachers; }
  int Index() const;

  QString FName;
  std::vector<TBan *> FBans;
  TBanGroup *FBanGroup = nullptr;
  std::vector<TTeacher *> FTeachers;
};
