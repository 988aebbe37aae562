// The offending items of each rule: the evaluation items whose value for the rule is a
// violation, each with the colour the monitor shows it in.
#include "engine/hito/hito.h"
#include "engine/rules/rule_catalogue.h"

void TCatalogueRule::CollectNaoHITEMs(int, TArrayEx<TEReportItem> &) const {}
