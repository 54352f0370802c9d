/*
 * Runs an income bubble that floats over a placed building and gathers coins until they are
 * collected. Each frame Update asks the panel where the model is and whether it is placed, then
 * advances timer, counter and totalMoney, which Click clears again. Both write the text through
 * ShowAmount, so Click has to stop a running count-up.
 */
#include "presentation/vask_zq.h"

#include <string>

#include "platform/engine/game_object.h"
#include "platform/engine/time.h"
#include "platform/engine/transform.h"
#include "platform/render/camera.h"
#include "presentation/vask_ui.h"

namespace {

constexpr float kShownScale = 0.8f;
constexpr float kCountUpSeconds = 0.2f;
constexpr float kRaise = 10.0f;

}  // namespace

void VaskZQ::ShowAmount(int amount) {
  if (Engine::TextComponent* t = txt.Get()) t->text = std::to_string(amount);
}

void VaskZQ::Update() {
  VaskUI* panel = ui.Get();
  if (follow != -1 && panel) {
    Engine::Camera* camera = Engine::Camera::main();
    Engine::Transform* model = panel->Model(follow);
    if (camera && model)
      transform()->SetPosition(camera->WorldToScreenPoint(model->position() + Engine::Vector3::up * kRaise));
    const bool placed = panel->IsPlaced(follow);
    // Only the change from not placed to placed clears the count, so a kind that returns to a plot
    // starts from nothing.
    if (placed && !active) {
      totalMoney = 0;
      counter = 0;
      timer = 0.0f;
      ShowAmount(0);
    }
    active = placed;
  }
  if (active) {
    transform()->SetLocalScale({kShownScale, kShownScale, kShownScale});
    const bool gathered = counter >= 1;
    // The icon's graphics are switched, not its object: its animator keeps playing the state
    // the coin just started.
    if (Engine::Animator* a = icon.Get()) {
      for (Engine::Graphic* g : a->gameObject()->GetComponentsInChildren<Engine::Graphic>(true))
        g->SetEnabled(gathered);
    }
    if (Engine::TextComponent* t = txt.Get()) t->SetEnabled(gathered);
    if (counter < count) {
      timer += Engine::Time::deltaTime();
      if (timer >= time) {
        Engine::Animator* a = icon.Get();
        if (a) a->Play(counter == 0 ? "Show" : "Add");
        ++counter;
        // After the last coin the timer is left at or above time, which keeps the ring full.
        if (counter < count) {
          timer = 0.0f;
        } else if (a) {
          a->SetTrigger("Full");
        }
        const int from = totalMoney;
        totalMoney += money;
        if (Engine::TextComponent* t = txt.Get()) {
          // The callback runs in later frames, so it checks a Ref in case the bubble is gone by
          // then.
          Engine::Ref<VaskZQ> self = this;
          countUp_ = Engine::TweenInt([from] { return from; },
                                      [self](int v) {
                                        if (VaskZQ* z = self.Get()) z->ShowAmount(v);
                                      },
                                      totalMoney, kCountUpSeconds);
          countUp_->SetTarget(t);
        }
      }
    }
  } else {
    transform()->SetLocalScale({0.0f, 0.0f, 0.0f});
  }
  if (Engine::Image* ring = img.Get()) ring->SetFillAmount(time > 0.0f ? timer / time : 0.0f);
}

void VaskZQ::Click() {
  if (counter < 1) return;
  // Read before counter is cleared: a full bubble restarts its timer, while a partly filled one
  // keeps its progress towards the next coin.
  const bool wasFull = counter >= count;
  // A count-up still running would overwrite the "0" with the old amount.
  if (countUp_) countUp_->Kill();
  countUp_.reset();
  totalMoney = 0;
  counter = 0;
  ShowAmount(0);
  if (wasFull) timer = 0.0f;
}
