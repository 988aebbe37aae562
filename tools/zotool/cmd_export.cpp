// zotool export FILE OUT.xls [--permanent PERM]: loads a task file and writes the Excel 97
// export of its timetables, as the main window's export command does with the account's
// default settings. With --permanent, FILE is exported as a temporary adjustment of PERM
// (the adjustment sheets list what FILE changed against PERM).
#include <QFileInfo>
#include <QString>
#include <QStringList>
#include <cstdio>
#include <exception>
#include <memory>
#include <nlohmann/json.hpp>

#include "common/zo_fault.h"
#include "model/elem.h"
#include "model/inst.h"
#include "output/exports.h"
#include "platform/xls_reader.h"
#include "tools/zotool/output_lines.h"
#include "tools/zotool/task_file.h"

using namespace Qt::StringLiterals;

namespace cmd_export {

// Frees a task with it current.
void FreeTask(std::unique_ptr<TInst> &inst) {
  if (inst) {
    GInst = inst.get();
    inst.reset();
  }
}

}  // namespace cmd_export

int CmdExport(const QStringList &args) {
  const QString usage = u"usage: zotool export FILE OUT.xls [--permanent PERM]"_s;
  QStringList plain;
  QString permanent;
  for (qsizetype i = 0; i < args.size(); ++i) {
    if (args[i] == u"--permanent"_s) {
      if (i + 1 >= args.size() || !permanent.isEmpty()) return ZoFail("export", usage);
      permanent = args[++i];
    } else if (args[i].startsWith(u"--"_s)) {
      return ZoFail("export", u"未知选项 "_s + args[i]);
    } else {
      plain.append(args[i]);
    }
  }
  if (plain.size() != 2) return ZoFail("export", usage);
  const QString &file = plain[0];
  const QString &out = plain[1];

  nlohmann::ordered_json jo, joPerm;
  QString error;
  if (!ReadTaskFile(file, jo, error)) return ZoFail("export", error);
  if (!permanent.isEmpty() && !ReadTaskFile(permanent, joPerm, error)) return ZoFail("export", error);

  bool ok = false;
  {
    TInstCurrentGuard current(GInst);  // the tasks read here are freed before it ends
    std::unique_ptr<TInst> inst, perm;
    QString loading = file;  // the document being read, for the message on a refusal
    try {
      if (permanent.isEmpty()) {
        inst = TInst::CreateFromJosn(jo);
      } else {
        loading = permanent;
        perm = TInst::CreateFromJosn正式(joPerm, false, u' ', QString(), QFileInfo(permanent).completeBaseName(), true);
        loading = file;
        inst = TInst::CreateFromJosn调整(jo, std::move(perm));
      }
      ok = TryExportTimetables(out, TExportUser{}, error);
    } catch (const EZoFault &e) {
      error = inst ? u"导出失败：%1"_s.arg(e.message()) : u"“%1”不是有效的任务文档：%2"_s.arg(loading, e.message());
    } catch (const std::exception &e) {
      error = QString::fromUtf8(e.what());
    }
    cmd_export::FreeTask(inst);
    cmd_export::FreeTask(perm);
  }
  if (!ok) return ZoFail("export", error);

  // What was written, as a reader sees it.
  const TXlsOpenResult book = TXlsWorkbook::Open(out);
  if (!book.Ok()) return ZoFail("export", book.Error);
  std::printf("sheets=%d\n", static_cast<int>(book.Book->Sheets().size()));
  return 0;
}
