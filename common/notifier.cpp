/*
 * Keeps one process-wide pointer to the current notifier, which starts at the stderr one;
 * TQuietNotices swaps it for a silent one during a scope.
 */
#include "common/notifier.h"

#include <cstdio>

using namespace Qt::StringLiterals;

namespace {
TStderrNotifier GDefaultNotifier;
TNotifier *GCurrentNotifier = &GDefaultNotifier;
}  // namespace

void TStderrNotifier::Notify(TNotifyKind, const QString &caption, const QString &text) {
  const QByteArray line = (u"["_s + caption + u"] "_s + text + u"\n"_s).toUtf8();
  std::fwrite(line.constData(), 1, static_cast<size_t>(line.size()), stderr);
  std::fflush(stderr);
}

TAskAnswer CautiousAnswer(TAskButtons buttons) {
  return buttons == TAskButtons::YesNo ? TAskAnswer::No : TAskAnswer::Cancel;
}

TAskAnswer TNotifier::Ask(TNotifyKind kind, const QString &caption, const QString &text, TAskButtons buttons) {
  Notify(kind, caption, text);
  return CautiousAnswer(buttons);
}

TNotifier &GetNotifier() { return *GCurrentNotifier; }

TNotifier *SetNotifier(TNotifier *n) {
  TNotifier *previous = GCurrentNotifier;
  GCurrentNotifier = n ? n : &GDefaultNotifier;
  // The default is reported as nullptr, which SetNotifier takes as the request to restore it, so a
  // returned value can be passed straight back.
  return previous == &GDefaultNotifier ? nullptr : previous;
}

TQuietNotices::TQuietNotices() : FBefore(SetNotifier(&FQuiet)) {}
// Nested scopes must end in reverse order, or FBefore may reinstate a notifier already destroyed.
TQuietNotices::~TQuietNotices() { SetNotifier(FBefore); }
