/*
 * Forwards typed calls from the host to functions that a script puts into slots. The overload,
 * chosen by the type of the value, decides the slot, and a call site object naming that slot lives
 * until the method returns, so it spans the script call. An empty slot makes setters and display
 * calls do nothing and getters return a neutral default, while the area queries throw.
 */
#include "host/ts_bridge.h"

#include "platform/engine/errors.h"
#include "platform/script/script_call_site.h"

namespace GameLogic {

// The argument's type alone selects the slot: 1 goes to ActionInt and 1.0f to ActionFloat. A
// double converts equally well to both and does not compile.
void TSBridge::Set(const Text& name, int value) {
  Engine::ScriptCallSite site("in TSBridge.ActionInt");
  if (ActionInt) ActionInt(name, value);
}
void TSBridge::Set(const Text& name, float value) {
  Engine::ScriptCallSite site("in TSBridge.ActionFloat");
  if (ActionFloat) ActionFloat(name, value);
}
void TSBridge::Set(const Text& name, const Text& value) {
  Engine::ScriptCallSite site("in TSBridge.ActionString");
  if (ActionString) ActionString(name, value);
}

int TSBridge::GetInt(const Text& name, int value) {
  Engine::ScriptCallSite site("in TSBridge.IntFuncInt");
  // The given value is an argument for the script and not a fallback, so an empty slot gives 0
  // even when value is 5.
  return IntFuncInt ? IntFuncInt(name, value) : 0;
}
int TSBridge::GetInt(const Text& name, float value) {
  Engine::ScriptCallSite site("in TSBridge.IntFuncFloat");
  return IntFuncFloat ? IntFuncFloat(name, value) : 0;
}
int TSBridge::GetInt(const Text& name, const Text& value) {
  Engine::ScriptCallSite site("in TSBridge.IntFuncString");
  return IntFuncString ? IntFuncString(name, value) : 0;
}

float TSBridge::GetFloat(const Text& name, int value) {
  Engine::ScriptCallSite site("in TSBridge.FloatFuncInt");
  return FloatFuncInt ? FloatFuncInt(name, value) : 0.0f;
}
float TSBridge::GetFloat(const Text& name, float value) {
  Engine::ScriptCallSite site("in TSBridge.FloatFuncFloat");
  return FloatFuncFloat ? FloatFuncFloat(name, value) : 0.0f;
}
float TSBridge::GetFloat(const Text& name, const Text& value) {
  Engine::ScriptCallSite site("in TSBridge.FloatFuncString");
  return FloatFuncString ? FloatFuncString(name, value) : 0.0f;
}

TSBridge::OptionalText TSBridge::GetString(const Text& name, int value) {
  Engine::ScriptCallSite site("in TSBridge.StringFuncInt");
  // None can mean an empty slot, and a filled slot may return it as well.
  return StringFuncInt ? StringFuncInt(name, value) : std::nullopt;
}
TSBridge::OptionalText TSBridge::GetString(const Text& name, float value) {
  Engine::ScriptCallSite site("in TSBridge.StringFuncFloat");
  return StringFuncFloat ? StringFuncFloat(name, value) : std::nullopt;
}
TSBridge::OptionalText TSBridge::GetString(const Text& name, const Text& value) {
  Engine::ScriptCallSite site("in TSBridge.StringFuncString");
  return StringFuncString ? StringFuncString(name, value) : std::nullopt;
}

void TSBridge::Circle(Engine::Transform* follow, Engine::Vector3 offset, float time, float scale,
                      Engine::Color color) {
  Engine::ScriptCallSite site("in TSBridge.CircleAction");
  // The arguments are packed into one parameter object, built only when a function is there to
  // take it.
  if (CircleAction) CircleAction(CircleParam(follow, offset, time, scale, color));
}

void TSBridge::ProgressBar(Engine::Transform* follow, Engine::Vector3 offset, float time, const Text& icon) {
  Engine::ScriptCallSite site("in TSBridge.ProgressBarAction");
  if (ProgressBarAction) ProgressBarAction(ProgressBarParam(follow, offset, time, icon));
}

void TSBridge::Emotion(Engine::Transform* follow, Engine::Vector3 offset, const Text& type, float time) {
  Engine::ScriptCallSite site("in TSBridge.EmotionAction");
  if (EmotionAction) EmotionAction(follow, offset, type, time);
}

int TSBridge::GetAreaIntData(const Text& name, const Text& area, int serial) {
  // There is no neutral answer for area data, as a 0 could pass for a real value, so an empty slot
  // is an error that names the data and the area.
  if (!AreaIntFunc) {
    throw Engine::InvalidOperationError(
        "TSBridge.AreaIntFunc is empty; a script must fill it before asking for " + name + " of area " +
        area);
  }
  Engine::ScriptCallSite site("in TSBridge.AreaIntFunc");
  return AreaIntFunc(name, area, serial);
}

float TSBridge::GetAreaFloatData(const Text& name, const Text& area, int serial) {
  if (!AreaFloatFunc) {
    throw Engine::InvalidOperationError(
        "TSBridge.AreaFloatFunc is empty; a script must fill it before asking for " + name + " of area " +
        area);
  }
  Engine::ScriptCallSite site("in TSBridge.AreaFloatFunc");
  return AreaFloatFunc(name, area, serial);
}

// Afterwards the bridge behaves as if no script had filled it. A slot added to the class needs a
// line here too, or it would keep its old function.
void TSBridge::ClearSlots() {
  ActionInt = nullptr;
  ActionFloat = nullptr;
  ActionString = nullptr;
  IntFuncInt = nullptr;
  IntFuncFloat = nullptr;
  IntFuncString = nullptr;
  FloatFuncInt = nullptr;
  FloatFuncFloat = nullptr;
  FloatFuncString = nullptr;
  StringFuncInt = nullptr;
  StringFuncFloat = nullptr;
  StringFuncString = nullptr;
  CircleAction = nullptr;
  ProgressBarAction = nullptr;
  EmotionAction = nullptr;
  AreaIntFunc = nullptr;
  AreaFloatFunc = nullptr;
}

}  // namespace GameLogic
