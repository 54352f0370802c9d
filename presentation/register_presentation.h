// Registers the presentation components (panels, guide overlay, interface components) and
// their state behaviours; the runner and tests call it.
#pragma once

#include "platform/engine/component_registry.h"

void RegisterPresentation(Engine::ComponentRegistry& registry);
// Part of RegisterPresentation: the quality switch, the zoom-dependent volume, the interface
// camera binder and the tall-screen adapter.
void RegisterSmallComponents(Engine::ComponentRegistry& registry);
