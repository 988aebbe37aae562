/*
 * Draws a round 16 by 16 sign with a darker rim, and returns a null icon for an index outside 0 to
 * 2.
 */
#include "shell/gyr_signs.h"

#include <QPainter>
#include <QPixmap>
#include <array>

QIcon GYRSign(int Index) {
  static const std::array<QColor, 3> KColors{QColor(0x2E, 0xA0, 0x43), QColor(0xF0, 0xB4, 0x00),
                                            QColor(0xD0, 0x20, 0x20)};
  if (Index < 0 || Index >= static_cast<int>(KColors.size())) return {};
  QPixmap pm(16, 16);
  pm.fill(Qt::transparent);
  QPainter p(&pm);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(KColors[static_cast<size_t>(Index)].darker(130));
  p.setBrush(KColors[static_cast<size_t>(Index)]);
  // The circle spans 2.5 to 13.5, so its centre is the pixmap's, 8.
  p.drawEllipse(QRectF(2.5, 2.5, 11, 11));
  return QIcon(pm);
}
