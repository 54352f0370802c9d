/*
 * Fills a script registry with the names, accessors and methods through which scripts reach the
 * presentation classes. Curve types are bound as records and components as classes based on
 * Engine.Component, while the guide classes are added by three registration functions called at
 * the end. Scripts see what is listed and nothing more, so a member left out here stays private to
 * the host. Float members that could stall a toggle go through FiniteFloatSetter, which throws
 * before anything is written.
 */
#include "presentation/presentation_bindings.h"

#include <vector>

#include "platform/anim/animation_curve.h"
#include "platform/script/script_event.h"
#include "presentation/audio_3d_source.h"
#include "presentation/guide_dialog_hint_bindings.h"
#include "presentation/guide_hint_ui_target_bindings.h"
#include "presentation/guide_overlay_bindings.h"
#include "presentation/quality_util.h"
#include "presentation/slider_button.h"

using Engine::ScriptNames;

// The script tests call this once per registry, after the engine and interface bindings and before
// the script engine is made from that registry.
void RegisterPresentationBindings(Engine::ScriptRegistry& r) {
  using Engine::AnimationCurve;
  using Engine::Keyframe;
  // Scripts can build a key from nothing, from time and value, or from all four numbers.
  // ScriptNames lists the parameters in the order of the constructor's arguments, so the two must
  // change together.
  r.Record<Keyframe>("Engine.Keyframe")
      .Field("time", &Keyframe::time)
      .Field("value", &Keyframe::value)
      .Field("inTangent", &Keyframe::inTangent)
      .Field("outTangent", &Keyframe::outTangent)
      .Constructor<>()
      .Constructor<float, float>(ScriptNames{"time", "value"})
      .Constructor<float, float, float, float>(ScriptNames{"time", "value", "inTangent", "outTangent"});
  // A value: scripts change a curve by writing its keys.
  r.Record<AnimationCurve>("Engine.AnimationCurve")
      .Constructor<>()
      .Field("keys", &AnimationCurve::keys)
      .Method(
          "Evaluate", [](const AnimationCurve& c, float time) { return c.Evaluate(time); },
          ScriptNames{"time"})
      .Property("length", [](const AnimationCurve& c) { return c.length(); });

  // Bound on the class, so scripts use Orvo.QualityUtil.resolutionScalingFixedDPIFactor without an
  // instance. Writing it calls the C++ setter rather than storing into a field.
  r.Class<Orvo::QualityUtil>("Orvo.QualityUtil")
      .Base<Engine::Component>()
      .StaticProperty(
          "resolutionScalingFixedDPIFactor",
          [] { return Orvo::QualityUtil::resolutionScalingFixedDPIFactor(); },
          [](float factor) { Orvo::QualityUtil::SetResolutionScalingFixedDPIFactor(factor); });

  // StopAudio is one flag on the class, absent from instances. The curve maps the camera's
  // orthographic size to a volume in percent: with keys 100 at 5 and 50 at 10, a size of 9.875
  // gives about 0.51.
  r.Class<Orvo::Audio3DSource>("Orvo.Audio3DSource")
      .Base<Engine::Component>()
      .Field("高度关系图", &Orvo::Audio3DSource::高度关系图)
      .StaticField("StopAudio", &Orvo::Audio3DSource::StopAudio)
      .Method("SetCurrVolume", [](Orvo::Audio3DSource* s) { s->SetCurrVolume(); });

  using Orvo::SliderButton;
  using PData = Engine::PointerEventData;
  // Images and rects are held through references, so their getters unwrap them with Get() and
  // scripts receive the object itself. OnChange has no setter: scripts add and remove listeners
  // but can't replace the event. Pointer methods take the event data by value, so a handler works
  // on its own copy. The script test expects nowState and isMove to be absent, so binding them
  // here would make it fail.
  r.Class<SliderButton>("Orvo.SliderButton")
      .Base<Engine::Component>()
      .Property(
          "BgImg", [](SliderButton* s) { return s->BgImg.Get(); },
          [](SliderButton* s, Engine::Image* i) { s->BgImg = i; })
      .Property(
          "handleImg", [](SliderButton* s) { return s->handleImg.Get(); },
          [](SliderButton* s, Engine::Image* i) { s->handleImg = i; })
      .Field("BgHighlightedSprite", &SliderButton::BgHighlightedSprite)
      .Field("handleHighlightedSprite", &SliderButton::handleHighlightedSprite)
      .Field("BgPressedSprite", &SliderButton::BgPressedSprite)
      .Field("handlePressedSprite", &SliderButton::handlePressedSprite)
      .Property(
          "handleParent", [](SliderButton* s) { return s->handleParent.Get(); },
          [](SliderButton* s, Engine::RectTransform* t) { s->handleParent = t; })
      .Property(
          "handle", [](SliderButton* s) { return s->handle.Get(); },
          [](SliderButton* s, Engine::RectTransform* t) { s->handle = t; })
      .Property(
          "moveSpeed", [](SliderButton* s) { return s->moveSpeed; },
          FiniteFloatSetter(&SliderButton::moveSpeed, "SliderButton.moveSpeed"))
      .Property(
          "value", [](SliderButton* s) { return s->value; },
          FiniteFloatSetter(&SliderButton::value, "SliderButton.value"))
      .Field("lucency", &SliderButton::lucency)
      .Property(
          "OnChange",
          [](SliderButton* s) { return Engine::ScriptEventOf<SliderButton, &SliderButton::OnChange>(s); })
      .Method(
          "changeState", [](SliderButton* s, int v) { s->changeState(v); }, ScriptNames{"v"})
      .Method(
          "OnPointerClick", [](SliderButton* s, PData data) { s->OnPointerClick(data); },
          ScriptNames{"eventData"})
      .Method(
          "OnPointerDown", [](SliderButton* s, PData data) { s->OnPointerDown(data); },
          ScriptNames{"eventData"})
      .Method(
          "OnPointerUp", [](SliderButton* s, PData data) { s->OnPointerUp(data); }, ScriptNames{"eventData"})
      .Method(
          "OnDrag", [](SliderButton* s, PData data) { s->OnDrag(data); }, ScriptNames{"eventData"});

  // These add to the same registry, so one call to this function covers the guide classes too.
  // Dropping a line removes that group from the script API.
  RegisterGuideOverlayBindings(r);
  RegisterGuideHintUiTargetBindings(r);
  RegisterGuideDialogHintBindings(r);
}
