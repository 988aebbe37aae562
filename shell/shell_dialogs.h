#pragma once
// The small modal dialogs of the main window. Each entry routine creates its form
// owned by Owner, shows it modally and frees it.
#include <QString>

class QWidget;

// Task-name entry (TfmStrNativeGetor): the edit starts with S; on "确定" the text keeps
// only letters, digits and CJK ideographs (KeepNativeChars) and must not be empty
// ("请正确填写"). True and S the kept text on OK; false and S unchanged on "取消".
bool GetNativeString(QWidget *Owner, const QString &Topic, QString &S);
// Day labels of the current task (Tfm日次标签设置): on "确定" every day's ID and title, in
// day order, through TCalen.SetDayID / SetDayTitle; nothing on "取消" or "关闭".
void ShowDayLabelsDialog(QWidget *Owner);
// The account's archive-full policy (Tfm任务存档存满处理方式): a changed choice is stored
// through the service and in GClientUser; "操作成功！" follows every confirmation.
void ShowArchiveFullPolicyDialog(QWidget *Owner);
// The account's default storage place and the local task folder, shown only.
void ShowStorageLocationDialog(QWidget *Owner);
// The teacher-name options of the export, shown only: the export reads them from the
// account record.
void ShowXLSExportOptionDialog(QWidget *Owner);
// The About box with the account brand's contacts.
void ShowAboutBox(QWidget *Owner);
