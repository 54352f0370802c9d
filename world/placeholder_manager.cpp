/*
 * Keeps two maps in step: one from spot key to its holder, the other from area key to the list of
 * objects placed there. Place checks the spot and then writes both; Remove checks the holder and
 * then erases from both. Handles of destroyed objects stay in the maps until a later call replaces
 * or erases them, so readers have to test what they get.
 */
#include "world/placeholder_manager.h"

#include <algorithm>

#include "platform/engine/log.h"

namespace GameLogic {

namespace {

// Null is tested before alive() is called, so a null pointer and a destroyed object are refused
// alike.
bool Live(const Engine::GameObject* go) {
  return go != nullptr && go->alive();
}

}  // namespace

std::string PlaceholderManager::SpotKey(std::string_view area, int serial, std::string_view key) {
  return std::string(area) + std::to_string(serial) + std::string(key);
}

std::string PlaceholderManager::AreaKey(std::string_view area, int serial) {
  return std::string(area) + std::to_string(serial);
}

void PlaceholderManager::Place(std::string_view area, int serial, std::string_view key,
                               Engine::GameObject* go) {
  if (!Live(go)) {
    Engine::Log::Error("不能添加空物体");
    return;
  }
  std::string k = SpotKey(area, serial, key);
  auto held = _objectDict.find(k);
  // Only a live holder blocks the spot. A destroyed one is overwritten below, but its entry in the
  // area list stays: placing A, destroying it and placing B leaves an area count of 2.
  if (held != _objectDict.end() && Live(held->second.Get())) {
    Engine::Log::Error("key:" + k + " 已被占位");
    return;
  }
  _objectDict[k] = Engine::Ref<Engine::GameObject>(go);
  _areaDict[AreaKey(area, serial)].emplace_back(go);
}

void PlaceholderManager::Remove(std::string_view area, int serial, std::string_view key,
                                Engine::GameObject* go) {
  if (!Live(go)) {
    Engine::Log::Error("不能移除空物体");
    return;
  }
  std::string k = SpotKey(area, serial, key);
  auto held = _objectDict.find(k);
  if (held == _objectDict.end()) {
    Engine::Log::Error("从占位管理器中移除失败,key:" + k + ",GameObject:" + go->name());
    return;
  }
  // Compares handles rather than liveness, so a live object can't release a spot still recorded
  // for a destroyed one.
  if (held->second != Engine::Ref<Engine::GameObject>(go)) {
    Engine::Log::Error("从占位管理器中移除的不是同一个物体,key:" + k + ",GameObject:" + go->name());
    return;
  }
  _objectDict.erase(held);
  std::string areaKey = AreaKey(area, serial);
  auto list = _areaDict.find(areaKey);
  if (list == _areaDict.end()) {
    Engine::Log::Error("区域不存在对应的占位key:" + areaKey);
    return;
  }
  auto& holders = list->second;
  // Erases one entry only. An object holding two spots in the same area is listed twice and must
  // stay listed once after the first release.
  auto it = std::find(holders.begin(), holders.end(), Engine::Ref<Engine::GameObject>(go));
  if (it != holders.end()) holders.erase(it);
}

Engine::Ref<Engine::GameObject> PlaceholderManager::Get(std::string_view area, int serial,
                                                        std::string_view key) const {
  auto held = _objectDict.find(SpotKey(area, serial, key));
  return held == _objectDict.end() ? Engine::Ref<Engine::GameObject>() : held->second;
}

int PlaceholderManager::GetAreaPlaceCount(std::string_view area, int serial) const {
  auto list = _areaDict.find(AreaKey(area, serial));
  return list == _areaDict.end() ? 0 : static_cast<int>(list->second.size());
}

}  // namespace GameLogic
