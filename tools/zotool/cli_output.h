#pragma once
// What zotool's commands print: result lines on standard output and one-line refusals
// on standard error, both UTF-8.
#include <QString>

// Writes text and a line break to standard output.
void Line(const QString &text);

// Writes "zotool COMMAND: message" to standard error; returns the exit code 1.
int Fail(const char *command, const QString &message);
