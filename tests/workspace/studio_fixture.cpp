#include "tests/workspace/studio_fixture.h"

#include <QTabWidget>

#include "engine/rules/rule_registry.h"
#include "model/elem.h"

void TStudioFixture::PrepareModel() {
  ZoRulesInitialize();
  RegisterDocSectionElems();
}

TStudioFixture::TStudioFixture(int pgWidth) : FBefore(GInst) {
  PrepareModel();
  auto inst = std::make_unique<TInst>();
  BuildSmallSchool(1);
  inst->FLiving = true;
  Open(std::move(inst), pgWidth);
}

TStudioFixture::TStudioFixture(std::unique_ptr<TInst> inst, int pgWidth) : FBefore(GInst) {
  Open(std::move(inst), pgWidth);
}

void TStudioFixture::Open(std::unique_ptr<TInst> inst, int pgWidth) {
  GInst = inst.get();
  FMain = std::make_unique<TMainForm>();
  FMain->pg->resize(pgWidth, 600);
  FTab = new TStudioTab(FMain.get(), std::move(inst));
}

TStudioFixture::~TStudioFixture() { FMain.reset(); }
