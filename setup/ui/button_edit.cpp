#include "setup/ui/button_edit.h"

#include <QAction>
#include <QIcon>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QStyle>
#include <QToolTip>
#include <algorithm>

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
  // Its texts are set, never typed: each shows from its start, and the layout gives the
  // field room for the whole of it.
  connect(this, &QLineEdit::textChanged, this, [this] {
    setCursorPosition(0);
    updateGeometry();
  });
  if (!withButton) return;
  FButton = addAction(button_edit::EllipsisIcon(), QLineEdit::TrailingPosition);
  connect(FButton, &QAction::triggered, this, [this] {
    if (OnButton) OnButton();
  });
}

int TButtonEdit::TextRoomTaken() const {
  const QMargins m = textMargins() + contentsMargins();
  // The frame and the text's inner margin, as the line edit's own hint counts them.
  const int frame = 2 * style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, this) + 4;
  const int button = FButton ? style()->pixelMetric(QStyle::PM_SmallIconSize, nullptr, this) + 8 : 0;
  return m.left() + m.right() + frame + button + 4;
}

QSize TButtonEdit::sizeHint() const {
  QSize s = QLineEdit::sizeHint();
  s.setWidth(std::max(s.width(), fontMetrics().horizontalAdvance(text()) + TextRoomTaken()));
  return s;
}

bool TButtonEdit::event(QEvent *e) {
  if (e->type() == QEvent::ToolTip && fontMetrics().horizontalAdvance(text()) > width() - TextRoomTaken()) {
    const QString hint = toolTip();
    QToolTip::showText(static_cast<QHelpEvent *>(e)->globalPos(), hint.isEmpty() ? text() : text() + u'\n' + hint, this);
    return true;
  }
  return QLineEdit::event(e);
}

void TButtonEdit::mouseDoubleClickEvent(QMouseEvent *e) {
  if (e->button() == Qt::LeftButton && OnButton) {
    OnButton();
    return;
  }
  QLineEdit::mouseDoubleClickEvent(e);
}
