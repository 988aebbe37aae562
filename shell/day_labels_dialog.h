#pragma once
// Tfm日次标签设置 ("日次设置"): the short ID ("单字标识") and the title ("日次名称") of every
// day of the current calendar in a grid, one row per day below the header row. "确定"
// checks every row first and writes only when all pass: an ID or title must not be
// blank and must not hold a label separator (CheckDayLabel). A refused row is named in
// a message and gets the focus; nothing is written.
#include <QDialog>

class QPushButton;
class QTableWidget;

class Tfm日次标签设置 : public QDialog {
public:
  explicit Tfm日次标签设置(QWidget *Owner);

  // Rows of the grid, the header row included: days + 1.
  int RowCount() const;
  // Checks every row; when all pass, writes them and closes with OK.
  void TryAccept();

  QTableWidget *grid = nullptr;
  QPushButton *btnOK = nullptr;
  QPushButton *btnCancel = nullptr;
  QPushButton *btnClose = nullptr;
};
