#pragma once
// TfmNewTask: the new-task wizard. The user picks a workbook and the sheet of the overall
// plan, imports it (sheets with the known names come along, each on its tab), sets the
// school kind, the cycle and the school day at the bottom, names the task and confirms.
// Confirming checks everything in a fixed order into a fresh wizard model, builds the
// task from it and stores it locally, online or not at all; the dialog closes only when
// all of that succeeded.
//
// A value the user set by hand is never overwritten by a default or by what the
// workbook's file name says (the FHanded… flags).
#include <QComboBox>
#include <QDialog>
#include <QString>
#include <functional>
#include <memory>
#include <vector>

#include "common/day_period.h"
#include "common/enums.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;
class TButtonEdit;
class TInst;
class TNTKGrid;
class TNTKO;

// The rest combo box beside the rest field: its items are made anew each time it opens.
class TRestPresetCombo : public QComboBox {
public:
  using QComboBox::QComboBox;
  std::function<void()> OnPopup;
  void showPopup() override {
    if (OnPopup) OnPopup();
    QComboBox::showPopup();
  }
};

class TfmNewTask : public QDialog {
public:
  explicit TfmNewTask(QWidget *Owner);
  ~TfmNewTask() override;
  TfmNewTask(const TfmNewTask &) = delete;
  TfmNewTask &operator=(const TfmNewTask &) = delete;

  // The wizard open now, nullptr when none is.
  static TfmNewTask *Current() noexcept { return FCurrent; }

  // ---- the controls, top to bottom
  QWidget *plXls = nullptr;  // the workbook and sheet panel
  TButtonEdit *edXLSFile = nullptr;
  QComboBox *edXlsSheet = nullptr;
  QPushButton *BtnImport = nullptr;
  QPushButton *BtnClear = nullptr;
  QLabel *Image1 = nullptr;
  QTabWidget *pg = nullptr;
  QComboBox *ed学校类型 = nullptr;
  QComboBox *ed排课周期 = nullptr;
  QComboBox *ed一天节数M = nullptr;  // early
  QComboBox *ed一天节数A = nullptr;  // morning
  QComboBox *ed一天节数P = nullptr;  // afternoon
  QComboBox *ed一天节数N = nullptr;  // evening
  TButtonEdit *ed公休时间 = nullptr;
  TRestPresetCombo *cmb公休时间 = nullptr;
  TButtonEdit *ed补课日次 = nullptr;
  TButtonEdit *ed大课间 = nullptr;
  TButtonEdit *ed好及最好节次 = nullptr;
  TButtonEdit *ed同嫌节次 = nullptr;
  QLineEdit *edInstNameNative = nullptr;
  QRadioButton *rd网络存储 = nullptr;
  QRadioButton *rd本地存储 = nullptr;
  QCheckBox *ckImmedAutoPKAfter = nullptr;
  QPushButton *BtnOK = nullptr;
  QPushButton *btnCancel = nullptr;

  // ---- state
  std::unique_ptr<TInst> FNewInst;  // the task of the successful confirmation
  std::vector<TNTKGrid *> FGrids;   // [page kind] the live import grid, nullptr when none
  bool FAutoInstNameNative = true;
  bool FHanded学校类型 = false;
  bool FHanded排课周期 = false;
  TSArray<bool> FHanded一天节数{};
  TDH作息表 FDH作息表;
  bool FHanded公休时间 = false;
  bool FHanded补课日次 = false;
  bool FHanded大课间 = false;
  bool FHanded好及最好节次 = false;
  bool FHanded同嫌节次 = false;
  QString FDayIDs;     // empty: the cycle's default IDs
  QString FDayTitles;  // empty: the cycle's default titles
  QString FXlsFile;    // the workbook chosen, empty before

  // ---- derived from the controls
  int DDNum() const;
  T012 NXH() const;
  TSArray<uint8_t> StageCounts() const;
  int Periods() const;
  std::vector<QString> DayIDs() const;
  std::vector<QString> DayTitles() const;
  // The storage character: ' ' when the account does not store new tasks, else '地' or
  // '网'. False when the account stores in both places and neither button is checked.
  bool get存储位置(QChar &storage) const;

  // ---- actions
  // The button or a double-click of the workbook field: SelectXlsFile, then ChooseXlsFile.
  void edXLSFileChoose();
  // Shows the workbook and lists its sheets; names the task after it while the user has
  // not typed a name.
  void ChooseXlsFile(const QString &fileName);
  void BtnImportClick();
  void BtnClearClick();
  // Reads the settings a workbook's file name carries into every field not set by hand.
  void ReadSettingsOfFileName(const QString &s);
  void ed学校类型Select();
  void ed排课周期Select();
  void ed一天节数Select(SType stage);
  void cmb公休时间Popup();
  void cmb公休时间Select(int index);
  void ed公休时间DblClick();
  void ed补课日次Edit();
  void ed大课间Edit();
  void ed好及最好节次Edit();
  void ed同嫌节次Edit();
  // "创建排课任务": the checks, the task, its storage; closes with OK on success.
  void BtnOKClick();
  void CSP0();  // before import
  void CSP1();  // after import

private:
  void BuildControls();
  QComboBox *StageCombo(SType stage) const;
  void SetStageCount(SType stage, int count);
  void ApplyRestPreset(int n);
  void Rewrite公休时间();
  void SetDefault好及最好节次();
  void SetDefault同嫌节次();
  void PeriodsChanged(bool morningOrAfternoon);
  void KeepNativeName();
  bool RunChecks(TNTKO &model);
  void CreateAndStore(TNTKO &model, QChar storage, const QString &name);
  bool eventFilter(QObject *watched, QEvent *e) override;

  inline static TfmNewTask *FCurrent = nullptr;
};

// Shows the wizard modally. True when it closed with a new task: Inst is the task, which
// is current and stored as the account says, and ArrangeNow whether "立即尝试自动排课"
// was ticked. False otherwise, with the task current before still current.
bool RunNewTaskWizard(QWidget *Owner, std::unique_ptr<TInst> &Inst, bool &ArrangeNow);
