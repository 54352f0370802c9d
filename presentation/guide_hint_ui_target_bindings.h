// Script bindings of the pointing-hand hint: "Orvo.GuideHintUiTarget".
#pragma once

#include "platform/script/script_registry.h"

void RegisterGuideHintUiTargetBindings(Engine::ScriptRegistry& r);
