#pragma once
// The notifier the tests install: it records every message and question (icon kind,
// caption, text, buttons) instead of showing it, and answers questions from a script
// (Answers). A question without a scripted answer fails the test and gets the cautious
// answer. Installed by its constructor, the previous notifier restored by its destructor.
#include <QString>
#include <QStringList>
#include <deque>
#include <optional>
#include <vector>

#include "common/notifier.h"

struct TNotice {
  TNotifyKind Kind;
  QString Caption;
  QString Text;
  std::optional<TAskButtons> Buttons;  // set for questions
};

class TCapturingNotifier : public TNotifier {
public:
  TCapturingNotifier();
  ~TCapturingNotifier() override;
  TCapturingNotifier(const TCapturingNotifier &) = delete;
  TCapturingNotifier &operator=(const TCapturingNotifier &) = delete;

  void Notify(TNotifyKind kind, const QString &caption, const QString &text) override;
  TAskAnswer Ask(TNotifyKind kind, const QString &caption, const QString &text, TAskButtons buttons) override;

  // Queues the answer of the next question.
  void Answer(TAskAnswer a) { Answers.push_back(a); }
  std::deque<TAskAnswer> Answers;
  std::vector<TNotice> Notices;

  QStringList Texts() const;
  // The only notice recorded; fails the test and returns an empty one otherwise.
  TNotice Single() const;
  void Clear() { Notices.clear(); }

private:
  TNotifier *FPrevious;
};
