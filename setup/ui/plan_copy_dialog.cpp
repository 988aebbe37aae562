/*
 * Lets the user tick subject and feature pairs of a source class on a check board, choose target
 * classes, and copy the ticked features into each target through the model. The board's selection
 * matrix is the shared state: the cells change it and paint from it, and the apply step reads it.
 * Row 0 and column 0 hold titles, so the subject at index i sits in row i + 1 and the feature with
 * value f in column f + 1. A refused copy does not stop the run; it becomes a record, and a second
 * dialog lists the records once the run is over.
 */
#include "setup/ui/plan_copy_dialog.h"

#include <QEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>
#include <QVBoxLayout>
#include <QWheelEvent>

#include "common/enum_helpers.h"
#include "common/notifier.h"
#include "model/ban.h"
#include "model/calendar.h"
#include "model/calendar_items.h"
#include "model/course.h"
#include "model/elem.h"
#include "model/inst.h"
#include "setup/ui/button_edit.h"
#include "shell/data_grid.h"
#include "shell/mem_table.h"
#include "shell/ui_helpers.h"
#include "workspace/pickers.h"

using namespace Qt::StringLiterals;

// Indexed by the enumerator's value, so the titles must stay in TFeat's order: f教师 has value 4 and
// gets the fifth title. A new feature needs its enumerator, KFeatCount and a title changed
// together.
QString FeatTitle(TFeat Feat) {
  static const QString titles[KFeatCount] = {
      u"一周节数"_s, u"2节连课次数"_s, u"3节连课次数"_s, u"4节连课次数"_s, u"任课教师"_s, u"场地需求"_s,
      u"互斥科目"_s, u"两次上课不排同半天同一天"_s, u"一周安排天数"_s, u"一天安排节数上限"_s,
      u"一天安排节数下限"_s};
  return titles[static_cast<int>(Feat)];
}

namespace plan_copy {

// ---- TPic ----

TPic::TPic(TScrb *Board, int Row, int Col) : QWidget(Board->widget()), FRow(Row), FCol(Col), FBoard(Board) {
  // The kind follows from the position alone and decides what the cell paints and which mouse
  // actions it answers.
  FPicKind = Row == 0 ? (Col == 0 ? TPicKind::pkR0C0 : TPicKind::pkR0Cn)
                      : (Col == 0 ? TPicKind::pkRnC0 : TPicKind::pkRnCn);
  // Indexed by TPicKind, so the order must be that of the enumerators: corner, title row, subject
  // column, data cell.
  static const QString hints[] = {u"双击全体反选"_s, u"双击当前列反选"_s, u"双击当前行反选"_s,
                                  u"鼠标点击选择/取消本单元格"_s};
  setToolTip(hints[static_cast<int>(FPicKind)]);
  setMouseTracking(true);
}

void TPic::paintEvent(QPaintEvent *) {
  QPainter p(this);
  p.fillRect(rect(), Qt::white);
  QString text;
  // Titles are offset by one because column 0 and row 0 are headers: column 5 shows feature 4, row
  // 1 shows FCourses[0].
  if (FPicKind == TPicKind::pkR0Cn) text = FeatTitle(static_cast<TFeat>(FCol - 1));
  else if (FPicKind == TPicKind::pkRnC0) text = FBoard->FCourses[size_t(FRow - 1)]->Name();
  if (!text.isEmpty()) p.drawText(rect(), Qt::AlignCenter | Qt::TextWordWrap, text);
  if (FPicKind == TPicKind::pkRnCn && FBoard->FRowArray_ColArray_Selected[size_t(FRow)][size_t(FCol)]) {
    // The tick, 16 × 16, centred.
    const QRect box(width() / 2 - 8, height() / 2 - 8, 16, 16);
    p.setPen(QPen(QColor(0, 128, 0), 2));
    p.drawLine(box.left() + 3, box.center().y(), box.center().x() - 1, box.bottom() - 3);
    p.drawLine(box.center().x() - 1, box.bottom() - 3, box.right() - 2, box.top() + 3);
  }
  if (FCursorEntered) {
    p.setPen(QColor(0, 0, 0xFF));
    // A one-pixel outline is drawn just past the right and bottom of its rectangle, so the
    // rectangle is shrunk by one to keep the hover frame inside the cell.
    p.drawRect(rect().adjusted(0, 0, -1, -1));
  }
}

// A left press toggles a data cell at once, while on a title it does nothing, so a double-click
// there inverts its range only once. The menu belongs to the titles alone.
void TPic::mousePressEvent(QMouseEvent *e) {
  if (e->button() == Qt::LeftButton && FPicKind == TPicKind::pkRnCn) {
    FBoard->Tick(FRow, FCol, TScrb::TTick::Invert);
  } else if (e->button() == Qt::RightButton && FPicKind != TPicKind::pkRnCn) {
    FBoard->PopupMenu(this, e->globalPosition().toPoint());
  }
}

// Qt sends the second press of a double-click here instead of to mousePressEvent. For titles a 0
// passed to Tick widens the range: (0, FCol) is a whole column, (FRow, 0) a whole row, (0, 0) the
// board.
void TPic::mouseDoubleClickEvent(QMouseEvent *e) {
  if (e->button() != Qt::LeftButton) return;
  switch (FPicKind) {
    case TPicKind::pkR0C0: FBoard->Tick(0, 0, TScrb::TTick::Invert); break;
    case TPicKind::pkR0Cn: FBoard->Tick(0, FCol, TScrb::TTick::Invert); break;
    case TPicKind::pkRnC0: FBoard->Tick(FRow, 0, TScrb::TTick::Invert); break;
    case TPicKind::pkRnCn:
      // The second click of a double-click toggles as a click does.
      FBoard->Tick(FRow, FCol, TScrb::TTick::Invert);
      break;
  }
}

void TPic::enterEvent(QEnterEvent *) {
  FCursorEntered = true;
  update();
}

void TPic::leaveEvent(QEvent *) {
  FCursorEntered = false;
  update();
}

// ---- TScrb ----

TScrb::TScrb(QWidget *Parent, std::vector<TCourse *> Courses)
    : QScrollArea(Parent), FRowCount(static_cast<int>(Courses.size()) + 1), FCourses(std::move(Courses)) {
  // FRowCount is declared before FCourses and so is initialised first, which lets it read the size
  // of Courses before the vector is moved from. Reordering those members would break the count.
  setObjectName(u"FScrb"_s);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  // The content widget must exist before BuildPics runs, because each cell takes it as its parent.
  // The scroll area owns it.
  setWidget(new QWidget);
  setWidgetResizable(false);
  FRowArray_ColArray_Selected.assign(size_t(FRowCount), std::vector<bool>(size_t(FColCount), false));
  BuildPics();
}

void TScrb::BuildPics() {
  // The old cells are deleted outright, so no pointer to a cell may be kept across a rebuild. The
  // ticks survive because they are held in the board's matrix, not in the cells.
  for (TPic *p : FPics) delete p;
  FPics.clear();
  FRowArray_ColArray_Pic.assign(size_t(FRowCount), std::vector<TPic *>(size_t(FColCount), nullptr));
  const int W = width();
  // Shares the width left beside the subject column among the features; the lower bound keeps each
  // at least one pixel wide. For W = 900, room is 811, w is 73 and r is 8, so the first eight
  // columns get 74 and the last three 73.
  const int room = std::max(W - 89, KFeatCount);
  const int w = room / KFeatCount;
  const int r = room - KFeatCount * w;
  int left = 61;
  for (int c = 0; c < KFeatCount; ++c) {
    const int width = w + (c < r ? 1 : 0);
    FFeatArray_LeftWidth[size_t(c)] = {left, width};
    left += width + 1;
  }
  for (int row = 0; row < FRowCount; ++row)
    for (int col = 0; col < FColCount; ++col) {
      auto *pic = new TPic(this, row, col);
      // The title row is 40 high and the others 20, with a one-pixel gap: row 1 starts at 41, row
      // 2 at 62. The content height set at the end uses the same 21 per row.
      const int top = row == 0 ? 0 : 21 * row + 20;
      const int height = row == 0 ? 40 : 20;
      if (col == 0) pic->setGeometry(0, top, 60, height);
      else pic->setGeometry(FFeatArray_LeftWidth[size_t(col - 1)].first, top,
                            FFeatArray_LeftWidth[size_t(col - 1)].second - 1, height);
      // A child added to a parent that is already visible stays hidden until shown, which is the
      // case on every rebuild after the dialog has opened.
      pic->show();
      FPics.push_back(pic);
      FRowArray_ColArray_Pic[size_t(row)][size_t(col)] = pic;
    }
  widget()->resize(std::max(W - 18, 1), 21 * FRowCount + 20);
}

// Both loops start at 1, so title cells never receive a tick. With two subjects, Tick(0, 3,
// Invert) flips [1][3] and [2][3], each by its own former state, and repaints just those cells.
void TScrb::Tick(int Row, int Col, TTick How) {
  for (int r = 1; r < FRowCount; ++r)
    for (int c = 1; c < FColCount; ++c) {
      if ((Row != 0 && r != Row) || (Col != 0 && c != Col)) continue;
      const bool was = FRowArray_ColArray_Selected[size_t(r)][size_t(c)];
      FRowArray_ColArray_Selected[size_t(r)][size_t(c)] = How == TTick::On ? true : How == TTick::Off ? false : !was;
      FRowArray_ColArray_Pic[size_t(r)][size_t(c)]->update();
    }
}

void TScrb::PopupMenu(TPic *Pic, const QPoint &Global) {
  QMenu m(this);
  m.setObjectName(u"pmBoard"_s);
  // Turns the clicked title into Tick's arguments, where 0 stands for all: a column title gives
  // row 0, a subject gives column 0, and the corner gives both.
  const int row = Pic->FPicKind == TPicKind::pkR0Cn ? 0 : Pic->FRow;
  const int col = Pic->FPicKind == TPicKind::pkRnC0 ? 0 : Pic->FCol;
  QStringList texts;
  if (Pic->FPicKind == TPicKind::pkR0C0) texts = {u"全部勾选"_s, u"全部取消"_s, u"全部反选"_s};
  else if (Pic->FPicKind == TPicKind::pkR0Cn) texts = {u"整列勾选"_s, u"整列取消"_s, u"整列反选"_s};
  else texts = {u"整行勾选"_s, u"整行取消"_s, u"整行反选"_s};
  const TTick hows[] = {TTick::On, TTick::Off, TTick::Invert};
  for (int i = 0; i < 3; ++i) {
    const TTick how = hows[i];
    // Row, column and action are captured by value, so the handler does not depend on the clicked
    // cell or on the loop variable. The order of hows must match that of the texts.
    m.addAction(texts[i], this, [this, row, col, how] { Tick(row, col, how); });
  }
  m.exec(Global);
}

// Column widths are derived from the area's width, so a new size means new cells. BuildPics
// resizes the content widget, not the area itself, and so does not lead back here.
void TScrb::resizeEvent(QResizeEvent *e) {
  QScrollArea::resizeEvent(e);
  BuildPics();
}

void TScrb::wheelEvent(QWheelEvent *e) {
  // One wheel notch is 120 units and scrolls 10 pixels: a delta of 240 moves the board up by 20.
  const int notches = e->angleDelta().y() / 120;
  verticalScrollBar()->setValue(verticalScrollBar()->value() - notches * 10);
  e->accept();
}

}  // namespace plan_copy

// ---- TFM教学计划应用到其它 ----

TFM教学计划应用到其它::TFM教学计划应用到其它(QWidget *Owner, TBan *Ban) : QDialog(Owner), FBaning(Ban) {
  setWindowTitle(u"教学计划设置应用到其它班级"_s);
  // Only subjects the source class has are offered, in the task's order. The board receives its
  // own copy of this list, and btnApplyClick relies on both having the same order.
  for (TCourse *c : GInst->FCourses)
    if (Ban->CheckCourse(c)) FCourses.push_back(c);
  gbFeats = new QGroupBox(u"需要复制的项目(鼠标点击选择，双击首行首列整体反选)"_s, this);
  FScrb = new plan_copy::TScrb(gbFeats, FCourses);
  (new QVBoxLayout(gbFeats))->addWidget(FScrb);
  gbFeats->installEventFilter(this);
  auto *gbBans = new QGroupBox(u"目标班级（希望应用到哪些班级）"_s, this);
  edBans = new TButtonEdit(gbBans);
  edBans->setObjectName(u"edBans"_s);
  edBans->OnButton = [this] { PickTargets(); };
  btnClear = NewButton(gbBans, u"清除"_s, u"btnClear"_s);
  auto *bansRow = new QHBoxLayout(gbBans);
  bansRow->addWidget(edBans, 1);
  bansRow->addWidget(btnClear);
  btnApply = NewButton(this, u"应用到目标班级"_s, u"btnApply"_s);
  btnClose = NewButton(this, u"关闭"_s, u"btnClose"_s);
  auto *main = new QVBoxLayout(this);
  auto *title = new QLabel(u"教学计划设置应用到其它班级"_s, this);
  main->addWidget(title);
  main->addWidget(gbFeats, 1);
  main->addWidget(gbBans);
  main->addLayout(ButtonRow({btnApply, btnClose}));
  resize(900, 560);
  connect(btnClear, &QPushButton::clicked, this, [this] { SetTargets({}); });
  connect(btnApply, &QPushButton::clicked, this, [this] { btnApplyClick(); });
  connect(btnClose, &QPushButton::clicked, this, &QDialog::reject);
}

// Keyboard focus follows the pointer in and out of the group box. The event is still passed on, so
// the box handles it as usual.
bool TFM教学计划应用到其它::eventFilter(QObject *Watched, QEvent *e) {
  if (Watched == gbFeats) {
    if (e->type() == QEvent::Enter) FScrb->setFocus();
    else if (e->type() == QEvent::Leave) FScrb->clearFocus();
  }
  return QDialog::eventFilter(Watched, e);
}

// Keeps the list and its displayed names in step. The copy run uses FTargetBans, not the text, so
// targets should be changed through here.
void TFM教学计划应用到其它::SetTargets(const std::vector<TBan *> &Bans) {
  FTargetBans = Bans;
  QStringList names;
  for (TBan *b : FTargetBans) names.append(b->Name());
  edBans->setText(names.join(u','));
}

void TFM教学计划应用到其它::PickTargets() {
  // The picker starts from the current targets and returns its result in the same vector; when it
  // reports false, the targets stay as they were.
  std::vector<TCBTRObj> picked = ToCBTRObjs(FTargetBans);
  if (!CBTRSelectMany(this, u"请选择目标班级"_s, TDim::班, TFormKind::fk班个, {}, 1, 0, {FBaning}, picked)) return;
  const std::vector<TBan *> ticked = CBTRObjsAs<TBan>(picked);
  // Keep the order in which targets were added: drop the unticked, append the new.
  std::vector<TBan *> next;
  // With targets A, B, C and C, D, A ticked, the first loop keeps A, C and the second appends D.
  for (TBan *b : FTargetBans)
    if (std::find(ticked.begin(), ticked.end(), b) != ticked.end()) next.push_back(b);
  for (TBan *b : ticked)
    if (std::find(next.begin(), next.end(), b) == next.end()) next.push_back(b);
  if (next != FTargetBans) SetTargets(next);
}

void TFM教学计划应用到其它::btnApplyClick() {
  bool any = false;
  for (int r = 1; r < FScrb->FRowCount; ++r)
    for (int c = 1; c < FScrb->FColCount; ++c) any = any || FScrb->FRowArray_ColArray_Selected[size_t(r)][size_t(c)];
  if (!any) {
    NotifyInfo(u"提示"_s, u"请鼠标点击选择需要复制应用的选项!"_s);
    return;
  }
  if (FTargetBans.empty()) {
    NotifyInfo(u"提示"_s, u"请选择目标班级!"_s);
    return;
  }
  // Cleared only after both checks have passed, so a rejected click leaves the refusals of the
  // previous run readable.
  FFailures.clear();
  for (TBan *target : FTargetBans)
    for (size_t i = 0; i < FCourses.size(); ++i) {
      // Column 0 is dropped so that a TFeat value indexes the ticks directly: a tick at row 2,
      // column 5 becomes ticks[4], f教师, for FCourses[1].
      std::vector<bool> ticks(FScrb->FRowArray_ColArray_Selected[i + 1].begin() + 1,
                              FScrb->FRowArray_ColArray_Selected[i + 1].end());
      if (std::find(ticks.begin(), ticks.end(), true) != ticks.end()) CopyOne(target, FCourses[i], ticks);
    }
  if (FFailures.empty()) NotifyInfo(u"提示"_s, u"执行成功！"_s);
  else ShowPlanCopyFailures(this, FFailures);
}

void TFM教学计划应用到其它::CopyOne(TBan *Target, TCourse *Course, const std::vector<bool> &Ticks) {
  // A subject missing from either class is skipped without a failure record. The lookups below
  // dereference what Find returns and rest on this check.
  if (!Target->CheckCourse(Course) || !FBaning->CheckCourse(Course)) return;
  TElem *S = (*FBaning->Courses_About().Find(Course))->Elem;
  TElem *T = (*Target->Courses_About().Find(Course))->Elem;
  const auto ticked = [&](TFeat f) { return Ticks[size_t(f)]; };
  const auto fail = [&](TFeat f, QType q, int w, const QString &text) {
    FFailures.push_back(TPlanCopyFailure{Target, Course, f, q, w, text});
  };
  // When both classes share one element there is nothing to copy. The weekly count and the three
  // run counts go to the model in a single call, which reports a result per feature, lesson kind
  // and week.
  if (S != T && (ticked(TFeat::f一周节数) || ticked(TFeat::f2节连课次数) || ticked(TFeat::f3节连课次数) ||
                 ticked(TFeat::f4节连课次数))) {
    TMLLLArray<bool> runs{};
    // Run length n belongs to the feature with value n - 1: length 2 is f2节连课次数, value 1.
    for (int n = 2; n <= 4; ++n) runs[n] = ticked(static_cast<TFeat>(n - 1));
    TQWArray成败 counts;
    TMLLLQWArray成败 runResults;
    if (!S->MNT_TryCopyFeatToAnother_一周节数连课次数(T, ticked(TFeat::f一周节数), runs, counts, runResults)) {
      const auto list = [&](TFeat f, const TQWArray成败 &a) {
        for (QType q : AllQTypes)
          for (int w = 0; w < a[q].size(); ++w)
            if (!a[q][w].Field1) fail(f, q, w, a[q][w].Field2);
      };
      list(TFeat::f一周节数, counts);
      for (int n = 2; n <= 4; ++n) list(static_cast<TFeat>(n - 1), runResults[n]);
    }
  }
  QString err;
  // Runs one element-level copy through a member pointer. These features have no lesson kind or
  // week, so the record gets fixed values that the failure list does not show. Clearing err keeps
  // an earlier message out of this record.
  const auto item = [&](TFeat f, bool (TElem::*copy)(TElem *, QString &)) {
    if (!ticked(f) || S == T) return;
    err.clear();
    if (!(S->*copy)(T, err)) fail(f, QType::正, 0, err);
  };
  item(TFeat::f教师, &TElem::MNT_TryCopyFeatToAnother_Teachers);
  item(TFeat::f场地, &TElem::MNT_TryCopyFeatToAnother_ResNeeds);
  // This copy goes through the class instead of the element, so it also runs when both classes
  // share the element.
  if (ticked(TFeat::f互斥科目)) {
    err.clear();
    if (!FBaning->MNT_TryCopyCourseFeatToAnother_互斥科目(Target, Course, err)) fail(TFeat::f互斥科目, QType::正, 0, err);
  }
  item(TFeat::f一天半天不多堂, &TElem::MNT_TryCopyFeatToAnother_一天半天不多堂);
  item(TFeat::f一周安排天数, &TElem::MNT_TryCopyFeatToAnother_一周安排天数);
  item(TFeat::f一天安排节数上限, &TElem::MNT_TryCopyFeatToAnother_一天安排节数上限);
  item(TFeat::f一天安排节数下限, &TElem::MNT_TryCopyFeatToAnother_一天安排节数下限);
}

void ShowPlanCopyDialog(QWidget *Owner, TBan *Ban) {
  TFM教学计划应用到其它 form(Owner, Ban);
  form.exec();
}

// ---- Tfm教学计划复制应用失败项目 ----

Tfm教学计划复制应用失败项目::Tfm教学计划复制应用失败项目(QWidget *Owner, const std::vector<TPlanCopyFailure> &Failures)
    : QDialog(Owner, Qt::Tool) {
  setWindowTitle(u"教学计划复制应用失败项目"_s);
  setMinimumSize(400, 300);
  mmTable = new TMemTable(this);
  mmTable->DefineFields({TMemField{u"Ban"_s, u"班级"_s, 80, false, {}}, TMemField{u"Course"_s, u"科目"_s, 80, false, {}},
                         TMemField{u"Feat_"_s, u"项目"_s, 140, false, {}},
                         TMemField{u"ErrorText"_s, u"提示"_s, 300, false, {}}});
  gd = new TDataGrid(this);
  gd->setObjectName(u"gd"_s);
  gd->SetTable(mmTable);
  // Without a calendar the count is 1, so the calendar is dereferenced below only when it exists.
  const int weeks = GInst->FCalen ? GInst->FCalen->NUM_W() : 1;
  for (const TPlanCopyFailure &f : Failures) {
    const int row = mmTable->AppendRow();
    QString feat = FeatTitle(f.Field3);
    // Relies on the four count features coming first in TFeat. Only their titles get the lesson
    // kind in brackets and, in a longer cycle, the title of the week.
    if (f.Field3 <= TFeat::f4节连课次数) {
      feat += u"【"_s + QTypeHelper::ToCHCHAR(f.Field4) + u"】"_s;
      // A one-week cycle has no week titles.
      if (weeks > 1) feat += GInst->FCalen->ArrayWeeks()[f.Field5]->Title();
    }
    mmTable->SetCell(row, u"Ban"_s, f.Field1->Name());
    mmTable->SetCell(row, u"Course"_s, f.Field2->Name());
    mmTable->SetCell(row, u"Feat_"_s, feat);
    mmTable->SetCell(row, u"ErrorText"_s, f.Field6);
  }
  btnClose = NewButton(this, u"关闭"_s, u"btnClose"_s);
  auto *main = new QVBoxLayout(this);
  main->addWidget(gd, 1);
  auto *bottom = new QHBoxLayout;
  bottom->addStretch(1);
  bottom->addWidget(btnClose);
  bottom->addStretch(1);
  main->addLayout(bottom);
  resize(640, 360);
  connect(btnClose, &QPushButton::clicked, this, &QDialog::accept);
}

// The form fills its table while being constructed and keeps no reference to the failures.
void ShowPlanCopyFailures(QWidget *Owner, const std::vector<TPlanCopyFailure> &Failures) {
  Tfm教学计划复制应用失败项目 form(Owner, Failures);
  form.exec();
}
