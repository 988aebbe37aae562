// The main() of the benchmarks of the program core: the core's own start-up, then the
// benchmarks named on the command line.
#include <benchmark/benchmark.h>

#include "engine/core_startup.h"

int main(int argc, char **argv) {
  ZoCoreInitialize();
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
