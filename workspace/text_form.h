#pragma once
// The text form: lines of text edited or read in a memo, shown modally over Owner
// (workspace/text_form_dialog.h holds the form).
#include <QString>
#include <QStringList>

class QWidget;

// True and the memo's lines copied back into Lines when the user confirms with "确定";
// false and Lines unchanged on "取消".
bool TextFormEdit(QWidget *Owner, const QString &Caption, QStringList &Lines);
// The lines read-only in the given point size; closed by the window's close box.
void TextFormBrowse(QWidget *Owner, const QString &Caption, const QStringList &Lines, int FontSize);
