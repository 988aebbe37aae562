/*
 * Builds the form's toolbar and split panels, creates and frees the timetable charts inside them,
 * and passes toolbar clicks to the tab or to the current chart. Charts are held as TStudioChart
 * pointers, and a flag for each view records that it was asked for, so a panel whose chart is
 * absent can show a notice instead. Layout figures are recalculated before the charts that depend
 * on them are built. Commands that change locks or highlights compare a text snapshot from before
 * and after and record an undo operation only when the two differ.
 */
#include "workspace/studio_form.h"

#include <QAction>
#include <QActionGroup>
#include <QCheckBox>
#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QSplitter>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include <nlohmann/json.hpp>

#include "engine/cells/ban_cells.h"
#include "engine/cells/teacher_cells.h"
#include "engine/placement/parket.h"
#include "model/calendar.h"
#include "model/calendar_products.h"
#include "model/inst.h"
#include "shell/main_form.h"
#include "workspace/highlight_dialog.h"
#include "workspace/individual_chart.h"
#include "workspace/master_view.h"
#include "workspace/pickers.h"
#include "workspace/side_area.h"
#include "workspace/studio_chart.h"
#include "workspace/studio_monitor.h"
#include "workspace/studio_tab.h"
#include "workspace/tray.h"

using namespace Qt::StringLiterals;

// Set by the constructor; the destructor resets it only when it still points to the dying form, so
// a form created later keeps its place.
TStudioForm *GStudioForm = nullptr;

// Compares course pointers, not contents, and stops at the first one shared; with no dragged
// courses the answer is false.
bool TDragingInfo::CheckElletCoursesOverlapWith(const std::vector<TCourse *> &Courses) const {
  for (const std::vector<TCourse *> &cs : TheElletCourses)
    for (TCourse *c : cs)
      if (std::find(Courses.begin(), Courses.end(), c) != Courses.end()) return true;
  return false;
}

// Dim alone decides the cast, so it must match the real type behind Ellet. An early return leaves
// the former values in place, and SourceKind and PicObj are not touched here at all.
void TDragingInfo::SetEllet(TViewDim Dim, void *Ellet) {
  if (!Ellet || (Dim != TDim::班 && Dim != TDim::师)) return;
  TheElletObj = Ellet;
  if (Dim == TDim::班) {
    auto *b = static_cast<TParketBanHour *>(Ellet);
    Hur = b->FBell->FHour->Index;
    TheParket = b->FParket;
    BTObj = b->Ban();
    // A class link yields one course list, wrapped here as the single inner list; the teacher
    // branch assigns its list of lists directly.
    TheElletCourses = {b->CalcPicCourses()};
  } else {
    auto *t = static_cast<TParketTeacherHour *>(Ellet);
    Hur = t->FTell->FHour->Index;
    TheParket = t->FParket;
    BTObj = t->Teacher();
    TheElletCourses = t->CalcPicCourses();
  }
}

namespace studio_form {
// Appends the button to the end of the bar, so the order of the calls is the order on screen.
QToolButton *ToolButton(QToolBar *bar, const QString &name, const QString &text, const QString &hint = {}) {
  auto *b = new QToolButton(bar);
  b->setObjectName(name);
  b->setText(text);
  b->setToolTip(hint);
  b->setAutoRaise(true);
  bar->addWidget(b);
  return b;
}

// The panel must already have a layout, because the label is added through it.
QLabel *Notice(QFrame *panel, const QString &text) {
  auto *lb = new QLabel(text, panel);
  lb->setAlignment(Qt::AlignCenter);
  lb->setStyleSheet(u"color: #606060;"_s);
  panel->layout()->addWidget(lb);
  return lb;
}

// A chart is laid out on the calendar's days and periods: without one there is nothing
// to show, and the user is told what to set up.
QString NoCalendar(const QString &view) {
  return u"当前任务还没有日历，无法显示%1；请先在“新建排课任务”中设置日历（排课周期和每天的节次）。"_s.arg(view);
}
}  // namespace studio_form

// The toolbar comes first because BuildPanels places its frame in the form's layout, and the
// panels come before the first layout calculation, which reads the size of the timetable panel.
TStudioForm::TStudioForm(TStudioTab *Tab) : QWidget(Tab), FTab(Tab) {
  setObjectName(u"StudioForm"_s);
  GStudioForm = this;
  setMinimumSize(650, 400);
  const TCalen *calen = GInst ? GInst->FCalen : nullptr;
  F分表DALeftWidths.assign(calen ? calen->NUM_D() : 0, {});
  F分表HATopHeights.assign(calen ? calen->NUM_H() : 0, {});
  BuildToolbar();
  BuildPanels();

  // 2
  FAct隐藏公休日->setVisible(calen && calen->Get全息日数() > 0);
  // Checked means rest days are hidden, stored as -1. The handler listens to clicked, which
  // setChecked does not emit, so setting the box from code never starts a toggle.
  ck隐藏公休日->setChecked(FTab->公休日显隐dr == -1);
  connect(ck隐藏公休日, &QCheckBox::clicked, this, [this] { Toggle隐藏公休日(); });
  // 3
  for (QAction *a : mi辅助小表显示) a->setChecked(a->data().toInt() == FTab->辅助小表显示栏数);
  Update辅助小表Caption();
  // 4
  connect(btnBack, &QToolButton::clicked, this, [this] { FTab->doOnBtnBackClick(); });
  connect(BtnForward, &QToolButton::clicked, this, [this] { FTab->doOnBtnForwardClick(); });
  // 5
  FDragingInfo.Clear();
  Calc分表DayColumns();
  Calc分表PeriodRows();
}

// The charts clear their fields in this form when freed, so they are deleted here while those
// fields still exist; the QWidget destructor, which deletes remaining children, runs only after
// the members are gone.
TStudioForm::~TStudioForm() {
  delete F监察form;
  F监察form = nullptr;
  Free总表();
  Free分表();
  Free候表();
  if (GStudioForm == this) GStudioForm = nullptr;
}

void TStudioForm::BuildToolbar() {
  RzPanel1 = new QFrame(this);
  RzPanel1->setObjectName(u"RzPanel1"_s);
  auto *bar = new QHBoxLayout(RzPanel1);
  bar->setContentsMargins(0, 0, 0, 0);
  bar->setSpacing(0);
  RzToolbar1 = new QToolBar(RzPanel1);
  RzToolbar1->setObjectName(u"RzToolbar1"_s);
  RzToolbar1->setIconSize(QSize(16, 16));
  bar->addWidget(RzToolbar1, 1);

  using studio_form::ToolButton;
  btnBack = ToolButton(RzToolbar1, u"btnBack"_s, u"后退"_s, u"后退/撤销操作"_s);
  BtnForward = ToolButton(RzToolbar1, u"BtnForward"_s, u"前进"_s, u"前进/重做操作"_s);
  btnBack->setArrowType(Qt::LeftArrow);
  BtnForward->setArrowType(Qt::RightArrow);
  btnBack->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
  BtnForward->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
  RzToolbar1->addSeparator();

  Btn表式 = ToolButton(RzToolbar1, u"Btn表式"_s, u"总课表(简)"_s);
  pm表式 = new QMenu(Btn表式);
  pm表式->setObjectName(u"pm表式"_s);
  // An action group is exclusive by default, so checking one entry unchecks the other two.
  auto *group = new QActionGroup(pm表式);
  mi总简 = pm表式->addAction(u"总课表(简)"_s);
  mi总详 = pm表式->addAction(u"总课表(详)"_s);
  mi分详 = pm表式->addAction(u"分课表"_s);
  for (QAction *a : {mi总简, mi总详, mi分详}) {
    a->setCheckable(true);
    group->addAction(a);
  }
  Btn表式->setMenu(pm表式);
  Btn表式->setPopupMode(QToolButton::InstantPopup);
  // triggered is not emitted by setChecked, so UpdateViewKindControls can move the check mark
  // without starting another view change.
  connect(mi总简, &QAction::triggered, this, [this] { ViewKindPicked(TViewKind::总简); });
  connect(mi总详, &QAction::triggered, this, [this] { ViewKindPicked(TViewKind::总详); });
  connect(mi分详, &QAction::triggered, this, [this] { ViewKindPicked(TViewKind::分详); });

  btnLeft = ToolButton(RzToolbar1, u"btnLeft"_s, QString(), u"上一个"_s);
  btnLeft->setArrowType(Qt::LeftArrow);
  btn分表Mast = ToolButton(RzToolbar1, u"btn分表Mast"_s, QString(), u"点击切换到其它分课表"_s);
  btnRight = ToolButton(RzToolbar1, u"btnRight"_s, QString(), u"下一个"_s);
  btnRight->setArrowType(Qt::RightArrow);
  connect(btnLeft, &QToolButton::clicked, this, [this] { StepObject(-1); });
  connect(btnRight, &QToolButton::clicked, this, [this] { StepObject(1); });
  connect(btn分表Mast, &QToolButton::clicked, this, [this] { PickMastObject(); });
  RzToolbar1->addSeparator();

  btnSelectAll = ToolButton(RzToolbar1, u"btnSelectAll"_s, u"选择所有"_s);
  BtnSelectNone = ToolButton(RzToolbar1, u"BtnSelectNone"_s, u"清空选择"_s);
  BtnLock = ToolButton(RzToolbar1, u"BtnLock"_s, u"锁定"_s);
  BtnLockAll = ToolButton(RzToolbar1, u"BtnLockAll"_s, u"全部锁定"_s);
  BtnUnLock = ToolButton(RzToolbar1, u"BtnUnLock"_s, u"解锁"_s);
  BtnUnLockAll = ToolButton(RzToolbar1, u"BtnUnLockAll"_s, u"全部解锁"_s);
  connect(btnSelectAll, &QToolButton::clicked, this, [this] { SelectAllOrNone(true); });
  connect(BtnSelectNone, &QToolButton::clicked, this, [this] { SelectAllOrNone(false); });
  // The first argument chooses lock or unlock; the second selects all cells beforehand.
  connect(BtnLock, &QToolButton::clicked, this, [this] { LockOrUnlock(true, false); });
  connect(BtnLockAll, &QToolButton::clicked, this, [this] { LockOrUnlock(true, true); });
  connect(BtnUnLock, &QToolButton::clicked, this, [this] { LockOrUnlock(false, false); });
  connect(BtnUnLockAll, &QToolButton::clicked, this, [this] { LockOrUnlock(false, true); });
  RzToolbar1->addSeparator();

  BtnHLC = ToolButton(RzToolbar1, u"BtnHLC"_s, u"突显.."_s, u"需要突出显示的相关项目内容"_s);
  connect(BtnHLC, &QToolButton::clicked, this, [this] { EditHighlights(); });
  ck隐藏公休日 = new QCheckBox(u"隐藏公休日"_s, RzToolbar1);
  ck隐藏公休日->setObjectName(u"ck隐藏公休日"_s);
  FAct隐藏公休日 = RzToolbar1->addWidget(ck隐藏公休日);

  btn辅助小表显示 = ToolButton(RzToolbar1, u"btn辅助小表显示"_s, QString());
  pm辅助小表显示 = new QMenu(btn辅助小表显示);
  pm辅助小表显示->setObjectName(u"pm辅助小表显示"_s);
  auto *sideGroup = new QActionGroup(pm辅助小表显示);
  // The tag is both the column count and the action's data, which is later compared with the tab's
  // setting to place the check mark: 0 shows no side timetables, 3 shows three columns.
  for (int tag = 0; tag <= 5; ++tag) {
    QAction *a = pm辅助小表显示->addAction(tag == 0 ? u"不显示"_s : u"显示%1栏"_s.arg(tag));
    a->setCheckable(true);
    a->setData(tag);
    sideGroup->addAction(a);
    mi辅助小表显示.push_back(a);
    connect(a, &QAction::triggered, this, [this, tag] { Pick辅助小表显示(tag); });
  }
  btn辅助小表显示->setMenu(pm辅助小表显示);
  btn辅助小表显示->setPopupMode(QToolButton::InstantPopup);
  // A toolbar's widget is shown and hidden through its action.
  FAct辅助小表显示 = RzToolbar1->actions().last();

  // Placed beside the toolbar rather than in it; the toolbar's stretch of 1 takes the spare width
  // and keeps this button at the right edge.
  btnCloseTab = new QToolButton(RzPanel1);
  btnCloseTab->setObjectName(u"btnCloseTab"_s);
  btnCloseTab->setText(u"×"_s);
  btnCloseTab->setToolTip(u"关闭当前任务"_s);
  btnCloseTab->setAutoRaise(true);
  bar->addWidget(btnCloseTab);
  connect(btnCloseTab, &QToolButton::clicked, this, [this] {
    if (FTab->MainForm()) FTab->MainForm()->CloseActiveTab();
  });

  pm分表 = new QMenu(this);
  pm总表 = new QMenu(this);
  pm总表XDay = new QMenu(this);
  pm总表XDHour = new QMenu(this);
  pm总表Y = new QMenu(this);
  pm候表 = new QMenu(this);
  pm候表->setObjectName(u"pm候表"_s);
  mi候表视图刷新 = pm候表->addAction(u"视图刷新"_s);
  connect(mi候表视图刷新, &QAction::triggered, this, [this] {
    if (!F候表Scrb) return;
    F候表Scrb->图表销毁();
    F候表Scrb->图表构建();
  });
}

// Nests two splitters: the outer one divides centre and side panel, the inner one divides
// timetable and tray within the centre.
void TStudioForm::BuildPanels() {
  auto *lay = new QVBoxLayout(this);
  lay->setContentsMargins(0, 0, 0, 0);
  lay->setSpacing(0);
  lay->addWidget(RzPanel1);

  RzSizePanel1 = new QSplitter(Qt::Horizontal, this);
  RzSizePanel1->setObjectName(u"RzSizePanel1"_s);
  RzSizePanel1->setOpaqueResize(true);
  RzSizePanel2 = new QSplitter(Qt::Vertical, RzSizePanel1);
  RzSizePanel2->setObjectName(u"RzSizePanel2"_s);
  RzSizePanel2->setOpaqueResize(true);
  pl课表 = new QFrame(RzSizePanel2);
  pl课表->setObjectName(u"pl课表"_s);
  pl课表->setToolTip(u"双击切换总简/总详/分表"_s);
  pl课表->setLayout(new QVBoxLayout);
  pl课表->layout()->setContentsMargins(0, 0, 0, 0);
  // Sends the panel's double clicks and resizes through eventFilter.
  pl课表->installEventFilter(this);
  pl候表 = new QFrame(RzSizePanel2);
  pl候表->setObjectName(u"pl候表"_s);
  pl候表->setLayout(new QVBoxLayout);
  pl候表->layout()->setContentsMargins(0, 0, 0, 0);
  RzSizePanel2->addWidget(pl课表);
  RzSizePanel2->addWidget(pl候表);
  // With factors 1 and 0, extra height goes to the timetable while the tray keeps its size; the
  // outer splitter treats the side panel's width the same way.
  RzSizePanel2->setStretchFactor(0, 1);
  RzSizePanel2->setStretchFactor(1, 0);
  RzSizePanel2->setSizes({400, 112});
  plReport = new QFrame(RzSizePanel1);
  plReport->setObjectName(u"plReport"_s);
  plReport->setMaximumWidth(400);
  RzSizePanel1->addWidget(RzSizePanel2);
  RzSizePanel1->addWidget(plReport);
  RzSizePanel1->setStretchFactor(0, 1);
  RzSizePanel1->setStretchFactor(1, 0);
  RzSizePanel1->setSizes({600, 197});
  lay->addWidget(RzSizePanel1, 1);

  lb课表Notice = studio_form::Notice(pl课表, QString());
  lb课表Notice->setObjectName(u"lb课表Notice"_s);
  lb候表Notice = studio_form::Notice(pl候表, studio_form::NoCalendar(u"未排课程列表"_s));
  lb候表Notice->setObjectName(u"lb候表Notice"_s);
  lb课表Notice->hide();
  lb候表Notice->hide();
}

// Reads the action's own flag, so the control counts as shown even while the form itself is not on
// screen.
bool TStudioForm::Is隐藏公休日Shown() const { return FAct隐藏公休日 && FAct隐藏公休日->isVisible(); }
bool TStudioForm::Is辅助小表显示Shown() const { return FAct辅助小表显示 && FAct辅助小表显示->isVisible(); }

// Only the brief master view gets the small size; every other view kind, the individual one
// included, gets the detailed figures.
int TStudioForm::总表PH() const { return FTab->SVI.ViewKind == TViewKind::总简 ? 20 : 40; }
int TStudioForm::总表PW() const { return FTab->SVI.ViewKind == TViewKind::总简 ? 20 : 60; }
// Must stay half of 总表PW.
int TStudioForm::总表PWDiv2() const { return FTab->SVI.ViewKind == TViewKind::总简 ? 10 : 30; }

int TStudioForm::Get_BrCount() const {
  if (!GInst) return 30;
  // For example, 12 classes, 45 teachers and 8 venues give 45, while 12, 20 and 8 give 30. The
  // typed size_t{30} is needed because std::max wants all list items of one type.
  const size_t n = std::max({GInst->FBans.size(), GInst->FTeachers.size(), GInst->FReses.size(), size_t{30}});
  return static_cast<int>(n);
}

// Outside the individual view the object buttons are only disabled, while the side timetable
// button disappears altogether.
void TStudioForm::UpdateViewKindControls() {
  const TViewKind vk = FTab->SVI.ViewKind;
  const bool individual = vk == TViewKind::分详;
  Btn表式->setText(vk == TViewKind::总简 ? u"总课表(简)"_s : vk == TViewKind::总详 ? u"总课表(详)"_s : u"分课表"_s);
  (vk == TViewKind::总简 ? mi总简 : vk == TViewKind::总详 ? mi总详 : mi分详)->setChecked(true);
  btnLeft->setEnabled(individual);
  btn分表Mast->setEnabled(individual);
  btnRight->setEnabled(individual);
  btn分表Mast->setToolTip(individual ? u"点击切换到其它分课表"_s : QString());
  FAct辅助小表显示->setVisible(individual);
}

void TStudioForm::Update分表MastCaption() { btn分表Mast->setText(FTab->SVI.GetViewDIMObjName()); }

// Locking is offered only while the view's dimension is classes.
void TStudioForm::UpdateLockButtons() {
  const bool bans = FTab->SVI.ViewDIM == TDim::班;
  for (QToolButton *b : {BtnLock, BtnUnLock, BtnLockAll, BtnUnLockAll}) b->setEnabled(bans);
}

void TStudioForm::Update辅助小表Caption() {
  const int n = FTab->辅助小表显示栏数;
  btn辅助小表显示->setText(n == 0 ? u"右侧关联小表不显示"_s : u"右侧关联小表显示%1栏"_s.arg(n));
}

// Depends on the panel's width, the tab's side area width and its visible days, so it has to run
// again after any of them changes and before the individual charts are rebuilt. Without a calendar
// the day count passed is 0.
void TStudioForm::Calc分表DayColumns() {
  const int days = GInst && GInst->FCalen ? GInst->FCalen->NUM_D() : 0;
  F分表DALeftWidths = CalcDayColumns(pl课表->width(), FTab->分表辅助区宽度, FTab->VisibleDayArray, days);
}

void TStudioForm::Calc分表PeriodRows() {
  const int periods = GInst && GInst->FCalen ? GInst->FCalen->NUM_H() : 0;
  F分表HATopHeights = CalcPeriodRows(pl课表->height(), periods);
}

// A double click is consumed here, while a resize is handled and then passed on so that the panel
// still processes it.
bool TStudioForm::eventFilter(QObject *watched, QEvent *event) {
  if (watched == pl课表) {
    if (event->type() == QEvent::MouseButtonDblClick) {
      FTab->表式轮转();
      return true;
    }
    if (event->type() == QEvent::Resize) {
      // New columns and rows must be ready before the charts below are rebuilt.
      Calc分表DayColumns();
      Calc分表PeriodRows();
      if (F分表Scrb) {
        // All three are torn down before any is built again, so old and new layouts never stand
        // side by side. The side area is not rebuilt here but told through PanelResized.
        for (TStudioChart *c : {F分表ScrbX, F分表ScrbY, F分表Scrb})
          if (c) c->图表销毁();
        for (TStudioChart *c : {F分表ScrbX, F分表ScrbY, F分表Scrb})
          if (c) c->图表构建();
        if (F分表ScrbAssist) F分表ScrbAssist->PanelResized();
      }
      for (TStudioChart *c : {F总表ScrbX, F总表ScrbY, F总表Scrb})
        if (c) c->PanelResized();
    }
  }
  return QWidget::eventFilter(watched, event);
}

// Charts. A panel whose chart cannot be built (a task without calendar) shows its
// notice.

void TStudioForm::ShowChartNotices() {
  // The master and individual views share one label, with the master view checked first. A view
  // that was never asked for, or was freed, has its flag off and so brings up no notice.
  if (F总表Shown && !F总表Scrb) {
    lb课表Notice->setText(studio_form::NoCalendar(u"总课表"_s));
    lb课表Notice->show();
  } else if (F分表Shown && !F分表Scrb) {
    lb课表Notice->setText(studio_form::NoCalendar(u"分课表"_s));
    lb课表Notice->show();
  } else {
    lb课表Notice->hide();
  }
  lb候表Notice->setVisible(F候表Shown && !F候表Scrb);
}

// The flag is set even when no chart can be built, which is what makes the notice appear.
void TStudioForm::Create总表() {
  F总表Shown = true;
  // An existing chart is kept, so a repeated call builds nothing twice.
  if (!F总表Scrb && GInst && GInst->FCalen) {
    auto *x = new 总表::TScrbX(this);
    auto *y = new 总表::TScrbY(this);
    // The result is not stored: this code relies on the constructors to enter the controls in the
    // form's fields.
    new 总表::TScrb(this);
    x->show();
    y->show();
  }
  ShowChartNotices();
}

// Frees in the reverse order of creation. Deleting a null pointer does nothing, so this also works
// for a view that was never built; the flag goes off first so that no notice is shown for the
// freed chart.
void TStudioForm::Free总表() {
  F总表Shown = false;
  // Each control clears its own field when freed.
  delete F总表Scrb;
  delete F总表ScrbY;
  delete F总表ScrbX;
  if (lb课表Notice) ShowChartNotices();
}

void TStudioForm::Create分表() {
  F分表Shown = true;
  // The panel may have changed since the last calculation, so columns and rows are refreshed
  // before the charts are built.
  Calc分表DayColumns();
  Calc分表PeriodRows();
  if (!F分表Scrb && GInst && GInst->FCalen) {
    new 分表::TScrbX(this);
    new 分表::TScrbY(this);
    new 分表::TScrb(this);
    new 分表::TScrbAssist(this);
  }
  ShowChartNotices();
}

// The side area, created last, goes first, followed by the chart and then its headers.
void TStudioForm::Free分表() {
  F分表Shown = false;
  // Each control clears its own field when freed.
  delete F分表ScrbAssist;
  delete F分表Scrb;
  delete F分表ScrbY;
  delete F分表ScrbX;
  if (lb课表Notice) ShowChartNotices();
}

// Unlike the other two, the tray has no header controls, so a single object makes up the whole
// view.
void TStudioForm::Create候表() {
  F候表Shown = true;
  if (!F候表Scrb && GInst && GInst->FCalen) new 候表::TScrb(this);
  ShowChartNotices();
}

void TStudioForm::Free候表() {
  F候表Shown = false;
  delete F候表Scrb;  // clears the field
  if (lb候表Notice) ShowChartNotices();
}

// Null when the chart of the current view has not been built, so callers must check the result.
TStudioChart *TStudioForm::CurrentChart() const {
  return FTab->SVI.ViewKind == TViewKind::分详 ? F分表Scrb : F总表Scrb;
}

// Commands.

void TStudioForm::ViewKindPicked(TViewKind vk) {
  TSchViewInfo &svi = FTab->SVI;
  if (vk == svi.ViewKind) return;
  // The object now viewed is carried over only into the individual view; the master views get an
  // empty one.
  FTab->课表视图Go(vk, svi.ViewDIM, vk == TViewKind::分详 ? svi.GetViewDIMObj() : TCBTRObj());
}

void TStudioForm::PickMastObject() {
  const TSchViewInfo &svi = FTab->SVI;
  QString topic;
  TFormKind kind = TFormKind::fk班个;
  switch (svi.ViewDIM) {
  case TDim::班: topic = u"请选择目标班级"_s; kind = TFormKind::fk班个; break;
  case TDim::师: topic = u"请选择目标教师"_s; kind = TFormKind::fk师个; break;
  case TDim::资: topic = u"请选择目标场地"_s; kind = TFormKind::fk资个; break;
  default: return;
  }
  // The object already on display is left out of the choices, so a pick always leads to a
  // different one.
  std::vector<TCBTRObj> excluded;
  const TCBTRObj current = svi.GetViewDIMObj();
  if (!CBTRIsNil(current)) excluded.push_back(current);
  TCBTRObj picked;
  if (!CBTRSelectOne(this, topic, svi.ViewDIM, kind, TCBTRObj(), excluded, picked)) return;
  FTab->课表视图Go(svi.ViewKind, svi.ViewDIM, picked);
  // The view change may leave another form current. The test compares pointers only and reads no
  // member of this form.
  if (GStudioForm == this) Update分表MastCaption();
}

// Moves one place without wrapping round. With 5 objects, index 2 goes to 1 or 3, and index 4 with
// dr 1 stays where it is. When nothing is selected (-1), either direction goes to the first
// object, or nowhere if the list is empty.
void TStudioForm::StepObject(int dr) {
  const TSchViewInfo &svi = FTab->SVI;
  const int count = static_cast<int>(svi.GetViewDIMObjs().size());
  const int index = svi.GetViewDIMObjIndex();
  int target = -1;
  if (index == -1) target = count > 0 ? 0 : -1;
  else if (dr < 0 && index > 0) target = index - 1;
  else if (dr > 0 && index < count - 1) target = index + 1;
  if (target < 0) return;
  FTab->课表视图Go(svi.ViewKind, svi.ViewDIM, TSchViewInfo::ObjAtIndex(svi.ViewDIM, target));
  Update分表MastCaption();
}

void TStudioForm::SelectAllOrNone(bool all) {
  if (TStudioChart *c = CurrentChart()) all ? c->SelectAll() : c->SelectNone();
}

// With all set, every cell is selected first and the selection is not restored afterwards.
void TStudioForm::LockOrUnlock(bool lock, bool all) {
  TStudioChart *c = CurrentChart();
  if (!c || !GInst) return;
  if (all) c->SelectAll();
  // The lock state is taken as JSON text before and after the change; the same two texts are
  // stored in the undo operation.
  const QString before = QString::fromStdString(GInst->WriteToJosn_锁定信息().dump());
  lock ? c->SelectionFix() : c->SelectionUnFix();
  const QString after = QString::fromStdString(GInst->WriteToJosn_锁定信息().dump());
  // Nothing was really changed, for instance when the selected cells were already locked, so no
  // empty undo step is added.
  if (before == after) return;
  if (lock) FTab->OpGuider().MakeAfterNewOperation(TTaskOPKind::tozo锁定, TTaskOPChange_锁定{{before, after}});
  else FTab->OpGuider().MakeAfterNewOperation(TTaskOPKind::tozo解锁, TTaskOPChange_解锁{{before, after}});
}

void TStudioForm::Toggle隐藏公休日() {
  TStudioTab *tab = FTab;
  // 1 becomes -1 and any other value becomes 1.
  tab->公休日显隐dr = tab->公休日显隐dr == 1 ? -1 : 1;
  const bool individual = tab->SVI.ViewKind == TViewKind::分详;
  // The charts built on the old days go before the day data changes, and new ones are created only
  // after it.
  individual ? Free分表() : Free总表();
  tab->do日码数据();
  // Needed for the master view too, since Create总表 does not refresh the individual view's columns.
  Calc分表DayColumns();
  individual ? Create分表() : Create总表();
  // Qt has already flipped the box on the click; this sets it to match the stored value.
  ck隐藏公休日->setChecked(tab->公休日显隐dr == -1);
}

// The individual charts are freed before the column count changes and are built again only if that
// view is the current one.
void TStudioForm::Pick辅助小表显示(int tag) {
  TStudioTab *tab = FTab;
  if (tag == tab->辅助小表显示栏数) return;
  Free分表();
  tab->辅助小表显示栏数 = tag;
  // Must come before Calc分表DayColumns, which reads the tab's side area width.
  tab->Get分表辅助区宽度();
  for (QAction *a : mi辅助小表显示) a->setChecked(a->data().toInt() == tag);
  Update辅助小表Caption();
  Calc分表DayColumns();
  if (tab->SVI.ViewKind == TViewKind::分详) Create分表();
}

// Closing the dialog without a change leaves the two texts equal, so there is neither an undo step
// nor a repaint.
void TStudioForm::EditHighlights() {
  const QString before = GInst->FHLC.WriteToJostring();
  ShowHighlightSettings(this);
  const QString after = GInst->FHLC.WriteToJostring();
  if (before == after) return;
  FTab->OpGuider().MakeAfterNewOperation(TTaskOPKind::tozo突显调整, TTaskOPChange_突显调整{{before, after}});
  FTab->RepaintViews();
}
