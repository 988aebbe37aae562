/*
 * Builds the main window and keeps its welcome page, task tabs and dimension buttons consistent
 * with the task in use. A switch of page runs through pgChanging, which points the globals
 * GStudioTab, GInst and GStudioForm at the new page, and then pgChange, which picks the welcome
 * page or the tabs. Where a tab is added or closed, the signals of pg are blocked and the same
 * updates are made by hand in a fixed order. FormShow later applies the account's brand to the
 * labels and commands built here. The destructor deletes the tabs before it logs out.
 */
#include "shell/main_form.h"

#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QPalette>
#include <QStatusBar>
#include <QTimer>
#include <QVBoxLayout>
#include <QStackedWidget>
#include <QStyle>
#include <QTabBar>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>
#include <QToolTip>

#include "model/inst.h"
#include "shell/client_globals.h"
#include "shell/login_support.h"
#include "shell/service_client.h"
#include "shell/task_guards.h"
#include "shell/welcome_view.h"
#include "workspace/pickers.h"
#include "workspace/studio_form.h"
#include "workspace/studio_tab.h"

using namespace Qt::StringLiterals;

TMainForm *GMainForm = nullptr;

namespace {
// Null when the action does not exist or has no widget on tbMain, so callers test the result
// before they colour it.
QWidget *FenbanButton(const TMainForm &f) {
  QAction *a = f.findChild<QAction *>(u"btnFenban"_s);
  return a ? f.tbMain->widgetForAction(a) : nullptr;
}
void SetCaptionColour(QWidget *b, const QColor &c) {
  QPalette p = b->palette();
  p.setColor(QPalette::ButtonText, c);
  b->setPalette(p);
}
}  // namespace

// The order matters: plBody must exist before BuildHeaderAndFooter puts it in the layout, and wb
// before NavigateWelcome loads a page into it. The actions looked up by name, such as btnFenban,
// are searched for after BuildCommands.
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
    // Slot 0 stays null because the dimensions with a button are numbered 1 to 3; code that
    // indexes by a dimension that may be 0 has to test for it.
    FDimBtns[static_cast<size_t>(d)] = b;
    const TDim dim = static_cast<TDim>(d);
    connect(b, &QToolButton::clicked, this, [this, dim] { btnDIMClick(dim); });
  }

  plBody = new QStackedWidget(this);
  wb = new TWelcomeView(plBody);
  wb->OnNavigate = [this](const QUrl &url) { wbBeforeNavigate2(url); };
  pg = new QTabWidget(plBody);
  pg->setObjectName(u"pg"_s);
  pg->setMovable(true);
  plBody->addWidget(wb);
  plBody->addWidget(pg);
  plBody->setCurrentWidget(wb);
  BuildHeaderAndFooter();
  NavigateWelcome();
  pg->setTabsClosable(true);
  connect(pg, &QTabWidget::tabCloseRequested, this, [this](int i) {
    if (auto *tab = dynamic_cast<TStudioTab *>(pg->widget(i))) TryCloseStudioTab(tab);
  });
  BuildCommands();
  TimerFenban = new QTimer(this);
  TimerFenban->setObjectName(u"TimerFenban"_s);
  TimerFenban->setInterval(10000);
  connect(TimerFenban, &QTimer::timeout, this, [this] { TimerFenbanTimer(); });
  if (QWidget *b = FenbanButton(*this)) SetCaptionColour(b, Qt::black);
  TimerFenban->start();
  // Qt emits currentChanged after the switch, so both steps run here one after the other, with i
  // already the new page, or -1 when no page is left.
  connect(pg, &QTabWidget::currentChanged, this, [this](int i) {
    pgChanging(i);
    pgChange();
  });
}

void TMainForm::TimerFenbanTimer() {
  // Any colour other than blue turns blue, so the black set in the constructor becomes blue at the
  // first tick and black again at the second.
  if (QWidget *b = FenbanButton(*this))
    SetCaptionColour(b, b->palette().color(QPalette::ButtonText) == QColor(Qt::blue) ? Qt::black : Qt::blue);
}

// Deletes the tabs in the destructor's body, while the window's members and child widgets still
// exist for code that runs during their destruction. FClosingTabs makes pgChanging return at once,
// so the removals do not make one dying tab after another current.
TMainForm::~TMainForm() {
  FClosingTabs = true;
  while (pg->count() > 0) {
    // removeTab detaches a page without deleting it, so the pointer is taken first and the widget
    // deleted afterwards.
    QWidget *w = pg->widget(pg->count() - 1);
    pg->removeTab(pg->count() - 1);
    delete w;
  }
  // Cleared after the tabs are gone, and left alone if another window has since taken the pointer.
  if (GMainForm == this) GMainForm = nullptr;
  // The session ends with the window. The program is closing: a service that cannot be
  // reached or refuses changes nothing and is not reported.
  if (!GUserCode.isEmpty()) {
    // An exception that left a destructor would end the program, so a failed logout is caught here
    // and logged.
    try {
      GetISr()->Logout(GUserCode, GPassword, GClientIPCity);
    } catch (const std::exception &e) {
      qWarning("logout failed: %s", e.what());
    }
  }
}

void TMainForm::BuildHeaderAndFooter() {
  auto *central = new QWidget(this);
  auto *layout = new QVBoxLayout(central);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  auto *header = new QWidget(central);
  header->setObjectName(u"plHeader"_s);
  auto *row = new QHBoxLayout(header);
  lbTitleEN = new QLabel(header);
  lbTitleEN->setObjectName(u"lbTitleEN"_s);
  QFont big = lbTitleEN->font();
  big.setPointSize(16);
  big.setBold(true);
  lbTitleEN->setFont(big);
  lbTitleCH = new QLabel(header);
  lbTitleCH->setObjectName(u"lbTitleCH"_s);
  lbTitleCH->setFont(big);
  imgServiceCall = new QLabel(header);
  imgServiceCall->setObjectName(u"imgServiceCall"_s);
  imgServiceCall->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxInformation).pixmap(16, 16));
  lbServiceCall = new QLabel(header);
  lbServiceCall->setObjectName(u"lbServiceCall"_s);
  imgServiceContact = new TServiceContactLabel(QString(), header);
  imgServiceContact->setObjectName(u"imgServiceContact"_s);
  imgServiceContact->setPixmap(style()->standardIcon(QStyle::SP_DialogHelpButton).pixmap(16, 16));
  lbServiceContact = new TServiceContactLabel(QString(), header);
  lbServiceContact->setObjectName(u"lbServiceContact"_s);
  row->addWidget(lbTitleEN);
  row->addWidget(lbTitleCH);
  row->addStretch();
  // The element type is spelled out because the list mixes two label classes. The four stay hidden
  // until FormShow knows whether there is a contact to show.
  for (QWidget *w : std::initializer_list<QWidget *>{imgServiceCall, lbServiceCall, imgServiceContact, lbServiceContact}) {
    row->addWidget(w);
    w->setVisible(false);
  }
  layout->addWidget(header);
  // The stretch factor 1 gives plBody the spare height, while the header keeps its own.
  layout->addWidget(plBody, 1);
  setCentralWidget(central);

  lbMaker = new QLabel(this);
  lbMaker->setObjectName(u"lbMaker"_s);
  lbFamily = new QLabel(this);
  lbFamily->setObjectName(u"lbFamily"_s);
  lbVersion = new QLabel(this);
  lbVersion->setObjectName(u"lbVersion"_s);
  statusBar()->addWidget(lbMaker);
  statusBar()->addWidget(lbFamily);
  statusBar()->addPermanentWidget(lbVersion);
  statusBar()->setSizeGripEnabled(false);
}

void TMainForm::NavigateWelcome() {
  // The start-up keeps the downloaded page as "welcome.mht"; any case of the name is it.
  QString archive;
  for (const QFileInfo &f : QDir(GBaseFolder).entryInfoList(QDir::Files))
    if (f.fileName().compare(u"Welcome.mht"_s, Qt::CaseInsensitive) == 0) archive = f.filePath();
  QString error;
  // LoadArchive is tried only when a file was found, so a missing archive leaves error empty and
  // goes to the default page without a warning. A failed load takes the same fallback, with its
  // reason logged if it gave one.
  if (archive.isEmpty() || !wb->LoadArchive(archive, error)) {
    if (!error.isEmpty()) qWarning("welcome page not shown: %s", qUtf8Printable(error));
    wb->LoadDefault(GBrandInfo.PageWelcome);
  }
  wbComplete2 = true;
}

void TMainForm::wbBeforeNavigate2(const QUrl &Url) {
  if (IsNewTaskAddress(Url)) {
    TryNewTask();
    return;
  }
  OpenWebPage(Url.toString());
}

// Texts and visibility are first set from the brand data, then partly overridden for one OEM
// edition. That block has to stay last, since it hides labels that the lines above may have just
// shown.
void TMainForm::FormShow() {
  const TBrandInfo &R = GClientUser.BrandInfo;
  // The first letter of the English name in upper case plus "Zo": "abc" gives "AZo", and an empty
  // name gives plain "Zo".
  lbTitleEN->setText((R.NameEN.isEmpty() ? QString() : R.NameEN.left(1).toUpper()) + u"Zo"_s);
  lbTitleCH->setText(R.NameCH + u"排课"_s);
  for (const char16_t *caption : {u"修改密码", u"复制备份为", u"删除当前任务"})
    if (QAction *a = FindCommand(QString::fromUtf16(caption))) a->setEnabled(true);
  if (QAction *a = findChild<QAction *>(u"miLLIAL"_s)) {
    a->setVisible(true);
    a->setChecked(GClientUser.自动加载最近任务);
  }
  // A capacity of exactly -1 hides the storage item; 0 or another value leaves it visible.
  if (QAction *a = findChild<QAction *>(u"miStorages"_s)) a->setVisible(GClientUser.任务存档容量 != -1);
  if (QAction *a = findChild<QAction *>(u"btnPageHome"_s)) a->setVisible(!R.PageHome.isEmpty());
  if (QAction *a = findChild<QAction *>(u"btnPageHelp"_s)) a->setVisible(!R.PageHelp.isEmpty());
  if (QAction *a = findChild<QAction *>(u"btnFenban"_s)) {
    a->setVisible(!R.PageFenban.isEmpty());
    a->setText(R.NameCH + u"分班"_s);
  }
  const bool call = !GBrandInfo.ServiceCall.isEmpty();
  lbServiceCall->setText(u"购买:"_s + GBrandInfo.ServiceCall);
  lbServiceCall->setVisible(call);
  imgServiceCall->setVisible(call);
  const bool contact = !GServiceContact.isEmpty();
  lbServiceContact->SetContact(GServiceContact);
  imgServiceContact->SetContact(GServiceContact);
  lbServiceContact->setText(IsWebContact(GServiceContact) ? u"咨询在线客服"_s : u"客服:"_s + GServiceContact);
  lbServiceContact->setVisible(contact);
  imgServiceContact->setVisible(contact);
  lbMaker->setText(R.Producer);
  lbFamily->setText(R.NameCH.isEmpty() ? QString() : R.NameCH + u"系列产品"_s);
  lbVersion->setText(GFileInfo.FileVersion.isEmpty() ? QString() : u"版本 "_s + GFileInfo.FileVersion);

  if (GClientUser.UserKind.contains(u"OEM"_s) && GClientUser.School.contains(u"Tesmor"_s)) {
    setWindowTitle(u"排课系统"_s);
    lbTitleEN->setVisible(false);
    lbTitleCH->setText(u"Tesmor排课"_s);
    for (const char *name : {"btnPageHome", "btnLeaveWord", "miAbout"})
      if (QAction *a = findChild<QAction *>(QString::fromLatin1(name))) a->setVisible(false);
    for (QWidget *w : std::initializer_list<QWidget *>{lbServiceCall, imgServiceCall, lbServiceContact,
                                                       imgServiceContact, lbFamily, lbVersion})
      w->setVisible(false);
    lbMaker->setText(GPartnerCompanyName);
  }
  // Until this is set, changeEvent lets the window take any state, so the flag comes after the
  // rest of the set-up.
  FKeepMaximized = true;
}

// Minimizing is left alone; a state that is neither maximized nor minimized, full screen included,
// is turned back to maximized. The state set here carries the maximized flag, so the event it
// causes does not start another round.
void TMainForm::changeEvent(QEvent *Event) {
  QMainWindow::changeEvent(Event);
  if (Event->type() != QEvent::WindowStateChange || !FKeepMaximized || GClosing) return;
  if (!(windowState() & (Qt::WindowMaximized | Qt::WindowMinimized)))
    QTimer::singleShot(0, this, [this] {
      if (!(windowState() & Qt::WindowMinimized)) setWindowState((windowState() & ~Qt::WindowFullScreen) | Qt::WindowMaximized);
    });
}

void TMainForm::DoAfterUserLogin() {
  if (GClientUser.自动加载最近任务) OpenLatestInst();
}

// With the signals of pg blocked, pgChanging and pgChange do not run, so the button, the visible
// page and the commands are updated here directly. The caption can be set only after addTab,
// because UpdateTabLook needs the tab's index.
void TMainForm::AddStudioTab(TStudioTab *Tab) {
  const QSignalBlocker block(pg);  // the tab is made current by its constructor
  const int i = pg->addTab(Tab, QString());
  pg->setCurrentIndex(i);
  UpdateTabLook(Tab);
  PressDimButton(Tab->SVI.ViewDIM);
  if (pg->count() == 1) plBody->setCurrentWidget(pg);
  UpdateArrangeCommands();
}

void TMainForm::UpdateTabLook(TStudioTab *Tab) {
  const int i = pg->indexOf(Tab);
  // A tab that is not in pg, because it is not yet added or already removed, has no caption to
  // update.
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

// For -1, or a page that is not a TStudioTab, tab is null and the three globals are cleared with
// it. The dimension buttons then keep their state, which is why CloseStudioTab raises its button
// itself.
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
  if (pg->count() == 0) plBody->setCurrentWidget(wb);
  UpdateArrangeCommands();
}

void TMainForm::UpdateArrangeCommands() {
  // Arranging is offered whenever a task is open, from the menu and the tool bar alike.
  if (FAutoZoCommand) FAutoZoCommand->setEnabled(pg->count() > 0);
}

// Closes without a save question, unlike the close button on a tab, which goes through
// TryCloseStudioTab.
void TMainForm::CloseActiveTab() {
  if (auto *tab = dynamic_cast<TStudioTab *>(pg->currentWidget())) CloseStudioTab(tab);
}

// Removes the page silently, deletes the tab, then runs the page-change steps by hand. After the
// last tab currentIndex is -1, so the globals become null and the welcome page returns; otherwise
// the neighbour that Qt made current is taken over.
void TMainForm::CloseStudioTab(TStudioTab *Tab) {
  const int i = pg->indexOf(Tab);
  if (i < 0) return;
  // Read now because Tab no longer exists when the button is raised below.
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

// Runs downwards because a removal shifts the later pages: with three tabs the indexes are 2, 1,
// 0. Making the page current first points the globals at the task about to be closed.
void TMainForm::CloseAllInstTabs() {
  for (int i = pg->count() - 1; i >= 0; --i) {
    pg->setCurrentIndex(i);
    if (auto *tab = dynamic_cast<TStudioTab *>(pg->widget(i))) CloseStudioTab(tab);
  }
}

void TMainForm::OpGuiderHintShow(const QString &HintText) {
  // The offset is mapped from pg to screen coordinates, as QToolTip expects. An empty hint hides a
  // tip that is already showing.
  const QPoint at = pg->mapToGlobal(QPoint(0, -50));
  QToolTip::showText(at, HintText, pg, QRect(), 5000);
}

// 科 matches none of 1 to 3, so passing it raises the three buttons. setChecked does not emit
// clicked, so btnDIMClick is not entered again.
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

// Qt has already toggled the checkable button when this runs, so each path sets the buttons again:
// raised without a task, back to the current view's dimension when the scene cannot be opened, or
// the new one pressed. Without that, a click on the pressed button would leave it up.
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
  // The 分详 view needs an object, so it gets the one the tab's SVI gives for this dimension; other
  // kinds get an empty one. The mask comes off after the view has switched.
  tab->课表视图Go(vk, dim, vk == TViewKind::分详 ? tab->SVI.GetViewDIMObj(dim) : TCBTRObj());
  if (masked) tab->doMaskOff();
}

void TMainForm::GoView(TViewKind ViewKind, TDim Dim) {
  if (!CheckHasCurrentInst() || !GStudioTab) return;
  TCBTRObj obj;
  // The object is asked for before the scene is opened, so a cancelled choice leaves the view and
  // the mask as they were. A dimension other than 班 or 师 gets the venue prompt.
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
