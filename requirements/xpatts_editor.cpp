/*
 * Runs the dialog in which combinations are created, viewed, deleted and given more or fewer
 * copies. Buttons and card menu lead to the same handlers, which work on the board's selection and
 * change the combinations through TPatt. The board does not watch for such changes, so each
 * handler brings the cards into line itself: it places a new one, repaints a changed one or frees
 * a deleted one.
 */
#include "requirements/xpatts_editor.h"

#include <QAction>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>

#include "common/enum_helpers.h"
#include "common/error2.h"
#include "common/notifier.h"
#include "common/zo_fault.h"
#include "engine/placement/xpatt.h"
#include "model/calendar.h"
#include "model/inst.h"
#include "requirements/xpatt_link.h"
#include "requirements/xpatts_board.h"
#include "shell/ui_helpers.h"

using namespace Qt::StringLiterals;

namespace xpatts_editor {
namespace {

constexpr QType KKinds[] = {QType::正, QType::补, QType::早, QType::晚};

}  // namespace
}  // namespace xpatts_editor

TFMXPatts::TFMXPatts(QWidget *Owner) : QDialog(Owner) {
  setWindowTitle(u"捆绑组合联排课"_s);
  auto *title = new QLabel(u"捆绑组合联排课"_s, this);
  QFont f = UIFont(u"黑体"_s, 12, true);
  title->setFont(f);
  auto *note = new QLabel(
      u"某些情况下可以通过设置关联组合实现一些复杂的排课要求，如捆绑课、选修课、要求同时上课的一些课。"_s, this);
  note->setWordWrap(true);

  btnNew = NewButton(this, u"新建"_s, u"btnNew"_s);
  pmNew = new QMenu(this);
  pmNew->setObjectName(u"pmNew"_s);
  btnNew->setMenu(pmNew);
  btnOpen = NewButton(this, u"组合定义.."_s, u"btnOpen"_s);
  btnInc = NewButton(this, u"增加组合份数"_s, u"btnInc"_s);
  btnDec = NewButton(this, u"减少组合份数"_s, u"btnDec"_s);
  btnDel = NewButton(this, u"删除"_s, u"btnDel"_s);
  btnClose = NewButton(this, u"关闭"_s, u"btnClose"_s);
  pmPic = new QMenu(this);
  pmPic->setObjectName(u"pmPic"_s);
  QMenu *picNew = pmPic->addMenu(u"新建"_s);
  picNew->setObjectName(u"pmPicNew"_s);
  for (QType q : xpatts_editor::KKinds) {
    const QString kind = QTypeHelper::ToCHCHAR(q);
    QAction *a = pmNew->addAction(u"组合关联（"_s + kind + u"）"_s);
    // The kind travels with the action so that pmNewPopup can tell which entry it is looking at.
    a->setData(static_cast<int>(q));
    connect(a, &QAction::triggered, this, [this, q] { NewXPatt(q); });
    QAction *b = picNew->addAction(u"组合关联("_s + kind + u")"_s);
    connect(b, &QAction::triggered, this, [this, q] { NewXPatt(q); });
  }
  // The entries are set anew at each opening, so they follow the calendar's current state.
  connect(pmNew, &QMenu::aboutToShow, this, [this] { pmNewPopup(); });
  connect(pmPic->addAction(u"组合定义.."_s), &QAction::triggered, this, [this] { Guarded(&TFMXPatts::btnOpenClick); });
  connect(pmPic->addAction(u"组合份数+"_s), &QAction::triggered, this, [this] { Guarded(&TFMXPatts::btnIncClick); });
  connect(pmPic->addAction(u"组合份数-"_s), &QAction::triggered, this, [this] { Guarded(&TFMXPatts::btnDecClick); });
  connect(pmPic->addAction(u"删除"_s), &QAction::triggered, this, [this] { Guarded(&TFMXPatts::btnDelClick); });
  connect(btnOpen, &QPushButton::clicked, this, [this] { Guarded(&TFMXPatts::btnOpenClick); });
  connect(btnInc, &QPushButton::clicked, this, [this] { Guarded(&TFMXPatts::btnIncClick); });
  connect(btnDec, &QPushButton::clicked, this, [this] { Guarded(&TFMXPatts::btnDecClick); });
  connect(btnDel, &QPushButton::clicked, this, [this] { Guarded(&TFMXPatts::btnDelClick); });
  connect(btnClose, &QPushButton::clicked, this, &QDialog::accept);

  // The board calls this function when a card is double-clicked.
  FScrb = new xpatts_board::TScrb(this, pmPic, [this](TPatt *p) { ShowPattBrowse(this, p); });
  FScrb->setObjectName(u"FScrb"_s);
  auto *right = new QVBoxLayout;
  for (QPushButton *b : {btnNew, btnOpen, btnInc, btnDec, btnDel}) right->addWidget(b);
  right->addStretch(1);
  right->addWidget(btnClose);
  auto *body = new QHBoxLayout;
  body->addWidget(FScrb, 1);
  body->addLayout(right);
  auto *main = new QVBoxLayout(this);
  main->addWidget(title);
  main->addWidget(note);
  main->addLayout(body, 1);
  resize(900, 560);
}

// The board is built once its client width is known: when the form first shows.
void TFMXPatts::showEvent(QShowEvent *Event) {
  QDialog::showEvent(Event);
  // Show events can come again, for instance after hiding. 图表构建 adds to whatever grid is there, so
  // a second run would place every combination twice.
  if (FBuilt) return;
  FBuilt = true;
  FScrb->图表构建();
}

TFMXPatts::~TFMXPatts() = default;

void TFMXPatts::Guarded(void (TFMXPatts::*Handler)()) {
  try {
    (this->*Handler)();
  } catch (const EZoFault &e) {
    // Only EZoFault ends here as a message with the dialog still open; other exceptions pass
    // through.
    NotifyError(u"错误"_s, u"操作失败，出现意外错误，请重新尝试！"_s + u"\r\n"_s + e.message());
  }
}

void TFMXPatts::pmNewPopup() {
  const TQArray<bool> &used = GInst->FCalen->QArray_Checked();
  for (QAction *a : pmNew->actions()) {
    const auto q = static_cast<QType>(a->data().toInt());
    // 正 can always be chosen, the other kinds only when the calendar has them checked: with
    // used[早] false, the 早 entry is greyed.
    a->setEnabled(q == QType::正 || used[q]);
  }
}

void TFMXPatts::NewXPatt(QType Q) {
  TPatt *made = nullptr;
  if (!ShowPattNew(this, Q, made)) return;
  xpatts_board::TPicAgent *a = FScrb->PlacePatt(made);
  // The placement may have added rows or columns, so the scroll range is brought up to date. The
  // card is then created at once, even if its box is out of view.
  FScrb->UpdateRange();
  a->CreatePic();
}

void TFMXPatts::btnOpenClick() {
  if (FScrb->FSelection.size() != 1) {
    NotifyInfo(QCoreApplication::applicationName(), u"请正确选择要查看的对象！"_s);
    return;
  }
  ShowPattBrowse(this, FScrb->FSelection.front()->FPatt);
}

void TFMXPatts::CopyChange(bool Inc) {
  if (FScrb->FSelection.size() != 1) {
    NotifyInfo(u"提示"_s, u"请正确选择要操作的对象！"_s);
    return;
  }
  xpatts_board::TPic *pic = FScrb->FSelection.front();
  TError2 err;
  // One copy per click. On failure err carries the reason to the dialog and the card is left
  // alone.
  const bool done = Inc ? pic->FPatt->MNT_XPattInc(1, err) : pic->FPatt->MNT_XPattDec(1, err);
  if (!done) {
    err.Dialog(QString());
    return;
  }
  // A repaint is enough because the card reads its copies while painting: going from 0 to 1 turns
  // ×0 into ×1, changes the fill colour and removes the notice.
  pic->update();
}

void TFMXPatts::btnIncClick() { CopyChange(true); }
void TFMXPatts::btnDecClick() { CopyChange(false); }

void TFMXPatts::btnDelClick() {
  // Freeing an agent removes its card from FSelection, so the loop needs a copy. With nothing
  // selected it does nothing.
  const std::vector<xpatts_board::TPic *> picked = FScrb->FSelection;
  for (xpatts_board::TPic *pic : picked) {
    // Fetched first, because FreeAgent deletes the card that holds it. The card goes before the
    // combination, since painting it would read the combination.
    TPatt *patt = pic->FPatt;
    FScrb->FreeAgent(pic->FAgent);
    TPatt::MNT_XPattDel(patt);
  }
}

void ShowXPattsEditor(QWidget *Owner) {
  // The form lives on the stack and exec blocks until it is closed, so the board and its cards are
  // gone when this returns.
  TFMXPatts form(Owner);
  form.exec();
}
