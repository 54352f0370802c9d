/*
 * Runs tweens: the factory functions create one, register it with the single TweenRunner and
 * return a shared handle. Once per late frame the runner advances the tweens it lists, and each
 * reads its start value on its first advance, applies eased values and finishes with its
 * completion callback. A Sequence takes tweens over and advances them itself, passing unused time
 * from one to the next. User callbacks may kill or create tweens at almost any point, which is why
 * done_ is checked again after calls that can run them.
 */
#include "platform/tween/tween.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <limits>

#include "platform/engine/errors.h"
#include "platform/engine/log.h"
#include "platform/engine/time.h"
#include "platform/engine/transform.h"
#include "platform/engine/world.h"
#include "platform/tween/rich_text.h"

namespace Engine {

// The running tweens, stepped by one late frame system of the current world. A world reset
// drops the system, so the runner notices the new world and starts over with it.
struct TweenRunner {
  std::vector<TweenHandle> tweens;
  // Epoch of the world that Step was registered with; the start value stands for none yet.
  uint64_t world = UINT64_MAX;
  int systemId = 0;

  static TweenRunner& Instance() {
    static TweenRunner runner;
    return runner;
  }

  // Called by Add, KillTargets and Running, so the first use after a world reset drops the old
  // tweens and registers Step with the new world.
  void SyncWorld() {
    const uint64_t current = World::Current().epoch();
    if (current == world) return;
    // The old world's tweens belong to objects that are gone; they end without callbacks.
    for (auto& t : tweens) t->done_ = true;
    tweens.clear();
    world = current;
    systemId = World::Current().AddFrameSystem(FramePhase::Late, [this] { Step(); });
  }

  void Add(TweenHandle tween) {
    SyncWorld();
    // Step compares this with the current frame, so a tween doesn't move in the frame that created
    // it.
    tween->createdFrame_ = Time::frameCount();
    tweens.push_back(std::move(tween));
  }

  void Step() {
    const int frame = Time::frameCount();
    const float game = Time::deltaTime();
    const float real = Time::unscaledDeltaTime();
    // Tweens made during the pass were made in this frame and wait for the next one. The list
    // is compacted only after a pass that met an ended tween.
    bool ended = false;
    for (size_t i = 0, n = tweens.size(); i < n; ++i) {
      // A callback may add tweens and make the vector reallocate; that moves the handles, not the
      // tweens, so this pointer stays good.
      Tween* t = tweens[i].get();
      // Nested tweens are advanced by their sequence, which holds its own handle, so they can
      // leave this list.
      if (t->done_ || t->nested_) {
        ended = true;
        continue;
      }
      if (t->createdFrame_ == frame) continue;
      // The clock is chosen here alone, so items of a sequence follow the setting of the outermost
      // sequence and their own is not consulted.
      float delta = t->unscaled_ ? real : game;
      if (t->isSequence_) {
        t->Advance(delta);
      } else {
        // The qualified call skips virtual dispatch. Another Tween subclass with its own Advance
        // would be bypassed here unless isSequence_ is set for it.
        t->Tween::Advance(delta);
      }
      ended |= t->done_;
    }
    if (ended) std::erase_if(tweens, [](const TweenHandle& t) { return t->done_ || t->nested_; });
  }

  // Ends the listed tweens with this target and returns how many there were. Items inside a
  // sequence are passed over, and ended tweens stay in the list until the next Step erases them.
  int KillTargets(const Ref<Object>& key, bool complete) {
    SyncWorld();
    int count = 0;
    // Completions may make new tweens: walk the tweens that were there when the call began.
    for (size_t i = 0, n = tweens.size(); i < n; ++i) {
      // A copy of the handle, as a completion callback may grow the vector and invalidate a
      // reference into it.
      TweenHandle t = tweens[i];
      if (t->done_ || t->nested_ || !(t->target_ == key)) continue;
      ++count;
      if (complete) {
        t->Complete();
      } else {
        t->Kill();
      }
    }
    return count;
  }

  size_t Running() {
    SyncWorld();
    size_t n = 0;
    for (const auto& t : tweens) n += (!t->done_ && !t->nested_) ? 1 : 0;
    return n;
  }
};

// --- Tween ----------------------------------------------------------------------------------

Tween::Tween(float duration) : duration_(std::isfinite(duration) && duration > 0.0f ? duration : 0.0f) {}

Tween& Tween::SetEase(Ease ease) {
  ease_ = ease;
  return *this;
}

Tween& Tween::SetUnscaled(bool unscaled) {
  unscaled_ = unscaled;
  return *this;
}

Tween& Tween::SetTarget(Object* target) {
  target_ = Ref<Object>(target);
  return *this;
}

Tween& Tween::OnComplete(std::function<void()> action) {
  onComplete_ = std::move(action);
  return *this;
}

// Ends the tween where it stands, without its completion callback. done_ is set before the items
// are killed, so a nested call returns at once.
void Tween::Kill() {
  if (done_) return;
  done_ = true;
  onComplete_ = nullptr;
  KillItems();
}

// Jumps to the end value and runs the completion callback, unless the target is gone, in which
// case the tween is just killed. Begin and JumpToEnd can run user code that kills the tween, hence
// the checks after each.
void Tween::Complete() {
  if (done_) return;
  if (TargetGone()) {
    Kill();
    return;
  }
  if (!begun_) {
    begun_ = true;
    Begin();
    if (done_) return;
  }
  JumpToEnd();
  if (done_) return;
  Finish();
}

void Tween::JumpToEnd() {
  elapsed_ = duration_;
  Apply(1.0f, true);
}

// Returns the time left over once the tween completes, or -1 while it still runs or when it was
// killed. With a duration of 0.5, an elapsed time of 0.4 and a delta of 0.3, it completes and
// returns 0.2.
float Tween::Advance(float delta) {
  if (done_) return -1.0f;
  if (TargetGone()) {
    Kill();
    return -1.0f;
  }
  if (!begun_) {
    begun_ = true;
    Begin();
    if (done_) return -1.0f;
  }
  if (!(delta >= 0.0f)) delta = 0.0f;  // also NaN
  elapsed_ += delta;
  // A zero duration always ends here, so the division below can't be by zero.
  if (elapsed_ >= duration_) {
    float left = elapsed_ - duration_;
    elapsed_ = duration_;
    // The exact end is applied before the callback runs, so the callback sees the final value.
    Apply(1.0f, true);
    if (done_) return -1.0f;
    Finish();
    return left;
  }
  Apply(EaseValue(ease_, elapsed_ / duration_), false);
  return -1.0f;
}

void Tween::Finish() {
  // Set before the callback, so a Kill or Complete from inside it does nothing.
  done_ = true;
  completed_ = true;
  // Moved to a local, so the callable stays alive while it runs whatever happens to the member.
  auto action = std::move(onComplete_);
  onComplete_ = nullptr;
  if (!action) return;
  // An exception is logged here, so it can't stop the runner's pass over the other tweens.
  try {
    action();
  } catch (const std::exception& e) {
    Log::Exception(e.what(), "tween completion");
  } catch (...) {
    Log::Exception("unknown exception", "tween completion");
  }
}

// --- Sequence -------------------------------------------------------------------------------

Sequence& Sequence::Append(TweenHandle item) {
  if (!item || item.get() == this) throw ArgumentError("Sequence.Append: no tween to append");
  if (item->nested_) throw ArgumentError("Sequence.Append: the tween already belongs to a sequence");
  if (item->done_) throw ArgumentError("Sequence.Append: the tween has ended");
  // From now on the runner leaves the tween alone; a tween can belong to one sequence only.
  item->nested_ = true;
  items_.push_back(std::move(item));
  return *this;
}

float Sequence::Duration() const {
  float total = 0.0f;
  for (const auto& item : items_) total += item->Duration();
  return total;
}

// Spends delta on the items in order within a single call. With items of 0.5 and 1 second, a first
// delta of 0.7 completes the first and gives the second 0.2. The return value follows
// Tween::Advance, so sequences can be nested.
float Sequence::Advance(float delta) {
  if (done_) return -1.0f;
  if (TargetGone()) {
    Kill();
    return -1.0f;
  }
  begun_ = true;
  if (!(delta >= 0.0f)) delta = 0.0f;
  elapsed_ += delta;
  while (current_ < items_.size()) {
    Tween& item = *items_[current_];
    // An item killed beforehand is skipped without using up any time.
    if (item.done_) {
      ++current_;
      continue;
    }
    float left = item.Advance(delta);
    if (done_) return -1.0f;  // killed from an item's completion
    if (left < 0.0f) {
      // The item wants more time, so current_ stays on it for the next frame.
      if (!item.done_) return -1.0f;
      // The item died with its target: the rest plays on from here.
      delta = 0.0f;
    } else {
      delta = left;
    }
    ++current_;
  }
  // All items have ended; an empty sequence gets here on its first advance.
  Finish();
  return delta;
}

// Completes the remaining items in order, so their callbacks run too; an item that has already
// ended ignores the call. A callback may kill the sequence, which stops the loop.
void Sequence::JumpToEnd() {
  for (; current_ < items_.size(); ++current_) {
    items_[current_]->Complete();
    if (done_) return;
  }
}

void Sequence::KillItems() {
  for (auto& item : items_) item->Kill();
}

// --- Value and text tweens ------------------------------------------------------------------

namespace {

template <class T>
T Mix(const T& a, const T& b, float e) {
  return a + (b - a) * e;
}

// Works in double because b - a could overflow an int. Back eases can push the result past either
// end, so it is clamped before the cast. From 0 to 5 at 0.5 gives 2.5, which rounds to 2.
template <>
int Mix(const int& a, const int& b, float e) {
  double v = static_cast<double>(a) + (static_cast<double>(b) - a) * e;
  v = std::nearbyint(v);  // halves to even under the default rounding mode
  // Written as a negation so that NaN is caught as well and never reaches the cast.
  if (!(v >= std::numeric_limits<int>::min())) return std::numeric_limits<int>::min();
  if (v > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
  return static_cast<int>(v);
}

template <class T>
class ValueTween final : public Tween {
 public:
  ValueTween(std::function<T()> get, std::function<void(T)> set, T end, float duration)
      : Tween(duration), set_(std::move(set)), end_(end), get_(std::move(get)) {}

 protected:
  // The start is read on the first advance, not at creation, so an item in a sequence starts from
  // where the earlier ones left the value. Without a getter the tween holds the end value
  // throughout.
  void Begin() override { start_ = get_ ? get_() : end_; }
  void Apply(float eased, bool atEnd) override {
    // At the end the stored value is passed on unmixed, so no rounding error remains.
    if (set_) set_(atEnd ? end_ : Mix(start_, end_, eased));
  }

 private:
  // Hot fields first: a frame touches the setter and the two values.
  std::function<void(T)> set_;
  T start_{};
  T end_;
  std::function<T()> get_;
};

class TextTween final : public Tween {
 public:
  TextTween(std::function<void(const std::string&)> set, std::string end, float duration, size_t count)
      : Tween(duration), set_(std::move(set)), end_(std::move(end)), count_(count) {}

 protected:
  void Apply(float eased, bool atEnd) override {
    size_t n = count_;
    if (!atEnd) {
      // Clamped because Back eases leave the range 0 to 1, and a negative float must not be cast
      // to size_t. With 10 code points and an eased value of 0.26, 3 are shown.
      float shown = std::round(std::clamp(eased, 0.0f, 1.0f) * static_cast<float>(count_));
      // For very large counts the conversion to float may round up, so the result is capped.
      n = std::min(count_, static_cast<size_t>(shown));
    }
    // The setter is called only when the number of shown code points changes.
    if (n == shown_) return;
    shown_ = n;
    if (set_) set_(std::string(RichText::VisiblePrefix(end_, n)));
  }

 private:
  std::function<void(const std::string&)> set_;
  std::string end_;
  size_t count_;
  // A start value that no real count equals, so the first call reaches the setter even with
  // nothing to show.
  size_t shown_ = std::numeric_limits<size_t>::max();
};

template <class T>
TweenHandle MakeValue(std::function<T()> get, std::function<void(T)> set, T end, float duration) {
  auto tween = std::make_shared<ValueTween<T>>(std::move(get), std::move(set), end, duration);
  // The runner keeps a handle of its own, so the caller may drop the returned one.
  TweenRunner::Instance().Add(tween);
  return tween;
}

}  // namespace

TweenHandle TweenFloat(std::function<float()> get, std::function<void(float)> set, float end,
                       float duration) {
  return MakeValue<float>(std::move(get), std::move(set), end, duration);
}
TweenHandle TweenInt(std::function<int()> get, std::function<void(int)> set, int end, float duration) {
  return MakeValue<int>(std::move(get), std::move(set), end, duration);
}
TweenHandle TweenVector2(std::function<Vector2()> get, std::function<void(Vector2)> set, Vector2 end,
                         float duration) {
  return MakeValue<Vector2>(std::move(get), std::move(set), end, duration);
}
TweenHandle TweenVector3(std::function<Vector3()> get, std::function<void(Vector3)> set, Vector3 end,
                         float duration) {
  return MakeValue<Vector3>(std::move(get), std::move(set), end, duration);
}
TweenHandle TweenColor(std::function<Color()> get, std::function<void(Color)> set, Color end,
                       float duration) {
  return MakeValue<Color>(std::move(get), std::move(set), end, duration);
}

TweenHandle TweenText(std::function<void(const std::string&)> set, std::string end, float durationOrSpeed,
                      bool speedBased) {
  // Counted before end is moved into the tween below.
  size_t count = RichText::VisibleLength(end);
  float duration = durationOrSpeed;
  // As a speed, the number means code points per second: 30 of them at 10 take 3 seconds. A speed
  // of zero or less shows the whole text on the first step.
  if (speedBased) duration = durationOrSpeed > 0.0f ? static_cast<float>(count) / durationOrSpeed : 0.0f;
  auto tween = std::make_shared<TextTween>(std::move(set), std::move(end), duration, count);
  TweenRunner::Instance().Add(tween);
  return tween;
}

std::shared_ptr<Sequence> NewSequence() {
  std::shared_ptr<Sequence> sequence(new Sequence());
  // Registered while still empty; the runner skips the creating frame, which leaves time to append
  // items before the first advance.
  TweenRunner::Instance().Add(sequence);
  return sequence;
}

namespace {

// A transform shortcut: reads and writes through the handle, with the transform as target.
TweenHandle TransformTween(Transform* transform, Vector3 end, float duration,
                           Vector3 (Transform::*get)() const, void (Transform::*set)(const Vector3&)) {
  if (!transform) throw ArgumentError("tween: no transform");
  // The callbacks hold this handle and test it on each use, so a transform that is gone is neither
  // read nor written.
  Ref<Transform> ref(transform);
  auto tween = TweenVector3([ref, get]() { return ref ? ((*ref).*get)() : Vector3{}; },
                            [ref, set](Vector3 v) {
                              if (Transform* t = ref.Get()) (t->*set)(v);
                            },
                            end, duration);
  // The target is the transform itself, so KillTweensOf finds this tween by the transform.
  tween->SetTarget(transform);
  return tween;
}

}  // namespace

TweenHandle TweenLocalPosition(Transform* transform, Vector3 end, float duration) {
  return TransformTween(transform, end, duration, &Transform::localPosition, &Transform::SetLocalPosition);
}
TweenHandle TweenPosition(Transform* transform, Vector3 end, float duration) {
  return TransformTween(transform, end, duration, &Transform::position, &Transform::SetPosition);
}
TweenHandle TweenLocalScale(Transform* transform, Vector3 end, float duration) {
  return TransformTween(transform, end, duration, &Transform::localScale, &Transform::SetLocalScale);
}
TweenHandle TweenLocalScale(Transform* transform, float end, float duration) {
  return TweenLocalScale(transform, Vector3{end, end, end}, duration);
}

int KillTweensOf(const Object* target, bool complete) {
  // A null target ends nothing, so tweens without a target can't be caught by it.
  if (!target) return 0;
  return TweenRunner::Instance().KillTargets(Ref<Object>(const_cast<Object*>(target)), complete);
}

// A sequence counts as one, however many items it holds.
size_t RunningTweenCount() {
  return TweenRunner::Instance().Running();
}

}  // namespace Engine
