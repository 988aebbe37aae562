#pragma once
// The rule settings dialog: one row per rule part (enabled, strength factor, and for rules
// with a must level the two flexibility flags). Every change goes to the current task at
// once; there is no apply or cancel.
#include <QDialog>
#include <vector>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QScrollArea;
class QTimer;
class QVBoxLayout;
class TRule;
class TfmRules;

class TfmRuleItem : public QWidget {
public:
  TfmRuleItem(TfmRules *Owner, int PartIndex, TRule *Rule);

  TRule *FRule = nullptr;
  int FPartIndex = 0;
  QCheckBox *ckRule = nullptr;
  QPushButton *btn降低 = nullptr;
  QLineEdit *edScaling = nullptr;
  QPushButton *btn提升 = nullptr;
  QPushButton *btn重置 = nullptr;
  QCheckBox *ck自动排课时允许灵活 = nullptr;
  QCheckBox *ck手动排课时允许灵活 = nullptr;

  // "标准强度" at 1, else "标准强度×" and the factor.
  void ShowScaling();
  // The width the title needs to show whole, its check mark included.
  int TitleWidth() const;
  // The part's title, whole; ckRule shows it cut with "…" where the row is too narrow.
  const QString &Title() const { return FTitle; }

protected:
  bool eventFilter(QObject *Watched, QEvent *Event) override;

private:
  void FitTitle();
  float Scaling() const;
  QString FTitle;
  void 提升Click();
  void 降低Click();
  void 重置Click();
  void ScalingEnter();
  void ScalingExit();
};

class TfmRules : public QDialog {
public:
  explicit TfmRules(QWidget *Owner);

  QLabel *sLabelFX2 = nullptr;
  QGroupBox *RzGroupBox1 = nullptr;
  QScrollArea *ScrollBox = nullptr;
  QPushButton *btnClose = nullptr;
  QTimer *Timer = nullptr;
  // The rows from top to bottom.
  std::vector<TfmRuleItem *> Items() const;

private:
  friend class TfmRuleItem;
  QWidget *FRowsHost = nullptr;
  QVBoxLayout *FRowsLayout = nullptr;
  void FormCreate();
};

// Strength factors the dialog accepts; doubling and halving stop at these bounds.
inline constexpr float kRuleScalingMin = 1.0f / 1048576.0f;
inline constexpr float kRuleScalingMax = 1048576.0f;
// The factor in its shortest general decimal form, up to 15 significant digits.
QString RuleScalingNumber(float Scaling);

void ShowRulesDialog(QWidget *Owner);
