// Engine::AnimationCurve: a curve of keys with in and out tangents, evaluated as a cubic Hermite
// spline between neighbouring keys and clamped to the first and last key outside them. Scene
// fields write it as {"keys": [[time, value, inTangent, outTangent], ...]} (tangents optional,
// 0 when left out) or as the bare key list; keys are kept sorted by time.
#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/engine/field_value.h"

namespace Engine {

struct Keyframe {
  float time = 0.0f;
  float value = 0.0f;
  float inTangent = 0.0f;
  float outTangent = 0.0f;
};

class AnimationCurve {
 public:
  AnimationCurve() = default;
  explicit AnimationCurve(std::vector<Keyframe> list);

  // The value at time: 0 without keys; an infinite tangent on either side of a span holds the
  // span's first value (a step).
  float Evaluate(float time) const;
  // Inserts in time order; a key at a time already present replaces it. Returns its index.
  int AddKey(const Keyframe& key);
  int AddKey(float time, float value) { return AddKey(Keyframe{time, value, 0.0f, 0.0f}); }
  int length() const { return static_cast<int>(keys.size()); }

  // FormatError names what is wrong.
  static AnimationCurve FromJson(const nlohmann::json& value);
  nlohmann::json ToJson() const;

  // In time order (AddKey and FromJson keep it; a list written out of order is read sorted).
  std::vector<Keyframe> keys;
};

template <>
struct FieldValue<AnimationCurve> : JsonFieldValue {
  static nlohmann::json ToJson(const AnimationCurve& v) { return v.ToJson(); }
  static AnimationCurve FromJson(const nlohmann::json& json) { return AnimationCurve::FromJson(json); }
};

}  // namespace Engine
