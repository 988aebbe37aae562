/*
 * Shows the custom class, teacher and consecutive-lesson distributions as cards, and creates,
 * edits and deletes them from there. Each list fills its own vector from GInst and adds one card
 * per entry. To draw a card, PaintTexts goes through TextsOf, which picks the DistCardTextsOf
 * overload for the item's type; the texts are built anew on each call, so a repaint shows the
 * current state. A new distribution enters the list's vector first, then Created adds its card and
 * opens the editor. OpenEditor repaints the card once the editor returns.
 */
#include "requirements/distribution_lists.h"

#include <QHBoxLayout>
#include <QMenu>
#include <QPainter>
#include <QPushButton>

#include "common/enum_helpers.h"
#include "common/notifier.h"
#include "common/numeric.h"
#include "engine/distributions/bist.h"
#include "engine/distributions/bistl.h"
#include "engine/distributions/tist.h"
#include "model/ban.h"
#include "model/calendar.h"
#include "model/course.h"
#include "model/inst.h"
#include "model/teacher.h"
#include "requirements/distribution_editor.h"
#include "shell/ui_helpers.h"

using namespace Qt::StringLiterals;
using requirement_cards::TCardItem;
using requirement_cards::TPic;

namespace distribution_lists {
namespace {

// Byte order is 0x00BBGGRR; read as RGB this value would be red.
constexpr int KBlue = 0xFF0000;

// The low byte is red, so 0x00FFFF is yellow. Levels other than Y and R, G included, give black.
int LevelColor(EType level) {
  switch (level) {
    case EType::Y: return 0x00FFFF;
    case EType::R: return 0x0000FF;
    default: return 0x000000;
  }
}

// The parts every distribution shares: counted subjects, value, time range.
template <class R>
TDistCardTexts CommonTexts(const R &r) {
  TDistCardTexts t;
  // FCourseLtd is tested first: while it is off, FCourses is ignored even if it still holds
  // subjects.
  if (!r.FCourseLtd)
    t.Line2 = u"所有科目合计"_s;
  else if (r.FCourses.empty())
    t.Line2 = u"统计科目待定"_s;
  else
    t.Line2 = TCourse::ToNameSS(r.FCourses, u'+');
  // Level G counts as no value set, so the gate's number is not shown then.
  t.Value = r.FRG.Level == EType::G ? u"要求待定"_s : DistValueText(r.FRG);
  t.ValueColor = LevelColor(r.FRG.Level);
  t.TimeRangeEmpty = r.FTimapDH.CheckedDHs.IsEmpty();
  return t;
}

QString NamesOr(const QString &names, const QString &none) { return names.isEmpty() ? none : names; }

}  // namespace
}  // namespace distribution_lists

QString DistValueText(const TRuleGate &Gate) {
  // NWant is a total over the calendar's weeks: 7 over 2 weeks shows as 3.5, which is why the
  // division is done in double. The lower bound of 1 keeps a calendar with 0 weeks from dividing
  // by zero.
  const int weeks = std::max<int>(CurrentCalen(u"DistValueText"_s).NUM_W(), 1);
  const QString mode = Gate.Mode.isNull() ? QString() : QString(Gate.Mode);
  return mode + NumberText(static_cast<double>(Gate.NWant) / weeks);
}

TDistCardTexts DistCardTextsOf(const TBist &Bist) {
  TDistCardTexts t = distribution_lists::CommonTexts(Bist);
  t.Line1 = distribution_lists::NamesOr(TBan::ToNameSS(Bist.FBans, u','), u"适用班级待定"_s);
  return t;
}

TDistCardTexts DistCardTextsOf(const TTist &Tist) {
  TDistCardTexts t = distribution_lists::CommonTexts(Tist);
  t.Line1 = distribution_lists::NamesOr(TTeacher::ToNameSS(Tist.FTeachers, u','), u"适用教师待定"_s);
  return t;
}

TDistCardTexts DistCardTextsOf(const TBistl &Bistl) {
  TDistCardTexts t = distribution_lists::CommonTexts(Bistl);
  t.Line1 = distribution_lists::NamesOr(TBan::ToNameSS(Bistl.FBans, u','), u"适用班级待定"_s);
  // A non-empty Middle is also what makes PaintTexts choose the three-band layout.
  t.Middle = LLLTypeHelper::ToUOS(Bistl.Flll, true);
  return t;
}

// ---- what the three lists share

TfmDistCards::TfmDistCards(QWidget *Owner, const QString &Title) : TfmRequirementCards(Owner, Title, 36) {
  // btnNew gets no handler here; each derived list connects its own or, in TfmBistls, attaches a
  // menu.
  btnNew = NewButton(this, u"新建"_s, u"btnNew"_s);
  BtnOpen = NewButton(this, u"分布要求设置.."_s, u"BtnOpen"_s);
  btnDels = NewButton(this, u"删除"_s, u"btnDels"_s);
  RzBitBtn3 = NewButton(this, u"关闭"_s, u"RzBitBtn3"_s);
  FButtons->addWidget(btnNew);
  FButtons->addWidget(BtnOpen);
  FButtons->addWidget(btnDels);
  FButtons->addStretch(1);
  FButtons->addWidget(RzBitBtn3);
  connect(BtnOpen, &QPushButton::clicked, this, [this] { OpenSelected(); });
  connect(btnDels, &QPushButton::clicked, this, [this] { DeleteSelected(); });
  connect(RzBitBtn3, &QPushButton::clicked, this, &QDialog::accept);
}

TDistCardTexts TfmDistCards::TextsOf(const TCardItem &Item) {
  return std::visit(
      [](auto *r) -> TDistCardTexts {
        // The card variant can also hold a TTmx, which has no DistCardTextsOf overload. The
        // constexpr test keeps that call from being compiled for it.
        if constexpr (std::is_same_v<decltype(r), TTmx *>) return {};
        else return DistCardTextsOf(*r);
      },
      Item);
}

int TfmDistCards::CellColor(const TCardItem &Item, int d, int h) const {
  return std::visit(
      [&](auto *r) -> int {
        // -1 stands for a cell outside the time range; it cannot clash with a 0x00BBGGRR colour.
        if constexpr (std::is_same_v<decltype(r), TTmx *>) return -1;
        else return r->FTimapDH.IsChecked(d, h) ? distribution_lists::KBlue : -1;
      },
      Item);
}

QString TfmDistCards::HintOf(const TCardItem &Item) const {
  const TDistCardTexts t = TextsOf(Item);
  return t.Line1 + u"\n"_s + t.Line2;
}

void TfmDistCards::PaintTexts(QPainter &p, const TPic &Pic) const {
  using requirement_cards::DrawCardText;
  const TDistCardTexts t = TextsOf(Pic.FItem);
  const int right = Pic.width(), bottom = Pic.height();
  const int x0 = Pic.FTimapXs.front(), y0 = Pic.FTimapYs.front();
  p.setPen(Qt::black);
  p.setFont(UIFont(u"宋体"_s, 8));
  DrawCardText(p, 16, 0, right, 12, t.Line1, true);
  DrawCardText(p, 16, 12, right, 24, t.Line2, true);
  if (t.Middle.isEmpty()) {
    // Halfway between the top of the board area and the card's bottom: y0 = 20 and bottom = 100
    // give m = 60, with the time range notice above and the value below.
    const int m = RoundHalfEven((bottom + y0) / 2.0);
    p.setFont(UIFont(u"黑体"_s, 12, true));
    if (t.TimeRangeEmpty) DrawCardText(p, x0, y0, right, m, u"时间范围待定"_s);
    p.setFont(UIFont(u"黑体"_s, 20, true));
    // The pen changes only now, so the texts drawn before the value stay black.
    p.setPen(TColorToQColor(t.ValueColor));
    DrawCardText(p, x0, m, right, bottom, t.Value);
    return;
  }
  // Consecutive-lesson cards: three bands, the run length in the middle.
  const int m1 = RoundHalfEven(0.3 * bottom + 0.7 * y0);
  // With y0 = 20 and bottom = 100, m1 is 30 + 14 = 44 and m2 is 70 + 6 = 76.
  const int m2 = RoundHalfEven(0.7 * bottom + 0.3 * y0);
  p.setFont(UIFont(u"黑体"_s, 12, true));
  if (t.TimeRangeEmpty) DrawCardText(p, x0, y0, right, m1, u"时间范围待定"_s);
  p.setFont(UIFont(u"黑体"_s, 16, true));
  // Drawn over the full height from y0 to bottom, not just between m1 and m2.
  DrawCardText(p, x0, y0, right, bottom, t.Middle);
  p.setPen(TColorToQColor(t.ValueColor));
  DrawCardText(p, x0, m2, right, bottom, t.Value);
}

void TfmDistCards::Created(const TCardItem &Item, const QString &Message) {
  // The card must exist before OpenEditor runs, since that ends by repainting it.
  TPic *pic = FScrb->AddPic(Item);
  FScrb->SetSelected(*pic, true);
  NotifyInfo(u"提示"_s, Message);
  OpenEditor(Item);
}

// ---- class distributions

TfmBistsCustom::TfmBistsCustom(QWidget *Owner) : TfmDistCards(Owner, u"班级指定时间课数分布"_s) {
  FCurrent = this;
  setObjectName(u"TfmBistsCustom"_s);
  for (TBist *b : GInst->FBists) {
    if (!b->IsCustom()) continue;
    // A null FCourse or FBan filters nothing out; a set one keeps only distributions that list it.
    if (FCourse && !std::ranges::count(b->FCourses, FCourse)) continue;
    if (FBan && !std::ranges::count(b->FBans, FBan)) continue;
    FBists.push_back(b);
  }
  for (TBist *b : FBists) FScrb->AddPic(b);
  connect(btnNew, &QPushButton::clicked, this, [this] { NewBist(); });
}

TfmBistsCustom::~TfmBistsCustom() {
  // Cleared only if still pointing here, so a list opened later stays current.
  if (FCurrent == this) FCurrent = nullptr;
}

void TfmBistsCustom::NewBist() {
  TBist *b = TBist::MNT_Custom_New();
  FBists.push_back(b);
  Created(b, u"已成功创建一个班级课时分布要求！"_s);
}

void TfmBistsCustom::OpenEditor(const TCardItem &Item) {
  TBist *b = std::get<TBist *>(Item);
  ShowBistCustomEditor(this, b);
  RepaintCardOf(Item);
}

void TfmBistsCustom::DeleteItem(const TCardItem &Item) {
  TBist *b = std::get<TBist *>(Item);
  // Taken out of FBists before the deletion, so the list holds no pointer to a distribution that
  // is gone.
  std::erase(FBists, b);
  TBist::MNT_Custom_Del(b);
}

// ---- teacher distributions

TfmTistsCustom::TfmTistsCustom(QWidget *Owner) : TfmDistCards(Owner, u"教师指定时间课数分布"_s) {
  FCurrent = this;
  setObjectName(u"TfmTistsCustom"_s);
  for (TTist *t : GInst->FTists) {
    if (!t->IsCustom()) continue;
    if (FCourse && !std::ranges::count(t->FCourses, FCourse)) continue;
    if (FTeacher && !std::ranges::count(t->FTeachers, FTeacher)) continue;
    FTists.push_back(t);
  }
  for (TTist *t : FTists) FScrb->AddPic(t);
  connect(btnNew, &QPushButton::clicked, this, [this] { NewTist(); });
}

TfmTistsCustom::~TfmTistsCustom() {
  if (FCurrent == this) FCurrent = nullptr;
}

void TfmTistsCustom::NewTist() {
  TTist *t = TTist::MNT_Custom_New();
  FTists.push_back(t);
  Created(t, u"已成功创建一个教师课时分布要求！"_s);
}

void TfmTistsCustom::OpenEditor(const TCardItem &Item) {
  // std::get throws if the item holds another type, so this list may only carry TTist cards.
  ShowTistCustomEditor(this, std::get<TTist *>(Item));
  RepaintCardOf(Item);
}

void TfmTistsCustom::DeleteItem(const TCardItem &Item) {
  TTist *t = std::get<TTist *>(Item);
  std::erase(FTists, t);
  TTist::MNT_Custom_Del(t);
}

// ---- consecutive-lesson distributions

TfmBistls::TfmBistls(QWidget *Owner) : TfmDistCards(Owner, u"指定时间节连分布"_s) {
  FCurrent = this;
  setObjectName(u"TfmBistls"_s);
  // A copy of the vector: adding or erasing here leaves GInst's own list untouched. Unlike the
  // other two lists, nothing is filtered.
  FBistls = GInst->FBistls;
  for (TBistl *b : FBistls) FScrb->AddPic(b);
  pmNew = new QMenu(this);
  pmNew->setObjectName(u"pmNew"_s);
  const QString texts[] = {u"单节课分布"_s, u"2节连课分布"_s, u"3节连课分布"_s};
  for (int lll = 1; lll <= 3; ++lll) {
    QAction *a = pmNew->addAction(texts[lll - 1]);
    a->setObjectName(u"actNew%1"_s.arg(lll));
    // lll is captured by value because the loop variable is gone by the time an item is chosen.
    connect(a, &QAction::triggered, this, [this, lll] { NewBistl(lll); });
  }
  btnNew->setMenu(pmNew);
}

TfmBistls::~TfmBistls() {
  if (FCurrent == this) FCurrent = nullptr;
}

void TfmBistls::NewBistl(int lll) {
  // The menu's 1 to 3 is cast straight to LLLType, so the enum's values must match the run
  // lengths.
  TBistl *b = TBistl::MNT_New(static_cast<LLLType>(lll));
  FBistls.push_back(b);
  Created(b, u"已成功创建一个班级课时分布要求！"_s);
}

void TfmBistls::OpenEditor(const TCardItem &Item) {
  ShowBistlEditor(this, std::get<TBistl *>(Item));
  RepaintCardOf(Item);
}

void TfmBistls::DeleteItem(const TCardItem &Item) {
  TBistl *b = std::get<TBistl *>(Item);
  std::erase(FBistls, b);
  TBistl::MNT_Del(b);
}

// ---- entry routines

void ShowBistsCustomEditor(QWidget *Owner) {
  // The form lives on the stack: exec blocks until it closes, then the destructor resets FCurrent.
  TfmBistsCustom form(Owner);
  form.exec();
}

void ShowTistsCustomEditor(QWidget *Owner) {
  TfmTistsCustom form(Owner);
  form.exec();
}

void ShowBistlsEditor(QWidget *Owner) {
  TfmBistls form(Owner);
  form.exec();
}
