/*
 * Lists teacher groups or class groups with their members, and lets the user create, refill and
 * delete the custom ones. TFMGroupsBase builds the window and sends buttons, menu items and double
 * clicks through Guard to virtual handlers, while the two derived dialogs supply the groups, the
 * names and the handlers for their own type. A row holds its group as an untyped pointer, so each
 * dialog casts it back to the type its Groups() gave out. An edit goes to the model first and to
 * the row afterwards.
 */
#include "setup/ui/group_editors.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <exception>

#include "common/notifier.h"
#include "common/zo_fault.h"
#include "model/ban.h"
#include "model/entity_room.h"
#include "model/groups.h"
#include "model/inst.h"
#include "model/teacher.h"
#include "setup/ui/small_dialogs.h"
#include "shell/ui_helpers.h"
#include "workspace/pickers.h"

using namespace Qt::StringLiterals;

namespace group_editors {
namespace {

const QString KTip = u"提示"_s;

// A new group's name: given, well formed, and used by no group, class or teacher of the
// same kind, since they share the name lookups.
bool CheckNewName(const QString &Name, bool WellFormed, bool Taken) {
  // The caller makes both tests and passes in the results. A name that fails both is reported as a
  // duplicate only.
  if (Taken) {
    NotifyInfo(KTip, u"名称不允许重复！"_s);
    return false;
  }
  if (!WellFormed) {
    NotifyInfo(KTip, u"名称“"_s + Name + u"”不符合命名规则（不可含空格或特殊符号），请重新输入！"_s);
    return false;
  }
  return true;
}

// Room for one more group, told before its name is asked for.
bool CheckRoom(TDocSection Kind) {
  TError2 err;
  if (CheckEntityRoom(Kind, 1, err)) return true;
  NotifyInfo(KTip, err.Text());
  return false;
}

// Removes the old members not chosen, then adds the chosen ones that were not members.
template <class G, class T>
void ReplaceMembers(G *Group, const std::vector<T *> &Old, const std::vector<T *> &Chosen) {
  // With old members A and B and chosen B and C, A is removed, C is added and B is never touched.
  // Old has to be a separate copy, since removing members while walking the group's own list could
  // upset the loop.
  for (T *t : Old)
    if (std::find(Chosen.begin(), Chosen.end(), t) == Chosen.end()) Group->MNT_GKCustomRemoveMember(t);
  for (T *t : Chosen)
    if (std::find(Old.begin(), Old.end(), t) == Old.end()) Group->MNT_GKCustomAddMember(t);
}

}  // namespace
}  // namespace group_editors

TFMGroupsBase::TFMGroupsBase(QWidget *Owner, const QString &Title) : QDialog(Owner) {
  setWindowTitle(Title);
  lbTitle = new QLabel(Title, this);
  lbTitle->setObjectName(u"lbTitle"_s);
  lv = new QTreeWidget(this);
  lv->setObjectName(u"lv"_s);
  lv->setRootIsDecorated(false);
  lv->setSelectionBehavior(QAbstractItemView::SelectRows);
  lv->setSelectionMode(QAbstractItemView::SingleSelection);
  lv->setEditTriggers(QAbstractItemView::NoEditTriggers);
  lv->setHeaderLabels({u"名称"_s, u"组内成员"_s});
  lv->setColumnWidth(0, 100);
  lv->setColumnWidth(1, 494);
  // Without this policy the list would not send customContextMenuRequested, and the menu connected
  // below would not open.
  lv->setContextMenuPolicy(Qt::CustomContextMenu);
  pm = new QMenu(this);
  pm->setObjectName(u"pm"_s);
  btnNew = NewButton(this, u"新建"_s, u"btnNew"_s);
  btnMembers = NewButton(this, u"组内成员.."_s, u"btnMembers"_s);
  btnDel = NewButton(this, u"删除"_s, u"btnDel"_s);
  btnExit = NewButton(this, u"关闭"_s, u"btnExit"_s);
  auto *buttons = new QVBoxLayout;
  for (QPushButton *b : {btnNew, btnMembers, btnDel}) {
    // Push buttons in a dialog are auto-default, so without this Enter could set off one of them,
    // deletion included.
    b->setAutoDefault(false);
    buttons->addWidget(b);
  }
  buttons->addStretch(1);
  btnExit->setAutoDefault(false);
  buttons->addWidget(btnExit);
  auto *body = new QHBoxLayout;
  body->addWidget(lv, 1);
  body->addLayout(buttons);
  auto *main = new QVBoxLayout(this);
  main->addWidget(lbTitle);
  main->addLayout(body, 1);
  resize(760, 420);

  // The menu item and the button for an action share one handler, wrapped in Guard because Qt does
  // not support exceptions leaving a slot.
  const auto newClick = [this] { Guard([this] { btnNewClick(); }); };
  const auto membersClick = [this] { Guard([this] { btnMembersClick(); }); };
  const auto delClick = [this] { Guard([this] { btnDelClick(); }); };
  connect(pm->addAction(u"新建"_s), &QAction::triggered, this, newClick);
  connect(pm->addAction(u"组内成员"_s), &QAction::triggered, this, membersClick);
  connect(pm->addAction(u"删除"_s), &QAction::triggered, this, delClick);
  connect(btnNew, &QPushButton::clicked, this, newClick);
  connect(btnMembers, &QPushButton::clicked, this, membersClick);
  connect(btnDel, &QPushButton::clicked, this, delClick);
  connect(btnExit, &QPushButton::clicked, this, &QDialog::accept);
  connect(lv, &QTreeWidget::itemDoubleClicked, this, membersClick);
  // For a scrolling view the signal gives the point in viewport coordinates, so it is mapped
  // through the viewport and not through the list itself, whose header would shift it.
  connect(lv, &QWidget::customContextMenuRequested, this,
          [this](const QPoint &at) { pm->popup(lv->viewport()->mapToGlobal(at)); });
}

// Derived constructors call this once the base is built. The base constructor cannot load the rows
// itself, because virtual calls made there do not reach the derived Groups() and name methods.
void TFMGroupsBase::Start() { ReloadRows(); }

QTreeWidgetItem *TFMGroupsBase::AddRow(void *Group) {
  // Giving the list as parent appends the row and makes the list its owner.
  auto *row = new QTreeWidgetItem(lv, {GroupName(Group), MemberNames(Group)});
  // The pointer travels as an integer of pointer size in column 0, and RowGroup reads it from the
  // same column and role. The row does not own the group.
  row->setData(0, Qt::UserRole, QVariant::fromValue(reinterpret_cast<quintptr>(Group)));
  return row;
}

void *TFMGroupsBase::RowGroup(QTreeWidgetItem *Row) const {
  // No current row gives null, which the handlers take as nothing selected.
  return Row ? reinterpret_cast<void *>(Row->data(0, Qt::UserRole).value<quintptr>()) : nullptr;
}

void TFMGroupsBase::ReloadRows() {
  // clear() deletes the row items, so no row pointer may be kept across a reload; the selection
  // goes with them.
  lv->clear();
  for (void *g : Groups()) AddRow(g);
}

void TFMGroupsBase::Guard(const std::function<void()> &Handler) {
  // A handler that finishes returns from inside the try, so the lines after the catches run only
  // on a fault. The rows are then reloaded, because the handler may have stopped halfway, for
  // example after some member changes but before the row's text was set.
  QString fault;
  try {
    Handler();
    return;
  } catch (const EZoFault &e) {
    fault = e.message();
  } catch (const std::exception &e) {
    fault = QString::fromUtf8(e.what());
  }
  NotifyError(u"错误"_s, u"操作失败，出现意外错误，请重新尝试！"_s + u"\r\n"_s + fault);
  ReloadRows();
}

// ---- teacher groups ----

TFMTeacherGroups::TFMTeacherGroups(QWidget *Owner) : TFMGroupsBase(Owner, u"教师组"_s) { Start(); }

std::vector<void *> TFMTeacherGroups::Groups() const {
  return std::vector<void *>(GInst->FTeacherGroups.begin(), GInst->FTeacherGroups.end());
}
QString TFMTeacherGroups::GroupName(void *Group) const { return static_cast<TTeacherGroup *>(Group)->GetName(); }
QString TFMTeacherGroups::MemberNames(void *Group) const {
  return TTeacher::ToNameSS(static_cast<TTeacherGroup *>(Group)->GetMembers(), u',');
}

void TFMTeacherGroups::btnNewClick() {
  // Nothing reaches the model until there is room, a name has been entered and the name has passed
  // its checks; each failure returns with the list unchanged.
  if (!group_editors::CheckRoom(TDocSection::TeacherGroups)) return;
  QString name;
  if (!StringFormEdit(this, u"请输入新建教师组名称"_s, name, false, QChar())) return;
  const bool taken = GInst->FNames_TeacherGroup.contains(name) || GInst->FNames_Teacher.contains(name) ||
                     GInst->FNames_TeacherX.contains(name);
  if (!group_editors::CheckNewName(name, TTeacherGroup::UISCheck_Name(name), taken)) return;
  TTeacherGroup *g = TTeacherGroup::MNT_GKCustomNew(name);
  // The new row becomes current, so its members can be edited at once.
  lv->setCurrentItem(AddRow(g));
}

void TFMTeacherGroups::btnMembersClick() {
  auto *g = static_cast<TTeacherGroup *>(RowGroup(lv->currentItem()));
  if (!g) {
    NotifyInfo(group_editors::KTip, u"请选择需要操作的教师组"_s);
    return;
  }
  // This copy stays as it was while the group is changed, and serves both the comparison and
  // ReplaceMembers.
  const std::vector<TTeacher *> old = g->GetMembers();
  // Groups that are not custom can be looked at but not edited, so they get the viewing form of
  // the picker.
  if (g->GroupKind() != TTGK::tgkCustom) {
    CBTRSelectView(this, u"教师组成员"_s, TDim::师, TFormKind::fk师个, {}, ToCBTRObjs(old));
    return;
  }
  std::vector<TCBTRObj> items = ToCBTRObjs(old);
  if (!CBTRSelectMany(this, u"教师组成员"_s, TDim::师, TFormKind::fk师个, {}, 0, 0, {}, items)) return;
  const std::vector<TTeacher *> chosen = CBTRObjsAs<TTeacher>(items);
  // An unchanged choice returns here, before any member call is made.
  if (TTeacher::CheckTwoArraySame(old, chosen)) return;
  group_editors::ReplaceMembers(g, old, chosen);
  lv->currentItem()->setText(1, MemberNames(g));
}

void TFMTeacherGroups::btnDelClick() {
  auto *g = static_cast<TTeacherGroup *>(RowGroup(lv->currentItem()));
  if (!g) {
    NotifyInfo(group_editors::KTip, u"请选择需要删除的教师组"_s);
    return;
  }
  if (g->GroupKind() != TTGK::tgkCustom) {
    NotifyInfo(group_editors::KTip, u"禁止删除系统内置教师组！"_s);
    return;
  }
  // The group goes before its row: if the model throws, the row is still there and Guard reloads
  // the list. Deleting the item also takes it out of the list.
  TTeacherGroup::MNT_GKCustomDel(g);
  delete lv->currentItem();
}

// ---- class groups ----

TFMBanGroups::TFMBanGroups(QWidget *Owner) : TFMGroupsBase(Owner, u"班级组"_s) { Start(); }

std::vector<void *> TFMBanGroups::Groups() const {
  return std::vector<void *>(GInst->FBanGroups.begin(), GInst->FBanGroups.end());
}
QString TFMBanGroups::GroupName(void *Group) const { return static_cast<TBanGroup *>(Group)->GetName(); }
QString TFMBanGroups::MemberNames(void *Group) const {
  return TBan::ToNameSS(static_cast<TBanGroup *>(Group)->GetMembers(), u',');
}

void TFMBanGroups::btnNewClick() {
  if (!group_editors::CheckRoom(TDocSection::BanGroups)) return;
  QString name;
  if (!StringFormEdit(this, u"请输入新建班级组名称"_s, name, false, QChar())) return;
  // Only the class lookups are asked, so a name used by a teacher or a teacher group does not
  // count as taken here.
  const bool taken = GInst->FNames_BanGroup.contains(name) || GInst->FNames_Ban.contains(name) ||
                     GInst->FNames_BanX.contains(name);
  if (!group_editors::CheckNewName(name, TBanGroup::UISCheck_Name(name), taken)) return;
  TBanGroup *g = TBanGroup::MNT_GKCustomNew(name);
  lv->setCurrentItem(AddRow(g));
}

void TFMBanGroups::btnMembersClick() {
  // The cast holds because the rows of this dialog come from FBanGroups or from a group just made
  // by btnNewClick.
  auto *g = static_cast<TBanGroup *>(RowGroup(lv->currentItem()));
  if (!g) {
    NotifyInfo(group_editors::KTip, u"请选择需要操作的班级组"_s);
    return;
  }
  const std::vector<TBan *> old = g->GetMembers();
  if (g->GroupKind() != TBGK::bgkCustom) {
    CBTRSelectView(this, u"班级组成员"_s, TDim::班, TFormKind::fk班个, {}, ToCBTRObjs(old));
    return;
  }
  // items goes in holding the present members and comes back holding the choice; cancelling
  // returns before the group is touched.
  std::vector<TCBTRObj> items = ToCBTRObjs(old);
  if (!CBTRSelectMany(this, u"班级组成员"_s, TDim::班, TFormKind::fk班个, {}, 0, 0, {}, items)) return;
  const std::vector<TBan *> chosen = CBTRObjsAs<TBan>(items);
  if (TBan::CheckTwoArraySame(old, chosen)) return;
  group_editors::ReplaceMembers(g, old, chosen);
  // Only the member column is rewritten, as the group's name cannot change here.
  lv->currentItem()->setText(1, MemberNames(g));
}

void TFMBanGroups::btnDelClick() {
  auto *g = static_cast<TBanGroup *>(RowGroup(lv->currentItem()));
  if (!g) {
    NotifyInfo(group_editors::KTip, u"请选择需要删除的班级组"_s);
    return;
  }
  // Built-in groups are refused before the model is asked, so only custom ones reach
  // MNT_GKCustomDel.
  if (g->GroupKind() != TBGK::bgkCustom) {
    NotifyInfo(group_editors::KTip, u"禁止删除系统内置班级组！"_s);
    return;
  }
  TBanGroup::MNT_GKCustomDel(g);
  delete lv->currentItem();
}

// The dialog's result is not used: the handlers have already applied their changes, so closing the
// window in any way keeps them.
void ShowTeacherGroupsEditor(QWidget *Owner) {
  TFMTeacherGroups form(Owner);
  form.exec();
}

void ShowBanGroupsEditor(QWidget *Owner) {
  TFMBanGroups form(Owner);
  form.exec();
}
