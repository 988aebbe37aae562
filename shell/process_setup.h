#pragma once
// What the window program sets up once per process, after its QApplication exists and
// before the start-up sequence: the program's font and message boxes, Qt's own dialogs
// (file, print, colour) in Chinese, and the program core (rules, document sections).
// The tests of the windows run the same routine before their first test.
void PrepareZopkProcess();

// Loads Qt's Chinese translation of its own dialogs from the installed Qt; false when it
// is not installed (the dialogs then speak English).
bool LoadQtChineseTranslation();

// With the environment variable ZOPK_WINDOW_LOG naming a file, every top-level window
// the program shows is appended to it as one line "class<TAB>title", so that a test
// that starts the program as a process can tell which window it shows.
void InstallWindowLog();
