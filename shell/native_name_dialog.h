#pragma once
// TfmStrNativeGetor: one name typed for a task. The text is reduced to native characters
// (ASCII letters and digits, CJK ideographs) when the edit loses focus and again on
// "确定", so that a name pressed in with Enter is the same as one left by Tab: the name
// goes into file names and service calls.
#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

class TfmStrNativeGetor : public QDialog {
public:
  TfmStrNativeGetor(QWidget *Owner, const QString &Topic, const QString &S);
  QString Text() const;

  QLabel *lblTopic = nullptr;
  QLineEdit *edStr = nullptr;
  QPushButton *btnOK = nullptr;
  QPushButton *btnCancel = nullptr;

protected:
  bool eventFilter(QObject *watched, QEvent *e) override;

private:
  void KeepNative();
  void TryAccept();
};
