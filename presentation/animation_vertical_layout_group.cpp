/*
 * Turns the layout group's vertical placement into a tween for children it already knows.
 * ApplyChildPosition decides between snapping and gliding by looking the child's id up in
 * m_ExistChildSet, and AfterVerticalPass then matches that set to the current children. The update
 * must follow the placements, or new children would count as known and glide.
 */
#include "presentation/animation_vertical_layout_group.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "platform/engine/game_object.h"
#include "platform/engine/transform.h"
#include "platform/tween/tween.h"

void AnimationVerticalLayoutGroup::ApplyChildPosition(Engine::RectTransform* child, int axis, float value) {
  int64_t id = child->gameObject()->GetInstanceID();
  // Headless the application is always playing.
  if (axis != 1) {
    VerticalLayoutGroup::ApplyChildPosition(child, axis, value);
    return;
  }
  if (!m_ExistChildSet.contains(id)) {
    VerticalLayoutGroup::ApplyChildPosition(child, axis, value);
    // Recorded at once, so a second placement before AfterVerticalPass already counts the child as
    // known.
    m_ExistChildSet.insert(id);
    return;
  }
  // The callbacks test a Ref on each call instead of keeping the raw pointer, since the child may
  // go away during the glide.
  Engine::Ref<Engine::RectTransform> ref(child);
  Engine::Vector2 end{child->anchoredPosition().x, value};
  auto glide = Engine::TweenVector2([ref] { return ref ? ref->anchoredPosition() : Engine::Vector2{}; },
                                    [ref](Engine::Vector2 v) {
                                      if (Engine::RectTransform* r = ref.Get()) r->SetAnchoredPosition(v);
                                    },
                                    end, m_Duration);
  glide->SetEase(m_Ease).SetUnscaled(!m_ScaledTime).SetTarget(child);
}

void AnimationVerticalLayoutGroup::AfterVerticalPass() {
  // The set is brought up to date in place rather than refilled, so a pass over the same
  // children allocates no set nodes.
  Engine::Transform* t = transform();
  childIds_.clear();
  for (int i = 0, n = t->childCount(); i < n; ++i)
    childIds_.push_back(t->GetChild(i)->gameObject()->GetInstanceID());
  // binary_search below needs sorted ids. With {3, 5, 9} in the set and children {9, 3, 12}, the
  // sorted list is {3, 9, 12}: 5 is erased, then 12 is added.
  std::sort(childIds_.begin(), childIds_.end());
  std::erase_if(m_ExistChildSet,
                [this](int64_t id) { return !std::binary_search(childIds_.begin(), childIds_.end(), id); });
  for (int64_t id : childIds_) m_ExistChildSet.insert(id);
}

void RegisterAnimationVerticalLayoutGroup(Engine::ComponentRegistry& registry) {
  using G = AnimationVerticalLayoutGroup;
  auto b = registry.Register<G>("AnimationVerticalLayoutGroup");
  Engine::AddLayoutGroupFields(b);
  std::vector<std::pair<std::string, Engine::Ease>> eases;
  for (Engine::Ease e :
       {Engine::Ease::Linear, Engine::Ease::InSine, Engine::Ease::OutSine, Engine::Ease::InOutSine,
        Engine::Ease::InQuad, Engine::Ease::OutQuad, Engine::Ease::InOutQuad, Engine::Ease::InCubic,
        Engine::Ease::OutCubic, Engine::Ease::InOutCubic, Engine::Ease::InBack, Engine::Ease::OutBack,
        Engine::Ease::InOutBack}) {
    // The ease's own name becomes its text key, so an ease left out of this list has no key for
    // m_Ease.
    eases.emplace_back(std::string(Engine::EaseName(e)), e);
  }
  b.Field("m_Duration", &G::m_Duration)
      .EnumField("m_Ease", &G::m_Ease, eases)
      .Field("m_ScaledTime", &G::m_ScaledTime);
}
