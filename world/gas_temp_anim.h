// GasTempAnim: a staged group animation. Its intensity follows how many direct children of its
// object (other than "area") are active: animator i shows its first mesh renderer from 2 (i + 1)
// children on, and every animator gets "Count" (n - 1) / 9 and "Speed" 1.1 minus that. The
// objects of animators 1 to 4 are switched on after 2, 4, 6 and 8 seconds of game time.
#pragma once

#include <vector>

#include "platform/anim/animator.h"
#include "platform/engine/component.h"
#include "platform/engine/object.h"

class GasTempAnim final : public Engine::Component {
 public:
  GasTempAnim() = default;

  // At least five entries; with fewer, the missing staged entries are skipped (logged once).
  std::vector<Engine::Ref<Engine::Animator>> anim;
  // Game seconds since the first frame.
  float timer = 0.0f;

  // The children that count: direct, not named "area", active in the hierarchy.
  int ActiveChildCount() const;

  void Update() override;

 private:
  bool reportedShort_ = false;
};
