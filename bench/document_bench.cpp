// Loading and saving a task document: a small school (3 classes, 5 teachers) on the
// longest calendar a document holds, 127 days of 99 periods, one or two weeks. Each
// iteration reads the document into a new task, writes it again and frees the task,
// which builds and frees every hour cell of every class, teacher and venue. The wizard
// makes the one-week calendar (a provisional cycle of 127 days); a two-week cycle of as
// many days only a document holds, so that one is the same document with two weeks.
//
// Reading a document's text into its JSON value, as every load of a file does (the
// checks of outside text included): the generated school of 150 classes and 300
// teachers, as .json text and as the .jsz payload (inflated and decoded first).
#include <benchmark/benchmark.h>

#include <memory>
#include <nlohmann/json.hpp>

#include "common/timaking.h"
#include "model/elem.h"
#include "model/inst.h"
#include "model/task_document.h"
#include "model/task_payload.h"
#include "tools/school_gen/school_gen.h"

namespace {

nlohmann::ordered_json LongCalendarSchool(int weeks) {
  TGenSpec spec;
  spec.Classes = 3;
  spec.Teachers = 5;
  spec.Days = KMaxCycleDays;
  spec.M = 0, spec.A = 50, spec.P = 49, spec.N = 0;
  TInstCurrentGuard before(GInst);
  auto inst = std::make_unique<TInst>();
  GenerateSchool(spec);
  nlohmann::ordered_json doc = inst->SaveToJosn(false);
  if (weeks == 2) {
    doc["Calen"]["NXH"] = 2;
    doc["Calen"]["周数"] = 2;
  }
  return doc;
}

void BM_LongCalendarLoadSave(benchmark::State &state) {
  const nlohmann::ordered_json doc = LongCalendarSchool(static_cast<int>(state.range(0)));
  TInstCurrentGuard before(GInst);
  for (auto _ : state) {
    std::unique_ptr<TInst> inst = TInst::CreateFromJosn(doc);
    benchmark::DoNotOptimize(inst->SaveToJosn(false));
  }
}
BENCHMARK(BM_LongCalendarLoadSave)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

const nlohmann::ordered_json &LargeSchool() {
  static const nlohmann::ordered_json doc = [] {
    TGenSpec spec;
    spec.Classes = 150;
    spec.Teachers = 300;
    spec.Days = 6;
    spec.M = 1, spec.A = 4, spec.P = 4, spec.N = 2;
    TInstCurrentGuard before(GInst);
    auto inst = std::make_unique<TInst>();
    GenerateSchool(spec);
    return inst->SaveToJosn(false);
  }();
  return doc;
}

void BM_ParseDocumentText(benchmark::State &state) {
  const std::string text = JsonToDocumentText(LargeSchool()).toStdString();
  for (auto _ : state) {
    nlohmann::ordered_json jo;
    QString error;
    if (!ParseTaskDocumentUtf8(text, jo, error)) state.SkipWithError(qPrintable(error));
    benchmark::DoNotOptimize(jo);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_ParseDocumentText)->Unit(benchmark::kMillisecond);

void BM_ParseDocumentPayload(benchmark::State &state) {
  const QByteArray payload = JsonToZipAttachment(LargeSchool());
  for (auto _ : state) {
    nlohmann::ordered_json jo;
    QString error;
    if (!ZipAttachmentToJson(payload, jo, error)) state.SkipWithError(qPrintable(error));
    benchmark::DoNotOptimize(jo);
  }
}
BENCHMARK(BM_ParseDocumentPayload)->Unit(benchmark::kMillisecond);

}  // namespace

