/*
 * Runs the picker held in one process-wide slot, or the standard Qt dialog while that slot is
 * empty.
 */
#include "shell/color_dialog.h"

#include <QColorDialog>

namespace color_dialog {
namespace {

TColorPicker &Installed() {
  static TColorPicker picker;
  return picker;
}

}  // namespace
}  // namespace color_dialog

bool PickColor(QWidget *Owner, QColor &Color) {
  if (const TColorPicker &p = color_dialog::Installed()) return p(Owner, Color);
  const QColor chosen = QColorDialog::getColor(Color.isValid() ? Color : QColor(Qt::white), Owner);
  // A cancelled dialog returns an invalid colour; Color then stays as it was.
  if (!chosen.isValid()) return false;
  Color = chosen;
  return true;
}

TColorPicker SetColorPicker(TColorPicker p) {
  TColorPicker before = std::move(color_dialog::Installed());
  color_dialog::Installed() = std::move(p);
  return before;
}
