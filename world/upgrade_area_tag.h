// GameLogic::UpgradeAreaTag: registers its scene object under a category name, once, in a
// static registry that scripts query (GetKeys in registration order, GetValue). Entries live
// for the process: later tags of a category are ignored, destroyed objects stay listed.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/game_object.h"
#include "platform/engine/object.h"

namespace GameLogic {

class UpgradeAreaTag final : public Engine::Component {
 public:
  // Categories in the order they were first registered.
  using Registry = std::vector<std::pair<std::string, Engine::Ref<Engine::GameObject>>>;

  UpgradeAreaTag() = default;
  std::string category;

  // Keeps the first object of a category; later ones are ignored without a message.
  static void Add(const std::string& category, Engine::GameObject* object);
  static const Registry& GetArea() { return After(); }
  static std::vector<std::string> GetKeys();
  // The object of the category, or null (also when it was destroyed).
  static Engine::GameObject* GetValue(const std::string& key);
  // Empties the registry; for tests.
  static void Clear() { After().clear(); }

  void Awake() override { Add(category, gameObject()); }

 private:
  static Registry& After();
};

// Data holders that scripts read; no behaviour.
class UpgradePersonActive final : public Engine::Component {
 public:
  UpgradePersonActive() = default;
  std::string carcategory;
  int activeLevel = 0;
};

class UpgradeTouchPoint final : public Engine::Component {
 public:
  UpgradeTouchPoint() = default;
  float targetSize = 0.0f;
};

}  // namespace GameLogic
