#include "workspace/rule_report_source.h"

#include <exception>

#include "common/rule_base.h"
#include "engine/hito/hit_node.h"
#include "model/inst.h"

bool TSceneRuleReportSource::GetEReport(const TRule &Rule, int PartIndex, TEReport &Report) {
  Report = TEReport();
  // The rules read the evaluation tree, which exists only while the scene is open.
  if (!GInst || !GInst->FThescened || !GInst->FHITObj) return false;
  try {
    if (Rule.Parted()) Rule.GetEReport_Parted(PartIndex, Report);
    else Rule.GetEReport_NoParted(Report);
  } catch (const std::exception &e) {
    // A rule that cannot report is shown by its enabled state rather than taking the
    // whole monitor down.
    qWarning("rule report of %s failed: %s", qUtf8Printable(Rule.ClassName()), e.what());
    Report = TEReport();
    return false;
  }
  return true;
}

QString TSceneRuleReportSource::HITITLE(const THITEM *Item) { return Item ? Item->HITITLE() : QString(); }

void InstallSceneRuleReportSource() {
  static TSceneRuleReportSource source;
  SetRuleReportSource(&source);
}
