/*
 * Shows small modal forms that each gather one value or choice for a plan item and hand it back
 * through reference parameters. An entry routine builds its form on the stack, runs it, and reads
 * the widgets only when it was accepted, so cancelling leaves the caller's variables untouched.
 * Forms whose input can be incomplete route OK through a TryAccept that reports the problem and
 * stays open; the others accept at once. The exclusive-subject form also asks the model whether
 * the pair is possible before it closes, and its entry routine then creates the pair.
 */
#include "setup/ui/plan_item_dialogs.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>
#include <algorithm>

#include "common/notifier.h"
#include "engine/exclusions/cmx.h"
#include "model/ban.h"
#include "model/course.h"
#include "model/elem.h"
#include "model/inst.h"
#include "model/res.h"
#include "setup/ui/button_edit.h"
#include "shell/ui_helpers.h"
#include "workspace/pickers.h"

using namespace Qt::StringLiterals;

namespace plan_item_dialogs {
namespace {

// The dialogs have no caption of their own.
constexpr Qt::WindowFlags KFlags = Qt::Dialog | Qt::CustomizeWindowHint;

// No range is judged here: the callers' pre-checks do.
QSpinBox *NewCountEdit(QWidget *Owner, const QString &Name, int Value, int Min = -999999, int Max = 999999) {
  auto *e = new QSpinBox(Owner);
  e->setObjectName(Name);
  e->setGroupSeparatorShown(true);
  // The range must come before the value: a new QSpinBox accepts 0 to 99 and would cut a value of
  // 150 down to 99.
  e->setRange(Min, Max);
  e->setValue(Value);
  return e;
}

// Hands both buttons back through the references. With okAccepts false, OK is left unconnected and
// the form must connect it itself, as the forms with a TryAccept do.
void AddOkCancel(QDialog *d, QVBoxLayout *main, QPushButton *&ok, QPushButton *&cancel, bool okAccepts) {
  ok = NewButton(d, u"确定"_s, u"btnOK"_s);
  ok->setDefault(true);
  cancel = NewButton(d, u"取消"_s, u"btnCancel"_s);
  main->addLayout(ButtonRow({ok, cancel}));
  if (okAccepts) QObject::connect(ok, &QPushButton::clicked, d, &QDialog::accept);
  QObject::connect(cancel, &QPushButton::clicked, d, &QDialog::reject);
}

}  // namespace
}  // namespace plan_item_dialogs

// ---- TfmElemResNeed ----

TfmElemResNeed::TfmElemResNeed(QWidget *Owner, TElem *Elem, TRes *Res)
    : QDialog(Owner, plan_item_dialogs::KFlags), FElem(Elem) {
  lbTopic = new QLabel(Elem->Course()->Name() + u' ' + Elem->CalcStringOfBanNames(), this);
  lbTopic->setObjectName(u"lbTopic"_s);
  // Without a caption of its own the window would carry the program's name.
  setWindowTitle(u"场地"_s);
  edRes = new TButtonEdit(this);
  edRes->setObjectName(u"edRes"_s);
  // For a known venue this starts from the units already stored, for a new one from the number of
  // classes in the item. The clamp lifts 0 to 1, so the edit starts inside its own limits.
  const int num = Res ? Elem->ResNeedOf(Res) : static_cast<int>(Elem->Bans().size());
  edNum = plan_item_dialogs::NewCountEdit(this, u"edNum"_s, std::clamp(num, 1, 9999), 1, 9999);
  if (Res) {
    edRes->setText(Res->Name());
    // With the venue given, the edit is disabled and gets no button handler, so the name stays
    // fixed.
    edRes->setEnabled(false);
  } else {
    edRes->OnButton = [this] { PickRes(); };
  }
  auto *grid = new QGridLayout;
  grid->addWidget(new QLabel(u"场地"_s, this), 0, 0);
  grid->addWidget(edRes, 0, 1);
  grid->addWidget(new QLabel(u"占用单位数"_s, this), 1, 0);
  grid->addWidget(edNum, 1, 1);
  auto *main = new QVBoxLayout(this);
  main->addWidget(lbTopic);
  main->addLayout(grid);
  plan_item_dialogs::AddOkCancel(this, main, btnOK, btnCancel, false);
  connect(btnOK, &QPushButton::clicked, this, [this] { TryAccept(); });
}

// The name in the edit is the only record of the choice, so the venue is looked up again on each
// call.
TRes *TfmElemResNeed::ChosenRes() const {
  TRes *r = nullptr;
  return TRes::FindItem(edRes->text(), r) ? r : nullptr;
}

int TfmElemResNeed::ChosenNum() const { return edNum->value(); }

void TfmElemResNeed::PickRes() {
  std::vector<TCBTRObj> needed;
  // Collects the venues the item already needs and passes them to the picker. If it is cancelled,
  // the text stays.
  for (const TElem::TResNeed &n : FElem->ResNeeds()) needed.emplace_back(n.first);
  TCBTRObj chosen;
  if (CBTRSelectOne(this, u"请选择场地"_s, TDim::资, TFormKind::fk资个, {}, needed, chosen))
    edRes->setText(CBTRNameOf(chosen));
}

// Only the venue needs checking, as the spin box keeps the units between 1 and 9999.
void TfmElemResNeed::TryAccept() {
  if (!ChosenRes()) {
    NotifyInfo(u"提示"_s, u"请正确选择场地！"_s);
    return;
  }
  accept();
}

// TryAccept lets the form close only with a venue found, so Res is not null when this returns
// true.
bool PickElemResNeed(QWidget *Owner, TElem *Elem, TRes *&Res, int &Num) {
  TfmElemResNeed f(Owner, Elem, nullptr);
  if (f.exec() != QDialog::Accepted) return false;
  Res = f.ChosenRes();
  Num = f.ChosenNum();
  return true;
}

// Res must not be null here: a null would open the form in its picking mode, and the venue picked
// would not be returned.
bool EditElemResNeed(QWidget *Owner, TElem *Elem, TRes *Res, int &Num) {
  TfmElemResNeed f(Owner, Elem, Res);
  if (f.exec() != QDialog::Accepted) return false;
  Num = f.ChosenNum();
  return true;
}

// ---- TfmWInt ----

TfmWInt::TfmWInt(QWidget *Owner, const QString &Topic, const TWTASInt &Value)
    : QDialog(Owner, plan_item_dialogs::KFlags), FWNUM(Value.Seprs.size()) {
  setWindowTitle(Topic);
  gbTopic = new QGroupBox(Topic, this);
  gbTopic->setObjectName(u"gbTopic"_s);
  // A week the value does not have reads as 0, so a value with one week can still fill the edit
  // for the second.
  const auto week = [&](int w) { return w < Value.Seprs.size() ? Value.Seprs[w] : 0; };
  ed = plan_item_dialogs::NewCountEdit(gbTopic, u"ed"_s, week(0));
  ed单 = plan_item_dialogs::NewCountEdit(gbTopic, u"ed单"_s, week(0));
  ed双 = plan_item_dialogs::NewCountEdit(gbTopic, u"ed双"_s, week(1));
  lb单 = new QLabel(u"单周"_s, gbTopic);
  lb双 = new QLabel(u"双周"_s, gbTopic);
  auto *grid = new QGridLayout(gbTopic);
  grid->addWidget(ed, 0, 0, 1, 2);
  grid->addWidget(lb单, 1, 0);
  grid->addWidget(ed单, 1, 1);
  grid->addWidget(lb双, 2, 0);
  grid->addWidget(ed双, 2, 1);
  // All edits are created, and the number of weeks decides which are seen: two weeks show the odd
  // and even pair, any other number the single edit.
  const bool two = FWNUM == 2;
  ed->setVisible(!two);
  for (QWidget *w : std::initializer_list<QWidget *>{lb单, lb双, ed单, ed双}) w->setVisible(two);
  auto *main = new QVBoxLayout(this);
  main->addWidget(gbTopic);
  plan_item_dialogs::AddOkCancel(this, main, btnOK, btnCancel, true);
}

// Reads only the edits that are visible and keeps the number of weeks it was opened with: 3 in ed单
// and 2 in ed双 give a two-week value of 3, 2.
TWTASInt TfmWInt::Value() const {
  if (FWNUM == 2) return TWTASInt::Create(2, {ed单->value(), ed双->value()});
  return TWTASInt::Create(FWNUM, {ed->value()});
}

bool EditWTASInt(QWidget *Owner, const QString &Topic, TWTASInt &Value) {
  TfmWInt f(Owner, Topic, Value);
  if (f.exec() != QDialog::Accepted) return false;
  Value = f.Value();
  return true;
}

// ---- TfmInt ----

TfmInt::TfmInt(QWidget *Owner, const QString &Topic, int Min, int Value, int Max)
    : QDialog(Owner, plan_item_dialogs::KFlags) {
  setWindowTitle(Topic);
  gbTopic = new QGroupBox(Topic, this);
  gbTopic->setObjectName(u"gbTopic"_s);
  // The value first, then its limits, which may move it into range.
  ed = plan_item_dialogs::NewCountEdit(gbTopic, u"ed"_s, Value);
  // A value of 12 with limits 1 to 8 becomes 8.
  ed->setRange(Min, Max);
  auto *box = new QVBoxLayout(gbTopic);
  box->addWidget(ed);
  auto *main = new QVBoxLayout(this);
  main->addWidget(gbTopic);
  plan_item_dialogs::AddOkCancel(this, main, btnOK, btnCancel, true);
}

// Value is replaced only on OK. If it lay outside the limits, OK returns the adjusted number even
// when the user typed nothing.
bool EditInt(QWidget *Owner, const QString &Topic, int Min, int &Value, int Max) {
  TfmInt f(Owner, Topic, Min, Value, Max);
  if (f.exec() != QDialog::Accepted) return false;
  Value = f.ed->value();
  return true;
}

// ---- TfmCmxAdd ----

TfmCmxAdd::TfmCmxAdd(QWidget *Owner, TBan *Ban, TCourse *Course) : QDialog(Owner), FBan(Ban), FCourse(Course) {
  setWindowTitle(u"添加互斥科目"_s);
  // Stays null when the class has no record for the subject; the filter below then has no existing
  // pairs to leave out.
  const TBan::TCourseAbout *about = nullptr;
  if (TBan::TCourseAbout *const *p = Ban->Courses_About().Find(Course)) about = *p;
  // Candidates in the task's subject order.
  for (TCourse *c : GInst->FCourses)
    if (c != Course && Ban->CheckCourse(c) && !(about && about->mxCourses.Contains(c))) F候选科目.push_back(c);
  edCourse = new QComboBox(this);
  edCourse->setObjectName(u"edCourse"_s);
  edCourse->setEditable(false);
  // Items are added in the order of F候选科目, so the combo index is also the index into that vector.
  // ChosenCourse depends on this.
  for (TCourse *c : F候选科目) edCourse->addItem(c->Name());
  // A combo box selects its first item by itself when filled. Resetting it makes the user choose,
  // and TryAccept can tell that nothing was chosen.
  edCourse->setCurrentIndex(-1);
  rd1 = new QRadioButton(u"不排前一节"_s, this);
  rd1->setObjectName(u"rd1"_s);
  rd2 = new QRadioButton(u"不排同半天"_s, this);
  rd2->setObjectName(u"rd2"_s);
  rd3 = new QRadioButton(u"不排同一天"_s, this);
  rd3->setObjectName(u"rd3"_s);
  ckR = new QCheckBox(u"必须严格遵循\n(哪怕影响整体排课质量)"_s, this);
  ckR->setObjectName(u"ckR"_s);
  ckR->setChecked(true);
  auto *grid = new QGridLayout;
  grid->addWidget(new QLabel(u"互斥科目"_s, this), 0, 0);
  grid->addWidget(edCourse, 0, 1);
  grid->addWidget(new QLabel(u"互斥方式"_s, this), 1, 0);
  auto *manners = new QVBoxLayout;
  // None of the buttons starts checked, so ChosenManner gives 0 until the user picks one.
  for (QRadioButton *r : {rd1, rd2, rd3}) manners->addWidget(r);
  grid->addLayout(manners, 1, 1);
  auto *main = new QVBoxLayout(this);
  main->addLayout(grid);
  main->addWidget(ckR);
  plan_item_dialogs::AddOkCancel(this, main, btnOK, btnCancel, false);
  connect(btnOK, &QPushButton::clicked, this, [this] { TryAccept(); });
}

TCourse *TfmCmxAdd::ChosenCourse() const {
  const int i = edCourse->currentIndex();
  return i >= 0 && i < static_cast<int>(F候选科目.size()) ? F候选科目[static_cast<size_t>(i)] : nullptr;
}

// The numbers go to the model unchanged, both in the check and in the creation, so they must keep
// their meaning there.
int TfmCmxAdd::ChosenManner() const {
  if (rd1->isChecked()) return 1;
  if (rd2->isChecked()) return 2;
  if (rd3->isChecked()) return 3;
  return 0;
}

// The order matters: the model's check needs a subject and a manner, so both are confirmed first.
// Each refusal returns without closing, and the user can correct the choice.
void TfmCmxAdd::TryAccept() {
  if (!ChosenCourse()) {
    NotifyInfo(u"提示"_s, u"请正确选择互斥科目!"_s);
    return;
  }
  if (ChosenManner() == 0) {
    NotifyInfo(u"提示"_s, u"请正确选择互斥方式!"_s);
    return;
  }
  // The list offers every subject not yet exclusive with this one; some manners can still
  // not be made with it.
  TError2 err;
  if (!FBan->MNTCheckBefore_CourseCmxAdd(FCourse, ChosenCourse(), ChosenManner(), err)) {
    err.Dialog(QString());
    return;
  }
  accept();
}

// TryAccept has already put the same subject and manner to the model's check, so the pair is
// created without asking again. The strictness from ckR is not part of that check; it is only
// passed on here.
bool ShowCmxAdd(QWidget *Owner, TBan *Ban, TCourse *Course, TCmx *&aCmx, TCourse *&OtherCourse) {
  TfmCmxAdd f(Owner, Ban, Course);
  if (f.exec() != QDialog::Accepted) return false;
  OtherCourse = f.ChosenCourse();
  const TYR yr = f.ckR->isChecked() ? EType::R : EType::Y;
  Ban->MNT_CourseCmxAdd(Course, OtherCourse, f.ChosenManner(), yr, aCmx);
  return true;
}
