// Script bindings of the interface and camera helpers (host.RectTransformExtension,
// host.CameraExtension) and of the engine classes they take: Engine.Camera, Engine.Canvas,
// Engine.RectTransform and the pointer event record. RegisterCoreBindings includes them.
#pragma once

namespace Engine {
class ScriptRegistry;
}

void RegisterCoreInterfaceBindings(Engine::ScriptRegistry& registry);
