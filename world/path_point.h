// Waypoint markers that scripts read when a truck passes a waypoint: PathPoint says what to do
// there, PathPoint_FixBody carries a trailer angle. The host attaches no behaviour to them.
#pragma once

#include "platform/engine/component.h"

class PathPoint final : public Engine::Component {
 public:
  enum class Type { Flip = 0, FixBody = 1, ResetBody = 2, EnterRoad = 3, ExitRoad = 4 };
  PathPoint() = default;
  Type type = Type::Flip;
};

class PathPoint_FixBody final : public Engine::Component {
 public:
  PathPoint_FixBody() = default;
  float angle = 0.0f;
};
