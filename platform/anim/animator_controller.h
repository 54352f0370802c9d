// Engine::AnimatorController: an animation state machine asset (a JSON resource, documented in
// docs/animator-controllers.md): bool, trigger, float and int parameters with defaults, states
// with a clip length and state behaviours named by registered type, a default state, and
// transitions from one state or from any state on parameter conditions, taken at once.
// Engine::StateMachineBehaviour is the base of the behaviours; they are registered by name.
#pragma once

#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/field_value.h"

namespace Engine {

class Animator;

enum class AnimatorParameterType { Bool, Trigger, Float, Int };

struct AnimatorParameter {
  std::string name;
  AnimatorParameterType type = AnimatorParameterType::Bool;
  bool boolValue = false;  // bool and trigger
  float floatValue = 0.0f;
  int intValue = 0;
};

struct AnimatorCondition {
  enum class Mode { If, IfNot, Greater, Less, Equals, NotEqual };
  std::string parameter;
  Mode mode = Mode::If;
  float threshold = 0.0f;
};

struct AnimatorTransition {
  // Empty: from any state.
  std::string from;
  std::string to;
  std::vector<AnimatorCondition> conditions;
  // Any-state transitions only: whether the target may be entered again while it is current.
  bool canTransitionToSelf = true;
};

struct AnimatorStateDef {
  std::string name;
  // Seconds of one run of the state's clip; 0 runs it out in the first update.
  float length = 1.0f;
  std::vector<std::string> behaviours;
};

class AnimatorController {
 public:
  std::string name;
  std::vector<AnimatorParameter> parameters;
  std::vector<AnimatorStateDef> states;
  std::string defaultState;
  std::vector<AnimatorTransition> transitions;

  // FormatError names what is wrong (unknown type, state or parameter, a repeated name).
  static std::shared_ptr<AnimatorController> FromJson(const nlohmann::json& json, std::string name = "");
  // The resource at path (a JSON text under Resources/); nullptr when there is none.
  static std::shared_ptr<AnimatorController> Load(std::string_view path);

  const AnimatorStateDef* FindState(std::string_view stateName) const;
  // The resource path it was loaded from, empty for one built in code.
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

// What a layer's current state is, as behaviours and callers read it.
struct AnimatorStateInfo {
  std::string name;
  int shortNameHash = 0;
  int fullPathHash = 0;
  // Runs of the clip since the state was entered: 1 when the first run completes.
  float normalizedTime = 0.0f;
  float length = 0.0f;

  // The short name or the full path ("Base Layer.Show").
  bool IsName(std::string_view stateName) const;
};

// The layer name in full paths.
inline constexpr std::string_view kBaseLayerName = "Base Layer";

class StateMachineBehaviour {
 public:
  virtual ~StateMachineBehaviour() = default;
  // The frame a state is entered (the default state at the animator's first update).
  virtual void OnStateEnter(Animator& animator, const AnimatorStateInfo& stateInfo, int layerIndex) {}
  // Every later update of the state, after its time advanced.
  virtual void OnStateUpdate(Animator& animator, const AnimatorStateInfo& stateInfo, int layerIndex) {}
};

// Behaviour types by the name controller assets use; registering a name again replaces it.
void RegisterStateMachineBehaviour(std::string name,
                                   std::function<std::unique_ptr<StateMachineBehaviour>()> create);
template <class T>
void RegisterStateMachineBehaviour(std::string name) {
  RegisterStateMachineBehaviour(std::move(name), [] { return std::make_unique<T>(); });
}
// nullptr for an unknown name.
std::unique_ptr<StateMachineBehaviour> CreateStateMachineBehaviour(std::string_view name);

// A controller field: {"asset": "Anim/Panel"} (or the path as text) in scene files; a missing
// asset is logged and leaves the field empty.
template <>
struct FieldValue<std::shared_ptr<AnimatorController>> : JsonFieldValue {
  static nlohmann::json ToJson(const std::shared_ptr<AnimatorController>& v);
  static std::shared_ptr<AnimatorController> FromJson(const nlohmann::json& json);
};

}  // namespace Engine
