// Registers the world tasks' component types (movers, queue points, serving characters, scene
// managers, attachment points, the test driver) with the engine's registry, their tree tasks
// with the task registry, and their script-visible members with the binding registry. The
// runner and the tests call them once at start, before tree assets load.
#pragma once

#include "platform/engine/component_registry.h"

namespace Engine {
class ScriptRegistry;
class TaskRegistry;
}  // namespace Engine

// Also registers the navigation and animator stand-ins, and the tasks with TaskRegistry::Instance().
void RegisterWorldTasks(Engine::ComponentRegistry& registry);
void RegisterWorldTaskTypes(Engine::TaskRegistry& registry);
void RegisterWorldTasksBindings(Engine::ScriptRegistry& registry);
