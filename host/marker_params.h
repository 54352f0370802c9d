// The value records that the script bridge hands to the scripts' marker slots: a timed circle
// (GameLogic::CircleParam) and a timed progress bar (GameLogic::ProgressBarParam). Copied when
// passed; scripts can construct both and read and write every field.
#pragma once

#include <string>
#include <utility>

#include "platform/engine/transform.h"
#include "platform/math/color.h"
#include "platform/math/vector3.h"

namespace GameLogic {

struct CircleParam {
  Engine::Transform* Follow = nullptr;
  Engine::Vector3 Offset;
  float Time = 0.0f;
  float Scale = 0.0f;
  Engine::Color Color;

  CircleParam() = default;
  CircleParam(Engine::Transform* follow, Engine::Vector3 offset, float time, float scale, Engine::Color color)
      : Follow(follow), Offset(offset), Time(time), Scale(scale), Color(color) {}
};

struct ProgressBarParam {
  Engine::Transform* Follow = nullptr;
  Engine::Vector3 Offset;
  float Time = 0.0f;
  std::string Icon;

  ProgressBarParam() = default;
  ProgressBarParam(Engine::Transform* follow, Engine::Vector3 offset, float time, std::string icon)
      : Follow(follow), Offset(offset), Time(time), Icon(std::move(icon)) {}
};

}  // namespace GameLogic
