#pragma once
// Mutually exclusive teacher groups: the list of groups as cards (TfmTmxs) and the
// dialog of one group (TfmTmx): its members and, on a fixed-pitch day and period board,
// the day-periods at which they should not (互斥) or must not (!互斥) teach at once.
// Every change goes to the task at once.
#include <QDialog>
#include <QString>

#include "common/enums.h"
#include "requirements/day_period_board.h"
#include "requirements/requirement_cards.h"

class QLabel;
class QMenu;
class QPushButton;
class QRadioButton;
class TButtonEdit;
class TTeacher;
class TTmx;

class TfmTmxs : public requirement_cards::TfmRequirementCards {
public:
  explicit TfmTmxs(QWidget *Owner);
  ~TfmTmxs() override;
  static TfmTmxs *Current() noexcept { return FCurrent; }

  TTeacher *FTeacher = nullptr;  // a teacher whose groups alone would be shown: none
  std::vector<TTmx *> FTmxs;
  QPushButton *btnNew = nullptr;
  QPushButton *BtnOpen = nullptr;
  QPushButton *btnDels = nullptr;
  QPushButton *btnClose = nullptr;

  // A card's texts: the members' names or "互斥组成员待定"; whether it has no time set.
  static QString NamesTextOf(const TTmx &Tmx);
  static bool TimeEmpty(const TTmx &Tmx);

  // A new group with no members: its card becomes the only selected one,
  // "已成功创建互斥组！" is shown, then the group dialog opens.
  void NewTmx();
  int CellColor(const requirement_cards::TCardItem &Item, int d, int h) const override;
  void PaintTexts(QPainter &Painter, const requirement_cards::TPic &Pic) const override;
  QString HintOf(const requirement_cards::TCardItem &Item) const override;
  void OpenEditor(const requirement_cards::TCardItem &Item) override;
  void DeleteItem(const requirement_cards::TCardItem &Item) override;

private:
  inline static TfmTmxs *FCurrent = nullptr;
};

class TfmTmx : public QDialog, public TScrbClient {
public:
  // The board panel as designed: its width gives the day width.
  static constexpr int KDesignedPanelWidth = 420;

  TfmTmx(QWidget *Owner, TTmx *Tmx);
  ~TfmTmx() override;
  static TfmTmx *Current() noexcept { return FCurrent; }

  TTmx *FTmx;
  int DayWidth = 0;
  TScrb *FScrb = nullptr;
  QWidget *plScrb = nullptr;
  QLabel *lbHint = nullptr;
  TButtonEdit *edTeachers = nullptr;
  QPushButton *btnClearTeachers = nullptr;
  QRadioButton *rdR = nullptr;
  QRadioButton *rdY = nullptr;
  QWidget *shpR = nullptr;
  QWidget *shpY = nullptr;
  QPushButton *btnAllSet = nullptr;    // "全部时间互斥"
  QPushButton *btnAllClear = nullptr;  // "全部时间取消"
  QPushButton *btnClose = nullptr;
  QMenu *pm = nullptr;

  // The strength new marks get: R with "!不排(必须)", Y with " 不排(尽量)".
  EType Strength() const;
  EType LevelAt(int d, int h) const;
  // Sets the cell's level when it differs; repaints the cell and the card.
  void SetLevel(int d, int h, EType Level);

  void PaintCell(QPainter &painter, const TScrb &board, const TPicDHour &cell) const override;
  void CellClick(TScrb &board, TPicDHour &cell) override;
  void CellMenu(TScrb &board, TPicDHour &cell) override;
  void DayHeaderDblClick(TScrb &board, int d) override;
  void HourHeaderDblClick(TScrb &board, int h) override;

  void PickTeachers();
  void ClearTeachers();
  void SetAllWorking();
  void ClearAllWorking();

private:
  void Flip(int d, int h);
  void RefillTeachers();
  void RepaintCard() const;
  void ShowStrength();
  inline static TfmTmx *FCurrent = nullptr;
};

// The entry routine of the main window's command "互斥教师": the list, modal over Owner.
void ShowTmxsEditor(QWidget *Owner);
// The dialog of one group, modal over Owner.
void ShowTmxEditor(QWidget *Owner, TTmx *Tmx);
