/*
 * Lists the items in GInst's combined list and lets the user merge items of several classes into
 * one or undo a merge. The list is filled once, in the constructor; afterwards NewCombined and
 * btnDelClick change the task and the list side by side, so both must stay in step. Each runs a
 * check operation first and changes the task only if that passes.
 */
#include "requirements/combined_lessons.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>

#include "common/error2.h"
#include "common/notifier.h"
#include "common/zo_fault.h"
#include "model/ban.h"
#include "model/course.h"
#include "model/elem.h"
#include "model/inst.h"
#include "shell/ui_helpers.h"
#include "workspace/pickers.h"

using namespace Qt::StringLiterals;

namespace combined_lessons {
namespace {

// The item is kept with its entry by its address; entries are rebuilt from the task's
// list, so an entry never outlives its item while the dialog is open.
constexpr int KElemRole = Qt::UserRole + 1;

}  // namespace
}  // namespace combined_lessons

TFM合班课::TFM合班课(QWidget *Owner) : QDialog(Owner) {
  setWindowTitle(u"合班课"_s);
  auto *title = new QLabel(u"合班课"_s, this);
  QFont f = UIFont(u"黑体"_s, 12, true);
  f.setPixelSize(16);
  title->setFont(f);
  lv = new QListWidget(this);
  lv->setObjectName(u"lv"_s);
  lv->setSelectionMode(QAbstractItemView::SingleSelection);
  btnNew = NewButton(this, u"新建合班课"_s, u"btnNew"_s);
  pmNew = new QMenu(this);
  pmNew->setObjectName(u"pmNew"_s);
  btnNew->setMenu(pmNew);
  btnDel = NewButton(this, u"删除合班课"_s, u"btnDel"_s);
  btnClose = NewButton(this, u"关闭"_s, u"btnClose"_s);
  auto *right = new QVBoxLayout;
  right->addWidget(btnNew);
  right->addWidget(btnDel);
  right->addStretch(1);
  right->addWidget(btnClose);
  auto *body = new QHBoxLayout;
  auto *listBox = new QVBoxLayout;
  listBox->addWidget(new QLabel(u"科目(班级)"_s, this));
  listBox->addWidget(lv, 1);
  body->addLayout(listBox, 1);
  body->addLayout(right);
  auto *main = new QVBoxLayout(this);
  main->addWidget(title);
  main->addLayout(body, 1);
  resize(520, 420);

  for (TCourse *c : GInst->FCourses) {
    QAction *a = pmNew->addAction(c->Name());
    a->setData(c->Index());
    // The lambda keeps the course's address, so the courses must outlive the dialog. EZoFault is
    // caught here because NewCombined takes an argument and cannot go through Guarded; an
    // exception must not escape into Qt's event loop.
    connect(a, &QAction::triggered, this, [this, c] {
      try {
        NewCombined(c);
      } catch (const EZoFault &e) {
        NotifyError(u"错误"_s, u"操作失败，出现意外错误，请重新尝试！"_s + u"\r\n"_s + e.message());
      }
    });
  }
  for (TElem *e : GInst->F合班Elems) {
    auto *item = new QListWidgetItem(Caption(e), lv);
    item->setData(combined_lessons::KElemRole, QVariant::fromValue(static_cast<void *>(e)));
  }
  connect(btnDel, &QPushButton::clicked, this, [this] { Guarded(&TFM合班课::btnDelClick); });
  connect(btnClose, &QPushButton::clicked, this, &QDialog::accept);
}

void TFM合班课::Guarded(void (TFM合班课::*Handler)()) {
  try {
    (this->*Handler)();
  } catch (const EZoFault &e) {
    NotifyError(u"错误"_s, u"操作失败，出现意外错误，请重新尝试！"_s + u"\r\n"_s + e.message());
  }
}

QString TFM合班课::Caption(const TElem *Elem) {
  // An item without a subdivision is titled by its subject and "-?": subject X with classes A and
  // B gives X-?( followed by the class names and a closing bracket.
  const QString name = Elem->Coursub() ? Elem->GetCoursubTitle() : Elem->Course()->Name() + u"-?"_s;
  return name + u'(' + Elem->CalcStringOfBanNames() + u')';
}

TElem *TFM合班课::EntryElem(int Row) const {
  if (Row < 0 || Row >= lv->count()) return nullptr;
  return static_cast<TElem *>(lv->item(Row)->data(combined_lessons::KElemRole).value<void *>());
}

// Classes are left out of the choice when they have no item for this course or when that item
// already has more than one class. The lookup after the picker relies on this: it dereferences
// Find's result without a test.
void TFM合班课::NewCombined(TCourse *Course) {
  std::vector<TCBTRObj> left;
  for (TBan *b : GInst->FBans) {
    TBan::TCourseAbout *const *about = b->Courses_About().Find(Course);
    if (!about || (*about)->Elem->Bans().size() > 1) left.emplace_back(b);
  }
  std::vector<TCBTRObj> picked;
  if (!CBTRSelectMany(this, u"请选择要添加的班级"_s, TDim::班, TFormKind::fk班个, {}, 2, 0, left, picked)) return;
  std::vector<TElem *> items;
  for (TBan *b : CBTRObjsAs<TBan>(picked)) items.push_back((*b->Courses_About().Find(Course))->Elem);
  TError2 err;
  if (!TElem::MNTCheckBefore_合班课New(items, err)) {
    err.Dialog(QString());
    return;
  }
  TElem *merged = TElem::MNT_合班课New(items);
  auto *item = new QListWidgetItem(Caption(merged), lv);
  item->setData(combined_lessons::KElemRole, QVariant::fromValue(static_cast<void *>(merged)));
  lv->setCurrentItem(item);
}

void TFM合班课::btnDelClick() {
  // Qt can keep a current item that is no longer selected, so both are required; otherwise row is
  // -1, EntryElem gives nullptr and the user is asked to select first.
  const int row = lv->currentItem() && lv->currentItem()->isSelected() ? lv->currentRow() : -1;
  TElem *e = EntryElem(row);
  if (!e) {
    NotifyInfo(u"提示"_s, u"请先选择要删除的合班课!"_s);
    return;
  }
  TError2 err;
  if (!TElem::MNTCheckBefore_合班课Del(e, err)) {
    err.Dialog(QString());
    return;
  }
  // The task changes first. If this raises, the entry stays in the list and Guarded shows the
  // message. takeItem hands the entry over to the caller, hence the delete.
  TElem::MNT_合班课Del(e);
  delete lv->takeItem(row);
}

void ShowCombinedClassesEditor(QWidget *Owner) {
  TFM合班课 form(Owner);
  form.exec();
}
