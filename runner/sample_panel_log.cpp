/*
 * Turns a panel's events into log lines; the handlers are bound under the names registered at the
 * end. Nothing here sets the click count back, so a panel shown again counts on and Hidden logs
 * the running total.
 */
#include "runner/sample_panel_log.h"

#include <string>

#include "platform/engine/log.h"
#include "platform/engine/time.h"

namespace Runner {

void SamplePanelLog::Click() {
  // Raised before logging, so the first click reads 1.
  ++clicks;
  Engine::Log::Info("[panel] " + name() + ": repeat button click " + std::to_string(clicks) + " at frame " +
                    std::to_string(Engine::Time::frameCount()));
}

void SamplePanelLog::Shown() {
  Engine::Log::Info("[panel] " + name() + " shown");
}

void SamplePanelLog::Hidden() {
  Engine::Log::Info("[panel] " + name() + " hidden after " + std::to_string(clicks) + " clicks");
}

void RegisterSamplePanelLog(Engine::ComponentRegistry& registry) {
  registry.Register<SamplePanelLog>("Runner.SamplePanelLog")
      .Method("Click", &SamplePanelLog::Click)
      .Method("Shown", &SamplePanelLog::Shown)
      .Method("Hidden", &SamplePanelLog::Hidden);
}

}  // namespace Runner
