/*
 * Ties the timer manager's type to the text name it is registered under.
 */
#include "core/register_core.h"

#include "core/timer.h"

void RegisterCore(Engine::ComponentRegistry& registry) {
  registry.Register<Template::Timer::TimerManager>("Template.Timer.TimerManager");
}
