#pragma once
// The time-rule tables of the new-task wizard model: one row per head name, each row a
// grid over the model's days and periods (and weeks for pre-arrangement), all cells 0
// when the row is added. Heads are checked by the import pages (TNTKO.CheckBanX合法 and
// kin); a table only refuses a head it already holds ("<table>.Add").
#include <QString>

#include "common/calendar_arrays.h"
#include "common/enums.h"
#include "common/util_records.h"
#include "setup/ntk_collection.h"

// A row of the class pre-arrangement table.
class TNTK班级指定时间预排课Subiao {
public:
  const QString BanX;
  // [day][period][week]
  TDArray<THArray<TWArray<TNTK预排WDHString>>> DAHAWArray;

private:
  friend class TNTK班级指定时间预排课;
  friend class TNTKCollection<TNTK班级指定时间预排课Subiao>;
  TNTK班级指定时间预排课Subiao(TNTKCollection<TNTK班级指定时间预排课Subiao> &owner, const QString &head);
  ~TNTK班级指定时间预排课Subiao();
  TNTKCollection<TNTK班级指定时间预排课Subiao> &FOwner;
};

// A row of the course blocked-times table; head: a course or sub-course name.
class TNTK科目指定时间不排课Subiao {
public:
  const QString CourseX;
  TDArray<THArray<TGYR>> DAHArray_GYR;  // [day][period]

private:
  friend class TNTK科目指定时间不排课;
  friend class TNTKCollection<TNTK科目指定时间不排课Subiao>;
  TNTK科目指定时间不排课Subiao(TNTKCollection<TNTK科目指定时间不排课Subiao> &owner, const QString &head);
  ~TNTK科目指定时间不排课Subiao();
  TNTKCollection<TNTK科目指定时间不排课Subiao> &FOwner;
};

// A row of the class blocked-times table; head: a class or class group name.
class TNTK班级指定时间不排课Subiao {
public:
  const QString BanX;
  TDArray<THArray<TGYR>> DAHArray_GYR;  // [day][period]

private:
  friend class TNTK班级指定时间不排课;
  friend class TNTKCollection<TNTK班级指定时间不排课Subiao>;
  TNTK班级指定时间不排课Subiao(TNTKCollection<TNTK班级指定时间不排课Subiao> &owner, const QString &head);
  ~TNTK班级指定时间不排课Subiao();
  TNTKCollection<TNTK班级指定时间不排课Subiao> &FOwner;
};

// A row of the teacher blocked-times table; head: a teacher or teacher group name.
class TNTK教师指定时间不排课Subiao {
public:
  const QString TeacherX;
  TDArray<THArray<TGYR>> DAHArray_GYR;  // [day][period]

private:
  friend class TNTK教师指定时间不排课;
  friend class TNTKCollection<TNTK教师指定时间不排课Subiao>;
  TNTK教师指定时间不排课Subiao(TNTKCollection<TNTK教师指定时间不排课Subiao> &owner, const QString &head);
  ~TNTK教师指定时间不排课Subiao();
  TNTKCollection<TNTK教师指定时间不排课Subiao> &FOwner;
};

// Rows are FSubiaos (the collection's list) and FHeads_Subiao (its name map).
class TNTK班级指定时间预排课 : public TNTKCollection<TNTK班级指定时间预排课Subiao> {
public:
  TNTK班级指定时间预排课() : TNTKCollection(QStringLiteral("TNTK班级指定时间预排课")) {}
  TNTK班级指定时间预排课Subiao *Add(const QString &head);
};

class TNTK科目指定时间不排课 : public TNTKCollection<TNTK科目指定时间不排课Subiao> {
public:
  TNTK科目指定时间不排课() : TNTKCollection(QStringLiteral("TNTK科目指定时间不排课")) {}
  TNTK科目指定时间不排课Subiao *Add(const QString &head);
};

class TNTK班级指定时间不排课 : public TNTKCollection<TNTK班级指定时间不排课Subiao> {
public:
  TNTK班级指定时间不排课() : TNTKCollection(QStringLiteral("TNTK班级指定时间不排课")) {}
  TNTK班级指定时间不排课Subiao *Add(const QString &head);
};

class TNTK教师指定时间不排课 : public TNTKCollection<TNTK教师指定时间不排课Subiao> {
public:
  TNTK教师指定时间不排课() : TNTKCollection(QStringLiteral("TNTK教师指定时间不排课")) {}
  TNTK教师指定时间不排课Subiao *Add(const QString &head);
};
