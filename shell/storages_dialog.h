#pragma once
// TfmStorages: the account's online archive. Lists the stored tasks and opens, adjusts,
// copies, activates, deletes, exports (".zos") and imports them.
#include <QDialog>
#include <vector>

#include "service/isr_contract.h"

class QPushButton;
class QTreeWidget;

class TfmStorages : public QDialog {
public:
  explicit TfmStorages(QWidget *Owner);

  // Lists the archive (QueryInstInfos); false with the reason shown when it cannot be had.
  bool FillList();
  // The entry of the selected list item; false with a notice when none is selected.
  bool GetSelectedInfo(TInstInfo *&Info);

  void OpenCommand();
  void TempAdjustCommand();
  void CopyCommand();
  void ActivateCommand();
  void DeleteCommand();
  void ExportCommand();
  void ImportCommand();
  void RefreshCommand();

  std::vector<TInstInfo> FInstInfos;  // in the order shown
  QTreeWidget *lv = nullptr;
  QPushButton *btnOpen = nullptr;
  QPushButton *btnTempAdjust = nullptr;
  QPushButton *btnCopy = nullptr;
  QPushButton *btnActivate = nullptr;
  QPushButton *btnDelete = nullptr;
  QPushButton *btnImport = nullptr;
  QPushButton *btnExport = nullptr;
  QPushButton *btnRefresh = nullptr;
  QPushButton *btnClose = nullptr;

private:
  void AddItem(const TInstInfo &Info, int At);
  // After a copy or an import: the service's refusal shown, or the new dormant entry
  // (named by the answer) put first, listed and selected, and Success shown.
  void FinishNewEntry(bool Done, const QString &Answer, const QString &Success);
  // False, with the open tab brought to the front and Notice shown, when a task of that
  // name is open.
  bool CheckNotOpen(const QString &Name, const QString &Notice);
};

void ShowStorages(QWidget *Owner);
