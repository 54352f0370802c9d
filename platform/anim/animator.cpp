/*
 * Finds animation states by the hash of their name, tracks the state played on each layer and
 * registers the animator's scene fields. Both forms of Play end in the one that takes a hash,
 * which refuses an unknown state before changing anything, then updates the layer, enters the
 * controller's state on layer 0 and records the call. Lookups search the animator's own list
 * before the controller's states.
 */
#include "platform/anim/animator.h"

#include <array>

#include "platform/engine/component_registry.h"
#include "platform/engine/log.h"

namespace Engine {

namespace {

// Entry i is the byte i pushed through eight steps of the reflected CRC-32 polynomial. The table
// is built once, on first use.
const std::array<uint32_t, 256>& CrcTable() {
  static const std::array<uint32_t, 256> table = [] {
    std::array<uint32_t, 256> t{};
    for (uint32_t i = 0; i < 256; ++i) {
      uint32_t c = i;
      for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
      t[i] = c;
    }
    return t;
  }();
  return table;
}

}  // namespace

// Starts from all ones and inverts at the end, as CRC-32 does. An empty name therefore hashes to
// 0, the value CurrentStateHash also gives when there is no state.
int Animator::StringToHash(std::string_view name) {
  uint32_t crc = 0xFFFFFFFFu;
  for (unsigned char ch : name) crc = CrcTable()[(crc ^ ch) & 0xFF] ^ (crc >> 8);
  return static_cast<int>(crc ^ 0xFFFFFFFFu);
}

// Hashes the names again on each lookup, and the first match wins. The pointer leads into the
// state list or the controller, so it must not be kept across changes to either.
const std::string* Animator::StateOf(int hash) const {
  for (const std::string& state : states) {
    if (StringToHash(state) == hash) return &state;
  }
  if (controller_) {
    for (const auto& def : controller_->states) {
      if (StringToHash(def.name) == hash) return &def.name;
    }
  }
  return nullptr;
}

bool Animator::HasState(int /*layer*/, int stateNameHash) const {
  return StateOf(stateNameHash) != nullptr;
}

void Animator::Play(std::string_view stateName, int layer, float normalizedTime) {
  // Checked here as well so that the warning can show the name; the other form knows only the
  // hash.
  if (!StateOf(StringToHash(stateName))) {
    Log::Warning("Animator.Play: no state named \"" + std::string(stateName) + "\" on \"" + name() + "\"");
    return;
  }
  Play(StringToHash(stateName), layer, normalizedTime);
}

void Animator::Play(int stateNameHash, int layer, float normalizedTime) {
  const std::string* state = StateOf(stateNameHash);
  if (!state) {
    Log::Warning("Animator.Play: no state with hash " + std::to_string(stateNameHash) + " on \"" + name() +
                 "\"");
    return;
  }
  // Negative layers, the default -1 among them, mean layer 0. The call record below keeps the
  // layer as passed.
  int target = layer < 0 ? 0 : layer;
  bool found = false;
  for (auto& entry : current_) {
    if (entry.layer == target) {
      entry.hash = stateNameHash;
      found = true;
    }
  }
  if (!found) current_.push_back({target, stateNameHash});
  if (controller_ && target == 0) {
    if (const AnimatorStateDef* def = controller_->FindState(*state)) EnterState(def, normalizedTime);
  }
  calls_.push_back({stateNameHash, *state, layer, normalizedTime});
}

int Animator::CurrentStateHash(int layer) const {
  // The state machine can move on without a Play call, so its state takes precedence over the
  // entry stored by Play.
  if (currentState_ && layer == 0) return StringToHash(currentState_->name);
  for (const auto& entry : current_) {
    if (entry.layer == layer) return entry.hash;
  }
  // A layer on which nothing was played reports the first listed state.
  return states.empty() ? 0 : StringToHash(states.front());
}

std::string Animator::CurrentStateName(int layer) const {
  const std::string* state = StateOf(CurrentStateHash(layer));
  return state ? *state : std::string();
}

void RegisterPlatformAnim(ComponentRegistry& registry) {
  // These strings are the names scene data uses, so renaming one breaks existing scenes. The
  // controller is a property because assigning it must go through SetController, which starts the
  // state machine.
  registry.Register<Animator>("Engine.Animator")
      .Field("states", &Animator::states)
      .Field("speed", &Animator::speed)
      .EnumField(
          "updateMode", &Animator::updateMode,
          {{"Normal", Animator::UpdateMode::Normal}, {"UnscaledTime", Animator::UpdateMode::UnscaledTime}})
      .Field("keepAnimatorStateOnDisable", &Animator::keepAnimatorStateOnDisable)
      .Property<std::shared_ptr<AnimatorController>>(
          "controller", [](const Animator& a) { return a.runtimeAnimatorController(); },
          [](Animator& a, const std::shared_ptr<AnimatorController>& c) { a.SetController(c); });
}

}  // namespace Engine
