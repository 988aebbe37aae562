// The master view's cell commands: the double-click and the context menu of a cell.
// The menu is the studio form's pm总表, which its builder fills on every popup.
#include <QMenu>

#include "workspace/master_view.h"
#include "workspace/studio_form.h"

namespace 总表 {

void TScrb::PicDblClick(TPic *) {}

void TScrb::PicPopup(TPic *, const QPoint &Global) {
  QMenu *menu = FForm->pm总表;
  if (menu && !menu->isEmpty()) menu->popup(Global);
}

}  // namespace 总表
