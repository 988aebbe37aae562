/*
 * Shows the highlighted objects of the task as a grid of colour buttons and writes each change
 * straight to the task through the HLC functions. Objects are named by dimension and list index,
 * so the task's lists must keep their order while the dialog is open. New ones enter through
 * Highlight, from a dimension's menu or from the multiple picker. A button reports its choice
 * through OnChoose, which either recolours the object or ends in RemoveSelector. FaocsList holds
 * the buttons in display order, and Relayout turns that order into grid cells.
 */
#include "workspace/highlight_dialog.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QMenu>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>
#include <algorithm>

#include "model/ban.h"
#include "model/course.h"
#include "model/inst.h"
#include "model/res.h"
#include "model/teacher.h"
#include "shell/ui_helpers.h"
#include "workspace/highlight_ops.h"
#include "workspace/pickers.h"

using namespace Qt::StringLiterals;

namespace highlight_dialog {

constexpr int KSelectorColumns = 6;

QString DimWord(TDim Dim) {
  switch (Dim) {
  case TDim::科: return u"科目"_s;
  case TDim::班: return u"班级"_s;
  case TDim::师: return u"教师"_s;
  case TDim::资: return u"场地"_s;
  }
  return {};
}

QChar DimChar(TDim Dim) {
  switch (Dim) {
  case TDim::科: return u'科';
  case TDim::班: return u'班';
  case TDim::师: return u'师';
  case TDim::资: return u'资';
  }
  return {};
}

// The object of the list at Index as a picker entry.
TCBTRObj ObjAt(TDim Dim, int Index) {
  const size_t i = static_cast<size_t>(Index);
  switch (Dim) {
  case TDim::科: return GInst->FCourses[i];
  case TDim::班: return GInst->FBans[i];
  case TDim::师: return GInst->FTeachers[i];
  case TDim::资: return GInst->FReses[i];
  }
  return {};
}

int ListCount(TDim Dim) {
  switch (Dim) {
  case TDim::科: return static_cast<int>(GInst->FCourses.size());
  case TDim::班: return static_cast<int>(GInst->FBans.size());
  case TDim::师: return static_cast<int>(GInst->FTeachers.size());
  case TDim::资: return static_cast<int>(GInst->FReses.size());
  }
  return 0;
}

// Compares entry by entry from the start of the list and gives -1 when the object is not there,
// which PickMany uses to skip it.
int IndexOfObj(TDim Dim, const TCBTRObj &Obj) {
  for (int i = 0; i < ListCount(Dim); ++i)
    if (ObjAt(Dim, i) == Obj) return i;
  return -1;
}

// Index in the list of each highlighted object of one kind, in the order marked.
template <class E>
void MarkedIndexes(const TObjMap<E, TColor> &Map, const std::vector<E *> &List,
                   std::vector<std::pair<int, TColor>> &Out) {
  for (E *obj : Map.Keys()) {
    // A marked object that the task's list no longer holds is skipped, since it has no index to
    // name it by.
    const auto it = std::find(List.begin(), List.end(), obj);
    if (it != List.end()) Out.emplace_back(static_cast<int>(it - List.begin()), *Map.Find(obj));
  }
}

}  // namespace highlight_dialog

using namespace highlight_dialog;

// Index must be valid for Dim, because HLCName raises otherwise. The object name joins the
// dimension's character and the index, for instance 科3.
THLColorSelector::THLColorSelector(QWidget *Parent, TDim Dim, int Index, TColor Color)
    : QToolButton(Parent), FDim(Dim), FIndex(Index) {
  setObjectName(QString(DimChar(Dim)) + QString::number(Index));
  setProperty("tag", Index);
  setText(DimWord(Dim) + u"\""_s + HLCName(Dim, Index) + u"\""_s);
  setFixedSize(90, 30);
  setPopupMode(QToolButton::InstantPopup);
  auto *menu = new QMenu(this);
  QAction *none = menu->addAction(u"取消突出显示"_s);
  connect(none, &QAction::triggered, this, [this] { Choose(0); });
  const std::vector<TColor> &palette = Palette();
  for (size_t i = 0; i < palette.size(); ++i) {
    QPixmap swatch(16, 16);
    swatch.fill(TColorToQColor(palette[i]));
    QAction *a = menu->addAction(QIcon(swatch), TColorToQColor(palette[i]).name());
    // Menu entries are shifted by one because 0 means cancel: palette[0] is entry 1 and
    // palette[39] is entry 40.
    const int entry = static_cast<int>(i) + 1;
    connect(a, &QAction::triggered, this, [this, entry] { Choose(entry); });
  }
  setMenu(menu);
  SetSelectedColor(Color);
}

const std::vector<TColor> &THLColorSelector::Palette() {
  // The office palette ($00BBGGRR), black included: a choice of value 0 changes nothing.
  static const std::vector<TColor> palette = {
      0x000000, 0x003399, 0x003333, 0x003300, 0x663300, 0x800000, 0x993333, 0x333333,
      0x000080, 0x0066FF, 0x008080, 0x008000, 0x808000, 0xFF0000, 0x996666, 0x808080,
      0x0000FF, 0x0099FF, 0x00CC99, 0x669933, 0xCCCC33, 0xFF6633, 0x800080, 0x999999,
      0xFF00FF, 0x00CCFF, 0x00FFFF, 0x00FF00, 0xFFFF00, 0xFFCC00, 0x663399, 0xC0C0C0,
      0xCC99FF, 0x99CCFF, 0x99FFFF, 0xCCFFCC, 0xFFFFCC, 0xFFCC99, 0xFF99CC, 0xFFFFFF};
  return palette;
}

// Only the button changes here; the task's colour is set by the OnChoose handler. The caption
// turns white on a background of lightness below 128 and black otherwise, so it stays readable on
// dark and pale colours.
void THLColorSelector::SetSelectedColor(TColor Color) {
  FColor = Color;
  const QColor c = TColorToQColor(Color);
  const QString text = c.lightness() < 128 ? u"#FFFFFF"_s : u"#000000"_s;
  setStyleSheet(u"QToolButton { background-color: %1; color: %2; border: 1px solid #808080; }"_s.arg(c.name(), text));
}

// Entries outside 0 to the palette's size are ignored, as is a choice made before OnChoose is set.
// Entry 2 hands over palette[1], which is 0x003399.
void THLColorSelector::Choose(int Entry) {
  const std::vector<TColor> &palette = Palette();
  if (Entry < 0 || Entry > static_cast<int>(palette.size()) || !OnChoose) return;
  if (Entry == 0) OnChoose(this, true, 0);
  else OnChoose(this, false, palette[static_cast<size_t>(Entry - 1)]);
}

Tfm突显项目设置::Tfm突显项目设置(QWidget *Owner) : QDialog(Owner) {
  setWindowTitle(u"突显项目(课表中突出显示与此相关的内容)"_s);
  auto *layout = new QVBoxLayout(this);
  auto *bar = new QHBoxLayout;
  btn科 = AddDimButton(TDim::科, u"+突显科目"_s, pm科);
  btn班 = AddDimButton(TDim::班, u"+突显班级"_s, pm班);
  btn师 = AddDimButton(TDim::师, u"+突显教师"_s, pm师);
  btn资 = AddDimButton(TDim::资, u"+突显场地"_s, pm资);
  for (QToolButton *b : {btn科, btn班, btn师, btn资}) bar->addWidget(b);
  bar->addStretch();
  btnClear = NewButton(this, u"清空所有"_s, u"btnClear"_s);
  bar->addWidget(btnClear);
  layout->addLayout(bar);
  auto *scroll = new QScrollArea(this);
  scroll->setWidgetResizable(true);
  fp = new QWidget(scroll);
  fp->setObjectName(u"fp"_s);
  FGrid = new QGridLayout(fp);
  FGrid->setAlignment(Qt::AlignTop | Qt::AlignLeft);
  scroll->setWidget(fp);
  layout->addWidget(scroll, 1);
  connect(btnClear, &QPushButton::clicked, this, [this] { ClearAll(); });

  // The existing highlights become buttons grouped by kind: courses, classes, teachers, venues.
  // Only buttons are added, as the colours are already in the task.
  const THighLightedColors &h = GInst->FHLC;
  std::vector<std::pair<int, TColor>> courses, bans, teachers, reses;
  MarkedIndexes(h.MarkedCourses, GInst->FCourses, courses);
  MarkedIndexes(h.MarkedBans, GInst->FBans, bans);
  MarkedIndexes(h.MarkedTeachers, GInst->FTeachers, teachers);
  MarkedIndexes(h.MarkedReses, GInst->FReses, reses);
  for (const auto &[i, c] : courses) AddSelector(TDim::科, i, c);
  for (const auto &[i, c] : bans) AddSelector(TDim::班, i, c);
  for (const auto &[i, c] : teachers) AddSelector(TDim::师, i, c);
  for (const auto &[i, c] : reses) AddSelector(TDim::资, i, c);
  resize(620, 360);
}

Tfm突显项目设置::~Tfm突显项目设置() {
  // The selectors go, from the last to the first; the highlights stay.
  while (!FaocsList.empty()) {
    // Deleting a child widget also takes it out of its parent fp, so Qt does not delete it a
    // second time when fp goes.
    delete FaocsList.back();
    FaocsList.pop_back();
  }
}

// The button has two uses: its face opens the multiple picker, its arrow the menu of single
// objects. Menu refers to the dialog's own pm field, which must be set before the menu opens
// because UpdateMenu reaches it through MenuOf. Each action carries its list index as data.
QToolButton *Tfm突显项目设置::AddDimButton(TDim Dim, const QString &Caption, QMenu *&Menu) {
  auto *b = new QToolButton(this);
  b->setObjectName(u"btn"_s + DimChar(Dim));
  b->setText(Caption);
  b->setPopupMode(QToolButton::MenuButtonPopup);
  Menu = new QMenu(b);
  Menu->setObjectName(u"pm"_s + DimChar(Dim));
  for (int i = 0; i < ListCount(Dim); ++i) {
    QAction *a = Menu->addAction(HLCName(Dim, i));
    a->setData(i);
    connect(a, &QAction::triggered, this, [this, Dim, i] { Highlight(Dim, i); });
  }
  connect(Menu, &QMenu::aboutToShow, this, [this, Dim] { UpdateMenu(Dim); });
  b->setMenu(Menu);
  connect(b, &QToolButton::clicked, this, [this, Dim] { PickMany(Dim); });
  return b;
}

QMenu *Tfm突显项目设置::MenuOf(TDim Dim) const {
  switch (Dim) {
  case TDim::科: return pm科;
  case TDim::班: return pm班;
  case TDim::师: return pm师;
  case TDim::资: return pm资;
  }
  return nullptr;
}

// Runs each time the menu is about to show, so that it reflects highlights added or removed since
// it was built.
void Tfm突显项目设置::UpdateMenu(TDim Dim) {
  for (QAction *a : MenuOf(Dim)->actions()) a->setEnabled(!HLCChecked(Dim, a->data().toInt()));
}

THLColorSelector *Tfm突显项目设置::FindSelector(TDim Dim, int Index) const {
  for (THLColorSelector *s : FaocsList)
    if (s->Dim() == Dim && s->Tag() == Index) return s;
  return nullptr;
}

// Adds only the button; the highlight must already be in the task, because a later colour choice
// calls HLCSet and not HLCInstall.
void Tfm突显项目设置::AddSelector(TDim Dim, int Index, TColor Color) {
  auto *s = new THLColorSelector(fp, Dim, Index, Color);
  s->OnChoose = [this](THLColorSelector *sel, bool cancel, TColor color) {
    // The selector may be deleted soon after this call, so nothing may use it afterwards. A colour
    // of 0 (black) falls through both branches and leaves the old colour in place.
    if (cancel) RemoveSelector(sel);
    else if (color != 0) {
      HLCSet(sel->Dim(), sel->Tag(), color);
      sel->SetSelectedColor(color);
    }
  };
  FaocsList.push_back(s);
  Relayout();
}

// The test at the top keeps one button per object, also when the picker returns the same object
// twice.
void Tfm突显项目设置::Highlight(TDim Dim, int Index) {
  if (HLCChecked(Dim, Index)) return;
  HLCInstall(Dim, Index, 0xFFFFFF);
  AddSelector(Dim, Index, 0xFFFFFF);
}

// Objects already highlighted are handed to the picker as excluded. The picked entries are turned
// back into list indexes, and each goes through Highlight like a menu choice. A cancelled picker
// changes nothing.
void Tfm突显项目设置::PickMany(TDim Dim) {
  struct TKind {
    QString Topic;
    TFormKind FormKind;
  };
  TKind kind;
  switch (Dim) {
  case TDim::科: kind = {u"请选择与哪些科目相关的文字内容需要突显"_s, TFormKind::fk科统}; break;
  case TDim::班: kind = {u"请选择与哪些班级相关的文字内容需要突显"_s, TFormKind::fk班个}; break;
  case TDim::师: kind = {u"请选择与哪些教师相关的文字内容需要突显"_s, TFormKind::fk师个}; break;
  case TDim::资: kind = {u"请选择与哪些场地相关的文字内容需要突显"_s, TFormKind::fk资个}; break;
  }
  std::vector<TCBTRObj> excluded;
  for (int i = 0; i < ListCount(Dim); ++i)
    if (HLCChecked(Dim, i)) excluded.push_back(ObjAt(Dim, i));
  std::vector<TCBTRObj> picked;
  if (!CBTRSelectMany(this, kind.Topic, Dim, kind.FormKind, TCBTRObj(), 1, 0, excluded, picked)) return;
  for (const TCBTRObj &o : picked) {
    const int i = IndexOfObj(Dim, o);
    if (i >= 0) Highlight(Dim, i);
  }
}

// A selector that is no longer in FaocsList is ignored, so a repeated call does no harm. It leaves
// the list before the grid is laid out again, which closes the gap it left.
void Tfm突显项目设置::RemoveSelector(THLColorSelector *Selector) {
  const auto it = std::find(FaocsList.begin(), FaocsList.end(), Selector);
  if (it == FaocsList.end()) return;
  FaocsList.erase(it);
  if (HLCChecked(Selector->Dim(), Selector->Tag())) HLCClear(Selector->Dim(), Selector->Tag());
  // The selector's own menu may be the caller: it goes once the event is done.
  Selector->hide();
  Selector->deleteLater();
  Relayout();
}

// RemoveSelector takes the button out of FaocsList, which is what ends this loop; the highlights
// are cleared along with the buttons.
void Tfm突显项目设置::ClearAll() {
  while (!FaocsList.empty()) RemoveSelector(FaocsList.back());
}

// All buttons leave the grid first, because their positions may have shifted. With six columns,
// the button at index 7 lands in row 1, column 1.
void Tfm突显项目设置::Relayout() {
  for (THLColorSelector *s : FaocsList) FGrid->removeWidget(s);
  for (size_t i = 0; i < FaocsList.size(); ++i)
    FGrid->addWidget(FaocsList[i], static_cast<int>(i) / KSelectorColumns, static_cast<int>(i) % KSelectorColumns);
}

// Modal: returns once the dialog is closed, with every change already in the task.
void ShowHighlightSettings(QWidget *Owner) {
  Tfm突显项目设置 dlg(Owner);
  dlg.exec();
}
