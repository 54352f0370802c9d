// Engine::Animator: the headless animation-state player. Without a controller: named states
// (listed in the scene) known by name and by hash, Play on a layer from a start time (the latest
// accepted calls are kept for tests), the current state of each layer and a playback speed;
// an unknown state warns and changes nothing. With a controller asset: parameters, the state
// machine's transitions and state behaviours, advanced in the late frame phase in game or
// unscaled time.
#pragma once

#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/anim/animator_controller.h"
#include "platform/engine/call_history.h"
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

  enum class UpdateMode { Normal, UnscaledTime };

  // State names; the first is each layer's state until something is played. With a controller
  // the controller's states count as well.
  std::vector<std::string> states;
  float speed = 1.0f;
  UpdateMode updateMode = UpdateMode::Normal;
  // Keeps parameters and the current state when the object is deactivated; otherwise enabling
  // the animator again starts it afresh (Rebind).
  bool keepAnimatorStateOnDisable = false;

  // The state machine; setting one starts it from its default state with default parameters.
  const std::shared_ptr<AnimatorController>& runtimeAnimatorController() const { return controller_; }
  void SetController(std::shared_ptr<AnimatorController> controller);
  // A controller on an enabled animator of an active object.
  bool isInitialized() const;

  // Parameters; a missing one (or one of another type) reads false or 0 and ignores writes.
  bool GetBool(std::string_view name) const;
  void SetBool(std::string_view name, bool value);
  float GetFloat(std::string_view name) const;
  void SetFloat(std::string_view name, float value);
  int GetInteger(std::string_view name) const;
  void SetInteger(std::string_view name, int value);
  void SetTrigger(std::string_view name);
  void ResetTrigger(std::string_view name);
  // The parameter by name, or nullptr.
  const AnimatorParameter* FindParameter(std::string_view name) const;

  // Layer 0's current state (the controller's layer); without a controller the named state.
  AnimatorStateInfo GetCurrentAnimatorStateInfo(int layer = 0) const;
  // Back to the default state at time 0 with default parameters.
  void Rebind();
  // One step of the state machine by delta seconds (the late phase calls it each frame).
  void Advance(float delta);
  // The behaviours of a state of the controller, for tests and callers that look one up.
  std::vector<StateMachineBehaviour*> GetBehaviours(std::string_view stateName) const;

  void OnEnable() override;
  void LateUpdate() override;
  // Copies share the source's controller (also one built in code) and start it afresh.
  void CloneFrom(const Component& source, const CloneMap& map) override;

  // Stable hash of a state name (CRC-32 of its UTF-8 bytes, as a signed int).
  static int StringToHash(std::string_view name);

  void Play(std::string_view stateName, int layer = kDefaultLayer, float normalizedTime = kDefaultTime);
  void Play(int stateNameHash, int layer = kDefaultLayer, float normalizedTime = kDefaultTime);
  bool HasState(int layer, int stateNameHash) const;

  // Short-name hash of the layer's current state; 0 when the animator has no states.
  int CurrentStateHash(int layer = 0) const;
  // The current state's name; empty when none.
  std::string CurrentStateName(int layer = 0) const;

  // The latest kPlayCallLimit accepted calls.
  static constexpr size_t kPlayCallLimit = 64;
  const CallHistory<PlayCall>& playCalls() const { return calls_; }
  void ClearPlayCalls() { calls_.clear(); }

  // Every SetFloat and SetInteger call in order (the latest kParameterWriteLimit), also those
  // the controller has no parameter for, since a look whose controller is an outside asset is
  // checked by what the host wrote.
  static constexpr size_t kParameterWriteLimit = 64;
  const CallHistory<AnimatorParameter>& parameterWrites() const { return writes_; }
  void ClearParameterWrites() { writes_.clear(); }
  // The latest recorded write of the name, or nullptr.
  const AnimatorParameter* LastWrite(std::string_view name) const;

 private:
  const std::string* StateOf(int hash) const;
  AnimatorParameter* Param(std::string_view name, AnimatorParameterType type);
  const AnimatorParameter* Param(std::string_view name, AnimatorParameterType type) const;
  // Records a float or int write, then sets the parameter when the controller has it.
  template <class V>
  void WriteParameter(std::string_view name, AnimatorParameterType type, V AnimatorParameter::*slot, V value);
  bool ConditionsHold(const AnimatorTransition& t) const;
  void EnterState(const AnimatorStateDef* state, float normalizedTime);
  AnimatorStateInfo InfoOf(const AnimatorStateDef& state) const;

  struct StateRuntime {
    const AnimatorStateDef* def = nullptr;
    std::vector<std::unique_ptr<StateMachineBehaviour>> behaviours;
  };
  std::shared_ptr<AnimatorController> controller_;
  std::vector<AnimatorParameter> parameters_;
  std::vector<StateRuntime> runtimes_;
  const AnimatorStateDef* currentState_ = nullptr;
  float stateTime_ = 0.0f;  // seconds in the current state
  bool needsEnter_ = false;
  bool everEnabled_ = false;
  struct LayerState {
    int layer = 0;
    int hash = 0;
  };
  std::vector<LayerState> current_;
  CallHistory<PlayCall> calls_{kPlayCallLimit};
  CallHistory<AnimatorParameter> writes_{kParameterWriteLimit};
};

void RegisterPlatformAnim(class ComponentRegistry& registry);

}  // namespace Engine
