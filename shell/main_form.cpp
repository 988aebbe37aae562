#include "shell/main_form.h"

#include <QLabel>
#include <QStackedWidget>
#include <QStyle>
#include <QTabBar>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>
#include <QToolTip>

#include "model/inst.h"
#include "shell/client_globals.h"
#include "shell/task_guards.h"
#include "workspace/pickers.h"
#include "workspace/studio_form.h"
#include "workspace/studio_tab.h"

using namespace Qt::StringLiterals;

TMainForm *GMainForm = nullptr;

TMainForm::TMainForm(QWidget *Parent) : QMainWindow(Parent) {
  GMainForm = this;
  setObjectName(u"MainForm"_s);
  setWindowTitle(GAppName);
  setMinimumSize(800, 600);

  tbMain = addToolBar(u"课表"_s);
  tbMain->setObjectName(u"tbMain"_s);
  tbMain->setMovable(false);
  const QString captions[] = {QString(), u"班级课表"_s, u"教师课表"_s, u"场地课表"_s};
  for (int d = 1; d <= 3; ++d) {
    auto *b = new QToolButton(tbMain);
    b->setObjectName(u"btnDIM%1"_s.arg(d));
    b->setText(captions[d]);
    b->setCheckable(true);
    b->setAutoRaise(true);
    tbMain->addWidget(b);
    FDimBtns[static_cast<size_t>(d)] = b;
    const TDim dim = static_cast<TDim>(d);
    connect(b, &QToolButton::clicked, this, [this, dim] { btnDIMClick(dim); });
  }

  plBody = new QStackedWidget(this);
  lbNotice = new QLabel(u"欢迎使用。请新建或打开一个排课任务。"_s, plBody);
  lbNotice->setObjectName(u"wb"_s);
  lbNotice->setAlignment(Qt::AlignCenter);
  pg = new QTabWidget(plBody);
  pg->setObjectName(u"pg"_s);
  pg->setMovable(true);
  plBody->addWidget(lbNotice);
  plBody->addWidget(pg);
  plBody->setCurrentWidget(lbNotice);
  setCentralWidget(plBody);
  pg->setTabsClosable(true);
  connect(pg, &QTabWidget::tabCloseRequested, this, [this](int i) {
    if (auto *tab = dynamic_cast<TStudioTab *>(pg->widget(i))) TryCloseStudioTab(tab);
  });
  BuildCommands();
  connect(pg, &QTabWidget::currentChanged, this, [this](int i) {
    pgChanging(i);
    pgChange();
  });
}

TMainForm::~TMainForm() {
  FClosingTabs = true;
  while (pg->count() > 0) {
    QWidget *w = pg->widget(pg->count() - 1);
    pg->removeTab(pg->count() - 1);
    delete w;
  }
  if (GMainForm == this) GMainForm = nullptr;
}

void TMainForm::DoAfterUserLogin() {
  if (GClientUser.自动加载最近任务) OpenLatestInst();
}

void TMainForm::AddStudioTab(TStudioTab *Tab) {
  const QSignalBlocker block(pg);  // the tab is made current by its constructor
  const int i = pg->addTab(Tab, QString());
  pg->setCurrentIndex(i);
  UpdateTabLook(Tab);
  PressDimButton(Tab->SVI.ViewDIM);
  if (pg->count() == 1) plBody->setCurrentWidget(pg);
}

void TMainForm::UpdateTabLook(TStudioTab *Tab) {
  const int i = pg->indexOf(Tab);
  if (i < 0) return;
  pg->setTabText(i, Tab->Inst()->Caption(GClientUser.存储位置));
  QIcon icon;
  switch (Tab->GetTabImageIndex()) {
  case 0: icon = style()->standardIcon(QStyle::SP_MediaPause); break;
  case 1: icon = style()->standardIcon(QStyle::SP_MediaPlay); break;
  default: break;
  }
  pg->setTabIcon(i, icon);
}

void TMainForm::pgChanging(int NewIndex) {
  if (FClosingTabs) return;
  auto *tab = dynamic_cast<TStudioTab *>(pg->widget(NewIndex));
  GStudioTab = tab;
  SetActiveStudioHooks(tab);
  GInst = tab ? tab->Inst() : nullptr;
  GStudioForm = tab ? tab->StudioForm() : nullptr;
  if (tab) PressDimButton(tab->SVI.ViewDIM);
}

void TMainForm::pgChange() {
  if (pg->count() == 0) plBody->setCurrentWidget(lbNotice);
  // Arranging is offered whenever a task is current.
  if (FAutoZoButton) FAutoZoButton->setEnabled(pg->count() > 0);
}

void TMainForm::CloseActiveTab() {
  if (auto *tab = dynamic_cast<TStudioTab *>(pg->currentWidget())) CloseStudioTab(tab);
}

void TMainForm::CloseStudioTab(TStudioTab *Tab) {
  const int i = pg->indexOf(Tab);
  if (i < 0) return;
  const TDim dim = Tab->SVI.ViewDIM;
  {
    const QSignalBlocker block(pg);
    pg->removeTab(i);
  }
  delete Tab;  // frees the task; no task is current afterwards
  if (FDimBtns[static_cast<size_t>(dim)]) FDimBtns[static_cast<size_t>(dim)]->setChecked(false);
  pgChanging(pg->currentIndex());
  pgChange();
}

void TMainForm::CloseAllInstTabs() {
  for (int i = pg->count() - 1; i >= 0; --i) {
    pg->setCurrentIndex(i);
    if (auto *tab = dynamic_cast<TStudioTab *>(pg->widget(i))) CloseStudioTab(tab);
  }
}

void TMainForm::OpGuiderHintShow(const QString &HintText) {
  const QPoint at = pg->mapToGlobal(QPoint(0, -50));
  QToolTip::showText(at, HintText, pg, QRect(), 5000);
}

void TMainForm::PressDimButton(TDim Dim) {
  for (int d = 1; d <= 3; ++d) FDimBtns[static_cast<size_t>(d)]->setChecked(static_cast<int>(Dim) == d);
}

void TMainForm::RaiseDimButtons() {
  for (int d = 1; d <= 3; ++d) FDimBtns[static_cast<size_t>(d)]->setChecked(false);
}

TDim TMainForm::CheckedViewDIM() const {
  for (int d = 1; d <= 3; ++d)
    if (FDimBtns[static_cast<size_t>(d)]->isChecked()) return static_cast<TDim>(d);
  return TDim::科;
}

void TMainForm::btnDIMClick(TDim Dim) {
  if (!GInst || !GStudioTab) {
    RaiseDimButtons();
    CheckHasCurrentInst();
    return;
  }
  TStudioTab *tab = GStudioTab;
  const bool masked = tab->Masked();
  if (masked && !EnsureSceneOpenedChecked(true)) {
    PressDimButton(tab->SVI.ViewDIM);
    return;
  }
  PressDimButton(Dim);
  const TViewKind vk = tab->SVI.ViewKind;
  const TDim dim = CheckedViewDIM();
  tab->课表视图Go(vk, dim, vk == TViewKind::分详 ? tab->SVI.GetViewDIMObj(dim) : TCBTRObj());
  if (masked) tab->doMaskOff();
}

void TMainForm::GoView(TViewKind ViewKind, TDim Dim) {
  if (!CheckHasCurrentInst() || !GStudioTab) return;
  TCBTRObj obj;
  if (ViewKind == TViewKind::分详) {
    const QString topic = Dim == TDim::班 ? u"请选择班级"_s : Dim == TDim::师 ? u"请选择教师"_s : u"请选择场地"_s;
    const TFormKind kind = Dim == TDim::班 ? TFormKind::fk班个 : Dim == TDim::师 ? TFormKind::fk师个 : TFormKind::fk资个;
    if (!CBTRSelectOne(this, topic, Dim, kind, TCBTRObj(), {}, obj)) return;
  }
  TStudioTab *tab = GStudioTab;
  const bool masked = tab->Masked();
  if (masked && !EnsureSceneOpenedChecked(true)) return;
  tab->课表视图Go(ViewKind, Dim, obj);
  if (masked) tab->doMaskOff();
}
