// The detailed master view of the mid-size generated school (60 classes, 120 teachers,
// 5 days of 1 + 4 + 4 + 2 periods, about half of the pieces placed): the grid built and
// scrolled from top to bottom, a page at a time (argument 0) or by wheel steps of 20
// pixels (argument 20), each position painted, in the teacher dimension (the most rows).
// Run with QT_QPA_PLATFORM=offscreen.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QScrollBar>
#include <memory>

#include "model/elem.h"
#include "model/inst.h"
#include "shell/process_setup.h"
#include "tools/school_gen/school_gen.h"
#include "workspace/master_view.h"
#include "workspace/studio_form.h"
#include "workspace/studio_tab.h"

namespace master_view_bench {

std::unique_ptr<TInst> MidSchool() {
  TGenSpec spec;
  spec.Classes = 60;
  spec.Teachers = 120;
  spec.Days = 5;
  spec.M = 1;
  spec.A = 4;
  spec.P = 4;
  spec.N = 2;
  auto inst = std::make_unique<TInst>();
  GenerateSchool(spec);
  TGenRandom rnd(11);
  for (size_t i = 0; i < inst->FParkets.size(); ++i) RandomPlacementStep(rnd);
  inst->FLiving = true;
  return inst;
}

void BuildAndScrollDetailed(benchmark::State &state) {
  TInstCurrentGuard before(GInst);
  auto tab = std::make_unique<TStudioTab>(nullptr, MidSchool());
  tab->resize(1200, 800);
  tab->show();
  QApplication::processEvents();
  int pics = 0, pages = 0;
  for (auto _ : state) {
    tab->课表视图Go(TViewKind::总详, TDim::师, {});
    auto *grid = dynamic_cast<总表::TScrb *>(tab->StudioForm()->F总表Scrb);
    QScrollBar *bar = grid->verticalScrollBar();
    pages = 0;
    for (;;) {
      grid->viewport()->repaint();
      ++pages;
      if (bar->value() >= bar->maximum()) break;
      bar->setValue(bar->value() + (state.range(0) > 0 ? static_cast<int>(state.range(0)) : bar->pageStep()));
    }
    pics = static_cast<int>(grid->Pics().size());
    state.PauseTiming();
    tab->课表视图Go(TViewKind::总简, TDim::师, {});
    state.ResumeTiming();
  }
  state.counters["rows"] = GInst->FTeachers.size();
  state.counters["cells"] = pics;
  state.counters["pages"] = pages;
  tab.reset();
}
BENCHMARK(BuildAndScrollDetailed)->Arg(0)->Arg(20)->Unit(benchmark::kMillisecond);

}  // namespace master_view_bench

int main(int argc, char **argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  PrepareZopkProcess();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
