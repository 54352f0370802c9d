/*
 * Counts the active children once per frame and drives a list of animators from that number,
 * through their renderers and two float parameters. Independently of the count, an accumulated
 * timer switches on the objects of the later entries one by one. Null entries are passed over in
 * each loop.
 */
#include "world/gas_temp_anim.h"

#include <string>

#include "platform/engine/game_object.h"
#include "platform/engine/log.h"
#include "platform/engine/time.h"
#include "platform/engine/transform.h"
#include "platform/render/renderer.h"

namespace {

constexpr size_t kStagedEntries = 5;
constexpr float kCountStep = 0.11111111f;

}  // namespace

int GasTempAnim::ActiveChildCount() const {
  int n = 0;
  for (Engine::Transform* child : transform()->children()) {
    Engine::GameObject* g = child->gameObject();
    if (g->name() != "area" && g->activeInHierarchy()) ++n;
  }
  return n;
}

void GasTempAnim::Update() {
  timer += Engine::Time::deltaTime();
  const int n = ActiveChildCount();
  for (size_t i = 0; i < anim.size(); ++i) {
    Engine::Animator* a = anim[i].Get();
    if (!a) continue;
    // Inactive entries are switched too, so they show the right look once they come on.
    if (auto* renderer = a->gameObject()->GetComponentInChildren<Engine::MeshRenderer>(true)) {
      // With 5 children entry 0 needs 2 and entry 1 needs 4, so both show; entry 2 needs 6 and
      // stays hidden.
      renderer->SetEnabled(n >= 2 * (static_cast<int>(i) + 1));
    }
  }
  if (anim.size() < kStagedEntries && !reportedShort_) {
    reportedShort_ = true;
    Engine::Log::Error("GasTempAnim on \"" + name() + "\" has " + std::to_string(anim.size()) +
                       " animators; the staged entries up to 4 that are missing are skipped");
  }
  for (size_t entry = 1; entry < kStagedEntries && entry < anim.size(); ++entry) {
    Engine::Animator* a = anim[entry].Get();
    // The activeSelf test keeps SetActive from being called again on each later frame.
    if (a && timer > 2.0f * static_cast<float>(entry) && !a->gameObject()->activeSelf()) {
      a->gameObject()->SetActive(true);
    }
  }
  // Five children give 4 / 9, about 0.444, and a speed of about 0.656; no children give -1 / 9 and
  // about 1.211.
  const float count = static_cast<float>(n - 1) * kCountStep;
  for (const auto& ref : anim) {
    if (Engine::Animator* a = ref.Get()) {
      a->SetFloat("Count", count);
      a->SetFloat("Speed", 1.1f - count);
    }
  }
}
