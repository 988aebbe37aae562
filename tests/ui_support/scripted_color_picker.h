#pragma once
// Answers the program's colour picker from a script while it lives, so that no colour
// dialog opens: the colour in Answer, or a cancel when Answer is empty. The picker
// installed before is restored by the destructor.
#include <QColor>
#include <optional>

#include "shell/color_dialog.h"

class TScriptedColorPicker {
public:
  TScriptedColorPicker()
      : FBefore(SetColorPicker([this](QWidget *, QColor &c) {
          if (!Answer) return false;
          c = *Answer;
          return true;
        })) {}
  ~TScriptedColorPicker() { SetColorPicker(FBefore); }
  TScriptedColorPicker(const TScriptedColorPicker &) = delete;
  TScriptedColorPicker &operator=(const TScriptedColorPicker &) = delete;

  std::optional<QColor> Answer;

private:
  TColorPicker FBefore;
};
