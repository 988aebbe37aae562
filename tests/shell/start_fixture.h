#pragma once
// A base folder of the program for one test: its client settings file, the local service
// inside the program over a data folder in it, and the same service's administration (to
// add accounts and read the SMS outbox). The shell's globals are reset on both ends.
#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QString>
#include <QTemporaryDir>
#include <QTimer>
#include <functional>
#include <memory>

#include "service/local_service.h"
#include "shell/startup.h"
#include "tests/ui_support/capturing_notifier.h"

class TStartFixture : public ::testing::Test {
protected:
  void SetUp() override;
  void TearDown() override;

  // The settings file with only a brand (enciphered), then loaded.
  void WriteCuli(const QString &brand = QStringLiteral("测试品牌"));
  // [section] key=value lines as given.
  void WriteCuliText(const QByteArray &text);
  QByteArray CuliText() const;
  QString DataFolder() const;

  void AddUser(const QString &code, const QString &password, const QString &mobile = {}, bool forceSubmitMP = false);
  // The six digits of the last SMS to the number; empty when none.
  QString LastCode(const QString &mobile) const;
  int OutboxCount(const QString &mobile) const;
  // The start-up as "zopk --base FBase" runs it, the lock beside it.
  TStartupOptions ProgramOptions() const;
  // The start-up with the options, logging in on the login dialog's 帐号 page.
  static TStartupOutcome StartAndLogIn(const TStartupOptions &options, const QString &code, const QString &password);

  QTemporaryDir FDir;
  QString FBase;  // ends with "/"
  std::unique_ptr<TLocalService> FAdmin;
  TCapturingNotifier FNotes;
};

// Every top-level window that is visible.
int VisibleTopLevels();

// As DriveModal, for an entry that lets window events run before its dialog opens (a
// download's progress form does): drive gets the first modal dialog of type D; a dialog
// that has not opened within ten seconds fails the test.
template <class D>
void DriveModalOf(const std::function<void()> &entry, const std::function<void(D *)> &drive) {
  bool driven = false;
  QTimer poll;
  poll.setInterval(10);
  QElapsedTimer waited;
  waited.start();
  QObject::connect(&poll, &QTimer::timeout, [&] {
    auto *dlg = dynamic_cast<D *>(QApplication::activeModalWidget());
    if (!dlg) {
      if (waited.elapsed() > 10000) {
        poll.stop();
        ADD_FAILURE() << "no modal dialog of the kind expected";
      }
      return;
    }
    poll.stop();
    driven = true;
    drive(dlg);
    if (dlg->isVisible()) {
      ADD_FAILURE() << "the dialog is still open";
      dlg->reject();
    }
  });
  poll.start();
  entry();
  EXPECT_TRUE(driven);
}
