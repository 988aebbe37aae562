#pragma once
// The progress window of the automatic arrangement: a bold blinking title over a bar
// counted in parts, modeless, without caption or border icons, on top of other windows
// and centred over its owner. At most one is open (GProgressForm); the program installs
// InstallProgressForms so that the core's progress procedures drive it.
#include <QWidget>

class QLabel;
class QProgressBar;

class TProgressForm : public QWidget {
public:
  TProgressForm(QWidget *Owner, const QString &_Title, int _Totalparts);

  int ProTotalParts() const;
  void SetProTotalParts(int v);
  int ProPartsComplete() const;
  void SetProPartsComplete(int v);
  int ProPercent() const;  // of the parts complete, rounded down; 0 with no parts

  // Parts complete += Num (or := 0), then the pending window events run.
  void ProPartsCompleteInc(int Num);
  void ProPartsCompleteReset();

  QProgressBar *ProgressBar1 = nullptr;
  QLabel *lbTitle = nullptr;
};

// The open progress window, or nil.
extern TProgressForm *GProgressForm;

// Makes the core's OpenProgress, StepProgress, ResetProgress and CloseProgress drive
// GProgressForm.
void InstallProgressForms();
