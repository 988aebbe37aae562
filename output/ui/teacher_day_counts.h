#pragma once
// Each teacher's lessons by day of the cycle, per lesson kind; four buttons choose the
// kind the grid shows. Counted once when the window opens; it only reads the task.
#include <QDialog>
#include <array>
#include <vector>

class QToolButton;
class QPushButton;
class TDataGrid;
class TMemTable;
class TTeacher;

namespace ui教师各日课数分布 {

struct TTotalDArray {
  float Total = 0;
  std::vector<float> DArray;  // [d]
};

class TSTATSTeacher {
public:
  explicit TSTATSTeacher(TTeacher *Teacher);
  void AppendMMTable(TMemTable &Table) const;
  TTeacher *Teacher;
  std::array<TTotalDArray, 4> QArray;  // [lesson kind 正 补 早 晚]
};

}  // namespace ui教师各日课数分布

class Tfm教师各日课数分布 : public QDialog {
public:
  explicit Tfm教师各日课数分布(QWidget *Owner);
  ~Tfm教师各日课数分布() override;
  // Shows the fields of kind q (0 正 … 3 晚) in the grid's columns.
  void BindKind(int q);
  TMemTable &Table() const { return *mmTable; }
  // The field shown in a grid column (0 教师, 1 总课数, 2 + d the days).
  QString ColumnField(int Column) const;

  std::array<QToolButton *, 4> btnKinds{};  // btn正 btn补 btn早 btn晚
  TMemTable *mmTable = nullptr;
  TDataGrid *gd = nullptr;
  QPushButton *btnClose = nullptr;
  static Tfm教师各日课数分布 *FCurrent;

private:
  void Fill();
  void SortBy(int Column);
  int FD = 0;
  int FKind = 0;
  int FSortColumn = -1;
  bool FSortDescending = false;
};

void ShowTeacherDayCounts(QWidget *Owner);
