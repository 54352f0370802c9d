// Registers the edit-time authoring tools (PathHelper, UnlockAddTool, UpgradeTemplateLevel):
// their backing fields as scene fields and their properties for set-by-name tools.
#pragma once

#include "platform/engine/component_registry.h"

void RegisterWorldAuthoring(Engine::ComponentRegistry& registry);
