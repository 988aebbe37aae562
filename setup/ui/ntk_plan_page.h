#pragma once
// The overall-plan page of the new-task wizard: classes as rows, subjects as groups of
// columns (weekly lessons per lesson kind and teachers), and optionally each class's
// grade, campus and head teacher. Its check creates the wizard model's classes, subjects,
// cells, teachers, grades and campuses and subdivides the subjects; the other pages rely
// on what it has put there.
#include <QString>
#include <vector>

#include "common/calendar_arrays.h"
#include "setup/ui/ntk_grid.h"

class TNTKBCAbout;
class TNTKO;

class TNTKGrid总体规划 : public TNTKGridPage<TNTKGrid总体规划> {
public:
  // Where each kind of column lies; every index is a grid column, -1 when absent.
  struct TFieldBookCourse {
    TQArray<int> 一周节数{{{-1, -1, -1, -1}}};  // the weekly count column of each lesson kind
    int 教师 = -1;

    static TFieldBookCourse Create();
    bool Check一周节数() const;
  };
  struct TFieldBook {
    int 班级 = -1;
    int 年级 = -1;
    int 校区 = -1;
    int 班主任 = -1;
    std::vector<TFieldBookCourse> Courses;  // in the order of the model's subjects

    void Clear();
  };

  static constexpr int kInitialCols = 30;
  static constexpr int kInitialRows = 2000;
  static QString MissingMessage();

  explicit TNTKGrid总体规划(QWidget *tab) : TNTKGridPage(tab) {}

  QString PageTitle() const override;
  bool TransferToModel() override;

  const TFieldBook &FieldBook() const noexcept { return FFieldBook; }
  int 表头列数() const noexcept { return F表头列数; }

private:
  bool CheckHeaderRow1(TNTKO &m);
  bool CheckHeaderRow2(TNTKO &m);
  bool CheckClassNames(TNTKO &m);
  bool CheckClassRows(TNTKO &m);
  bool CheckTeacherCell(TNTKBCAbout &cell, int col, int row);
  static bool CheckAllOrNone(const TNTKO &m, bool grade);
  static bool CheckListed(const QString &headline, const QStringList &items);

  TFieldBook FFieldBook;
  int F表头列数 = 0;
};
