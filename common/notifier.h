#pragma once
// How the core and the windows tell the user something or ask a question. The core
// never opens a window: it hands the message to the current notifier. The program
// installs one that shows message boxes (platform/message_boxes.h); tests install one
// that records the texts and answers questions from a script. Until then messages go
// to stderr and questions get their cautious answer.
#include <QString>

// The icon of the box. Captions 提示, 警告, 错误 go with the first three by habit, but the
// caption is always given.
enum class TNotifyKind { Info, Warning, Error, Question };

// The button sets questions come with, and the answers. OkCancel answers "确定" as Yes.
enum class TAskButtons { YesNo, YesNoCancel, OkCancel };
enum class TAskAnswer { Yes, No, Cancel };

// The answer a question gets when the user closes the box without choosing (and from a
// notifier that cannot ask): No for Yes/No, Cancel for Yes/No/Cancel.
TAskAnswer CautiousAnswer(TAskButtons buttons);

class TNotifier {
public:
  virtual ~TNotifier() = default;
  // Shown modally by a GUI notifier: the call returns once the user has seen it.
  virtual void Notify(TNotifyKind kind, const QString &caption, const QString &text) = 0;
  // Asks modally and returns the button chosen. The default tells the question through
  // Notify and returns CautiousAnswer(buttons).
  virtual TAskAnswer Ask(TNotifyKind kind, const QString &caption, const QString &text, TAskButtons buttons);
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

// For its lifetime nothing is told and every question gets its cautious answer; the
// notifier before is in force again afterwards. For checks that read a task aside.
class TQuietNotices {
public:
  TQuietNotices();
  ~TQuietNotices();
  TQuietNotices(const TQuietNotices &) = delete;
  TQuietNotices &operator=(const TQuietNotices &) = delete;

private:
  class TQuiet final : public TNotifier {
  public:
    void Notify(TNotifyKind, const QString &, const QString &) override {}
  };
  TQuiet FQuiet;
  TNotifier *FBefore;
};

// Shorthands for the message boxes the windows show.
inline void NotifyInfo(const QString &caption, const QString &text) {
  GetNotifier().Notify(TNotifyKind::Info, caption, text);
}
inline void NotifyWarning(const QString &caption, const QString &text) {
  GetNotifier().Notify(TNotifyKind::Warning, caption, text);
}
inline void NotifyError(const QString &caption, const QString &text) {
  GetNotifier().Notify(TNotifyKind::Error, caption, text);
}
inline TAskAnswer AskYesNo(const QString &caption, const QString &text) {
  return GetNotifier().Ask(TNotifyKind::Question, caption, text, TAskButtons::YesNo);
}
// Yes for "确定", Cancel otherwise.
inline TAskAnswer AskOkCancel(const QString &caption, const QString &text) {
  return GetNotifier().Ask(TNotifyKind::Question, caption, text, TAskButtons::OkCancel);
}
inline TAskAnswer AskYesNoCancel(const QString &caption, const QString &text) {
  return GetNotifier().Ask(TNotifyKind::Question, caption, text, TAskButtons::YesNoCancel);
}
