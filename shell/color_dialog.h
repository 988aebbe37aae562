#pragma once
// The colour picker of the program: a standard colour dialog over Owner. Tests install a
// scripted picker in its place, so that no dialog opens.
#include <QColor>
#include <functional>

class QWidget;

// True and the chosen colour when the user confirms; false when the dialog is cancelled.
using TColorPicker = std::function<bool(QWidget *Owner, QColor &Color)>;

// Runs the installed picker, else the colour dialog started on Color.
bool PickColor(QWidget *Owner, QColor &Color);
// Installs p (an empty function restores the dialog) and returns the picker before it.
TColorPicker SetColorPicker(TColorPicker p);
