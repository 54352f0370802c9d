// Registers the interface base's component types: "Engine.RectTransform", "Engine.Canvas",
// "Engine.Graphic" (abstract), "Engine.Image", "Engine.RawImage", "Engine.Button",
// "Engine.EventSystem" and "Engine.EventTrigger"; and the loader of PNG sprites.
#pragma once

#include "platform/engine/component_registry.h"

namespace Engine {

void RegisterPlatformUi(ComponentRegistry& registry);

}  // namespace Engine
