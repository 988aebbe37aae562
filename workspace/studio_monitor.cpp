/*
 * Shows rule parts as a tree of coloured state discs with the offending items beneath them. The
 * constructor creates one top node per visible rule part and records it in FBriefs; RefreshAllEQs
 * later asks the report source for each record and rebuilds its child nodes. Pictures travel as an
 * index in the item data, from which the delegate picks the text colour. Records are added only in
 * the constructor, so pointers into FBriefs stay valid afterwards.
 */
#include "workspace/studio_monitor.h"

#include <QFrame>
#include <QHeaderView>
#include <QPainter>
#include <QPixmap>
#include <QStyledItemDelegate>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <array>

#include "common/eval_values.h"
#include "common/rule_base.h"
#include "common/rule_manager.h"
#include "model/inst.h"
#include "model/rule_settings.h"
#include "shell/client_globals.h"
#include "workspace/rule_reports.h"
#include "workspace/studio_form.h"

using namespace Qt::StringLiterals;

namespace studio_monitor {

constexpr int KImageRole = Qt::UserRole + 1;
// Storing the index plus one lets missing data, which toInt reads as 0, mean that the node has no
// record.
constexpr int KBriefRole = Qt::UserRole + 2;  // index into FBriefs + 1; 0 for a child

// The five state pictures: a disc per state.
QIcon StateIcon(int image) {
  // The position in this array is the image index; callers must pass 0 to 4.
  static const std::array<QColor, 5> colors = {QColor(0x2E, 0xA0, 0x43), QColor(0xE8, 0xC2, 0x1A),
                                               QColor(0xD9, 0x20, 0x20), QColor(0xFF, 0x80, 0x00),
                                               QColor(0xA0, 0xA0, 0xA0)};
  QPixmap pm(14, 14);
  pm.fill(Qt::transparent);
  QPainter p(&pm);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(colors[static_cast<size_t>(image)].darker(130));
  p.setBrush(colors[static_cast<size_t>(image)]);
  p.drawEllipse(QRectF(1.5, 1.5, 11, 11));
  return QIcon(pm);
}

// Selected nodes white, bold, 11 points; top nodes coloured by their state (red 2,
// orange 3, grey 4), red children red; 9 points.
class TMonitorDelegate : public QStyledItemDelegate {
public:
  using QStyledItemDelegate::QStyledItemDelegate;

protected:
  void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override {
    QStyledItemDelegate::initStyleOption(option, index);
    const int image = index.data(KImageRole).toInt();
    const bool top = !index.parent().isValid();
    if (option->state & QStyle::State_Selected) {
      option->font.setBold(true);
      option->font.setPointSize(11);
      option->palette.setColor(QPalette::HighlightedText, Qt::white);
      // Leaving here keeps the state colour off a selected node; its text is drawn with
      // HighlightedText.
      return;
    }
    option->font.setBold(false);
    option->font.setPointSize(9);
    QColor c;
    if (image == 2) c = Qt::red;
    else if (top && image == 3) c = QColor(0xFF, 0x80, 0x00);
    else if (top && image == 4) c = Qt::gray;
    if (c.isValid()) option->palette.setColor(QPalette::Text, c);
  }
};

}  // namespace studio_monitor

TFMStudio监察::TFMStudio监察(TStudioForm *Form)
    : QWidget(Form && Form->plReport ? static_cast<QWidget *>(Form->plReport) : Form), FForm(Form) {
  setObjectName(u"FMStudio监察"_s);
  // TStudioTab::RefreshMonitor reaches the monitor through this pointer.
  if (FForm) FForm->F监察form = this;
  auto *outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  pl = new QFrame(this);
  pl->setObjectName(u"pl"_s);
  outer->addWidget(pl);
  auto *inner = new QVBoxLayout(pl);
  inner->setContentsMargins(0, 0, 0, 0);
  tv = new QTreeWidget(pl);
  tv->setObjectName(u"tv"_s);
  tv->setHeaderHidden(true);
  tv->setRootIsDecorated(false);
  tv->setItemsExpandable(false);
  tv->setIndentation(19);
  tv->setEditTriggers(QAbstractItemView::NoEditTriggers);
  tv->setExpandsOnDoubleClick(false);
  tv->setItemDelegate(new studio_monitor::TMonitorDelegate(tv));
  // Names longer than the panel is wide are cut with "…" at its edge, never scrolled out
  // of sight; each node tells its text whole in its tool-tip.
  tv->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  tv->header()->setStretchLastSection(true);
  tv->setTextElideMode(Qt::ElideRight);
  tv->setStyleSheet(u"QTreeWidget { background: #E8F1F9; }"_s);  // $F9F1E8 as BGR
  inner->addWidget(tv);
  if (parentWidget() && parentWidget()->layout() == nullptr) {
    auto *host = new QVBoxLayout(parentWidget());
    host->setContentsMargins(0, 0, 0, 0);
    host->addWidget(this);
  } else if (parentWidget()) {
    parentWidget()->layout()->addWidget(this);
  }
  connect(tv, &QTreeWidget::itemDoubleClicked, this, [this] { RefreshAllEQs(); });

  if (GRuleManager) {
    for (int i = 0; i < GRuleManager->GetCount(); ++i) {
      TRule *rule = GRuleManager->GetItem(i);
      for (int part = 0; part < rule->PartCount(); ++part) {
        if (!rule->GetUserVisible(part)) continue;
        auto *node = new QTreeWidgetItem(tv, QStringList{rule->GetTitle(part)});
        node->setToolTip(0, rule->GetTitle(part));
        FBriefs.push_back({node, rule, part, {}});
        // The record is already in FBriefs, so size() is its index plus one, the form BriefOf
        // expects.
        node->setData(0, studio_monitor::KBriefRole, static_cast<int>(FBriefs.size()));
        FBriefNodes.push_back(node);
        bool enabled = true;
        try {
          // Without a current task this is false and the part starts as switched off.
          enabled = GInst && TRuleOfTask::Enabled(*rule, part);
        } catch (const std::exception &) {
          enabled = true;  // a task without settings for the rule: nothing switched off
        }
        SetNodeImage(node, enabled ? 0 : 4);
      }
    }
  }
}

TFMStudio监察::~TFMStudio监察() {
  // Another monitor may have registered in the form since; its entry must stay.
  if (FForm && FForm->F监察form == this) FForm->F监察form = nullptr;
}

const TFMStudio监察::TNIBrief *TFMStudio监察::BriefOf(const QTreeWidgetItem *node) const {
  const int i = node ? node->data(0, studio_monitor::KBriefRole).toInt() : 0;
  return i > 0 ? &FBriefs[static_cast<size_t>(i - 1)] : nullptr;
}

int TFMStudio监察::ImageIndexOf(const QTreeWidgetItem *node) {
  return node->data(0, studio_monitor::KImageRole).toInt();
}

// Stores the index that is shown, not the one asked for: a switched-off part shown as 0 also reads
// as 0 in ImageIndexOf.
void TFMStudio监察::SetNodeImage(QTreeWidgetItem *node, int image) {
  // Switched-off parts look like parts without violations unless the account asks to see them.
  if (image == 4 && GClientUser.未启用规则监察显示 == 0) image = 0;
  node->setData(0, studio_monitor::KImageRole, image);
  node->setIcon(0, studio_monitor::StateIcon(image));
}

// Rebuilds the children of one top node from a fresh report. Without a source or a report, the old
// children are gone already and the top picture stays as it was.
void TFMStudio监察::UpdateNode(TNIBrief &brief) {
  // Deleting a QTreeWidgetItem takes it out of its parent; the list is cleared next because its
  // pointers are dead.
  for (QTreeWidgetItem *child : brief.ChildNodes) delete child;
  brief.ChildNodes.Clear();
  TRuleReportSource *source = GetRuleReportSource();
  TEReport report;
  if (!source || !source->GetEReport(*brief.Rule, brief.PartIndex, report)) return;
  for (const TEReportItem &it : report.NaoHITEMs) {
    auto *child = new QTreeWidgetItem(brief.node, QStringList{source->HITITLE(it.Key)});
    child->setToolTip(0, child->text(0));
    const int image = it.Value == EType::R ? 2 : 1;
    child->setData(0, studio_monitor::KImageRole, image);
    child->setIcon(0, studio_monitor::StateIcon(image));
    brief.ChildNodes.Append(child);
  }
  // Brief must number the states as the pictures do, 0 to 4, since it is used as the image index
  // directly.
  SetNodeImage(brief.node, static_cast<int>(report.Brief));
  // Expanding by the user is switched off in the constructor, so the children show only through
  // this call.
  brief.node->setExpanded(true);
}

void TFMStudio监察::RefreshAllEQs() {
  // Hiding the tree spares a repaint for each node that is deleted or added.
  tv->hide();
  for (TNIBrief &b : FBriefs) UpdateNode(b);
  tv->show();
}
