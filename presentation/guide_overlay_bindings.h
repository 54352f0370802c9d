// Script bindings of the guide overlay: "Orvo.GuideObjectManager", "Orvo.GuideCanvas",
// "GuideHighlight", "Orvo.GuideMask" and "GuideTargetHand".
#pragma once

#include "platform/script/script_registry.h"

void RegisterGuideOverlayBindings(Engine::ScriptRegistry& r);
