#pragma once
// TFM指定时间不排节连 ("指定时间不排节连"): for one class or class group and one run length
// (single lessons, runs of 2, 3 or 4 periods) the day-periods at which such lessons may
// not start: the general grid, or one subject's own grid, which overrides the general one
// where it specifies a cell (eNull, grey, where it follows the general grid). A class
// group's cells list, per run length, the classes the group's setting does not apply to.
// Every change goes into the task at once.
#include <QDialog>
#include <vector>

#include "common/enums.h"
#include "engine/grids/grid_shape.h"
#include "requirements/day_period_board.h"

class QAction;
class QActionGroup;
class QComboBox;
class QListWidget;
class QMenu;
class QPushButton;
class QRadioButton;
class QToolButton;
class TBanX;
class TCourse;
class TRG日节警戒表Ext;
class TRG日节警戒例外表;
class TShapeSwatch;

class TFM指定时间不排节连 : public QDialog, public TScrbClient {
public:
  // Entry: the class or class group shown first; none shows the group of all classes.
  TFM指定时间不排节连(QWidget *Owner, TBanX *Entry);
  ~TFM指定时间不排节连() override;
  static TFM指定时间不排节连 *Current() { return FOpen; }

  LLLType Lll() const { return Flll; }
  TCourse *Course() const { return FCourse; }
  // The entry of the selected list item, or nullptr.
  TBanX *Mast() const;
  // The grid and exceptions grid shown (nullptr when nothing is selected; no exceptions
  // grid for a class).
  TRG日节警戒表Ext *Grid() const;
  TRG日节警戒例外表 *ExceptionsGrid() const;

  // Choosing in the subject box (nullptr: the general grid), in the run-length menu and
  // in the list; each repaints every cell.
  void SetCourse(TCourse *Course);
  void SetLll(LLLType l);
  void SelectMast(TBanX *Entry);

  // The level a click writes: G when rdG is checked, else Y when rdY is, else R.
  EType GYR() const;
  // The cell's value as shown: the general level, or the subject's own (eNull for none).
  EType Value(int d, int h) const;
  std::vector<TObjectRef> Exceptions(int d, int h) const;
  // Writes the value when it differs (general grid, or the subject's).
  void SetValue(int d, int h, EType Value);
  void Click(int d, int h);
  void Set例外班级(int d, int h);
  void Clear例外班级(int d, int h);

  // TScrbClient
  int CellColor(const TPicDHour &cell) const override;
  QString CellText(const TPicDHour &cell) const override;
  void CellClick(TScrb &board, TPicDHour &cell) override;
  void CellMenu(TScrb &board, TPicDHour &cell) override;
  TScrb &Board() const { return *FScrb; }

  QComboBox *edCourse = nullptr;
  QToolButton *btnLLL = nullptr;
  QMenu *pmLLL = nullptr;
  QActionGroup *agLLL = nullptr;
  std::vector<QAction *> miLLLs;  // [0..3] run lengths 1..4
  QListWidget *lvMasts = nullptr;
  QWidget *plScrb = nullptr;
  QRadioButton *rdG = nullptr;
  QRadioButton *rdY = nullptr;
  QRadioButton *rdR = nullptr;
  TShapeSwatch *spG = nullptr;
  TShapeSwatch *spY = nullptr;
  TShapeSwatch *spR = nullptr;
  QPushButton *btnClose = nullptr;
  QMenu *pmDHour = nullptr;
  QAction *mi允许排 = nullptr;
  QAction *mi不排尽量 = nullptr;
  QAction *mi不排必须 = nullptr;
  QAction *mi取消 = nullptr;
  QAction *mi设置例外班级 = nullptr;
  QAction *mi清除例外班级 = nullptr;

private:
  void MenuSet(EType Value);
  void RepaintAll();

  static TFM指定时间不排节连 *FOpen;
  LLLType Flll = 2;
  TCourse *FCourse = nullptr;
  TScrb *FScrb = nullptr;
};

// Shows the dialog modally over Owner and frees it. Entry: the class or class group shown
// first; none shows the group of all classes.
void ShowNoRunTimesDialog(QWidget *Owner, TBanX *Entry = nullptr);
