/*
 * Turns a JSON asset into a checked AnimatorController and runs it inside Animator. Loading
 * resolves the names of states and parameters up front, so a bad asset fails there and not while
 * running. An animator then copies the parameters, creates its own behaviour instances and keeps
 * raw pointers into the controller's states, so controller_, runtimes_ and currentState_ have to
 * change together. LateUpdate feeds time to Advance, which tests transitions against the
 * parameters, uses up triggers and runs the callbacks of the current state.
 */
#include "platform/anim/animator_controller.h"

#include <cmath>
#include <map>

#include "platform/anim/animator.h"
#include "platform/engine/errors.h"
#include "platform/engine/log.h"
#include "platform/engine/resources.h"
#include "platform/engine/time.h"

namespace Engine {

namespace {

// Built on first use, so a registration made during static initialization in another file finds it
// ready. std::less<> allows lookup by string_view without making a std::string.
std::map<std::string, std::function<std::unique_ptr<StateMachineBehaviour>()>, std::less<>>& Behaviours() {
  static std::map<std::string, std::function<std::unique_ptr<StateMachineBehaviour>()>, std::less<>> table;
  return table;
}

const nlohmann::json* Member(const nlohmann::json& object, const char* key) {
  auto it = object.find(key);
  return it == object.end() ? nullptr : &*it;
}

// required matters only for a missing key: optional text then comes back empty. A value that is
// not text throws either way.
std::string Text(const nlohmann::json& object, const char* key, const std::string& where, bool required) {
  const nlohmann::json* v = Member(object, key);
  if (!v) {
    if (required) throw FormatError("AnimatorController: " + where + " needs \"" + key + "\"");
    return {};
  }
  if (!v->is_string()) throw FormatError("AnimatorController: " + where + "'s \"" + key + "\" must be text");
  return v->get<std::string>();
}

AnimatorParameterType ParameterType(const std::string& text) {
  if (text == "Bool") return AnimatorParameterType::Bool;
  if (text == "Trigger") return AnimatorParameterType::Trigger;
  if (text == "Float") return AnimatorParameterType::Float;
  if (text == "Int") return AnimatorParameterType::Int;
  throw FormatError("AnimatorController: unknown parameter type \"" + text + "\"");
}

AnimatorCondition::Mode ConditionMode(const std::string& text) {
  using Mode = AnimatorCondition::Mode;
  if (text == "If") return Mode::If;
  if (text == "IfNot") return Mode::IfNot;
  if (text == "Greater") return Mode::Greater;
  if (text == "Less") return Mode::Less;
  if (text == "Equals") return Mode::Equals;
  if (text == "NotEqual") return Mode::NotEqual;
  throw FormatError("AnimatorController: unknown condition mode \"" + text + "\"");
}

// A missing key reads as an empty list. That list is static because the result is a reference and
// has to outlive the call.
const nlohmann::json& List(const nlohmann::json& json, const char* key) {
  static const nlohmann::json kEmpty = nlohmann::json::array();
  const nlohmann::json* v = Member(json, key);
  if (!v) return kEmpty;
  if (!v->is_array()) throw FormatError(std::string("AnimatorController: \"") + key + "\" must be a list");
  return *v;
}

}  // namespace

// --- The asset ------------------------------------------------------------------------------

std::shared_ptr<AnimatorController> AnimatorController::FromJson(const nlohmann::json& json,
                                                                 std::string name) {
  if (!json.is_object()) throw FormatError("AnimatorController: the asset must be a JSON object");
  auto c = std::make_shared<AnimatorController>();
  c->name = std::move(name);
  for (const auto& p : List(json, "parameters")) {
    if (!p.is_object()) throw FormatError("AnimatorController: a parameter must be an object");
    AnimatorParameter param;
    param.name = Text(p, "name", "a parameter", true);
    param.type = ParameterType(Text(p, "type", "parameter \"" + param.name + "\"", true));
    // Names have to be unique because Param and FindParameter stop at the first match; a second
    // entry could never be reached.
    for (const auto& other : c->parameters) {
      if (other.name == param.name)
        throw FormatError("AnimatorController: parameter \"" + param.name + "\" twice");
    }
    if (const nlohmann::json* d = Member(p, "default")) {
      switch (param.type) {
        case AnimatorParameterType::Bool:
        case AnimatorParameterType::Trigger:
          param.boolValue = BoolFromJson(*d);
          break;
        case AnimatorParameterType::Float:
          param.floatValue = FloatFromJson(*d);
          break;
        case AnimatorParameterType::Int:
          param.intValue = IntFromJson(*d);
          break;
      }
    }
    c->parameters.push_back(std::move(param));
  }
  for (const auto& s : List(json, "states")) {
    if (!s.is_object()) throw FormatError("AnimatorController: a state must be an object");
    AnimatorStateDef state;
    state.name = Text(s, "name", "a state", true);
    if (c->FindState(state.name)) throw FormatError("AnimatorController: state \"" + state.name + "\" twice");
    if (const nlohmann::json* l = Member(s, "length")) {
      state.length = FloatFromJson(*l);
      if (!std::isfinite(state.length) || state.length < 0.0f) {
        throw FormatError("AnimatorController: state \"" + state.name + "\" has a bad length");
      }
    }
    // Only the JSON type is checked here. Whether a name is registered comes up in SetController,
    // so an asset can be loaded before its behaviour types are registered.
    for (const auto& b : List(s, "behaviours")) {
      if (!b.is_string()) throw FormatError("AnimatorController: a behaviour is named by text");
      state.behaviours.push_back(b.get<std::string>());
    }
    c->states.push_back(std::move(state));
  }
  if (c->states.empty()) throw FormatError("AnimatorController: no states");
  c->defaultState = Text(json, "defaultState", "the asset", false);
  if (c->defaultState.empty()) c->defaultState = c->states.front().name;
  if (!c->FindState(c->defaultState)) {
    throw FormatError("AnimatorController: unknown default state \"" + c->defaultState + "\"");
  }
  // Transitions are read last because they name states and parameters, which must all be known by
  // now. The order of the keys in the JSON text doesn't matter.
  for (const auto& t : List(json, "transitions")) {
    if (!t.is_object()) throw FormatError("AnimatorController: a transition must be an object");
    AnimatorTransition tr;
    tr.from = Text(t, "from", "a transition", false);
    // "Any" and a missing "from" both end up as the empty string, the mark Advance looks for. A
    // state that is itself called "Any" therefore can't be given as a source.
    if (tr.from == "Any") tr.from.clear();
    tr.to = Text(t, "to", "a transition", true);
    if (!tr.from.empty() && !c->FindState(tr.from)) {
      throw FormatError("AnimatorController: transition from unknown state \"" + tr.from + "\"");
    }
    if (!c->FindState(tr.to))
      throw FormatError("AnimatorController: transition to unknown state \"" + tr.to + "\"");
    if (const nlohmann::json* self = Member(t, "canTransitionToSelf"))
      tr.canTransitionToSelf = BoolFromJson(*self);
    for (const auto& k : List(t, "conditions")) {
      if (!k.is_object()) throw FormatError("AnimatorController: a condition must be an object");
      AnimatorCondition cond;
      cond.parameter = Text(k, "parameter", "a condition", true);
      cond.mode = ConditionMode(Text(k, "mode", "a condition", true));
      if (const nlohmann::json* th = Member(k, "threshold")) cond.threshold = FloatFromJson(*th);
      bool known = false;
      for (const auto& p : c->parameters) known |= p.name == cond.parameter;
      if (!known)
        throw FormatError("AnimatorController: condition on unknown parameter \"" + cond.parameter + "\"");
      tr.conditions.push_back(std::move(cond));
    }
    c->transitions.push_back(std::move(tr));
  }
  return c;
}

std::shared_ptr<AnimatorController> AnimatorController::Load(std::string_view path) {
  auto text = Resources::Load<TextAsset>(path);
  if (!text) return nullptr;
  auto controller = FromJson(text->Json(), text->name());
  controller->path_ = std::string(path);
  return controller;
}

const AnimatorStateDef* AnimatorController::FindState(std::string_view stateName) const {
  for (const auto& s : states) {
    if (s.name == stateName) return &s;
  }
  return nullptr;
}

bool AnimatorStateInfo::IsName(std::string_view stateName) const {
  if (stateName == name) return true;
  // The length is compared first: it makes the index valid and leaves no room between prefix, dot
  // and suffix. For "Show" the full path has 10 + 1 + 4 = 15 characters, with the dot at index 10.
  return stateName.size() == kBaseLayerName.size() + 1 + name.size() &&
         stateName.starts_with(kBaseLayerName) && stateName[kBaseLayerName.size()] == '.' &&
         stateName.ends_with(name);
}

void RegisterStateMachineBehaviour(std::string name,
                                   std::function<std::unique_ptr<StateMachineBehaviour>()> create) {
  Behaviours()[std::move(name)] = std::move(create);
}

std::unique_ptr<StateMachineBehaviour> CreateStateMachineBehaviour(std::string_view name) {
  auto it = Behaviours().find(name);
  // An entry may hold an empty function, and calling that would throw std::bad_function_call, so
  // it counts as unknown.
  if (it == Behaviours().end() || !it->second) return nullptr;
  return it->second();
}

nlohmann::json FieldValue<std::shared_ptr<AnimatorController>>::ToJson(
    const std::shared_ptr<AnimatorController>& v) {
  // A controller built in code has no path to refer to, so it is written as null like an empty
  // field, and FromJson reads null back as no controller.
  if (!v || v->path().empty()) return nullptr;
  return nlohmann::json{{"asset", v->path()}};
}

std::shared_ptr<AnimatorController> FieldValue<std::shared_ptr<AnimatorController>>::FromJson(
    const nlohmann::json& json) {
  if (json.is_null()) return nullptr;
  std::string path;
  if (json.is_string()) {
    path = json.get<std::string>();
  } else if (json.is_object() && json.contains("asset") && json["asset"].is_string()) {
    path = json["asset"].get<std::string>();
  } else {
    throw FormatError("an animator controller is {\"asset\": \"Path/Name\"}");
  }
  auto controller = AnimatorController::Load(path);
  if (!controller) Log::Error("Animator controller asset not found: " + path);
  return controller;
}

// --- The animator's state machine -----------------------------------------------------------

void Animator::SetController(std::shared_ptr<AnimatorController> controller) {
  // Letting go of the old controller may free its states. The runtimes' def and currentState_
  // point into them, so both are cleared before anything reads them, and Rebind then picks the new
  // default state.
  controller_ = std::move(controller);
  runtimes_.clear();
  currentState_ = nullptr;
  if (controller_) {
    for (const auto& def : controller_->states) {
      StateRuntime runtime;
      runtime.def = &def;
      for (const auto& behaviourName : def.behaviours) {
        if (auto b = CreateStateMachineBehaviour(behaviourName)) {
          runtime.behaviours.push_back(std::move(b));
        } else {
          Log::Error("Animator \"" + name() + "\": unknown state behaviour \"" + behaviourName +
                     "\" in state \"" + def.name + "\"");
        }
      }
      runtimes_.push_back(std::move(runtime));
    }
  }
  Rebind();
}

bool Animator::isInitialized() const {
  return controller_ != nullptr && isActiveAndEnabled();
}

// Copies the parameters so that animators sharing a controller keep separate values. The behaviour
// instances in runtimes_ are not recreated, so fields they hold survive a Rebind, as do the
// records in writes_.
void Animator::Rebind() {
  parameters_ = controller_ ? controller_->parameters : std::vector<AnimatorParameter>{};
  currentState_ = controller_ ? controller_->FindState(controller_->defaultState) : nullptr;
  stateTime_ = 0.0f;
  needsEnter_ = currentState_ != nullptr;
}

// A parameter of another type gives nullptr, not a conversion: SetBool on a Float does nothing.
// The pointer goes into parameters_, which Rebind replaces.
AnimatorParameter* Animator::Param(std::string_view paramName, AnimatorParameterType type) {
  for (auto& p : parameters_) {
    if (p.name == paramName) return p.type == type ? &p : nullptr;
  }
  return nullptr;
}

const AnimatorParameter* Animator::Param(std::string_view paramName, AnimatorParameterType type) const {
  return const_cast<Animator*>(this)->Param(paramName, type);
}

const AnimatorParameter* Animator::FindParameter(std::string_view paramName) const {
  for (const auto& p : parameters_) {
    if (p.name == paramName) return &p;
  }
  return nullptr;
}

bool Animator::GetBool(std::string_view n) const {
  const AnimatorParameter* p = Param(n, AnimatorParameterType::Bool);
  return p && p->boolValue;
}
void Animator::SetBool(std::string_view n, bool value) {
  if (AnimatorParameter* p = Param(n, AnimatorParameterType::Bool)) p->boolValue = value;
}
float Animator::GetFloat(std::string_view n) const {
  const AnimatorParameter* p = Param(n, AnimatorParameterType::Float);
  return p ? p->floatValue : 0.0f;
}
void Animator::SetFloat(std::string_view n, float value) {
  WriteParameter(n, AnimatorParameterType::Float, &AnimatorParameter::floatValue, value);
}
int Animator::GetInteger(std::string_view n) const {
  const AnimatorParameter* p = Param(n, AnimatorParameterType::Int);
  return p ? p->intValue : 0;
}
void Animator::SetInteger(std::string_view n, int value) {
  WriteParameter(n, AnimatorParameterType::Int, &AnimatorParameter::intValue, value);
}
template <class V>
void Animator::WriteParameter(std::string_view n, AnimatorParameterType type, V AnimatorParameter::*slot,
                              V value) {
  // Recorded even when no controller holds the parameter: the write is what callers check.
  AnimatorParameter write{std::string(n), type};
  write.*slot = value;
  writes_.push_back(std::move(write));
  if (AnimatorParameter* p = Param(n, type)) p->*slot = value;
}
// Matches by name alone, so after SetFloat and then SetInteger on one name the integer record is
// returned. SetBool and the trigger calls leave no record.
const AnimatorParameter* Animator::LastWrite(std::string_view n) const {
  for (auto it = writes_.end(); it != writes_.begin();) {
    --it;
    if (it->name == n) return &*it;
  }
  return nullptr;
}
void Animator::SetTrigger(std::string_view n) {
  if (AnimatorParameter* p = Param(n, AnimatorParameterType::Trigger)) p->boolValue = true;
}
void Animator::ResetTrigger(std::string_view n) {
  if (AnimatorParameter* p = Param(n, AnimatorParameterType::Trigger)) p->boolValue = false;
}

// All conditions have to hold, and the first failure ends the test. An empty list holds, so a
// transition without conditions is ready whenever its source state fits.
bool Animator::ConditionsHold(const AnimatorTransition& t) const {
  using Mode = AnimatorCondition::Mode;
  for (const auto& c : t.conditions) {
    const AnimatorParameter* p = FindParameter(c.parameter);
    if (!p) return false;
    // Mapping every type to a float lets the threshold modes work for all of them: a set bool is
    // 1, so Greater with threshold 0.5 holds. If and IfNot read boolValue whatever the type.
    float value = p->type == AnimatorParameterType::Float ? p->floatValue
                  : p->type == AnimatorParameterType::Int ? static_cast<float>(p->intValue)
                                                          : (p->boolValue ? 1.0f : 0.0f);
    bool holds = false;
    switch (c.mode) {
      case Mode::If:
        holds = p->boolValue;
        break;
      case Mode::IfNot:
        holds = !p->boolValue;
        break;
      case Mode::Greater:
        holds = value > c.threshold;
        break;
      case Mode::Less:
        holds = value < c.threshold;
        break;
      case Mode::Equals:
        holds = value == c.threshold;
        break;
      case Mode::NotEqual:
        holds = value != c.threshold;
        break;
    }
    if (!holds) return false;
  }
  return true;
}

AnimatorStateInfo Animator::InfoOf(const AnimatorStateDef& state) const {
  AnimatorStateInfo info;
  info.name = state.name;
  info.shortNameHash = StringToHash(state.name);
  info.fullPathHash = StringToHash(std::string(kBaseLayerName) + "." + state.name);
  info.length = state.length;
  // With stateTime_ 0.125 and length 0.25 this is 0.5. A zero length can't be divided by, so it
  // reads 0 while the entry is pending and 1 afterwards.
  info.normalizedTime = state.length > 0.0f ? stateTime_ / state.length : (needsEnter_ ? 0.0f : 1.0f);
  return info;
}

AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo(int layer) const {
  if (currentState_) return InfoOf(*currentState_);
  AnimatorStateInfo info;
  info.name = CurrentStateName(layer);
  info.shortNameHash = CurrentStateHash(layer);
  info.fullPathHash = info.name.empty() ? 0 : StringToHash(std::string(kBaseLayerName) + "." + info.name);
  return info;
}

std::vector<StateMachineBehaviour*> Animator::GetBehaviours(std::string_view stateName) const {
  std::vector<StateMachineBehaviour*> out;
  for (const auto& r : runtimes_) {
    if (r.def->name != stateName) continue;
    for (const auto& b : r.behaviours) out.push_back(b.get());
  }
  return out;
}

// Leaves the enter callbacks to Advance, through needsEnter_. A normalizedTime of 0.5 in a 0.25 s
// state starts at 0.125 s; negative, NaN and infinite values start at 0. state must not be null.
void Animator::EnterState(const AnimatorStateDef* state, float normalizedTime) {
  currentState_ = state;
  stateTime_ =
      state->length * (std::isfinite(normalizedTime) && normalizedTime > 0.0f ? normalizedTime : 0.0f);
  needsEnter_ = true;
}

// Picks a transition, then runs either the enter or the update callbacks. Time doesn't move in the
// entry step, so OnStateEnter sees the start time set by EnterState.
void Animator::Advance(float delta) {
  if (!controller_ || !currentState_) return;
  // At most one transition a frame; the state entered is updated from the next frame on.
  const AnimatorTransition* taken = nullptr;
  // Any-state transitions come first, so one that holds beats a transition from the current state.
  // Within each group the order in the asset decides.
  for (const auto& t : controller_->transitions) {
    if (!t.from.empty()) continue;
    if (!t.canTransitionToSelf && t.to == currentState_->name) continue;
    if (ConditionsHold(t)) {
      taken = &t;
      break;
    }
  }
  if (!taken) {
    for (const auto& t : controller_->transitions) {
      if (t.from == currentState_->name && ConditionsHold(t)) {
        taken = &t;
        break;
      }
    }
  }
  if (taken) {
    // Only the transition taken uses up its triggers; triggers named by others stay set and can
    // fire in a later step. Without the reset, an any-state transition that may target itself
    // would be taken again in the next step.
    for (const auto& c : taken->conditions) {
      if (const AnimatorParameter* p = FindParameter(c.parameter);
          p && p->type == AnimatorParameterType::Trigger) {
        ResetTrigger(c.parameter);
      }
    }
    EnterState(controller_->FindState(taken->to), 0.0f);
  }
  // Behaviours may change the state or the controller while they run: hold what this step is
  // about and stop when it changed.
  const AnimatorStateDef* state = currentState_;
  // The copy also keeps the old controller alive when a behaviour sets another one. Without it,
  // state could point to freed memory, and a new controller at the same address would pass the
  // comparison below.
  auto controller = controller_;
  auto runBehaviours = [&](bool enter) {
    for (auto& r : runtimes_) {
      if (r.def != state) continue;
      for (size_t i = 0; i < r.behaviours.size(); ++i) {
        AnimatorStateInfo info = InfoOf(*state);
        if (enter) {
          r.behaviours[i]->OnStateEnter(*this, info, 0);
        } else {
          r.behaviours[i]->OnStateUpdate(*this, info, 0);
        }
        if (controller_ != controller || currentState_ != state) return;
      }
    }
  };
  if (needsEnter_) {
    // Cleared before the callbacks: a behaviour that enters another state sets needsEnter_ again,
    // and clearing it afterwards would lose that entry.
    needsEnter_ = false;
    runBehaviours(true);
    return;
  }
  float step = delta * speed;
  // A zero, negative, infinite or NaN step leaves the time where it is, and the update callbacks
  // still run.
  if (std::isfinite(step) && step > 0.0f) stateTime_ += step;
  if (state->length <= 0.0f) stateTime_ = 0.0f;
  runBehaviours(false);
}

void Animator::OnEnable() {
  // The first enable skips Rebind so that parameters set before it are kept. Later ones start
  // afresh unless keepAnimatorStateOnDisable is set.
  if (everEnabled_ && !keepAnimatorStateOnDisable) Rebind();
  everEnabled_ = true;
}

void Animator::CloneFrom(const Component& source, const CloneMap& map) {
  Component::CloneFrom(source, map);
  // A clone shares the controller asset, but SetController creates its own behaviour instances and
  // starts it in the default state with default parameters, whatever state the source is in.
  SetController(static_cast<const Animator&>(source).controller_);
}

void Animator::LateUpdate() {
  if (!controller_) return;
  Advance(updateMode == UpdateMode::UnscaledTime ? Time::unscaledDeltaTime() : Time::deltaTime());
}

}  // namespace Engine
