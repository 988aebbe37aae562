#pragma once
// What the free/busy query and the teacher statistics windows share: the check list of
// subject subdivisions, the compact board's style, the lesson links of a teacher's
// day-period and how a single-precision count is shown.
#include <QString>
#include <QStringList>
#include <array>
#include <functional>
#include <vector>

#include "requirements/day_period_board.h"

class QDialog;
class QGroupBox;
class QPushButton;
class QToolButton;
class TDataGrid;
class TMemTable;
class QListWidget;
class QListWidgetItem;
class TCoursub;
class TParketElemWHour;
class TTeacher;

namespace stats_support {

// One check-box item per subject subdivision: subjects in the task's order, each one's
// subdivisions in order; the item carries its subdivision. The list keeps the height of
// the rows its items take, up to four.
void FillCoursubList(QListWidget &List);
TCoursub *CoursubOf(const QListWidgetItem &Item);

// The compact fixed-pitch board of the query and statistics windows: a cell per
// day-period, hover frame only, header double-click hints, headers in 宋体 of that size.
TScrbStyle CompactBoardStyle(TScrbVariant Variant, int HeaderPointSize, bool CellMenu);
// The designed panel the board's pitch is computed from.
QSize CompactBoardPanel();

// The lesson links of the teacher's cell at a working day-period over all weeks, week 0
// first; none outside working periods.
std::vector<TParketElemWHour *> TeacherLinks(const TTeacher &Teacher, int d, int h);
// The lesson kind index (正 0, 补 1, 早 2, 晚 3) of a link's day-period.
int LinkKind(const TParketElemWHour &Link);
// A count as the user reads it (3, 2.5).
QString CountText(float Count);

QGroupBox *NewGroup(const QString &Title, QWidget *Content);

// The lesson kinds' field prefixes in the order 正, 补, 早, 晚.
QString KindField(int q);
// The four kind buttons "正" … "晚" in one exclusive group, "正" down; Chosen gets the
// kind index of the button pressed.
std::array<QToolButton *, 4> NewKindButtons(QWidget *Owner, const std::function<void(int)> &Chosen);
// Shows exactly the fields of the list as columns, in the table's order.
void ShowOnlyFields(TDataGrid &Grid, const TMemTable &Table, const QStringList &Fields);
// A two-column layout of a window's title, grid group, kind buttons and close button.
void LayOutKindCountsDialog(QDialog &Dialog, const QString &Title, const std::array<QToolButton *, 4> &Kinds,
                            TDataGrid *Grid, QPushButton *Close);

}  // namespace stats_support
