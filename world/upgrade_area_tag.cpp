/*
 * Holds category and object pairs in one process-wide list and searches it from the front, which
 * keeps the keys in registration order.
 */
#include "world/upgrade_area_tag.h"

namespace GameLogic {

UpgradeAreaTag::Registry& UpgradeAreaTag::After() {
  // Built on the first call, so it exists for whichever tag wakes first.
  static Registry registry;
  return registry;
}

void UpgradeAreaTag::Add(const std::string& category, Engine::GameObject* object) {
  Registry& registry = After();
  // Only the key is compared, so an entry whose object is gone still blocks its category.
  for (const auto& [key, value] : registry) {
    if (key == category) return;
  }
  registry.emplace_back(category, object);
}

std::vector<std::string> UpgradeAreaTag::GetKeys() {
  std::vector<std::string> keys;
  for (const auto& [key, value] : After()) keys.push_back(key);
  return keys;
}

Engine::GameObject* UpgradeAreaTag::GetValue(const std::string& key) {
  for (const auto& [k, value] : After()) {
    if (k == key) return value.Get();
  }
  return nullptr;
}

}  // namespace GameLogic
