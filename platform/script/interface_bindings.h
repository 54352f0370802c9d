// The input, camera and interface classes as scripts see them under host.Engine: Input (with
// Touch and TouchPhase), Camera and Ray, and the interface's RectTransform, Canvas, Graphic, Image
// and Button (with its click event) as handles.
// RegisterEngineBindings calls it.
#pragma once

namespace Engine {

class ScriptRegistry;

void RegisterInterfaceBindings(ScriptRegistry& registry);

}  // namespace Engine
