// AnimationVerticalLayoutGroup: a vertical layout group whose children glide to their new
// places: a child that was there at the previous pass tweens its anchored y over `m_Duration`
// with `m_Ease` (game time with `m_ScaledTime`, else real time); a child added since snaps.
// Glides still running from an earlier pass are not stopped.
#pragma once

#include <cstdint>
#include <unordered_set>
#include <vector>

#include "platform/tween/ease.h"
#include "platform/ui/layout_group.h"

class AnimationVerticalLayoutGroup final : public Engine::VerticalLayoutGroup {
 public:
  float m_Duration = 0.6f;
  Engine::Ease m_Ease = Engine::Ease::OutQuad;
  bool m_ScaledTime = true;
  // Ids of the children present at the end of the last vertical pass (inactive ones too).
  std::unordered_set<int64_t> m_ExistChildSet;

 protected:
  void ApplyChildPosition(Engine::RectTransform* child, int axis, float value) override;
  void AfterVerticalPass() override;

 private:
  std::vector<int64_t> childIds_;  // the children's ids, sorted; kept for its capacity
};

void RegisterAnimationVerticalLayoutGroup(Engine::ComponentRegistry& registry);
