#pragma once
// The new-task wizard's rest-times board (TfmNewTask公休时间): one cell per day and
// period of the wizard's own counts (no task exists yet), each working or resting; a
// click toggles a cell, a double-click on a header toggles every cell of that day or
// period one by one. Also the wizard's workbook chooser.
#include <QDialog>
#include <QString>
#include <vector>

#include "common/array_ex.h"
#include "common/day_cell.h"
#include "common/day_period.h"
#include "common/enums.h"
#include "requirements/day_period_board.h"

class QLabel;
class QPushButton;

class TfmNewTask公休时间 : public QDialog, public TScrbClient {
public:
  // The board panel as designed; the dialog resizes it to what the board needs.
  static constexpr int KDesignedPanelWidth = 230;
  static constexpr int KDesignedPanelHeight = 153;

  // Rest cells outside D × P are dropped.
  TfmNewTask公休时间(QWidget *Owner, int D, const std::vector<QString> &DayIDs, const TArrayEx<TDH> &Rest, int P,
                     const TSArray<uint8_t> &Stages);
  ~TfmNewTask公休时间() override;

  // The dialog open now, nullptr when none is.
  static TfmNewTask公休时间 *Current() noexcept { return FCurrent; }

  int ddnum = 0;
  TSArray<uint8_t> 一天节数SArray{};
  int 一天节数Total = 0;
  TDH作息表 DH作息表;
  TScrb *FScrb = nullptr;
  std::vector<QString> DayIDArray;
  int XDayWidth = 0;
  int YHourHeight = 0;

  QLabel *lbTitle = nullptr;
  QLabel *lbHint = nullptr;
  QWidget *plScrb = nullptr;
  QPushButton *btnClear = nullptr;
  QPushButton *BtnOk = nullptr;
  QPushButton *BtnCancel = nullptr;

  // The board: white working cells, navy resting ones marked "休".
  void PaintCell(QPainter &painter, const TScrb &board, const TPicDHour &cell) const override;
  void CellClick(TScrb &board, TPicDHour &cell) override;
  void DayHeaderDblClick(TScrb &board, int d) override;
  void HourHeaderDblClick(TScrb &board, int h) override;

private:
  void Toggle(int d, int h);
  inline static TfmNewTask公休时间 *FCurrent = nullptr;
};

// The rest cells of D days of P periods; on OK Rest becomes the cells marked resting, day
// by day in period order, and the result is true.
bool ShowRestTimesDialog(QWidget *Owner, int D, const std::vector<QString> &DayIDs, TArrayEx<TDH> &Rest, int P,
                         const TSArray<uint8_t> &Stages);

// The open-file dialog for an Excel 97-2003 workbook; true with the chosen file's full name.
bool SelectXlsFile(QWidget *Owner, const QString &Title, const QString &InitialDir, QString &FileName);
