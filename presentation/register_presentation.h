// Registers the presentation components (panels, guide overlay, interface components) and
// their state behaviours; the runner and tests call it.
#pragma once

#include "platform/engine/component_registry.h"

void RegisterPresentation(Engine::ComponentRegistry& registry);
