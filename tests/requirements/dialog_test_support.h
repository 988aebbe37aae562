#pragma once
// What the tests of the requirement dialogs share: the task document as text, the rows of
// a picker's list, and driving the modal picker a menu command opens.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>

#include "model/inst.h"
#include "requirements/day_period_board.h"
#include "tests/ui_support/ui_test_helpers.h"

namespace requirement_dialogs_test {

using namespace Qt::StringLiterals;

inline std::string Document() { return GInst->SaveToJosn(false).dump(); }

inline QStringList Rows(const QListWidget *lv) {
  QStringList r;
  for (int i = 0; i < lv->count(); ++i) r.append(lv->item(i)->text());
  return r;
}

inline void Tick(QListWidget *lv, const QString &text) {
  for (int i = 0; i < lv->count(); ++i)
    if (lv->item(i)->text() == text) {
      lv->item(i)->setCheckState(Qt::Checked);
      return;
    }
  ADD_FAILURE() << "no row " << text.toStdString();
}

// Runs action, which opens a modal dialog (a picker); drive gets it and must close it.
inline void WithModal(const std::function<void()> &action, const std::function<void(QDialog *)> &drive) {
  DriveModal(action, drive);
}

inline QPoint Centre(const QRect &r) { return r.center(); }

inline QColor PixelAt(QWidget &w, QPoint p) { return w.grab().toImage().pixelColor(p); }

// Clicks the cell of the board (its whole cell, or a half).
inline void ClickCell(TScrb &board, int d, int h, TWeekKind wk = TWeekKind::wkO,
                      Qt::MouseButton button = Qt::LeftButton) {
  TPicDHour *cell = board.Cell(d, h, wk);
  ASSERT_NE(cell, nullptr) << "no cell " << d << "," << h;
  if (button == Qt::LeftButton)
    QTest::mouseClick(&board, button, {}, Centre(cell->Rect));
  else
    QTest::mousePress(&board, button, {}, Centre(cell->Rect));
}

// The menu's action with that text; fails the test when there is none.
inline QAction *MenuItem(QMenu *menu, const QString &text) {
  for (QAction *a : menu->actions())
    if (a->text() == text) return a;
  ADD_FAILURE() << "no menu item " << text.toStdString();
  return nullptr;
}

inline QStringList MenuTexts(QMenu *menu) {
  QStringList r;
  for (QAction *a : menu->actions())
    if (!a->isSeparator() && a->isVisible()) r.append(a->text());
  return r;
}

}  // namespace requirement_dialogs_test
