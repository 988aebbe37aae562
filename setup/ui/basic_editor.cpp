#include "setup/ui/basic_editor.h"

#include <QAction>
#include <QComboBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QGuiApplication>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>
#include <exception>

#include "common/notifier.h"
#include "common/text_utils.h"
#include "common/zo_fault.h"
#include "model/ban.h"
#include "model/course.h"
#include "model/inst.h"
#include "model/res.h"
#include "model/teacher.h"
#include "setup/ui/small_dialogs.h"
#include "shell/client_globals.h"
#include "shell/color_dialog.h"
#include "shell/data_grid.h"
#include "shell/ui_helpers.h"
#include "workspace/studio_hooks.h"

using namespace Qt::StringLiterals;

const QString TFMBasicEditor::KFilterHint = u"过滤:快捷码/名称"_s;

namespace basic_editor {
namespace {

const QString KQuickCodeField = u"KJM"_s;
const QString KImportanceField = u"Importance"_s;
const QString KColorField = u"HLC"_s;

void PaintEdit(QLineEdit *ed, const QColor &text, const QColor &base) {
  QPalette p = ed->palette();
  p.setColor(QPalette::Text, text);
  p.setColor(QPalette::Base, base);
  ed->setPalette(p);
}

// Blanks of any kind are no part of a filter.
QString WithoutBlanks(const QString &text) {
  QString r;
  for (QChar ch : text)
    if (!ch.isSpace()) r.append(ch);
  return r;
}

}  // namespace
}  // namespace basic_editor

// ---- TFMBasicEditor ----

TFMBasicEditor::TFMBasicEditor(QWidget *Owner, const QString &Title, const QString &NameField, bool WithGroups,
                               bool WithFilter)
    : QDialog(Owner), FNameField(NameField) {
  // Without a caption of its own the window would carry the program's name.
  setWindowTitle(Title);
  auto *titlePanel = new QWidget(this);
  titlePanel->setFixedHeight(33);
  lbTitle = new QLabel(Title, titlePanel);
  lbTitle->setObjectName(u"lbTitle"_s);
  QFont titleFont = UIFont(u"黑体"_s, 12, true);
  titleFont.setPixelSize(16);
  lbTitle->setFont(titleFont);
  auto *titleRow = new QHBoxLayout(titlePanel);
  titleRow->setContentsMargins(8, 0, 8, 0);
  titleRow->addWidget(lbTitle);
  titleRow->addStretch(1);

  mmTable = new TMemTable(this);
  gd = new TDataGrid(this);
  gd->setObjectName(u"gd"_s);
  gd->SetTable(mmTable);
  gd->SetColorColumn(basic_editor::KColorField);

  auto *buttonPanel = new QWidget(this);
  buttonPanel->setFixedWidth(130);
  auto *buttons = new QVBoxLayout(buttonPanel);
  if (WithGroups) {
    cbGroups = new QComboBox(buttonPanel);
    cbGroups->setObjectName(u"cbGroups"_s);
    cbGroups->setEditable(false);
    buttons->addWidget(cbGroups);
  }
  btnNew = NewButton(buttonPanel, u"新建"_s, u"btnNew"_s);
  btnDel = NewButton(buttonPanel, u"删除"_s, u"btnDel"_s);
  btnUp = NewButton(buttonPanel, u"上移"_s, u"btnUp"_s);
  btnDown = NewButton(buttonPanel, u"下移"_s, u"btnDown"_s);
  for (QPushButton *b : {btnNew, btnDel, btnUp, btnDown}) {
    b->setAutoDefault(false);
    buttons->addWidget(b);
  }
  if (WithFilter) {
    edFilter = new QLineEdit(buttonPanel);
    edFilter->setObjectName(u"edFilter"_s);
    edFilter->installEventFilter(this);
    buttons->addWidget(edFilter);
    ShowFilterUnfocused();
  }
  buttons->addStretch(1);
  btnClose = NewButton(buttonPanel, u"关闭"_s, u"btnClose"_s);
  btnClose->setAutoDefault(false);
  buttons->addWidget(btnClose);

  auto *body = new QHBoxLayout;
  body->addWidget(gd, 1);
  body->addWidget(buttonPanel);
  auto *main = new QVBoxLayout(this);
  main->setContentsMargins(0, 0, 0, 0);
  main->setSpacing(0);
  main->addWidget(titlePanel);
  main->addLayout(body, 1);
  resize(900, 560);

  connect(btnNew, &QPushButton::clicked, this, [this] { Guard([this] { btnNewClick(); }); });
  connect(btnDel, &QPushButton::clicked, this, [this] { Guard([this] { btnDelClick(); }); });
  connect(btnUp, &QPushButton::clicked, this, [this] { Guard([this] { btnUpClick(); }); });
  connect(btnDown, &QPushButton::clicked, this, [this] { Guard([this] { btnDownClick(); }); });
  connect(btnClose, &QPushButton::clicked, this, &QDialog::reject);
  gd->OnCellClick = [this](int row, int col, Qt::MouseButton button) { gdCellMouseClick(row, col, button); };
  gd->OnTitleClick = [this](int col, Qt::MouseButton button) { gdTitleClick(col, button); };
}

void TFMBasicEditor::DefineFields(const std::vector<TColumn> &Columns) {
  std::vector<TMemField> fields;
  FMenus.clear();
  for (const TColumn &c : Columns) {
    fields.push_back(c.Field);
    if (c.Menu) FMenus[c.Field.Name] = c.Menu;
  }
  mmTable->DefineFields(fields);
  gd->SetTable(mmTable);
}

void TFMBasicEditor::setVisible(bool Visible) {
  if (Visible && !FWidthFitted) {
    FWidthFitted = true;
    layout()->activate();
    const int chrome = width() - gd->width();
    const QScreen *s = screen() ? screen() : QGuiApplication::primaryScreen();
    const int most = s ? s->availableGeometry().width() * 9 / 10 : width();
    resize(std::clamp(gd->NeededWidth() + chrome, width(), std::max(width(), most)), height());
  }
  QDialog::setVisible(Visible);
}

QMenu *TFMBasicEditor::ColumnMenu(const QString &Field) const {
  const auto it = FMenus.find(Field);
  return it == FMenus.end() ? nullptr : it->second;
}

QMenu *TFMBasicEditor::NewMenu(const QString &Name) {
  auto *m = new QMenu(this);
  m->setObjectName(Name);
  return m;
}

QAction *TFMBasicEditor::AddItem(QMenu *Menu, const QString &Text, std::function<void()> Handler) {
  QAction *a = Menu->addAction(Text);
  connect(a, &QAction::triggered, this, [this, h = std::move(Handler)] { Guard(h); });
  return a;
}

void TFMBasicEditor::ClearAfterSeparator(QMenu *Menu) {
  const QList<QAction *> items = Menu->actions();
  bool after = false;
  for (QAction *a : items) {
    if (after) {
      Menu->removeAction(a);
      // A submenu owns its own action.
      if (QMenu *sub = a->menu()) sub->deleteLater();
      else a->deleteLater();
    } else if (a->isSeparator()) {
      after = true;
    }
  }
}

bool TFMBasicEditor::RowsInListOrder() const { return !mmTable->Filtered() && AllItemsListed(); }

void TFMBasicEditor::UpdateListButtons() {
  const bool inOrder = RowsInListOrder();
  btnNew->setEnabled(inOrder);
  btnUp->setEnabled(inOrder);
  btnDown->setEnabled(inOrder);
}

void TFMBasicEditor::ClearFilter() {
  FFilterStr.clear();
  mmTable->SetFilter(QString(), {});
  if (edFilter) {
    if (edFilter->hasFocus()) edFilter->clear();
    else ShowFilterUnfocused();
  }
}

void TFMBasicEditor::gdCellMouseClick(int Row, int Col, Qt::MouseButton Button) {
  if (Button != Qt::LeftButton || mmTable->IsEmpty() || Col < 0 || Col >= mmTable->FieldCount()) return;
  const QString field = mmTable->Field(Col).Name;
  QMenu *menu = ColumnMenu(field);
  if (!menu) return;
  FMenuField = field;
  gd->PopupAtCell(*menu, Row, Col);
}

void TFMBasicEditor::Guard(const std::function<void()> &Handler) {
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

bool TFMBasicEditor::eventFilter(QObject *Watched, QEvent *e) {
  if (Watched == edFilter) {
    if (e->type() == QEvent::FocusIn) edFilterEnter();
    else if (e->type() == QEvent::FocusOut) edFilterExit();
  }
  return QDialog::eventFilter(Watched, e);
}

void TFMBasicEditor::ShowFilterUnfocused() {
  basic_editor::PaintEdit(edFilter, QColor(0xC0, 0xC0, 0xC0), QColor(0xF1, 0xF0, 0xED));
  edFilter->setText(FFilterStr.isEmpty() ? KFilterHint : FFilterStr);
}

void TFMBasicEditor::edFilterEnter() {
  if (FFilterAttached) return;
  basic_editor::PaintEdit(edFilter, QColor(0, 0, 0x80), Qt::white);
  edFilter->setText(FFilterStr);
  connect(edFilter, &QLineEdit::textChanged, this, [this](const QString &t) { edFilterChange(t); });
  FFilterAttached = true;
}

void TFMBasicEditor::edFilterExit() {
  if (!FFilterAttached) return;
  disconnect(edFilter, &QLineEdit::textChanged, this, nullptr);
  FFilterAttached = false;
  ShowFilterUnfocused();
}

void TFMBasicEditor::edFilterChange(const QString &Text) {
  const QString s = basic_editor::WithoutBlanks(Text);
  if (s == FFilterStr) return;
  FFilterStr = s;
  mmTable->SetFilter(FFilterStr.toUpper(), {basic_editor::KQuickCodeField, FNameField});
  gd->SetCurrentRow(mmTable->IsEmpty() ? -1 : 0);
  UpdateListButtons();
}

// ---- what each entity class gives the frame ----

namespace basic_editor {
namespace {

template <class T>
struct TEditorKind;

template <>
struct TEditorKind<TCourse> {
  static const std::vector<TCourse *> &List() { return GInst->FCourses; }
  // The name cell holds the subdivisions after the first "-".
  static TCourse *ByRowName(const QString &cell) {
    return GInst->FNames_Course.value(cell.section(u'-', 0, 0), nullptr);
  }
  // What the book makes of a name decides the groups a new subject adds. The book is
  // looked up before the name is asked for, so that no fault arises inside the dialog.
  static TFuncCheckStr NewCheck() {
    const TUcBook &book = Book();
    return [&book](const QString &s, TError2 &err) { return TCourse::MNTCheckBefore_NewFromBook(s, book, err); };
  }
  static TCourse *New(const QString &s) { return TCourse::MNT_New(s, Book()); }
  static const TUcBook &Book() { return GInst->UcBook(GClientUser.SchoolKindAbouts); }
  static bool CheckDel(TCourse *c, TError2 &err) { return TCourse::MNTCheckBefore_Del(c, err); }
  static void Del(TCourse *c) {
    StudioDoBefore_CourseDel(c);
    TCourse::MNT_Del(c);
  }
};

template <>
struct TEditorKind<TBan> {
  static const std::vector<TBan *> &List() { return GInst->FBans; }
  static TBan *ByRowName(const QString &cell) { return GInst->FNames_Ban.value(cell, nullptr); }
  static TFuncCheckStr NewCheck() { return &TBan::MNTCheckBefore_New; }
  static TBan *New(const QString &s) { return TBan::MNT_New(s); }
  static bool CheckDel(TBan *b, TError2 &err) { return TBan::MNTCheckBefore_Del(b, err); }
  static void Del(TBan *b) {
    StudioDoBefore_BanDel(b);
    TBan::MNT_Del(b);
  }
};

template <>
struct TEditorKind<TTeacher> {
  static const std::vector<TTeacher *> &List() { return GInst->FTeachers; }
  static TTeacher *ByRowName(const QString &cell) { return GInst->FNames_Teacher.value(cell, nullptr); }
  static TFuncCheckStr NewCheck() { return &TTeacher::MNTCheckBefore_New; }
  static TTeacher *New(const QString &s) { return TTeacher::MNT_New(s); }
  static bool CheckDel(TTeacher *t, TError2 &err) { return TTeacher::MNTCheckBefore_Del(t, err); }
  static void Del(TTeacher *t) {
    StudioDoBefore_TeacherDel(t);
    TTeacher::MNT_Del(t);
  }
};

template <>
struct TEditorKind<TRes> {
  static const std::vector<TRes *> &List() { return GInst->FReses; }
  static TRes *ByRowName(const QString &cell) { return GInst->FNames_Res.value(cell, nullptr); }
  static TFuncCheckStr NewCheck() { return &TRes::MNTCheckBefore_New; }
  static TRes *New(const QString &s) { return TRes::MNT_New(s); }
  static bool CheckDel(TRes *r, TError2 &err) { return TRes::MNTCheckBefore_Del(r, err); }
  static void Del(TRes *r) {
    StudioDoBefore_ResDel(r);
    TRes::MNT_Del(r);
  }
};

}  // namespace
}  // namespace basic_editor

// ---- TEntityEditor ----

template <class T>
TEntityEditor<T>::TEntityEditor(QWidget *Owner, const QString &Title, const QString &NameTitle,
                                const QString &NameField, bool WithGroups, bool WithFilter)
    : TFMBasicEditor(Owner, Title, NameField, WithGroups, WithFilter), FNameTitle(NameTitle) {}

template <class T>
T *TEntityEditor<T>::CurrentItem() const {
  using Kind = basic_editor::TEditorKind<T>;
  const int row = gd->CurrentRow();
  if (mmTable->IsEmpty() || row < 0 || !GInst) return nullptr;
  if (!RowsInListOrder()) return Kind::ByRowName(mmTable->Cell(row, FNameField));
  const auto &list = Kind::List();
  return row < static_cast<int>(list.size()) ? list[static_cast<size_t>(row)] : nullptr;
}

template <class T>
std::vector<T *> TEntityEditor<T>::ListedItems() const {
  return basic_editor::TEditorKind<T>::List();
}

template <class T>
QString TEntityEditor<T>::NameCell(T *Item) const {
  return Item->Name();
}

template <class T>
void TEntityEditor<T>::LoadRows(const std::vector<T *> &Items) {
  gd->setUpdatesEnabled(false);
  mmTable->Clear();
  for (T *item : Items) FillRow(mmTable->AppendRow(), item);
  gd->SetCurrentRow(mmTable->IsEmpty() ? -1 : 0);
  gd->setUpdatesEnabled(true);
}

template <class T>
void TEntityEditor<T>::ReloadRows() {
  const int row = gd->CurrentRow();
  LoadRows(ListedItems());
  mmTable->Refilter();
  if (!mmTable->IsEmpty()) gd->SetCurrentRow(std::clamp(row, 0, mmTable->RowCount() - 1));
  UpdateListButtons();
}

template <class T>
void TEntityEditor<T>::btnNewClick() {
  using Kind = basic_editor::TEditorKind<T>;
  if (!RowsInListOrder()) return;
  QString name;
  if (!ShowNameDialog(this, FNameTitle, name, Kind::NewCheck())) return;
  T *item = Kind::New(name);
  const int row = mmTable->AppendRow();
  FillRow(row, item);
  gd->SetCurrentRow(row);
}

template <class T>
void TEntityEditor<T>::btnDelClick() {
  using Kind = basic_editor::TEditorKind<T>;
  T *item = CurrentItem();
  if (!item) return;
  TError2 err;
  if (!Kind::CheckDel(item, err)) {
    err.Dialog(QString());
    return;
  }
  const int row = gd->CurrentRow();
  BeforeDelete(item);
  Kind::Del(item);
  mmTable->DeleteRow(row);
  gd->SetCurrentRow(mmTable->IsEmpty() ? -1 : std::min(row, mmTable->RowCount() - 1));
  AfterDelete();
}

template <class T>
void TEntityEditor<T>::btnUpClick() {
  T *item = CurrentItem();
  if (!item || !RowsInListOrder() || item->Index() <= 0) return;
  const int row = gd->CurrentRow();
  item->MNT_MoveForward();
  mmTable->SwapRows(row, row - 1);
  gd->SetCurrentRow(row - 1);
}

template <class T>
void TEntityEditor<T>::btnDownClick() {
  T *item = CurrentItem();
  if (!item || !RowsInListOrder()) return;
  const int index = item->Index();
  if (index < 0 || index >= static_cast<int>(basic_editor::TEditorKind<T>::List().size()) - 1) return;
  const int row = gd->CurrentRow();
  item->MNT_MoveBackward();
  mmTable->SwapRows(row, row + 1);
  gd->SetCurrentRow(row + 1);
}

template <class T>
QMenu *TEntityEditor<T>::NewNameMenu(const QString &Name) {
  QMenu *m = NewMenu(Name);
  AddItem(m, u"重命名"_s, [this] { Rename(); });
  return m;
}

template <class T>
QMenu *TEntityEditor<T>::NewHighlightMenu(const QString &Name) {
  QMenu *m = NewMenu(Name);
  AddItem(m, u"设置突出显示"_s, [this] { SetHighlight(); });
  AddItem(m, u"取消"_s, [this] { ClearHighlight(); });
  return m;
}

template <class T>
QMenu *TEntityEditor<T>::NewQuickCodeMenu(const QString &Name, const QString &Caption) {
  QMenu *m = NewMenu(Name);
  AddItem(m, Caption, [this] { SetQuickCode(); });
  return m;
}

template <class T>
void TEntityEditor<T>::Rename() {
  T *item = CurrentItem();
  if (!item) return;
  QString name = item->Name();
  const bool ok = ShowNameDialog(this, FNameTitle, name,
                                 [item](const QString &s, TError2 &err) { return item->MNTCheckBefore_Rename(s, err); });
  if (!ok || name == item->Name()) return;
  item->MNT_ReName(name);
  const int row = gd->CurrentRow();
  mmTable->SetCell(row, FNameField, NameCell(item));
  if (item->KJMAuto()) mmTable->SetCell(row, basic_editor::KQuickCodeField, TextToKJM(name));
  AfterRename(item, row);
}

template <class T>
void TEntityEditor<T>::SetQuickCode() {
  T *item = CurrentItem();
  if (!item) return;
  QString code = item->KJM();
  bool automatic = item->KJMAuto();
  if (!ShowQuickCodeDialog(this, item->Name(), code, automatic)) return;
  if (code == item->KJM() && automatic == item->KJMAuto()) return;
  item->MNT_ReKJMSpecified(automatic ? QString() : code);
  // The code in force: an empty code typed without "自动" is the automatic one.
  mmTable->SetCell(gd->CurrentRow(), basic_editor::KQuickCodeField, item->KJM());
}

template <class T>
void TEntityEditor<T>::SetHighlight() {
  T *item = CurrentItem();
  // The model takes a colour only from an item without one.
  if (!item || item->HLCChecked()) return;
  QColor chosen;
  if (!PickColor(this, chosen)) return;
  const int color = QColorToTColor(chosen);
  if (color == 0) {
    NotifyInfo(u"提示"_s, u"请选择其它颜色!"_s);
    return;
  }
  item->HLCInstall(color);
  mmTable->SetCell(gd->CurrentRow(), basic_editor::KColorField, ColorToHexRGB(color));
}

template <class T>
void TEntityEditor<T>::ClearHighlight() {
  T *item = CurrentItem();
  if (!item || !item->HLCChecked()) return;
  item->HLCClear();
  mmTable->SetCell(gd->CurrentRow(), basic_editor::KColorField, QString());
}

template <class T>
void TEntityEditor<T>::AddImportanceItems(QMenu *Menu) {
  if constexpr (!std::is_same_v<T, TCourse>) {
    for (const auto &[text, kind] : {std::pair{u"低"_s, TDGKind::dgk低}, std::pair{u"中"_s, TDGKind::dgk中},
                                     std::pair{u"高"_s, TDGKind::dgk高}})
      AddItem(Menu, text, [this, kind] { ApplyImportance(DGType::Create(kind)); });
    AddItem(Menu, u"设置.."_s, [this] {
      T *item = CurrentItem();
      if (!item) return;
      DGType dg = item->Importance();
      if (ShowGradeDialog(this, u"设置优先级"_s, dg)) ApplyImportance(dg);
    });
    Menu->addSeparator();
  }
}

template <class T>
void TEntityEditor<T>::ApplyImportance(const DGType &DG) {
  if constexpr (!std::is_same_v<T, TCourse>) {
    T *item = CurrentItem();
    if (!item || DG.Value == item->Importance().Value) return;
    item->MNT_ImportanceChange(DG);
    mmTable->SetCell(gd->CurrentRow(), basic_editor::KImportanceField, item->Importance().ToUOS());
  }
}

template class TEntityEditor<TCourse>;
template class TEntityEditor<TBan>;
template class TEntityEditor<TTeacher>;
template class TEntityEditor<TRes>;
