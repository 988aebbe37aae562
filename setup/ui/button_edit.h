#pragma once
// A read-only edit with a button at its right end: the button and a double-click on the
// edit both run OnButton. The wizard's fields that only a dialog may change.
#include <QLineEdit>
#include <functional>

class QAction;

class TButtonEdit : public QLineEdit {
public:
  // withButton false: the double-click alone.
  explicit TButtonEdit(QWidget *parent, bool withButton = true);

  std::function<void()> OnButton;
  QAction *Button() const noexcept { return FButton; }
  // Room for the whole text beside the button.
  QSize sizeHint() const override;

protected:
  // A text shown cut tells itself whole, above the field's hint.
  bool event(QEvent *e) override;
  void mouseDoubleClickEvent(QMouseEvent *e) override;

private:
  // The width beside the text: frame, margins and the button.
  int TextRoomTaken() const;
  QAction *FButton = nullptr;
};
