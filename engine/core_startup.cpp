/*
 * Starts and stops the core by creating the rules first, then registering the standard document
 * sections.
 */
#include "engine/core_startup.h"

#include "common/rule_manager.h"
#include "engine/rules/rule_registry.h"
#include "model/document_sections.h"

void ZoCoreInitialize() {
  ZoRulesInitialize();
  RegisterStandardDocSections();
}

// The rule manager's pointer doubles as the started flag, so no separate state is kept.
bool ZoCoreInitialized() { return GRuleManager != nullptr; }

void ZoCoreFinalize() { ZoRulesFinalize(); }
