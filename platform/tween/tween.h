// Engine::Tween: the tween library. A tween moves a value from what it reads when it starts to an
// end value over a duration (or, for text, at a speed), eased, in game or unscaled time, and
// then calls its completion. Tweens run in the late frame phase, after Update and the routines;
// a tween first advances in the frame after the one it was made in, so a tween made in another's
// completion starts the next frame and chained durations add up exactly. Holders keep the
// shared handle; the library keeps running tweens alive until they end.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/object.h"
#include "platform/math/color.h"
#include "platform/math/vector2.h"
#include "platform/math/vector3.h"
#include "platform/tween/ease.h"

namespace Engine {

class Transform;

class Tween {
 public:
  virtual ~Tween() = default;
  Tween(const Tween&) = delete;
  Tween& operator=(const Tween&) = delete;

  // Settings; set them before the tween first advances.
  Tween& SetEase(Ease ease);
  // True: advances by unscaled (real) time, independent of the time scale.
  Tween& SetUnscaled(bool unscaled = true);
  // Ties the tween to an object: once the object is destroyed the tween dies without calling
  // anything, and KillTweensOf finds it.
  Tween& SetTarget(Object* target);
  Tween& OnComplete(std::function<void()> action);

  // Ends the tween where it is, without its completion.
  void Kill();
  // Writes the end value, then calls the completion.
  void Complete();

  // Neither killed nor completed (nor dead with its target).
  bool IsActive() const { return !done_; }
  bool IsComplete() const { return completed_; }
  // True once the tween has advanced at least once.
  bool HasStarted() const { return begun_; }
  virtual float Duration() const { return duration_; }
  float Elapsed() const { return elapsed_; }
  Ease ease() const { return ease_; }
  bool unscaled() const { return unscaled_; }
  const Ref<Object>& target() const { return target_; }

 protected:
  explicit Tween(float duration);
  // Reads the start value; runs once, on the first advance.
  virtual void Begin() {}
  // Writes the value for the eased share of the way; atEnd writes the end value exactly.
  virtual void Apply(float eased, bool atEnd) = 0;
  // Advances by delta seconds. Returns the time left over past the end when the tween
  // completed in this step (0 or more), or a negative value while it runs or when it died.
  virtual float Advance(float delta);
  // Jumps to the end value (no completion call); sequences complete their items.
  virtual void JumpToEnd();
  virtual void KillItems() {}

  bool TargetGone() const { return target_.IsSet() && target_.Get() == nullptr; }
  // Marks the tween completed and calls its completion (errors are logged).
  void Finish();

 private:
  friend class Sequence;
  friend struct TweenRunner;

  // What a frame reads comes first.
  float duration_;
  float elapsed_ = 0.0f;
  Ease ease_ = kDefaultEase;
  int createdFrame_ = 0;
  bool unscaled_ = false;
  bool begun_ = false;
  bool done_ = false;
  bool completed_ = false;
  bool nested_ = false;
  // The runner steps plain tweens without a virtual call; sequences say so here.
  bool isSequence_ = false;
  Ref<Object> target_;
  std::function<void()> onComplete_;
};

using TweenHandle = std::shared_ptr<Tween>;

// Tweens played one after another; the time one item ends past its end flows into the next.
// Items leave the library's list and run only through their sequence; the sequence's time mode
// drives them all.
class Sequence : public Tween {
 public:
  // Appends an item; a tween already in another sequence, ended, or this one is refused with
  // ArgumentError.
  Sequence& Append(TweenHandle item);
  float Duration() const override;
  size_t size() const { return items_.size(); }

 protected:
  Sequence() : Tween(0.0f) { isSequence_ = true; }
  void Apply(float, bool) override {}
  float Advance(float delta) override;
  void JumpToEnd() override;
  void KillItems() override;

 private:
  friend std::shared_ptr<Sequence> NewSequence();
  std::vector<TweenHandle> items_;
  size_t current_ = 0;
};

// Makers: each returns a tween already playing from the next frame on.
TweenHandle TweenFloat(std::function<float()> get, std::function<void(float)> set, float end, float duration);
// Rounds halves to even.
TweenHandle TweenInt(std::function<int()> get, std::function<void(int)> set, int end, float duration);
TweenHandle TweenVector2(std::function<Vector2()> get, std::function<void(Vector2)> set, Vector2 end,
                         float duration);
TweenHandle TweenVector3(std::function<Vector3()> get, std::function<void(Vector3)> set, Vector3 end,
                         float duration);
TweenHandle TweenColor(std::function<Color()> get, std::function<void(Color)> set, Color end, float duration);
// Types end text into set: at each step the first visible code points of end (rich-text tags
// kept whole, see RichText). With speedBased, durationOrSpeed is visible code points a second.
TweenHandle TweenText(std::function<void(const std::string&)> set, std::string end, float durationOrSpeed,
                      bool speedBased = false);
std::shared_ptr<Sequence> NewSequence();

// Transform shortcuts; the transform is the target.
TweenHandle TweenLocalPosition(Transform* transform, Vector3 end, float duration);
TweenHandle TweenPosition(Transform* transform, Vector3 end, float duration);
TweenHandle TweenLocalScale(Transform* transform, Vector3 end, float duration);
TweenHandle TweenLocalScale(Transform* transform, float end, float duration);

// Kills (or completes) every running tween whose target is target; the count.
int KillTweensOf(const Object* target, bool complete = false);
// Tweens the library runs now (sequence items not counted).
size_t RunningTweenCount();

}  // namespace Engine
