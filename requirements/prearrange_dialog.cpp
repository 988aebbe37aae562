/*
 * Edits, on a day-period board, the pre-arrangement grid of one class, teacher or group at a time.
 * SetMaster picks the object and points F预排表 and, for groups, F例外表 at that object's own tables;
 * the dialog only borrows them. The board calls back into PaintCell to draw and CellMenu to build
 * the menu, and a menu command then runs on the board's popup cell. Commands share one pattern:
 * read the cell with ContentGet, return if nothing would change, write the weeks from
 * WrittenWeeks, then repaint that cell.
 */
#include "requirements/prearrange_dialog.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

#include "common/list_utils.h"
#include "common/notifier.h"
#include "engine/grids/prearr_exception_grid.h"
#include "engine/grids/prearr_grid.h"
#include "model/ban.h"
#include "model/course.h"
#include "model/elem.h"
#include "model/groups.h"
#include "model/inst.h"
#include "model/teacher.h"
#include "requirements/master_row.h"
#include "shell/ui_helpers.h"
#include "workspace/pickers.h"

using namespace Qt::StringLiterals;

namespace prearrange_dialog {
namespace {

// The value has blue in the high byte and red in the low one: 0xD9B391 is red 0x91, green 0xB3,
// blue 0xD9.
constexpr int KHaving = 0xD9B391;
constexpr int KPanel = 0xFBF8F2;

// Object lists compared as sets.
bool SameSet(const std::vector<TObjectRef> &a, const std::vector<TObjectRef> &b) { return CheckObjectArraysSame(a, b); }

// A vector of T pointers does not convert to a vector of TObjectRef by itself, so each element is
// converted through the iterator pair.
template <class T>
std::vector<TObjectRef> Refs(const std::vector<T *> &objs) {
  return std::vector<TObjectRef>(objs.begin(), objs.end());
}

// BT is the master's dimension, so the names are those of the other side: teachers for a class,
// classes for a teacher. The casts rely on objs holding just that type. Two objects A and B give
// "A_B".
QString JoinedNames(TBTDIM BT, const std::vector<TObjectRef> &objs) {
  QStringList names;
  for (TObjectRef o : objs)
    names.append(BT == TDim::班 ? static_cast<TTeacher *>(o)->Name() : static_cast<TBan *>(o)->Name());
  return names.join(u'_');
}

}  // namespace
}  // namespace prearrange_dialog

// The dialog constructed last, or nullptr once that one is destroyed.
TFM预排表 *TFM预排表::FOpen = nullptr;

TFM预排表::TFM预排表(QWidget *Owner, TBTDIM BT) : QDialog(Owner), FBT(BT) {
  FOpen = this;
  const bool bans = FBT == TDim::班;
  const QString topic = bans ? u"班级指定时间预排课"_s : u"教师指定时间预排课"_s;
  setWindowTitle(u"指定时间预排课"_s);
  setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowCloseButtonHint);
  setFixedSize(832, 485);
  FMasterObjects =
      CBTRCandidates(bans ? TFormKind::fk班组班个 : TFormKind::fk师组师个, nullptr, nullptr, nullptr, {});

  lbTopic = new QLabel(topic, this);
  lbTopic->setObjectName(u"lbTopic"_s);
  lbTopic->setFont(UIFont(u"黑体"_s, 14, true));
  auto *hint = new QLabel(u"如需要预先安排部分课程至指定时间，请在此设置。"_s, this);
  MasterRow = new TMasterRow(this, u"BtnPrior"_s, u"BtnNext"_s);
  MasterRow->SetObjects(FMasterObjects);
  // From here on the row's requests change the master; SetMaster in turn calls the row's
  // ShowObject, which keeps its position in step.
  MasterRow->OnChoose = [this](const TCBTRObj &o) { SetMaster(o); };
  MasterRow->OnPick = [this] { PickMaster(); };

  rdgroup操作内容 = new QGroupBox(u"当前操作内容"_s, this);
  rdgroup操作内容->setObjectName(u"rdgroup操作内容"_s);
  rdg操作内容 = new QButtonGroup(rdgroup操作内容);
  auto *rdLayout = new QHBoxLayout(rdgroup操作内容);
  const QStringList texts = bans ? QStringList{u"科目"_s, u"任课教师"_s, u"科目+任课教师"_s}
                                 : QStringList{u"科目"_s, u"任课班级"_s, u"科目+任课班级"_s};
  for (int i = 0; i < 3; ++i) {
    auto *rd = new QRadioButton(texts[i], rdgroup操作内容);
    // The button id i must equal the numeric value of T操作内容, because 操作内容() casts the checked id
    // straight to the enum and Set操作内容 uses the enum as an index into rd操作内容s.
    rdg操作内容->addButton(rd, i);
    rdLayout->addWidget(rd);
    rd操作内容s.push_back(rd);
  }
  rd操作内容s[0]->setChecked(true);

  btnClose = NewButton(this, u"关闭"_s, u"btnClose"_s);
  QObject::connect(btnClose, &QPushButton::clicked, this, &QDialog::accept);
  plScrb = new QWidget(this);
  plScrb->setObjectName(u"plScrb"_s);
  plScrb->setAutoFillBackground(true);
  QPalette pal = plScrb->palette();
  pal.setColor(QPalette::Window, TColorToQColor(prearrange_dialog::KPanel));
  plScrb->setPalette(pal);

  pm = new QMenu(this);
  pm->setObjectName(u"pm"_s);
  // Wraps a member command as a menu handler. The cell is asked for when the item is triggered,
  // not when the menu is built, and without a popup cell nothing runs.
  auto onCell = [this](void (TFM预排表::*command)(const TPicDHour &)) {
    return [this, command] {
      if (TPicDHour *cell = FScrb->PopupCell()) (this->*command)(*cell);
    };
  };
  mi单双周合并 = pm->addAction(u"单双周合并"_s, this, [this] {
    if (TPicDHour *cell = FScrb->PopupCell()) FScrb->SetSplited(cell->FD, cell->FH, false);
  });
  mi单双周拆分 = pm->addAction(u"单双周拆分"_s, this, [this] {
    if (TPicDHour *cell = FScrb->PopupCell()) FScrb->SetSplited(cell->FD, cell->FH, true);
  });
  mi清除 = pm->addAction(u"清除"_s, this, onCell(&TFM预排表::Clear));
  mi设置例外 = pm->addAction(u"设置例外"_s, this, onCell(&TFM预排表::Set例外));
  mi清空例外 = pm->addAction(u"清空例外"_s, this, onCell(&TFM预排表::Clear例外));
  pm->addSeparator();

  auto *top = new QHBoxLayout;
  top->addWidget(lbTopic);
  top->addStretch(1);
  top->addWidget(MasterRow->btnPrior);
  top->addWidget(MasterRow->cbMasters);
  top->addWidget(MasterRow->btnNext);
  auto *bottom = new QHBoxLayout;
  bottom->addWidget(rdgroup操作内容);
  bottom->addStretch(1);
  bottom->addWidget(btnClose, 0, Qt::AlignBottom);
  auto *main = new QVBoxLayout(this);
  main->addLayout(top);
  main->addWidget(hint);
  main->addWidget(plScrb, 1);
  main->addLayout(bottom);

  // The board has to exist before the first SetMaster, which ends by repainting it. With no
  // candidates the master stays nil, so PaintCell leaves the cells white and CellMenu opens
  // nothing.
  TScrbStyle style = TScrbStyle::PreArrangement();
  style.Background = prearrange_dialog::KPanel;
  FScrb = new TScrb(*this, TScrbShape::OfCurrentCalendar(), style, {}, plScrb);
  if (!FMasterObjects.empty()) SetMaster(FMasterObjects.front());
}

// The board was given this dialog as its client, so it is deleted first, while the dialog's
// members are still alive. FOpen is cleared only if it still refers to this dialog, so a dialog
// opened later keeps its entry.
TFM预排表::~TFM预排表() {
  delete FScrb;
  FScrb = nullptr;
  if (FOpen == this) FOpen = nullptr;
}

QString TFM预排表::CalcNameOfMasterObject(const TCBTRObj &Obj) { return CBTRNameOf(Obj); }

// Finds the tables by the object's actual type, and accepts it only if that type belongs to the
// dialog's dimension. The result is held in locals first, so an object of the wrong kind leaves
// the former master and its tables untouched. Individuals have no exception table, hence the null
// in F例外表.
void TFM预排表::SetMaster(const TCBTRObj &Obj) {
  if (CBTRIsNil(Obj) || Obj == FMasterObject) return;
  TRG预排表 *grid = nullptr;
  TRG预排例外表 *exceptions = nullptr;
  T组个 kind = T组个::个;
  if (TBanGroup *g = CBTRAs<TBanGroup>(Obj); g && FBT == TDim::班) {
    kind = T组个::组;
    grid = g->FRG组设预排表.get();
    exceptions = g->FRG组设预排例外表.get();
  } else if (TBan *b = CBTRAs<TBan>(Obj); b && FBT == TDim::班) {
    grid = &b->RG个设预排表();
  } else if (TTeacherGroup *tg = CBTRAs<TTeacherGroup>(Obj); tg && FBT == TDim::师) {
    kind = T组个::组;
    grid = tg->FRG组设预排表.get();
    exceptions = tg->FRG组设预排例外表.get();
  } else if (TTeacher *t = CBTRAs<TTeacher>(Obj); t && FBT == TDim::师) {
    grid = &t->RG个设预排表();
  } else {
    return;
  }
  // These four fields describe one master and must change together, before the repaint reads them
  // through PaintCell.
  FMasterObject = Obj;
  F组个 = kind;
  F预排表 = grid;
  F例外表 = exceptions;
  MasterRow->ShowObject(Obj);
  FScrb->RepaintCells();
}

TFM预排表::T操作内容 TFM预排表::操作内容() const {
  // checkedId is -1 when no button is checked; max turns that into 0, the subject mode.
  return static_cast<T操作内容>(std::max(0, rdg操作内容->checkedId()));
}

void TFM预排表::Set操作内容(T操作内容 Value) { rd操作内容s[static_cast<size_t>(Value)]->setChecked(true); }

// Needs F预排表 to be set and w, d, h to lie within its shape, since the pointer filled by CheckWDH
// is dereferenced directly.
const TWDHValue &TFM预排表::GridValue(int w, int d, int h) const {
  const TWDHValue *v = nullptr;
  F预排表->CheckWDH(w, d, h, v);
  return *v;
}

// Gives an empty list for an individual master or where CheckDHWork says no. The list is returned
// by value, so callers can loop over it while they add to or remove from the exception table.
std::vector<TObjectRef> TFM预排表::WeekExceptions(int w, int d, int h) const {
  if (!F例外表 || !F例外表->CheckDHWork(d, h)) return {};
  return F例外表->GetDHWAArray(d, h)[static_cast<size_t>(w)];
}

// Collects one part per week, then narrows them to the cell's half or merges equal weeks. For a
// whole cell, the same subject and objects in both weeks give one part; a subject in week 0 and
// nothing in week 1 give two. Without a grid the result is one empty part, not an empty list.
std::vector<TFM预排表::TContentPart> TFM预排表::ContentGet(const TPicDHour &cell) const {
  if (!F预排表) return {TContentPart{}};
  const int weeks = F预排表->Shape().W;
  std::vector<TContentPart> parts;
  for (int w = 0; w < weeks; ++w) {
    const TWDHValue &v = GridValue(w, cell.FD, cell.FH);
    // ObjArray changes meaning with the master: for a group it holds the exceptions from F例外表, for
    // an individual the counterparts stored in the grid itself.
    parts.push_back({v.Course, F组个 == T组个::组 ? WeekExceptions(w, cell.FD, cell.FH) : v.Obj});
  }
  if (cell.FWK == TWeekKind::wk单) return {parts[0]};
  if (cell.FWK == TWeekKind::wk双) return {parts.size() > 1 ? parts[1] : TContentPart{}};
  // Objects are compared as sets, so two weeks listing the same teachers in a different order
  // still merge.
  if (parts.size() == 2 && parts[0].Course == parts[1].Course &&
      prearrange_dialog::SameSet(parts[0].ObjArray, parts[1].ObjArray))
    parts.pop_back();
  return parts;
}

// Must agree with the weeks ContentGet reads, because the commands decide from its parts whether
// to write at all. A whole cell gives {0, 1} when the grid has two weeks and {0} otherwise.
std::vector<int> TFM预排表::WrittenWeeks(const TPicDHour &cell) const {
  if (cell.FWK == TWeekKind::wk单) return {0};
  if (cell.FWK == TWeekKind::wk双) return {1};
  if (F预排表 && F预排表->Shape().W == 2) return {0, 1};
  return {0};
}

void TFM预排表::Reload(const TPicDHour &cell) { FScrb->RepaintCell(cell); }

void TFM预排表::PaintCell(QPainter &painter, const TScrb &board, const TPicDHour &cell) const {
  using namespace prearrange_dialog;
  painter.fillRect(cell.Rect, Qt::white);
  if (CBTRIsNil(FMasterObject) || !F预排表) return;
  const std::vector<TContentPart> parts = ContentGet(cell);
  const std::array<TLeftWidth, 2> halves = board.W01LeftWidths(cell);
  const TMainSub<TTopHeight> bands = board.MainSubTopHeights(cell);
  for (size_t i = 0; i < parts.size(); ++i) {
    const TContentPart &part = parts[i];
    if (!part.Having()) continue;
    QRect area = cell.Rect;
    // Two parts are drawn side by side, week 0 in halves[0] and week 1 in halves[1]. A single part
    // keeps the full width, so merged equal weeks look like one lesson.
    if (parts.size() == 2) area = QRect(cell.Rect.left() + halves[i].Left, cell.Rect.top(), halves[i].Width, cell.Rect.height());
    painter.fillRect(area, TColorToQColor(KHaving));
    painter.setPen(Qt::black);
    if (part.Course) {
      painter.setFont(UIFont(u"宋体"_s, 9));
      DrawCenteredText(painter, QRect(area.left(), area.top() + bands.Main.Top, area.width(), bands.Main.Height),
                       part.Course->Name());
    }
    QString sub;
    if (F组个 == T组个::组) {
      // A group cell shows just the number of exceptions, so three of them give "3例外..".
      if (!part.ObjArray.empty()) sub = QString::number(part.ObjArray.size()) + u"例外.."_s;
    } else {
      sub = JoinedNames(FBT, part.ObjArray);
    }
    if (!sub.isEmpty()) {
      painter.setFont(UIFont(u"楷体"_s, 7));
      DrawCenteredText(painter, QRect(area.left(), area.top() + bands.Sub.Top, area.width(), bands.Sub.Height), sub);
    }
  }
}

// Adds a menu item for the current opening and records it in FPopupDynamicMIs, from which
// BuildPopup later frees it. Command is copied into the handler, so the caller's function object
// may go away.
QAction *TFM预排表::AddDynamicItem(const QString &Caption, const std::function<void(const TPicDHour &)> &Command) {
  QAction *a = pm->addAction(Caption);
  QObject::connect(a, &QAction::triggered, this, [this, Command] {
    if (TPicDHour *cell = FScrb->PopupCell()) Command(*cell);
  });
  FPopupDynamicMIs.push_back(a);
  return a;
}

// Rebuilds the changing end of the menu for one cell. Items of the previous opening are freed here
// and not when the menu closes, so they outlive their own triggered signal. Needs F预排表 to be set,
// which CellMenu checks.
void TFM预排表::BuildPopup(const TPicDHour &cell) {
  using namespace prearrange_dialog;
  for (QAction *a : FPopupDynamicMIs) {
    pm->removeAction(a);
    delete a;
  }
  FPopupDynamicMIs.clear();
  const bool twoWeeks = F预排表->Shape().W == 2;
  // Merging applies to a half and splitting to a whole cell, so at most one of the two is enabled;
  // with a one-week grid neither is.
  mi单双周合并->setEnabled(twoWeeks && cell.FWK != TWeekKind::wkO);
  mi单双周拆分->setEnabled(twoWeeks && cell.FWK == TWeekKind::wkO);
  mi设置例外->setVisible(F组个 == T组个::组);
  mi清空例外->setVisible(F组个 == T组个::组);

  const T操作内容 content = 操作内容();
  // Groups get added items only in subject mode, and those list every course, without the
  // CheckCourse filter used for individuals. In the other modes just the fixed items remain.
  if (F组个 == T组个::组) {
    if (content == T操作内容::科目)
      for (TCourse *c : GInst->FCourses)
        AddDynamicItem(c->Name(), [this, c](const TPicDHour &p) { SetCourse(p, c); });
    return;
  }
  // Exactly one of these is non-null here: SetMaster leaves F组个 at 个 only for a class or a
  // teacher. The choices on ban below rest on that.
  TBan *ban = CBTRAs<TBan>(FMasterObject);
  TTeacher *teacher = CBTRAs<TTeacher>(FMasterObject);
  switch (content) {
    case T操作内容::科目:
      for (TCourse *c : GInst->FCourses)
        if (ban ? ban->CheckCourse(c) : teacher->CheckCourse(c))
          AddDynamicItem(c->Name(), [this, c](const TPicDHour &p) { SetCourse(p, c); });
      break;
    case T操作内容::任课对象: {
      std::vector<std::vector<TObjectRef>> sets;
      if (ban)
        for (const auto &s : ban->Get任课教师Objs()) sets.push_back(Refs(s));
      else
        for (const auto &s : teacher->Get任课班级Objs()) sets.push_back(Refs(s));
      // objs is captured by value, because sets is gone by the time the item is triggered.
      for (const std::vector<TObjectRef> &objs : sets)
        AddDynamicItem(JoinedNames(FBT, objs), [this, objs](const TPicDHour &p) { SetObjs(p, objs); });
      break;
    }
    case T操作内容::科目和任课对象:
      // Each element offers its subject and counterparts as one choice, captioned with the
      // subject, a space and the joined names.
      for (TElem *e : ban ? ban->Elems() : teacher->Elems()) {
        const std::vector<TObjectRef> objs = ban ? Refs(e->Teachers()) : Refs(e->Bans());
        TCourse *c = e->Course();
        AddDynamicItem(c->Name() + u' ' + JoinedNames(FBT, objs),
                       [this, c, objs](const TPicDHour &p) { SetCourseObjs(p, c, objs); });
      }
      break;
  }
}

void TFM预排表::CellMenu(TScrb &board, TPicDHour &cell) {
  if (CBTRIsNil(FMasterObject) || !F预排表) return;
  BuildPopup(cell);
  board.PopupCellMenu(*pm, cell);
}

// If week 0 holds subject A and week 1 subject B, choosing A on the whole cell writes week 1 only.
// If both already hold A, it returns without a write or a repaint.
void TFM预排表::SetCourse(const TPicDHour &cell, TCourse *Course) {
  const std::vector<TContentPart> parts = ContentGet(cell);
  if (std::all_of(parts.begin(), parts.end(), [Course](const TContentPart &p) { return p.Course == Course; })) return;
  for (int w : WrittenWeeks(cell))
    if (GridValue(w, cell.FD, cell.FH).Course != Course) F预排表->WDHSetCourse(w, cell.FD, cell.FH, Course);
  Reload(cell);
}

// Meant for an individual master: for a group, the parts carry exceptions while GridValue's Obj
// comes from the main grid, so the two tests would compare different things. BuildPopup offers
// this command to individuals only.
void TFM预排表::SetObjs(const TPicDHour &cell, const std::vector<TObjectRef> &Objs) {
  using prearrange_dialog::SameSet;
  const std::vector<TContentPart> parts = ContentGet(cell);
  if (std::all_of(parts.begin(), parts.end(), [&](const TContentPart &p) { return SameSet(p.ObjArray, Objs); }))
    return;
  for (int w : WrittenWeeks(cell))
    if (!SameSet(GridValue(w, cell.FD, cell.FH).Obj, Objs)) F预排表->WDHSetObj(w, cell.FD, cell.FH, Objs);
  Reload(cell);
}

void TFM预排表::SetCourseObjs(const TPicDHour &cell, TCourse *Course, const std::vector<TObjectRef> &Objs) {
  using prearrange_dialog::SameSet;
  const std::vector<TContentPart> parts = ContentGet(cell);
  if (std::all_of(parts.begin(), parts.end(),
                  [&](const TContentPart &p) { return p.Course == Course && SameSet(p.ObjArray, Objs); }))
    return;
  // A week is written when either its subject or its objects differ, and then both are set in one
  // call.
  for (int w : WrittenWeeks(cell))
    if (!GridValue(w, cell.FD, cell.FH).CheckSameTo(Course, Objs)) F预排表->WDHSet(w, cell.FD, cell.FH, Objs, Course);
  Reload(cell);
}

// What is cleared follows the operation content at the moment of the command. Only F预排表 is
// written; exceptions have their own command, Clear例外.
void TFM预排表::Clear(const TPicDHour &cell) {
  const std::vector<TContentPart> parts = ContentGet(cell);
  auto any = [&](auto pred) { return std::any_of(parts.begin(), parts.end(), pred); };
  const bool group = F组个 == T组个::组;
  const int d = cell.FD, h = cell.FH;
  switch (操作内容()) {
    case T操作内容::科目:
      if (!any([](const TContentPart &p) { return p.Course != nullptr; })) return;
      for (int w : WrittenWeeks(cell))
        if (GridValue(w, d, h).HavingCourse()) F预排表->WDHSetCourse(w, d, h, nullptr);
      break;
    case T操作内容::任课对象:
      // The objects in a group's parts are exceptions, not counterparts, so this mode has nothing
      // to clear for a group.
      if (group || !any([](const TContentPart &p) { return !p.ObjArray.empty(); })) return;
      for (int w : WrittenWeeks(cell))
        if (GridValue(w, d, h).HavingObj()) F预排表->WDHSetObj(w, d, h, {});
      break;
    case T操作内容::科目和任课对象:
      // For a group only the subject counts: Having() would also be true for a cell with
      // exceptions alone, which this command does not write.
      if (!any([group](const TContentPart &p) { return group ? p.Course != nullptr : p.Having(); })) return;
      for (int w : WrittenWeeks(cell))
        if (GridValue(w, d, h).Having()) F预排表->WDHSet(w, d, h, {}, nullptr);
      break;
  }
  Reload(cell);
}

void TFM预排表::Set例外(const TPicDHour &cell) {
  using prearrange_dialog::SameSet;
  if (!F例外表) return;
  const std::vector<TContentPart> parts = ContentGet(cell);
  // One selection cannot stand for two different exception lists, so the user is asked to split
  // the cell first. Two parts that differ only in subject pass, and parts[0] then speaks for both
  // weeks.
  if (parts.size() == 2 && !SameSet(parts[0].ObjArray, parts[1].ObjArray)) {
    NotifyInfo(u"提示"_s, u"当前单双周例外项不一致，请先拆分单双周，然后分别查看设置！"_s);
    return;
  }
  const bool bans = FBT == TDim::班;
  std::vector<TCBTRObj> chosen;
  // The current exceptions go into chosen as the starting selection; the picker's answer is read
  // back from the same vector.
  for (TObjectRef o : parts[0].ObjArray) {
    if (bans) chosen.emplace_back(static_cast<TBan *>(o));
    else chosen.emplace_back(static_cast<TTeacher *>(o));
  }
  if (!CBTRSelectMany(this, bans ? u"班级组指定时间预排--例外班级设置"_s : u"教师组指定时间预排--例外教师设置"_s, FBT,
                      bans ? TFormKind::fk班个 : TFormKind::fk师个, FMasterObject, 1, 0, {}, chosen))
    return;
  std::vector<TObjectRef> want;
  for (const TCBTRObj &o : chosen) want.push_back(bans ? static_cast<TObjectRef>(CBTRAs<TBan>(o)) : CBTRAs<TTeacher>(o));
  if (std::all_of(parts.begin(), parts.end(), [&](const TContentPart &p) { return SameSet(p.ObjArray, want); })) return;
  const int d = cell.FD, h = cell.FH;
  // Applies only the difference to each week. With A and B listed and B and C wanted, A is
  // removed, C is added and B is left alone.
  for (int w : WrittenWeeks(cell)) {
    const std::vector<TObjectRef> listed = WeekExceptions(w, d, h);
    for (TObjectRef o : listed)
      if (!CheckObjectInArray(o, want)) F例外表->WDHRemoveObj(w, d, h, o);
    for (TObjectRef o : want)
      if (!CheckObjectInArray(o, listed)) F例外表->WDHAddObj(w, d, h, o);
  }
  Reload(cell);
}

// Each written week is emptied by its own list, so this also works on a whole cell whose weeks
// have different exceptions.
void TFM预排表::Clear例外(const TPicDHour &cell) {
  if (!F例外表) return;
  const std::vector<TContentPart> parts = ContentGet(cell);
  if (std::none_of(parts.begin(), parts.end(), [](const TContentPart &p) { return !p.ObjArray.empty(); })) return;
  for (int w : WrittenWeeks(cell))
    for (TObjectRef o : WeekExceptions(w, cell.FD, cell.FH)) F例外表->WDHRemoveObj(w, cell.FD, cell.FH, o);
  Reload(cell);
}

// The current master is passed as left out of the choice. If the picker returns false, the master
// stays as it is.
void TFM预排表::PickMaster() {
  const bool bans = FBT == TDim::班;
  std::vector<TCBTRObj> leftOut;
  if (!CBTRIsNil(FMasterObject)) leftOut.push_back(FMasterObject);
  TCBTRObj chosen;
  if (CBTRSelectOne(this, bans ? u"请选择班级或班级组"_s : u"请选择教师或教师组"_s, FBT,
                    bans ? TFormKind::fk班组班个 : TFormKind::fk师组师个, {}, leftOut, chosen))
    SetMaster(chosen);
}

void ShowPreArrangeDialog(QWidget *Owner, TBTDIM BT) {
  TFM预排表 dlg(Owner, BT);
  dlg.exec();
}
