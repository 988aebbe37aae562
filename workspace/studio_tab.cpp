/*
 * Runs the page of one open task: it owns the task and its history, builds and frees the workspace
 * form, and routes undo, redo and view switches. SVI holds the view state and outlives the form.
 * While masked, the form does not exist: a picture and two replacement buttons stand in for it,
 * and the view methods skip the charts. doMaskOff builds a new form from SVI. When a restore
 * replaces the task's objects, TaskObjectsReplacing must run before and TaskObjectsReplaced after
 * it, so that SVI points to the new objects.
 */
#include "workspace/studio_tab.h"

#include <QLabel>
#include <QMouseEvent>
#include <QPixmap>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

#include "model/ban.h"
#include "model/calendar.h"
#include "model/inst.h"
#include "model/res.h"
#include "model/teacher.h"
#include "shell/client_globals.h"
#include "shell/main_form.h"
#include "shell/task_guards.h"
#include "workspace/studio_chart.h"
#include "workspace/studio_form.h"
#include "workspace/studio_layout.h"
#include "workspace/studio_monitor.h"

using namespace Qt::StringLiterals;

TStudioTab *GStudioTab = nullptr;

QHash<TInst *, TStudioTab *> &StudioTabs() {
  static QHash<TInst *, TStudioTab *> tabs;
  return tabs;
}

bool FindStudioTabByInstName(const QString &Name, TStudioTab *&Tab) {
  for (auto it = StudioTabs().cbegin(); it != StudioTabs().cend(); ++it) {
    const TInst *inst = it.key();
    const QString &name = inst->IsLSTZ() ? inst->FInstPERM->FName : inst->FName;
    if (name.compare(Name, Qt::CaseInsensitive) == 0) {
      Tab = it.value();
      return true;
    }
  }
  Tab = nullptr;
  return false;
}

namespace studio_tab {
// The screenshot of a masked tab; a click asks the tab to come back to life.
class TMaskImage : public QLabel {
public:
  TMaskImage(TStudioTab *tab) : QLabel(tab), FTab(tab) { setObjectName(u"Mask"_s); }

protected:
  void mouseReleaseEvent(QMouseEvent *e) override {
    if (e->button() == Qt::LeftButton) FTab->doMaskClick();
  }

private:
  TStudioTab *FTab;
};
}  // namespace studio_tab

TStudioTab::TStudioTab(TMainForm *Main, std::unique_ptr<TInst> Inst)
    : QWidget(Main ? Main->pg : nullptr), FMain(Main), FInst(std::move(Inst)) {
  setObjectName(u"StudioTab"_s);
  auto *lay = new QVBoxLayout(this);
  lay->setContentsMargins(0, 0, 0, 0);
  // 1, 2, 3
  GStudioTab = this;
  SetActiveStudioHooks(this);
  StudioTabs().insert(FInst.get(), this);
  FOpGuider = std::make_unique<TTaskOpGuider>(this);
  SVI.InitDefault();
  // 4, 5
  if (FMain) FMain->AddStudioTab(this);
  // 6, 7
  公休日显隐dr = 0;
  辅助小表显示栏数 = -1;
  // The 0 and -1 above ask this call to choose the values from the tab width. It must run before
  // CreateStudioForm, whose charts read them.
  do日码数据();
  CreateStudioForm();
}

TStudioTab::~TStudioTab() {
  delete FBtnBackReplacementWhenMaskOn;
  delete FBtnForwardReplacementWhenMaskOn;
  // The form goes before the task because its views point into the task's objects.
  delete FStudioForm;
  FStudioForm = nullptr;
  delete FMask;
  FMask = nullptr;
  FOpGuider.reset();
  // The registry key is the task pointer, so the entry is removed while FInst still holds it.
  StudioTabs().remove(FInst.get());
  FInst.reset();  // leaves no task current
  if (GStudioTab == this) GStudioTab = nullptr;
  if (ActiveStudioHooks() == this) SetActiveStudioHooks(nullptr);
}

// While the mask is on, the form and its buttons are deleted, so callers get the replacement
// instead.
QToolButton *TStudioTab::BtnBack() const {
  if (Masked()) return FBtnBackReplacementWhenMaskOn;
  return FStudioForm ? FStudioForm->btnBack : nullptr;
}

QToolButton *TStudioTab::BtnForward() const {
  if (Masked()) return FBtnForwardReplacementWhenMaskOn;
  return FStudioForm ? FStudioForm->BtnForward : nullptr;
}

int TStudioTab::TabWidth() const {
  if (width() > 0 && testAttribute(Qt::WA_WState_Visible)) return width();
  if (FMain && FMain->pg) return FMain->pg->width();
  return width();
}

void TStudioTab::CreateStudioForm() {
  FStudioForm = new TStudioForm(this);
  layout()->addWidget(FStudioForm);
  new TFMStudio监察(FStudioForm);
  FStudioForm->Update分表MastCaption();
  FStudioForm->UpdateLockButtons();
  FStudioForm->UpdateViewKindControls();
  if (SVI.ViewKind == TViewKind::分详) FStudioForm->Create分表();
  else FStudioForm->Create总表();
  FStudioForm->Create候表();
  FStudioForm->show();
}

// Layout values.

int TStudioTab::Calc公休日显隐dr_auto() const {
  return ::Calc公休日显隐dr_auto(TabWidth(), FInst->FCalen ? FInst->FCalen->NUM_D() : 0);
}

int TStudioTab::Calc辅助小表显示栏数_auto() const { return ::Calc辅助小表显示栏数_auto(TabWidth(), 辅助小表宽度); }

void TStudioTab::GetVisibleDays() {
  VisibleDayArray.clear();
  // Only 1 takes all days; any other value takes the working days. Without a calendar the list
  // stays empty.
  if (FInst->FCalen)
    VisibleDayArray = 公休日显隐dr == 1 ? FInst->FCalen->GetAllDayArray() : FInst->FCalen->GetWorkDayArray();
  VisibleDayCount = static_cast<int>(VisibleDayArray.size());
}

void TStudioTab::Get分表辅助区宽度() { 分表辅助区宽度 = Calc分表辅助区宽度(辅助小表显示栏数, 辅助小表宽度); }

// Computes the layout values in the order they depend on each other: visible days, side table
// width, column count, side area. With one week, 5 visible days and a tab 1000 wide, the width is
// 11 * 6 + 1 = 67, the count 265 / 67 rounded to 4, and the area 4 * 67 + 15 = 283. Values already
// chosen, not 0 or -1, are kept.
void TStudioTab::do日码数据() {
  if (公休日显隐dr == 0) 公休日显隐dr = Calc公休日显隐dr_auto();
  GetVisibleDays();
  const int weeks = FInst->FCalen ? FInst->FCalen->NUM_W() : 1;
  if (weeks == 1) 辅助小小列宽 = 10;
  else if (weeks == 2) 辅助小小列宽 = 14;
  辅助小表宽度 = Calc辅助小表宽度(辅助小小列宽, VisibleDayCount);
  if (辅助小表显示栏数 == -1) 辅助小表显示栏数 = Calc辅助小表显示栏数_auto();
  Get分表辅助区宽度();
}

int TStudioTab::GetTabImageIndex() const {
  if (FInst->IsLSTZ()) return -1;
  return FInst->FLiving ? 1 : 0;
}

void TStudioTab::UpdateTabLook() {
  if (FMain) FMain->UpdateTabLook(this);
}

// Masking.

void TStudioTab::doMaskOn() {
  if (Masked()) ZoRaise(u"TStudioTab.doMaskOn"_s);
  auto *mask = new studio_tab::TMaskImage(this);
  mask->hide();
  if (FStudioForm) {
    FStudioForm->repaint();
    mask->setPixmap(FStudioForm->grab());
  }
  layout()->addWidget(mask);
  // Masked() is true from here on, though the form still exists until its buttons are copied.
  FMask = mask;
  QToolButton *back = FStudioForm ? FStudioForm->btnBack : nullptr;
  QToolButton *forward = FStudioForm ? FStudioForm->BtnForward : nullptr;
  // Look and position are copied from the live buttons, so this comes before the form is deleted.
  FBtnBackReplacementWhenMaskOn = MakeReplacementButton(back);
  FBtnForwardReplacementWhenMaskOn = MakeReplacementButton(forward);
  FBtnBackReplacementWhenMaskOn->setObjectName(u"btnBackReplacement"_s);
  FBtnForwardReplacementWhenMaskOn->setObjectName(u"BtnForwardReplacement"_s);
  connect(FBtnBackReplacementWhenMaskOn, &QToolButton::clicked, this, [this] { doOnBtnBackClick(); });
  connect(FBtnForwardReplacementWhenMaskOn, &QToolButton::clicked, this, [this] { doOnBtnForwardClick(); });
  delete FStudioForm;
  FStudioForm = nullptr;
  mask->show();
  FBtnBackReplacementWhenMaskOn->raise();
  FBtnForwardReplacementWhenMaskOn->raise();
}

QToolButton *TStudioTab::MakeReplacementButton(QToolButton *like) {
  auto *b = new QToolButton(this);
  if (like) {
    // The button lies over the mask's picture of the one it replaces: it must look the
    // same and cover it wholly, or the two texts show through each other.
    b->setIcon(like->icon());
    b->setText(like->text());
    b->setToolTip(like->toolTip());
    b->setArrowType(like->arrowType());
    b->setToolButtonStyle(like->toolButtonStyle());
    b->setIconSize(like->iconSize());
    b->setFont(like->font());
    b->setAutoRaise(like->autoRaise());
    b->setEnabled(like->isEnabled());
    b->setPalette(like->palette());
    b->setBackgroundRole(like->parentWidget() ? like->parentWidget()->backgroundRole() : QPalette::Window);
    b->setAutoFillBackground(true);
    // The button belongs to the tab, not to the form, so the position is converted to tab
    // coordinates; no layout manages it.
    b->setGeometry(QRect(like->mapTo(this, QPoint(0, 0)), like->size()));
  }
  b->show();
  return b;
}

// Builds the new form behind the hidden mask. FMask is cleared last, so Masked() still answers
// true while the form and the monitor are set up.
void TStudioTab::doMaskOff() {
  if (!Masked()) ZoRaise(u"TStudioTab.doMaskOff"_s);
  delete FBtnBackReplacementWhenMaskOn;
  FBtnBackReplacementWhenMaskOn = nullptr;
  delete FBtnForwardReplacementWhenMaskOn;
  FBtnForwardReplacementWhenMaskOn = nullptr;
  FMask->hide();
  CreateStudioForm();
  RefreshMonitor();
  delete FMask;
  FMask = nullptr;
}

void TStudioTab::doMaskClick() {
  if (!Masked()) return;
  // An open scene needs no check; otherwise EnsureSceneOpenedChecked decides, and on failure the
  // mask stays.
  if (FInst->FThescened || EnsureSceneOpenedChecked(true)) doMaskOff();
}

void TStudioTab::MaskOffQuietly() {
  if (Masked() && (FInst->FThescened || EnsureSceneOpenedChecked(false))) doMaskOff();
}

// Unmasks first because undoing placements is refused on a masked tab. If the scene cannot be
// opened, the mask stays and GoBack runs all the same.
void TStudioTab::doOnBtnBackClick() {
  MaskOffQuietly();
  FOpGuider->GoBack();
}

void TStudioTab::doOnBtnForwardClick() {
  MaskOffQuietly();
  FOpGuider->GoForward();
}

// Reloads the contents of the charts shown without rebuilding them. The 候表 is freed before the
// charts are cleared and created again once they are filled.
void TStudioTab::RefreshAfter课表大排大撤() {
  RefreshMonitor();
  if (!FStudioForm) return;
  FStudioForm->Free候表();
  TStudioChart *chart = FStudioForm->CurrentChart();
  if (chart) {
    chart->图表内容Clear();
    chart->图表内容Get();
  }
  if (SVI.ViewKind == TViewKind::分详 && FStudioForm->F分表ScrbAssist) {
    FStudioForm->F分表ScrbAssist->图表内容Clear();
    FStudioForm->F分表ScrbAssist->图表内容Get();
  }
  FStudioForm->Create候表();
}

// Views.

void TStudioTab::课表视图Go(TViewKind _vk, TViewDim _vd, const TCBTRObj &_vdObj) {
  // The object counts only in 分详; the other two kinds are compared by kind and dimension.
  if (_vk == SVI.ViewKind && _vd == SVI.ViewDIM &&
      (_vk != TViewKind::分详 || _vdObj == SVI.GetViewDIMObj(_vd)))
    return;
  TTaskOPChange_视图转换 c;
  c.ViewKind = {SVI.ViewKind, _vk};
  c.ViewDIM = {SVI.ViewDIM, _vd};
  // Objects are recorded by position, not by pointer, because a restore may replace them. The old
  // values must be read before ApplyView overwrites SVI.
  c.ViewDIMObjIndex = {SVI.GetViewDIMObjIndex(), TSchViewInfo::IndexOfObj(_vd, _vdObj)};
  ApplyView(_vk, _vd, _vdObj);
  FOpGuider->MakeAfterNewOperation(TTaskOPKind::tozo视图转换, c);
}

void TStudioTab::表式轮转() {
  switch (SVI.ViewKind) {
  case TViewKind::总简: 课表视图Go(TViewKind::总详, SVI.ViewDIM, {}); break;
  case TViewKind::总详: 课表视图Go(TViewKind::分详, SVI.ViewDIM, SVI.GetViewDIMObj()); break;
  case TViewKind::分详: 课表视图Go(TViewKind::总简, SVI.ViewDIM, {}); break;
  }
}

void TStudioTab::PressDimButton() {
  if (FMain) FMain->PressDimButton(SVI.ViewDIM);
}

// Moves form and SVI to the given view without recording it, so undo and redo can use it too.
// Charts are taken down under the old SVI values and built under the new ones. With the tab
// masked, f is null and no chart is touched.
void TStudioTab::ApplyView(TViewKind vk, TViewDim vd, const TCBTRObj &vdObj) {
  const bool fromMaster = SVI.ViewKind != TViewKind::分详;
  const bool toMaster = vk != TViewKind::分详;
  // False when the kind changes between the two master kinds, or from 分详 to a master kind, with
  // the dimension kept. Going from 总详 to 分详 gives true even with the same dimension.
  const bool dimChanges = !(fromMaster && toMaster && vk != SVI.ViewKind && vd == SVI.ViewDIM) &&
                          !(!fromMaster && toMaster && vd == SVI.ViewDIM);
  TStudioForm *f = FStudioForm;
  if (fromMaster && toMaster && vk == SVI.ViewKind) {
    // Dimension change inside the master view: headers and chart rebuilt.
    if (f && f->F总表Scrb) {
      f->F总表ScrbY->图表销毁();
      f->F总表Scrb->图表销毁();
    }
    SVI.ViewDIM = vd;
    if (f && f->F总表Scrb) {
      f->F总表ScrbY->图表构建();
      f->F总表Scrb->图表构建();
    }
  } else if (fromMaster && toMaster) {
    if (f) f->Free总表();
    SVI.ViewKind = vk;
    SVI.ViewDIM = vd;
    if (f) f->Create总表();
  } else if (fromMaster) {
    if (f && f->F候表Scrb) f->F候表Scrb->图表销毁();
    if (f) f->Free总表();
    SVI.ViewKind = TViewKind::分详;
    SVI.ViewDIM = vd;
    SVI.SetViewDIMObj(vd, vdObj);
    if (f) f->Create分表();
    if (f && f->F候表Scrb) f->F候表Scrb->图表构建();
  } else if (toMaster) {
    if (f && f->F候表Scrb) f->F候表Scrb->图表销毁();
    if (f) f->Free分表();
    // vdObj is not used on this path: SVI keeps its object, and 表式轮转 passes it on when the cycle
    // comes back to 分详.
    SVI.ViewKind = vk;
    SVI.ViewDIM = vd;
    if (f) f->Create总表();
    if (f && f->F候表Scrb) f->F候表Scrb->图表构建();
  } else {
    // Taken down in the reverse of the order in which they are built below.
    for (TStudioChart *c : {f ? f->F候表Scrb : nullptr, f ? f->F分表ScrbAssist : nullptr, f ? f->F分表Scrb : nullptr})
      if (c) c->图表销毁();
    SVI.ViewDIM = vd;
    SVI.SetViewDIMObj(vd, vdObj);
    for (TStudioChart *c : {f ? f->F分表Scrb : nullptr, f ? f->F分表ScrbAssist : nullptr, f ? f->F候表Scrb : nullptr})
      if (c) c->图表构建();
  }
  if (f) {
    f->Update分表MastCaption();
    f->UpdateLockButtons();
    f->UpdateViewKindControls();
  }
  if (dimChanges) PressDimButton();
}

void TStudioTab::MNTDoBefore_BanDel(TBan *Ban) {
  if (SVI.ViewDIM班 == Ban) SVI.ViewDIM班 = nullptr;
}

void TStudioTab::MNTDoBefore_TeacherDel(TTeacher *Teacher) {
  if (SVI.ViewDIM师 == Teacher) SVI.ViewDIM师 = nullptr;
}

void TStudioTab::MNTDoBefore_ResDel(TRes *Res) {
  if (SVI.ViewDIM资 == Res) SVI.ViewDIM资 = nullptr;
}

// Counterpart of GetViewContents: empties the shown charts and frees the 候表, which GetViewContents
// creates again.
void TStudioTab::ClearViewContents() {
  if (!FStudioForm) return;
  if (SVI.ViewKind == TViewKind::分详) {
    if (FStudioForm->F分表Scrb) FStudioForm->F分表Scrb->图表内容Clear();
    if (FStudioForm->F分表ScrbAssist) FStudioForm->F分表ScrbAssist->图表内容Clear();
  } else if (FStudioForm->F总表Scrb) {
    FStudioForm->F总表Scrb->图表内容Clear();
  }
  FStudioForm->Free候表();
}

void TStudioTab::GetViewContents() {
  if (!FStudioForm) return;
  if (SVI.ViewKind == TViewKind::分详) {
    if (FStudioForm->F分表Scrb) FStudioForm->F分表Scrb->图表内容Get();
    if (FStudioForm->F分表ScrbAssist) FStudioForm->F分表ScrbAssist->图表内容Get();
  } else if (FStudioForm->F总表Scrb) {
    FStudioForm->F总表Scrb->图表内容Get();
  }
  FStudioForm->Create候表();
}

void TStudioTab::RepaintViews() {
  if (!FStudioForm) return;
  for (TStudioChart *c : {FStudioForm->F总表Scrb, FStudioForm->F分表Scrb, FStudioForm->F分表ScrbAssist,
                          FStudioForm->F候表Scrb})
    if (c) c->RepaintChart();
}

void TStudioTab::RefreshMonitor() {
  if (FStudioForm && FStudioForm->F监察form) FStudioForm->F监察form->RefreshAllEQs();
}

void TStudioTab::OpGuiderHintShow(const QString &hint) {
  if (FMain) FMain->OpGuiderHintShow(hint);
}

// Keeps name and position, since the pointers in SVI die with the old objects.
void TStudioTab::TaskObjectsReplacing() {
  const TDim dims[3] = {TDim::班, TDim::师, TDim::资};
  for (int i = 0; i < 3; ++i) {
    const TCBTRObj o = SVI.GetViewDIMObj(dims[i]);
    FRemembered[i] = {CBTRIsNil(o) ? QString() : CBTRNameOf(o), TSchViewInfo::IndexOfObj(dims[i], o)};
  }
}

// The restore masked the tab (its views pointed into the replaced objects); a task whose
// pre-checks fail keeps the mask, and its click tells why.
void TStudioTab::ShowReplacedTask() { MaskOffQuietly(); }

void TStudioTab::TaskObjectsReplaced() {
  // By name first; an object renamed by the restore is found at its old position.
  const TDim dims[3] = {TDim::班, TDim::师, TDim::资};
  for (int i = 0; i < 3; ++i) {
    TCBTRObj found;
    if (FRemembered[i].Index >= 0) {
      for (const TCBTRObj &o : TSchViewInfo::GetViewDIMObjsOf(dims[i]))
        if (CBTRNameOf(o) == FRemembered[i].Name) found = o;
      if (CBTRIsNil(found)) found = TSchViewInfo::ObjAtIndex(dims[i], FRemembered[i].Index);
    }
    SVI.SetViewDIMObj(dims[i], found);
  }
  // Focus was not remembered, so it is cleared rather than looked up again.
  SVI.Focus = nullptr;
}
