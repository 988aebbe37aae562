#pragma once
// Helpers of the tray tests: the tray of a shown tab, pieces taken off the timetable so
// that the tray has cards, and mouse gestures on a card.
#include <QApplication>
#include <QTest>
#include <algorithm>
#include <vector>

#include "engine/placement/parket.h"
#include "model/ban.h"
#include "model/inst.h"
#include "tests/workspace/individual_fixture.h"
#include "workspace/tray.h"

namespace tray_fixture {

inline 候表::TScrb *Tray(TStudioFixture &f) { return dynamic_cast<候表::TScrb *>(f.Tab().StudioForm()->F候表Scrb); }

// Takes off the unlocked placed pieces of one class only, of run length NOH, at most
// count of them; the scene must be closed.
inline std::vector<TParket *> TakeOff(TBan *ban, int NOH, int count) {
  std::vector<TParket *> r;
  for (TParket *p : GInst->FParkets) {
    if (static_cast<int>(r.size()) == count) break;
    if (p->GetSettled() && !p->FFixed && p->GetNOH() == NOH && p->GetBans() == std::vector<TBan *>{ban}) {
      p->TakeOff();
      r.push_back(p);
    }
  }
  return r;
}

// The point of a card's cell (r, c), numbered from 1.
inline QPoint CellPoint(候表::TPic *pic, int r, int c) { return pic->CellRect(r, c).center(); }

// Moves over the card's cell, presses and moves past the drag distance.
inline void PressCard(候表::TPic *pic, int r = 1, int c = 1) {
  const QPoint at = CellPoint(pic, r, c);
  QTest::mouseMove(pic, at);
  QTest::mousePress(pic, Qt::LeftButton, {}, at);
  QTest::mouseMove(pic, at + QPoint(QApplication::startDragDistance() + 2, 0));
}

// The card-relative point of another widget's centre.
inline QPoint At(QWidget *from, QWidget *to) {
  return to->mapTo(from->window(), to->rect().center()) - from->mapTo(from->window(), QPoint());
}

inline void MoveTo(候表::TPic *pic, QWidget *target) { QTest::mouseMove(pic, At(pic, target)); }
inline void Release(候表::TPic *pic, QWidget *target) { QTest::mouseRelease(pic, Qt::LeftButton, {}, At(pic, target)); }

}  // namespace tray_fixture
