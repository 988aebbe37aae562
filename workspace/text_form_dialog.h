#pragma once
// TTextForm: a memo in a panel with "确定" and "取消", single fixed border, centred on
// its owner. Written with AllowCancel: the buttons show and the window has no close box,
// so one of them closes it. Written without: the buttons are hidden. Browsed: read-only,
// no buttons, closed by the close box.
#include <QDialog>
#include <QStringList>
#include <memory>

class QPlainTextEdit;
class QPushButton;

class TTextForm : public QDialog {
public:
  static std::unique_ptr<TTextForm> CreateWrite(QWidget *AOwner, const QString &ACaption, const QStringList &AText,
                                                bool AllowCancel);
  static std::unique_ptr<TTextForm> CreateBrowse(QWidget *AOwner, const QString &ACaption, const QStringList &AText);

  // The memo's lines as a list of lines: a final line break ends the last line and
  // starts none.
  QStringList Lines() const;

  QWidget *panel = nullptr;
  QPlainTextEdit *Memo1 = nullptr;
  QPushButton *btn_ok = nullptr;
  QPushButton *btn_Cancel = nullptr;

protected:
  void showEvent(QShowEvent *e) override;

private:
  TTextForm(QWidget *AOwner, const QString &ACaption, const QStringList &AText);
};
