// The master view's cell commands: the double-click and the context menu of a cell.
// The menu is the studio form's pm总表, which its builder fills on every popup.
#include <QMenu>

#include "workspace/cell_menus.h"
#include "workspace/master_view.h"
#include "workspace/studio_form.h"

namespace 总表 {

// No double-click time is kept here: the master view has no drag-start delay.
void TScrb::PicDblClick(TPic *Pic) {
  OpenFirstRelated(Tab(), Pic->GetMast(), Pic->FAgent->FD, Pic->FAgent->FH);
}

void TScrb::BuildPicMenu(TPic *Pic) {
  // A row without object has no entries to offer.
  const TCellObjects objects = CBTRIsNil(Pic->GetMast()) ? TCellObjects() : MergeCellAbouts(Pic->FAbouts);
  BuildCellMenu(FForm->pm总表, FForm, &TStudioForm::F总表Scrb, ViewDIM(), objects);
}

void TScrb::PicPopup(TPic *Pic, const QPoint &Global) {
  BuildPicMenu(Pic);
  QMenu *menu = FForm->pm总表;
  if (!menu->isEmpty()) menu->popup(Global);
}

}  // namespace 总表
