/*
 * Builds a fresh modal box over the active window for every message or question, blocks in exec()
 * until it is closed, and turns the pressed button into an answer. Notify and Ask share one
 * preparation step for icon, title and text; only Ask has to interpret the result.
 */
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
  // Must be set explicitly: Qt's default, AutoText, would render a text that looks like HTML as
  // markup.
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
  const bool okCancel = buttons == TAskButtons::OkCancel;
  QPushButton *yes = box.addButton(okCancel ? u"确定"_s : u"是"_s, okCancel ? QMessageBox::AcceptRole : QMessageBox::YesRole);
  // A button the chosen set does not offer stays null: OkCancel has no "no", YesNo has no
  // "cancel". The checks below rely on that.
  QPushButton *no = okCancel ? nullptr : box.addButton(u"否"_s, QMessageBox::NoRole);
  QPushButton *cancel = nullptr;
  if (buttons != TAskButtons::YesNo) cancel = box.addButton(u"取消"_s, QMessageBox::RejectRole);
  box.setDefaultButton(yes);
  // Escape and the close box give the cautious answer.
  box.setEscapeButton(cancel ? cancel : no);
  box.exec();
  if (box.clickedButton() == yes) return TAskAnswer::Yes;
  if (no && box.clickedButton() == no) return TAskAnswer::No;
  // Reached when cancel was pressed or Escape stood in for it; in a YesNo box Escape counts as
  // "no" and has returned above.
  return CautiousAnswer(buttons);
}
