/*
 * Opens a studio tab on a school for the workspace tests, and can bring a school into a state
 * where one teacher is booked twice. Both constructors end in Open, which makes the school current
 * and hands its ownership to the tab.
 */
#include "tests/workspace/studio_fixture.h"

#include <QTabWidget>
#include <algorithm>

#include "common/error2.h"
#include "engine/placement/parket.h"
#include "model/ban.h"
#include "model/elem.h"
#include "model/teacher.h"

TStudioFixture::TStudioFixture(int pgWidth) : FBefore(GInst) {
  auto inst = std::make_unique<TInst>();
  BuildSmallSchool(1);
  inst->FLiving = true;
  Open(std::move(inst), pgWidth);
}

TStudioFixture::TStudioFixture(std::unique_ptr<TInst> inst, int pgWidth) : FBefore(GInst) {
  Open(std::move(inst), pgWidth);
}

void TStudioFixture::Open(std::unique_ptr<TInst> inst, int pgWidth) {
  // Set before the move below, which leaves inst empty.
  GInst = inst.get();
  FMain = std::make_unique<TMainForm>();
  FMain->pg->resize(pgWidth, 600);
  FTab = new TStudioTab(FMain.get(), std::move(inst));
}

TStudioFixture::~TStudioFixture() { FMain.reset(); }

// Finds two one-period pieces of the first two classes with the same sole teacher, and puts the
// second at the first's time. Returns the teacher's name, or an empty string if no pair fits.
QString DoubleBookATeacher() {
  if (GInst->FThescened) GInst->战阵收场();
  TBan *first = GInst->FBans.at(0);
  TBan *second = GInst->FBans.at(1);
  auto only = [](const TParket *p, const TBan *b) { return p->GetBans() == std::vector<TBan *>{const_cast<TBan *>(b)}; };
  for (TParket *a : GInst->FParkets) {
    if (!a->GetSettled() || a->GetNOH() != 1 || !only(a, first) || a->GetTeachers().size() != 1) continue;
    TTeacher *t = a->GetTeachers()[0];
    for (TParket *b : GInst->FParkets) {
      if (b->GetNOH() != 1 || !only(b, second) || b->GetTeachers() != std::vector<TTeacher *>{t}) continue;
      // Clears the second class's timetable, so that its own pieces do not occupy that time.
      for (TParket *p : GInst->FParkets) {
        const std::vector<TBan *> bans = p->GetBans();
        if (p->GetSettled() && std::find(bans.begin(), bans.end(), second) != bans.end()) p->TakeOff();
      }
      TError2 err;
      if (!b->CheckPutOn(a->FPostime, err)) return {};
      b->PutOn(a->FPostime);
      return t->Name();
    }
  }
  return {};
}
