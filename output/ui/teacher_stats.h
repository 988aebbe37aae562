#pragma once
// The teacher lesson statistics: each teacher's lessons by lesson kind within a range of
// day-periods and, optionally, of subject subdivisions, grouped overall, by grade, by
// subject, by grade and subject, or by plan item. Runs only when a view button is pressed;
// the window only reads the task.
#include <QDialog>
#include <array>
#include <utility>
#include <vector>

#include "requirements/day_period_board.h"

class QListWidget;
class QPushButton;
class TBan;
class TCourse;
class TCoursub;
class TDataGrid;
class TDHour;
class TElem;
class TGrade;
class TMemTable;
class TParketElemWHour;
class TTeacher;

enum class TSTATSMode : uint8_t { sm总体, sm按年级, sm按科目, sm按年级科目, sm按课项 };

namespace ui教师课时统计 {

// Counts by lesson kind in the order 正, 补, 早, 晚.
using PQArray课数 = std::array<float, 4>;

// The counts of one teacher in one run of the given mode.
class TSTATSTeacher {
public:
  TSTATSTeacher(TTeacher *Teacher, TSTATSMode Mode) : Teacher(Teacher), FMode(Mode) {}
  void AddEleanet(const TParketElemWHour &Link);
  void AppendMMTable(TMemTable &Table) const;

  TTeacher *Teacher;
  std::vector<TGrade *> 总体_Grades;  // distinct, in the order met
  std::vector<TCourse *> 总体_Courses;
  std::vector<TBan *> 总体_Bans;
  PQArray课数 总体_QArray课数{};
  // Blocks in the order first met.
  std::vector<std::pair<TGrade *, PQArray课数>> 按年级_;
  std::vector<std::pair<TCourse *, PQArray课数>> 按科目_;
  std::vector<std::pair<std::pair<TGrade *, TCourse *>, PQArray课数>> 按年级科目_;
  std::vector<std::pair<TElem *, PQArray课数>> 按课项_;

private:
  TSTATSMode FMode;
};

}  // namespace ui教师课时统计

class Tfm教师课时统计 : public QDialog, public TScrbClient {
public:
  explicit Tfm教师课时统计(QWidget *Owner);
  ~Tfm教师课时统计() override;

  bool InRange(int d, int h) const;
  void ToggleDHour(int d, int h);
  void SelectAll();
  void ClearAll();
  void RunStatistics(TSTATSMode Mode);
  TMemTable &Table() const { return *mmTable; }

  void PaintCell(QPainter &painter, const TScrb &board, const TPicDHour &cell) const override;
  void CellClick(TScrb &board, TPicDHour &cell) override;
  void DayHeaderDblClick(TScrb &board, int d) override;
  void HourHeaderDblClick(TScrb &board, int h) override;

  std::vector<TCoursub *> FRestrictedCourubs;
  std::vector<TDHour *> F检测DHours;
  std::vector<char> FDAHArray_是否检测;  // [d * N + h]
  TSTATSMode FSTATSMode = TSTATSMode::sm总体;
  int XDayWidth = 0, YHourHeight = 0;

  QListWidget *lvCoursubs = nullptr;
  QWidget *plScrb = nullptr;
  TScrb *FScrb = nullptr;
  TMemTable *mmTable = nullptr;
  TDataGrid *gd = nullptr;
  QPushButton *btnSelectAll = nullptr, *btnClearAll = nullptr;
  QPushButton *Button1 = nullptr, *Button2 = nullptr, *Button3 = nullptr, *Button5 = nullptr, *Button4 = nullptr;
  QPushButton *btnClose = nullptr;

  static Tfm教师课时统计 *FCurrent;

private:
  void SetColumnVisibility();
  int FD = 0, FN = 0;
};

void ShowTeacherLessonStats(QWidget *Owner);
