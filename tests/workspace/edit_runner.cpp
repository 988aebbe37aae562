#include "tests/workspace/edit_runner.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QStringList>
#include <algorithm>
#include <cstdlib>
#include <exception>
#include <iostream>
#include <memory>
#include <nlohmann/json.hpp>

#include "common/uc_books.h"
#include "common/zo_fault.h"
#include "model/inst.h"
#include "model/task_document.h"
#include "model/task_payload.h"
#include "tests/ui_support/capturing_notifier.h"
#include "tests/workspace/edit_ops.h"
#include "tools/school_gen/school_gen.h"

using namespace Qt::StringLiterals;
using nlohmann::ordered_json;

namespace edit_runner {
namespace {

const QString KTaskName = u"随机编辑"_s;
// Shrinking replays the sequence many times; past this many replays, or this long, it
// keeps what it has.
constexpr int KMostShrinkRuns = 300;
constexpr qint64 KMostShrinkMs = 120000;

TEditRunFailure Failure(const QString &kind, const QString &detail, int step = -1) {
  return {true, kind, detail, step};
}

QString FaultText(const std::exception &e) {
  if (const auto *f = dynamic_cast<const EZoFault *>(&e)) return f->message();
  return QString::fromUtf8(e.what());
}

std::string DocText() { return GInst->SaveToJosn(false).dump(); }

// A step's line for the log; ZO_RAND_EDITS_LOG=1 shows it at once, so that a run a
// sanitizer stops still shows what it did.
void Note(QStringList *Log, const QString &Line) {
  if (!Log) return;
  *Log << Line;
  if (std::getenv("ZO_RAND_EDITS_LOG")) std::cout << Line.toStdString() << std::endl;
}

// Where two document texts first part, with some text of each around it.
QString FirstDifference(const std::string &a, const std::string &b) {
  size_t i = 0;
  while (i < a.size() && i < b.size() && a[i] == b[i]) ++i;
  const size_t from = i > 80 ? i - 80 : 0;
  const auto around = [&](const std::string &s) { return QString::fromUtf8(s.substr(from, 160)); };
  return u"at %1:\n    was   %2\n    now   %3"_s.arg(i).arg(around(a), around(b));
}

// The account's course book stands in: new subjects take their short names from it.
const TUcBook &Book() {
  static const std::unique_ptr<TUcBook> book = [] {
    const ordered_json chr = {{"Uc", "unknown"}, {"Importance", "1"}, {"Subdivide", false}, {"LPE", false},
                              {"文", "1"},       {"理", "1"},         {"体", ""},          {"趣", ""},
                              {"GH1", false},    {"GH2", false},      {"HLC", nullptr}};
    return TUcBook::CreateFromJosn({{"Name", "随机"}, {"CHARs", {chr}}, {"DISCs", ordered_json::array()}});
  }();
  return *book;
}

// The task as the main window makes it from a stored document: refused or different from
// what was saved is a failure.
TEditRunFailure OpenAndCompare(const ordered_json &jo, const std::string &saved, const QString &label) {
  TInstCurrentGuard keep(GInst);
  try {
    const std::unique_ptr<TInst> inst = TInst::CreateFromJosn正式(jo, true, u'地', QString(), KTaskName, true);
    const std::string again = inst->SaveToJosn(false).dump();
    if (again != saved) return Failure(u"reopen-differs"_s, label + u" "_s + FirstDifference(saved, again));
  } catch (const std::exception &e) {
    return Failure(u"reopen-refused"_s, label + u": "_s + FaultText(e));
  }
  return {};
}

}  // namespace
}  // namespace edit_runner

TEditRunFailure CheckReopens(const QString &Dir) {
  using namespace edit_runner;
  const ordered_json jo = GInst->SaveToJosn(false);
  const std::string saved = jo.dump();
  QString error;
  // The local task file as the save command writes it and the open command reads it. A
  // save refused for its size before anything is written keeps the old file: sound,
  // nothing to open. The save's read-back check is left out on purpose: a document the
  // reader refuses is the editors' fault (the user's work could not be saved), and is
  // reported here as the open's refusal.
  QByteArray payload;
  if (!JsonToTaskPayload(jo, payload, error)) return {};
  const QString jsz = Dir + u"/"_s + KTaskName + u".jsz"_s;
  if (!WriteFileAtomically(jsz, payload, error)) return Failure(u"save-failed"_s, error);
  ordered_json back;
  if (!LoadZipJsonFile(jsz, back, error)) return Failure(u"reopen-refused"_s, u".jsz: "_s + error);
  if (TEditRunFailure f = OpenAndCompare(back, saved, u".jsz"_s); f.Failed) return f;
  // The task document, as the document text is written and read.
  const QString json = Dir + u"/"_s + KTaskName + u".json"_s;
  if (!WriteFileAtomically(json, JsonToDocumentText(jo).toUtf8(), error)) return Failure(u"save-failed"_s, error);
  QByteArray data;
  if (!ReadWholeFile(json, KMaxInflatedPayload, data, error) ||
      !ParseTaskDocumentUtf8(std::string_view(data.constData(), static_cast<size_t>(data.size())), back, error))
    return Failure(u"reopen-refused"_s, u".json: "_s + error);
  return OpenAndCompare(back, saved, u".json"_s);
}

std::vector<TEditStep> TEditRunner::DrawSteps(uint64_t Seed, int Count) {
  const std::vector<TEditOp> &ops = EditOps();
  int total = 0;
  for (const TEditOp &op : ops) total += op.Weight;
  TGenRandom r(Seed);
  std::vector<TEditStep> steps;
  for (int i = 0; i < Count; ++i) {
    int x = r.Below(total), op = 0;
    while (x >= ops[static_cast<size_t>(op)].Weight) x -= ops[static_cast<size_t>(op++)].Weight;
    steps.push_back({op, r.Next()});
  }
  return steps;
}

TEditRunFailure TEditRunner::Run(const std::vector<TEditStep> &Steps, TEditRunStats *Stats, QStringList *Log) const {
  using namespace edit_runner;
  TInstCurrentGuard keep(GInst);
  ordered_json jo;
  QString error;
  if (!ParseTaskDocumentUtf8(FStart, jo, error)) return Failure(u"start-refused"_s, error);
  std::unique_ptr<TInst> inst;
  try {
    inst = TInst::CreateFromJosn正式(jo, true, u'地', QString(), KTaskName, true);
  } catch (const std::exception &e) {
    return Failure(u"start-refused"_s, FaultText(e));
  }
  TCapturingNotifier notes;
  TRandEditViews views;
  TTaskOpGuider guider(&views);
  TEditWorld world;
  world.Guider = &guider;
  world.Views = &views;
  world.Book = &Book();
  const std::vector<TEditOp> &ops = EditOps();
  const int n = static_cast<int>(Steps.size());
  // The document before and after each entry of the history, kept in step with it: an
  // undo must give back the one, a redo the other.
  std::vector<std::pair<std::string, std::string>> sides;
  int cursor = 0;
  for (int i = 0; i < n; ++i) {
    const TEditOp &op = ops[static_cast<size_t>(Steps[static_cast<size_t>(i)].Op)];
    const QString name = QString::fromLatin1(op.Name);
    TGenRandom r(Steps[static_cast<size_t>(i)].Seed);
    const std::string before = DocText();
    const int recorded = world.Recorded;
    world.RecordedAtStart = recorded;
    world.Between.clear();
    notes.Clear();
    TEditResult res;
    try {
      res = op.Run(world, r);
    } catch (const std::exception &e) {
      Note(Log, u"threw %1"_s.arg(name));
      return Failure(u"threw"_s, name + u": "_s + FaultText(e), i);
    }
    static const char *const KOutcomes[] = {"done", "refused", "idle"};
    Note(Log, u"%1 %2: %3"_s.arg(QString::fromLatin1(KOutcomes[int(res.Outcome)]), name, res.What));
    if (Stats) {
      switch (res.Outcome) {
      case TEditOutcome::Done: ++Stats->Done; break;
      case TEditOutcome::Refused: ++Stats->Refused; break;
      case TEditOutcome::Idle: ++Stats->Idle; break;
      }
    }
    const std::string after = DocText();
    if (res.Outcome != TEditOutcome::Done && after != before)
      return Failure(u"refused-changed"_s, name + u" " + res.What + u"\n  " + FirstDifference(before, after), i);
    const bool undo = name == u"undo"_s, redo = name == u"redo"_s;
    if (world.Recorded != recorded) {
      // The documents around each entry the edit recorded, in the order recorded.
      std::vector<std::string> chain{before};
      chain.insert(chain.end(), world.Between.begin(), world.Between.end());
      chain.push_back(after);
      if (static_cast<int>(chain.size()) != world.Recorded - recorded + 1)
        return Failure(u"history-out-of-step"_s, name + u" recorded "_s + QString::number(world.Recorded - recorded), i);
      for (size_t k = 0; k + 1 < chain.size(); ++k) {
        if (cursor >= TTaskOpGuider::MaxOperations) {
          sides.erase(sides.begin());
        } else {
          sides.resize(static_cast<size_t>(cursor));
          ++cursor;
        }
        sides.emplace_back(chain[k], chain[k + 1]);
      }
    } else if (res.Outcome == TEditOutcome::Done && (undo || redo)) {
      const std::string &want = redo ? sides[size_t(cursor)].second : sides[size_t(cursor - 1)].first;
      if (after != want)
        return Failure(u"undo-differs"_s, name + u" " + res.What + u"\n  " + FirstDifference(want, after), i);
      cursor += redo ? 1 : -1;
    }
    if (cursor != guider.Cursor()) return Failure(u"history-out-of-step"_s, name, i);
    // An undo or redo refused for any reason but the mask: the history holds a text the
    // task cannot take back.
    for (const TNotice &note : notes.Notices)
      if ((note.Text.contains(u"无法撤销该操作"_s) || note.Text.contains(u"无法重做该操作"_s)) &&
          !note.Text.contains(u"遮罩状态"_s))
        return Failure(u"undo-refused"_s, note.Text, i);
    if (FReopenEvery > 0 && (i + 1) % FReopenEvery == 0) {
      if (Stats) ++Stats->Reopens;
      if (TEditRunFailure f = CheckReopens(FDir); f.Failed) {
        f.Step = i;
        return f;
      }
    }
  }
  if (TEditRunFailure f = CheckReopens(FDir); f.Failed) {
    f.Step = n - 1;
    return f;
  }
  return {};
}

std::vector<TEditStep> TEditRunner::Shrink(std::vector<TEditStep> Steps, const TEditRunFailure &Failure) const {
  if (Failure.Step >= 0 && Failure.Step + 1 < static_cast<int>(Steps.size())) Steps.resize(size_t(Failure.Step + 1));
  int runs = 0;
  QElapsedTimer spent;
  spent.start();
  const auto more = [&] { return runs < edit_runner::KMostShrinkRuns && spent.elapsed() < edit_runner::KMostShrinkMs; };
  size_t chunk = std::max<size_t>(1, Steps.size() / 2);
  while (chunk >= 1 && more()) {
    bool dropped = false;
    for (size_t start = 0; start < Steps.size() && more();) {
      std::vector<TEditStep> fewer = Steps;
      fewer.erase(fewer.begin() + long(start), fewer.begin() + long(std::min(Steps.size(), start + chunk)));
      ++runs;
      const TEditRunFailure f = Run(fewer);
      if (f.Failed && f.Kind == Failure.Kind) {
        if (f.Step >= 0 && f.Step + 1 < static_cast<int>(fewer.size())) fewer.resize(size_t(f.Step + 1));
        Steps = std::move(fewer);
        dropped = true;
      } else {
        start += chunk;
      }
    }
    if (!dropped) chunk /= 2;
  }
  return Steps;
}

QString TEditRunner::Report(const QString &StartName, uint64_t Seed, const std::vector<TEditStep> &Steps) const {
  QStringList log;
  const TEditRunFailure f = Run(Steps, nullptr, &log);
  QString text = u"start %1, seed %2: %3 after %4 step(s)\n"_s.arg(StartName).arg(Seed).arg(f.Kind).arg(Steps.size());
  for (int i = 0; i < log.size(); ++i) text += u"  %1. %2\n"_s.arg(i + 1).arg(log[i]);
  text += u"  → %1\n"_s.arg(f.Detail);
  text += u"replay: ZO_RAND_EDITS_REPLAY='%1|%2' test_workspace --gtest_filter=RandEdits.Replay\n"_s.arg(
      StartName, StepsText(Steps));
  return text;
}

QString TEditRunner::StepsText(const std::vector<TEditStep> &Steps) {
  QStringList parts;
  for (const TEditStep &s : Steps)
    parts << QString::fromLatin1(EditOps()[static_cast<size_t>(s.Op)].Name) + u":"_s + QString::number(s.Seed);
  return parts.join(u","_s);
}

bool TEditRunner::ParseSteps(const QString &Text, std::vector<TEditStep> &Steps) {
  Steps.clear();
  for (const QString &part : Text.split(u',', Qt::SkipEmptyParts)) {
    const int colon = part.indexOf(u':');
    bool ok = false;
    const uint64_t seed = colon < 0 ? 0 : part.mid(colon + 1).toULongLong(&ok);
    const int op = colon < 0 ? -1 : EditOpIndex(part.left(colon));
    if (!ok || op < 0) return false;
    Steps.push_back({op, seed});
  }
  return true;
}
