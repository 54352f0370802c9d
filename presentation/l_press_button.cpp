/*
 * Tells a tap from a hold by real time and turns a hold into repeated onClick calls. OnPointerDown
 * stamps the press, Update promotes it to a long press once the threshold has passed, and
 * RepeatClicks then fires until release or loss of interactability. The m_IsLongPress flag
 * outlives OnPointerUp so that the OnPointerClick after it can tell the end of a hold from a tap;
 * the next interactable press clears it.
 */
#include "presentation/l_press_button.h"

#include <algorithm>

#include "platform/engine/component_registry.h"
#include "platform/engine/event_field.h"
#include "platform/engine/game_object.h"
#include "platform/engine/time.h"
#include "platform/engine/transform.h"
#include "platform/ui/graphic.h"

namespace {

float Now() {
  return Engine::Time::realtimeSinceStartup();
}

}  // namespace

// Tests once per frame and does not carry the overshoot over: at 1/64 s frames, 0.1 s takes 7
// frames (0.109 s). If the button turns non-interactable, the routine ends with m_IsLongPress
// still set, so Update does not restart it during the same hold.
Engine::Routine RepeatClicks(LPressButton* button) {
  while (true) {
    if (!button->m_IsLongPress || !button->IsInteractable()) co_return;
    if (Now() - button->m_RepeatStartTime > button->m_RepeatInterval) {
      button->onClick.Invoke();
      // Shrinks by a fifth of the current frame's length at each repeat: a 1/64 s frame takes 0.1
      // to 0.096875. The interval stops shrinking at 0.05.
      button->m_RepeatInterval =
          std::clamp(button->m_RepeatInterval - 0.2f * Engine::Time::unscaledDeltaTime(), 0.05f, 1.0f);
      button->m_RepeatStartTime = Now();
      button->PlayRepeatPunch(button->m_RepeatInterval / button->repeatInvokeInterval);
    }
    co_yield nullptr;
  }
}

Engine::Transform* LPressButton::ImageTransform() const {
  if (Engine::Graphic* g = targetGraphic.Get()) return g->transform();
  return transform();
}

void LPressButton::Start() {
  Button::Start();
  // Takes the first enabled system; with none, m_PressPs stays empty and PlayParticles does
  // nothing.
  for (Engine::ParticleSystem* ps : gameObject()->GetComponentsInChildren<Engine::ParticleSystem>(false)) {
    if (ps->isActiveAndEnabled()) {
      m_PressPs = ps;
      break;
    }
  }
}

void LPressButton::Update() {
  if (!IsPressed() || m_IsLongPress) return;
  if (Now() - m_StartTime > longPressThreshold) {
    m_IsLongPress = true;
    m_RepeatStartTime = Now();
    m_RepeatInterval = repeatInvokeInterval;
    m_RepeatRoutine = StartCoroutine(RepeatClicks(this));
  }
}

void LPressButton::OnPointerDown(Engine::PointerEventData& eventData) {
  Button::OnPointerDown(eventData);
  if (!IsInteractable()) return;
  m_IsLongPress = false;
  m_StartTime = Now();
}

void LPressButton::OnPointerUp(Engine::PointerEventData& eventData) {
  Button::OnPointerUp(eventData);
  // Also when the button became non-interactable while held: the repeats end and the image
  // does not stay mid-punch.
  StopCoroutine(m_RepeatRoutine);
  m_RepeatRoutine = {};
  if (m_LongPressSeq) m_LongPressSeq->Kill();
  m_LongPressSeq.reset();
  ImageTransform()->SetLocalScale({1.0f, 1.0f, 1.0f});
}

void LPressButton::OnPointerExit(Engine::PointerEventData& eventData) {
  Button::OnPointerExit(eventData);
}

void LPressButton::OnPointerClick(Engine::PointerEventData& eventData) {
  if (m_IsLongPress) return;  // the repeats were the clicks
  Button::OnPointerClick(eventData);
  // Tested after the base call because an onClick listener may just have disabled the button; then
  // neither punch nor particles play.
  if (!IsInteractable()) return;
  Engine::Transform* image = ImageTransform();
  if (clickPunch_) clickPunch_->Kill();
  auto punch = Engine::NewSequence();
  punch->Append(Engine::TweenLocalScale(image, onceClickSmallScale, onceClickSmallDuration))
      .Append(Engine::TweenLocalScale(image, onceClickBiggerScale, onceClickBiggerDuration))
      .Append(Engine::TweenLocalScale(image, onceClickNormalScale, onceClickNormalDuration));
  punch->SetUnscaled();
  clickPunch_ = punch;
  PlayParticles();
}

// With the defaults a punch lasts 0.3 s at rate 1 while repeats come about 0.1 s apart, so the
// previous one is killed first, or two would scale the image at once. The sequence ends at 0.9, so
// the image returns to 1 only through OnPointerUp.
void LPressButton::PlayRepeatPunch(float rate) {
  if (m_LongPressSeq) m_LongPressSeq->Kill();
  Engine::Transform* image = ImageTransform();
  auto punch = Engine::NewSequence();
  punch->Append(Engine::TweenLocalScale(image, longPressBiggerScale, longPressBiggerDuration * rate))
      .Append(Engine::TweenLocalScale(image, longPressSmallScale, longPressSmallDuration * rate));
  punch->SetUnscaled();
  m_LongPressSeq = punch;
  PlayParticles();
}

void LPressButton::PlayParticles() {
  if (Engine::ParticleSystem* ps = m_PressPs.Get()) ps->Play();
}

void RegisterLPressButton(Engine::ComponentRegistry& registry) {
  using B = LPressButton;
  // Inherited members need the casts: &B::interactable has the type of a pointer to a member of
  // the base that declares it, not of B.
  registry.Register<B>("LPressButton")
      .Field("interactable", static_cast<bool B::*>(&B::interactable))
      .Field("targetGraphic", static_cast<Engine::Ref<Engine::Graphic> B::*>(&B::targetGraphic))
      .Field("onClick", static_cast<Engine::Event<> B::*>(&B::onClick))
      .Field("longPressThreshold", &B::longPressThreshold)
      .Field("repeatInvokeInterval", &B::repeatInvokeInterval)
      .Field("onceClickSmallScale", &B::onceClickSmallScale)
      .Field("onceClickSmallDuration", &B::onceClickSmallDuration)
      .Field("onceClickBiggerScale", &B::onceClickBiggerScale)
      .Field("onceClickBiggerDuration", &B::onceClickBiggerDuration)
      .Field("onceClickNormalScale", &B::onceClickNormalScale)
      .Field("onceClickNormalDuration", &B::onceClickNormalDuration)
      .Field("longPressBiggerScale", &B::longPressBiggerScale)
      .Field("longPressBiggerDuration", &B::longPressBiggerDuration)
      .Field("longPressSmallScale", &B::longPressSmallScale)
      .Field("longPressSmallDuration", &B::longPressSmallDuration);
}
