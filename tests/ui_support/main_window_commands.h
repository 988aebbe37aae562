#pragma once
// Running a command of the main window as a click on its menu item or tool button does.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QString>

#include "shell/main_form.h"

// The command's action must exist and be enabled (a failure otherwise); the window's
// events run after it.
inline void TriggerCommand(TMainForm &main, const QString &caption) {
  QAction *a = main.FindCommand(caption);
  ASSERT_NE(a, nullptr) << caption.toStdString();
  ASSERT_TRUE(a->isEnabled()) << caption.toStdString();
  a->trigger();
  QApplication::processEvents();
}
