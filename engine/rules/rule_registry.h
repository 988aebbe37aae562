#pragma once
// Start-up and end of the rule unit. Start-up creates GRuleManager and adds one object
// of each rule class in the fixed catalogue order; the end frees the manager and with it
// every rule object.

void ZoRulesInitialize();
void ZoRulesFinalize();
