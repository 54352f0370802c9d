// Engine::Animator: the headless animation-state player, as far as the world code uses it:
// named states (listed in the scene) known by name and by hash, Play on a layer from a start
// time (every accepted call is recorded for tests), the current state of each layer and a
// playback speed. An unknown state warns and changes nothing.
#pragma once

#include <cstdint>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/component.h"

namespace Engine {

class Animator final : public Component {
 public:
  Animator() = default;

  // A Play call that changed the state.
  struct PlayCall {
    int hash = 0;
    std::string state;
    int layer = 0;
    float normalizedTime = 0.0f;  // as passed (kDefaultTime when left out)
  };

  // The "engine picks" values of Play's optional arguments.
  static constexpr int kDefaultLayer = -1;
  static constexpr float kDefaultTime = -std::numeric_limits<float>::infinity();

  // State names; the first is each layer's state until something is played.
  std::vector<std::string> states;
  float speed = 1.0f;

  // Stable hash of a state name (CRC-32 of its UTF-8 bytes, as a signed int).
  static int StringToHash(std::string_view name);

  void Play(std::string_view stateName, int layer = kDefaultLayer, float normalizedTime = kDefaultTime);
  void Play(int stateNameHash, int layer = kDefaultLayer, float normalizedTime = kDefaultTime);
  bool HasState(int layer, int stateNameHash) const;

  // Short-name hash of the layer's current state; 0 when the animator has no states.
  int CurrentStateHash(int layer = 0) const;
  // The current state's name; empty when none.
  std::string CurrentStateName(int layer = 0) const;

  const std::vector<PlayCall>& playCalls() const { return calls_; }
  void ClearPlayCalls() { calls_.clear(); }

 private:
  const std::string* StateOf(int hash) const;
  struct LayerState {
    int layer = 0;
    int hash = 0;
  };
  std::vector<LayerState> current_;
  std::vector<PlayCall> calls_;
};

void RegisterPlatformAnim(class ComponentRegistry& registry);

}  // namespace Engine
