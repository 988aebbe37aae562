/*
 * Stores pen and fill values, then paints them as a framed swatch.
 */
#include "requirements/shape_swatch.h"

#include <QPainter>

#include "shell/ui_helpers.h"

TShapeSwatch::TShapeSwatch(QWidget *Parent) : QWidget(Parent) { setFixedSize(24, 16); }

void TShapeSwatch::SetLook(int PenColor, int PenWidth, int BrushColor) {
  FPenColor = PenColor;
  FPenWidth = PenWidth;
  FBrushColor = BrushColor;
  update();
}

void TShapeSwatch::paintEvent(QPaintEvent *) {
  QPainter p(this);
  const QRect r = rect();
  p.fillRect(r, TColorToQColor(FBrushColor));
  QPen pen(TColorToQColor(FPenColor));
  pen.setWidth(FPenWidth);
  pen.setJoinStyle(Qt::MiterJoin);
  p.setPen(pen);
  p.setBrush(Qt::NoBrush);
  // The pen straddles its path, so the path is inset by half: width 3 on 24x16 starts at 1.5 and
  // measures 21x13.
  const qreal half = FPenWidth / 2.0;
  p.drawRect(QRectF(r.left() + half, r.top() + half, r.width() - FPenWidth, r.height() - FPenWidth));
}
