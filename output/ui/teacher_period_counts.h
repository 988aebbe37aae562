#pragma once
// Each teacher's lessons by period of the day, per lesson kind, with the lessons in the
// morning, in the afternoon, in good and best periods and in the periods teachers commonly
// dislike; four buttons choose the kind the grid shows. Counted once when the window
// opens; it only reads the task.
#include <QDialog>
#include <array>
#include <vector>

class QToolButton;
class QPushButton;
class TDataGrid;
class TMemTable;
class TTeacher;

namespace ui教师各时课数分布 {

struct TQAbout {
  float Total = 0;
  std::vector<float> HArray;           // [h]
  std::array<float, 2> APArray{};      // morning, afternoon
  std::array<float, 2> GH12Array{};    // good (good or best), best
  float 同嫌 = 0;
};

class TSTATSTeacher {
public:
  explicit TSTATSTeacher(TTeacher *Teacher);
  void AppendMMTable(TMemTable &Table) const;
  TTeacher *Teacher;
  std::array<TQAbout, 4> QArray;  // [lesson kind 正 补 早 晚]
};

}  // namespace ui教师各时课数分布

class Tfm教师各时课数分布 : public QDialog {
public:
  explicit Tfm教师各时课数分布(QWidget *Owner);
  ~Tfm教师各时课数分布() override;
  void BindKind(int q);
  TMemTable &Table() const { return *mmTable; }
  // The field shown in a grid column (0 教师, 1 … 6 the sums, 7 + h the periods).
  QString ColumnField(int Column) const;

  std::array<QToolButton *, 4> btnKinds{};
  TMemTable *mmTable = nullptr;
  TDataGrid *gd = nullptr;
  QPushButton *btnClose = nullptr;
  std::vector<int> FHArrayColumns;  // [h] the grid column of the period (for kind 正)
  static Tfm教师各时课数分布 *FCurrent;

private:
  int FN = 0;
  int FKind = 0;
};

void ShowTeacherPeriodCounts(QWidget *Owner);
