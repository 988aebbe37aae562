#pragma once
// Helpers of the master-view tests: a shown main window with one tab switched to the
// master view of a dimension, the grid and its strips, and mouse gestures on its cells.
#include <QApplication>
#include <QScrollBar>
#include <QTest>

#include "tests/workspace/individual_fixture.h"
#include "workspace/master_view.h"
#include "workspace/studio_form.h"

namespace master_fixture {

inline 总表::TScrb *Grid(TStudioFixture &f) { return dynamic_cast<总表::TScrb *>(f.Tab().StudioForm()->F总表Scrb); }
inline 总表::TScrbX *HeadsX(TStudioFixture &f) {
  return dynamic_cast<总表::TScrbX *>(f.Tab().StudioForm()->F总表ScrbX);
}
inline 总表::TScrbY *HeadsY(TStudioFixture &f) {
  return dynamic_cast<总表::TScrbY *>(f.Tab().StudioForm()->F总表ScrbY);
}

// The tab shown in its window, switched to the master view of kind and dimension.
inline 总表::TScrb *ShowMaster(TStudioFixture &f, TViewKind kind, TViewDim dim) {
  f.Main().resize(1200, 800);
  f.Main().show();
  QApplication::processEvents();
  f.Tab().课表视图Go(kind, dim, {});
  QApplication::processEvents();
  return Grid(f);
}

// Scrolls through the whole grid so that every row has its controls.
inline void MakeAllPics(总表::TScrb *g) {
  QScrollBar *bar = g->verticalScrollBar();
  for (int v = 0; v <= bar->maximum(); v += std::max(1, g->viewport()->height() / 2)) bar->setValue(v);
  bar->setValue(bar->maximum());
  bar->setValue(0);
}

// A cell's control, made when its row has none yet.
inline 总表::TPic *PicOf(总表::TScrb *g, int br, int d, int h) {
  总表::TPicAgent *a = g->AgentAt(br, d, h);
  return a ? a->GetPic() : nullptr;
}

// The controls of one row, in column order.
inline std::vector<总表::TPic *> RowPics(总表::TScrb *g, int br) {
  std::vector<总表::TPic *> r;
  for (const auto &col : g->BcObjs())
    if (总表::TPic *p = PicOf(g, br, col->d, col->h)) r.push_back(p);
  return r;
}

inline QPoint Centre(QWidget *w) { return w->rect().center(); }
// Where `to`'s centre lies in `from`'s coordinates.
inline QPoint At(QWidget *from, QWidget *to) { return from->mapFromGlobal(to->mapToGlobal(to->rect().center())); }

}  // namespace master_fixture
