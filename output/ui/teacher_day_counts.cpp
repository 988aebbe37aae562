/*
 * Counts every teacher's lessons once into a table of texts and shows one lesson kind of it at a
 * time. For each teacher of the task a TSTATSTeacher sums the link shares by kind and day, then
 * appends one row holding the fields of all four kinds. Switching the kind therefore only hides
 * and shows columns, while sorting rewrites the rows of the same table. The constructor defines
 * the fields before Fill writes to them and binds the first kind last.
 */
#include "output/ui/teacher_day_counts.h"

#include <QPushButton>
#include <QToolButton>
#include <algorithm>

#include "engine/placement/parket.h"
#include "model/calendar.h"
#include "model/calendar_items.h"
#include "model/calendar_products.h"
#include "model/inst.h"
#include "model/teacher.h"
#include "output/ui/stats_support.h"
#include "shell/data_grid.h"
#include "shell/mem_table.h"
#include "shell/ui_helpers.h"

using namespace Qt::StringLiterals;

namespace ui教师各日课数分布 {

// A link belongs to one week, so it counts as 1 / NUM_W. In a two-week cycle a lesson held in both
// weeks adds 0.5 twice and shows as 1, while one held in a single week shows as 0.5.
TSTATSTeacher::TSTATSTeacher(TTeacher *Teacher) : Teacher(Teacher) {
  const TCalen &c = CurrentCalen(u"TSTATSTeacher.Create"_s);
  const float share = 1.0f / static_cast<float>(c.NUM_W());
  for (TTotalDArray &k : QArray) k.DArray.assign(c.NUM_D(), 0.0f);
  for (int d = 0; d < c.NUM_D(); ++d)
    for (int h = 0; h < c.NUM_H(); ++h) {
      if (!c.ArrayDHours()[d][h]->Work()) continue;
      for (const TParketElemWHour *link : stats_support::TeacherLinks(*Teacher, d, h)) {
        TTotalDArray &k = QArray[static_cast<size_t>(stats_support::LinkKind(*link))];
        k.Total += share;
        k.DArray[static_cast<size_t>(link->FWDHour->DHour->GetDH().d)] += share;
      }
    }
}

// The field names must match those the window defines: the kind's prefix followed by Total or the
// day index, such as 正Total and 正0.
void TSTATSTeacher::AppendMMTable(TMemTable &Table) const {
  const int r = Table.AppendRow();
  Table.SetCell(r, u"Teacher"_s, Teacher->Name());
  for (int q = 0; q < 4; ++q) {
    const QString c = stats_support::KindField(q);
    const TTotalDArray &k = QArray[static_cast<size_t>(q)];
    Table.SetCell(r, c + u"Total"_s, stats_support::CountText(k.Total));
    for (size_t d = 0; d < k.DArray.size(); ++d)
      Table.SetCell(r, c + QString::number(d), stats_support::CountText(k.DArray[d]));
  }
}

}  // namespace ui教师各日课数分布

Tfm教师各日课数分布 *Tfm教师各日课数分布::FCurrent = nullptr;

Tfm教师各日课数分布::Tfm教师各日课数分布(QWidget *Owner) : QDialog(Owner) {
  FCurrent = this;
  const TCalen &cal = CurrentCalen(u"Tfm教师各日课数分布.Create"_s);
  FD = cal.NUM_D();
  // The teacher's name comes first, then a total and FD days for each kind. With 5 days a kind
  // takes 6 fields, so those of 补 start at index 7.
  std::vector<TMemField> fields{{u"Teacher"_s, u"教师"_s, 80}};
  for (int q = 0; q < 4; ++q) {
    const QString c = stats_support::KindField(q);
    fields.push_back({c + u"Total"_s, u"总课数"_s, 60});
    for (int d = 0; d < FD; ++d) fields.push_back({c + QString::number(d), cal.ArrayDays()[d]->Title, 50});
  }
  mmTable = new TMemTable(this);
  mmTable->DefineFields(fields);
  gd = new TDataGrid;
  gd->setObjectName(u"gd"_s);
  gd->SetTable(mmTable);
  gd->OnTitleClick = [this](int col, Qt::MouseButton button) {
    if (button == Qt::LeftButton) SortBy(col);
  };
  btnKinds = stats_support::NewKindButtons(this, [this](int q) { BindKind(q); });
  btnClose = NewButton(this, u"关闭"_s, u"btnClose"_s);
  connect(btnClose, &QPushButton::clicked, this, &QDialog::accept);
  stats_support::LayOutKindCountsDialog(*this, u"教师各日课数分布"_s, btnKinds, gd, btnClose);
  Fill();
  BindKind(0);
}

Tfm教师各日课数分布::~Tfm教师各日课数分布() {
  // A later window may have taken over the pointer, so a window clears it only while it is its
  // own.
  if (FCurrent == this) FCurrent = nullptr;
}

void Tfm教师各日课数分布::Fill() {
  gd->setUpdatesEnabled(false);
  mmTable->Clear();
  for (TTeacher *t : GInst->FTeachers) ui教师各日课数分布::TSTATSTeacher(t).AppendMMTable(*mmTable);
  if (!mmTable->IsEmpty()) gd->SetCurrentRow(0);
  gd->setUpdatesEnabled(true);
}

// Column counts the visible columns of the current kind, not the table's fields: with 补 chosen,
// column 3 is 补1.
QString Tfm教师各日课数分布::ColumnField(int Column) const {
  if (Column == 0) return u"Teacher"_s;
  const QString c = stats_support::KindField(FKind);
  if (Column == 1) return c + u"Total"_s;
  return c + QString::number(Column - 2);
}

void Tfm教师各日课数分布::BindKind(int q) {
  FKind = q;
  QStringList shown;
  for (int col = 0; col < FD + 2; ++col) shown << ColumnField(col);
  stats_support::ShowOnlyFields(*gd, *mmTable, shown);
}

// Column indexes all the table's fields, hidden ones included. Whole rows move, so the order stays
// when another kind is chosen. The first click on a title sorts ascending.
void Tfm教师各日课数分布::SortBy(int Column) {
  // Clicking the same title again reverses the order.
  FSortDescending = Column == FSortColumn ? !FSortDescending : false;
  FSortColumn = Column;
  const int n = mmTable->AllRowCount();
  const int cols = mmTable->FieldCount();
  std::vector<QStringList> rows(static_cast<size_t>(n));
  // The rows are copied out in full because the table is cleared before it is written again.
  for (int i = 0; i < n; ++i)
    for (int col = 0; col < cols; ++col) rows[static_cast<size_t>(i)] << mmTable->AllRowCell(i, mmTable->Field(col).Name);
  // Counts are stored as text but compared as numbers; as text, 10 would come before 9.
  const bool numeric = mmTable->Field(Column).Name != u"Teacher"_s;
  std::stable_sort(rows.begin(), rows.end(), [&](const QStringList &a, const QStringList &b) {
    const QString &x = a[Column], &y = b[Column];
    const bool less = numeric ? x.toDouble() < y.toDouble() : x.localeAwareCompare(y) < 0;
    const bool greater = numeric ? y.toDouble() < x.toDouble() : y.localeAwareCompare(x) < 0;
    // Descending swaps the operands instead of negating less: equal rows must compare false both
    // ways, and the stable sort then keeps their previous order.
    return FSortDescending ? greater : less;
  });
  gd->setUpdatesEnabled(false);
  mmTable->Clear();
  for (const QStringList &row : rows) {
    const int r = mmTable->AppendRow();
    for (int col = 0; col < cols; ++col) mmTable->SetCell(r, mmTable->Field(col).Name, row[col]);
  }
  gd->setUpdatesEnabled(true);
}

void ShowTeacherDayCounts(QWidget *Owner) {
  Tfm教师各日课数分布 form(Owner);
  form.exec();
}
