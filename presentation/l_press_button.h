// LPressButton: a button that, held down, repeats its click at an accelerating rate, with a small
// scale punch for a click and for each repeat. Timing is real time (the time scale does not
// touch it); the punches run on unscaled tweens with the library's default ease.
#pragma once

#include "platform/engine/object.h"
#include "platform/engine/routine.h"
#include "platform/render/particle_system.h"
#include "platform/tween/tween.h"
#include "platform/ui/button.h"

class LPressButton : public Engine::Button {
 public:
  float longPressThreshold = 0.2f;
  float repeatInvokeInterval = 0.1f;
  float onceClickSmallScale = 0.7f;
  float onceClickSmallDuration = 0.15f;
  float onceClickBiggerScale = 1.2f;
  float onceClickBiggerDuration = 0.15f;
  float onceClickNormalScale = 1.0f;
  float onceClickNormalDuration = 0.15f;
  float longPressBiggerScale = 1.2f;
  float longPressBiggerDuration = 0.15f;
  float longPressSmallScale = 0.9f;
  float longPressSmallDuration = 0.15f;

  bool m_IsLongPress = false;
  float m_StartTime = 0.0f;
  float m_RepeatStartTime = 0.0f;
  float m_RepeatInterval = 0.0f;
  Engine::Coroutine m_RepeatRoutine;
  Engine::TweenHandle m_LongPressSeq;
  Engine::Ref<Engine::ParticleSystem> m_PressPs;

  void Start() override;
  void Update() override;
  void OnPointerDown(Engine::PointerEventData& eventData) override;
  void OnPointerUp(Engine::PointerEventData& eventData) override;
  void OnPointerExit(Engine::PointerEventData& eventData) override;
  void OnPointerClick(Engine::PointerEventData& eventData) override;

 private:
  friend Engine::Routine RepeatClicks(LPressButton* button);
  // The transform the punches scale: the button's graphic's, else its own.
  Engine::Transform* ImageTransform() const;
  void PlayRepeatPunch(float rate);
  void PlayParticles();
  Engine::TweenHandle clickPunch_;
};

void RegisterLPressButton(Engine::ComponentRegistry& registry);
