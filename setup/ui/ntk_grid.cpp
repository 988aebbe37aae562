/*
 * Shows one sheet as an editable table and gives the import pages access to its texts by sheet
 * coordinates. The view owns a cell model and a delegate; edits travel from the delegate's editor
 * into the model, where Cells and NormalizedCells read them. Columns and rows count from 1 here,
 * while Qt's indexes count from 0, so each crossing adds or subtracts 1. Operations that replace
 * the cells or move the focus first call EndEditing, so that text still being typed is kept.
 */
#include "setup/ui/ntk_grid.h"

#include <QHeaderView>
#include <QLayout>
#include <QMouseEvent>
#include <QPointer>
#include <QStyledItemDelegate>
#include <QVBoxLayout>
#include <algorithm>

#include "common/notifier.h"
#include "common/text_utils.h"
#include "common/zo_fault.h"
#include "platform/xls_reader.h"
#include "setup/ui/ntk_grid_cells.h"

using namespace Qt::StringLiterals;

// Remembers the editor it opened last, so that a click can end the editing by committing
// that editor's text.
class TNTKGridDelegate : public QStyledItemDelegate {
public:
  using QStyledItemDelegate::QStyledItemDelegate;
  // Qt calls this const method whenever a cell editor opens; noting the editor here gives
  // EndEditing the widget to commit, hence the mutable field.
  QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                        const QModelIndex &index) const override {
    QWidget *editor = QStyledItemDelegate::createEditor(parent, option, index);
    FEditor = editor;
    return editor;
  }
  // Becomes null by itself once Qt destroys the editor, so a stale widget is never committed.
  mutable QPointer<QWidget> FEditor;
};

// Model and delegate are children of the grid and are deleted with it. InitGrid is not called
// here, because a virtual call in this constructor would not reach the page's override.
TNTKGrid::TNTKGrid(QWidget *tab)
    : QTableView(tab),
      FTab(tab),
      FCells(new TNTKGridCells(this)),
      FDelegate(new TNTKGridDelegate(this)) {
  setModel(FCells);
  setItemDelegate(FDelegate);
  horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
  verticalHeader()->setSectionResizeMode(QHeaderView::Interactive);
  setFrameShape(QFrame::NoFrame);
  if (tab) {
    QLayout *layout = tab->layout();
    if (!layout) {
      layout = new QVBoxLayout(tab);
      layout->setContentsMargins(0, 0, 0, 0);
    }
    layout->addWidget(this);
  }
}

TNTKGrid::~TNTKGrid() = default;

void TNTKGrid::InitGrid() {
  setEditTriggers(QAbstractItemView::DoubleClicked);
  setSelectionMode(QAbstractItemView::ExtendedSelection);
  setSelectionBehavior(QAbstractItemView::SelectItems);
  setWordWrap(false);
  verticalHeader()->setMinimumWidth(30);
}

// Also empties the grid, since Reset drops all texts. Negative sizes count as 0.
void TNTKGrid::SetInitialSize(int cols, int rows) {
  FInitialCols = std::max(cols, 0);
  FInitialRows = std::max(rows, 0);
  FCells->Reset(FInitialCols, FInitialRows);
}

void TNTKGrid::LoadXlsSheet(const TXlsSheet &sheet) {
  // Must come before Reset; later, the open editor's old text could be committed into the newly
  // loaded sheet.
  EndEditing();
  // Takes the larger size in each direction: an initial grid of 20 columns by 30 rows and a sheet
  // of 25 by 10 give 25 by 30. The size is set before the texts because SetText ignores cells
  // outside it.
  FCells->Reset(std::max(FInitialCols, sheet.ColCount()), std::max(FInitialRows, sheet.RowCount()));
  for (const TXlsCell &c : sheet.Cells()) FCells->SetText(c.Col, c.Row, c.Text);
  verticalHeader()->setMinimumWidth(22);
}

int TNTKGrid::ColCount() const { return FCells->ColCount(); }
int TNTKGrid::RowCount() const { return FCells->RowCount(); }

QString TNTKGrid::Cells(int col, int row) const { return FCells->Text(col, row); }

void TNTKGrid::SetCells(int col, int row, const QString &text) { FCells->SetText(col, row, text); }

// Normalizes a copy, so the grid keeps showing what the workbook or the user wrote.
QString TNTKGrid::NormalizedCells(int col, int row) const {
  QString text = FCells->Text(col, row);
  NormalizeSymbols(text, true);
  return text;
}

// An empty cell ends the search even if later columns hold text: in a row "A", empty, "C", looking
// for "C" fails. The wanted text is only upper-cased, not normalized, so callers pass it in
// normalized form. col is unchanged on failure.
bool TNTKGrid::FindCellAtRow(int row, const QString &text, int &col) const {
  const QString wanted = text.toUpper();
  for (int c = 1; c <= ColCount(); ++c) {
    const QString cell = NormalizedCells(c, row);
    if (cell.isEmpty()) return false;
    if (cell.toUpper() == wanted) {
      col = c;
      return true;
    }
  }
  return false;
}

QString TNTKGrid::SSGColToXLSColTitle(int col) {
  // 676 is the column "YZ": Y is 25 and Z is 26, and 25 × 26 + 26 = 676.
  if (col < 1 || col > 676) ZoRaise(u"TNTKGrid.SSGColToXLSColTitle"_s);
  return InttoAABBCC(col);
}

QString TNTKGrid::GetXLS单元格指示(int col, int row) {
  return u"["_s + SSGColToXLSColTitle(col) + u","_s + QString::number(row) + u"]"_s;
}

void TNTKGrid::FocusCell(int col, int row) {
  // A position outside the grid gives an invalid index, and the call then does nothing, leaving an
  // open editor alone as well.
  const QModelIndex i = FCells->index(row - 1, col - 1);
  if (!i.isValid()) return;
  EndEditing();
  setCurrentIndex(i);
  scrollTo(i);
  setFocus(Qt::OtherFocusReason);
}

bool TNTKGrid::CurrentCell(int &col, int &row) const {
  const QModelIndex i = currentIndex();
  if (!i.isValid()) return false;
  col = i.column() + 1;
  row = i.row() + 1;
  return true;
}

bool TNTKGrid::Editing() const { return state() == QAbstractItemView::EditingState; }

// Committing writes the editor's text through setData into the cell model; closing comes second,
// because closing alone would discard the text. NoHint keeps Qt from opening an editor in a
// neighbouring cell.
void TNTKGrid::EndEditing() {
  if (!Editing() || !FDelegate->FEditor) return;
  QWidget *editor = FDelegate->FEditor;
  commitData(editor);
  closeEditor(editor, QAbstractItemDelegate::NoHint);
}

void TNTKGrid::mousePressEvent(QMouseEvent *event) {
  // Runs before the base handler, which may change the current cell. The two settings after it
  // undo what a previous double-click switched on.
  EndEditing();
  setSelectionMode(QAbstractItemView::ExtendedSelection);
  setEditTriggers(QAbstractItemView::DoubleClicked);
  QTableView::mousePressEvent(event);
}

void TNTKGrid::mouseDoubleClickEvent(QMouseEvent *event) {
  setSelectionMode(QAbstractItemView::SingleSelection);
  // Key triggers stay on after the double-click, so the user can go on typing into other cells
  // from the keyboard until the next single click turns them off.
  setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                  QAbstractItemView::AnyKeyPressed);
  QTableView::mouseDoubleClickEvent(event);
  const QModelIndex i = indexAt(event->position().toPoint());
  // The base handler normally opens the editor through the DoubleClicked trigger; this covers the
  // case where it did not, without opening a second time.
  if (i.isValid() && !Editing()) edit(i);
}

// The cell is focused before the message is raised, so the user can already see which one is
// meant. An empty message does nothing at all.
void TCellMsg::doAlert() const {
  if (NTKGrid && col >= 1 && row >= 1 && !msg.isEmpty()) NTKGrid->FocusCell(col, row);
  if (!msg.isEmpty()) NotifyError(u"错误"_s, msg);
}

bool CheckTheGridOf(TNTKGrid *grid, const QString &missingMessage) {
  if (grid) return grid->TransferToModel();
  NotifyInfo(u"错误"_s, missingMessage);
  return false;
}
