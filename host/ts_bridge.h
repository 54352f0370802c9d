// GameLogic::TSBridge: the channel through which host code asks the scripts for values and to
// draw markers. Scripts fill the static slots with functions; the host's operations call a slot
// when it is filled. The tree tasks use the marker operations and the two area slots; the named
// set and get operations serve scripts. Main thread only; the component itself carries nothing.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "host/marker_params.h"
#include "platform/engine/component.h"

namespace GameLogic {

class TSBridge : public Engine::Component {
 public:
  using Text = std::string;
  using OptionalText = std::optional<std::string>;

  static inline std::function<void(Text, int)> ActionInt;
  static inline std::function<void(Text, float)> ActionFloat;
  static inline std::function<void(Text, Text)> ActionString;
  static inline std::function<int(Text, int)> IntFuncInt;
  static inline std::function<int(Text, float)> IntFuncFloat;
  static inline std::function<int(Text, Text)> IntFuncString;
  static inline std::function<float(Text, int)> FloatFuncInt;
  static inline std::function<float(Text, float)> FloatFuncFloat;
  static inline std::function<float(Text, Text)> FloatFuncString;
  static inline std::function<OptionalText(Text, int)> StringFuncInt;
  static inline std::function<OptionalText(Text, float)> StringFuncFloat;
  static inline std::function<OptionalText(Text, Text)> StringFuncString;
  static inline std::function<void(CircleParam)> CircleAction;
  static inline std::function<void(ProgressBarParam)> ProgressBarAction;
  static inline std::function<void(Engine::Transform*, Engine::Vector3, Text, float)> EmotionAction;
  static inline std::function<int(Text, Text, int)> AreaIntFunc;
  static inline std::function<float(Text, Text, int)> AreaFloatFunc;

  // Empty slots: nothing happens, getters give 0 or none.
  static void Set(const Text& name, int value);
  static void Set(const Text& name, float value);
  static void Set(const Text& name, const Text& value);
  static int GetInt(const Text& name, int value);
  static int GetInt(const Text& name, float value);
  static int GetInt(const Text& name, const Text& value);
  static float GetFloat(const Text& name, int value);
  static float GetFloat(const Text& name, float value);
  static float GetFloat(const Text& name, const Text& value);
  static OptionalText GetString(const Text& name, int value);
  static OptionalText GetString(const Text& name, float value);
  static OptionalText GetString(const Text& name, const Text& value);

  // Marker requests; dropped silently while the slot is empty.
  static void Circle(Engine::Transform* follow, Engine::Vector3 offset, float time, float scale,
                     Engine::Color color);
  static void ProgressBar(Engine::Transform* follow, Engine::Vector3 offset, float time, const Text& icon);
  static void Emotion(Engine::Transform* follow, Engine::Vector3 offset, const Text& type, float time);

  // No fallback: InvalidOperationError while the slot is empty.
  static int GetAreaIntData(const Text& name, const Text& area, int serial);
  static float GetAreaFloatData(const Text& name, const Text& area, int serial);

  // Empties every slot (a failed bundle's functions, tests).
  static void ClearSlots();
};

}  // namespace GameLogic
