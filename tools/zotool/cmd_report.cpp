// zotool report FILE: opens the task's scheduling scene and prints the rule-check report
// the monitor shows: per rule part, in registration order, "NN title BRIEF" (BRIEF one of
// eqbOK, eqbOnly矬, eqbOnly错, eqbBoth矬错, eqb未启用), then one line per offending item
// "  Y|R item-title"; the last line is "rules=43".
#include <QString>
#include <QStringList>
#include <cstdio>
#include <exception>
#include <memory>

#include "common/rule_manager.h"
#include "common/zo_fault.h"
#include "engine/hito/hit_node.h"
#include "model/inst.h"
#include "tools/zotool/output_lines.h"
#include "tools/zotool/task_scene.h"

using namespace Qt::StringLiterals;

namespace cmd_report {

QString BriefText(TEBrief b) {
  switch (b) {
    case TEBrief::eqbOK: return u"eqbOK"_s;
    case TEBrief::eqbOnly矬: return u"eqbOnly矬"_s;
    case TEBrief::eqbOnly错: return u"eqbOnly错"_s;
    case TEBrief::eqbBoth矬错: return u"eqbBoth矬错"_s;
    case TEBrief::eqb未启用: return u"eqb未启用"_s;
  }
  return u"?"_s;
}

QString Colour(EType e) {
  switch (e) {
    case EType::Y: return u"Y"_s;
    case EType::R: return u"R"_s;
    default: return u"G"_s;
  }
}

void Print() {
  for (int i = 0; i < GRuleManager->Count(); ++i) {
    const TRule *rule = GRuleManager->GetItem(i);
    for (int part = 0; part < rule->PartCount(); ++part) {
      TEReport report;
      if (rule->Parted()) rule->GetEReport_Parted(part, report);
      else rule->GetEReport_NoParted(report);
      ZoLine(u"%1 %2 %3"_s.arg(i + 1, 2, 10, QChar(u'0')).arg(rule->GetTitle(part), BriefText(report.Brief)));
      for (const TEReportItem &item : report.NaoHITEMs) ZoLine(u"  "_s + Colour(item.Value) + u' ' + item.Key->HITITLE());
    }
  }
  ZoLine(u"rules="_s + QString::number(GRuleManager->Count()));
}

}  // namespace cmd_report

int CmdReport(const QStringList &args) {
  using namespace cmd_report;
  if (args.size() != 1) return ZoFail("report", u"usage: zotool report FILE"_s);
  const QString &file = args[0];
  QString error;
  std::unique_ptr<TInst> inst = LoadTaskFile(file, error);
  if (!inst) return ZoFail("report", error);
  TCurrentTask task(std::move(inst));
  try {
    task.Inst().战阵开场();
    Print();
    task.Inst().战阵收场();
    return 0;
  } catch (const EZoFault &e) {
    return ZoFail("report", u"“%1”: %2"_s.arg(file, e.message()));
  } catch (const std::exception &e) {
    return ZoFail("report", QString::fromUtf8(e.what()));
  }
}
