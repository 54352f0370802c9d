// TestBehavior: a test component that starts one behaviour run for every NavMove in the scene,
// with the truck, area, park and point container set on it; the finish and failure lines
// ("行为完成", "行为失败") go to the log at error level.
#pragma once

#include <string>

#include "platform/engine/component.h"
#include "platform/engine/game_object.h"
#include "platform/engine/object.h"

class TestBehavior final : public Engine::Component {
 public:
  TestBehavior() = default;

  std::string BehaviorType;
  std::string BehaviorName;
  Engine::Ref<Engine::GameObject> Truck;
  Engine::Ref<Engine::GameObject> Area;
  Engine::Ref<Engine::GameObject> Park;
  Engine::Ref<Engine::GameObject> AreaPoints;

  void StartBehavior();
};
