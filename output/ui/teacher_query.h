#pragma once
// The free and busy teacher query: the teachers who have no lesson at any of the marked
// week-day-periods (空课), or a lesson at every one of them (有课), optionally only those
// of some subject subdivisions. The list is recomputed after every change; the window
// only reads the task.
#include <QDialog>
#include <vector>

#include "requirements/day_period_board.h"

class QAction;
class QLabel;
class QListWidget;
class QMenu;
class QPushButton;
class TCoursub;
class TDHour;
class TTeacher;

class Tfm空课有课教师查询 : public QDialog, public TScrbClient {
public:
  Tfm空课有课教师查询(QWidget *Owner, bool Query空有);
  ~Tfm空课有课教师查询() override;

  bool Marked(int w, int d, int h) const;
  // Stores the week marks v[w] of a day-period and keeps F检测DHours in step.
  void SetMarks(TDHour *DHour, const std::vector<bool> &v);
  // Inverts every week's mark of a working day-period.
  void ToggleCell(int d, int h);
  void SelectAll();
  void ClearAll();
  void RecomputeResult();
  std::vector<TTeacher *> ResultTeachers() const;

  void PaintCell(QPainter &painter, const TScrb &board, const TPicDHour &cell) const override;
  void CellClick(TScrb &board, TPicDHour &cell) override;
  void CellMenu(TScrb &board, TPicDHour &cell) override;
  void DayHeaderDblClick(TScrb &board, int d) override;
  void HourHeaderDblClick(TScrb &board, int h) override;

  bool FQuery空有 = false;
  std::vector<TCoursub *> FRestrictedCourubs;
  std::vector<TDHour *> F检测DHours;  // in the order first marked
  std::vector<char> FWADAHArray_是否检测;  // [(w * D + d) * N + h]
  int XDayWidthDiv2 = 0, XDayWidth = 0, YHourHeight = 0;

  QLabel *lbTopic = nullptr;
  QListWidget *lvCoursubs = nullptr;
  QWidget *plScrb = nullptr;
  TScrb *FScrb = nullptr;
  QListWidget *lvResults = nullptr;
  QPushButton *btnSelectAll = nullptr, *btnClearAll = nullptr, *btnClose = nullptr;
  QMenu *pm = nullptr;
  QAction *N1 = nullptr, *mi仅检测单周 = nullptr, *mi仅检测双周 = nullptr, *N2 = nullptr;

  static Tfm空课有课教师查询 *FCurrent;

private:
  bool Passes(const TTeacher &Teacher) const;
  void SetAllWeeks(TDHour *DHour, bool Value);
  void MenuSet(const std::vector<bool> &v);
  void RepaintDHour(int d, int h);
  int FW = 1, FD = 0, FN = 0;
};

// Shows the query modally: Query空有 false lists free teachers, true busy ones.
void ShowFreeBusyTeacherQuery(QWidget *Owner, bool Query空有);
