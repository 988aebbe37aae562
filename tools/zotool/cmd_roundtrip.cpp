// zotool roundtrip IN OUT: loads a task file, writes it in the format OUT's extension
// names, reads OUT back and compares the two document texts.
#include <QString>
#include <QStringList>
#include <cstdio>
#include <exception>
#include <memory>
#include <nlohmann/json.hpp>

#include "common/zo_fault.h"
#include "model/inst.h"
#include "model/task_payload.h"
#include "tools/zotool/output_lines.h"
#include "tools/zotool/task_file.h"

using namespace Qt::StringLiterals;

namespace {

// Loads the document into a task and writes the task's document back.
bool RoundTrip(const nlohmann::ordered_json &in, nlohmann::ordered_json &out, QString &error) {
  return ReadsAsTask(in, error, [&](TInst &inst) { out = inst.SaveToJosn(false); });
}

}  // namespace

int CmdRoundtrip(const QStringList &args) {
  if (args.size() != 2) return ZoFail("roundtrip", u"usage: zotool roundtrip IN OUT"_s);
  const QString &inName = args[0];
  const QString &outName = args[1];
  for (const QString &n : {inName, outName})
    if (!IsTaskFileName(n))
      return ZoFail("roundtrip", u"“%1”：文件扩展名须为 .json 或 .jsz"_s.arg(n));

  nlohmann::ordered_json in, out, back;
  QString error;
  if (!ReadTaskFile(inName, in, error)) return ZoFail("roundtrip", error);
  if (!RoundTrip(in, out, error)) return ZoFail("roundtrip", u"“%1”不是有效的任务文档：%2"_s.arg(inName, error));
  if (!WriteTaskFile(outName, out, error)) return ZoFail("roundtrip", error);
  if (!ReadTaskFile(outName, back, error)) return ZoFail("roundtrip", error);

  const QStringList a = JsonToDocumentText(in).split(u'\n');
  const QStringList b = JsonToDocumentText(back).split(u'\n');
  const qsizetype n = std::max(a.size(), b.size());
  for (qsizetype i = 0; i < n; ++i) {
    const QString la = i < a.size() ? a[i] : u"<end of text>"_s;
    const QString lb = i < b.size() ? b[i] : u"<end of text>"_s;
    if (la != lb) {
      std::printf("line %lld: %s | %s\n", static_cast<long long>(i + 1), qPrintable(la), qPrintable(lb));
      return 1;
    }
  }
  std::printf("identical\n");
  return 0;
}
