// The script-visible members of the world tasks (filled in below as the bindings land).
#include "platform/script/script_registry.h"
#include "world/register_world_tasks.h"

void RegisterWorldTasksBindings(Engine::ScriptRegistry& registry) {
  (void)registry;
}
