#include "setup/ui/button_edit.h"

#include <QAction>
#include <QIcon>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>

using namespace Qt::StringLiterals;

namespace button_edit {
namespace {

QIcon EllipsisIcon() {
  QPixmap pm(16, 16);
  pm.fill(Qt::transparent);
  QPainter p(&pm);
  p.setBrush(Qt::black);
  p.setPen(Qt::NoPen);
  for (int x : {3, 7, 11}) p.drawRect(x, 11, 2, 2);
  return QIcon(pm);
}

}  // namespace
}  // namespace button_edit

TButtonEdit::TButtonEdit(QWidget *parent, bool withButton) : QLineEdit(parent) {
  setReadOnly(true);
  if (!withButton) return;
  FButton = addAction(button_edit::EllipsisIcon(), QLineEdit::TrailingPosition);
  connect(FButton, &QAction::triggered, this, [this] {
    if (OnButton) OnButton();
  });
}

void TButtonEdit::mouseDoubleClickEvent(QMouseEvent *e) {
  if (e->button() == Qt::LeftButton && OnButton) {
    OnButton();
    return;
  }
  QLineEdit::mouseDoubleClickEvent(e);
}
