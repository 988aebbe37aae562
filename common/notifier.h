#pragma once
// How the core tells the user something. The core never opens a window: it hands
// the message to the current notifier, which the user interface replaces with one
// that shows a message box. Until then messages go to stderr.
#include <QString>

enum class TNotifyKind { Info, Warning, Error };  // captions 提示, 警告, 错误 by default

class TNotifier {
public:
  virtual ~TNotifier() = default;
  // Shown modally by a GUI notifier: the call returns once the user has seen it.
  virtual void Notify(TNotifyKind kind, const QString &caption, const QString &text) = 0;
};

// Writes "[caption] text" to stderr.
class TStderrNotifier : public TNotifier {
public:
  void Notify(TNotifyKind kind, const QString &caption, const QString &text) override;
};

// The notifier in force; never null.
TNotifier &GetNotifier();
// Installs n (not owned; it must outlive its use) and returns the previous one;
// nullptr restores the stderr notifier.
TNotifier *SetNotifier(TNotifier *n);
