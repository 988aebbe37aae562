#pragma once
// Driving windows in tests without a person: showing a form as the active window (so
// focus moves as for a user), finding a named child, and running an entry routine whose
// modal dialog a callback drives and closes.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QTest>
#include <QTimer>
#include <functional>

// Shows w and makes it the active window; false when the platform would not.
inline bool ShowActive(QWidget *w) {
  w->show();
  QApplication::setActiveWindow(w);
  return QTest::qWaitForWindowActive(w);
}

// Moves the keyboard focus to w as a click or Tab would, and lets the focus events run.
inline void FocusOn(QWidget *w) {
  w->setFocus(Qt::TabFocusReason);
  QApplication::processEvents();
}

// Types text into w one character at a time as key presses carrying the character, as a
// keyboard or an input method commits it (QTest::keyClicks takes ASCII only).
inline void TypeText(QWidget *w, const QString &text) {
  for (QChar ch : text) {
    QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(ch));
    QApplication::sendEvent(w, &press);
    QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, QString(ch));
    QApplication::sendEvent(w, &release);
  }
}

// The child of parent named name; fails the test when there is none.
template <class W>
W *Child(QObject *parent, const QString &name) {
  W *w = parent->findChild<W *>(name);
  EXPECT_NE(w, nullptr) << "no child " << name.toStdString();
  return w;
}

// Calls entry, which opens a modal dialog; drive gets the dialog once it shows and must
// close it. A dialog still open after drive is rejected and fails the test.
inline void DriveModal(const std::function<void()> &entry, const std::function<void(QDialog *)> &drive) {
  bool driven = false;
  QTimer::singleShot(0, [&] {
    auto *dlg = qobject_cast<QDialog *>(QApplication::activeModalWidget());
    driven = true;
    if (!dlg) {
      ADD_FAILURE() << "no modal dialog";
      return;
    }
    drive(dlg);
    if (dlg->isVisible()) {
      ADD_FAILURE() << "the dialog is still open";
      dlg->reject();
    }
  });
  entry();
  EXPECT_TRUE(driven);
}

// Acts on the next modal dialog of type D once it shows, without waiting here: call it
// before the step that opens the dialog. act must close the dialog; one still open after
// act is rejected and fails the test, and no such dialog within ten seconds fails it too.
template <class D>
void WhenModal(std::function<void(D *)> act) {
  auto *poll = new QTimer;
  auto *waited = new QElapsedTimer;
  waited->start();
  poll->setInterval(10);
  QObject::connect(poll, &QTimer::timeout, [poll, waited, act = std::move(act)] {
    auto *dlg = dynamic_cast<D *>(QApplication::activeModalWidget());
    if (!dlg) {
      if (waited->elapsed() < 10000) return;
      ADD_FAILURE() << "no modal dialog of the kind expected";
    }
    poll->stop();
    poll->deleteLater();
    delete waited;
    if (!dlg) return;
    act(dlg);
    if (dlg->isVisible()) {
      ADD_FAILURE() << "the dialog is still open";
      if (auto *d = qobject_cast<QDialog *>(dlg)) d->reject();
    }
  });
  poll->start();
}
