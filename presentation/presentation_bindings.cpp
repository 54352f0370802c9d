#include "presentation/presentation_bindings.h"

#include <vector>

#include "platform/anim/animation_curve.h"
#include "presentation/audio_3d_source.h"
#include "presentation/guide_overlay_bindings.h"
#include "presentation/quality_util.h"

using Engine::ScriptNames;

void RegisterPresentationBindings(Engine::ScriptRegistry& r) {
  using Engine::AnimationCurve;
  using Engine::Keyframe;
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

  r.Class<Orvo::QualityUtil>("Orvo.QualityUtil")
      .Base<Engine::Component>()
      .StaticProperty(
          "resolutionScalingFixedDPIFactor",
          [] { return Orvo::QualityUtil::resolutionScalingFixedDPIFactor(); },
          [](float factor) { Orvo::QualityUtil::SetResolutionScalingFixedDPIFactor(factor); });

  r.Class<Orvo::Audio3DSource>("Orvo.Audio3DSource")
      .Base<Engine::Component>()
      .Field("高度关系图", &Orvo::Audio3DSource::高度关系图)
      .StaticField("StopAudio", &Orvo::Audio3DSource::StopAudio)
      .Method("SetCurrVolume", [](Orvo::Audio3DSource* s) { s->SetCurrVolume(); });

  RegisterGuideOverlayBindings(r);
}
