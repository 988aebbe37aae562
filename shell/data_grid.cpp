/*
 * Shows a TMemTable as a grid with a title row of one or two levels, a marker at the current row
 * and cells painted by its own delegate. SetTable ties the table's change signals to RefitLater,
 * which gathers a burst of them into one FitColumns. That method shares the viewport's width by
 * the asked widths in FWidths and takes LeastWidths as the floor. FFitting is set while the grid
 * changes widths itself, so that these are not stored as asked ones. Header, marker and delegate
 * ask the grid for its state whenever they paint, so a change of state needs a repaint.
 */
#include "shell/data_grid.h"

#include <QHeaderView>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QStyle>
#include <QTimer>
#include <QToolTip>
#include <algorithm>

#include "common/text_utils.h"
#include "common/zo_fault.h"
#include "shell/mem_table.h"
#include "shell/ui_helpers.h"

using namespace Qt::StringLiterals;

namespace data_grid {
namespace {

constexpr int KRowHeight = 22;
constexpr int KIndicatorWidth = 14;
constexpr int KMinColumnWidth = 16;
constexpr int KCellPadding = 3;
// A column is fitted wide enough for its cells' texts up to this width; a longer text shows
// cut with "…" and tells itself in its tool-tip.
constexpr int KContentWidthCap = 240;
const QColor KEvenRowColor(0xF0, 0xF3, 0xF4);
const QColor KCurrentRowColor(0xDC, 0xE8, 0xF5);
const QColor KSelectedColor(0xC6, 0xDA, 0xF0);
const QColor KFocusColor(0xEC, 0x72, 0x41);
const QColor KTitleColor(0xEE, 0xEE, 0xEE);
const QColor KLineColor(0xB4, 0xB4, 0xB4);

// The upper and lower part of a title; the upper part is empty for a one-level title.
std::pair<QString, QString> SplitTitle(const QString &title) {
  // Only the first bar divides: "A|B|C" gives "A" above and "B|C" below.
  const qsizetype bar = title.indexOf(u'|');
  if (bar < 0) return {QString(), title};
  return {title.left(bar), title.mid(bar + 1)};
}

// Room a title keeps on each side of its text.
constexpr int KTitlePadding = 4;

// The title text as it fits into Rect: whole, or cut with "…".
QString FittedTitle(const QFontMetrics &fm, const QString &text, int width) {
  // A column 50 wide leaves 42 for the text; max keeps a very narrow column from asking for a
  // negative width.
  return fm.elidedText(text, Qt::ElideRight, std::max(0, width - 2 * KTitlePadding));
}

// Draws the bottom line and, if asked, the right one; the left edge is the right line of the
// neighbour before it. The fill comes first, as it would cover the lines.
void DrawBox(QPainter &p, const QRect &r, bool rightLine) {
  p.fillRect(r, KTitleColor);
  p.setPen(KLineColor);
  p.drawLine(r.bottomLeft(), r.bottomRight());
  if (rightLine) p.drawLine(r.topRight(), r.bottomRight());
}

}  // namespace
}  // namespace data_grid

// The title row: one or two levels (see data_grid.h).
class TGridTitleHeader : public QHeaderView {
public:
  explicit TGridTitleHeader(TDataGrid *Grid) : QHeaderView(Qt::Horizontal, Grid), FGrid(Grid) {
    setSectionsClickable(true);
    setHighlightSections(false);
  }

  // Hidden columns count too, so hiding or showing one does not change the height of the title
  // row.
  bool TwoLevels() const {
    if (!model()) return false;
    for (int c = 0; c < model()->columnCount(); ++c)
      if (Title(c).contains(u'|')) return true;
    return false;
  }

  // The width a column needs for its own title text; a shared upper title is spread over
  // its run by TitleWidths.
  int LowerTitleWidth(int logical) const {
    const QString lower = data_grid::SplitTitle(Title(logical)).second;
    // Adds the same padding FittedTitle takes off, plus one pixel: a text 30 wide needs 39, of
    // which FittedTitle leaves it 31.
    return fontMetrics().horizontalAdvance(lower) + 2 * data_grid::KTitlePadding + 1;
  }

  // [column] the least width at which every title of the row shows whole: each column's
  // own title, and each shared upper title over the run of shown columns that shares it.
  std::vector<int> TitleWidths() const {
    const int n = model() ? model()->columnCount() : 0;
    std::vector<int> need(static_cast<size_t>(n), 0);
    for (int c = 0; c < n; ++c) need[static_cast<size_t>(c)] = LowerTitleWidth(c);
    // Walks visual positions, since a run is what stands side by side on screen, while need is
    // indexed by logical column. Runs are grouped by the same rule as in Span; if the two
    // differed, the room reserved here would not match the title painted.
    for (int v = 0; v < n;) {
      const int first = logicalIndex(v);
      const QString upper = data_grid::SplitTitle(Title(first)).first;
      if (upper.isEmpty() || isSectionHidden(first)) {
        ++v;
        continue;
      }
      std::vector<int> run;
      int w = v;
      for (; w < n; ++w) {
        const int l = logicalIndex(w);
        // A hidden column inside a run neither ends it nor takes a share of its width.
        if (isSectionHidden(l)) continue;
        if (data_grid::SplitTitle(Title(l)).first != upper) break;
        run.push_back(l);
      }
      int have = 0;
      for (int l : run) have += need[static_cast<size_t>(l)];
      const int want = fontMetrics().horizontalAdvance(upper) + 2 * data_grid::KTitlePadding + 1;
      for (size_t i = 0; have < want && i < run.size(); ++i) {
        // Divides what is missing by the columns left, rounded up, so that nothing is lost: 10
        // missing over three columns adds 4, then 3 of the remaining 6, then the last 3.
        const int more = (want - have + static_cast<int>(run.size() - i) - 1) / static_cast<int>(run.size() - i);
        need[static_cast<size_t>(run[i])] += more;
        have += more;
      }
      // The first column of the run was shown and matched, so w is beyond v and the walk moves on.
      v = w;
    }
    return need;
  }

  // The full title under Pos when its text shows cut; empty when it shows whole.
  QString CutTitleAt(const QPoint &Pos) const {
    const int logical = logicalIndexAt(Pos);
    if (logical < 0) return {};
    const auto [upper, lower] = data_grid::SplitTitle(Title(logical));
    // The same half of the height at which paintSection parts the two levels. A one-level title
    // fills the whole height, so it counts as lower wherever the pointer is.
    const bool inUpper = !upper.isEmpty() && Pos.y() < height() / 2;
    if (inUpper) {
      const auto [first, last] = Span(logical, upper);
      // An upper title has the room of its whole run, from the left edge of the first section to
      // the right edge of the last.
      const int width = sectionViewportPosition(last) + sectionSize(last) - sectionViewportPosition(first);
      return data_grid::FittedTitle(fontMetrics(), upper, width) == upper ? QString() : upper;
    }
    return data_grid::FittedTitle(fontMetrics(), lower, sectionSize(logical)) == lower ? QString() : lower;
  }

  QSize sizeHint() const override {
    QSize s = QHeaderView::sizeHint();
    const int line = fontMetrics().height() + 6;
    s.setHeight(TwoLevels() ? 2 * line : line);
    return s;
  }

protected:
  void paintSection(QPainter *p, const QRect &rect, int logical) const override {
    if (!rect.isValid()) return;
    const auto [upper, lower] = data_grid::SplitTitle(Title(logical));
    p->save();
    // The upper title is drawn over the full width of its run by each section in it; the clip
    // keeps each to its own slice, and the slices join into one text.
    p->setClipRect(rect);
    p->setFont(font());
    if (upper.isEmpty()) {
      data_grid::DrawBox(*p, rect, true);
      p->setPen(Qt::black);
      DrawCenteredText(*p, rect, data_grid::FittedTitle(fontMetrics(), lower, rect.width()));
    } else {
      const int half = rect.height() / 2;
      const QRect low(rect.left(), rect.top() + half, rect.width(), rect.height() - half);
      data_grid::DrawBox(*p, low, true);
      p->setPen(Qt::black);
      DrawCenteredText(*p, low, data_grid::FittedTitle(fontMetrics(), lower, low.width()));
      // The upper title spans its neighbours; each section draws its own slice of it.
      const auto [first, last] = Span(logical, upper);
      // Taken from the run's true ends even when one of them is scrolled out of view, so the text
      // keeps its place in the run as the grid scrolls.
      const int left = sectionViewportPosition(first);
      const int right = sectionViewportPosition(last) + sectionSize(last);
      const QRect span(left, rect.top(), right - left, half);
      const QRect slice(rect.left(), rect.top(), rect.width(), half);
      // Only the last section of the run draws the right line, which makes the slices look like
      // one box.
      data_grid::DrawBox(*p, slice, logical == last);
      p->setPen(Qt::black);
      DrawCenteredText(*p, span, data_grid::FittedTitle(fontMetrics(), upper, span.width()));
    }
    p->restore();
  }

  // A title shown cut tells itself whole, above its hint when it has one.
  bool viewportEvent(QEvent *e) override {
    if (e->type() == QEvent::ToolTip) {
      auto *help = static_cast<QHelpEvent *>(e);
      // Only a cut title is handled here; for a whole one the base class shows the hint.
      const QString cut = CutTitleAt(help->pos());
      if (!cut.isEmpty()) {
        const int logical = logicalIndexAt(help->pos());
        const QString hint = model()->headerData(logical, Qt::Horizontal, Qt::ToolTipRole).toString();
        QToolTip::showText(help->globalPos(), hint.isEmpty() ? cut : cut + u'\n' + hint, viewport());
        return true;
      }
    }
    return QHeaderView::viewportEvent(e);
  }

  void mouseReleaseEvent(QMouseEvent *e) override {
    // The base class deals with the release first, so its own press handling is over before the
    // owner's handler runs.
    QHeaderView::mouseReleaseEvent(e);
    const int col = logicalIndexAt(e->position().toPoint());
    if (col >= 0 && FGrid->OnTitleClick) FGrid->OnTitleClick(col, e->button());
  }

private:
  QString Title(int logical) const { return model()->headerData(logical, Qt::Horizontal, Qt::DisplayRole).toString(); }

  // The first and last shown section, in visual order, of the run sharing the upper title.
  std::pair<int, int> Span(int logical, const QString &upper) const {
    auto same = [&](int visual) {
      const int l = logicalIndex(visual);
      return l >= 0 && data_grid::SplitTitle(Title(l)).first == upper;
    };
    int lo = visualIndex(logical), hi = lo;
    for (int v = lo - 1; v >= 0; --v) {
      if (isSectionHidden(logicalIndex(v))) continue;
      if (!same(v)) break;
      lo = v;
    }
    for (int v = hi + 1; v < count(); ++v) {
      if (isSectionHidden(logicalIndex(v))) continue;
      if (!same(v)) break;
      hi = v;
    }
    return {logicalIndex(lo), logicalIndex(hi)};
  }

  TDataGrid *FGrid;
};

namespace data_grid {
namespace {

// The row indicator: a triangle at the current row.
class TRowIndicator : public QHeaderView {
public:
  explicit TRowIndicator(TDataGrid *Grid) : QHeaderView(Qt::Vertical, Grid), FGrid(Grid) {
    setSectionResizeMode(QHeaderView::Fixed);
    setDefaultSectionSize(KRowHeight);
    setFixedWidth(KIndicatorWidth);
  }

protected:
  void paintSection(QPainter *p, const QRect &rect, int logical) const override {
    p->save();
    DrawBox(*p, rect, true);
    // The marker follows the current cell only because currentChanged repaints this header.
    if (logical == FGrid->CurrentRow()) {
      p->setRenderHint(QPainter::Antialiasing);
      p->setPen(Qt::NoPen);
      p->setBrush(Qt::black);
      const QPoint c = rect.center();
      const QPoint tri[3] = {QPoint(c.x() - 3, c.y() - 4), QPoint(c.x() - 3, c.y() + 4), QPoint(c.x() + 2, c.y())};
      p->drawPolygon(tri, 3);
    }
    p->restore();
  }

private:
  TDataGrid *FGrid;
};

// Paints a cell completely: background, right and bottom line, then the text cut to fit. The
// background is chosen in a fixed order: the fill CellLook names, the selection, the current row,
// and last the stripes.
class TCellDelegate : public QStyledItemDelegate {
public:
  explicit TCellDelegate(TDataGrid *Grid) : QStyledItemDelegate(Grid), FGrid(Grid) {}

  void paint(QPainter *p, const QStyleOptionViewItem &option, const QModelIndex &index) const override {
    const int row = index.row(), col = index.column();
    const TCellLook look = FGrid->CellLook(row, col);
    QColor fill = look.Fill;
    if (!fill.isValid()) {
      if (FGrid->selectionModel() && FGrid->selectionModel()->isSelected(index)) fill = KSelectedColor;
      else if (row == FGrid->CurrentRow()) fill = KCurrentRowColor;
      else fill = row % 2 == 1 ? KEvenRowColor : QColor(Qt::white);
    }
    p->save();
    p->fillRect(option.rect, fill);
    p->setPen(KLineColor);
    p->drawLine(option.rect.topRight(), option.rect.bottomRight());
    p->drawLine(option.rect.bottomLeft(), option.rect.bottomRight());
    p->setPen(look.Text);
    p->setFont(option.font);
    const QRect text = option.rect.adjusted(KCellPadding, 0, -KCellPadding, 0);
    const QString shown = option.fontMetrics.elidedText(index.data().toString(), Qt::ElideRight, text.width());
    p->drawText(text, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, shown);
    p->restore();
  }

private:
  TDataGrid *FGrid;
};

}  // namespace
}  // namespace data_grid

// Judges by the first character: "!" gives red, any other text dark yellow, and empty text stays
// black.
QColor RuleTextColor(const QString &Text) {
  if (Text.isEmpty()) return Qt::black;
  if (Text.startsWith(u'!')) return QColor(0xFF, 0, 0);
  return QColor(0xB5, 0xB5, 0);
}

TDataGrid::TDataGrid(QWidget *Parent) : QTableView(Parent) {
  setHorizontalHeader(new TGridTitleHeader(this));
  // A title click is a command of the owning window; it must not move the current row.
  disconnect(horizontalHeader(), SIGNAL(sectionPressed(int)), this, SLOT(selectColumn(int)));
  disconnect(horizontalHeader(), SIGNAL(sectionEntered(int)), this, SLOT(_q_selectColumn(int)));
  setVerticalHeader(new data_grid::TRowIndicator(this));
  setItemDelegate(new data_grid::TCellDelegate(this));
  horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
  horizontalHeader()->setMinimumSectionSize(data_grid::KMinColumnWidth);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  setSelectionMode(QAbstractItemView::ExtendedSelection);
  setSelectionBehavior(QAbstractItemView::SelectItems);
  // TCellDelegate draws the cell lines itself.
  setShowGrid(false);
  setWordWrap(false);
  setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
  // A width the user drags becomes the column's share when the grid is fitted again.
  connect(horizontalHeader(), &QHeaderView::sectionResized, this, [this](int col, int, int size) {
    // Widths the grid sets itself arrive here too and must not be taken as chosen ones, or each
    // fit would change the shares of the next.
    if (FFitting || col < 0 || col >= static_cast<int>(FWidths.size())) return;
    FWidths[static_cast<size_t>(col)] = size;
    FUserSized[static_cast<size_t>(col)] = true;
  });
  connect(this, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex &i) {
    if (i.isValid() && OnDoubleClick) OnDoubleClick(i.row(), i.column());
  });
}

void TDataGrid::SetTable(TMemTable *Table) {
  // Setting the same table again starts over with its widths and returns before the connections,
  // which would otherwise be made twice.
  if (Table == FTable) {
    ResetWidths();
    return;
  }
  FTable = Table;
  setModel(Table);
  connect(Table, &QAbstractItemModel::modelReset, this, [this] {
    // After a reset the titles may have one level instead of two, or the reverse, and the height
    // of the title row depends on that.
    horizontalHeader()->updateGeometry();
    verticalHeader()->viewport()->update();
  });
  // New texts may need wider columns: fitted again once the rows are written.
  connect(Table, &QAbstractItemModel::modelReset, this, [this] { RefitLater(); });
  connect(Table, &QAbstractItemModel::rowsInserted, this, [this] { RefitLater(); });
  connect(Table, &QAbstractItemModel::rowsRemoved, this, [this] { RefitLater(); });
  connect(Table, &QAbstractItemModel::layoutChanged, this, [this] { RefitLater(); });
  connect(Table, &QAbstractItemModel::dataChanged, this, [this] { RefitLater(); });
  // Comes after setModel, as the widths are set on the sections the model brings.
  ResetWidths();
}

// Waits for the next pass of the event loop, so a hundred inserted rows lead to one fit instead of
// a hundred. The flag is cleared before the fit, so a later change can ask for another. With the
// grid as the timer's context, nothing runs once the grid is gone.
void TDataGrid::RefitLater() {
  if (FRefitPending) return;
  FRefitPending = true;
  QTimer::singleShot(0, this, [this] {
    FRefitPending = false;
    FitColumns();
  });
}

int TDataGrid::CurrentRow() const {
  const QModelIndex i = currentIndex();
  return i.isValid() ? i.row() : -1;
}

int TDataGrid::CurrentColumn() const {
  const QModelIndex i = currentIndex();
  return i.isValid() ? i.column() : -1;
}

// Keeps the current column if it is shown, else takes the first shown one. With every column
// hidden col stays -1, and SetCurrentCell then clears the current cell.
void TDataGrid::SetCurrentRow(int Row) {
  int col = CurrentColumn();
  if (col < 0 || isColumnHidden(col)) {
    col = -1;
    for (int c = 0; FTable && c < FTable->FieldCount() && col < 0; ++c)
      if (!isColumnHidden(c)) col = c;
  }
  SetCurrentCell(Row, col);
}

void TDataGrid::SetCurrentCell(int Row, int Col) {
  // A row outside the table, such as -1 or the row count, clears the current cell instead of
  // leaving the old one.
  if (!FTable || Row < 0 || Row >= FTable->RowCount() || Col < 0) {
    setCurrentIndex(QModelIndex());
    return;
  }
  setCurrentIndex(FTable->index(Row, Col));
}

void TDataGrid::SetRuleColumns(const QStringList &Fields, const QStringList &BlackTexts) {
  FRuleFields = Fields;
  FBlackTexts = BlackTexts;
  viewport()->update();
}

void TDataGrid::SetColorColumn(const QString &Field) {
  FColorField = Field;
  viewport()->update();
}

// Later steps override earlier ones: rule colours set the text, the focused cell then gets white
// on the focus colour, and last the colour column replaces the fill, even that of the focused
// cell. An invalid Fill leaves the background to the delegate.
TCellLook TDataGrid::CellLook(int Row, int Col) const {
  TCellLook look{QColor(Qt::black), QColor()};
  if (!FTable || Col < 0 || Col >= FTable->FieldCount()) return look;
  const QString field = FTable->Field(Col).Name;
  const QString text = FTable->Cell(Row, Col);
  if (FRuleFields.contains(field) && !FBlackTexts.contains(text)) look.Text = RuleTextColor(text);
  const QModelIndex cur = currentIndex();
  if (cur.isValid() && cur.row() == Row && cur.column() == Col) {
    look.Text = Qt::white;
    look.Fill = data_grid::KFocusColor;
  }
  if (field == FColorField && !text.isEmpty()) {
    try {
      look.Fill = TColorToQColor(HexRGBToColor(text));
    } catch (const EZoFault &) {
      // A cell that names no colour keeps its background.
    }
  }
  return look;
}

QRect TDataGrid::CellRect(int Row, int Col) const {
  if (!FTable) return {};
  return visualRect(FTable->index(Row, Col));
}

// In the coordinates of TitleRow(), whereas CellRect uses those of the grid's viewport;
// PopupAtCell pairs each with its own widget.
QRect TDataGrid::TitleRect(int Col) const {
  const QHeaderView *h = horizontalHeader();
  return QRect(h->sectionViewportPosition(Col), 0, h->sectionSize(Col), h->height());
}

QWidget *TDataGrid::TitleRow() const { return horizontalHeader()->viewport(); }

void TDataGrid::PopupAtCell(QMenu &Menu, int Row, int Col) {
  // A negative row stands for the title row.
  if (Row < 0) PopupAtCellBottomLeft(Menu, *TitleRow(), TitleRect(Col));
  else PopupAtCellBottomLeft(Menu, *viewport(), CellRect(Row, Col));
}

// Returns to the widths the table's fields ask for and forgets those the user chose.
void TDataGrid::ResetWidths() {
  if (!FTable) return;
  FWidths.clear();
  FUserSized.assign(static_cast<size_t>(FTable->FieldCount()), false);
  // setColumnWidth emits sectionResized, which would mark the columns as sized by the user. The
  // flag has to be off again before FitColumns, which returns at once while it is set.
  FFitting = true;
  for (int c = 0; c < FTable->FieldCount(); ++c) {
    FWidths.push_back(std::max(data_grid::KMinColumnWidth, FTable->Field(c).Width));
    setColumnWidth(c, FWidths.back());
  }
  FFitting = false;
  FitColumns();
}

std::vector<int> TDataGrid::TitleWidths() const {
  // The cast holds because the constructor installs this header.
  return static_cast<const TGridTitleHeader *>(horizontalHeader())->TitleWidths();
}

// Starts from the title widths and raises a flexible column to its longest cell text, within the
// cap. A text 180 wide asks for 187, with padding and one pixel; one of 400 stops the scan of the
// rows and gives 240. A title wider than the cap keeps its full width.
std::vector<int> TDataGrid::LeastWidths() const {
  std::vector<int> least = TitleWidths();
  if (!FTable) return least;
  const QFontMetrics fm = viewport()->fontMetrics();
  for (int c = 0; c < FTable->FieldCount() && c < static_cast<int>(least.size()); ++c) {
    int &w = least[static_cast<size_t>(c)];
    w = std::max(w, data_grid::KMinColumnWidth);
    // A fixed width, or one the user chose, is kept down to the title.
    if (isColumnHidden(c) || FTable->Field(c).Fixed ||
        (c < static_cast<int>(FUserSized.size()) && FUserSized[static_cast<size_t>(c)]))
      continue;
    int text = 0;
    for (int r = 0; r < FTable->RowCount() && text < data_grid::KContentWidthCap; ++r)
      text = std::max(text, fm.horizontalAdvance(FTable->Cell(r, c)) + 2 * data_grid::KCellPadding + 1);
    w = std::max(w, std::min(text, data_grid::KContentWidthCap));
  }
  return least;
}

int TDataGrid::NeededWidth() const {
  const std::vector<int> least = LeastWidths();
  // Room for the vertical scroll bar is counted whether or not it shows.
  int width = verticalHeader()->width() + 2 * frameWidth() + style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
  for (int c = 0; FTable && c < FTable->FieldCount(); ++c)
    if (!isColumnHidden(c)) width += least[static_cast<size_t>(c)];
  return width;
}

void TDataGrid::FitColumns() {
  // Setting widths can make a scroll bar come or go and so resize the viewport, which leads back
  // here; FFitting stops that. The count check skips a fit while FWidths does not yet match the
  // table's columns.
  if (!FTable || FFitting || static_cast<int>(FWidths.size()) != FTable->FieldCount()) return;
  FFitting = true;
  const int n = FTable->FieldCount();
  // No column is fitted narrower than its title and its texts: the grid scrolls sideways
  // instead.
  std::vector<int> least = LeastWidths();
  auto at = [](std::vector<int> &v, int c) -> int & { return v[static_cast<size_t>(c)]; };
  std::vector<int> width(static_cast<size_t>(n), 0);
  std::vector<int> flexible;
  // May fall below zero when the fixed columns alone are wider than the viewport; the flexible
  // ones then all end at their least widths.
  int room = viewport()->width();
  for (int c = 0; c < n; ++c) {
    if (isColumnHidden(c)) continue;
    if (FTable->Field(c).Fixed) {
      at(width, c) = std::max(FWidths[static_cast<size_t>(c)], at(least, c));
      room -= at(width, c);
    } else {
      flexible.push_back(c);
    }
  }
  // The room is shared by the asked widths; a column whose share falls below its least
  // width takes that and leaves the share of the others, until every share holds.
  std::vector<int> sharing = flexible;
  // Example: room 300, asked 100, 100 and 200, least 90, 20 and 20. The first pass gives 75, 75
  // and 150, so the first column is pinned at 90. The second shares the other 210 as 70 and 140,
  // and every share holds. A pass that pins removes at least one column from sharing, so the loop
  // ends.
  for (bool pinned = true; pinned && !sharing.empty();) {
    pinned = false;
    long long asked = 0;
    int left = room;
    for (int c : flexible)
      if (std::find(sharing.begin(), sharing.end(), c) == sharing.end()) left -= at(width, c);
    // Counting each width as at least 1 keeps the divisor above zero.
    for (int c : sharing) asked += std::max(1, FWidths[static_cast<size_t>(c)]);
    std::vector<int> next;
    int given = 0;
    for (size_t i = 0; i < sharing.size(); ++i) {
      const int c = sharing[i];
      const long long want = std::max(1, FWidths[static_cast<size_t>(c)]);
      // The last column takes what is left over, so pixels lost to rounding down do not leave a
      // gap at the right edge.
      const int share = i + 1 == sharing.size() ? left - given : static_cast<int>(want * std::max(0, left) / asked);
      if (share < at(least, c)) {
        at(width, c) = at(least, c);
        pinned = true;
      } else {
        at(width, c) = share;
        next.push_back(c);
      }
      // Counts the plain share even for a column just pinned; the next pass shares the room anew
      // without it.
      given += std::max(0, share);
    }
    if (pinned) sharing = next;
  }
  for (int c = 0; c < n; ++c)
    if (!isColumnHidden(c)) setColumnWidth(c, at(width, c));
  FFitting = false;
}

void TDataGrid::mousePressEvent(QMouseEvent *e) {
  // Kept as a persistent index, which follows its cell if rows are inserted or removed before the
  // release.
  FPressed = indexAt(e->position().toPoint());
  QTableView::mousePressEvent(e);
}

void TDataGrid::mouseReleaseEvent(QMouseEvent *e) {
  QTableView::mouseReleaseEvent(e);
  const QModelIndex i = indexAt(e->position().toPoint());
  // A click counts only when press and release meet the same cell, so dragging a selection over
  // several cells is none.
  const bool same = i.isValid() && i == QModelIndex(FPressed);
  FPressed = QPersistentModelIndex();
  // Called last, with the press already forgotten, since the handler belongs to the owner and may
  // change the table.
  if (same && OnCellClick) OnCellClick(i.row(), i.column(), e->button());
}

bool TDataGrid::viewportEvent(QEvent *e) {
  // A cell whose text shows cut tells it whole.
  if (e->type() == QEvent::ToolTip && FTable) {
    auto *help = static_cast<QHelpEvent *>(e);
    const QModelIndex i = indexAt(help->pos());
    if (i.isValid()) {
      const QString text = FTable->Cell(i.row(), i.column());
      // Takes off the same padding as the delegate's paint, so the tool-tip appears for texts that
      // are drawn cut.
      if (viewport()->fontMetrics().horizontalAdvance(text) > visualRect(i).width() - 2 * data_grid::KCellPadding) {
        const QString hint = FTable->data(i, Qt::ToolTipRole).toString();
        QToolTip::showText(help->globalPos(), hint.isEmpty() ? text : text + u'\n' + hint, viewport());
        return true;
      }
    }
  }
  return QTableView::viewportEvent(e);
}

void TDataGrid::resizeEvent(QResizeEvent *e) {
  QTableView::resizeEvent(e);
  // The flexible columns share the viewport's width, so a new size needs a new fit.
  FitColumns();
}

void TDataGrid::currentChanged(const QModelIndex &current, const QModelIndex &previous) {
  QTableView::currentChanged(current, previous);
  // The current row is tinted along its whole length and marked in the row header, so more than
  // the old and the new cell must be drawn again.
  viewport()->update();
  verticalHeader()->viewport()->update();
}
