/*
 * Builds a scrolling list with one row per rule part and writes each change straight to the
 * current task. A row reads its state through TRuleOfTask and changes it through the MNT_ calls of
 * GInst; after a button changes the factor, the row reads it again for display. The factor field
 * has two forms: a labelled text while idle and a bare number while it has the focus, parsed when
 * the focus leaves. GRuleManager and GInst must both exist before the dialog is built.
 */
#include "requirements/rules_dialog.h"

#include <QCheckBox>
#include <QEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

#include "common/notifier.h"
#include "common/rule_manager.h"
#include "model/inst.h"
#include "model/rule_settings.h"
#include "requirements/progress_line.h"

using namespace Qt::StringLiterals;

namespace rules_dialog {
const QString kCaption = u"提示"_s;

QString BoundsText() {
  return u"强度倍数须在%1与%2之间。"_s.arg(RuleScalingNumber(kRuleScalingMin), RuleScalingNumber(kRuleScalingMax));
}

// The typed factor, read in the user's decimal format or with "." whatever the locale.
bool ParseScaling(const QString &text, double &value) {
  const QString t = text.trimmed();
  bool ok = false;
  // The locale's reading wins if it succeeds. Where the comma is the decimal sign, "0,5" is
  // understood at this first attempt; the C locale is tried only after a failure.
  value = QLocale().toDouble(t, &ok);
  if (!ok) value = QLocale::c().toDouble(t, &ok);
  return ok;
}
}  // namespace rules_dialog

QString RuleScalingNumber(float Scaling) { return QString::number(double(Scaling), 'g', 15); }

namespace rules_dialog {
// A push button as wide as its text needs, not the style's usual least width: a row
// holds three of them beside the title.
void FitButtonToText(QPushButton *b) {
  b->setFixedWidth(b->fontMetrics().horizontalAdvance(b->text()) + 16);
}

// The room the check box's mark and its gap take before the text.
int CheckMarkWidth(const QCheckBox *ck) {
  return ck->style()->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, ck) +
         ck->style()->pixelMetric(QStyle::PM_CheckBoxLabelSpacing, nullptr, ck) + 2;
}
}  // namespace rules_dialog

// The row is a child of FRowsHost and inserts itself into FRowsLayout, so the owner must have
// created both before; Qt then deletes the row together with the dialog.
TfmRuleItem::TfmRuleItem(TfmRules *Owner, int PartIndex, TRule *Rule)
    : QWidget(Owner->FRowsHost), FRule(Rule), FPartIndex(PartIndex) {
  FTitle = Rule->Parted() ? Rule->GetTitle_Parted(PartIndex) : Rule->GetTitle_NoParted();
  ckRule = new QCheckBox(FTitle, this);
  btn降低 = new QPushButton(u"<降低"_s, this);
  edScaling = new QLineEdit(this);
  btn提升 = new QPushButton(u"提升>"_s, this);
  btn重置 = new QPushButton(u"重置"_s, this);
  ck自动排课时允许灵活 = new QCheckBox(u"自动排课时允许灵活优化"_s, this);
  ck手动排课时允许灵活 = new QCheckBox(u"手动排课时允许灵活调整"_s, this);
  // Wide enough for the usual factors (标准强度×0.125); a longer text tells itself in the
  // tool-tip.
  edScaling->setFixedWidth(edScaling->fontMetrics().horizontalAdvance(u"标准强度×0.0625"_s) + 12);
  for (QPushButton *b : {btn降低, btn提升, btn重置}) {
    // Without this, pressing Enter elsewhere in the dialog could trigger one of these buttons and
    // change a factor.
    b->setAutoDefault(false);
    rules_dialog::FitButtonToText(b);
  }
  // The title takes the room the buttons leave; where that is too little it shows cut
  // with "…" and tells itself whole in the tool-tip, so the row never outgrows the dialog.
  ckRule->setSizePolicy(QSizePolicy::Ignored, ckRule->sizePolicy().verticalPolicy());
  // The least width still holds the check mark and a lone "…", so a squeezed title never loses its
  // box.
  ckRule->setMinimumWidth(rules_dialog::CheckMarkWidth(ckRule) + ckRule->fontMetrics().horizontalAdvance(u"…"_s));
  ckRule->installEventFilter(this);

  auto *grid = new QGridLayout(this);
  grid->setContentsMargins(4, 2, 4, 2);
  grid->setVerticalSpacing(0);
  grid->addWidget(ckRule, 0, 0);
  grid->setColumnStretch(0, 1);
  grid->addWidget(btn降低, 0, 1);
  grid->addWidget(edScaling, 0, 2);
  grid->addWidget(btn提升, 0, 3);
  grid->addWidget(btn重置, 0, 4);
  auto *flex = new QHBoxLayout;
  flex->addSpacing(20);
  flex->addWidget(ck自动排课时允许灵活);
  flex->addWidget(ck手动排课时允许灵活);
  flex->addStretch(1);
  grid->addLayout(flex, 1, 0, 1, 5);

  // Values are set before the click handlers are connected: building writes nothing.
  ckRule->setChecked(TRuleOfTask::Enabled(*Rule, PartIndex));
  ck自动排课时允许灵活->setChecked(TRuleOfTask::Get自动灵活(*Rule, PartIndex));
  ck手动排课时允许灵活->setChecked(TRuleOfTask::Get手动灵活(*Rule, PartIndex));
  ShowScaling();
  // Rules without a must level hide both flexibility boxes, and their row shrinks from 40 to 30
  // pixels.
  const bool flexible = Rule->DeclareREnabled();
  ck自动排课时允许灵活->setVisible(flexible);
  ck手动排课时允许灵活->setVisible(flexible);
  setFixedHeight(flexible ? 40 : 30);

  // The signal clicked comes from user action, not from setChecked. The comparison with the task
  // skips the write when the stored state already matches the box.
  connect(ckRule, &QCheckBox::clicked, this, [this](bool on) {
    if (on == TRuleOfTask::Enabled(*FRule, FPartIndex)) return;
    on ? GInst->MNT_RUEnable(*FRule, FPartIndex) : GInst->MNT_RUDisable(*FRule, FPartIndex);
  });
  connect(ck自动排课时允许灵活, &QCheckBox::clicked, this, [this](bool on) {
    if (on == TRuleOfTask::Get自动灵活(*FRule, FPartIndex)) return;
    on ? GInst->MNT_RU自动灵活Enable(*FRule, FPartIndex) : GInst->MNT_RU自动灵活Disable(*FRule, FPartIndex);
  });
  connect(ck手动排课时允许灵活, &QCheckBox::clicked, this, [this](bool on) {
    if (on == TRuleOfTask::Get手动灵活(*FRule, FPartIndex)) return;
    on ? GInst->MNT_RU手动灵活Enable(*FRule, FPartIndex) : GInst->MNT_RU手动灵活Disable(*FRule, FPartIndex);
  });
  connect(btn降低, &QPushButton::clicked, this, [this] { 降低Click(); });
  connect(btn提升, &QPushButton::clicked, this, [this] { 提升Click(); });
  connect(btn重置, &QPushButton::clicked, this, [this] { 重置Click(); });
  edScaling->installEventFilter(this);

  // Each new row goes above the rows built before it.
  Owner->FRowsLayout->insertWidget(0, this);
}

// Read from the task on each call; the row keeps no copy that could go stale after a write.
float TfmRuleItem::Scaling() const { return TRuleOfTask::SettingPart(*FRule, FPartIndex).Scaling; }

void TfmRuleItem::ShowScaling() {
  const float s = Scaling();
  const QString text = s == 1.0f ? u"标准强度"_s : u"标准强度×"_s + RuleScalingNumber(s);
  edScaling->setText(text);
  // The cursor goes to the start so that a text too long for the field shows its beginning. The 8
  // pixels below allow for the field's frame and inner margins.
  edScaling->setCursorPosition(0);
  const bool cut = edScaling->fontMetrics().horizontalAdvance(text) > edScaling->width() - 8;
  edScaling->setToolTip(cut ? text : QString());
}

int TfmRuleItem::TitleWidth() const {
  // Measures FTitle and not the box's own text, which FitTitle may already have cut.
  return rules_dialog::CheckMarkWidth(ckRule) + ckRule->fontMetrics().horizontalAdvance(FTitle);
}

void TfmRuleItem::FitTitle() {
  const int room = ckRule->width() - rules_dialog::CheckMarkWidth(ckRule);
  // Cutting starts from the whole FTitle each time, so a row that grows wider gets its full title
  // back. The text is set only when it differs, which avoids needless layout passes.
  const QString shown = ckRule->fontMetrics().elidedText(FTitle, Qt::ElideRight, room);
  if (ckRule->text() != shown) ckRule->setText(shown);
  ckRule->setToolTip(shown == FTitle ? QString() : FTitle);
}

void TfmRuleItem::提升Click() {
  // Tests the factor that would result, not the present one: 524288 may still double to 1048576,
  // while 600000 is refused because 1200000 lies above the bound.
  if (Scaling() * 2 > kRuleScalingMax) {
    NotifyInfo(rules_dialog::kCaption, u"已是最高强度，不能再提升。"_s + rules_dialog::BoundsText());
  } else {
    GInst->MNT_RUScalingCustom提升(*FRule, FPartIndex);
  }
  ShowScaling();
}

void TfmRuleItem::降低Click() {
  // The mirror of the upper check: 1/524288 may still be halved to 1/1048576, but from there a
  // further halving is refused.
  if (Scaling() / 2 < kRuleScalingMin) {
    NotifyInfo(rules_dialog::kCaption, u"已是最低强度，不能再降低。"_s + rules_dialog::BoundsText());
  } else {
    GInst->MNT_RUScalingCustom降低(*FRule, FPartIndex);
  }
  ShowScaling();
}

void TfmRuleItem::重置Click() {
  if (Scaling() != 1.0f) GInst->MNT_RUScalingCustom重置(*FRule, FPartIndex);
  ShowScaling();
}

// The label "标准强度×" has to give way to the bare number, because ParseScaling would reject the
// labelled text on leaving.
void TfmRuleItem::ScalingEnter() { edScaling->setText(RuleScalingNumber(Scaling())); }

void TfmRuleItem::ScalingExit() {
  const QString typed = edScaling->text();
  double v = 0;
  if (!rules_dialog::ParseScaling(typed, v)) {
    // The typed text stays, so the user can see and mend it.
    NotifyWarning(rules_dialog::kCaption, u"“%1”不是有效的数值，强度未改变。请输入大于0的数，如 2 或 0.5。"_s.arg(typed));
    return;
  }
  // The finite test is needed because NaN compares false with everything and would slip through
  // the range tests. The bounds are compared as floats, the type in which the factor is stored.
  if (!std::isfinite(v) || v <= 0 || float(v) < kRuleScalingMin || float(v) > kRuleScalingMax) {
    NotifyWarning(rules_dialog::kCaption, u"强度倍数“%1”无效，强度未改变。"_s.arg(typed) + rules_dialog::BoundsText());
    return;
  }
  // Compared as float, so merely entering and leaving the field writes nothing. ShowScaling then
  // restores the labelled form, even when the factor is unchanged.
  if (float(v) != Scaling()) GInst->MNT_RUScalingCustom设置(*FRule, FPartIndex, float(v));
  ShowScaling();
}

bool TfmRuleItem::eventFilter(QObject *Watched, QEvent *Event) {
  // The filter only observes: the base call lets each event go on to its widget. Resizing refits
  // the title, and focus changes switch the factor field between its two forms.
  if (Watched == ckRule && Event->type() == QEvent::Resize) FitTitle();
  if (Watched == edScaling) {
    if (Event->type() == QEvent::FocusIn) ScalingEnter();
    else if (Event->type() == QEvent::FocusOut) ScalingExit();
  }
  return QWidget::eventFilter(Watched, Event);
}

TfmRules::TfmRules(QWidget *Owner) : QDialog(Owner) {
  setWindowTitle(u"排课优化调节"_s);
  setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
  setMinimumSize(480, 400);
  setMaximumSize(640, 800);

  sLabelFX2 = new QLabel(u"通常情况下，系统会自动调节各项指标。\n某些特定情况要求下（如学校师资紧张、排课要求苛刻等），"
                         u"用户可以酌情调节相应指标强度，以进一步优化整体排课效果。"_s,
                         this);
  sLabelFX2->setWordWrap(true);
  sLabelFX2->setStyleSheet(u"color: green;"_s);
  RzGroupBox1 = new QGroupBox(u"各项规则启用及运算强度优化调节"_s, this);
  RzGroupBox1->setStyleSheet(u"QGroupBox { background: white; }"_s);
  ScrollBox = new QScrollArea(RzGroupBox1);
  ScrollBox->setFrameShape(QFrame::NoFrame);
  ScrollBox->setWidgetResizable(true);
  FRowsHost = new QWidget;
  FRowsLayout = new QVBoxLayout(FRowsHost);
  FRowsLayout->setContentsMargins(0, 0, 0, 0);
  FRowsLayout->setSpacing(0);
  // The stretch stays last because rows are inserted at index 0; it takes up spare height and
  // keeps a short list at the top.
  FRowsLayout->addStretch(1);
  ScrollBox->setWidget(FRowsHost);
  auto *groupLayout = new QVBoxLayout(RzGroupBox1);
  groupLayout->setContentsMargins(2, 2, 2, 2);
  groupLayout->addWidget(ScrollBox);
  btnClose = new QPushButton(u"关闭"_s, this);
  // Closing as rejected undoes nothing, since the changes are already in the task and
  // ShowRulesDialog ignores the result.
  connect(btnClose, &QPushButton::clicked, this, [this] { done(QDialog::Rejected); });
  Timer = new QTimer(this);
  Timer->setInterval(100);
  // Fires once, 100 ms after FormCreate starts it, and brings the list back to its first row.
  connect(Timer, &QTimer::timeout, this, [this] {
    ScrollBox->verticalScrollBar()->setValue(0);
    Timer->stop();
  });

  auto *lay = new QVBoxLayout(this);
  lay->addWidget(sLabelFX2);
  lay->addWidget(RzGroupBox1, 1);
  auto *bottom = new QHBoxLayout;
  bottom->addStretch(1);
  bottom->addWidget(btnClose);
  lay->addLayout(bottom);
  // The rows must exist before the width is worked out, as the loop below measures them.
  FormCreate();
  // Wide enough for every row's whole title where the largest width allows it.
  int rowWidth = 0;
  for (TfmRuleItem *item : Items()) {
    // The row's least width holds the title's least width; the whole title replaces it.
    const int others = item->minimumSizeHint().width() - item->ckRule->minimumWidth();
    rowWidth = std::max(rowWidth, others + item->TitleWidth());
  }
  const int chrome = lay->contentsMargins().left() + lay->contentsMargins().right() + groupLayout->contentsMargins().left() +
                     groupLayout->contentsMargins().right() + 2 * RzGroupBox1->style()->pixelMetric(QStyle::PM_DefaultFrameWidth) +
                     ScrollBox->verticalScrollBar()->sizeHint().width() + 4;
  // The width stays within 480 to 640. If 700 were needed, the dialog would open at 640 and
  // FitTitle would cut the longest titles.
  resize(std::clamp(rowWidth + chrome, minimumWidth(), maximumWidth()), 569);
}

void TfmRules::FormCreate() {
  // Counting down offsets the insertion at the top, so rules appear in the manager's order. Parts
  // count up and therefore appear reversed: rule A followed by B with parts 0 and 1 shows as A,
  // B1, B0.
  for (int i = GRuleManager->GetCount() - 1; i >= 0; --i) {
    TRule *rule = GRuleManager->GetItem(i);
    if (rule->Parted()) {
      for (int p = 0; p < rule->PartCount(); ++p) new TfmRuleItem(this, p, rule);
    } else {
      new TfmRuleItem(this, 0, rule);
    }
    // One step per rule, however many parts it has, to match the total that ShowRulesDialog passes
    // to OpenProgressLine.
    StepProgressLine(1);
  }
  Timer->start();
}

std::vector<TfmRuleItem *> TfmRules::Items() const {
  std::vector<TfmRuleItem *> r;
  // The closing stretch has no widget, so the cast yields null and it is passed over.
  for (int i = 0; i < FRowsLayout->count(); ++i)
    if (auto *item = dynamic_cast<TfmRuleItem *>(FRowsLayout->itemAt(i)->widget())) r.push_back(item);
  return r;
}

void ShowRulesDialog(QWidget *Owner) {
  if (!GRuleManager || !GInst) return;
  OpenProgressLine(Owner, GRuleManager->GetCount());
  // The constructor builds all the rows, which is why the progress line is open around it and
  // closed before the dialog runs.
  auto *dlg = new TfmRules(Owner);
  CloseProgressLine();
  dlg->exec();
  delete dlg;
}
