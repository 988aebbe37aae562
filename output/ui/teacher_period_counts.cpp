/*
 * Tallies each teacher's lessons by kind, by period and by a few classes of period, and shows one
 * kind at a time. A TSTATSTeacher adds the share of every link to the sums of its kind, then
 * appends a row with the fields of all four kinds. The window fills its table in the constructor
 * and afterwards only changes which columns are visible. The order of KSumSuffixes is relied on by
 * the field definitions, the row values and ColumnField, so the titles and the array of sums have
 * to change in step with it.
 */
#include "output/ui/teacher_period_counts.h"

#include <QPushButton>
#include <QToolButton>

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

namespace ui教师各时课数分布 {

// The sums shown after "总课数", by field suffix.
const QString KSumSuffixes[5] = {u"A"_s, u"P"_s, u"GH1"_s, u"GH2"_s, u"同嫌"_s};

// Each link adds one week's share, 1 / NUM_W, to every sum it belongs to. The sums overlap, so
// they do not add up to Total.
TSTATSTeacher::TSTATSTeacher(TTeacher *Teacher) : Teacher(Teacher) {
  const TCalen &c = CurrentCalen(u"TSTATSTeacher.Create"_s);
  const float share = 1.0f / static_cast<float>(c.NUM_W());
  for (TQAbout &k : QArray) k.HArray.assign(c.NUM_H(), 0.0f);
  for (int d = 0; d < c.NUM_D(); ++d)
    for (int h = 0; h < c.NUM_H(); ++h) {
      if (!c.ArrayDHours()[d][h]->Work()) continue;
      for (const TParketElemWHour *link : stats_support::TeacherLinks(*Teacher, d, h)) {
        TQAbout &k = QArray[static_cast<size_t>(stats_support::LinkKind(*link))];
        const THour *hour = link->FWDHour->DHour->Hour;
        k.Total += share;
        k.HArray[static_cast<size_t>(hour->Index)] += share;
        // A period whose stage is neither A nor P still counts in Total and in its own period.
        if (hour->Stage->S == SType::A) k.APArray[0] += share;
        if (hour->Stage->S == SType::P) k.APArray[1] += share;
        // The first sum includes the second: in a two-week cycle a link in a period with GH 2 adds
        // 0.5 to both, one with GH 1 only to the first.
        if (hour->GH == 1 || hour->GH == 2) k.GH12Array[0] += share;
        if (hour->GH == 2) k.GH12Array[1] += share;
        if (hour->师同嫌) k.同嫌 += share;
      }
    }
}

void TSTATSTeacher::AppendMMTable(TMemTable &Table) const {
  const int r = Table.AppendRow();
  Table.SetCell(r, u"Teacher"_s, Teacher->Name());
  for (int q = 0; q < 4; ++q) {
    const QString c = stats_support::KindField(q);
    const TQAbout &k = QArray[static_cast<size_t>(q)];
    // Listed in the order of KSumSuffixes, since the loop below pairs the two by index.
    const float sums[5] = {k.APArray[0], k.APArray[1], k.GH12Array[0], k.GH12Array[1], k.同嫌};
    Table.SetCell(r, c + u"Total"_s, stats_support::CountText(k.Total));
    for (int i = 0; i < 5; ++i) Table.SetCell(r, c + KSumSuffixes[i], stats_support::CountText(sums[i]));
    for (size_t h = 0; h < k.HArray.size(); ++h)
      Table.SetCell(r, c + u"H"_s + QString::number(h), stats_support::CountText(k.HArray[h]));
  }
}

}  // namespace ui教师各时课数分布

Tfm教师各时课数分布 *Tfm教师各时课数分布::FCurrent = nullptr;

Tfm教师各时课数分布::Tfm教师各时课数分布(QWidget *Owner) : QDialog(Owner) {
  using ui教师各时课数分布::KSumSuffixes;
  FCurrent = this;
  const TCalen &cal = CurrentCalen(u"Tfm教师各时课数分布.Create"_s);
  FN = cal.NUM_H();
  static const char16_t *const sumTitles[5] = {u"上午", u"下午", u"好节次", u"最好节次", u"同嫌节次"};
  std::vector<TMemField> fields{{u"Teacher"_s, u"教师"_s, 80}};
  for (int q = 0; q < 4; ++q) {
    const QString c = stats_support::KindField(q);
    fields.push_back({c + u"Total"_s, u"总课数"_s, 60});
    for (int i = 0; i < 5; ++i) fields.push_back({c + KSumSuffixes[i], QString::fromUtf16(sumTitles[i]), 60});
    for (int h = 0; h < FN; ++h) {
      // Taken before the push, the size is the index the period's field is about to get: one name,
      // one total and five sums come first, so period h lands in column 7 + h. Only the first kind
      // is recorded, as its fields are the ones whose index equals the visible column.
      if (q == 0) FHArrayColumns.push_back(static_cast<int>(fields.size()));
      fields.push_back({c + u"H"_s + QString::number(h), u"节次|"_s + cal.ArrayHours()[h]->ID(), 40});
    }
  }
  mmTable = new TMemTable(this);
  mmTable->DefineFields(fields);
  gd = new TDataGrid;
  gd->setObjectName(u"gd"_s);
  gd->SetTable(mmTable);
  btnKinds = stats_support::NewKindButtons(this, [this](int q) { BindKind(q); });
  btnClose = NewButton(this, u"关闭"_s, u"btnClose"_s);
  connect(btnClose, &QPushButton::clicked, this, &QDialog::accept);
  stats_support::LayOutKindCountsDialog(*this, u"教师各时课数分布"_s, btnKinds, gd, btnClose);

  gd->setUpdatesEnabled(false);
  for (TTeacher *t : GInst->FTeachers) ui教师各时课数分布::TSTATSTeacher(t).AppendMMTable(*mmTable);
  if (!mmTable->IsEmpty()) gd->SetCurrentRow(0);
  gd->setUpdatesEnabled(true);
  BindKind(0);
}

Tfm教师各时课数分布::~Tfm教师各时课数分布() {
  // The pointer is left alone when another window has since put itself there.
  if (FCurrent == this) FCurrent = nullptr;
}

// Translates a visible column into a field of the current kind. Columns 2 to 6 map to suffixes 0
// to 4, and the periods follow, so column 9 under 正 is 正H2.
QString Tfm教师各时课数分布::ColumnField(int Column) const {
  const QString c = stats_support::KindField(FKind);
  if (Column == 0) return u"Teacher"_s;
  if (Column == 1) return c + u"Total"_s;
  if (Column < 7) return c + ui教师各时课数分布::KSumSuffixes[Column - 2];
  return c + u"H"_s + QString::number(Column - 7);
}

void Tfm教师各时课数分布::BindKind(int q) {
  FKind = q;
  QStringList shown;
  // Seven columns precede the periods: the name, the total and the five sums.
  for (int col = 0; col < FN + 7; ++col) shown << ColumnField(col);
  stats_support::ShowOnlyFields(*gd, *mmTable, shown);
}

void ShowTeacherPeriodCounts(QWidget *Owner) {
  Tfm教师各时课数分布 form(Owner);
  form.exec();
}
