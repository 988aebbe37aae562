/*
 * Draws a grid of days and periods with headers and turns mouse input into calls on a TScrbClient,
 * which supplies the cells' look and reacts to clicks, menus and header double-clicks. TScrbShape
 * says which times exist, TScrbStyle how the board behaves, and ScrbGeometry where everything
 * lies. 图表构建 creates the cell objects from these three and 图表销毁 drops them; a stretching board
 * does both on each resize. Cell pointers therefore do not last: hover, press and selection are
 * cleared whenever their cells are freed, and code that must remember a cell across a rebuild
 * keeps its day, period and week kind.
 */
#include "requirements/day_period_board.h"

#include <QHelpEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>
#include <QVBoxLayout>
#include <algorithm>

#include "model/calendar.h"
#include "model/calendar_items.h"
#include "model/calendar_products.h"
#include "shell/ui_helpers.h"

using namespace Qt::StringLiterals;

namespace day_period_board {
namespace {

// Colours have blue in the highest byte and red in the lowest, so 0xFF0000 is blue; TColorToQColor
// converts them before painting.
constexpr int KHeaderColor = 0xF8F1E9;
constexpr int KBlue = 0xFF0000;
constexpr int KNavy = 0x800000;

// The week kind's value is the index into a time's three cell slots, so the enum's values must
// stay within 0 to 2.
size_t Slot(TWeekKind wk) { return static_cast<size_t>(wk); }

// A frame of that many pixels lying inside r.
void FrameInside(QPainter &p, const QRect &r, int width, const QColor &color) {
  // Both sides of the frame must fit: a 4-pixel frame needs a rectangle of at least 8 by 8,
  // otherwise nothing is drawn.
  if (r.width() < 2 * width || r.height() < 2 * width) return;
  QPen pen(color);
  pen.setWidth(width);
  pen.setJoinStyle(Qt::MiterJoin);
  p.setPen(pen);
  p.setBrush(Qt::NoBrush);
  // A pen is centred on its path, so the path is moved inwards by half the width. For width 4 and
  // a rectangle 100 wide the path runs from 2 to 98 and the stroke covers 0 to 100, without
  // spilling over.
  const qreal half = width / 2.0;
  p.drawRect(QRectF(r.left() + half, r.top() + half, r.width() - width, r.height() - width));
}

}  // namespace
}  // namespace day_period_board

// ---- shapes and styles

TScrbShape TScrbShape::OfCurrentCalendar(bool dayTitles) {
  // Copies what the board needs out of the calendar, so the shape does not follow later calendar
  // changes.
  const TCalen &c = CurrentCalen(u"TScrbShape.OfCurrentCalendar"_s);
  TScrbShape s;
  s.D = c.NUM_D();
  s.N = c.NUM_H();
  s.Weeks = c.NUM_W();
  for (int d = 0; d < s.D; ++d) s.DayTexts.push_back(dayTitles ? c.ArrayDays()[d]->Title : c.ArrayDays()[d]->ID);
  for (int h = 0; h < s.N; ++h) s.HourTexts.push_back(c.ArrayHours()[h]->ID());
  // One flag per time, day by day: time (d, h) is at d * N + h. With 8 periods, day 2 period 3 is
  // entry 19. The cell slots and the split flags use the same index.
  s.Work.resize(static_cast<size_t>(s.D * s.N));
  for (int d = 0; d < s.D; ++d)
    for (int h = 0; h < s.N; ++h) s.Work[static_cast<size_t>(d * s.N + h)] = c.ArrayDHours()[d][h]->Work();
  // -1 means no line after that period. The last period keeps it, because the line is drawn in the
  // gap before a following row.
  s.SeparatorColors.assign(static_cast<size_t>(s.N), -1);
  for (int h = 0; h + 1 < s.N; ++h) {
    uint32_t color = 0;
    if (c.ArrayHours()[h]->Check是否绘制后隔线(color)) s.SeparatorColors[static_cast<size_t>(h)] = static_cast<int>(color);
  }
  return s;
}

TScrbShape TScrbShape::AllWorking(const std::vector<QString> &dayTexts, const std::vector<QString> &hourTexts) {
  TScrbShape s;
  s.D = static_cast<int>(dayTexts.size());
  s.N = static_cast<int>(hourTexts.size());
  s.DayTexts = dayTexts;
  s.HourTexts = hourTexts;
  s.Work.assign(static_cast<size_t>(s.D * s.N), 1);
  s.SeparatorColors.assign(static_cast<size_t>(s.N), -1);
  return s;
}

TScrbStyle TScrbStyle::BlockedTimes() {
  TScrbStyle s;
  s.DayHint = u"双击反选设置当天的各节次"_s;
  s.HourHint = u"双击反选设置各天的同节次"_s;
  s.DayFont = UIFont(u"宋体"_s, 9);
  s.HourFont = UIFont(QString::fromUtf16(KUIFontFamily), 9);
  return s;
}

TScrbStyle TScrbStyle::BlockedRunTimes() { return BlockedTimes(); }

TScrbStyle TScrbStyle::PreArrangement() {
  TScrbStyle s = BlockedTimes();
  // With the left button as menu button, mousePressEvent first performs the click and then opens
  // the menu.
  s.MenuButton = Qt::LeftButton;
  s.FocusOnClick = true;
  s.WeekHalves = true;
  s.Frame = TScrbFrame::DoubleLine;
  return s;
}

TScrbStyle TScrbStyle::Distribution(TScrbVariant variant) {
  TScrbStyle s;
  s.Variant = variant;
  // Cells are also created for times outside the working times. They are painted, but CreateCells
  // marks them as not reacting, so the mouse passes over them.
  s.CellsOnWorkOnly = false;
  s.MenuButton = Qt::NoButton;
  s.Separators = false;
  s.DayFont = UIFont(u"宋体"_s, 9);
  s.HourFont = UIFont(QString::fromUtf16(KUIFontFamily), 9);
  return s;
}

TScrbStyle TScrbStyle::RestTimes() {
  TScrbStyle s;
  s.Variant = TScrbVariant::RestTimes;
  // Clicks still reach the client's CellClick; the board merely keeps no selection of its own.
  s.Selectable = false;
  s.MenuButton = Qt::NoButton;
  s.Frame = TScrbFrame::HoverOnly;
  s.Separators = false;
  s.DayHint = u"双击选择或反选该日次所有时点"_s;
  s.HourHint = u"双击选择或反选该节次所有时点"_s;
  s.DayFont = UIFont(u"宋体"_s, 9);
  s.HourFont = UIFont(u"宋体"_s, 9);
  return s;
}

// The three records hold only indexes and ask the current calendar on each call, so the board must
// have been built for a calendar with these days and periods.
TDay *TPicDay::Day() const { return CurrentCalen(u"TPicDay.Day"_s).ArrayDays().At(FD); }
THour *TPicHour::Hour() const { return CurrentCalen(u"TPicHour.Hour"_s).ArrayHours().At(FH); }
TDHour *TPicDHour::DHour() const { return TDHour::GetItem(FD, FH); }

// ---- the client's defaults

void TScrbClient::PaintCell(QPainter &painter, const TScrb &, const TPicDHour &cell) const {
  painter.fillRect(cell.Rect, TColorToQColor(CellColor(cell)));
  const QString text = CellText(cell);
  if (text.isEmpty()) return;
  painter.setFont(CellFont(cell));
  painter.setPen(Qt::black);
  DrawCenteredText(painter, cell.Rect, text);
}

int TScrbClient::CellColor(const TPicDHour &) const { return 0xFFFFFF; }
QString TScrbClient::CellText(const TPicDHour &) const { return {}; }
QFont TScrbClient::CellFont(const TPicDHour &) const { return UIFont(QString::fromUtf16(KUIFontFamily), 9); }
void TScrbClient::CellClick(TScrb &, TPicDHour &) {}
void TScrbClient::CellMenu(TScrb &, TPicDHour &) {}
void TScrbClient::DayHeaderDblClick(TScrb &, int) {}
void TScrbClient::HourHeaderDblClick(TScrb &, int) {}

// ---- the board

TScrb::TScrb(TScrbClient &client, TScrbShape shape, TScrbStyle style, QSize panel, QWidget *parent)
    : QWidget(parent), FClient(client), FShape(std::move(shape)), FStyle(std::move(style)), FPanel(panel) {
  // Sized before the first build, because CreateCells reads these flags. 图表销毁 leaves them alone,
  // so split times stay split through a resize.
  FDAHArray_Splited.assign(static_cast<size_t>(FShape.D * FShape.N), 0);
  setMouseTracking(true);
  setFocusPolicy(FStyle.FocusOnClick ? Qt::ClickFocus : Qt::NoFocus);
  // A fixed-pitch board gets its final size once from the designed panel. A stretching board joins
  // its parent's layout instead, and each resize then rebuilds it.
  if (FStyle.Variant != TScrbVariant::Stretching) {
    const TScrbGeometry g = ScrbGeometry(FStyle.Variant, FPanel, FShape.D, FShape.N);
    setFixedSize(g.Width, g.Height);
  } else if (parent) {
    QLayout *layout = parent->layout();
    if (!layout) {
      layout = new QVBoxLayout(parent);
      layout->setContentsMargins(0, 0, 0, 0);
    }
    layout->addWidget(this);
  }
  图表构建();
}

TScrb::~TScrb() { 图表销毁(); }

// Expects an emptied board: the cell list is only appended to here, so a second call without 图表销毁
// would leave the old cells in it to be painted as well.
void TScrb::图表构建() {
  const QSize size = FStyle.Variant == TScrbVariant::Stretching ? this->size() : FPanel;
  FGeometry = ScrbGeometry(FStyle.Variant, size, FShape.D, FShape.N);
  FDArray_PicDay.resize(static_cast<size_t>(FShape.D));
  for (int d = 0; d < FShape.D; ++d) FDArray_PicDay[static_cast<size_t>(d)] = TPicDay{static_cast<int8_t>(d), false, FGeometry.DayHeaderRect(d)};
  FHArray_PicHour.resize(static_cast<size_t>(FShape.N));
  for (int h = 0; h < FShape.N; ++h) FHArray_PicHour[static_cast<size_t>(h)] = TPicHour{static_cast<int8_t>(h), false, FGeometry.HourHeaderRect(h)};
  // All slots start as null; a time that gets no cell keeps three nulls, which is how Cell reports
  // that it has none.
  FDAHArray_PicDHour.assign(static_cast<size_t>(FShape.D * FShape.N), {nullptr, nullptr, nullptr});
  for (int d = 0; d < FShape.D; ++d)
    for (int h = 0; h < FShape.N; ++h)
      if (FShape.IsWork(d, h) || !FStyle.CellsOnWorkOnly) CreateCells(d, h);
  ++FBuildCount;
  update();
}

// Also drops the selection, so a resize of a stretching board deselects everything. The hover, the
// pressed cell and the selection hold bare pointers into FPicDHours, which owns the cells, and
// must be emptied with it.
void TScrb::图表销毁() {
  FHover = {};
  FPressed = {};
  FSelection.clear();
  FPicDHours.clear();
  FDAHArray_PicDHour.clear();
  FHArray_PicHour.clear();
  FDArray_PicDay.clear();
}

void TScrb::CreateCells(int d, int h) {
  const QRect r = FGeometry.CellRect(d, h);
  // FPicDHours owns the new cell while the slot keeps a bare pointer for lookup by day, period and
  // week kind. The pointer stays valid when the vector grows, since only the unique_ptr moves.
  auto add = [&](TWeekKind wk, const QRect &rect) {
    auto cell = std::make_unique<TPicDHour>();
    cell->FD = static_cast<int8_t>(d);
    cell->FH = static_cast<int8_t>(h);
    cell->FWK = wk;
    cell->FReacts = FShape.IsWork(d, h);
    cell->Rect = rect;
    FDAHArray_PicDHour[static_cast<size_t>(d * FShape.N + h)][day_period_board::Slot(wk)] = cell.get();
    FPicDHours.push_back(std::move(cell));
  };
  // A time has either one whole cell or two halves, never both. A cell 91 pixels wide gives an
  // odd-week half of 46 and an even-week half of 45, which touch.
  if (Splited(d, h)) {
    const std::array<TLeftWidth, 2> halves = ScrbWeekHalves(r.width());
    add(TWeekKind::wk单, QRect(r.left() + halves[0].Left, r.top(), halves[0].Width, r.height()));
    add(TWeekKind::wk双, QRect(r.left() + halves[1].Left, r.top(), halves[1].Width, r.height()));
  } else {
    add(TWeekKind::wkO, r);
  }
}

void TScrb::FreeCells(int d, int h) {
  std::array<TPicDHour *, 3> &slots = FDAHArray_PicDHour[static_cast<size_t>(d * FShape.N + h)];
  for (TPicDHour *&cell : slots) {
    if (!cell) continue;
    // Every bare pointer to the cell has to go before the erase below destroys it; otherwise the
    // next mouse move would clear the hover flag of a freed cell.
    if (FHover.Pic == cell) FHover = {};
    if (FPressed.Pic == cell) FPressed = {};
    std::erase(FSelection, cell);
    std::erase_if(FPicDHours, [cell](const std::unique_ptr<TPicDHour> &p) { return p.get() == cell; });
    // The loop variable is a reference into the slot array, so this empties the slot for
    // CreateCells.
    cell = nullptr;
  }
}

// Gives null for a time out of range, for one without a cell, and for a week kind that does not
// fit the split state, such as wkO on a split time. Callers have to test the result.
TPicDHour *TScrb::Cell(int d, int h, TWeekKind wk) const {
  if (d < 0 || d >= FShape.D || h < 0 || h >= FShape.N || FDAHArray_PicDHour.empty()) return nullptr;
  return FDAHArray_PicDHour[static_cast<size_t>(d * FShape.N + h)][day_period_board::Slot(wk)];
}

TScrb::THit TScrb::HitAt(const QPoint &p) const {
  const int d = FGeometry.DayAt(p.x());
  const int h = FGeometry.HourAt(p.y());
  // DayAt looks at x alone, so the strip test on y decides whether a header is meant. The corner
  // left of the first column is no day, and a one-pixel gap between columns or rows hits nothing.
  if (d >= 0 && p.y() >= 0 && p.y() < FGeometry.DayStripHeight) return THit{THit::Day, d, nullptr};
  if (h >= 0 && p.x() >= 0 && p.x() < FGeometry.HourStripWidth) return THit{THit::Hour, h, nullptr};
  if (d < 0 || h < 0) return {};
  for (TWeekKind wk : {TWeekKind::wkO, TWeekKind::wk单, TWeekKind::wk双}) {
    TPicDHour *cell = Cell(d, h, wk);
    if (cell && cell->FReacts && cell->Rect.contains(p)) return THit{THit::Cell, -1, cell};
  }
  return {};
}

TPicDHour *TScrb::CellAt(const QPoint &p) const { return HitAt(p).Pic; }

QString TScrb::HintAt(const QPoint &p) const {
  const THit hit = HitAt(p);
  if (hit.Kind == THit::Day) return FStyle.DayHint;
  if (hit.Kind == THit::Hour) return FStyle.HourHint;
  return {};
}

// The flag in the cell and its place in FSelection change only here, so the two agree and no cell
// is listed twice.
void TScrb::SetSelected(TPicDHour &cell, bool value) {
  if (cell.FSelected == value) return;
  cell.FSelected = value;
  if (value)
    FSelection.push_back(&cell);
  else
    std::erase(FSelection, &cell);
  RepaintCell(cell);
}

void TScrb::SetCursorEntered(TPicDHour &cell, bool value) {
  if (cell.FCursorEntered == value) return;
  cell.FCursorEntered = value;
  RepaintCell(cell);
}

void TScrb::RepaintCell(const TPicDHour &cell) { update(cell.Rect); }

void TScrb::RepaintCells() { update(); }

bool TScrb::Splited(int d, int h) const {
  if (d < 0 || d >= FShape.D || h < 0 || h >= FShape.N) return false;
  return FDAHArray_Splited[static_cast<size_t>(d * FShape.N + h)] != 0;
}

void TScrb::SetSplited(int d, int h, bool value) {
  if (!FStyle.WeekHalves || FShape.Weeks < 2 || Splited(d, h) == value) return;
  // Splited answers false when out of range, so a request to split such a time passes the test
  // above and must be stopped here, before the array is written.
  if (d < 0 || d >= FShape.D || h < 0 || h >= FShape.N) return;
  FDAHArray_Splited[static_cast<size_t>(d * FShape.N + h)] = value;
  // The flag is kept even if the time has no cell now; a later build uses it.
  if (!Cell(d, h, TWeekKind::wkO) && !Cell(d, h, TWeekKind::wk单)) return;  // no cell there
  // Pointers and references to this time's cells are dead from here on, including the one a client
  // got in CellClick or CellMenu.
  FreeCells(d, h);
  CreateCells(d, h);
  update(FGeometry.CellRect(d, h));
}

std::array<TLeftWidth, 2> TScrb::W01LeftWidths(const TPicDHour &cell) const { return ScrbWeekHalves(cell.Rect.width()); }

TMainSub<TTopHeight> TScrb::MainSubTopHeights(const TPicDHour &cell) const {
  return ScrbMainSubBands(cell.Rect.height());
}

void TScrb::PopupCellMenu(QMenu &menu, const TPicDHour &cell) {
  // Stored as coordinates, not as a pointer, so that a rebuild while the menu is open does no
  // harm. PopupCell finds the present cell again, or null if the time was split or joined
  // meanwhile.
  FPopupD = cell.FD;
  FPopupH = cell.FH;
  FPopupWK = cell.FWK;
  PopupAtCellBottomLeft(menu, *this, cell.Rect);
}

TPicDHour *TScrb::PopupCell() const { return Cell(FPopupD, FPopupH, FPopupWK); }

// ---- painting

void TScrb::PaintHeader(QPainter &p, const QRect &r, const QString &text, const QFont &font, bool entered) const {
  p.fillRect(r, TColorToQColor(day_period_board::KHeaderColor));
  if (!text.isEmpty()) {
    p.setFont(font);
    p.setPen(Qt::black);
    DrawCenteredText(p, r, text);
  }
  if (entered) day_period_board::FrameInside(p, r, 1, TColorToQColor(day_period_board::KBlue));
}

void TScrb::PaintFrame(QPainter &p, const TPicDHour &cell) const {
  using namespace day_period_board;
  // Hover decides the colour and selection the width: with the standard frame a selected cell
  // under the cursor has a 4-pixel blue frame, and a selected one elsewhere a navy frame.
  const QColor color = TColorToQColor(cell.FCursorEntered ? KBlue : KNavy);
  switch (FStyle.Frame) {
    case TScrbFrame::Standard:
      if (cell.FSelected || cell.FCursorEntered) FrameInside(p, cell.Rect, cell.FSelected ? 4 : 1, color);
      break;
    case TScrbFrame::DoubleLine:
      if (cell.FSelected || cell.FCursorEntered) FrameInside(p, cell.Rect, 1, color);
      if (cell.FSelected) FrameInside(p, cell.Rect.adjusted(1, 1, -1, -1), 1, color);
      break;
    case TScrbFrame::HoverOnly:
      if (cell.FCursorEntered) FrameInside(p, cell.Rect, 1, TColorToQColor(KBlue));
      break;
  }
}

void TScrb::PaintSeparators(QPainter &p) const {
  // Drawn beneath the cells: they show through the one-pixel gap between two rows.
  if (!FStyle.Separators || FShape.N < 2) return;
  for (int h = 0; h + 1 < FShape.N; ++h) {
    const int color = FShape.SeparatorColors[static_cast<size_t>(h)];
    if (color < 0) continue;
    // The gap pixel just above the next row. If a row starts at 40 and is 54 high, it ends at 93,
    // the next starts at 95, and the line lies at 94.
    const int y = FGeometry.FHATopHeights[h + 1].Top - 1;
    p.setPen(QPen(TColorToQColor(color), 1));
    p.drawLine(0, y, FGeometry.Width, y);
  }
}

void TScrb::paintEvent(QPaintEvent *e) {
  QPainter p(this);
  const QRect dirty = e->rect();
  if (FStyle.Background >= 0) p.fillRect(dirty, TColorToQColor(FStyle.Background));
  PaintSeparators(p);
  for (const TPicDay &day : FDArray_PicDay)
    if (day.Rect.intersects(dirty))
      PaintHeader(p, day.Rect, FShape.DayTexts[static_cast<size_t>(day.FD)], FStyle.DayFont, day.FCursorEntered);
  for (const TPicHour &hour : FHArray_PicHour)
    if (hour.Rect.intersects(dirty))
      PaintHeader(p, hour.Rect, FShape.HourTexts[static_cast<size_t>(hour.FH)], FStyle.HourFont, hour.FCursorEntered);
  for (const std::unique_ptr<TPicDHour> &cell : FPicDHours) {
    if (!cell->Rect.intersects(dirty)) continue;
    p.save();
    // Keeps the client's painting inside its cell. The frame is drawn after restore, so neither
    // this clip nor the client's painter settings affect it, and it lies on top of the content.
    p.setClipRect(cell->Rect);
    FClient.PaintCell(p, *this, *cell);
    p.restore();
    PaintFrame(p, *cell);
  }
}

void TScrb::resizeEvent(QResizeEvent *e) {
  QWidget::resizeEvent(e);
  if (FStyle.Variant != TScrbVariant::Stretching) return;
  // The old cells must go first, as 图表构建 appends. Cell pointers that a client kept from before the
  // resize are no longer valid.
  图表销毁();
  图表构建();
}

// ---- the mouse

void TScrb::SetHeaderEntered(const THit &hit, bool value) {
  if (hit.Kind == THit::Day) {
    TPicDay &day = FDArray_PicDay[static_cast<size_t>(hit.Index)];
    if (day.FCursorEntered == value) return;
    day.FCursorEntered = value;
    update(day.Rect);
  } else if (hit.Kind == THit::Hour) {
    TPicHour &hour = FHArray_PicHour[static_cast<size_t>(hit.Index)];
    if (hour.FCursorEntered == value) return;
    hour.FCursorEntered = value;
    update(hour.Rect);
  }
}

// Leaves the old target before entering the new one, so only one cell or header is highlighted. An
// empty hit changes nothing in SetHeaderEntered, which is how leaving the board clears the
// highlight.
void TScrb::SetHover(const THit &hit) {
  if (hit == FHover) return;
  if (FHover.Pic)
    SetCursorEntered(*FHover.Pic, false);
  else
    SetHeaderEntered(FHover, false);
  FHover = hit;
  if (FHover.Pic)
    SetCursorEntered(*FHover.Pic, true);
  else
    SetHeaderEntered(FHover, true);
}

void TScrb::mouseMoveEvent(QMouseEvent *e) {
  SetHover(HitAt(e->position().toPoint()));
  QWidget::mouseMoveEvent(e);
}

void TScrb::leaveEvent(QEvent *e) {
  SetHover({});
  QWidget::leaveEvent(e);
}

void TScrb::mousePressEvent(QMouseEvent *e) {
  const THit hit = HitAt(e->position().toPoint());
  SetHover(hit);
  FAfterDblClick = false;
  FPressed = {};
  if (!hit.Pic) return;
  TPicDHour &cell = *hit.Pic;
  // The client's menu opens on the press, not on the release, and FPressed stays empty so that the
  // release does not click again.
  if (e->button() == FStyle.MenuButton) {
    // The menu takes the release, so a left-button menu selects first; the click may
    // have rebuilt the cell.
    const int d = cell.FD, h = cell.FH;
    const TWeekKind wk = cell.FWK;
    if (e->button() == Qt::LeftButton) Click(cell, e->modifiers());
    // Looked up again by its coordinates: if the click split or joined the time, the old reference
    // is dead and no menu opens.
    if (TPicDHour *still = Cell(d, h, wk)) FClient.CellMenu(*this, *still);
    return;
  }
  if (e->button() == Qt::LeftButton) FPressed = hit;
}

void TScrb::mouseReleaseEvent(QMouseEvent *e) {
  const THit pressed = FPressed;
  FPressed = {};
  if (e->button() != Qt::LeftButton || FAfterDblClick) {
    FAfterDblClick = false;
    return;
  }
  const THit hit = HitAt(e->position().toPoint());
  // A click counts only when the button goes down and up on the same cell; dragging to another
  // cell or off the board does nothing.
  if (pressed.Pic && hit.Pic == pressed.Pic) Click(*hit.Pic, e->modifiers());
}

void TScrb::mouseDoubleClickEvent(QMouseEvent *e) {
  // Qt sends press, release, double-click, release. The first release has already clicked the
  // cell; this flag swallows the second, so a double-click on a cell toggles it once and not back
  // again.
  FAfterDblClick = true;
  FPressed = {};
  if (e->button() != Qt::LeftButton) return;
  const THit hit = HitAt(e->position().toPoint());
  if (hit.Kind == THit::Day)
    FClient.DayHeaderDblClick(*this, hit.Index);
  else if (hit.Kind == THit::Hour)
    FClient.HourHeaderDblClick(*this, hit.Index);
}

void TScrb::Click(TPicDHour &cell, Qt::KeyboardModifiers modifiers) {
  if (FStyle.FocusOnClick) setFocus(Qt::MouseFocusReason);
  // Ctrl only adds the cell to the selection or takes it out; the client's CellClick is not
  // called.
  if (modifiers & Qt::ControlModifier) {
    if (FStyle.Selectable) SetSelected(cell, !cell.FSelected);
    return;
  }
  if (FStyle.Selectable) {
    SetSelected(cell, true);
    // A copy, because SetSelected erases from FSelection while the loop runs.
    const std::vector<TPicDHour *> others = FSelection;
    for (TPicDHour *other : others)
      if (other != &cell) SetSelected(*other, false);
  }
  // Must stay the last use of cell: the client may split or join the time here, which destroys the
  // cell.
  FClient.CellClick(*this, cell);
}

bool TScrb::event(QEvent *e) {
  if (e->type() == QEvent::ToolTip) {
    auto *help = static_cast<QHelpEvent *>(e);
    const QString hint = HintAt(help->pos());
    // Hides a tip left from a header once the cursor rests on a cell or a gap. The event counts as
    // handled either way, so QWidget shows no tooltip of its own.
    if (hint.isEmpty())
      QToolTip::hideText();
    else
      QToolTip::showText(help->globalPos(), hint, this);
    return true;
  }
  return QWidget::event(e);
}
