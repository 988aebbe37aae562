/*
 * Every entry point shows the same "尚未提供" notice and returns at once. The two pickers report false
 * and leave their output arguments as the caller passed them.
 */
#include "requirements/requirement_entries.h"

#include "common/notifier.h"

namespace requirement_entries {
static void NotAvailable() { NotifyInfo(QStringLiteral("提示"), QStringLiteral("尚未提供")); }
}  // namespace requirement_entries

void ShowXPattsEditor(QWidget *) { requirement_entries::NotAvailable(); }
bool TryPickParketsToArrange(QWidget *, std::vector<TParket *> &, bool &) {
  requirement_entries::NotAvailable();
  return false;
}
bool TryPickParketsToUnarrange(QWidget *, std::vector<TParket *> &) {
  requirement_entries::NotAvailable();
  return false;
}
