#pragma once
// Entry routines of the setup windows that are not available yet: each tells the user so
// and changes nothing.
class QWidget;

void ShowBanGroupsEditor(QWidget *Owner);
void ShowTeachersEditor(QWidget *Owner);
void ShowTeacherGroupsEditor(QWidget *Owner);
void ShowBanCoursesEditor(QWidget *Owner, int BanIndex);
