// zotool eval FILE: loads a task file, opens its scheduling scene and prints the
// evaluation of its timetable: per rule, in catalogue order, "NN name 好=g 矬=y 错=r"
// (a two-field total's bad part at the rule's level, the parts of a parted rule summed),
// then the grand total "TOTAL 好=g 矬=y 错=r".
#include <QString>
#include <QStringList>
#include <cstdio>
#include <exception>
#include <memory>

#include "common/rule_manager.h"
#include "common/zo_fault.h"
#include "engine/hito/hito.h"
#include "model/inst.h"
#include "tools/zotool/output_lines.h"
#include "tools/zotool/task_scene.h"

using namespace Qt::StringLiterals;

namespace cmd_eval {

void Print(const THITO &hito) {
  for (int i = 0; i < GRuleManager->Count(); ++i) {
    const TRuleNo r = static_cast<TRuleNo>(i + 1);
    ZoLine(u"%1 %2 %3"_s.arg(i + 1, 2, 10, QChar(u'0')).arg(GRuleManager->GetItem(i)->Name(), ZoValues(hito.RuleTotal(r))));
  }
  ZoLine(u"TOTAL "_s + ZoValues(hito.EVTotal));
}

}  // namespace cmd_eval

int CmdEval(const QStringList &args) {
  using namespace cmd_eval;
  if (args.size() != 1) return ZoFail("eval", u"usage: zotool eval FILE"_s);
  const QString &file = args[0];
  QString error;
  std::unique_ptr<TInst> inst = LoadTaskFile(file, error);
  if (!inst) return ZoFail("eval", error);
  TCurrentTask task(std::move(inst));
  try {
    task.Inst().战阵开场();
    Print(*task.Inst().FHITObj);
    task.Inst().战阵收场();
    return 0;
  } catch (const EZoFault &e) {
    return ZoFail("eval", u"“%1”无法开始排课：%2"_s.arg(file, e.message()));
  } catch (const std::exception &e) {
    return ZoFail("eval", QString::fromUtf8(e.what()));
  }
}
