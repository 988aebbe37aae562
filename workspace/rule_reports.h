#pragma once
// Where the rule-check monitor reads the state of the rules in the current timetable:
// per rule part its summary (TEBrief) and the offending evaluation items with their
// colours, and the title of such an item. The program installs the source that reads the
// evaluation tree of the open scene; until one is installed the monitor shows the rule
// parts with their enabled state only.
#include <QString>

#include "common/eval_values.h"

class TRule;
class THITEM;

class TRuleReportSource {
public:
  virtual ~TRuleReportSource() = default;
  // Fills Report for one part of the rule (part 0 of a rule without parts): its Brief
  // and, for a part with violations, NaoHITEMs. False when no report can be had now
  // (no open scene); Report is then left empty.
  virtual bool GetEReport(const TRule &Rule, int PartIndex, TEReport &Report) = 0;
  // The display title of an offending item (THITEM.HITITLE).
  virtual QString HITITLE(const THITEM *Item) = 0;
};

// The installed source, or nil; Set returns the previous one (not owned).
TRuleReportSource *GetRuleReportSource();
TRuleReportSource *SetRuleReportSource(TRuleReportSource *Source);
