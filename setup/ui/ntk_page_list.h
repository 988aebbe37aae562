#pragma once
// The wizard's import pages in the order the wizard imports and checks them: the overall
// plan (the sheet the user chose), then the pages of the sheets with known names. The
// wizard dialog creates a page per sheet it finds, shows it on its tab and, on
// confirmation, runs CheckNTKGrids on a fresh wizard model.
#include <QString>
#include <vector>

class QWidget;
class TNTKGrid;

struct TNTKPageKind {
  QString SheetName;  // empty for the overall plan
  QString TabTitle;
  TNTKGrid *(*Create)(QWidget *tab);  // a new grid filling the tab, now the page's live grid
  TNTKGrid *(*Live)();                // the page's live grid, nullptr when none exists
  bool (*CheckTheGrid)();
};

const std::vector<TNTKPageKind> &NTKPageKinds();

// CheckTheGrid of the overall plan, then of each other page whose grid exists, in the
// order of NTKPageKinds; stops at the first page that refuses.
bool CheckNTKGrids();
