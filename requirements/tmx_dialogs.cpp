/*
 * Shows the groups of mutually exclusive teachers as cards and edits one group in a second modal
 * dialog. The group dialog keeps no copy of the marks or members: it reads them from FTmx and
 * writes them through the MNT_ calls. Board clicks, menu choices, header double clicks and the two
 * buttons for all times end in SetLevel, which stores the mark and then repaints the cell and the
 * card. The card is reached through TfmTmxs::Current(), so the dialog also works when no list is
 * open.
 */
#include "requirements/tmx_dialogs.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "common/list_utils.h"
#include "common/notifier.h"
#include "engine/exclusions/tmx.h"
#include "model/calendar.h"
#include "model/calendar_items.h"
#include "model/calendar_products.h"
#include "model/inst.h"
#include "model/teacher.h"
#include "setup/ui/button_edit.h"
#include "shell/ui_helpers.h"
#include "workspace/pickers.h"

using namespace Qt::StringLiterals;
using requirement_cards::TCardItem;
using requirement_cards::TPic;

namespace tmx_dialogs {
namespace {

// Colours carry blue in the high byte and red in the low one, so 0x0000FF is red and 0x00FFFF
// yellow.
constexpr int KWhite = 0xFFFFFF;
constexpr int KSilver = 0xC0C0C0;
constexpr int KYellow = 0x00FFFF;
constexpr int KRed = 0x0000FF;

// -1 lies outside the 0 to 0xFFFFFF colour range and means the level has no colour of its own;
// PaintCell then chooses a background.
int LevelColor(EType level) { return level == EType::R ? KRed : level == EType::Y ? KYellow : -1; }

// The coloured square beside a strength's radio button: strong when chosen, pale when not.
class TStrengthShape : public QWidget {
public:
  explicit TStrengthShape(QWidget *parent) : QWidget(parent) { setFixedSize(16, 16); }
  void Set(int brush, int pen, int width) {
    FBrush = brush;
    FPen = pen;
    FWidth = width;
    update();
  }
  int FBrush = KWhite, FPen = 0, FWidth = 1;

protected:
  void paintEvent(QPaintEvent *) override {
    QPainter p(this);
    QPen pen(TColorToQColor(FPen), FWidth);
    pen.setJoinStyle(Qt::MiterJoin);
    p.setPen(pen);
    p.setBrush(TColorToQColor(FBrush));
    // Half the pen lies on each side of the path. With width 3 in the 16 pixel square the path
    // starts at 1.5 and is 13 long, so the frame ends exactly at the edge.
    const qreal half = FWidth / 2.0;
    p.drawRect(QRectF(half, half, width() - FWidth, height() - FWidth));
  }
};

}  // namespace
}  // namespace tmx_dialogs

// ---- the list

TfmTmxs::TfmTmxs(QWidget *Owner) : TfmRequirementCards(Owner, u"互斥教师"_s, 24) {
  // Lets an open group dialog find this list and repaint the card of the group it edits.
  FCurrent = this;
  setObjectName(u"TfmTmxs"_s);
  SetDeleteMenuText(u"删除"_s);
  // FTmxs is a copy of the task's list, so NewTmx and DeleteItem have to keep it in step
  // themselves.
  FTmxs = GInst->FTmxs;
  for (TTmx *t : FTmxs) FScrb->AddPic(t);
  btnNew = NewButton(this, u"新建互斥组"_s, u"btnNew"_s);
  BtnOpen = NewButton(this, u"互斥组设置.."_s, u"BtnOpen"_s);
  btnDels = NewButton(this, u"删除"_s, u"btnDels"_s);
  btnClose = NewButton(this, u"关闭"_s, u"btnClose"_s);
  FButtons->addWidget(btnNew);
  FButtons->addWidget(BtnOpen);
  FButtons->addWidget(btnDels);
  FButtons->addStretch(1);
  FButtons->addWidget(btnClose);
  connect(btnNew, &QPushButton::clicked, this, [this] { NewTmx(); });
  connect(BtnOpen, &QPushButton::clicked, this, [this] { OpenSelected(); });
  connect(btnDels, &QPushButton::clicked, this, [this] { DeleteSelected(); });
  connect(btnClose, &QPushButton::clicked, this, &QDialog::accept);
}

TfmTmxs::~TfmTmxs() {
  // Clears the pointer only while it still names this list, so a list created later stays
  // registered.
  if (FCurrent == this) FCurrent = nullptr;
}

QString TfmTmxs::NamesTextOf(const TTmx &Tmx) {
  return Tmx.FTeachers.empty() ? u"互斥组成员待定"_s : TTeacher::ToNameSS(Tmx.FTeachers, u',');
}

bool TfmTmxs::TimeEmpty(const TTmx &Tmx) {
  const TRG日节警戒表 &g = Tmx.RG互斥日节表();
  // Both strengths count: a single Y or R mark is enough for the group to have a time.
  return g.CountOfLevel(EType::Y) + g.CountOfLevel(EType::R) == 0;
}

void TfmTmxs::NewTmx() {
  // The group exists before its editor opens, and closing the editor does not take it back, even
  // if no teacher was picked.
  TTmx *t = TTmx::MNT_New({});
  FTmxs.push_back(t);
  TPic *pic = FScrb->AddPic(t);
  FScrb->ClearSelection();
  FScrb->SetSelected(*pic, true);
  NotifyInfo(u"提示"_s, u"已成功创建互斥组！"_s);
  OpenEditor(t);
}

int TfmTmxs::CellColor(const TCardItem &Item, int d, int h) const {
  // std::get needs the item to hold a TTmx pointer; the constructor and NewTmx add cards from such
  // pointers. An unmarked cell yields -1.
  const TTmx *t = std::get<TTmx *>(Item);
  return tmx_dialogs::LevelColor(t->RG互斥日节表().GetDH(d, h));
}

void TfmTmxs::PaintTexts(QPainter &p, const TPic &Pic) const {
  using requirement_cards::DrawCardText;
  const TTmx &t = *std::get<TTmx *>(Pic.FItem);
  p.setPen(Qt::black);
  // The notice does not replace the names: the font is set again below and the member line is
  // drawn in either case.
  if (TimeEmpty(t)) {
    p.setFont(UIFont(u"宋体"_s, 12, true));
    DrawCardText(p, Pic.FTimapXs.front(), Pic.FTimapYs.front(), Pic.width(), Pic.height(), u"互斥时间待定"_s);
  }
  p.setFont(UIFont(u"宋体"_s, 8));
  DrawCardText(p, 16, -1, Pic.width(), 12, NamesTextOf(t), true);
}

QString TfmTmxs::HintOf(const TCardItem &) const { return {}; }

void TfmTmxs::OpenEditor(const TCardItem &Item) {
  ShowTmxEditor(this, std::get<TTmx *>(Item));
  // ShowTmxEditor returns after the dialog has closed, so this repaint shows the group's final
  // state.
  RepaintCardOf(Item);
}

void TfmTmxs::DeleteItem(const TCardItem &Item) {
  TTmx *t = std::get<TTmx *>(Item);
  // The list drops its own pointer first, so FTmxs does not name a group that the task has already
  // removed.
  std::erase(FTmxs, t);
  TTmx::MNT_Del(t);
}

// ---- one group

TfmTmx::TfmTmx(QWidget *Owner, TTmx *Tmx) : QDialog(Owner), FTmx(Tmx) {
  FCurrent = this;
  setObjectName(u"TfmTmx"_s);
  setWindowTitle(u"互斥组设置"_s);
  const TCalen &c = CurrentCalen(u"TfmTmx.Create"_s);
  const TScrbGeometry g = ScrbGeometry(TScrbVariant::MutexTeachers, QSize(KDesignedPanelWidth, 0), c.NUM_D(), c.NUM_H());
  // A calendar without days may leave no first column to read, so the width is then 0.
  DayWidth = c.NUM_D() > 0 ? g.FDALeftWidths[0].Width : 0;

  auto *gbTeachers = new QGroupBox(u"互斥教师"_s, this);
  edTeachers = new TButtonEdit(gbTeachers);
  edTeachers->setObjectName(u"edTeachers"_s);
  btnClearTeachers = NewButton(gbTeachers, u"清除"_s, u"btnClearTeachers"_s);
  auto *teachersRow = new QHBoxLayout(gbTeachers);
  teachersRow->addWidget(edTeachers, 1);
  teachersRow->addWidget(btnClearTeachers);

  rdR = new QRadioButton(u"!不排(必须)"_s, this);
  rdR->setObjectName(u"rdR"_s);
  rdY = new QRadioButton(u" 不排(尽量)"_s, this);
  rdY->setObjectName(u"rdY"_s);
  shpR = new tmx_dialogs::TStrengthShape(this);
  shpY = new tmx_dialogs::TStrengthShape(this);
  rdR->setChecked(true);
  auto *strengthRow = new QHBoxLayout;
  strengthRow->addWidget(shpR);
  strengthRow->addWidget(rdR);
  strengthRow->addSpacing(12);
  strengthRow->addWidget(shpY);
  strengthRow->addWidget(rdY);
  strengthRow->addStretch(1);

  lbHint = new QLabel(u"(左键选择或取消,双击日次节次反选)"_s, this);
  plScrb = new QWidget(this);
  plScrb->setObjectName(u"plScrb"_s);
  TScrbStyle style = TScrbStyle::Distribution(TScrbVariant::MutexTeachers);
  style.Frame = TScrbFrame::DoubleLine;
  style.MenuButton = Qt::RightButton;
  FScrb = new TScrb(*this, TScrbShape::OfCurrentCalendar(false), style, QSize(KDesignedPanelWidth, 0), plScrb);
  FScrb->move(0, 0);
  plScrb->setFixedSize(ScrbPanelSize(TScrbVariant::MutexTeachers, g));

  pm = new QMenu(this);
  pm->setObjectName(u"pm"_s);
  const std::pair<QString, EType> items[] = {
      {u"互斥(尽量)"_s, EType::Y}, {u"！互斥（必须）"_s, EType::R}, {u"无所谓"_s, EType::G}};
  for (const auto &[text, level] : items) {
    QAction *a = pm->addAction(text);
    connect(a, &QAction::triggered, this, [this, level] {
      // One menu serves the whole board, so the cell is looked up when an entry is chosen, while
      // the level is captured by value for each entry.
      if (TPicDHour *cell = FScrb->PopupCell()) SetLevel(cell->FD, cell->FH, level);
    });
  }

  btnAllSet = NewButton(this, u"全部时间互斥"_s, u"btnAllSet"_s);
  btnAllClear = NewButton(this, u"全部时间取消"_s, u"btnAllClear"_s);
  btnClose = NewButton(this, u"关闭"_s, u"btnClose"_s);
  auto *bottom = new QHBoxLayout;
  bottom->addWidget(btnAllSet);
  bottom->addWidget(btnAllClear);
  bottom->addStretch(1);
  bottom->addWidget(btnClose);

  auto *main = new QVBoxLayout(this);
  // Ties the dialog to its layout's size hint, so the user cannot stretch it around the fixed-size
  // board.
  main->setSizeConstraint(QLayout::SetFixedSize);
  main->addWidget(gbTeachers);
  main->addLayout(strengthRow);
  main->addWidget(lbHint);
  main->addWidget(plScrb);
  main->addLayout(bottom);

  edTeachers->OnButton = [this] { PickTeachers(); };
  connect(btnClearTeachers, &QPushButton::clicked, this, [this] { ClearTeachers(); });
  // The two radio buttons share a parent and exclude each other, so choosing rdY also toggles rdR
  // and this one connection covers both.
  connect(rdR, &QRadioButton::toggled, this, [this] { ShowStrength(); });
  connect(btnAllSet, &QPushButton::clicked, this, [this] { SetAllWorking(); });
  connect(btnAllClear, &QPushButton::clicked, this, [this] { ClearAllWorking(); });
  connect(btnClose, &QPushButton::clicked, this, &QDialog::accept);
  // rdR was checked before its signal was connected, so the strength squares need this first call
  // to get their colours.
  ShowStrength();
  RefillTeachers();
}

TfmTmx::~TfmTmx() {
  if (FCurrent == this) FCurrent = nullptr;
}

EType TfmTmx::Strength() const { return rdY->isChecked() ? EType::Y : EType::R; }

EType TfmTmx::LevelAt(int d, int h) const { return FTmx->RG互斥日节表().GetDH(d, h); }

void TfmTmx::ShowStrength() {
  // The header knows these squares as plain widgets because their class is local to this file; the
  // constructor stores TStrengthShape objects there, which makes the casts valid.
  auto *r = static_cast<tmx_dialogs::TStrengthShape *>(shpR);
  auto *y = static_cast<tmx_dialogs::TStrengthShape *>(shpY);
  if (rdR->isChecked()) {
    r->Set(tmx_dialogs::KRed, 0x000080, 3);
    // 0xDBFFFF is yellow with most of the blue added, hence pale; 0xCCCCFF below is the matching
    // tint of red.
    y->Set(0xDBFFFF, 0x000000, 1);
  } else {
    y->Set(tmx_dialogs::KYellow, 0x00C6C6, 3);
    r->Set(0xCCCCFF, 0x000000, 1);
  }
}

void TfmTmx::RepaintCard() const {
  if (TfmTmxs *list = TfmTmxs::Current()) list->RepaintCardOf(FTmx);
}

void TfmTmx::SetLevel(int d, int h, EType Level) {
  const TDHour *dh = TDHour::GetItem(d, h);
  // Callers may pass a cell that is not a working period; it is dropped here. An equal level also
  // stops here, so setting all times does not store or repaint marks that already fit.
  if (!dh || !dh->Work() || LevelAt(d, h) == Level) return;
  FTmx->MNT_DHSet(d, h, Level);
  if (TPicDHour *cell = FScrb->Cell(d, h)) FScrb->RepaintCell(*cell);
  RepaintCard();
}

// A mark of either strength goes back to G, and a G cell takes the chosen strength. With rdY
// chosen, an R cell needs two clicks to become Y: R to G, then G to Y.
void TfmTmx::Flip(int d, int h) { SetLevel(d, h, LevelAt(d, h) == EType::G ? Strength() : EType::G); }

void TfmTmx::PaintCell(QPainter &p, const TScrb &, const TPicDHour &cell) const {
  const EType level = LevelAt(cell.FD, cell.FH);
  int color = tmx_dialogs::LevelColor(level);
  // Without a mark the background tells whether the cell reacts: white if it does, silver if not.
  if (color < 0) color = cell.FReacts ? tmx_dialogs::KWhite : tmx_dialogs::KSilver;
  p.fillRect(cell.Rect, TColorToQColor(color));
  if (level == EType::G) return;
  p.setFont(UIFont(u"楷体"_s, 8));
  p.setPen(Qt::black);
  DrawCenteredText(p, cell.Rect, level == EType::R ? u"!互斥"_s : u"互斥"_s);
}

void TfmTmx::CellClick(TScrb &, TPicDHour &cell) { Flip(cell.FD, cell.FH); }

void TfmTmx::CellMenu(TScrb &board, TPicDHour &cell) { board.PopupCellMenu(*pm, cell); }

// Inverts each working period of the day on its own instead of making the day uniform: with rdR
// chosen, R, G, G becomes G, R, R.
void TfmTmx::DayHeaderDblClick(TScrb &, int d) {
  const TCalen &c = CurrentCalen(u"TfmTmx.DayHeaderDblClick"_s);
  for (int h = 0; h < c.NUM_H(); ++h)
    if (c.ArrayDHours()[d][h]->Work()) Flip(d, h);
}

// The same inversion along one period across the days; ArrayDHours is indexed by day first, then
// period.
void TfmTmx::HourHeaderDblClick(TScrb &, int h) {
  const TCalen &c = CurrentCalen(u"TfmTmx.HourHeaderDblClick"_s);
  for (int d = 0; d < c.NUM_D(); ++d)
    if (c.ArrayDHours()[d][h]->Work()) Flip(d, h);
}

void TfmTmx::SetAllWorking() {
  // Marks of the other strength are overwritten as well: with rdR chosen, a Y cell becomes R.
  const EType s = Strength();
  for (const TDHour *dh : CurrentCalen(u"TfmTmx.SetAllWorking"_s).WorkDHours())
    SetLevel(dh->Day->Index, dh->Hour->Index, s);
}

void TfmTmx::ClearAllWorking() {
  for (const TDHour *dh : CurrentCalen(u"TfmTmx.ClearAllWorking"_s).WorkDHours())
    SetLevel(dh->Day->Index, dh->Hour->Index, EType::G);
}

void TfmTmx::RefillTeachers() { edTeachers->setText(TTeacher::ToNameSS(FTmx->FTeachers, u',')); }

void TfmTmx::PickTeachers() {
  // Goes in as the current members, so the picker starts from them, and is read back as the new
  // choice.
  std::vector<TCBTRObj> items = ToCBTRObjs(FTmx->FTeachers);
  if (!CBTRSelectMany(this, u"请选择需要互斥的教师"_s, TDim::师, TFormKind::fk师个, {}, 1, 0, {}, items)) return;
  const std::vector<TTeacher *> picked = CBTRObjsAs<TTeacher>(items);
  if (CheckObjectArraysSame(picked, FTmx->FTeachers)) return;
  // A copy, because the calls below change the membership while the loops still need the old one.
  // From A, B to B, C this removes A, adds C and leaves B untouched.
  const std::vector<TTeacher *> before = FTmx->FTeachers;
  for (TTeacher *t : before)
    if (!CheckObjectInArray(t, picked)) FTmx->MNT_TeacherRemove(t);
  for (TTeacher *t : picked)
    if (!CheckObjectInArray(t, before)) FTmx->MNT_TeacherAdd(t);
  RefillTeachers();
  RepaintCard();
}

void TfmTmx::ClearTeachers() {
  if (FTmx->FTeachers.empty()) return;
  // Copied so that removing members cannot disturb the loop.
  const std::vector<TTeacher *> before = FTmx->FTeachers;
  for (TTeacher *t : before) FTmx->MNT_TeacherRemove(t);
  RefillTeachers();
  RepaintCard();
}

void ShowTmxsEditor(QWidget *Owner) {
  // The form lives on the stack and exec blocks, so its destructor resets FCurrent before this
  // returns.
  TfmTmxs form(Owner);
  form.exec();
}

void ShowTmxEditor(QWidget *Owner, TTmx *Tmx) {
  TfmTmx form(Owner, Tmx);
  form.exec();
}
