/*
 * Hooks the interface step into the world's early phase and runs it: canvases first, pointers
 * second.
 */
#include "platform/ui/interface_system.h"

#include <cstdint>

#include "platform/engine/world.h"
#include "platform/input/input.h"
#include "platform/ui/canvas.h"
#include "platform/ui/event_system.h"

namespace Engine {

void InterfaceSystem::Install() {
  // Holds the epoch last installed in, so repeated calls return early and a different epoch
  // installs again.
  static uint64_t installedIn = 0;
  World& world = World::Current();
  if (installedIn == world.epoch()) return;
  installedIn = world.epoch();
  Input::Install();
  world.AddFrameSystem(FramePhase::Early, [] { Step(); });
}

void InterfaceSystem::Step() {
  // Placing changes no canvas list, but an index walk keeps even that safe.
  const auto& canvases = Canvas::All();
  for (size_t i = 0; i < canvases.size(); ++i) {
    Canvas* c = canvases[i];
    if (c->alive() && c->isActiveAndEnabled()) c->Place();
  }
  // Comes after placing, so pointers meet this frame's canvas positions.
  if (EventSystem* events = EventSystem::current()) events->Process();
}

}  // namespace Engine
