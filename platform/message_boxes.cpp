#include "platform/message_boxes.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>

using namespace Qt::StringLiterals;

namespace message_boxes {
namespace {

QMessageBox::Icon IconOf(TNotifyKind kind) {
  switch (kind) {
    case TNotifyKind::Info: return QMessageBox::Information;
    case TNotifyKind::Warning: return QMessageBox::Warning;
    case TNotifyKind::Error: return QMessageBox::Critical;
    case TNotifyKind::Question: return QMessageBox::Question;
  }
  return QMessageBox::NoIcon;
}

// Texts are shown as given: plain text, line breaks kept, nothing read as markup.
void Prepare(QMessageBox &box, TNotifyKind kind, const QString &caption, const QString &text) {
  box.setIcon(IconOf(kind));
  box.setWindowTitle(caption);
  box.setTextFormat(Qt::PlainText);
  box.setText(text);
}

}  // namespace
}  // namespace message_boxes

void TMessageBoxNotifier::Notify(TNotifyKind kind, const QString &caption, const QString &text) {
  QMessageBox box(QApplication::activeWindow());
  message_boxes::Prepare(box, kind, caption, text);
  box.addButton(u"确定"_s, QMessageBox::AcceptRole);
  box.exec();
}

TAskAnswer TMessageBoxNotifier::Ask(TNotifyKind kind, const QString &caption, const QString &text,
                                    TAskButtons buttons) {
  QMessageBox box(QApplication::activeWindow());
  message_boxes::Prepare(box, kind, caption, text);
  QPushButton *yes = box.addButton(u"是"_s, QMessageBox::YesRole);
  QPushButton *no = box.addButton(u"否"_s, QMessageBox::NoRole);
  QPushButton *cancel = nullptr;
  if (buttons == TAskButtons::YesNoCancel) cancel = box.addButton(u"取消"_s, QMessageBox::RejectRole);
  box.setDefaultButton(yes);
  // Escape and the close box give the cautious answer.
  box.setEscapeButton(cancel ? cancel : no);
  box.exec();
  if (box.clickedButton() == yes) return TAskAnswer::Yes;
  if (box.clickedButton() == no) return TAskAnswer::No;
  return CautiousAnswer(buttons);
}
