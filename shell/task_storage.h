#pragma once
// Where the open tasks are kept: the local task file of a task, whether a task has
// changes not yet saved, and the question asked about each modified task when the
// program closes.
#include <QDialog>
#include <QString>
#include <vector>

class QLabel;
class QPushButton;
class TInst;
class TStudioTab;
enum class TTaskWriteRefusal;

// The local task file of a task name. False with the reason when the name could change
// where the file goes (empty, a character other than letters, digits and ideographs).
bool LocalTaskFilePath(const QString &Name, QString &Path, QString &Error);
// Not a temporary adjustment, activated, and its document differs from the text of its
// last opening or saving.
bool InstHasUnsavedChanges(TInst &Inst);
// The message of a save that wrote nothing: the reason, what stayed as it was (Kept),
// and, for a document the reader would refuse, that the user can undo the edit behind it.
QString SaveFailedText(const QString &Error, TTaskWriteRefusal Refusal, const QString &Kept);

// The quit question, one modified tab after another.
class TfmQuitAskToSave : public QDialog {
public:
  TfmQuitAskToSave(QWidget *Owner, std::vector<TStudioTab *> Tabs);
  std::vector<TStudioTab *> FTabArray;
  int FCount = 0;
  int FAskIndex = 0;
  QLabel *lbInstCaption = nullptr;
  QPushButton *btnYes = nullptr;
  QPushButton *btnNo = nullptr;
  QPushButton *btnNoAll = nullptr;
  QPushButton *btnCancel = nullptr;

private:
  void ShowAsk();
  void Next();
};

// QDialog::Accepted: the program may close; Rejected: it stays.
int AskToSaveOnQuit(QWidget *Owner, const std::vector<TStudioTab *> &Tabs);
