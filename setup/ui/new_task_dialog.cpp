/*
 * Builds the wizard window, switches it between its states before and after an import, and loads
 * the workbook's sheets into grids. Choosing a workbook only lists its sheets; importing opens it
 * again, fills one grid per page kind found, and then lets the file name supply calendar settings.
 * Tab i of pg and slot i of FGrids belong to the same page kind throughout. The counts, days and
 * cycle are read from the combo boxes whenever asked for, so the controls themselves hold that
 * state. RunNewTaskWizard shows the form and takes the finished task out of it.
 */
#include "setup/ui/new_task_dialog.h"

#include <QCheckBox>
#include <QEvent>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

#include "common/name_checks.h"
#include "common/notifier.h"
#include "model/calendar_items.h"
#include "model/inst.h"
#include "platform/xls_reader.h"
#include "setup/ui/button_edit.h"
#include "setup/ui/new_task_fields.h"
#include "setup/ui/ntk_grid.h"
#include "setup/ui/ntk_page_list.h"
#include "setup/ui/rest_times_dialog.h"
#include "shell/client_globals.h"
#include "shell/ui_helpers.h"

using namespace Qt::StringLiterals;

namespace new_task_dialog {
namespace {

// The index is the value less the first number: a list from 2 to 9 starting at 4 selects index 2.
// start must lie between from and to.
QComboBox *NumberCombo(QWidget *parent, int from, int to, int start, const QString &name) {
  auto *cb = new QComboBox(parent);
  cb->setObjectName(name);
  for (int n = from; n <= to; ++n) cb->addItem(QString::number(n));
  cb->setCurrentIndex(start - from);
  return cb;
}

QLabel *Caption(const QString &text, QWidget *parent) {
  auto *l = new QLabel(text, parent);
  l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  return l;
}

}  // namespace
}  // namespace new_task_dialog

TfmNewTask::TfmNewTask(QWidget *Owner) : QDialog(Owner) {
  FCurrent = this;
  // One empty slot per page kind, so an index from NTKPageKinds() is valid before any import.
  FGrids.assign(NTKPageKinds().size(), nullptr);
  BuildControls();
  // Must follow BuildControls, because the days and periods are read from the combo boxes it
  // creates.
  FDH作息表 = TDH作息表::Create全作(DDNum(), Periods());
  ckImmedAutoPKAfter->setChecked(GClientUser.ImmedAutoZoAfterNewTask);
  CSP0();

  // What the form does once it exists.
  FAutoInstNameNative = true;
  const bool both = GClientUser.存储位置 == u'☉';
  rd网络存储->setVisible(both);
  rd本地存储->setVisible(both);
  // Overrides the cloud button that BuildControls checked. The two buttons share a parent, so
  // checking one unchecks the other.
  if (GClientUser.默认存储位置 == u'网') rd网络存储->setChecked(true);
  if (GClientUser.默认存储位置 == u'地') rd本地存储->setChecked(true);
  if (!both) edInstNameNative->setFixedWidth(332);
  CSP0();
}

// FCurrent is cleared only if it still points here, so a wizard created later keeps its own entry.
TfmNewTask::~TfmNewTask() {
  // The grids live on the tabs and go with the dialog.
  if (FCurrent == this) FCurrent = nullptr;
}

void TfmNewTask::BuildControls() {
  using namespace new_task_dialog;
  setWindowTitle(u"新建排课任务"_s);
  setFixedSize(774, 487);

  // Workbook and sheet.
  plXls = new QWidget(this);
  edXLSFile = new TButtonEdit(plXls);
  edXLSFile->setObjectName(u"edXLSFile"_s);
  edXLSFile->setToolTip(u"①选择排课设置所在的XLS文件(Excel97-2003格式)"_s);
  edXLSFile->OnButton = [this] { edXLSFileChoose(); };
  edXlsSheet = new QComboBox(plXls);
  edXlsSheet->setObjectName(u"edXlsSheet"_s);
  edXlsSheet->setToolTip(u"②选择排课总体规划所在的具体工作表Sheet"_s);
  edXlsSheet->setMinimumWidth(140);
  auto *xls = new QHBoxLayout(plXls);
  xls->setContentsMargins(0, 0, 0, 0);
  xls->addWidget(new QLabel(u"选择XLS文件"_s, plXls));
  xls->addWidget(edXLSFile, 1);
  xls->addWidget(new QLabel(u"选择工作表"_s, plXls));
  xls->addWidget(edXlsSheet);
  BtnImport = NewButton(this, u"导入总体规划"_s, u"BtnImport"_s);
  BtnClear = NewButton(this, u"清空"_s, u"BtnClear"_s);
  auto *top = new QHBoxLayout;
  top->addWidget(plXls, 1);
  top->addWidget(BtnImport);
  top->addWidget(BtnClear);

  // The picture before an import, the pages after it.
  Image1 = new QLabel(u"①选择排课设置所在的XLS文件(Excel97-2003格式)\n\n②选择排课总体规划所在的具体工作表Sheet\n\n③导入总体规划"_s, this);
  Image1->setObjectName(u"Image1"_s);
  Image1->setAlignment(Qt::AlignCenter);
  Image1->setFrameShape(QFrame::StyledPanel);
  pg = new QTabWidget(this);
  pg->setObjectName(u"pg"_s);
  // Tabs are made in the order of NTKPageKinds(), which ties a tab's index to its slot in FGrids.
  // They stay hidden until an import fills them.
  for (const TNTKPageKind &k : NTKPageKinds()) pg->addTab(new QWidget, k.TabTitle);
  for (int i = 0; i < pg->count(); ++i) pg->setTabVisible(i, false);

  // The calendar.
  ed学校类型 = new QComboBox(this);
  ed学校类型->setObjectName(u"ed学校类型"_s);
  ed学校类型->addItems(NTKSchoolKindItems());
  // No school kind is preselected: RunChecks refuses a negative index, so it has to come from the
  // user or from the file name.
  ed学校类型->setCurrentIndex(-1);
  ed排课周期 = new QComboBox(this);
  ed排课周期->setObjectName(u"ed排课周期"_s);
  ed排课周期->addItems(NTKCycleItems());
  ed排课周期->setCurrentIndex(0);
  // The four ranges bound what a user or a file name can set. The starting values give a day of 0
  // + 4 + 3 + 0 = 7 periods.
  ed一天节数M = NumberCombo(this, 0, 2, 0, u"ed一天节数M"_s);
  ed一天节数A = NumberCombo(this, 2, 9, 4, u"ed一天节数A"_s);
  ed一天节数P = NumberCombo(this, 1, 9, 3, u"ed一天节数P"_s);
  ed一天节数N = NumberCombo(this, 0, 5, 0, u"ed一天节数N"_s);
  ed公休时间 = new TButtonEdit(this, false);
  ed公休时间->setObjectName(u"ed公休时间"_s);
  // This text marks the rest time as not yet decided. RunChecks refuses it, and the calendar code
  // compares against it before rewriting the field.
  ed公休时间->setText(QString::fromUtf16(NTKRestUnset));
  ed公休时间->setToolTip(u"双击详细自定义非常规的公休情形（如周日上晚自习、周三下午休息等）"_s);
  ed公休时间->OnButton = [this] { ed公休时间DblClick(); };
  cmb公休时间 = new TRestPresetCombo(this);
  cmb公休时间->setObjectName(u"cmb公休时间"_s);
  cmb公休时间->setFixedWidth(22);
  cmb公休时间->OnPopup = [this] { cmb公休时间Popup(); };
  auto field = [this](const QString &name, const QString &text, const QString &hint, std::function<void()> act) {
    auto *e = new TButtonEdit(this);
    e->setObjectName(name);
    e->setText(text);
    e->setToolTip(hint);
    e->OnButton = std::move(act);
    return e;
  };
  ed补课日次 = field(u"ed补课日次"_s, u"无"_s, u"仅当需要排补课时启用，否则不必设置"_s, [this] { ed补课日次Edit(); });
  ed大课间 = field(u"ed大课间"_s, u"无"_s,
                   u"仅当存在某些节次间隔较长（午饭晚饭时间除外，如上午课间操）时启用，否则不必设置"_s,
                   [this] { ed大课间Edit(); });
  // These periods are counted from the first morning one, so with the starting four morning
  // periods 5 is the first of the afternoon.
  ed好及最好节次 = field(u"ed好及最好节次"_s, u"1(最好),2(最好),3,5"_s, QString(), [this] { ed好及最好节次Edit(); });
  ed同嫌节次 = field(u"ed同嫌节次"_s, u"4"_s, QString(), [this] { ed同嫌节次Edit(); });

  auto *cal = new QGridLayout;
  cal->addWidget(Caption(u"学校类型"_s, this), 0, 0);
  cal->addWidget(ed学校类型, 0, 1);
  cal->addWidget(Caption(u"排课周期"_s, this), 0, 2);
  cal->addWidget(ed排课周期, 0, 3);
  auto *rest = new QHBoxLayout;
  rest->setSpacing(0);
  rest->addWidget(ed公休时间, 1);
  rest->addWidget(cmb公休时间);
  cal->addWidget(Caption(u"公休时间"_s, this), 0, 4);
  cal->addLayout(rest, 0, 5);
  cal->addWidget(Caption(u"补课日次"_s, this), 0, 6);
  cal->addWidget(ed补课日次, 0, 7);
  cal->addWidget(Caption(u"早课节数"_s, this), 1, 0);
  cal->addWidget(ed一天节数M, 1, 1);
  cal->addWidget(Caption(u"上午节数"_s, this), 1, 2);
  cal->addWidget(ed一天节数A, 1, 3);
  cal->addWidget(Caption(u"下午节数"_s, this), 1, 4);
  cal->addWidget(ed一天节数P, 1, 5);
  cal->addWidget(Caption(u"晚课节数"_s, this), 1, 6);
  cal->addWidget(ed一天节数N, 1, 7);
  cal->addWidget(Caption(u"大课间"_s, this), 2, 0);
  cal->addWidget(ed大课间, 2, 1);
  cal->addWidget(Caption(u"教学效果好/最好的节次"_s, this), 2, 2);
  // The longest text of the band: its field spans the room of three columns.
  cal->addWidget(ed好及最好节次, 2, 3, 1, 3);
  cal->addWidget(Caption(u"都嫌弃的节次"_s, this), 2, 6);
  cal->addWidget(ed同嫌节次, 2, 7);

  // The foot.
  edInstNameNative = new QLineEdit(this);
  edInstNameNative->setObjectName(u"edInstNameNative"_s);
  // Lets eventFilter see the field lose focus, when the name is cleaned.
  edInstNameNative->installEventFilter(this);
  rd网络存储 = new QRadioButton(u"云存储"_s, this);
  rd网络存储->setObjectName(u"rd网络存储"_s);
  rd网络存储->setChecked(true);
  rd本地存储 = new QRadioButton(u"本地存储"_s, this);
  rd本地存储->setObjectName(u"rd本地存储"_s);
  ckImmedAutoPKAfter = new QCheckBox(u"立即尝试自动排课"_s, this);
  ckImmedAutoPKAfter->setObjectName(u"ckImmedAutoPKAfter"_s);
  BtnOK = NewButton(this, u"创建排课任务"_s, u"BtnOK"_s);
  btnCancel = NewButton(this, u"取消"_s, u"btnCancel"_s);
  auto *foot = new QHBoxLayout;
  foot->addWidget(new QLabel(u"任务命名"_s, this));
  foot->addWidget(edInstNameNative);
  foot->addWidget(rd网络存储);
  foot->addWidget(rd本地存储);
  foot->addStretch(1);
  foot->addWidget(ckImmedAutoPKAfter);
  foot->addWidget(BtnOK);
  foot->addWidget(btnCancel);

  auto *main = new QVBoxLayout(this);
  main->addLayout(top);
  // The picture and the pages have the same stretch and are never shown together by CSP0 and CSP1,
  // so they take turns in the same room.
  main->addWidget(Image1, 1);
  main->addWidget(pg, 1);
  main->addLayout(cal);
  main->addLayout(foot);

  connect(BtnImport, &QPushButton::clicked, this, [this] { BtnImportClick(); });
  connect(BtnClear, &QPushButton::clicked, this, [this] { BtnClearClick(); });
  connect(BtnOK, &QPushButton::clicked, this, [this] { BtnOKClick(); });
  connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
  // activated is emitted only for a choice by the user, not for setCurrentIndex. The handlers
  // raise the FHanded… flags, so with currentIndexChanged a value from the file name would count
  // as set by hand.
  connect(ed学校类型, &QComboBox::activated, this, [this] { ed学校类型Select(); });
  connect(ed排课周期, &QComboBox::activated, this, [this] { ed排课周期Select(); });
  for (SType s : AllSTypes)
    connect(StageCombo(s), &QComboBox::activated, this, [this, s] { ed一天节数Select(s); });
  connect(cmb公休时间, &QComboBox::activated, this, [this](int index) { cmb公休时间Select(index); });
  // textEdited does not fire for setText, so naming the task after the workbook keeps the
  // automatic naming on, while the first typed change ends it.
  connect(edInstNameNative, &QLineEdit::textEdited, this, [this] { FAutoInstNameNative = false; });
}

QComboBox *TfmNewTask::StageCombo(SType stage) const {
  switch (stage) {
    case SType::M: return ed一天节数M;
    case SType::A: return ed一天节数A;
    case SType::P: return ed一天节数P;
    case SType::N: return ed一天节数N;
  }
  // Reached only by a value outside the four stages; callers use the result without a null check.
  return nullptr;
}

int TfmNewTask::DDNum() const { return NTKCycleDays(ed排课周期->currentIndex()); }

T012 TfmNewTask::NXH() const { return NTKCycleKind(ed排课周期->currentIndex()); }

TSArray<uint8_t> TfmNewTask::StageCounts() const {
  TSArray<uint8_t> r{};
  // Reads the shown number, not the index, since the lists begin at different numbers: the
  // morning's 4 stands at index 2.
  for (SType s : AllSTypes) r[s] = static_cast<uint8_t>(StageCombo(s)->currentText().toInt());
  return r;
}

int TfmNewTask::Periods() const {
  const TSArray<uint8_t> s = StageCounts();
  return s[SType::M] + s[SType::A] + s[SType::P] + s[SType::N];
}

std::vector<QString> TfmNewTask::DayIDs() const { return TDay::FNS_TO_IDArray(NXH(), DDNum(), FDayIDs); }

std::vector<QString> TfmNewTask::DayTitles() const { return TDay::FNS_TO_TitleArray(NXH(), DDNum(), FDayTitles); }

bool TfmNewTask::get存储位置(QChar &storage) const {
  // Nothing is to be stored, so the blank mark is a valid answer and the radio buttons do not
  // matter.
  if (!GClientUser.NewInstStoraged) {
    storage = u' ';
    return true;
  }
  if (GClientUser.存储位置 == u'地' || GClientUser.存储位置 == u'网') {
    storage = GClientUser.存储位置;
    return true;
  }
  if (GClientUser.存储位置 == u'☉') {
    if (rd网络存储->isChecked()) storage = u'网';
    if (rd本地存储->isChecked()) storage = u'地';
    return rd网络存储->isChecked() || rd本地存储->isChecked();
  }
  // An account value that is none of the three marks also ends here, and BtnOKClick then asks for
  // a storage place and keeps the dialog open.
  return false;
}

void TfmNewTask::CSP0() {
  plXls->setEnabled(true);
  BtnImport->setEnabled(true);
  BtnClear->setEnabled(false);
  BtnOK->setEnabled(false);
  btnCancel->setEnabled(true);
  Image1->setVisible(true);
  pg->setVisible(false);
}

// The workbook panel and the import button are locked while grids exist, so the chosen file and
// sheet stay those the grids came from. Only BtnClearClick leads back.
void TfmNewTask::CSP1() {
  plXls->setEnabled(false);
  BtnImport->setEnabled(false);
  BtnClear->setEnabled(true);
  BtnOK->setEnabled(true);
  btnCancel->setEnabled(true);
  Image1->setVisible(false);
  pg->setVisible(true);
}

// ---- the workbook

void TfmNewTask::edXLSFileChoose() {
  QString file;
  if (!SelectXlsFile(this, u"请选择Excel名单文件(97-2003格式)"_s, GBaseFolder, file)) return;
  ChooseXlsFile(file);
}

void TfmNewTask::ChooseXlsFile(const QString &fileName) {
  // The absolute path makes two spellings of one relative location compare equal. Choosing the
  // same file again then returns early and keeps the selected sheet.
  const QString file = QFileInfo(fileName).absoluteFilePath();
  if (!FXlsFile.isEmpty() && file == FXlsFile) return;
  // Opened before any field changes, so an unreadable file leaves the former workbook and its
  // sheet list in place.
  const TXlsOpenResult book = TXlsWorkbook::Open(file);
  if (!book.Ok()) {
    NotifyError(u"错误"_s, u"无法读取该XLS文件：%1"_s.arg(book.Error));
    return;
  }
  if (!FXlsFile.isEmpty()) {
    edXlsSheet->setEnabled(true);
    edXlsSheet->setCurrentIndex(-1);
  }
  FXlsFile = file;
  edXLSFile->setText(file);
  edXlsSheet->clear();
  edXlsSheet->addItems(book.Book->SheetNames());
  // With a single sheet there is nothing to choose: the box is disabled with that sheet selected.
  edXlsSheet->setEnabled(edXlsSheet->count() > 1);
  edXlsSheet->setCurrentIndex(edXlsSheet->count() > 0 ? 0 : -1);
  // completeBaseName drops only the last suffix, so "plan.v2.xls" gives "plan.v2", from which
  // KeepNativeChars then makes the task name.
  if (FAutoInstNameNative) edInstNameNative->setText(KeepNativeChars(QFileInfo(file).completeBaseName()));
}

void TfmNewTask::BtnImportClick() {
  if (FXlsFile.isEmpty()) {
    NotifyInfo(u"提示"_s, u"请选择要导入的XLS文件!"_s);
    return;
  }
  if (edXlsSheet->currentIndex() < 0) {
    NotifyInfo(u"提示"_s, u"请选择具体工作表格"_s);
    return;
  }
  // The workbook is read again: the user may have corrected it since choosing it.
  const TXlsOpenResult book = TXlsWorkbook::Open(FXlsFile);
  if (!book.Ok()) {
    NotifyError(u"错误"_s, u"无法读取该XLS文件：%1"_s.arg(book.Error));
    return;
  }
  // The sheet may have been renamed or removed since the list was filled, so it is looked up by
  // name in the fresh copy. Nothing has been created yet, and a failure leaves the form ready for
  // another try.
  const TXlsSheet *plan = book.Book->FindSheet(edXlsSheet->currentText());
  if (!plan) {
    NotifyError(u"错误"_s, u"该XLS文件中已没有工作表“%1”，请重新选择。"_s.arg(edXlsSheet->currentText()));
    return;
  }
  const std::vector<TNTKPageKind> &kinds = NTKPageKinds();
  for (size_t i = 0; i < kinds.size(); ++i) {
    // Page 0 takes the sheet the user picked, whatever its name; the other pages need a sheet with
    // their fixed name. A missing one is no error and leaves its slot null.
    const TXlsSheet *sheet = i == 0 ? plan : book.Book->FindSheet(kinds[i].SheetName);
    if (!sheet) continue;
    // Overwrites the slot without deleting, which relies on it being null: CSP1 disables importing
    // until BtnClearClick has freed the grids.
    FGrids[i] = kinds[i].Create(pg->widget(static_cast<int>(i)));
    FGrids[i]->LoadXlsSheet(*sheet);
  }
  int grids = 0;
  for (TNTKGrid *g : FGrids) grids += g ? 1 : 0;
  // The plan's tab is always shown, the others only if they have a grid. With grids 0 and 2
  // filled, grids is 2 and just those tabs appear; with the plan alone, the tab bar is hidden too.
  for (int i = 0; i < pg->count(); ++i) pg->setTabVisible(i, i == 0 || (grids > 1 && FGrids[static_cast<size_t>(i)]));
  pg->setCurrentIndex(0);
  pg->tabBar()->setVisible(grids > 1);
  ReadSettingsOfFileName(QFileInfo(FXlsFile).completeBaseName());
  CSP1();
}

// Frees the grids and nulls their slots through the reference, as the next import requires. The
// workbook, the calendar fields and the task name stay, so the same file can be imported again at
// once.
void TfmNewTask::BtnClearClick() {
  for (TNTKGrid *&g : FGrids) {
    delete g;
    g = nullptr;
  }
  for (int i = 0; i < pg->count(); ++i) pg->setTabVisible(i, false);
  CSP0();
}

// ---- the name

bool TfmNewTask::eventFilter(QObject *watched, QEvent *e) {
  // The event is only observed and still goes to the base class, so the edit handles its loss of
  // focus as usual.
  if (watched == edInstNameNative && e->type() == QEvent::FocusOut) KeepNativeName();
  return QDialog::eventFilter(watched, e);
}

void TfmNewTask::KeepNativeName() {
  const QString kept = KeepNativeChars(edInstNameNative->text());
  // Writes only on a difference, because setText would move the cursor and drop the undo history
  // even for the same text.
  if (kept != edInstNameNative->text()) edInstNameNative->setText(kept);
}

bool RunNewTaskWizard(QWidget *Owner, std::unique_ptr<TInst> &Inst, bool &ArrangeNow) {
  TfmNewTask form(Owner);
  if (form.exec() != QDialog::Accepted || !form.FNewInst) return false;
  // The task must be moved out here, since the form and whatever it still owns are destroyed on
  // return. When the wizard is cancelled, Inst and ArrangeNow keep the caller's values.
  Inst = std::move(form.FNewInst);
  ArrangeNow = form.ckImmedAutoPKAfter->isChecked();
  return true;
}
