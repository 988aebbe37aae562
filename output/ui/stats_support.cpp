/*
 * Supplies the pieces the query and statistics windows share: a check list whose items carry
 * pointers to subject subdivisions, the look of a compact board, the lookup from a teacher's
 * day-period to its lesson links, and the buttons, columns and layout of the per-kind count
 * dialogs. A kind index from 0 to 3 ties the last group together: LinkKind yields it for a link,
 * KindField turns it into a field prefix, and NewKindButtons hands it back on a click so that the
 * window can pick columns through ShowOnlyFields. No state is kept between calls.
 */
#include "output/ui/stats_support.h"

#include <QButtonGroup>
#include <QDialog>
#include <QEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <QListWidget>
#include <QScrollBar>
#include <QVBoxLayout>
#include <algorithm>

#include "common/numeric.h"
#include "engine/cells/teacher_cells.h"
#include "engine/placement/parket.h"
#include "model/calendar.h"
#include "model/calendar_items.h"
#include "model/calendar_products.h"
#include "model/course.h"
#include "model/coursub.h"
#include "model/inst.h"
#include "model/teacher.h"
#include "shell/data_grid.h"
#include "shell/mem_table.h"
#include "shell/ui_helpers.h"

using namespace Qt::StringLiterals;

namespace stats_support {

namespace {

// Keeps a wrapping list as high as the rows its items take at its width, up to a few rows
// (it scrolls beyond): the room below belongs to the results.
class TListHeightFitter : public QObject {
public:
  // The list is the QObject parent, so the fitter is deleted along with the list it refers to.
  TListHeightFitter(QListWidget &List, int MaxRows) : QObject(&List), FList(List), FMaxRows(MaxRows) {
    List.viewport()->installEventFilter(this);
  }
  bool eventFilter(QObject *, QEvent *e) override {
    if (e->type() == QEvent::Resize) Fit();
    // False lets the viewport go on to handle the resize itself.
    return false;
  }

private:
  // The layout runs first so that the item rectangles match the new width. They are relative to
  // the viewport, so the scroll offset is added back to get the bottom of the whole content. With
  // a font height of 16 a row counts as 24 pixels, so four rows cap the content at 96, and an
  // empty list still gets one row.
  void Fit() {
    FList.doItemsLayout();
    const int row = FList.fontMetrics().height() + 8;
    int bottom = row;
    for (int i = 0; i < FList.count(); ++i)
      bottom = std::max(bottom, FList.visualItemRect(FList.item(i)).bottom() + 1 + FList.verticalScrollBar()->value());
    FList.setFixedHeight(std::min(bottom, FMaxRows * row) + 2 * FList.frameWidth() + 4);
  }
  QListWidget &FList;
  int FMaxRows;
};

}  // namespace

void FillCoursubList(QListWidget &List) {
  new TListHeightFitter(List, 4);
  List.clear();
  for (TCourse *c : GInst->FCourses)
    for (TCoursub *cs : c->Coursubs()) {
      // The item joins the list in its constructor, so the settings below already emit
      // itemChanged; a caller should connect to that signal after the list is filled.
      auto *item = new QListWidgetItem(cs->GetName(), &List);
      item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
      item->setCheckState(Qt::Unchecked);
      item->setData(Qt::UserRole, QVariant::fromValue(static_cast<void *>(cs)));
    }
}

TCoursub *CoursubOf(const QListWidgetItem &Item) {
  return static_cast<TCoursub *>(Item.data(Qt::UserRole).value<void *>());
}

TScrbStyle CompactBoardStyle(TScrbVariant Variant, int HeaderPointSize, bool CellMenu) {
  TScrbStyle s = TScrbStyle::Distribution(Variant);
  s.Selectable = false;
  s.MenuButton = CellMenu ? Qt::RightButton : Qt::NoButton;
  s.Frame = TScrbFrame::HoverOnly;
  s.DayHint = u"双击选择或反选该日次所有时点"_s;
  s.HourHint = u"双击选择或反选该节次所有时点"_s;
  s.DayFont = UIFont(u"宋体"_s, HeaderPointSize);
  s.HourFont = UIFont(u"宋体"_s, HeaderPointSize);
  return s;
}

QSize CompactBoardPanel() { return {420, 200}; }

std::vector<TParketElemWHour *> TeacherLinks(const TTeacher &Teacher, int d, int h) {
  const TTeacherDHour *cell = Teacher.FArrayDHours[d][h];
  // A day-period without a cell yields no links, so callers can loop without a null test.
  if (!cell) return {};
  return cell->GetEleanets();
}

int LinkKind(const TParketElemWHour &Link) { return static_cast<int>(Link.FWDHour->DHour->Qob->Q); }

QString CountText(float Count) { return NumberText(static_cast<double>(Count)); }

QGroupBox *NewGroup(const QString &Title, QWidget *Content) {
  auto *box = new QGroupBox(Title);
  auto *l = new QVBoxLayout(box);
  l->addWidget(Content);
  return box;
}

// q indexes the array directly, so it must lie in 0 to 3.
QString KindField(int q) {
  static const QString fields[4] = {u"正"_s, u"补"_s, u"早"_s, u"晚"_s};
  return fields[q];
}

// Each button's group id is its kind index, which idClicked passes on. That signal comes from
// clicks, not from the initial setChecked, so the window has to bind kind 0 itself.
std::array<QToolButton *, 4> NewKindButtons(QWidget *Owner, const std::function<void(int)> &Chosen) {
  static const char16_t *const names[4] = {u"btn正", u"btn补", u"btn早", u"btn晚"};
  std::array<QToolButton *, 4> buttons{};
  auto *group = new QButtonGroup(Owner);
  group->setExclusive(true);
  for (int q = 0; q < 4; ++q) {
    auto *b = new QToolButton(Owner);
    b->setObjectName(QString::fromUtf16(names[q]));
    b->setText(KindField(q));
    b->setCheckable(true);
    b->setChecked(q == 0);
    b->setMinimumWidth(40);
    group->addButton(b, q);
    buttons[static_cast<size_t>(q)] = b;
  }
  QObject::connect(group, &QButtonGroup::idClicked, Owner, [Chosen](int q) { Chosen(q); });
  return buttons;
}

// Relies on grid column col showing table field col, with hidden columns counted too.
void ShowOnlyFields(TDataGrid &Grid, const TMemTable &Table, const QStringList &Fields) {
  for (int col = 0; col < Table.FieldCount(); ++col) Grid.setColumnHidden(col, !Fields.contains(Table.Field(col).Name));
  Grid.FitColumns();
}

void LayOutKindCountsDialog(QDialog &Dialog, const QString &Title, const std::array<QToolButton *, 4> &Kinds,
                            TDataGrid *Grid, QPushButton *Close) {
  Dialog.setWindowTitle(Title);
  auto *title = new QLabel(Title);
  title->setFont(UIFont(u"黑体"_s, 12, true));
  auto *top = new QHBoxLayout;
  top->addWidget(title);
  top->addStretch(1);
  for (QToolButton *b : Kinds) top->addWidget(b);
  auto *bottom = new QHBoxLayout;
  bottom->addStretch(1);
  bottom->addWidget(Close);
  auto *main = new QVBoxLayout(&Dialog);
  main->addLayout(top);
  main->addWidget(NewGroup(u"统计结果"_s, Grid), 1);
  main->addLayout(bottom);
  Dialog.resize(820, 560);
}

}  // namespace stats_support
