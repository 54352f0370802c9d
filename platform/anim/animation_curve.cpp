/*
 * Keeps a curve's keys in time order and blends between neighbours with cubic Hermite weights.
 * Keys from the constructor and from JSON both go in through AddKey, where a later key replaces an
 * earlier one at the same time. The key list is public and may be filled out of order, so Evaluate
 * checks the order itself and works on a sorted copy when needed.
 */
#include "platform/anim/animation_curve.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/errors.h"

namespace Engine {

AnimationCurve::AnimationCurve(std::vector<Keyframe> list) {
  for (const Keyframe& k : list) AddKey(k);
}

int AnimationCurve::AddKey(const Keyframe& key) {
  auto it = std::lower_bound(keys.begin(), keys.end(), key.time,
                             [](const Keyframe& k, float t) { return k.time < t; });
  // The search stops at the first key not earlier than the new one, so a key with the same time
  // can only be here. Replacing it swaps the tangents too.
  if (it != keys.end() && it->time == key.time) {
    *it = key;
  } else {
    it = keys.insert(it, key);
  }
  return static_cast<int>(it - keys.begin());
}

float AnimationCurve::Evaluate(float time) const {
  if (keys.empty()) return 0.0f;
  auto byTime = [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; };
  // This scan costs linear time on each call, and an unsorted list adds a copy and a sort each
  // time.
  if (!std::is_sorted(keys.begin(), keys.end(), byTime)) {
    AnimationCurve sorted(*this);
    std::stable_sort(sorted.keys.begin(), sorted.keys.end(), byTime);
    return sorted.Evaluate(time);
  }
  // Negated because comparisons with NaN are false, which sends NaN to the first key.
  if (!(time > keys.front().time)) return keys.front().value;  // also NaN
  if (time >= keys.back().time) return keys.back().value;
  // Time now lies strictly between the first and last key, so next is neither the beginning nor
  // the end. Its time is greater than a's, even among duplicates, so dt is never zero.
  auto next =
      std::upper_bound(keys.begin(), keys.end(), time, [](float t, const Keyframe& k) { return t < k.time; });
  const Keyframe& a = *(next - 1);
  const Keyframe& b = *next;
  if (!std::isfinite(a.outTangent) || !std::isfinite(b.inTangent)) return a.value;
  float dt = b.time - a.time;
  // s runs from 0 to 1 across the span, and dt scales the tangents from value per time unit to
  // value per span. From 100 at 5 to 50 at 10 with flat tangents, time 7.5 gives s = 0.5, both
  // value weights 0.5 and the result 75.
  float s = (time - a.time) / dt;
  float s2 = s * s;
  float s3 = s2 * s;
  float h00 = 2.0f * s3 - 3.0f * s2 + 1.0f;
  float h10 = s3 - 2.0f * s2 + s;
  float h01 = -2.0f * s3 + 3.0f * s2;
  float h11 = s3 - s2;
  return h00 * a.value + h10 * dt * a.outTangent + h01 * b.value + h11 * dt * b.inTangent;
}

AnimationCurve AnimationCurve::FromJson(const nlohmann::json& value) {
  const nlohmann::json* list = &value;
  if (value.is_object()) {
    auto it = value.find("keys");
    if (it == value.end()) throw FormatError("AnimationCurve: an object needs \"keys\"");
    list = &*it;
  }
  if (!list->is_array()) throw FormatError("AnimationCurve: keys must be a list");
  AnimationCurve curve;
  for (const auto& k : *list) {
    Keyframe key;
    if (k.is_array()) {
      if (k.size() < 2 || k.size() > 4) throw FormatError("AnimationCurve: a key is [time, value, in, out]");
      // The slots follow the list's order, so [10, 50] sets time and value and leaves both
      // tangents 0.
      float* slots[] = {&key.time, &key.value, &key.inTangent, &key.outTangent};
      for (size_t i = 0; i < k.size(); ++i) *slots[i] = FloatFromJson(k[i]);
    } else if (k.is_object()) {
      auto read = [&](const char* name, float& out, bool required) {
        auto it = k.find(name);
        if (it == k.end()) {
          if (required) throw FormatError(std::string("AnimationCurve: a key needs \"") + name + "\"");
          return;
        }
        out = FloatFromJson(*it);
      };
      read("time", key.time, true);
      read("value", key.value, true);
      read("inTangent", key.inTangent, false);
      read("outTangent", key.outTangent, false);
    } else {
      throw FormatError("AnimationCurve: a key is a list or an object");
    }
    // Tangents are not tested, since an infinite one means a step. A NaN time would break the
    // order AddKey searches by.
    if (!std::isfinite(key.time) || !std::isfinite(key.value)) {
      throw FormatError("AnimationCurve: a key's time and value must be finite");
    }
    curve.AddKey(key);
  }
  return curve;
}

nlohmann::json AnimationCurve::ToJson() const {
  // Starting as an array makes a curve without keys write [] and not null, which FromJson would
  // refuse.
  nlohmann::json list = nlohmann::json::array();
  for (const Keyframe& k : keys) list.push_back({k.time, k.value, k.inTangent, k.outTangent});
  return nlohmann::json{{"keys", std::move(list)}};
}

}  // namespace Engine
