#pragma once
// The rule reports of the current task's evaluation tree: each rule part's summary and
// offending items as the rule computes them over the tree of the open scene.
#include "workspace/rule_reports.h"

class TSceneRuleReportSource : public TRuleReportSource {
public:
  bool GetEReport(const TRule &Rule, int PartIndex, TEReport &Report) override;
  QString HITITLE(const THITEM *Item) override;
};

// Installs the program's source once (start-up).
void InstallSceneRuleReportSource();
