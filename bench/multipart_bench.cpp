// A multipart/related body split as the service splits it (DecodeMultipartRelated), by
// the shape of its boundary and parts: a boundary of 70 'a's over an attachment of 'a's
// (periodic), an attachment of lines that miss the delimiter by its last byte (near-miss:
// a search that keeps what it matched falls back on each), and controls (70 'b's over
// 'a's; the program's own kind of boundary over random bytes). Also the root part watched
// as the body comes in 16 KiB reads (TMultipartRootWatch), its envelope holding a text of
// 'a's under a boundary of 'a's, against one of 'b's. All grow with their bytes. A reader
// that steps one byte on after a mismatch does work that is the bytes times the boundary's
// length; the boundary being at most 70 characters, that still fits N, and shows as the
// periodic shape taking hundreds of times the control's time at the same size.
#include <benchmark/benchmark.h>

#include <QByteArray>
#include <QRandomGenerator>
#include <QString>
#include <algorithm>
#include <string>
#include <vector>

#include "service/mime_related.h"

namespace {

// The longest boundary RFC 2046 allows, so that any reader of multipart takes it.
constexpr qsizetype KBoundaryChars = 70;

const QByteArray KPeriodic(KBoundaryChars, 'a');
const QByteArray KControl(KBoundaryChars, 'b');

QByteArray ContentType(const QByteArray &boundary) {
  return R"(multipart/related; type="text/xml"; start="<root@zo>"; boundary=")" + boundary + "\"";
}

QByteArray Envelope(const QByteArray &brand) {
  return R"(<?xml version="1.0" encoding="UTF-8"?><s:Envelope xmlns:s="http://schemas.xmlsoap.org/soap/envelope/">)"
         R"(<s:Body><ns:TryQueryFirst xmlns:ns="urn:srIntf-ISr"><BrandName>)" +
         brand + R"(</BrandName><Attachment href="cid:att0@zo"/></ns:TryQueryFirst></s:Body></s:Envelope>)";
}

// A call as the program's client frames one: its envelope, then one attachment.
QByteArray Body(const QByteArray &boundary, const QByteArray &envelope, const QByteArray &attachment) {
  const QByteArray line = "--" + boundary;
  return line + "\r\nContent-Type: text/xml; charset=utf-8\r\nContent-ID: <root@zo>\r\n\r\n" + envelope + "\r\n" +
         line + "\r\nContent-Type: application/octet-stream\r\nContent-ID: <att0@zo>\r\n\r\n" + attachment + "\r\n" +
         line + "--\r\n";
}

// Lines that are the delimiter but for its last byte, as many as fill bytes.
QByteArray NearMisses(const QByteArray &boundary, qsizetype bytes) {
  QByteArray miss = "\r\n--" + boundary;
  miss.back() = miss.back() == 'b' ? 'c' : 'b';
  return miss.repeated(bytes / miss.size());
}

QByteArray RandomBytes(qsizetype bytes) {
  QByteArray data(bytes, Qt::Uninitialized);
  QRandomGenerator rng(7);
  for (char &c : data) c = static_cast<char>(rng.generate());
  return data;
}

// A boundary of the kind the service's own answers carry.
QByteArray OwnBoundary() {
  QByteArray b = "=_zo_";
  QRandomGenerator rng(11);
  for (int i = 0; i < 4; ++i) b += QByteArray::number(rng.generate(), 16);
  return b;
}

// Split whole; a body that would not split is no measure of splitting.
void Decode(benchmark::State &state, const QByteArray &boundary, const QByteArray &body) {
  const QByteArray contentType = ContentType(boundary);
  std::vector<TMimePart> parts;
  QString error;
  if (!DecodeMultipartRelated(contentType, body, parts, error) || parts.size() != 2) {
    state.SkipWithError(error.toStdString().c_str());
    return;
  }
  for (auto _ : state) {
    benchmark::DoNotOptimize(DecodeMultipartRelated(contentType, body, parts, error));
    benchmark::DoNotOptimize(parts.data());
  }
  state.SetComplexityN(state.range(0));
  state.SetBytesProcessed(state.iterations() * body.size());
}

void BM_PeriodicBoundary(benchmark::State &state) {
  Decode(state, KPeriodic, Body(KPeriodic, Envelope({}), QByteArray(state.range(0), 'a')));
}
void BM_NearMissLines(benchmark::State &state) {
  Decode(state, KPeriodic, Body(KPeriodic, Envelope({}), NearMisses(KPeriodic, state.range(0))));
}
void BM_ControlBoundary(benchmark::State &state) {
  Decode(state, KControl, Body(KControl, Envelope({}), QByteArray(state.range(0), 'a')));
}
void BM_OwnBoundaryRandom(benchmark::State &state) {
  const QByteArray boundary = OwnBoundary();
  Decode(state, boundary, Body(boundary, Envelope({}), RandomBytes(state.range(0))));
}

// The body read as the service reads one it streams, 16 KiB at a time, asking after each
// read whether the root has come; its root ends only near the body's end.
void WatchRoot(benchmark::State &state, const QByteArray &boundary) {
  constexpr qsizetype KRead = 16 * 1024;
  const QByteArray body = Body(boundary, Envelope(QByteArray(state.range(0), 'a')), {});
  const QByteArray contentType = ContentType(boundary);
  std::string got;
  got.reserve(static_cast<size_t>(body.size()));
  for (auto _ : state) {
    got.clear();
    TMultipartRootWatch watch(contentType);
    bool came = false;
    for (qsizetype at = 0; !came && at < body.size(); at += KRead) {
      got.append(body.constData() + at, static_cast<size_t>(std::min(KRead, body.size() - at)));
      came = watch.Came(got);
    }
    if (!came) {
      state.SkipWithError("the root was not seen to come");
      return;
    }
  }
  state.SetComplexityN(state.range(0));
  state.SetBytesProcessed(state.iterations() * body.size());
}

void BM_RootWatchPeriodic(benchmark::State &state) { WatchRoot(state, KPeriodic); }
void BM_RootWatchControl(benchmark::State &state) { WatchRoot(state, KControl); }

}  // namespace

// 64 KiB comes beside a request's head, 512 KiB is a light call's limit; the larger sizes
// are uploads' attachments.
void Sizes(benchmark::internal::Benchmark *b) { b->RangeMultiplier(4)->Range(64 << 10, 8 << 20); }
BENCHMARK(BM_PeriodicBoundary)->Apply(Sizes)->Complexity();
BENCHMARK(BM_NearMissLines)->Apply(Sizes)->Complexity();
BENCHMARK(BM_ControlBoundary)->Apply(Sizes)->Complexity();
BENCHMARK(BM_OwnBoundaryRandom)->Apply(Sizes)->Complexity();
BENCHMARK(BM_RootWatchPeriodic)->Apply(Sizes)->Complexity();
BENCHMARK(BM_RootWatchControl)->Apply(Sizes)->Complexity();

BENCHMARK_MAIN();
