#pragma once
// A main window with one workspace tab over a small school (or a task read from a
// fixture file), for the window tests of the workspace.
#include <QString>
#include <memory>

#include "model/inst.h"
#include "shell/main_form.h"
#include "tests/fixtures/school_fixture.h"
#include "workspace/studio_tab.h"

// Puts a lesson of the second class at the time of a lesson of the first class taught by
// the same teacher, after taking the second class's other lessons off (the scene is
// closed first and left closed). Returns the teacher's name, empty when the school has
// no such lessons.
QString DoubleBookATeacher();

class TStudioFixture {
public:
  // A small school of one week on a page control pgWidth pixels wide.
  explicit TStudioFixture(int pgWidth = 1000);
  // The task of a document; pgWidth as above.
  TStudioFixture(std::unique_ptr<TInst> inst, int pgWidth);
  ~TStudioFixture();

  TMainForm &Main() { return *FMain; }
  TStudioTab &Tab() { return *FTab; }

private:
  void Open(std::unique_ptr<TInst> inst, int pgWidth);
  TInstCurrentGuard FBefore;
  std::unique_ptr<TMainForm> FMain;
  TStudioTab *FTab = nullptr;
};
