#pragma once
// Checks that what a window shows can be read: a grid title either fits its section, as
// the header's font measures it, or tells itself whole in the tool-tip its section gives.
#include <QApplication>
#include <QFontMetrics>
#include <QHeaderView>
#include <QHelpEvent>
#include <QStringList>
#include <QTableView>
#include <QToolTip>

namespace layout_checks {

// Room a title text needs beside it inside its section.
inline constexpr int KTitleRoom = 4;

// The tool-tip the title row shows at Pos (header viewport coordinates), empty when none.
inline QString TitleToolTipAt(QHeaderView &Header, const QPoint &Pos) {
  QToolTip::hideText();
  QHelpEvent help(QEvent::ToolTip, Pos, Header.viewport()->mapToGlobal(Pos));
  QApplication::sendEvent(Header.viewport(), &help);
  return QToolTip::isVisible() ? QToolTip::text() : QString();
}

// Every title of the grid (lower titles and shared upper titles "上|下") that neither fits
// its section nor tells itself whole in its tool-tip, described for a failure message.
inline QStringList UnreadableTitles(QTableView &Grid) {
  QHeaderView &h = *Grid.horizontalHeader();
  const QFontMetrics fm = h.fontMetrics();
  QStringList bad;
  auto check = [&](const QString &text, int left, int width, int y) {
    if (fm.horizontalAdvance(text) + KTitleRoom <= width) return;
    const QString tip = TitleToolTipAt(h, QPoint(left + width / 2, y));
    if (!tip.split(u'\n').contains(text))
      bad.append(QStringLiteral("%1 (%2 px wide, needs %3; tool-tip \"%4\")")
                     .arg(text)
                     .arg(width)
                     .arg(fm.horizontalAdvance(text) + KTitleRoom)
                     .arg(tip));
  };
  QAbstractItemModel *m = Grid.model();
  for (int v = 0; m && v < h.count();) {
    const int logical = h.logicalIndex(v);
    if (h.isSectionHidden(logical)) {
      ++v;
      continue;
    }
    const QString title = m->headerData(logical, Qt::Horizontal, Qt::DisplayRole).toString();
    const qsizetype bar = title.indexOf(u'|');
    const QString upper = bar < 0 ? QString() : title.left(bar);
    // The run of shown sections sharing the upper title.
    int w = v, spanWidth = 0;
    for (; w < h.count(); ++w) {
      const int l = h.logicalIndex(w);
      if (h.isSectionHidden(l)) continue;
      const QString t = m->headerData(l, Qt::Horizontal, Qt::DisplayRole).toString();
      const qsizetype b = t.indexOf(u'|');
      if (upper.isEmpty() ? w != v : (b < 0 || t.left(b) != upper)) break;
      const QString lower = b < 0 ? t : t.mid(b + 1);
      check(lower, h.sectionViewportPosition(l), h.sectionSize(l), upper.isEmpty() ? h.height() / 2 : h.height() * 3 / 4);
      spanWidth += h.sectionSize(l);
    }
    if (!upper.isEmpty()) check(upper, h.sectionViewportPosition(logical), spanWidth, h.height() / 4);
    v = w;
  }
  return bad;
}

// Every cell text no wider than Within pixels that shows cut in its column, described for a
// failure message: such texts are to show whole.
inline QStringList CutCells(QTableView &Grid, int Within) {
  QStringList bad;
  QAbstractItemModel *m = Grid.model();
  const QFontMetrics fm = Grid.viewport()->fontMetrics();
  for (int c = 0; m && c < m->columnCount(); ++c) {
    if (Grid.isColumnHidden(c)) continue;
    for (int r = 0; r < m->rowCount(); ++r) {
      const QString text = m->index(r, c).data().toString();
      const int need = fm.horizontalAdvance(text) + 2 * 3;
      if (need <= Within && need > Grid.columnWidth(c))
        bad.append(QStringLiteral("%1 (%2 px wide, needs %3)").arg(text).arg(Grid.columnWidth(c)).arg(need));
    }
  }
  return bad;
}

}  // namespace layout_checks
