// GameLogic::PlaceholderManager: spot reservations of the areas. A spot (area name, serial and
// key joined without separator) is held by at most one scene object; each area keeps the list of
// the holders placed in it. Tree tasks and scripts place, release and read reservations.
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "core/base_manager.h"
#include "platform/engine/game_object.h"
#include "platform/engine/object.h"

namespace GameLogic {

class PlaceholderManager final : public BaseManager<PlaceholderManager> {
 public:
  PlaceholderManager() = default;

  // Plain concatenation: ("Gas", 2, "Pump_0") gives "Gas2Pump_0". Distinct triples may share a
  // key ("A", 1, "23" and "A", 12, "3"); the stored form relies on it.
  static std::string SpotKey(std::string_view area, int serial, std::string_view key);
  static std::string AreaKey(std::string_view area, int serial);

  // Reserves the spot for go unless a live object holds it (logged).
  void Place(std::string_view area, int serial, std::string_view key, Engine::GameObject* go);
  // Releases the spot when go holds it (logged otherwise).
  void Remove(std::string_view area, int serial, std::string_view key, Engine::GameObject* go);
  // The manager's own Remove (withdraws the current instance) stays callable beside it.
  using BaseManager<PlaceholderManager>::Remove;
  // The holder; a destroyed holder comes back as its stale handle, which tests as absent.
  Engine::Ref<Engine::GameObject> Get(std::string_view area, int serial, std::string_view key) const;
  // Entries of the area's list, stale ones included; 0 for an area never used.
  int GetAreaPlaceCount(std::string_view area, int serial) const;
  static PlaceholderManager* GetInstance() { return Instance(); }

  std::map<std::string, Engine::Ref<Engine::GameObject>, std::less<>> _objectDict;
  std::map<std::string, std::vector<Engine::Ref<Engine::GameObject>>, std::less<>> _areaDict;
};

}  // namespace GameLogic
