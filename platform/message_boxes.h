#pragma once
// The message-box notifier: shows the core's and the windows' messages and questions as
// modal message boxes over the active window, with Chinese button texts. The program
// installs it once its QApplication exists; tests install a recording notifier instead.
#include "common/notifier.h"

class TMessageBoxNotifier : public TNotifier {
public:
  void Notify(TNotifyKind kind, const QString &caption, const QString &text) override;
  TAskAnswer Ask(TNotifyKind kind, const QString &caption, const QString &text, TAskButtons buttons) override;
};
