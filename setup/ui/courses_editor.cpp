/*
 * Keeps a table with one row per subject and a popup menu per column, and turns each menu choice
 * into a change of the current subject. A handler takes CurrentItem(), returns when there is none,
 * calls the subject's MNT_ methods and then rewrites the cell or row that shows the result. Menu
 * items that depend on the subject are made afresh whenever their menu is about to show. Renaming
 * or deleting a subject also reaches other rows, because their excluded-predecessor cells show
 * subject names.
 */
#include "setup/ui/courses_editor.h"

#include <QAction>
#include <QMenu>
#include <algorithm>
#include <set>

#include "common/enum_helpers.h"
#include "common/name_checks.h"
#include "common/notifier.h"
#include "common/text_utils.h"
#include "engine/rules/rules_course.h"
#include "model/course.h"
#include "model/coursub.h"
#include "model/inst.h"
#include "setup/ui/small_dialogs.h"
#include "shell/data_grid.h"
#include "workspace/pickers.h"

using namespace Qt::StringLiterals;

namespace courses_editor {
namespace {

// A field name ties a column's definition to the calls that write or read its cells, so both must
// use the same text. These four are shared as constants; others, such as LPE, are spelled out at
// each use.
const QString KName = u"Name_"_s;
const QString KExcluded = u"前节排斥科目s"_s;
const QString KClassLimit = u"RG单时班数上限"_s;
const QString KImportance = u"Importance"_s;

// Display width of a field the table gives in characters, kept within reason and wide
// enough for its title.
int CharsWide(const QWidget *w, int chars, const QString &title) {
  const QFontMetrics fm = w->fontMetrics();
  // The clamp keeps a wide field from taking over the table: 50 characters count as 12, so at an
  // average width of 8 pixels the result is 12 * 8 + 12 = 108.
  const int forText = std::clamp(chars, 2, 12) * fm.averageCharWidth() + 12;
  // Only the part after the last | is measured, so for 课程特性|文 the title needs room for 文 alone.
  return std::max(forText, fm.horizontalAdvance(title.section(u'|', -1)) + 16);
}

QString Quoted(const QString &s) { return u"\""_s + s + u"\""_s; }

}  // namespace
}  // namespace courses_editor

TFMCourses::TFMCourses(QWidget *Owner)
    : TEntityEditor<TCourse>(Owner, u"科目设置"_s, u"请输入科目名称"_s, courses_editor::KName, false, true) {
  // The menus come before the columns because each column is given its menu pointer, which is
  // still null until BuildMenus has run.
  BuildMenus();
  auto col = [this](const QString &name, const QString &title, int chars, QMenu *menu) {
    return TColumn{TMemField{name, title, courses_editor::CharsWide(this, chars, title), false, QString()}, menu};
  };
  std::vector<TColumn> cols = {
      col(courses_editor::KName, u"名称[-分型]"_s, 50, pmName),
      col(u"HLC"_s, u"突显"_s, 20, pm突显),
      col(u"KJM"_s, u"快捷码"_s, 10, pmKJM),
      col(courses_editor::KImportance, u"优先级"_s, 100, pmImportance),
      col(u"SimplestName"_s, u"简称"_s, 4, pm简称),
      col(u"LPE"_s, u"主副科"_s, 20, pmLPE),
      col(u"GH1"_s, u"好节次"_s, 20, pmGH12),
      col(u"GH2"_s, u"最好节次"_s, 20, pmGH12),
  };
  // Each characteristic's column is named by the character ToCHCHAR gives, and SetKex parses that
  // character back from the clicked field. The four columns can therefore share pmKex.
  for (TKex k : {TKex::文, TKex::理, TKex::体, TKex::趣}) {
    const QString c = TKexHelper::ToCHCHAR(k);
    cols.push_back(col(c, u"课程特性|"_s + c, 50, pmKex));
  }
  cols.push_back(col(courses_editor::KClassLimit, u"同时上课班数上限"_s, 6, pm单时班数上限));
  cols.push_back(col(courses_editor::KExcluded, u"前斥科目"_s, 30, pm前斥科目));
  DefineFields(cols);
  gd->SetRuleColumns({courses_editor::KClassLimit, courses_editor::KExcluded});
  resize(1100, 600);
  // FillRow writes cells by field name, so the fields have to be defined before the rows are
  // loaded.
  LoadRows(ListedItems());
  UpdateListButtons();
}

// Makes the menus and their fixed items. Where a menu also has items for the current subject, the
// fixed part ends in a separator: the popup handler clears what follows it and adds the new items
// there, so a fixed item added after the separator would be lost at the first popup.
void TFMCourses::BuildMenus() {
  pmName = NewNameMenu(u"pmName"_s);
  AddItem(pmName, u"添加分型课程"_s, [this] { AddSubdivision(); });
  pmName->addSeparator();
  connect(pmName, &QMenu::aboutToShow, this, [this] { pmNamePopup(); });

  pm突显 = NewHighlightMenu(u"pm突显"_s);
  connect(pm突显, &QMenu::aboutToShow, this, [this] { pm突显Popup(); });

  pmKJM = NewQuickCodeMenu(u"pmKJM"_s, u"设置快捷码"_s);

  pmImportance = NewMenu(u"pmImportance"_s);
  // Position -1 makes Targets return all subdivisions, so the fixed items set the whole subject.
  // The submenus added on popup pass a position from 0 upwards instead.
  for (const auto &[text, kind] : {std::pair{u"低"_s, TDGKind::dgk低}, std::pair{u"中"_s, TDGKind::dgk中},
                                   std::pair{u"高"_s, TDGKind::dgk高}})
    AddItem(pmImportance, text, [this, kind] { SetImportance(-1, DGType::Create(kind)); });
  AddItem(pmImportance, u"设置.."_s, [this] { SetImportanceByDialog(-1); });
  pmImportance->addSeparator();
  connect(pmImportance, &QMenu::aboutToShow, this, [this] { pmImportancePopup(); });

  pm简称 = NewMenu(u"pm简称"_s);
  AddItem(pm简称, u"设置简称"_s, [this] { SetSimplestName(); });

  pmLPE = NewMenu(u"pmLPE"_s);
  AddItem(pmLPE, u"主科"_s, [this] { SetLPE(-1, true); });
  AddItem(pmLPE, u"副科"_s, [this] { SetLPE(-1, false); });
  pmLPE->addSeparator();
  connect(pmLPE, &QMenu::aboutToShow, this, [this] { pmLPEPopup(); });

  // One menu serves both period columns; ClickedGH finds out from the clicked field which of the
  // two rights is meant.
  pmGH12 = NewMenu(u"pmGH12"_s);
  AddItem(pmGH12, u"安排"_s, [this] { SetGH12(-1, true); });
  AddItem(pmGH12, u"不排"_s, [this] { SetGH12(-1, false); });
  pmGH12->addSeparator();
  connect(pmGH12, &QMenu::aboutToShow, this, [this] { pmGH12Popup(); });

  pmKex = NewMenu(u"pmKex"_s);
  AddItem(pmKex, u"无此特性"_s, [this] { SetKex(DGType::Create(TDGKind::dgkZero)); });
  for (const auto &[text, kind] : {std::pair{u"低"_s, TDGKind::dgk低}, std::pair{u"中"_s, TDGKind::dgk中},
                                   std::pair{u"高"_s, TDGKind::dgk高}})
    AddItem(pmKex, text, [this, kind] { SetKex(DGType::Create(kind)); });
  AddItem(pmKex, u"设置.."_s, [this] { SetKexByDialog(); });

  pm单时班数上限 = NewMenu(u"pm单时班数上限"_s);
  AddItem(pm单时班数上限, u"无所谓"_s, [this] { SetClassLimitOff(); });
  AddItem(pm单时班数上限, u"设置上限.."_s, [this] { SetClassLimit(); });
  // The two levels differ in force, as their captions tell: Y keeps the limit as far as possible,
  // R keeps it even at a cost to the whole timetable.
  AddItem(pm单时班数上限, u"同一时间上课班级数不超限(尽量)"_s, [this] { SetClassLimitLevel(EType::Y); });
  AddItem(pm单时班数上限, u"!同一时间上课班级数不超限(必须，哪怕影响整体排课效果)"_s,
          [this] { SetClassLimitLevel(EType::R); });

  pm前斥科目 = NewMenu(u"pm前斥科目"_s);
  AddItem(pm前斥科目, u"添加前斥科目"_s, [this] { AddExcluded(); });
  pm前斥科目->addSeparator();
  connect(pm前斥科目, &QMenu::aboutToShow, this, [this] { pm前斥科目Popup(); });
}

// FillRow and the class-limit setters share this text, so a cell reads the same after a load and
// after an edit.
QString TFMCourses::ClassLimitText(const TCourse *Course) const {
  return Course->RG单时班数上限().ToUOS(GateRule(GRU科目单时班数上限, u"TFMCourses.ClassLimitText"_s));
}

QString TFMCourses::NameCell(TCourse *Course) const { return Course->Name_(); }

// Writes each column the constructor defines, so a new column needs its line here too. Besides
// filling the table it refreshes a row after a subdivision is added or removed.
void TFMCourses::FillRow(int Row, TCourse *Course) {
  mmTable->SetCell(Row, courses_editor::KName, Course->Name_());
  mmTable->SetCell(Row, u"SimplestName"_s, Course->SimplestName());
  mmTable->SetCell(Row, u"KJM"_s, Course->KJM());
  mmTable->SetCell(Row, courses_editor::KImportance, Course->GetUOSOfImportance());
  for (TKex k : {TKex::文, TKex::理, TKex::体, TKex::趣})
    mmTable->SetCell(Row, TKexHelper::ToCHCHAR(k), Course->KexArray_DG()[k].ToUOS());
  mmTable->SetCell(Row, u"LPE"_s, Course->GetUOS_LPE());
  mmTable->SetCell(Row, u"GH1"_s, Course->GetUOS_GH12有权(1));
  mmTable->SetCell(Row, u"GH2"_s, Course->GetUOS_GH12有权(2));
  // A subject without a highlight gets an empty cell rather than the colour it may still hold.
  mmTable->SetCell(Row, u"HLC"_s, Course->HLCChecked() ? ColorToHexRGB(Course->HLC()) : QString());
  mmTable->SetCell(Row, courses_editor::KExcluded, Course->GetUISOf前节排斥科目s());
  mmTable->SetCell(Row, courses_editor::KClassLimit, ClassLimitText(Course));
}

// ---- rename and delete: the excluded-predecessor cells of other rows follow ----

void TFMCourses::RewriteExcludedCells(const std::vector<TCourse *> &Courses) {
  // The list index serves as the row number, so table and list must agree in order and both must
  // already have dropped a deleted subject when this runs. If subjects 1 and 2 list subject 0 and
  // it is renamed, rows 1 and 2 are rewritten and row 0 is left alone.
  const std::set<TCourse *> affected(Courses.begin(), Courses.end());
  const auto &list = GInst->FCourses;
  // The whole table is in list order: row n shows subject n.
  const int n = std::min(mmTable->AllRowCount(), static_cast<int>(list.size()));
  // n is the smaller of the two counts, so neither the table nor the list is read past its end.
  for (int i = 0; i < n; ++i)
    if (affected.count(list[static_cast<size_t>(i)]))
      mmTable->SetAllRowCell(i, courses_editor::KExcluded, list[static_cast<size_t>(i)]->GetUISOf前节排斥科目s());
}

// Each subject that lists the renamed one still shows the old name in its cell, so those cells are
// rewritten before the renamed row is made current.
void TFMCourses::AfterRename(TCourse *Course, int) {
  std::vector<TCourse *> listing;
  for (TCourse *c : GInst->FCourses)
    if (c->前节排斥科目s().Contains(Course)) listing.push_back(c);
  RewriteExcludedCells(listing);
  const QString name = Course->Name_();
  // The row is found again by the new name, without using the row number handed in. If no row
  // carries the name, the current row stays as it is.
  for (int r = 0; r < mmTable->RowCount(); ++r)
    if (mmTable->Cell(r, courses_editor::KName) == name) {
      gd->SetCurrentRow(r);
      break;
    }
}

// AfterDelete is not told which subject went, so the subjects listing it are noted while it still
// exists. The subject itself is left out, since its pointer must not be used once it is deleted.
void TFMCourses::BeforeDelete(TCourse *Course) {
  FListingDeleted.clear();
  for (TCourse *c : GInst->FCourses)
    if (c != Course && c->前节排斥科目s().Contains(Course)) FListingDeleted.push_back(c);
}

void TFMCourses::AfterDelete() {
  // The list is emptied straight after use, so that no subject pointers linger until the next
  // delete.
  RewriteExcludedCells(FListingDeleted);
  FListingDeleted.clear();
}

// ---- name column: subdivisions ----

void TFMCourses::pmNamePopup() {
  // Clearing comes before the early return, so a subject without subdivisions does not show the
  // removal items of the subject looked at before.
  ClearAfterSeparator(pmName);
  TCourse *course = CurrentItem();
  if (!course || !course->GetSubdivided()) return;
  const auto &subs = course->Coursubs();
  // Each item carries a copy of the position and not a pointer to the subdivision;
  // RemoveSubdivision checks it against the list again when the item is chosen.
  for (int i = 0; i < static_cast<int>(subs.size()); ++i)
    AddItem(pmName, u"移除科目分型:"_s + subs[static_cast<size_t>(i)]->Ext(), [this, i] { RemoveSubdivision(i); });
}

void TFMCourses::AddSubdivision() {
  TCourse *course = CurrentItem();
  if (!course) return;
  QString ext;
  // The dialog is given the subject's own check, so a label is tested against this very subject
  // before MNT_SolidSubNew is called.
  auto check = [course](const QString &s, TError2 &err) { return course->MNTCheckBefore_SolidSubNew(s, err); };
  if (!ShowNameDialog(this, u"请输入科目分型标识"_s, ext, check)) return;
  course->MNT_SolidSubNew(ext);
  // The whole row is refilled because importance, standing and period rights are held per
  // subdivision, so a change in their number can show in several cells.
  FillRow(gd->CurrentRow(), course);
}

void TFMCourses::RemoveSubdivision(int Position) {
  TCourse *course = CurrentItem();
  // With three subdivisions the positions 0 to 2 pass; anything else leaves the subject unchanged.
  if (!course || Position < 0 || Position >= static_cast<int>(course->Coursubs().size())) return;
  course->MNT_SolidSubDel(course->Coursubs()[static_cast<size_t>(Position)]);
  FillRow(gd->CurrentRow(), course);
}

void TFMCourses::SetSimplestName() {
  TCourse *course = CurrentItem();
  if (!course) return;
  // A task without short names keeps none: the document would not give it back.
  if (!GInst->FCSNEnabled) {
    NotifyInfo(u"提示"_s, u"本任务未启用科目简称，课表中一律显示科目全称，不能设置简称。"_s);
    return;
  }
  // The box opens with the present short name, and accepting it unchanged returns before the model
  // is called.
  QString s = course->SimplestName();
  if (!ShowNameDialog(this, u"请输入科目简称"_s, s, [](const QString &t, TError2 &err) {
        return CheckCourseSimplestName(t, err);
      }))
    return;
  if (s == course->SimplestName()) return;
  course->MNT_SetSimplestName(s);
  mmTable->SetCell(gd->CurrentRow(), u"SimplestName"_s, course->SimplestName());
}

void TFMCourses::pm突显Popup() {
  TCourse *course = CurrentItem();
  const QList<QAction *> items = pm突显->actions();
  // The two actions are addressed by their place in the menu NewHighlightMenu made: the first is
  // for a subject without a highlight, the second for one that has it. Adding an item before them
  // would enable the wrong ones. With no current subject both are disabled.
  items[0]->setEnabled(course && !course->HLCChecked());
  items[1]->setEnabled(course && course->HLCChecked());
}

// ---- per-subdivision settings ----

std::vector<TCoursub *> TFMCourses::Targets(TCourse *Course, int Position) const {
  // With three subdivisions, -1 gives all three, 1 gives the second alone and 3 gives an empty
  // list, on which the setters do nothing. The result is a separate vector of pointers.
  const auto &subs = Course->Coursubs();
  if (Position < 0) return subs;
  if (Position >= static_cast<int>(subs.size())) return {};
  return {subs[static_cast<size_t>(Position)]};
}

namespace courses_editor {
namespace {

// One submenu per subdivision after the fixed items, each item carrying its position.
void AddSubdivisionMenus(QMenu *menu, TCourse *course, const std::function<void(QMenu *, int)> &fill) {
  // A subject that is not subdivided gets no submenus, as the fixed items already cover it.
  if (!course || !course->GetSubdivided()) return;
  const auto &subs = course->Coursubs();
  for (int i = 0; i < static_cast<int>(subs.size()); ++i)
    fill(menu->addMenu(u"针对科目分型"_s + Quoted(subs[static_cast<size_t>(i)]->Name()) + u"单独设置"_s), i);
}

}  // namespace
}  // namespace courses_editor

void TFMCourses::pmImportancePopup() {
  ClearAfterSeparator(pmImportance);
  // The actions fire after this lambda has returned, so each keeps its own copy of the position
  // and grade.
  courses_editor::AddSubdivisionMenus(pmImportance, CurrentItem(), [this](QMenu *sub, int i) {
    for (const auto &[text, kind] : {std::pair{u"高"_s, TDGKind::dgk高}, std::pair{u"中"_s, TDGKind::dgk中},
                                     std::pair{u"低"_s, TDGKind::dgk低}})
      AddItem(sub, text, [this, i, kind] { SetImportance(i, DGType::Create(kind)); });
    AddItem(sub, u"设置.."_s, [this, i] { SetImportanceByDialog(i); });
  });
}

void TFMCourses::pmGH12Popup() {
  ClearAfterSeparator(pmGH12);
  // The items carry the position but not the period kind, which SetGH12 takes from the clicked
  // field when an item is chosen.
  courses_editor::AddSubdivisionMenus(pmGH12, CurrentItem(), [this](QMenu *sub, int i) {
    AddItem(sub, u"安排"_s, [this, i] { SetGH12(i, true); });
    AddItem(sub, u"不排"_s, [this, i] { SetGH12(i, false); });
  });
}

void TFMCourses::pmLPEPopup() {
  ClearAfterSeparator(pmLPE);
  courses_editor::AddSubdivisionMenus(pmLPE, CurrentItem(), [this](QMenu *sub, int i) {
    AddItem(sub, u"主科"_s, [this, i] { SetLPE(i, true); });
    AddItem(sub, u"副科"_s, [this, i] { SetLPE(i, false); });
  });
}

// With grades low, high, high and a new grade of high, only the first subdivision goes to the
// model. Even when one position is set, the cell is rewritten with the text for the whole subject.
void TFMCourses::SetImportance(int Position, const DGType &DG) {
  TCourse *course = CurrentItem();
  if (!course) return;
  bool changed = false;
  for (TCoursub *cs : Targets(course, Position))
    if (cs->Importance().Value != DG.Value) {
      course->MNT_ImportanceChange(cs, DG);
      changed = true;
    }
  if (changed) mmTable->SetCell(gd->CurrentRow(), courses_editor::KImportance, course->GetUOSOfImportance());
}

void TFMCourses::SetImportanceByDialog(int Position) {
  TCourse *course = CurrentItem();
  if (!course) return;
  const std::vector<TCoursub *> targets = Targets(course, Position);
  // The dialog needs a starting grade, so an empty target list ends here, before front() is used.
  if (targets.empty()) return;
  // The dialog starts from the first target's grade. When the whole subject is set and its
  // subdivisions differ, the other grades are not shown, yet OK gives all of them the chosen one.
  DGType dg = targets.front()->Importance();
  if (ShowGradeDialog(this, u"设置优先级"_s, dg)) SetImportance(Position, dg);
}

// Any field other than GH2 counts as 1, so this has a meaning only for a menu opened on one of the
// two period columns.
int TFMCourses::ClickedGH() const {
  // The field names "GH1" and "GH2" carry the number in their third character.
  return MenuField() == u"GH2"_s ? 2 : 1;
}

void TFMCourses::SetGH12(int Position, bool Right) {
  TCourse *course = CurrentItem();
  if (!course) return;
  const int gh = ClickedGH();
  bool changed = false;
  for (TCoursub *cs : Targets(course, Position))
    if (cs->GH12Array_有权()[gh] != Right) {
      course->MNT_GH12Change(cs, gh, Right);
      changed = true;
    }
  // The field name is put together again from the number, so 2 rewrites the GH2 cell and leaves
  // GH1 alone.
  if (changed) mmTable->SetCell(gd->CurrentRow(), u"GH"_s + QString::number(gh), course->GetUOS_GH12有权(gh));
}

void TFMCourses::SetLPE(int Position, bool Main) {
  TCourse *course = CurrentItem();
  if (!course) return;
  bool changed = false;
  // Main is true for 主科 and false for 副科; subdivisions already at that standing are passed over.
  for (TCoursub *cs : Targets(course, Position))
    if (cs->LPE() != Main) {
      course->MNT_LPEChange(cs, Main);
      changed = true;
    }
  if (changed) mmTable->SetCell(gd->CurrentRow(), u"LPE"_s, course->GetUOS_LPE());
}

// ---- characteristics ----

void TFMCourses::SetKex(const DGType &DG) {
  TCourse *course = CurrentItem();
  TKex kex;
  // The emptiness test must come before at(0), which may not be called on an empty string. A field
  // that names no characteristic also ends here, before kex is read.
  if (!course || MenuField().isEmpty() || !TKexHelper::TryParseCHCHAR(MenuField().at(0), kex)) return;
  if (course->KexArray_DG()[kex].Value == DG.Value) return;
  course->MNT_KexDGChange(kex, DG);
  mmTable->SetCell(gd->CurrentRow(), MenuField(), course->KexArray_DG()[kex].ToUOS());
}

void TFMCourses::SetKexByDialog() {
  TCourse *course = CurrentItem();
  TKex kex;
  if (!course || MenuField().isEmpty() || !TKexHelper::TryParseCHCHAR(MenuField().at(0), kex)) return;
  // The dialog edits a copy of the grade, so cancelling changes nothing; on OK, SetKex finds the
  // characteristic again and skips a grade that is the same.
  DGType dg = course->KexArray_DG()[kex];
  if (ShowGradeDialog(this, u"设置课程特性程度"_s, dg)) SetKex(dg);
}

// ---- classes at one time ----

void TFMCourses::SetClassLimitOff() {
  TCourse *course = CurrentItem();
  // The class-limit setters rewrite the cell only when the model call returns true.
  if (course && course->MNT_单时班数上限G())
    mmTable->SetCell(gd->CurrentRow(), courses_editor::KClassLimit, ClassLimitText(course));
}

void TFMCourses::SetClassLimit() {
  TCourse *course = CurrentItem();
  if (!course) return;
  const TRuleGate &rg = course->RG单时班数上限();
  // The clamp comes before the narrowing, because 70000 cast straight to 16 bits would turn into
  // 4464 instead of 65535. A gate that is off starts the dialog at 1.
  uint16_t n = rg.Enabled() ? static_cast<uint16_t>(std::clamp(rg.NWantAsInteger(), 1, 65535)) : 1;
  if (!ShowNumberDialog(this, u"科目同时上课班数上限"_s, 1, n, 65535)) return;
  if (course->MNT_单时班数上限Set(n))
    mmTable->SetCell(gd->CurrentRow(), courses_editor::KClassLimit, ClassLimitText(course));
}

void TFMCourses::SetClassLimitLevel(EType Level) {
  TCourse *course = CurrentItem();
  if (course && course->MNT_单时班数上限YR(Level))
    mmTable->SetCell(gd->CurrentRow(), courses_editor::KClassLimit, ClassLimitText(course));
}

// ---- excluded predecessors ----

void TFMCourses::pm前斥科目Popup() {
  ClearAfterSeparator(pm前斥科目);
  TCourse *course = CurrentItem();
  if (!course) return;
  for (TCourse *other : course->前节排斥科目s().Keys()) {
    // The item keeps the subject's index, which RemoveExcluded uses to look the subject up in
    // GInst->FCourses, so Index() has to match the position in that list.
    const int index = other->Index();
    AddItem(pm前斥科目, u"移除"_s + courses_editor::Quoted(other->Name()), [this, index] { RemoveExcluded(index); });
  }
}

void TFMCourses::AddExcluded() {
  TCourse *course = CurrentItem();
  if (!course) return;
  // The subjects already excluded are handed to the picker, and the pick is still tested against
  // them below, so that none is added twice.
  const std::vector<TCBTRObj> listed = ToCBTRObjs(course->前节排斥科目s().Keys());
  TCBTRObj picked;
  if (!CBTRSelectOne(this, u"请选择前斥科目"_s, TDim::科, TFormKind::fk科统, {}, listed, picked)) return;
  TCourse *other = CBTRAs<TCourse>(picked);
  if (!other || course->前节排斥科目s().Contains(other)) return;
  course->MNT_前节排斥科目Add(other);
  mmTable->SetCell(gd->CurrentRow(), courses_editor::KExcluded, course->GetUISOf前节排斥科目s());
}

void TFMCourses::RemoveExcluded(int CourseIndex) {
  TCourse *course = CurrentItem();
  const auto &list = GInst->FCourses;
  if (!course || CourseIndex < 0 || CourseIndex >= static_cast<int>(list.size())) return;
  TCourse *other = list[static_cast<size_t>(CourseIndex)];
  // The index may be in range and yet name a subject that is not on the list, in which case
  // neither model nor cell is touched.
  if (!course->前节排斥科目s().Contains(other)) return;
  course->MNT_前节排斥科目Remove(other);
  mmTable->SetCell(gd->CurrentRow(), courses_editor::KExcluded, course->GetUISOf前节排斥科目s());
}

// exec() returns once the window is closed, and the form is destroyed with this call.
void ShowCoursesEditor(QWidget *Owner) {
  TFMCourses form(Owner);
  form.exec();
}
