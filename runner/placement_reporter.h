// Runner::PlacementReporter: a component of the sample placement scene that logs what the
// mock-up panel does (plot chosen, caption, plots filled, bubble coins and collections), so a
// headless run shows the scene being played.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/component_registry.h"
#include "platform/engine/object.h"
#include "presentation/vask_ui.h"

namespace Runner {

class PlacementReporter : public Engine::Component {
 public:
  Engine::Ref<VaskUI> panel;

  void LateUpdate() override;

 private:
  bool seen_ = false;
  int plot_ = -1;
  std::string caption_;
  int kind_ = -1;
  bool open_ = false;
  std::map<int, int> plots_;
  std::vector<int> coins_;
};

// Registers "Runner.PlacementReporter".
void RegisterPlacementReporter(Engine::ComponentRegistry& registry);

}  // namespace Runner
