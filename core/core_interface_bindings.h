// Script bindings of the interface and camera helpers (host.RectTransformExtension,
// host.CameraExtension) and of the pointer event record that the camera controller's entry
// points take (the engine's camera and interface classes are bound with the engine's own).
// RegisterCoreBindings includes them.
#pragma once

namespace Engine {
class ScriptRegistry;
}

void RegisterCoreInterfaceBindings(Engine::ScriptRegistry& registry);
