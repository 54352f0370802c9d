// The script-visible members of the presentation components.
#pragma once

#include "platform/script/script_registry.h"

void RegisterPresentationBindings(Engine::ScriptRegistry& registry);
