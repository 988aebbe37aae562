/*
 * Counts the lessons of each teacher within a chosen set of day-periods and shows them in a grid,
 * one run per press of a view button. The chosen periods are held twice, as a flag for each board
 * cell and as a list of TDHour, and after construction this code changes both through ToggleDHour.
 * RunStatistics feeds the lesson links of those periods into a fresh TSTATSTeacher for each
 * teacher, which then appends its rows to the shared table. The mode selects both the accumulator
 * that is filled and the columns that are visible. Ticking a subdivision or a cell therefore
 * leaves the grid as it is until the next run.
 */
#include "output/ui/teacher_stats.h"

#include <QGroupBox>
#include <QGuiApplication>
#include <QScreen>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

#include "common/list_utils.h"
#include "engine/placement/parket.h"
#include "model/ban.h"
#include "model/calendar.h"
#include "model/calendar_products.h"
#include "model/course.h"
#include "model/coursub.h"
#include "model/elem.h"
#include "model/grade.h"
#include "model/inst.h"
#include "model/teacher.h"
#include "output/ui/stats_support.h"
#include "shell/data_grid.h"
#include "shell/mem_table.h"
#include "shell/ui_helpers.h"

using namespace Qt::StringLiterals;

namespace ui教师课时统计 {

namespace {

// Finds the block by linear search and appends a zeroed one when the key is new, so rows later
// come out in the order the keys were first met. The reference is good only until the next append
// to the same vector; callers add to it at once and do not keep it.
template <class K>
PQArray课数 &BlockOf(std::vector<std::pair<K, PQArray课数>> &Blocks, const K &Key) {
  for (auto &b : Blocks)
    if (b.first == Key) return b.second;
  Blocks.emplace_back(Key, PQArray课数{});
  return Blocks.back().second;
}

// Indexed by the lesson kind that LinkKind returns, in the order of PQArray课数. The strings are
// also the field names given to DefineFields, so a change must be made in both places.
const QString KKindFields[4] = {u"正"_s, u"补"_s, u"早"_s, u"晚"_s};

void WriteCounts(TMemTable &Table, int Row, const PQArray课数 &Counts) {
  for (int q = 0; q < 4; ++q) Table.SetCell(Row, KKindFields[q], stats_support::CountText(Counts[static_cast<size_t>(q)]));
}

}  // namespace

// Adds one link to the accumulator of the current mode, weighted by 1 / NUM_W(). With NUM_W() of 2
// a link adds 0.5, so two links of the same kind make 1.0.
void TSTATSTeacher::AddEleanet(const TParketElemWHour &Link) {
  const int q = stats_support::LinkKind(Link);
  const float share = 1.0f / static_cast<float>(CurrentCalen(u"TSTATSTeacher.AddEleanet"_s).NUM_W());
  const TElem *e = Link.FElem;
  switch (FMode) {
    // The share is added once here, however many grades or classes the element has; those only
    // extend the distinct lists, whose sizes are shown later.
    case TSTATSMode::sm总体:
      for (TGrade *g : e->Grades()) AddDistinct(总体_Grades, g);
      AddDistinct(总体_Courses, e->Course());
      for (TBan *b : e->Bans()) AddDistinct(总体_Bans, b);
      总体_QArray课数[static_cast<size_t>(q)] += share;
      break;
    // An element with several grades adds its full share to each of them, so the grade rows may
    // sum to more than the overall count. With NUM_W() of 1, a link spanning two grades gives 1 in
    // both rows but 1 in the overall view.
    case TSTATSMode::sm按年级:
      for (TGrade *g : e->Grades()) BlockOf(按年级_, g)[static_cast<size_t>(q)] += share;
      break;
    case TSTATSMode::sm按科目:
      BlockOf(按科目_, e->Course())[static_cast<size_t>(q)] += share;
      break;
    case TSTATSMode::sm按年级科目:
      for (TGrade *g : e->Grades()) BlockOf(按年级科目_, std::make_pair(g, e->Course()))[static_cast<size_t>(q)] += share;
      break;
    // The key is the element itself, so two elements with the same subject and classes still get
    // separate rows.
    case TSTATSMode::sm按课项:
      BlockOf(按课项_, Link.FElem)[static_cast<size_t>(q)] += share;
      break;
  }
}

// Turns the accumulated counts into table rows. The lambda appends a row with the fields common to
// all modes and returns its index, so that each mode adds just its own columns.
void TSTATSTeacher::AppendMMTable(TMemTable &Table) const {
  auto row = [&](const PQArray课数 &counts) {
    const int r = Table.AppendRow();
    Table.SetCell(r, u"Teacher"_s, Teacher->Name());
    WriteCounts(Table, r, counts);
    return r;
  };
  switch (FMode) {
    // This mode writes its row even when no link was added, so such a teacher appears with zero
    // totals; the other modes write nothing for that teacher.
    case TSTATSMode::sm总体: {
      const int r = row(总体_QArray课数);
      Table.SetCell(r, u"GradeNUM"_s, QString::number(总体_Grades.size()) + u"个年级"_s);
      Table.SetCell(r, u"CourseNUM"_s, QString::number(总体_Courses.size()) + u"门科"_s);
      Table.SetCell(r, u"BanNUM"_s, QString::number(总体_Bans.size()) + u"个班"_s);
      break;
    }
    case TSTATSMode::sm按年级:
      for (const auto &[g, counts] : 按年级_) Table.SetCell(row(counts), u"Grade"_s, g->Name());
      break;
    case TSTATSMode::sm按科目:
      for (const auto &[c, counts] : 按科目_) Table.SetCell(row(counts), u"Course"_s, c->Name());
      break;
    case TSTATSMode::sm按年级科目:
      for (const auto &[gc, counts] : 按年级科目_) {
        const int r = row(counts);
        Table.SetCell(r, u"Grade"_s, gc.first->Name());
        Table.SetCell(r, u"Course"_s, gc.second->Name());
      }
      break;
    case TSTATSMode::sm按课项:
      for (const auto &[e, counts] : 按课项_) {
        const int r = row(counts);
        Table.SetCell(r, u"Course"_s, e->Course()->Name());
        Table.SetCell(r, u"Bans"_s, e->CalcStringOfBanNames());
      }
      break;
  }
}

}  // namespace ui教师课时统计

Tfm教师课时统计 *Tfm教师课时统计::FCurrent = nullptr;

// Builds the window for the calendar current at this moment: FD and FN fix the size of the flag
// array and the layout of the board. The flags are filled before the board is created because
// PaintCell reads them.
Tfm教师课时统计::Tfm教师课时统计(QWidget *Owner) : QDialog(Owner) {
  FCurrent = this;
  setWindowTitle(u"教师课时综合统计"_s);
  const TCalen &c = CurrentCalen(u"Tfm教师课时统计.Create"_s);
  FD = c.NUM_D();
  FN = c.NUM_H();

  lvCoursubs = new QListWidget;
  lvCoursubs->setObjectName(u"lvCoursubs"_s);
  lvCoursubs->setViewMode(QListView::IconMode);
  lvCoursubs->setFlow(QListView::LeftToRight);
  lvCoursubs->setWrapping(true);
  lvCoursubs->setResizeMode(QListView::Adjust);
  lvCoursubs->setMovement(QListView::Static);
  stats_support::FillCoursubList(*lvCoursubs);
  // Connected after the list has been filled, so the filling does not reach this handler.
  // itemChanged also fires for changes other than the tick, hence the search before adding or
  // erasing, which keeps each subdivision in the list at most once.
  connect(lvCoursubs, &QListWidget::itemChanged, this, [this](QListWidgetItem *item) {
    TCoursub *cs = stats_support::CoursubOf(*item);
    auto it = std::find(FRestrictedCourubs.begin(), FRestrictedCourubs.end(), cs);
    const bool ticked = item->checkState() == Qt::Checked;
    if (ticked && it == FRestrictedCourubs.end()) FRestrictedCourubs.push_back(cs);
    if (!ticked && it != FRestrictedCourubs.end()) FRestrictedCourubs.erase(it);
  });

  // All working periods start out chosen. The cell index is d * FN + h, so with FN of 8 the cell d
  // = 2, h = 3 is entry 19.
  FDAHArray_是否检测.assign(static_cast<size_t>(FD * FN), 0);
  for (int d = 0; d < FD; ++d)
    for (int h = 0; h < FN; ++h)
      if (c.ArrayDHours()[d][h]->Work()) {
        FDAHArray_是否检测[static_cast<size_t>(d * FN + h)] = 1;
        F检测DHours.push_back(c.ArrayDHours()[d][h]);
      }

  mmTable = new TMemTable(this);
  // The first string of each entry is the key by which AppendMMTable and SetColumnVisibility
  // address the column.
  mmTable->DefineFields({
      {u"Teacher"_s, u"教师"_s, 80},
      {u"Grade"_s, u"年级"_s, 70},
      {u"GradeNUM"_s, u"年级数"_s, 60},
      {u"Course"_s, u"科目"_s, 70},
      {u"CourseNUM"_s, u"科数"_s, 60},
      {u"Bans"_s, u"班级"_s, 120},
      {u"BanNUM"_s, u"班数"_s, 60},
      {u"正"_s, u"课数|正"_s, 50},
      {u"补"_s, u"课数|补"_s, 50},
      {u"早"_s, u"课数|早"_s, 50},
      {u"晚"_s, u"课数|晚"_s, 50},
  });
  gd = new TDataGrid;
  gd->setObjectName(u"gd"_s);
  gd->SetTable(mmTable);
  // Needs both the grid and its table; it hides the columns that the initial overall mode does not
  // use.
  SetColumnVisibility();

  const TScrbGeometry g = ScrbGeometry(TScrbVariant::CompactStatistics, stats_support::CompactBoardPanel(), FD, FN);
  // An empty calendar has no first column or row to measure, so the sizes then stay 0.
  XDayWidth = FD > 0 ? g.FDALeftWidths[0].Width : 0;
  YHourHeight = FN > 0 ? g.FHATopHeights[0].Height : 0;
  plScrb = new QWidget;
  plScrb->setObjectName(u"plScrb"_s);
  plScrb->setAutoFillBackground(true);
  QPalette pal = plScrb->palette();
  pal.setColor(QPalette::Window, TColorToQColor(0xFBF8F2));
  plScrb->setPalette(pal);
  plScrb->setFixedSize(ScrbPanelSize(TScrbVariant::CompactStatistics, g));
  FScrb = new TScrb(*this, TScrbShape::OfCurrentCalendar(false),
                    stats_support::CompactBoardStyle(TScrbVariant::CompactStatistics, 8, false),
                    stats_support::CompactBoardPanel(), plScrb);
  FScrb->move(0, 0);

  btnSelectAll = NewButton(this, u"全部选择"_s, u"btnSelectAll"_s);
  btnClearAll = NewButton(this, u"清除选择"_s, u"btnClearAll"_s);
  Button1 = NewButton(this, u"总体统计"_s, u"Button1"_s);
  Button2 = NewButton(this, u"分年级统计"_s, u"Button2"_s);
  Button3 = NewButton(this, u"分科目统计"_s, u"Button3"_s);
  Button5 = NewButton(this, u"分年级分科目统计"_s, u"Button5"_s);
  Button4 = NewButton(this, u"分科目分班级统计"_s, u"Button4"_s);
  btnClose = NewButton(this, u"关闭"_s, u"btnClose"_s);
  connect(btnSelectAll, &QPushButton::clicked, this, [this] { SelectAll(); });
  connect(btnClearAll, &QPushButton::clicked, this, [this] { ClearAll(); });
  connect(Button1, &QPushButton::clicked, this, [this] { RunStatistics(TSTATSMode::sm总体); });
  connect(Button2, &QPushButton::clicked, this, [this] { RunStatistics(TSTATSMode::sm按年级); });
  connect(Button3, &QPushButton::clicked, this, [this] { RunStatistics(TSTATSMode::sm按科目); });
  connect(Button5, &QPushButton::clicked, this, [this] { RunStatistics(TSTATSMode::sm按年级科目); });
  connect(Button4, &QPushButton::clicked, this, [this] { RunStatistics(TSTATSMode::sm按课项); });
  connect(btnClose, &QPushButton::clicked, this, &QDialog::accept);

  auto *title = new QLabel(u"教师课时综合统计"_s);
  title->setFont(UIFont(u"黑体"_s, 12, true));
  auto *board = new QWidget;
  auto *bl = new QVBoxLayout(board);
  bl->setContentsMargins(0, 0, 0, 0);
  bl->addWidget(plScrb);
  bl->addLayout(ButtonRow({btnSelectAll, btnClearAll}));
  auto *views = new QHBoxLayout;
  for (QPushButton *b : {Button1, Button2, Button3, Button5, Button4}) views->addWidget(b);
  views->addStretch(1);
  views->addWidget(btnClose);
  auto *main = new QVBoxLayout(this);
  main->addWidget(title);
  main->addWidget(stats_support::NewGroup(u"科目范围（不选择表示不限）"_s, lvCoursubs));
  main->addWidget(stats_support::NewGroup(u"选择需要统计的时间范围"_s, board));
  main->addWidget(stats_support::NewGroup(u"统计结果"_s, gd), 1);
  main->addLayout(views);
  // Tall enough for a school's teachers where the screen allows.
  const QScreen *s = QGuiApplication::primaryScreen();
  // Nine tenths of the available height, held between 720 and 900: 1000 gives 900, while 700 gives
  // 630 and is raised to 720.
  const int tall = s ? s->availableGeometry().height() * 9 / 10 : 720;
  resize(std::max(720, plScrb->width() + 60), std::clamp(tall, 720, 900));
}

// The pointer is cleared only if it still refers to this window, since a window created later
// would have replaced it.
Tfm教师课时统计::~Tfm教师课时统计() {
  if (FCurrent == this) FCurrent = nullptr;
}

// There is no range check, so d must lie in 0..FD-1 and h in 0..FN-1.
bool Tfm教师课时统计::InRange(int d, int h) const { return FDAHArray_是否检测[static_cast<size_t>(d * FN + h)] != 0; }

// Inverts one period and keeps the flag array and the list in step: a flag is set exactly when its
// TDHour is in the list. The erase relies on this, as it does not test whether the search found
// anything. Periods that are not working are ignored, so their flags remain 0. A period chosen
// again goes to the end of the list, which can change the order of the result rows.
void Tfm教师课时统计::ToggleDHour(int d, int h) {
  TDHour *dh = TDHour::GetItem(d, h);
  if (!dh->Work()) return;
  char &flag = FDAHArray_是否检测[static_cast<size_t>(d * FN + h)];
  if (flag) F检测DHours.erase(std::find(F检测DHours.begin(), F检测DHours.end(), dh));
  flag = flag ? 0 : 1;
  if (flag) F检测DHours.push_back(dh);
  // The board may have no cell for this period, in which case there is nothing to repaint.
  if (TPicDHour *cell = FScrb->Cell(d, h)) FScrb->RepaintCell(*cell);
}

// Toggles only the cells that are not yet chosen, because toggling a chosen one would clear it.
// Non-working cells are tried as well, but ToggleDHour leaves them alone.
void Tfm教师课时统计::SelectAll() {
  for (int d = 0; d < FD; ++d)
    for (int h = 0; h < FN; ++h)
      if (!InRange(d, h)) ToggleDHour(d, h);
}

void Tfm教师课时统计::ClearAll() {
  for (int d = 0; d < FD; ++d)
    for (int h = 0; h < FN; ++h)
      if (InRange(d, h)) ToggleDHour(d, h);
}

// Rebuilds the whole table for one mode. The grid does not repaint from before the table is
// cleared until the columns have been adjusted.
void Tfm教师课时统计::RunStatistics(TSTATSMode Mode) {
  using ui教师课时统计::TSTATSTeacher;
  FSTATSMode = Mode;
  gd->setUpdatesEnabled(false);
  mmTable->Clear();
  for (TTeacher *t : GInst->FTeachers) {
    // With subdivisions ticked, a teacher is kept if at least one of them lists him or her; with
    // none ticked, everyone is kept.
    if (!FRestrictedCourubs.empty() &&
        std::none_of(FRestrictedCourubs.begin(), FRestrictedCourubs.end(), [t](const TCoursub *cs) {
          return std::find(cs->Teachers().begin(), cs->Teachers().end(), t) != cs->Teachers().end();
        }))
      continue;
    TSTATSTeacher stats(t, Mode);
    for (const TDHour *dhour : F检测DHours) {
      const TDH dh = dhour->GetDH();
      // A teacher who passed may also teach in subdivisions that are not ticked, so each link is
      // checked again by the subdivision of its own element.
      for (const TParketElemWHour *link : stats_support::TeacherLinks(*t, dh.d, dh.h))
        if (FRestrictedCourubs.empty() || std::find(FRestrictedCourubs.begin(), FRestrictedCourubs.end(),
                                                    link->FElem->Coursub()) != FRestrictedCourubs.end())
          stats.AddEleanet(*link);
    }
    stats.AppendMMTable(*mmTable);
  }
  if (!mmTable->IsEmpty()) gd->SetCurrentRow(0);
  // Reads FSTATSMode, which therefore has to be set before this call.
  SetColumnVisibility();
  gd->setUpdatesEnabled(true);
}

// Shows the columns that the current mode fills and hides the other grouping columns. The teacher
// and the four count columns are not touched and stay visible. The widths are fitted last, once
// the set of visible columns is settled.
void Tfm教师课时统计::SetColumnVisibility() {
  auto show = [this](const QString &field, bool visible) { gd->setColumnHidden(mmTable->FieldIndex(field), !visible); };
  const TSTATSMode m = FSTATSMode;
  show(u"Grade"_s, m == TSTATSMode::sm按年级 || m == TSTATSMode::sm按年级科目);
  show(u"GradeNUM"_s, m == TSTATSMode::sm总体);
  show(u"Course"_s, m == TSTATSMode::sm按科目 || m == TSTATSMode::sm按年级科目 || m == TSTATSMode::sm按课项);
  show(u"CourseNUM"_s, m == TSTATSMode::sm总体);
  show(u"Bans"_s, m == TSTATSMode::sm按课项);
  show(u"BanNUM"_s, m == TSTATSMode::sm总体);
  gd->FitColumns();
}

void Tfm教师课时统计::PaintCell(QPainter &painter, const TScrb &, const TPicDHour &cell) const {
  const bool work = TDHour::GetItem(cell.FD, cell.FH)->Work();
  const int color = !work ? 0xC0C0C0 : InRange(cell.FD, cell.FH) ? 0x800000 : 0xFFFFFF;
  painter.fillRect(cell.Rect, TColorToQColor(color));
}

void Tfm教师课时统计::CellClick(TScrb &, TPicDHour &cell) {
  if (cell.FReacts) ToggleDHour(cell.FD, cell.FH);
}

// Inverts each period of the day separately instead of setting them alike: if periods 0 and 1 of
// four working ones were chosen, 2 and 3 are chosen afterwards.
void Tfm教师课时统计::DayHeaderDblClick(TScrb &, int d) {
  for (int h = 0; h < FN; ++h) ToggleDHour(d, h);
}

void Tfm教师课时统计::HourHeaderDblClick(TScrb &, int h) {
  for (int d = 0; d < FD; ++d) ToggleDHour(d, h);
}

// Blocks until the window is closed; the window lives on the stack, so its choices and results are
// gone afterwards.
void ShowTeacherLessonStats(QWidget *Owner) {
  Tfm教师课时统计 form(Owner);
  form.exec();
}
