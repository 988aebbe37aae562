/*
 * Edits the teaching plan of one class directly in the open task: the table has a row for each
 * subject of the class, and menus on the columns change the item behind a row. The table holds
 * only text, so RowElem finds the item again from the subject cell. A click stores the item's
 * index in FpmTaget, which menu actions read back through TargetElem; for the rule columns, -1
 * means every row. Actions run the model's check where there is one, make the change and rewrite
 * the affected cells.
 */
#include "setup/ui/ban_courses_editor.h"

#include <QComboBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QIcon>
#include <QMenu>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

#include "common/enum_helpers.h"
#include "common/notifier.h"
#include "common/numeric.h"
#include "engine/rules/rules_course.h"
#include "model/ban.h"
#include "model/calendar.h"
#include "model/course.h"
#include "model/coursub.h"
#include "model/elem.h"
#include "model/inst.h"
#include "model/res.h"
#include "model/teacher.h"
#include "setup/ui/plan_copy_dialog.h"
#include "setup/ui/plan_item_dialogs.h"
#include "shell/data_grid.h"
#include "shell/gyr_signs.h"
#include "workspace/pickers.h"

using namespace Qt::StringLiterals;

namespace ban_courses_editor {
namespace {

const QString KCoursub = u"Coursub"_s;
const QString KBansOther = u"BansOther"_s;
const QString KTeachers = u"Teachers"_s;
const QString KResNeeds = u"ResNeeds"_s;
const QString KCmxs = u"Cmxs"_s;
const QString KRG不多堂 = u"RG一天半天不多堂"_s;
const QString KRG天数 = u"RG一周安排天数"_s;
const QString KRG上限 = u"RG一天安排节数上限"_s;
const QString KRG下限 = u"RG一天安排节数下限"_s;
const QString KCourseIndex = u"CourseIndex"_s;
// The position in this list carries the run length: index 0 is the weekly count, index 1 runs of
// two periods, up to index 3 for runs of four. CountField, FillRow and the constructor's menu
// array rely on this order.
const QStringList KCountGroups = {u"一周节数"_s, u"2节连课次数"_s, u"3节连课次数"_s, u"4节连课次数"_s};

// Marks every item of a gate menu by its text with the main window's signs: "(尽量)"
// yellow, "!" and day items red.
void MarkGateItems(QMenu *Menu) {
  for (QAction *a : Menu->actions()) {
    if (a->isSeparator()) continue;
    // Only the items made by AddDayItems carry data in these menus, which is how a plain caption
    // such as "3天" is recognised. "无所谓" and "设置.." match neither test and stay without a sign.
    if (a->text().contains(u"(尽量)"_s)) a->setIcon(GYRSign(1));
    else if (a->text().startsWith(u'!') || a->data().isValid()) a->setIcon(GYRSign(2));
  }
}

int BanCoursesWeekCount() { return GInst->FCalen ? GInst->FCalen->NUM_W() : 1; }

// The current counts of a count column's item.
TWTASInt CurrentCount(const TElem *Elem, QType Q, int Run) {
  // Run 0 selects the weekly count; a value from 2 to 4 selects the number of runs of that length.
  return Run == 0 ? Elem->课节数()[Q] : Elem->NOL()[Q][Run];
}

// Kind and run length of a count column ("一周节数正": run 0; "2节连课次数补": run 2).
bool CountField(const QString &Field, QType &Q, int &Run) {
  // The length is tested first because back() needs a non-empty string. The last character names
  // the lesson kind and the rest must match a count group, so other columns give false. Q may
  // already be written when the result is false.
  if (Field.size() < 2 || !QTypeHelper::TryCHCHARTo(Field.back(), Q)) return false;
  const QString group = Field.left(Field.size() - 1);
  const int g = KCountGroups.indexOf(group);
  if (g < 0) return false;
  Run = g == 0 ? 0 : g + 1;
  return true;
}

}  // namespace
}  // namespace ban_courses_editor

using namespace ban_courses_editor;

TFMBanCourses::TFMBanCourses(QWidget *Owner, int BanIndex)
    : TFMBasicEditor(Owner, u"班级教学计划"_s, KCoursub, false, false) {
  setWindowTitle(u"教学计划"_s);
  // Panels and menus come before the columns, because the column list stores the menu pointers.
  BuildPanels();
  BuildMenus();
  // Opening: the table, the subjects to add, the classes, the class, the day items.
  std::vector<TColumn> cols;
  // This hidden column holds the course index, by which RowOfCourse finds a subject's row whatever
  // the subject cell shows.
  cols.push_back({TMemField{KCourseIndex, u"CourseIndex"_s, 0, true, {}}, nullptr});
  cols.push_back({TMemField{KCoursub, u"科目"_s, 90, false, {}}, pmCoursub});
  const QMenu *countMenus[] = {pm一周节数, pm2节连课次数, pm3节连课次数, pm4节连课次数};
  for (int g = 0; g < 4; ++g)
    for (QType q : AllQTypes) {
      const QString k = QTypeHelper::ToCHCHAR(q);
      cols.push_back({TMemField{KCountGroups[g] + k, KCountGroups[g] + u'|' + k, 34, false, {}},
                      const_cast<QMenu *>(countMenus[g])});
    }
  cols.push_back({TMemField{KBansOther, u"合班"_s, 70, false, {}}, pm合班});
  cols.push_back({TMemField{KTeachers, u"教师"_s, 70, false, {}}, pmTeachers});
  cols.push_back({TMemField{KResNeeds, u"场地"_s, 70, false, {}}, pmResNeeds});
  cols.push_back({TMemField{KCmxs, u"互斥科目"_s, 90, false, {}}, pm互斥科目});
  cols.push_back({TMemField{KRG不多堂, u"两次上课不排同半天同一天"_s, 90, false, u"点击列头批量设置"_s}, pm一天半天不多堂});
  cols.push_back({TMemField{KRG天数, u"一周安排天数"_s, 60, false, {}}, pm一周安排天数});
  cols.push_back({TMemField{KRG上限, u"一天安排节数|上限"_s, 50, false, {}}, pm一天安排节数上限});
  cols.push_back({TMemField{KRG下限, u"一天安排节数|下限"_s, 50, false, u"如果某天安排有某科，则至少安排几节"_s},
                  pm一天安排节数下限});
  DefineFields(cols);
  gd->setColumnHidden(0, true);
  gd->SetRuleColumns({KRG不多堂, KRG天数, KRG上限, KRG下限});
  gd->OnDoubleClick = [this](int row, int col) { Guard([&] { gdDblClick(row, col); }); };

  for (TCourse *c : GInst->FCourses) {
    QAction *a = AddItem(pmNew, c->Name(), [this, c] { AddCourse(c); });
    // pmNewPopup reads this index to decide whether the subject can still be added to the shown
    // class.
    a->setData(c->Index());
  }
  for (TBan *b : GInst->FBans) edBan->addItem(b->Name());
  // An index outside the classes becomes -1, which ShowBan displays as no class and an empty
  // table.
  ShowBan(BanIndex >= 0 && BanIndex < static_cast<int>(GInst->FBans.size()) ? BanIndex : -1);
  // The day items must exist before MarkGateItems runs, since the signs are set once and not on
  // each opening.
  AddDayItems();
  for (QMenu *m : {pm一天半天不多堂, pm一周安排天数, pm一天安排节数上限, pm一天安排节数下限}) MarkGateItems(m);
  // The activated signal comes from user choices only, so the setCurrentIndex call inside ShowBan
  // does not lead back here.
  connect(edBan, &QComboBox::activated, this, [this](int i) { ShowBan(i < 0 ? 0 : i); });
}

// Extends the base form's layouts in place. lbTitle must sit in a QHBoxLayout and btnNew in a
// QVBoxLayout, because the cast results are used without a test.
void TFMBanCourses::BuildPanels() {
  // Top: the shown class and the hint.
  auto *top = qobject_cast<QHBoxLayout *>(lbTitle->parentWidget()->layout());
  lbBan = new QLabel(lbTitle->parentWidget());
  lbBan->setObjectName(u"lbBan"_s);
  top->insertWidget(1, lbBan);
  top->addWidget(new QLabel(
      u"提示：窗口右上角切换各班分别进行设置，相同设置项可通过“应用到其他班级”批量快速复制。"_s,
      lbTitle->parentWidget()));
  // Right: class switching above 添加, 删除, the copy and 关闭.
  auto *right = qobject_cast<QVBoxLayout *>(btnNew->parentWidget()->layout());
  QWidget *panel = btnNew->parentWidget();
  btnLeft = new QToolButton(panel);
  btnLeft->setObjectName(u"btnLeft"_s);
  btnLeft->setArrowType(Qt::LeftArrow);
  btnLeft->setToolTip(u"Move Left"_s);
  btnRight = new QToolButton(panel);
  btnRight->setObjectName(u"btnRight"_s);
  btnRight->setArrowType(Qt::RightArrow);
  btnRight->setToolTip(u"Move Right"_s);
  auto *arrows = new QHBoxLayout;
  arrows->addWidget(btnLeft);
  arrows->addWidget(btnRight);
  right->insertLayout(0, arrows);
  edBan = new QComboBox(panel);
  edBan->setObjectName(u"edBan"_s);
  edBan->setToolTip(u"双击选择要查看的班级"_s);
  edBan->installEventFilter(this);
  right->insertWidget(1, edBan);
  btnNew->setText(u"添加"_s);
  pmNew = NewMenu(u"pmNew"_s);
  btnNew->setMenu(pmNew);
  btnUp->hide();
  btnDown->hide();
  btnCopy = new QPushButton(u"应用到其它班级"_s, panel);
  btnCopy->setObjectName(u"btnCopy"_s);
  // Push buttons in a QDialog are auto-default, so without this the Enter key could start the
  // copy.
  btnCopy->setAutoDefault(false);
  // The position is looked up after the arrows and the class box were inserted above, as those
  // shift the delete button down.
  right->insertWidget(right->indexOf(btnDel) + 1, btnCopy);
  connect(btnLeft, &QToolButton::clicked, this, [this] {
    if (FBanIndex > 0) ShowBan(FBanIndex - 1);
  });
  connect(btnRight, &QToolButton::clicked, this, [this] {
    // With no class shown the index is -1, so this button opens class 0, while the left button
    // does nothing.
    if (FBanIndex + 1 < static_cast<int>(GInst->FBans.size())) ShowBan(FBanIndex + 1);
  });
  connect(btnCopy, &QPushButton::clicked, this, [this] { Guard([this] { ShowCopy(); }); });
  connect(pmNew, &QMenu::aboutToShow, this, [this] { pmNewPopup(); });
}

void TFMBanCourses::AddCountItems(QMenu *Menu) {
  // The value -1 asks EditCount for the dialog. MenuField is read when an item is chosen, not when
  // the menu is built, so one menu serves the columns of every lesson kind in its group.
  AddItem(Menu, u"设置.."_s, [this] { EditCount(MenuField(), -1); });
  for (int v = 0; v <= 20; ++v) AddItem(Menu, QString::number(v), [this, v] { EditCount(MenuField(), v); });
}

// Menus with a fixed choice are filled here once. Those that depend on the clicked item, such as
// teachers or venues, are refilled by their popup handler just before they show.
void TFMBanCourses::BuildMenus() {
  pmCoursub = NewMenu(u"pmCoursub"_s);
  connect(pmCoursub, &QMenu::aboutToShow, this, [this] { pmCoursubPopup(); });
  pm一周节数 = NewMenu(u"pm一周节数"_s);
  pm2节连课次数 = NewMenu(u"pm2节连课次数"_s);
  pm3节连课次数 = NewMenu(u"pm3节连课次数"_s);
  pm4节连课次数 = NewMenu(u"pm4节连课次数"_s);
  for (QMenu *m : {pm一周节数, pm2节连课次数, pm3节连课次数, pm4节连课次数}) AddCountItems(m);
  pm合班 = NewMenu(u"pm合班"_s);
  AddItem(pm合班, u"设置合班"_s, [this] { SetCombined(); });
  AddItem(pm合班, u"撤销合班"_s, [this] { UndoCombined(); });
  pmTeachers = NewMenu(u"pmTeachers"_s);
  connect(pmTeachers, &QMenu::aboutToShow, this, [this] { pmTeachersPopup(); });
  pmResNeeds = NewMenu(u"pmResNeeds"_s);
  connect(pmResNeeds, &QMenu::aboutToShow, this, [this] { pmResNeedsPopup(); });
  pm互斥科目 = NewMenu(u"pm互斥科目"_s);
  connect(pm互斥科目, &QMenu::aboutToShow, this, [this] { pm互斥科目Popup(); });

  // The field and the member pointer are captured by value because the action runs long after this
  // helper has gone. The pair must match: the member is the gate changed, the field the cell
  // rewritten.
  const auto off = [this](QMenu *m, const QString &field, TRuleGate TElem::*gate) {
    AddItem(m, u"无所谓"_s, [this, field, gate] { SetGateOff(field, gate); });
  };
  pm一天半天不多堂 = NewMenu(u"pm一天半天不多堂"_s);
  off(pm一天半天不多堂, KRG不多堂, &TElem::FRG一天半天不多堂);
  struct Choice {
    QString text;
    EType level;
    QChar mode;
  };
  // EType::Y is the "as far as possible" form and EType::R the mandatory one; mode 口 keeps lessons
  // out of the same half-day and 日 out of the same day. These gates take no number, hence 0 and
  // false.
  for (const Choice &c : {Choice{u"不排同半天(尽量)"_s, EType::Y, u'口'}, Choice{u"不排同一天(尽量)"_s, EType::Y, u'日'},
                          Choice{u"!不排同半天(必须,哪怕影响整体排课效果)"_s, EType::R, u'口'},
                          Choice{u"!不排同一天(必须,哪怕影响整体排课效果)"_s, EType::R, u'日'}})
    AddItem(pm一天半天不多堂, c.text,
            [this, c] { ApplyGate(KRG不多堂, &TElem::FRG一天半天不多堂, c.level, c.mode, 0, false); });

  pm一周安排天数 = NewMenu(u"pm一周安排天数"_s);
  off(pm一周安排天数, KRG天数, &TElem::FRG一周安排天数);
  AddItem(pm一周安排天数, u"设置.."_s, [this] { SetDaysByDialog(); });
  pm一周安排天数->addSeparator();

  pm一天安排节数上限 = NewMenu(u"pm一天安排节数上限"_s);
  off(pm一天安排节数上限, KRG上限, &TElem::FRG一天安排节数上限);
  pm一天安排节数上限->addSeparator();
  // "!不超过10节" sets 10 like its neighbours.
  for (int n = 1; n <= 10; ++n)
    AddItem(pm一天安排节数上限, u"!不超过%1节"_s.arg(n),
            [this, n] { ApplyGate(KRG上限, &TElem::FRG一天安排节数上限, EType::R, u'≤', float(n), true); });
  pm一天安排节数下限 = NewMenu(u"pm一天安排节数下限"_s);
  off(pm一天安排节数下限, KRG下限, &TElem::FRG一天安排节数下限);
  pm一天安排节数下限->addSeparator();
  // Starts at 2 because the limit applies only to days that have the subject, where a minimum of 1
  // is met anyway.
  for (int n = 2; n <= 10; ++n)
    AddItem(pm一天安排节数下限, u"!不少于%1节"_s.arg(n),
            [this, n] { ApplyGate(KRG下限, &TElem::FRG一天安排节数下限, EType::R, u'≥', float(n), true); });
}

void TFMBanCourses::AddDayItems() {
  const int days = GInst->FCalen ? GInst->FCalen->NUM_D() : 0;
  // When the rule declares that its number is halved for alternating weeks, only the caption is
  // halved. The item for i = 5 then reads "2.5天" while the gate still stores 5.
  const bool halve = BanCoursesWeekCount() == 2 && GRU课素一周安排天数 && GRU课素一周安排天数->DeclareNL单双周乘除2();
  for (int i = 1; i <= std::min(days, 14); ++i) {
    const QString caption = NumberText(halve ? i / 2.0 : i) + u"天"_s;
    QAction *a = AddItem(pm一周安排天数, caption, [this, i] {
      ApplyGate(KRG天数, &TElem::FRG一周安排天数, EType::R, u'=', float(i), true);
    });
    a->setData(i);
  }
}

// Resolved from the index on each call; nullptr when no class is shown or the index is past the
// list, so callers test it before use.
TBan *TFMBanCourses::Ban() const {
  return FBanIndex >= 0 && FBanIndex < static_cast<int>(GInst->FBans.size()) ? GInst->FBans[size_t(FBanIndex)]
                                                                              : nullptr;
}

void TFMBanCourses::ShowBan(int k) {
  // Set before any row is filled, because FillRow asks Ban() for the shown class.
  FBanIndex = k;
  TBan *ban = Ban();
  lbBan->setText(ban ? ban->Name() : QString());
  edBan->setCurrentIndex(ban ? k : -1);
  // Cleared before the early return, so that showing no class also removes the former class's
  // rows.
  mmTable->Clear();
  if (!ban) return;
  std::vector<TElem *> items;
  for (const auto &[course, about] : ban->Courses_About()) items.push_back(about->Elem);
  // Puts the rows in course order, independent of the order in which the class's map yields them.
  std::stable_sort(items.begin(), items.end(),
                   [](const TElem *a, const TElem *b) { return a->Course()->Index() < b->Course()->Index(); });
  for (TElem *e : items) FillRow(mmTable->AppendRow(), e);
  if (!mmTable->IsEmpty()) gd->SetCurrentRow(0);
}

void TFMBanCourses::FillRow(int Row, TElem *Elem) {
  mmTable->SetCell(Row, KCourseIndex, QString::number(Elem->Course()->Index()));
  // "-?" marks an item whose sub-course is undecided. RowElem relies on the course name standing
  // before the first dash.
  mmTable->SetCell(Row, KCoursub, Elem->Coursub() ? Elem->GetCoursubTitle() : Elem->Course()->Name() + u"-?"_s);
  for (QType q : AllQTypes) {
    const QString k = QTypeHelper::ToCHCHAR(q);
    mmTable->SetCell(Row, KCountGroups[0] + k, Elem->CalcStringOf一周节数(q));
    // Runs of n periods sit at index n - 1 of the groups, so 2 to 4 map to 1 to 3.
    for (int n = 2; n <= 4; ++n) mmTable->SetCell(Row, KCountGroups[n - 1] + k, Elem->CalcStringOf多节连数(q, n));
  }
  mmTable->SetCell(Row, KBansOther, Elem->CalcSSOfOtherBans(Ban()));
  mmTable->SetCell(Row, KTeachers, TTeacher::ToNameSS(Elem->Teachers(), u','));
  mmTable->SetCell(Row, KResNeeds, Elem->CalcUOSOfResNeeds());
  // Find gives a pointer to the stored pointer, or nullptr when the class lacks the course, hence
  // the double indirection.
  const TBan::TCourseAbout *const *about = Ban()->Courses_About().Find(Elem->Course());
  mmTable->SetCell(Row, KCmxs, about ? (*about)->CalcUOSofCmxs() : QString());
  for (const QString &f : {KRG不多堂, KRG天数, KRG上限, KRG下限}) mmTable->SetCell(Row, f, GateText(f, Elem));
}

// A field that matches none of the three tests is taken as the lower limit, so only the four rule
// columns may be passed.
QString TFMBanCourses::GateText(const QString &Field, const TElem *Elem) const {
  const QString routine = u"TFMBanCourses.GateText"_s;
  if (Field == KRG不多堂) return Elem->FRG一天半天不多堂.ToUOS(GateRule(GRU课素一天半天不多堂, routine));
  if (Field == KRG天数) return Elem->FRG一周安排天数.ToUOS(GateRule(GRU课素一周安排天数, routine));
  if (Field == KRG上限) return Elem->FRG一天安排节数上限.ToUOS(GateRule(GRU课素一天安排节数上限, routine));
  return Elem->FRG一天安排节数下限.ToUOS(GateRule(GRU课素一天安排节数下限, routine));
}

TElem *TFMBanCourses::RowElem(int Row) const {
  TBan *ban = Ban();
  if (!ban || Row < 0 || Row >= mmTable->RowCount()) return nullptr;
  const QString text = mmTable->Cell(Row, KCoursub);
  // Cuts the cell back to the course name: "数学-?" gives "数学", and a text without a dash is used
  // whole. The item is then looked up in the shown class, so the result follows the model's
  // present state.
  const int dash = text.indexOf(u'-');
  TCourse *course = nullptr;
  if (!TCourse::FindItem(dash < 0 ? text : text.left(dash), course)) return nullptr;
  TBan::TCourseAbout *const *about = ban->Courses_About().Find(course);
  return about ? (*about)->Elem : nullptr;
}

int TFMBanCourses::RowOfCourse(const TCourse *Course) const {
  const QString idx = QString::number(Course->Index());
  for (int r = 0; r < mmTable->RowCount(); ++r)
    if (mmTable->Cell(r, KCourseIndex) == idx) return r;
  // Reached when the course has no row in the shown class; RewriteCmxs then skips it.
  return -1;
}

TElem *TFMBanCourses::TargetElem() const {
  // FpmTaget is an index into the task's items, not a table row. With -1, or an index past the
  // list, the result is nullptr and single-item actions do nothing.
  return FpmTaget >= 0 && FpmTaget < static_cast<int>(GInst->FElems.size()) ? GInst->FElems[size_t(FpmTaget)]
                                                                              : nullptr;
}

void TFMBanCourses::gdCellMouseClick(int Row, int Col, Qt::MouseButton Button) {
  if (Button != Qt::LeftButton || mmTable->IsEmpty() || Col < 0 || Col >= mmTable->FieldCount()) return;
  TElem *e = RowElem(Row);
  if (!e) return;
  // An undivided course has no subdivision to choose, so its subject cell opens no menu.
  if (mmTable->Field(Col).Name == KCoursub && !e->Course()->Subdivided()) return;
  // Stored before the base class handles the click, because the popup handlers and menu actions
  // read the target through TargetElem.
  FpmTaget = e->Index();
  TFMBasicEditor::gdCellMouseClick(Row, Col, Button);
}

void TFMBanCourses::gdTitleClick(int Col, Qt::MouseButton Button) {
  if (Button != Qt::LeftButton || mmTable->IsEmpty() || Col < 0 || Col >= mmTable->FieldCount()) return;
  if (mmTable->Field(Col).Name != KRG不多堂) return;
  // Selects the whole column: ApplyGate and SetGateOff then work through every row instead of one
  // item.
  FpmTaget = -1;
  FMenuField = KRG不多堂;
  gd->PopupAtCell(*pm一天半天不多堂, -1, Col);
}

void TFMBanCourses::gdDblClick(int Row, int Col) {
  if (Col < 0 || Col >= mmTable->FieldCount()) return;
  QType q;
  int run;
  const QString field = mmTable->Field(Col).Name;
  TElem *e = RowElem(Row);
  // Rule, teacher and other columns are filtered out by CountField, so a double click opens the
  // dialog for count cells only.
  if (!e || !CountField(field, q, run)) return;
  FpmTaget = e->Index();
  EditCount(field, -1);
}

void TFMBanCourses::btnDelClick() {
  TElem *e = RowElem(gd->CurrentRow());
  if (!e) return;
  TError2 err;
  // The row goes only after the check has passed and the item has been deleted; a refusal shows
  // its reason and leaves both in place.
  if (!TElem::MNTCheckBefore_Del(e, err)) {
    err.Dialog(QString());
    return;
  }
  TElem::MNT_Del(e);
  mmTable->DeleteRow(gd->CurrentRow());
}

bool TFMBanCourses::eventFilter(QObject *Watched, QEvent *e) {
  if (Watched == edBan && e->type() == QEvent::MouseButtonDblClick) {
    Guard([this] { edBanDblClick(); });
    // Returning true consumes the event, so the combo box does not also react to the double click.
    return true;
  }
  return QDialog::eventFilter(Watched, e);
}

void TFMBanCourses::edBanDblClick() {
  std::vector<TCBTRObj> left;
  // The shown class is handed over among the objects to leave out, in the same way as SetCombined
  // passes the classes that cannot be picked.
  if (TBan *b = Ban()) left.emplace_back(b);
  TCBTRObj chosen;
  if (CBTRSelectOne(this, u"请选择目标班级"_s, TDim::班, TFormKind::fk班个, {}, left, chosen))
    if (TBan *b = CBTRAs<TBan>(chosen)) ShowBan(b->Index());
}

// ---- adding a subject ----

void TFMBanCourses::pmNewPopup() {
  TBan *ban = Ban();
  for (QAction *a : pmNew->actions()) {
    const int i = a->data().toInt();
    // Disables subjects the class already has, and the whole list when no class is shown.
    a->setEnabled(ban && i >= 0 && i < static_cast<int>(GInst->FCourses.size()) &&
                  !ban->CheckCourse(GInst->FCourses[size_t(i)]));
  }
}

void TFMBanCourses::AddCourse(TCourse *Course) {
  TBan *ban = Ban();
  if (!ban || ban->CheckCourse(Course)) return;
  // A divided course starts with its sub-course undecided, so its row shows "-?" until one is
  // chosen. An undivided course takes its first sub-course, if it has one.
  TCoursub *sub = Course->Subdivided() || Course->Coursubs().empty() ? nullptr : Course->Coursubs().front();
  if (TError2 err; !TElem::MNTCheckBefore_单班课New(err)) return err.Dialog(QString());
  TElem *e = TElem::MNT_单班课New(ban, Course, sub);
  // The new row goes to the end; it moves to its place in course order the next time ShowBan fills
  // the table.
  const int row = mmTable->AppendRow();
  FillRow(row, e);
  gd->SetCurrentRow(row);
}

// ---- counts ----

void TFMBanCourses::EditCount(const QString &Field, int Value) {
  // A Value of 0 or more is taken as the wanted count, while -1 opens the dialog with the present
  // counts. Both ways meet in the same check and change below.
  TElem *e = TargetElem();
  QType q;
  int run;
  if (!e || !CountField(Field, q, run)) return;
  const int weeks = BanCoursesWeekCount();
  const TWTASInt now = CurrentCount(e, q, run);
  TWTASInt want;
  if (Value >= 0) {
    want = TWTASInt::Create(weeks, {Value});
  } else {
    want = now;
    if (!EditWTASInt(this, QString(), want)) return;
  }
  // The model takes differences, not totals: going from 4 to 6 passes +2, and from 4 to 3 passes
  // -1. If the difference is 0 in every week, the method returns without a check or a change.
  const TWTASInt change = want - now;
  bool none = true;
  for (int w = 0; w < change.Seprs.size(); ++w) none = none && change.Seprs[w] == 0;
  if (none) return;
  TError2 err;
  if (run == 0) {
    if (!e->MNTCheckBefore_一周课数Change(q, change, err)) return err.Dialog(QString());
    e->MNT_一周课数Change(q, change);
  } else {
    if (!e->MNTCheckBefore_非常节连数Change(q, run, change, err)) return err.Dialog(QString());
    e->MNT_非常节连数Change(q, run, change);
  }
  const int row = gd->CurrentRow();
  // Runs take single periods, so the row's other counts of the kind change too.
  FillRow(row, e);
}

// ---- gates ----

void TFMBanCourses::ApplyGate(const QString &Field, TRuleGate TElem::*Gate, EType Level, QChar Mode, float NWant,
                              bool WithNumber) {
  const auto apply = [&](TElem *e) {
    TRuleGate &g = e->*Gate;
    // Returns false when nothing would change, so the cell is not rewritten. A number that was set
    // automatically is replaced even when it equals NWant, because the choice makes it a fixed
    // one.
    if (g.Level == Level && g.Mode == Mode && (!WithNumber || (g.NWant == NWant && !g.NAuto))) return false;
    if (WithNumber) g.SetYRNWant(Level, NWant, Mode);
    else g.SetYR(Level, Mode);
    return true;
  };
  // A negative target comes from a click on the column title. Every row's item is looked up and
  // changed, and the rows whose gate changed get new text.
  if (FpmTaget < 0) {
    for (int r = 0; r < mmTable->RowCount(); ++r)
      if (TElem *e = RowElem(r); e && apply(e)) mmTable->SetCell(r, Field, GateText(Field, e));
    gd->viewport()->update();
    return;
  }
  if (TElem *e = TargetElem(); e && apply(e)) mmTable->SetCell(gd->CurrentRow(), Field, GateText(Field, e));
}

void TFMBanCourses::SetGateOff(const QString &Field, TRuleGate TElem::*Gate) {
  const auto apply = [&](TElem *e) {
    // A gate that is already off is left alone and its cell is not rewritten.
    if (!(e->*Gate).Enabled()) return false;
    (e->*Gate).SetG();
    return true;
  };
  if (FpmTaget < 0) {
    for (int r = 0; r < mmTable->RowCount(); ++r)
      if (TElem *e = RowElem(r); e && apply(e)) mmTable->SetCell(r, Field, GateText(Field, e));
    gd->viewport()->update();
    return;
  }
  if (TElem *e = TargetElem(); e && apply(e)) mmTable->SetCell(gd->CurrentRow(), Field, GateText(Field, e));
}

void TFMBanCourses::SetDaysByDialog() {
  int n = 0;
  if (!EditInt(this, QString(), 1, n, 31)) return;
  ApplyGate(KRG天数, &TElem::FRG一周安排天数, EType::R, u'=', float(n), true);
}

// ---- subdivision, teachers, venues ----

void TFMBanCourses::pmCoursubPopup() {
  // Rebuilt on each opening, because the sub-courses depend on the clicked item's course. The
  // actions keep the position p, which SetCoursub checks against the list again; -1 stands for
  // undecided.
  pmCoursub->clear();
  TElem *e = TargetElem();
  if (!e) return;
  const std::vector<TCoursub *> &subs = e->Course()->Coursubs();
  for (int p = 0; p < static_cast<int>(subs.size()); ++p)
    AddItem(pmCoursub, u"科目分型设定为\""_s + subs[size_t(p)]->Name() + u'"', [this, p] { SetCoursub(p); });
  pmCoursub->addSeparator();
  AddItem(pmCoursub, u"科目分型待定"_s, [this] { SetCoursub(-1); });
}

void TFMBanCourses::SetCoursub(int p) {
  TElem *e = TargetElem();
  if (!e) return;
  const std::vector<TCoursub *> &subs = e->Course()->Coursubs();
  TCoursub *want = p >= 0 && p < static_cast<int>(subs.size()) ? subs[size_t(p)] : nullptr;
  // Choosing the present sub-course changes nothing. Otherwise the old one is cleared before the
  // new one is set up, so a move from one sub-course to another takes two steps in the model.
  if (e->Coursub() == want) return;
  if (e->Coursub()) e->MNT_CoursubClear();
  if (want) e->MNT_CoursubSetup(want);
  mmTable->SetCell(gd->CurrentRow(), KCoursub, e->Coursub() ? e->GetCoursubTitle() : e->Course()->Name() + u"-?"_s);
}

void TFMBanCourses::pmTeachersPopup() {
  pmTeachers->clear();
  AddItem(pmTeachers, u"添加教师"_s, [this] { AddTeacher(); });
  pmTeachers->addSeparator();
  if (TElem *e = TargetElem())
    for (TTeacher *t : e->Teachers())
      AddItem(pmTeachers, u"移除"_s + t->Name(), [this, t] {
        // The action looks the item up again when it runs and goes on only if the teacher is still
        // assigned to it.
        TElem *e = TargetElem();
        if (!e || std::find(e->Teachers().begin(), e->Teachers().end(), t) == e->Teachers().end()) return;
        e->MNT_教师Remove(t);
        mmTable->SetCell(gd->CurrentRow(), KTeachers, TTeacher::ToNameSS(e->Teachers(), u','));
      });
}

void TFMBanCourses::AddTeacher() {
  TElem *e = TargetElem();
  if (!e) return;
  TCBTRObj chosen;
  // Teachers the item already has are passed as those to leave out, so that none is added twice.
  if (!CBTRSelectOne(this, u"请选择教师"_s, TDim::师, TFormKind::fk师个, {}, ToCBTRObjs(e->Teachers()), chosen)) return;
  TTeacher *t = CBTRAs<TTeacher>(chosen);
  if (!t) return;
  e->MNT_教师Add(t);
  mmTable->SetCell(gd->CurrentRow(), KTeachers, TTeacher::ToNameSS(e->Teachers(), u','));
}

void TFMBanCourses::pmResNeedsPopup() {
  pmResNeeds->clear();
  AddItem(pmResNeeds, u"添加场地"_s, [this] { AddResNeed(); });
  pmResNeeds->addSeparator();
  TElem *e = TargetElem();
  if (!e) return;
  for (const TElem::TResNeed &n : e->ResNeeds()) {
    TRes *r = n.first;
    AddItem(pmResNeeds, r->Name() + u"占用数调整"_s, [this, r] {
      TElem *e = TargetElem();
      // A need of 0 means the venue is not assigned to the item, so there is nothing to adjust.
      // Cancelling the dialog or keeping the same number also ends without a change.
      if (!e || e->ResNeedOf(r) == 0) return;
      int num = e->ResNeedOf(r);
      if (!EditElemResNeed(this, e, r, num) || num == e->ResNeedOf(r)) return;
      e->MNT_场地RPNumChange(r, num);
      mmTable->SetCell(gd->CurrentRow(), KResNeeds, e->CalcUOSOfResNeeds());
    });
  }
  pmResNeeds->addSeparator();
  for (const TElem::TResNeed &n : e->ResNeeds()) {
    TRes *r = n.first;
    AddItem(pmResNeeds, u"移除"_s + r->Name(), [this, r] {
      TElem *e = TargetElem();
      if (!e || e->ResNeedOf(r) == 0) return;
      e->MNT_场地Remove(r);
      mmTable->SetCell(gd->CurrentRow(), KResNeeds, e->CalcUOSOfResNeeds());
    });
  }
}

void TFMBanCourses::AddResNeed() {
  TElem *e = TargetElem();
  TRes *r = nullptr;
  int num = 0;
  // A venue the item already uses is not added a second time; its number is changed through the
  // adjust entry of the menu.
  if (!e || !PickElemResNeed(this, e, r, num) || !r || e->ResNeedOf(r) != 0) return;
  e->MNT_场地Add(r, num);
  mmTable->SetCell(gd->CurrentRow(), KResNeeds, e->CalcUOSOfResNeeds());
}

// ---- exclusive subjects ----

void TFMBanCourses::pm互斥科目Popup() {
  pm互斥科目->clear();
  AddItem(pm互斥科目, u"添加互斥科目.."_s, [this] { AddCmx(); });
  pm互斥科目->addSeparator();
  TElem *e = TargetElem();
  TBan *ban = Ban();
  if (!e || !ban) return;
  TBan::TCourseAbout *const *about = ban->Courses_About().Find(e->Course());
  if (!about) return;
  // Lists the exclusions stored for this subject in the shown class. The other course is copied to
  // a local first, as the action must keep its own pointer.
  for (const auto &[other, cmx] : (*about)->mxCourses) {
    TCourse *o = other;
    AddItem(pm互斥科目, u"移除互斥科目:"_s + o->Name() + (*about)->CalcUOSofCmxRG(o), [this, o] { RemoveCmx(o); });
  }
}

void TFMBanCourses::RewriteCmxs(const TCourse *Course) {
  const int row = RowOfCourse(Course);
  // Ban() is used without a test here, so callers must make sure that a class is shown.
  TBan::TCourseAbout *const *about = Ban()->Courses_About().Find(Course);
  if (row >= 0 && about) mmTable->SetCell(row, KCmxs, (*about)->CalcUOSofCmxs());
}

void TFMBanCourses::AddCmx() {
  TElem *e = TargetElem();
  TBan *ban = Ban();
  if (!e || !ban) return;
  TCmx *cmx = nullptr;
  TCourse *other = nullptr;
  if (!ShowCmxAdd(this, ban, e->Course(), cmx, other)) return;
  RewriteCmxs(e->Course());
  // The same-day and half-day pairs show on both subjects.
  if (other) RewriteCmxs(other);
}

void TFMBanCourses::RemoveCmx(TCourse *Other) {
  TElem *e = TargetElem();
  TBan *ban = Ban();
  if (!e || !ban) return;
  TBan::TCourseAbout *const *about = ban->Courses_About().Find(e->Course());
  if (!about || !(*about)->mxCourses.Contains(Other)) return;
  ban->MNT_CourseCmxRemove(e->Course(), Other);
  // An exclusion can show on both subjects, so both rows are rewritten from the model after the
  // removal.
  RewriteCmxs(e->Course());
  RewriteCmxs(Other);
}

// ---- combined items ----

void TFMBanCourses::SetCombined() {
  TElem *e = TargetElem();
  TBan *ban = Ban();
  if (!e || !ban) return;
  // An item already shared by several classes must be split first; merging starts from a
  // single-class item.
  if (e->Bans().size() > 1) {
    NotifyInfo(u"提示"_s, u"请先撤销原合班课！"_s);
    return;
  }
  std::vector<TCBTRObj> left;
  for (TBan *b : GInst->FBans) {
    TBan::TCourseAbout *const *about = b->Courses_About().Find(e->Course());
    // Leaves out the shown class, classes without the subject, those whose item is already
    // combined, and those whose sub-course differs from this item's.
    if (b == ban || !about || (*about)->Elem->Bans().size() > 1 || (*about)->Elem->Coursub() != e->Coursub())
      left.emplace_back(b);
  }
  std::vector<TCBTRObj> picked;
  if (!CBTRSelectMany(this, u"请选择要合班的班级"_s, TDim::班, TFormKind::fk班个, {}, 1, 0, left, picked)) return;
  std::vector<TElem *> items{e};
  // Find is dereferenced without a test because classes lacking the subject were put in the
  // left-out list above. The picker has to honour that list. The shown class's own item stands
  // first.
  for (TBan *b : CBTRObjsAs<TBan>(picked)) items.push_back((*b->Courses_About().Find(e->Course()))->Elem);
  TError2 err;
  if (!TElem::MNTCheckBefore_合班课New(items, err)) return err.Dialog(QString());
  TElem *merged = TElem::MNT_合班课New(items);
  mmTable->SetCell(gd->CurrentRow(), KBansOther, merged->CalcSSOfOtherBans(ban));
}

void TFMBanCourses::UndoCombined() {
  TElem *e = TargetElem();
  // An item with a single class has nothing to undo, so the choice is ignored without a message.
  if (!e || e->Bans().size() <= 1) return;
  TError2 err;
  if (!TElem::MNTCheckBefore_合班课Del(e, err)) return err.Dialog(QString());
  TElem::MNT_合班课Del(e);
  mmTable->SetCell(gd->CurrentRow(), KBansOther, QString());
}

void TFMBanCourses::ShowCopy() {
  if (TBan *ban = Ban()) ShowPlanCopyDialog(this, ban);
}

void ShowBanCoursesEditor(QWidget *Owner, int BanIndex) {
  // The form lives on the stack and exec blocks until it is closed. A task must be open, since the
  // constructor reads GInst at once.
  TFMBanCourses form(Owner, BanIndex);
  form.exec();
}
