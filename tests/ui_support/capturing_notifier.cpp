/*
 * Records messages and questions in one list in call order and answers from the front of a queue,
 * so a test must queue its answers in the order the questions will come.
 */
#include "tests/ui_support/capturing_notifier.h"

#include <gtest/gtest.h>

TCapturingNotifier::TCapturingNotifier() : FPrevious(SetNotifier(this)) {}

// Nested notifiers must go in reverse order of creation, since each puts back the one it replaced.
TCapturingNotifier::~TCapturingNotifier() { SetNotifier(FPrevious); }

void TCapturingNotifier::Notify(TNotifyKind kind, const QString &caption, const QString &text) {
  Notices.push_back(TNotice{kind, caption, text, std::nullopt});
}

TAskAnswer TCapturingNotifier::Ask(TNotifyKind kind, const QString &caption, const QString &text,
                                   TAskButtons buttons) {
  Notices.push_back(TNotice{kind, caption, text, buttons});
  if (Answers.empty()) {
    // ADD_FAILURE does not stop the test, so an answer is still needed.
    ADD_FAILURE() << "unscripted question: " << text.toStdString();
    return CautiousAnswer(buttons);
  }
  const TAskAnswer a = Answers.front();
  Answers.pop_front();
  return a;
}

QStringList TCapturingNotifier::Texts() const {
  QStringList r;
  for (const TNotice &n : Notices) r.append(n.Text);
  return r;
}

TNotice TCapturingNotifier::Single() const {
  if (Notices.size() != 1) {
    ADD_FAILURE() << "expected one notice, got " << Notices.size() << ": " << Texts().join(u" | ").toStdString();
    return TNotice{TNotifyKind::Info, {}, {}, std::nullopt};
  }
  return Notices.front();
}
