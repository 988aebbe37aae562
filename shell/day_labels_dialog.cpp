/*
 * Edits the short IDs and titles of the calendar's days through plain text copies in a grid. The
 * constructor fills the grid, and the calendar stays as it was until TryAccept copies the cells
 * back after checking them. Row d stands for day index d in both directions, so the rows must keep
 * their order while the dialog is open.
 */
#include "shell/day_labels_dialog.h"

#include <QHeaderView>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "common/notifier.h"
#include "common/timaking.h"
#include "common/zo_fault.h"
#include "model/calendar.h"
#include "model/calendar_items.h"
#include "model/inst.h"
#include "shell/shell_dialogs.h"
#include "shell/ui_helpers.h"

using namespace Qt::StringLiterals;

namespace day_labels_dialog {
namespace {

constexpr int KColID = 0;
constexpr int KColTitle = 1;

// A cell that has no item reads as the empty string, so the callers need no null test.
QString CellText(const QTableWidget *grid, int row, int col) {
  const QTableWidgetItem *item = grid->item(row, col);
  return item ? item->text() : QString();
}

}  // namespace
}  // namespace day_labels_dialog

Tfm日次标签设置::Tfm日次标签设置(QWidget *Owner) : QDialog(Owner) {
  // The next line dereferences both pointers, so this test has to come first.
  if (!GInst || !GInst->FCalen) ZoRaise(u"Tfm日次标签设置.Create"_s);
  const TCalen &calen = *GInst->FCalen;
  setWindowTitle(u"日次设置"_s);
  const int days = calen.NUM_D();
  grid = new QTableWidget(days, 2, this);
  grid->setObjectName(u"grid"_s);
  grid->setHorizontalHeaderLabels({u"单字标识"_s, u"日次名称"_s});
  grid->horizontalHeader()->setStretchLastSection(true);
  grid->setSelectionMode(QAbstractItemView::SingleSelection);
  for (int d = 0; d < days; ++d) {
    const TDay *day = calen.ArrayDays()[d];
    grid->setItem(d, day_labels_dialog::KColID, new QTableWidgetItem(day->ID));
    grid->setItem(d, day_labels_dialog::KColTitle, new QTableWidgetItem(day->Title));
  }
  btnOK = NewButton(this, u"确定"_s, u"btnOK"_s);
  btnOK->setDefault(true);
  btnCancel = NewButton(this, u"取消"_s, u"btnCancel"_s);
  btnClose = NewButton(this, u"关闭"_s, u"btnClose"_s);
  auto *main = new QVBoxLayout(this);
  main->addWidget(grid, 1);
  main->addLayout(ButtonRow({btnOK, btnCancel, btnClose}));
  // The height grows by 30 pixels a day: 5 days give 120 + 150 = 270.
  resize(360, 120 + 30 * days);
  connect(btnOK, &QPushButton::clicked, this, [this] { TryAccept(); });
  connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
  connect(btnClose, &QPushButton::clicked, this, &QDialog::reject);
}

int Tfm日次标签设置::RowCount() const { return grid->rowCount() + 1; }

void Tfm日次标签设置::TryAccept() {
  using namespace day_labels_dialog;
  const int days = grid->rowCount();
  // This pass only reads, and it stops at the first refused cell, ID before title. The message
  // counts from 1, so d = 2 is reported as row 3.
  for (int d = 0; d < days; ++d) {
    for (int col : {KColID, KColTitle}) {
      const QString why = CheckDayLabel(CellText(grid, d, col), col == KColID ? u"单字标识"_s : u"日次名称"_s);
      if (why.isEmpty()) continue;
      NotifyInfo(u"提示"_s, u"第"_s + QString::number(d + 1) + u"行的"_s + why);
      grid->setCurrentCell(d, col);
      return;
    }
  }
  TCalen &calen = *GInst->FCalen;
  // Writing waits for a second loop, because a refusal in a later row must not leave earlier days
  // already changed.
  for (int d = 0; d < days; ++d) {
    calen.SetDayID(d, CellText(grid, d, KColID));
    calen.SetDayTitle(d, CellText(grid, d, KColTitle));
  }
  accept();
}

void ShowDayLabelsDialog(QWidget *Owner) {
  Tfm日次标签设置 form(Owner);
  form.exec();
}
