/*
 * Answers each entry routine with the same notice through NotAvailable; the owner and the index
 * are ignored, and no editor is opened.
 */
#include "setup/ui/setup_entries.h"

#include "common/notifier.h"

namespace setup_entries {
static void NotAvailable() { NotifyInfo(QStringLiteral("提示"), QStringLiteral("尚未提供")); }
}  // namespace setup_entries

void ShowBanGroupsEditor(QWidget *) { setup_entries::NotAvailable(); }
void ShowTeachersEditor(QWidget *) { setup_entries::NotAvailable(); }
void ShowTeacherGroupsEditor(QWidget *) { setup_entries::NotAvailable(); }
void ShowBanCoursesEditor(QWidget *, int) { setup_entries::NotAvailable(); }
