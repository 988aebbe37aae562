// zotool eval FILE: loads a task file, opens its scheduling scene and prints the
// evaluation of its timetable: per rule, in catalogue order, "NN name 好=g 矬=y 错=r"
// (a two-field total's bad part at the rule's level, the parts of a parted rule summed),
// then the grand total "TOTAL 好=g 矬=y 错=r".
#include <QString>
#include <QStringList>
#include <cmath>
#include <cstdio>
#include <exception>
#include <memory>
#include <nlohmann/json.hpp>

#include "common/rule_manager.h"
#include "common/zo_fault.h"
#include "engine/hito/hito.h"
#include "engine/rules/rule_registry.h"
#include "model/elem.h"
#include "model/inst.h"
#include "tools/zotool/cli_output.h"
#include "tools/zotool/task_file.h"

using namespace Qt::StringLiterals;

namespace cmd_eval {

// Six decimals without trailing zeros; a value that rounds to zero prints "0".
QString EvalNumber(double v) {
  if (std::fabs(v) < 5e-7) return u"0"_s;
  QString s = QString::number(v, 'f', 6);
  while (s.endsWith(u'0')) s.chop(1);
  if (s.endsWith(u'.')) s.chop(1);
  return s;
}

QString Values(const TEVGeneral &v) {
  return u"好="_s + EvalNumber(v.好) + u" 矬="_s + EvalNumber(v.矬) + u" 错="_s + EvalNumber(v.错);
}

void Print(const THITO &hito) {
  for (int i = 0; i < GRuleManager->Count(); ++i) {
    const TRuleNo r = static_cast<TRuleNo>(i + 1);
    Line(u"%1 %2 %3"_s.arg(i + 1, 2, 10, QChar(u'0')).arg(GRuleManager->GetItem(i)->Name(), Values(hito.RuleTotal(r))));
  }
  Line(u"TOTAL "_s + Values(hito.EVTotal));
}

// Makes a task current for the scope and frees it, with itself current, at the end.
class TCurrentTask {
public:
  explicit TCurrentTask(std::unique_ptr<TInst> inst) : FPrev(GInst), FInst(std::move(inst)) { GInst = FInst.get(); }
  ~TCurrentTask() {
    GInst = FInst.get();
    FInst.reset();
    GInst = FPrev;
  }
  TCurrentTask(const TCurrentTask &) = delete;
  TCurrentTask &operator=(const TCurrentTask &) = delete;
  TInst &Inst() { return *FInst; }

private:
  TInst *FPrev;
  std::unique_ptr<TInst> FInst;
};

}  // namespace cmd_eval

int CmdEval(const QStringList &args) {
  using namespace cmd_eval;
  if (args.size() != 1) return Fail("eval", u"usage: zotool eval FILE"_s);
  const QString &file = args[0];
  ZoRulesInitialize();
  RegisterDocSectionElems();
  nlohmann::ordered_json jo;
  QString error;
  if (!ReadTaskFile(file, jo, error)) return Fail("eval", error);
  TInst *prev = GInst;
  std::unique_ptr<TInst> inst;
  try {
    inst = TInst::CreateFromJosn(jo);
  } catch (const EZoFault &e) {
    GInst = prev;
    return Fail("eval", u"“%1”不是有效的任务文档：%2"_s.arg(file, e.message()));
  } catch (const std::exception &e) {
    GInst = prev;
    return Fail("eval", QString::fromUtf8(e.what()));
  }
  TCurrentTask task(std::move(inst));
  try {
    task.Inst().战阵开场();
    Print(*task.Inst().FHITObj);
    task.Inst().战阵收场();
    return 0;
  } catch (const EZoFault &e) {
    return Fail("eval", u"“%1”无法开始排课：%2"_s.arg(file, e.message()));
  } catch (const std::exception &e) {
    return Fail("eval", QString::fromUtf8(e.what()));
  }
}
