/*
 * Holds the one process-wide pointer to the installed rule report source, null until the first
 * set.
 */
#include "workspace/rule_reports.h"

namespace rule_reports {
TRuleReportSource *GSource = nullptr;
}

TRuleReportSource *GetRuleReportSource() { return rule_reports::GSource; }

TRuleReportSource *SetRuleReportSource(TRuleReportSource *Source) {
  TRuleReportSource *prev = rule_reports::GSource;
  rule_reports::GSource = Source;
  return prev;
}
