#pragma once
// Start-up and end of the rule unit. Start-up creates GRuleManager and adds one object
// of each rule class in the fixed catalogue order; the end frees the manager and with it
// every rule object. Programs and tests call the core's start-up (engine/core_startup.h),
// which runs this one.

void ZoRulesInitialize();
void ZoRulesFinalize();
