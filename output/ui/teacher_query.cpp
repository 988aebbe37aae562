/*
 * Lists the teachers who are busy, or free, at all the day-periods and weeks marked on a board,
 * optionally limited to ticked subject subdivisions. Clicks, header double-clicks, the cell menu
 * and the two selection buttons all end in SetMarks, which keeps the mark array and the list of
 * marked day-periods in step. The handlers then repaint the cells concerned and call
 * RecomputeResult, which runs every teacher through Passes. The board calls back into the dialog
 * for painting and mouse input, so the calendar sizes and the mark array are set up before it is
 * created.
 */
#include "output/ui/teacher_query.h"

#include <QAction>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

#include "engine/cells/teacher_cells.h"
#include "model/calendar.h"
#include "model/calendar_products.h"
#include "model/coursub.h"
#include "model/inst.h"
#include "model/teacher.h"
#include "output/ui/stats_support.h"
#include "shell/ui_helpers.h"

using namespace Qt::StringLiterals;

Tfm空课有课教师查询 *Tfm空课有课教师查询::FCurrent = nullptr;

Tfm空课有课教师查询::Tfm空课有课教师查询(QWidget *Owner, bool Query空有) : QDialog(Owner), FQuery空有(Query空有) {
  FCurrent = this;
  setWindowTitle(u"空课有课教师查询"_s);
  const TCalen &c = CurrentCalen(u"Tfm空课有课教师查询.Create"_s);
  FW = c.NUM_W();
  FD = c.NUM_D();
  FN = c.NUM_H();
  // One flag per week, day and period, all unmarked at first.
  FWADAHArray_是否检测.assign(static_cast<size_t>(FW * FD * FN), 0);

  lbTopic = new QLabel(Query空有 ? u"指定时间有课教师查询"_s : u"指定时间空课教师查询"_s, this);
  lbTopic->setFont(UIFont(u"黑体"_s, 12, true));

  lvCoursubs = new QListWidget;
  lvCoursubs->setObjectName(u"lvCoursubs"_s);
  lvCoursubs->setViewMode(QListView::IconMode);
  lvCoursubs->setFlow(QListView::LeftToRight);
  lvCoursubs->setWrapping(true);
  lvCoursubs->setResizeMode(QListView::Adjust);
  lvCoursubs->setMovement(QListView::Static);
  stats_support::FillCoursubList(*lvCoursubs);
  // Connected only after the list is filled, so building the items does not trigger a query. The
  // signal reports other item changes as well as ticks, so the lookup keeps a subdivision from
  // being added twice or erased when it is not listed.
  connect(lvCoursubs, &QListWidget::itemChanged, this, [this](QListWidgetItem *item) {
    TCoursub *cs = stats_support::CoursubOf(*item);
    auto it = std::find(FRestrictedCourubs.begin(), FRestrictedCourubs.end(), cs);
    const bool ticked = item->checkState() == Qt::Checked;
    if (ticked && it == FRestrictedCourubs.end()) FRestrictedCourubs.push_back(cs);
    if (!ticked && it != FRestrictedCourubs.end()) FRestrictedCourubs.erase(it);
    RecomputeResult();
  });

  // The geometry is computed from the same variant and panel size that the board gets below, so
  // the cell width used in PaintCell and the panel size fit the board. The first day and period
  // are read only when the calendar has one.
  const TScrbGeometry g = ScrbGeometry(TScrbVariant::CompactQuery, stats_support::CompactBoardPanel(), FD, FN);
  XDayWidth = FD > 0 ? g.FDALeftWidths[0].Width : 0;
  XDayWidthDiv2 = XDayWidth / 2;
  YHourHeight = FN > 0 ? g.FHATopHeights[0].Height : 0;
  plScrb = new QWidget;
  plScrb->setObjectName(u"plScrb"_s);
  plScrb->setAutoFillBackground(true);
  QPalette pal = plScrb->palette();
  pal.setColor(QPalette::Window, TColorToQColor(0xFBF8F2));
  plScrb->setPalette(pal);
  plScrb->setFixedSize(ScrbPanelSize(TScrbVariant::CompactQuery, g));
  TScrbShape shape = TScrbShape::OfCurrentCalendar(false);
  FScrb = new TScrb(*this, std::move(shape), stats_support::CompactBoardStyle(TScrbVariant::CompactQuery, 7, true),
                    stats_support::CompactBoardPanel(), plScrb);
  FScrb->move(0, 0);

  lvResults = new QListWidget;
  lvResults->setObjectName(u"lvResults"_s);
  lvResults->setViewMode(QListView::IconMode);
  lvResults->setFlow(QListView::LeftToRight);
  lvResults->setWrapping(true);
  lvResults->setResizeMode(QListView::Adjust);
  lvResults->setMovement(QListView::Static);

  pm = new QMenu(this);
  N1 = pm->addAction(u"选中"_s);
  mi仅检测单周 = pm->addAction(u"仅检测单周"_s);
  mi仅检测双周 = pm->addAction(u"仅检测双周"_s);
  N2 = pm->addAction(u"清除"_s);
  // Choosing a single week makes sense only in a two-week cycle, and the two-element vectors
  // passed below rely on that: index 0 stands for 单周 and index 1 for 双周.
  mi仅检测单周->setVisible(FW == 2);
  mi仅检测双周->setVisible(FW == 2);
  connect(N1, &QAction::triggered, this, [this] { MenuSet(std::vector<bool>(static_cast<size_t>(FW), true)); });
  connect(N2, &QAction::triggered, this, [this] { MenuSet(std::vector<bool>(static_cast<size_t>(FW), false)); });
  connect(mi仅检测单周, &QAction::triggered, this, [this] { MenuSet({true, false}); });
  connect(mi仅检测双周, &QAction::triggered, this, [this] { MenuSet({false, true}); });

  btnSelectAll = NewButton(this, u"全部选择"_s, u"btnSelectAll"_s);
  btnClearAll = NewButton(this, u"清除选择"_s, u"btnClearAll"_s);
  btnClose = NewButton(this, u"关闭"_s, u"btnClose"_s);
  connect(btnSelectAll, &QPushButton::clicked, this, [this] { SelectAll(); });
  connect(btnClearAll, &QPushButton::clicked, this, [this] { ClearAll(); });
  connect(btnClose, &QPushButton::clicked, this, &QDialog::accept);

  auto *board = new QWidget;
  auto *bl = new QVBoxLayout(board);
  bl->setContentsMargins(0, 0, 0, 0);
  bl->addWidget(plScrb);
  bl->addLayout(ButtonRow({btnSelectAll, btnClearAll}));
  auto *main = new QVBoxLayout(this);
  main->addWidget(lbTopic);
  main->addWidget(stats_support::NewGroup(u"选择查询科目教师组（不选择表示不限）"_s, lvCoursubs));
  main->addWidget(stats_support::NewGroup(u"选择需要检测的时间"_s, board));
  main->addWidget(stats_support::NewGroup(u"查询结果"_s, lvResults), 1);
  auto *close = new QHBoxLayout;
  close->addStretch(1);
  close->addWidget(btnClose);
  main->addLayout(close);
  resize(std::max(560, plScrb->width() + 60), 620);
}

Tfm空课有课教师查询::~Tfm空课有课教师查询() {
  if (FCurrent == this) FCurrent = nullptr;
}

// The flags lie week by week, then day by day. With FD 5 and FN 8, week 1, day 2, period 3 is at
// (1 * 5 + 2) * 8 + 3 = 59. SetMarks uses the same formula.
bool Tfm空课有课教师查询::Marked(int w, int d, int h) const {
  return FWADAHArray_是否检测[static_cast<size_t>((w * FD + d) * FN + h)] != 0;
}

// Keeps the rule that a day-period is in F检测DHours exactly once when at least one of its weeks is
// marked, and absent otherwise. Passes and RecomputeResult depend on it, so marks must not be
// written elsewhere. Weeks beyond the end of v count as unmarked. Repainting and recomputing are
// left to the caller.
void Tfm空课有课教师查询::SetMarks(TDHour *DHour, const std::vector<bool> &v) {
  const TDH dh = DHour->GetDH();
  auto it = std::find(F检测DHours.begin(), F检测DHours.end(), DHour);
  const bool listed = it != F检测DHours.end();
  bool any = false;
  for (int w = 0; w < FW; ++w) {
    const bool m = w < static_cast<int>(v.size()) && v[static_cast<size_t>(w)];
    FWADAHArray_是否检测[static_cast<size_t>((w * FD + dh.d) * FN + dh.h)] = m ? 1 : 0;
    any = any || m;
  }
  if (!listed && any) F检测DHours.push_back(DHour);
  // The iterator is still valid, because the push above happens only when the day-period was not
  // listed.
  if (listed && !any) F检测DHours.erase(it);
}

void Tfm空课有课教师查询::RepaintDHour(int d, int h) {
  if (TPicDHour *cell = FScrb->Cell(d, h)) FScrb->RepaintCell(*cell);
}

// Each week is flipped on its own, so a cell marked for week 0 only becomes one marked for week 1
// only. Day-periods that are not working are skipped, which lets the header handlers pass whole
// rows and columns. The result is not recomputed here, so that a batch of toggles costs one query.
void Tfm空课有课教师查询::ToggleCell(int d, int h) {
  TDHour *dh = TDHour::GetItem(d, h);
  if (!dh->Work()) return;
  std::vector<bool> v(static_cast<size_t>(FW));
  for (int w = 0; w < FW; ++w) v[static_cast<size_t>(w)] = !Marked(w, d, h);
  SetMarks(dh, v);
  RepaintDHour(d, h);
}

void Tfm空课有课教师查询::SetAllWeeks(TDHour *DHour, bool Value) {
  SetMarks(DHour, std::vector<bool>(static_cast<size_t>(FW), Value));
  const TDH dh = DHour->GetDH();
  RepaintDHour(dh.d, dh.h);
}

void Tfm空课有课教师查询::SelectAll() {
  for (int d = 0; d < FD; ++d)
    for (int h = 0; h < FN; ++h) {
      TDHour *dh = TDHour::GetItem(d, h);
      if (!dh->Work()) continue;
      // Only cells with an unmarked week are written, which spares the others a repaint.
      bool every = true;
      for (int w = 0; w < FW; ++w) every = every && Marked(w, d, h);
      if (!every) SetAllWeeks(dh, true);
    }
  RecomputeResult();
}

void Tfm空课有课教师查询::ClearAll() {
  for (int d = 0; d < FD; ++d)
    for (int h = 0; h < FN; ++h) {
      TDHour *dh = TDHour::GetItem(d, h);
      if (!dh->Work()) continue;
      // A cell marked in just one week has to be cleared too, hence any rather than every.
      bool any = false;
      for (int w = 0; w < FW; ++w) any = any || Marked(w, d, h);
      if (any) SetAllWeeks(dh, false);
    }
  RecomputeResult();
}

// The ticked subdivisions are alternatives: one match is enough, and none ticked means no limit.
// The marked times must all hold, so the first week and day-period that disagrees rejects the
// teacher.
bool Tfm空课有课教师查询::Passes(const TTeacher &Teacher) const {
  if (!FRestrictedCourubs.empty() &&
      std::none_of(FRestrictedCourubs.begin(), FRestrictedCourubs.end(),
                   [&](const TCoursub *cs) { return Teacher.FCoursubs_About.Contains(cs); }))
    return false;
  for (const TDHour *dhour : F检测DHours) {
    const TDH dh = dhour->GetDH();
    for (int w = 0; w < FW; ++w) {
      if (!Marked(w, dh.d, dh.h)) continue;
      const TTeacherWDHour *cell = Teacher.FArrayWDHours[w][dh.d][dh.h];
      // A missing cell counts as free. With FQuery空有 false, a teacher busy in one marked week is
      // rejected even if free in all the others.
      const bool busy = cell && cell->Query空有();
      if (busy != FQuery空有) return false;
    }
  }
  return true;
}

// Reads the teachers back from the pointers RecomputeResult stored in the items, in the order
// shown.
std::vector<TTeacher *> Tfm空课有课教师查询::ResultTeachers() const {
  std::vector<TTeacher *> r;
  for (int i = 0; i < lvResults->count(); ++i)
    r.push_back(static_cast<TTeacher *>(lvResults->item(i)->data(Qt::UserRole).value<void *>()));
  return r;
}

void Tfm空课有课教师查询::RecomputeResult() {
  lvResults->clear();
  // With nothing marked every teacher would pass the time test, so the list is left empty instead.
  if (F检测DHours.empty()) return;
  for (TTeacher *t : GInst->FTeachers) {
    if (!Passes(*t)) continue;
    auto *item = new QListWidgetItem(t->Name(), lvResults);
    item->setData(Qt::UserRole, QVariant::fromValue(static_cast<void *>(t)));
  }
}

// With two weeks the cell is split into halves, week 0 on the left and week 1 on the right: at a
// half width of 20, week 1 starts 20 pixels in. A day-period that is not working gets its own
// colour whatever its marks.
void Tfm空课有课教师查询::PaintCell(QPainter &painter, const TScrb &, const TPicDHour &cell) const {
  const bool work = TDHour::GetItem(cell.FD, cell.FH)->Work();
  for (int w = 0; w < FW; ++w) {
    const int color = !work ? 0xC0C0C0 : Marked(w, cell.FD, cell.FH) ? 0x800000 : 0xFFFFFF;
    QRect r = cell.Rect;
    if (FW == 2) r = QRect(cell.Rect.left() + w * XDayWidthDiv2, cell.Rect.top(), XDayWidthDiv2, cell.Rect.height());
    painter.fillRect(r, TColorToQColor(color));
  }
}

void Tfm空课有课教师查询::CellClick(TScrb &, TPicDHour &cell) {
  if (!cell.FReacts) return;
  ToggleCell(cell.FD, cell.FH);
  RecomputeResult();
}

void Tfm空课有课教师查询::CellMenu(TScrb &board, TPicDHour &cell) {
  if (!cell.FReacts) return;
  board.PopupCellMenu(*pm, cell);
}

// The menu actions carry no cell, so the target is the one the board remembers from opening the
// menu; without one nothing happens. The given weeks replace the cell's marks, they are not added
// to them.
void Tfm空课有课教师查询::MenuSet(const std::vector<bool> &v) {
  TPicDHour *cell = FScrb->PopupCell();
  if (!cell) return;
  TDHour *dh = TDHour::GetItem(cell->FD, cell->FH);
  if (!dh->Work()) return;
  SetMarks(dh, v);
  RepaintDHour(cell->FD, cell->FH);
  RecomputeResult();
}

// Every period of the day is inverted separately, so a partly marked day swaps its marked and
// unmarked cells instead of becoming uniform. A second double-click restores the earlier marks.
void Tfm空课有课教师查询::DayHeaderDblClick(TScrb &, int d) {
  for (int h = 0; h < FN; ++h) ToggleCell(d, h);
  RecomputeResult();
}

void Tfm空课有课教师查询::HourHeaderDblClick(TScrb &, int h) {
  for (int d = 0; d < FD; ++d) ToggleCell(d, h);
  RecomputeResult();
}

void ShowFreeBusyTeacherQuery(QWidget *Owner, bool Query空有) {
  Tfm空课有课教师查询 form(Owner, Query空有);
  form.exec();
}
