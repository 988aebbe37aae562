// A request's envelope read as the service reads it (DecodeSoapRequest), by how it is
// shaped: n attributes on the Envelope and n Body elements after the one that counts,
// against an envelope of about the same bytes holding one long text. Both grow with their
// bytes; the complexity fitted is printed, and a reader whose work were the product of the
// attributes and the Bodies would show N^2.
#include <benchmark/benchmark.h>

#include <QByteArray>

#include "service/soap_message.h"

namespace {

const QByteArray KOpen = "<s:Envelope";
const QByteArray KSoapNs = R"( xmlns:s="http://schemas.xmlsoap.org/soap/envelope/")";
const QByteArray KCall = R"(<s:Body><QueryClientIPCity xmlns="urn:srIntf-ISr"/></s:Body>)";

// n attributes in scope, before the one that declares the Bodies' namespace, and n Bodies
// after the one that counts: a reader that resolved the namespace of every Body would look
// through all the attributes for each.
QByteArray WideEnvelope(int n) {
  QByteArray attributes;
  for (int i = 0; i < n; ++i) attributes += " a" + QByteArray::number(i) + "=''";
  return KOpen + attributes + KSoapNs + ">" + KCall + QByteArray("<s:Body/>").repeated(n) + "</s:Envelope>";
}

// As many bytes, in one text.
QByteArray PlainEnvelope(qsizetype bytes) {
  const QByteArray call = R"(<s:Body><SubmitMP xmlns="urn:srIntf-ISr"><VerifyText>)";
  const QByteArray end = "</VerifyText></SubmitMP></s:Body></s:Envelope>";
  return KOpen + KSoapNs + ">" + call + QByteArray(std::max<qsizetype>(0, bytes - call.size() - end.size() - 64), 'x') + end;
}

// Read whether or not it is taken: the work is what counts (a reader that takes the last
// Body refuses the wide one for its empty last Body, after looking at every one).
void Decode(benchmark::State &state, const QByteArray &body) {
  for (auto _ : state) {
    const TSoapOperation *op = nullptr;
    TSoapValues args;
    QString error;
    benchmark::DoNotOptimize(DecodeSoapRequest("text/xml; charset=utf-8", body, op, args, error));
  }
  state.SetComplexityN(state.range(0));
  state.SetBytesProcessed(state.iterations() * body.size());
}

void BM_WideEnvelope(benchmark::State &state) { Decode(state, WideEnvelope(static_cast<int>(state.range(0)))); }
void BM_PlainEnvelope(benchmark::State &state) {
  Decode(state, PlainEnvelope(WideEnvelope(static_cast<int>(state.range(0))).size()));
}

}  // namespace

// 3,200 of each is about what comes with a request's head (64 KiB); 4,800 is near the
// envelope's limit of attributes and elements.
BENCHMARK(BM_WideEnvelope)->RangeMultiplier(2)->Range(400, 3200)->Arg(4800)->Complexity();
BENCHMARK(BM_PlainEnvelope)->RangeMultiplier(2)->Range(400, 3200)->Arg(4800)->Complexity();

BENCHMARK_MAIN();
