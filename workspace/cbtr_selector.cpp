/*
 * Runs the common part of the picker dialogs: it keeps the group context, asks for the candidates,
 * lays out the controls and turns typing into a refilled list. A derived class calls BuildControls
 * before its first FillListView, since lv doesn't exist earlier. Focus events on edFilter then
 * switch FFilterHandling, and text changes count as a filter just while it is set. Filtering goes
 * through the derived class's Items and FillListView, which hold the choice.
 */
#include "workspace/cbtr_selector.h"

#include <QEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPalette>
#include <QPushButton>
#include <QVBoxLayout>

#include "common/text_utils.h"
#include "common/zo_fault.h"
#include "shell/ui_helpers.h"

using namespace Qt::StringLiterals;

namespace cbtr_selector {
namespace {

const QString KFilterPrompt = u"快捷码/名称"_s;

void Paint(QLineEdit *ed, int textColor, int baseColor) {
  QPalette p = ed->palette();
  p.setColor(QPalette::Text, TColorToQColor(textColor));
  p.setColor(QPalette::Base, TColorToQColor(baseColor));
  ed->setPalette(p);
}

}  // namespace
}  // namespace cbtr_selector

TFMCBTRSelector::TFMCBTRSelector(QWidget *Owner, const QString &Topic, TDim Dim, TFormKind FormKind,
                                 const TCBTRObj &统组)
    : QDialog(Owner), FTopic(Topic), FDim(Dim), FFormKind(FormKind) {
  // Without a caption of its own the window would carry the program's name.
  setWindowTitle(Topic);
  // A nil group leaves the vector empty, which the accessors below read as no group given.
  if (!CBTRIsNil(统组)) F统组s.push_back(统组);
}

TCourse *TFMCBTRSelector::TheCourse() const {
  TCourse *c = F统组s.empty() ? nullptr : CBTRAs<TCourse>(F统组s.front());
  if (FFormKind != TFormKind::fk科分 || !c) ZoRaise(u"TFMCBTRSelector.GetTheCourse"_s);
  return c;
}

TBanGroup *TFMCBTRSelector::TheBanGroup() const {
  if (FFormKind != TFormKind::fk班个) ZoRaise(u"TFMCBTRSelector.GetTheBanGroup"_s);
  return F统组s.empty() ? nullptr : CBTRAs<TBanGroup>(F统组s.front());
}

TTeacherGroup *TFMCBTRSelector::TheTeacherGroup() const {
  if (FFormKind != TFormKind::fk师个) ZoRaise(u"TFMCBTRSelector.GetTheTeacherGroup"_s);
  return F统组s.empty() ? nullptr : CBTRAs<TTeacherGroup>(F统组s.front());
}

std::vector<TCBTRObj> TFMCBTRSelector::Candidates(const std::vector<TCBTRObj> &排除项) const {
  // Each accessor raises for a foreign form kind, so just the matching one is called and the
  // others stay null. For fk科分 this is where a missing course surfaces.
  TCourse *course = FFormKind == TFormKind::fk科分 ? TheCourse() : nullptr;
  TBanGroup *banGroup = FFormKind == TFormKind::fk班个 ? TheBanGroup() : nullptr;
  TTeacherGroup *teacherGroup = FFormKind == TFormKind::fk师个 ? TheTeacherGroup() : nullptr;
  return CBTRCandidates(FFormKind, course, banGroup, teacherGroup, 排除项);
}

void TFMCBTRSelector::BuildControls() {
  box = new QGroupBox(this);
  box->setObjectName(u"box"_s);
  lv = new QListWidget(box);
  lv->setObjectName(u"lv"_s);
  auto *boxLayout = new QVBoxLayout(box);
  boxLayout->addWidget(lv);

  lblFilter = new QLabel(u"过滤"_s, this);
  edFilter = new QLineEdit(cbtr_selector::KFilterPrompt, this);
  edFilter->setObjectName(u"edFilter"_s);
  lblFilter->setBuddy(edFilter);
  btnOK = NewButton(this, u"确定"_s, u"btnOK"_s);
  btnOK->setDefault(true);
  btnCancel = NewButton(this, u"取消"_s, u"btnCancel"_s);

  FilterRow = new QHBoxLayout;
  FilterRow->addWidget(lblFilter);
  FilterRow->addWidget(edFilter, 1);
  auto *main = new QVBoxLayout(this);
  main->addWidget(box, 1);
  main->addLayout(FilterRow);
  main->addLayout(ButtonRow({btnOK, btnCancel}));

  cbtr_selector::Paint(edFilter, 0xC0C0C0, 0xEDF0F1);
  edFilter->installEventFilter(this);
  // The prompt is already in the edit when this is connected, so it doesn't arrive as a filter.
  connect(edFilter, &QLineEdit::textChanged, this, [this](const QString &t) { FilterChanged(t); });
  connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
}

void TFMCBTRSelector::showEvent(QShowEvent *e) {
  QDialog::showEvent(e);
  // Focus leads through eventFilter to FilterEntered, so typing filters straight away.
  edFilter->setFocus(Qt::OtherFocusReason);
}

bool TFMCBTRSelector::eventFilter(QObject *watched, QEvent *e) {
  if (watched == edFilter) {
    if (e->type() == QEvent::FocusIn) FilterEntered();
    else if (e->type() == QEvent::FocusOut) FilterLeft();
  }
  return QDialog::eventFilter(watched, e);
}

void TFMCBTRSelector::FilterEntered() {
  if (FFilterHandling) return;
  cbtr_selector::Paint(edFilter, 0x800000, 0xFFFFFF);
  // The flag is still clear here, so the textChanged raised by restoring the last filter is
  // ignored.
  edFilter->setText(FFilterStr);
  edFilter->selectAll();
  FFilterHandling = true;
}

void TFMCBTRSelector::FilterLeft() {
  if (!FFilterHandling) return;
  // Cleared before the text changes, or the prompt would itself be taken as a filter.
  FFilterHandling = false;
  cbtr_selector::Paint(edFilter, 0xC0C0C0, 0xEDF0F1);
  edFilter->setText(FFilterStr.isEmpty() ? cbtr_selector::KFilterPrompt : FFilterStr);
}

void TFMCBTRSelector::FilterChanged(const QString &text) {
  if (!FFilterHandling) return;
  const QString s = RemoveSpaces(text);
  // Blanks and case don't count as a change: after "ab", typing "A B" gives "AB", the list isn't
  // refilled and FFilterStr stays "ab".
  if (s.toUpper() == FFilterStr.toUpper()) return;
  FFilterStr = s;
  Items().DoFilter(FFilterStr);
  FillListView();
}
