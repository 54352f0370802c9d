// Script bindings of the vector helpers (host.Vector2Extension, host.Vector3Extension) and of
// the colliders their nearest-collider forms take. RegisterCoreBindings includes them; tests
// that need only the helpers call this alone.
#pragma once

namespace Engine {
class ScriptRegistry;
}

void RegisterCoreVectorBindings(Engine::ScriptRegistry& registry);
