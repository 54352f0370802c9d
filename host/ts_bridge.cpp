#include "host/ts_bridge.h"

#include "platform/engine/errors.h"

namespace GameLogic {

void TSBridge::Set(const Text& name, int value) {
  if (ActionInt) ActionInt(name, value);
}
void TSBridge::Set(const Text& name, float value) {
  if (ActionFloat) ActionFloat(name, value);
}
void TSBridge::Set(const Text& name, const Text& value) {
  if (ActionString) ActionString(name, value);
}

int TSBridge::GetInt(const Text& name, int value) {
  return IntFuncInt ? IntFuncInt(name, value) : 0;
}
int TSBridge::GetInt(const Text& name, float value) {
  return IntFuncFloat ? IntFuncFloat(name, value) : 0;
}
int TSBridge::GetInt(const Text& name, const Text& value) {
  return IntFuncString ? IntFuncString(name, value) : 0;
}

float TSBridge::GetFloat(const Text& name, int value) {
  return FloatFuncInt ? FloatFuncInt(name, value) : 0.0f;
}
float TSBridge::GetFloat(const Text& name, float value) {
  return FloatFuncFloat ? FloatFuncFloat(name, value) : 0.0f;
}
float TSBridge::GetFloat(const Text& name, const Text& value) {
  return FloatFuncString ? FloatFuncString(name, value) : 0.0f;
}

TSBridge::OptionalText TSBridge::GetString(const Text& name, int value) {
  return StringFuncInt ? StringFuncInt(name, value) : std::nullopt;
}
TSBridge::OptionalText TSBridge::GetString(const Text& name, float value) {
  return StringFuncFloat ? StringFuncFloat(name, value) : std::nullopt;
}
TSBridge::OptionalText TSBridge::GetString(const Text& name, const Text& value) {
  return StringFuncString ? StringFuncString(name, value) : std::nullopt;
}

void TSBridge::Circle(Engine::Transform* follow, Engine::Vector3 offset, float time, float scale,
                      Engine::Color color) {
  if (CircleAction) CircleAction(CircleParam(follow, offset, time, scale, color));
}

void TSBridge::ProgressBar(Engine::Transform* follow, Engine::Vector3 offset, float time, const Text& icon) {
  if (ProgressBarAction) ProgressBarAction(ProgressBarParam(follow, offset, time, icon));
}

void TSBridge::Emotion(Engine::Transform* follow, Engine::Vector3 offset, const Text& type, float time) {
  if (EmotionAction) EmotionAction(follow, offset, type, time);
}

int TSBridge::GetAreaIntData(const Text& name, const Text& area, int serial) {
  if (!AreaIntFunc) {
    throw Engine::InvalidOperationError(
        "TSBridge.AreaIntFunc is empty; a script must fill it before asking for " + name + " of area " +
        area);
  }
  return AreaIntFunc(name, area, serial);
}

float TSBridge::GetAreaFloatData(const Text& name, const Text& area, int serial) {
  if (!AreaFloatFunc) {
    throw Engine::InvalidOperationError(
        "TSBridge.AreaFloatFunc is empty; a script must fill it before asking for " + name + " of area " +
        area);
  }
  return AreaFloatFunc(name, area, serial);
}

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
