/*
 * Moves and zooms a camera through one replaceable strategy object. The controller picks a
 * strategy from the touch count when a drag begins, or from a follow call, and forwards drag
 * events to it. Update runs the strategy's motion step and LateUpdate its size step, which uses
 * what the motion step left behind. While followingTarget is set, new drags are ignored; the
 * auto-stop or a stop call clears it. A new strategy needs Make, which links it to the controller,
 * and then Init, which gives it camera and limits. The static functions work on the instance that
 * Awake published.
 */
#include "world/camera_mover_and_zoomer.h"

#include <cmath>
#include <string>

#include "core/event_system_extension.h"
#include "platform/engine/game_object.h"
#include "platform/engine/log.h"
#include "platform/engine/time.h"
#include "platform/engine/transform.h"
#include "platform/engine/world.h"
#include "platform/input/input.h"
#include "platform/math/mathf.h"
#include "platform/render/camera.h"

using Engine::Camera;
using Engine::Log;
using Engine::Transform;
using Engine::Vector3;

namespace Template {

namespace {

// Unscaled time, so drags, glides and follows keep running when the game's time scale is zero.
float Now() {
  return Engine::Time::unscaledTime();
}

float FrameTime() {
  return Engine::Time::unscaledDeltaTime();
}

// Raised to the minimum first, then lowered to the maximum: inverted bounds from a scene give
// the maximum instead of undefined behaviour.
float ClampWritten(float value, float min, float max) {
  if (value < min) value = min;
  if (value > max) value = max;
  return value;
}

float Lerp(float a, float b, float t) {
  return a + (b - a) * Engine::Mathf::Clamp01(t);
}

Vector3 LerpVector(const Vector3& a, const Vector3& b, float t) {
  t = Engine::Mathf::Clamp01(t);
  return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t};
}

// The screen position of the touch as the main camera's viewport position (vx, vy), mapped to
// (vx * whRate, 0, vy): both finger axes in viewport heights, onto the ground axes x and z.
// False without a main camera.
bool Converted(const Engine::Touch& touch, float whRate, Vector3& out) {
  // On a 1080 x 1920 screen whRate is 0.5625, so a finger at the right edge (v.x = 1) gives x =
  // 0.5625. A swipe of equal pixel length then counts the same in both directions.
  Camera* main = Camera::main();
  if (main == nullptr) return false;
  Vector3 v = main->ScreenToViewportPoint(Vector3(touch.position.x, touch.position.y, 0));
  out = Vector3(v.x * whRate, 0, v.y);
  return true;
}

// False when no touch is reported, and out is left alone. The drag handlers then return without
// touching their stored state.
bool FirstTouchConverted(float whRate, Vector3& out) {
  if (Engine::Input::touchCount() < 1) return false;
  return Converted(Engine::Input::GetTouch(0), whRate, out);
}

bool Finite(const Vector3& v) {
  return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// Where the camera sits to see point from height above it along its forward direction, or
// false when the camera does not look down.
bool LookFrom(const Camera& camera, const Vector3& point, float height, Vector3& out) {
  // Dividing by the negative f.y makes the factor negative, which steps back from the point
  // against the view direction. With point (0, 0, 0), height 70 and f = (0, -0.6, 0.8) the factor
  // is about -116.7 and the result about (0, 70, -93.3).
  Vector3 f = camera.transform()->forward().normalized();
  // Written as a negation so that a NaN direction is refused along with a level or upward one.
  if (!(f.y < 0)) return false;
  out = point + f * (height / f.y);
  return Finite(out);
}

// A target that exists but is inactive in the hierarchy counts as absent; the follow then holds
// the camera still until it is active again.
bool TargetLive(const Engine::Ref<Transform>& target) {
  Transform* t = target.Live();
  return t != nullptr && t->gameObject()->activeInHierarchy();
}

}  // namespace

// ---- DragStrategy ----

Camera* CameraMoverAndZoomer::DragStrategy::LiveCamera() const {
  return camera.Live();
}

float CameraMoverAndZoomer::DragStrategy::Size() const {
  Camera* c = LiveCamera();
  return c != nullptr ? c->orthographicSize : 0.0f;
}

void CameraMoverAndZoomer::DragStrategy::SetSize(float size) {
  if (Camera* c = LiveCamera()) c->orthographicSize = size;
}

void CameraMoverAndZoomer::DragStrategy::Init(Camera* cameraIn, const Vector3& minPosIn,
                                              const Vector3& maxPosIn, float camMinIn, float camMaxIn,
                                              float scaleBackDurationIn, float, float) {
  camera = cameraIn != nullptr ? cameraIn : Camera::main();
  minPos = minPosIn;
  maxPos = maxPosIn;
  camMin = camMinIn;
  camMax = camMaxIn;
  scaleBackDuration = scaleBackDurationIn;
  // Without a main camera, or with a zero pixel height, whRate keeps its previous value, initially
  // 0.5625.
  if (Camera* main = Camera::main(); main != nullptr && main->pixelHeight() > 0) {
    whRate = static_cast<float>(main->pixelWidth()) / static_cast<float>(main->pixelHeight());
  }
  scaleBackStartTime = Now();
}

// The lower bound starts from the current size, not from the size when the spring-back began, so
// the steps build on each other. With size 30, camMin 42 and half the duration gone, the bound is
// 36 and the size becomes 36; the next frame starts from there. Once the duration has passed the
// bound is camMin. A size already above camMin is only held to camMax.
void CameraMoverAndZoomer::DragStrategy::AfterFrameStep() {
  if (LiveCamera() == nullptr || _Pause) return;
  float s0 = GetCamMinThisFrame();
  CameraMoverAndZoomer* owner = controller.Get();
  if (owner != nullptr && owner->runCameraClamOrthographicSize) {
    float min = GetMinScale(scaleBackStartTime, scaleBackDuration, s0, camMin);
    SetSize(ClampWritten(Size(), min, camMax));
  }
}

// A start of kNever makes elapsed hugely negative, the fraction clamps to 0 and the result is s0,
// so no spring-back happens.
float CameraMoverAndZoomer::DragStrategy::GetMinScale(float start, float duration, float s0, float final) {
  float elapsed = Now() - start;
  // A zero duration springs back at once once started, rather than dividing by zero.
  float t = duration > 0 ? elapsed / duration : (elapsed >= 0 ? 1.0f : 0.0f);
  return Lerp(s0, final, t);
}

float CameraMoverAndZoomer::DragStrategy::GetCamMinThisFrame() {
  float size = Size();
  return size < camMin ? size : camMin;
}

// ---- SingleFingerDragStrategy ----

void CameraMoverAndZoomer::SingleFingerDragStrategy::Init(Camera* cameraIn, const Vector3& minPosIn,
                                                          const Vector3& maxPosIn, float camMinIn,
                                                          float camMaxIn, float scaleBackDurationIn,
                                                          float val1, float val2) {
  DragStrategy::Init(cameraIn, minPosIn, maxPosIn, camMinIn, camMaxIn, scaleBackDurationIn, val1, val2);
  moveSpeed = val1;
  inertiaTime = val2;
}

// Only records the starting point. OnDrag measures from it, so the camera does not jump to the
// finger on the first movement.
void CameraMoverAndZoomer::SingleFingerDragStrategy::OnBeginDrag() {
  Vector3 p;
  if (!FirstTouchConverted(whRate, p)) return;
  inertiaFinishTime = Now() + inertiaTime;
  lastFrameConvertedTouchViewportPos = p;
}

// The finger's movement since the last event, times moveSpeed, shifts the camera. With size 50 and
// the default factor -2.1 the speed is -105, so a movement of 0.1 viewport heights shifts the
// camera by -10.5. The negative sign makes the ground go with the finger.
void CameraMoverAndZoomer::SingleFingerDragStrategy::OnDrag() {
  Camera* c = LiveCamera();
  Vector3 p;
  if (c == nullptr || !FirstTouchConverted(whRate, p)) return;
  // Pushed forward on each drag event; OnEndDrag subtracts it to recover how long ago the last
  // event was.
  inertiaFinishTime = Now() + inertiaTime;
  Vector3 move = (p - lastFrameConvertedTouchViewportPos) * moveSpeed;
  if (Finite(move)) c->transform()->SetLocalPosition(c->transform()->localPosition() + move);
  lastFrameConvertedTouchViewportPos = p;
  // Cleared while the finger is down, otherwise FrameStep would add a glide on top of the drag.
  inertiaConvertedViewportSpeed = Vector3::zero;
}

void CameraMoverAndZoomer::SingleFingerDragStrategy::OnEndDrag() {
  Vector3 p;
  if (!FirstTouchConverted(whRate, p)) return;
  // inertiaFinishTime is the last event's time plus inertiaTime, so this leaves the seconds since
  // that event. Last event at 10.00 with inertia 5 stores 15; a lift at 10.02 gives 10.02 + 5 - 15
  // = 0.02.
  float sinceLastDrag = Now() + inertiaTime - inertiaFinishTime;
  // A lift in the instant of the last drag event (or no inertia time at all) glides nowhere,
  // rather than dividing the last motion by the smallest float.
  if (inertiaTime > 0 && sinceLastDrag > 0) {
    inertiaConvertedViewportSpeed = (p - lastFrameConvertedTouchViewportPos) / (sinceLastDrag + kTiny);
    if (!Finite(inertiaConvertedViewportSpeed)) inertiaConvertedViewportSpeed = Vector3::zero;
  } else {
    inertiaConvertedViewportSpeed = Vector3::zero;
  }
  // Restarts the countdown, so the glide gets its full inertiaTime from the lift.
  inertiaFinishTime = Now() + inertiaTime;
}

void CameraMoverAndZoomer::SingleFingerDragStrategy::FrameStep() {
  Camera* c = LiveCamera();
  if (c == nullptr) return;
  // Also guards the division by inertiaTime below.
  if (!(inertiaTime > 0)) {
    inertiaConvertedViewportSpeed = Vector3::zero;
    return;
  }
  Vector3 move = inertiaConvertedViewportSpeed * moveSpeed * FrameTime();
  if (Finite(move)) c->transform()->SetLocalPosition(c->transform()->localPosition() + move);
  // f is the share of the glide time that is left, and its power scales the speed that earlier
  // frames already reduced. With 4 of 5 seconds left and exponent 2, this frame keeps 0.64 of the
  // speed. After the finish time f is 0, which stops the glide for a positive exponent.
  float f = Engine::Mathf::Clamp01((inertiaFinishTime - Now()) / inertiaTime + kTiny);
  inertiaConvertedViewportSpeed = inertiaConvertedViewportSpeed * std::pow(f, expStatic);
  // A negative exponent with f at 0 makes the power infinite; the speed is then dropped instead of
  // reaching the camera position.
  if (!Finite(inertiaConvertedViewportSpeed)) inertiaConvertedViewportSpeed = Vector3::zero;
}

// The box limits the world position after drag and glide have moved the camera. With equal y in
// minPos and maxPos, as in the defaults, it also pins the height. The follow strategies do not
// apply this box.
void CameraMoverAndZoomer::SingleFingerDragStrategy::AfterFrameStep() {
  if (Camera* c = LiveCamera()) {
    Vector3 p = c->transform()->position();
    p = Vector3(ClampWritten(p.x, minPos.x, maxPos.x), ClampWritten(p.y, minPos.y, maxPos.y),
                ClampWritten(p.z, minPos.z, maxPos.z));
    c->transform()->SetPosition(p);
  }
  DragStrategy::AfterFrameStep();
}

// ---- TwoFingerDragStrategy ----

namespace {

// Distance between the first two touches in viewport heights. On false, out is unchanged and the
// caller keeps the size it has.
bool FingerSpread(float whRate, float& out) {
  if (Engine::Input::touchCount() < 2) return false;
  Vector3 a;
  Vector3 b;
  if (!Converted(Engine::Input::GetTouch(0), whRate, a) ||
      !Converted(Engine::Input::GetTouch(1), whRate, b)) {
    return false;
  }
  out = Vector3::Distance(a, b);
  return true;
}

}  // namespace

void CameraMoverAndZoomer::TwoFingerDragStrategy::Init(Camera* cameraIn, const Vector3& minPosIn,
                                                       const Vector3& maxPosIn, float camMinIn,
                                                       float camMaxIn, float scaleBackDurationIn, float val1,
                                                       float val2) {
  DragStrategy::Init(cameraIn, minPosIn, maxPosIn, camMinIn, camMaxIn, scaleBackDurationIn, val1, val2);
  cameraSizeMinScaling = val1;
  // Must come after the base Init, which sets the start to now; otherwise the size would spring
  // back during the pinch.
  scaleBackStartTime = kNever;
}

void CameraMoverAndZoomer::TwoFingerDragStrategy::OnBeginDrag() {
  scaleBackStartTime = kNever;
  float spread = 0;
  if (!FingerSpread(whRate, spread)) return;
  // Spread and size are taken together, as OnDrag scales from this pair rather than from the
  // previous frame, so rounding does not build up over a long pinch.
  beginConvertedViewportDiff = spread;
  beginCameraSize = Size();
}

void CameraMoverAndZoomer::TwoFingerDragStrategy::OnDrag() {
  float spread = 0;
  if (LiveCamera() == nullptr || !FingerSpread(whRate, spread)) return;
  // Both spreads zero: no pinch to measure, the size stays.
  float size = beginCameraSize * beginConvertedViewportDiff / spread;
  // Spreading the fingers shrinks the size and so zooms in: size 50 with a spread going from 0.2
  // to 0.25 gives 40. A spread of zero after a nonzero start gives infinity, which the clamp below
  // turns into camMax.
  if (std::isnan(size)) return;
  SetSize(ClampWritten(size, cameraSizeMinScaling, camMax));
}

void CameraMoverAndZoomer::TwoFingerDragStrategy::OnEndDrag() {
  // From here the base size step raises a size below camMin back to it over scaleBackDuration.
  scaleBackStartTime = Now();
}

// Lets a pinch stay below camMin. With limits 27 and 42, a size of 30 gives 30 and is left alone
// until the lift starts the spring-back; a size of 20 would be raised to 27.
float CameraMoverAndZoomer::TwoFingerDragStrategy::GetCamMinThisFrame() {
  return ClampWritten(Size(), cameraSizeMinScaling, camMin);
}

// ---- follow strategies ----

namespace {

// The auto-stop of both follow strategies; true when the strategy was replaced (its step
// still finishes: the caller keeps it alive).
void AutoStop(CameraMoverAndZoomer* owner, float autoStopFollowTime, int autoStopFollow) {
  // Runs again on each step after the time has passed. A mode above 0 only lifts the drag lock,
  // and the follow goes on until a drag replaces it; any other mode swaps in the plain strategy at
  // once.
  if (owner == nullptr || Now() < autoStopFollowTime) return;
  if (autoStopFollow > 0) {
    owner->followingTarget = false;
  } else {
    owner->StopFollowImmediately();
  }
}

// The flag belongs to the strategy, so a follow warns once instead of on each frame.
void WarnNotLookingDown(bool& warned) {
  if (warned) return;
  warned = true;
  Log::Warning("CameraMoverAndZoomer: the camera does not look down; the follow leaves it where it is");
}

}  // namespace

void CameraMoverAndZoomer::FollowTargetStrategy::InitWithTarget(Transform* targetIn, float camSnapTimeIn) {
  // Only the divisor is raised to kTiny; the remaining time keeps the given value. A snap time of
  // 0 thus gives the fraction 0 / kTiny = 0, and the first step lands on the target.
  camSnapTime = camSnapTimeIn > kTiny ? camSnapTimeIn : kTiny;
  remainCamSnapTime = camSnapTimeIn;
  target = targetIn;
}

void CameraMoverAndZoomer::FollowTargetStrategy::Init(Camera* cameraIn, const Vector3& minPosIn,
                                                      const Vector3& maxPosIn, float camMinIn, float camMaxIn,
                                                      float scaleBackDurationIn, float val1, float val2) {
  // The base takes no spare values here; val1 and val2 are the auto-stop delay and mode, stored
  // below.
  DragStrategy::Init(cameraIn, minPosIn, maxPosIn, camMinIn, camMaxIn, scaleBackDurationIn, 0, 0);
  autoStopFollowTime = Now() + val1;
  autoStopFollow = static_cast<int>(val2);
}

void CameraMoverAndZoomer::FollowTargetStrategy::FrameStep() {
  if (_Pause) return;
  // Checked before camera and target, so the lock is released on time even when the target has
  // gone.
  AutoStop(controller.Get(), autoStopFollowTime, autoStopFollow);
  Camera* c = LiveCamera();
  if (c == nullptr || !TargetLive(target)) return;
  Vector3 destination;
  // minPos.y is used as the height above the target, so the camera ends at the target's y plus
  // minPos.y.
  if (!LookFrom(*c, target.Get()->position(), minPos.y, destination)) {
    WarnNotLookingDown(warned_);
    return;
  }
  Transform* t = c->transform();
  // The lerp runs from the destination to the current position, so a fraction of 1 means no move
  // and 0 means arrival. With a snap time of 1 and 0.75 remaining, a camera 40 units away ends 30
  // away. Once the remaining time is 0, it sits on the destination each frame.
  t->SetPosition(LerpVector(destination, t->position(), remainCamSnapTime / camSnapTime));
  remainCamSnapTime = remainCamSnapTime - FrameTime();
  if (remainCamSnapTime < 0) remainCamSnapTime = 0;
}

void CameraMoverAndZoomer::FollowTargetStrategyOffset::InitWithTarget(Transform* targetIn,
                                                                      float camSnapTimeIn,
                                                                      const Vector3& offsetIn) {
  camSnapTime = camSnapTimeIn > kTiny ? camSnapTimeIn : kTiny;
  remainCamSnapTime = camSnapTimeIn;
  offset = offsetIn;
  target = targetIn;
  _Acc = 0;
  _Evaluate = 0;
  // Emptied so that the first step takes the camera's position, and the first size step its size,
  // as the start of the flight.
  startPosition.reset();
  startSize.reset();
}

void CameraMoverAndZoomer::FollowTargetStrategyOffset::Init(Camera* cameraIn, const Vector3& minPosIn,
                                                            const Vector3& maxPosIn, float camMinIn,
                                                            float camMaxIn, float scaleBackDurationIn,
                                                            float val1, float val2) {
  DragStrategy::Init(cameraIn, minPosIn, maxPosIn, camMinIn, camMaxIn, scaleBackDurationIn, 0, 0);
  autoStopFollowTime = Now() + val1;
  autoStopFollow = static_cast<int>(val2);
}

void CameraMoverAndZoomer::FollowTargetStrategyOffset::FrameStep() {
  if (_Pause) return;
  AutoStop(controller.Get(), autoStopFollowTime, autoStopFollow);
  Camera* c = LiveCamera();
  if (c == nullptr || !TargetLive(target)) return;
  Vector3 p;
  if (!LookFrom(*c, target.Get()->position(), minPos.y, p)) {
    WarnNotLookingDown(warned_);
    return;
  }
  Transform* t = c->transform();
  // Fixed for the whole flight while the destination is recomputed each step, so a moving target
  // is still met at the end and followed afterwards.
  if (!startPosition) startPosition = t->position();
  p = p + offset;
  // The height is 70 whatever the offset says.
  Vector3 destination(p.x, 70.0f, p.z);
  float d = camSnapTime > kTiny ? camSnapTime : kTiny;
  // Stopping at d keeps the eased fraction at 1 after arrival; beyond d the square below would
  // bring it down again.
  _Acc = ClampWritten(_Acc + FrameTime(), 0, d);
  // Eases out: fast at first, slow on arrival. With d = 2 and 1 second gone, rest is 0.5 and the
  // fraction 0.75; at 2 seconds it is 1.
  float rest = 1 - _Acc / d;
  _Evaluate = 1 - rest * rest;
  t->SetPosition(LerpVector(*startPosition, destination, _Evaluate));
}

// Replaces the base size step: no spring-back and no lower limit. It reuses the fraction from
// FrameStep, so zoom and flight arrive together. From size 50 to a camMax of 60, a fraction of
// 0.75 gives 57.5. If the target is lost, the fraction and with it the size stay put.
void CameraMoverAndZoomer::FollowTargetStrategyOffset::AfterFrameStep() {
  if (_Pause || LiveCamera() == nullptr) return;
  CameraMoverAndZoomer* owner = controller.Get();
  if (owner == nullptr || !owner->runCameraClamOrthographicSize) return;
  if (!startSize) startSize = Size();
  SetSize(Lerp(*startSize, camMax, _Evaluate));
}

// ---- the controller ----

CameraMoverAndZoomer* CameraMoverAndZoomer::instance() {
  if (CameraMoverAndZoomer* current = _instance.Live()) return current;
  Log::Error("CameraMoverAndZoomer.instance: no camera controller is published");
  return nullptr;
}

Camera* CameraMoverAndZoomer::cam() {
  if (_camera.Live() == nullptr) _camera = Camera::main();
  return _camera.Live();
}

// Links the controller but does not call Init; until then the strategy has no camera and its steps
// do nothing.
template <class S>
std::shared_ptr<S> CameraMoverAndZoomer::Make() {
  auto strategy = std::make_shared<S>();
  strategy->controller = this;
  return strategy;
}

// The first live controller stays published; a further one logs and leaves it in place.
void CameraMoverAndZoomer::Awake() {
  if (_instance.Live() != nullptr) {
    Log::Error("重复");
    return;
  }
  _instance = this;
}

void CameraMoverAndZoomer::Start() {
  // A drag or a follow begun before the first frame keeps its strategy (and its lock).
  if (!currentStrategy) currentStrategy = Make<DragStrategy>();
  // The glide reads the static copy. Writing exp after this point has no effect on it unless it
  // goes through Set.
  expStatic = exp;
}

void CameraMoverAndZoomer::Update() {
  // Held here so a strategy replaced from inside its own step finishes it.
  std::shared_ptr<DragStrategy> strategy = currentStrategy;
  if (strategy) strategy->FrameStep();
}

void CameraMoverAndZoomer::LateUpdate() {
  std::shared_ptr<DragStrategy> strategy = currentStrategy;
  if (strategy) strategy->AfterFrameStep();
}

void CameraMoverAndZoomer::OnDestroy() {
  _instance = nullptr;
}

void CameraMoverAndZoomer::OnBeginDrag(Engine::PointerEventData&) {
  // The strategy of the running follow stays current; the drag events that come after reach its
  // empty handlers.
  if (followingTarget) return;
  std::shared_ptr<DragStrategy> strategy;
  float val1 = 0;
  float val2 = 0;
  int touches = Engine::Input::touchCount();
  // Any count other than one or two gets the plain strategy, which does not move the camera but
  // still brings the size into range.
  if (touches == 2) {
    strategy = Make<TwoFingerDragStrategy>();
    val1 = cameraSizeMinScaling;
  } else if (touches == 1) {
    strategy = Make<SingleFingerDragStrategy>();
    Camera* c = cam();
    // Scaled by the size, so the ground keeps pace with the finger at any zoom. It is fixed when
    // the drag starts.
    val1 = (c != nullptr ? c->orthographicSize : 0.0f) * cameraMoveSpeedMul;
    val2 = inertiaTime;
  } else {
    strategy = Make<DragStrategy>();
  }
  currentStrategy = strategy;
  // Init has to precede the strategy's OnBeginDrag, which already uses whRate, the inertia time
  // and the camera's size.
  strategy->Init(cam(), minPos, maxPos, cameraSizeMin, cameraSizeMax, cameraAutoScaleBackDuration, val1,
                 val2);
  strategy->OnBeginDrag();
}

void CameraMoverAndZoomer::OnDrag(Engine::PointerEventData&) {
  std::shared_ptr<DragStrategy> strategy = currentStrategy;
  if (strategy) strategy->OnDrag();
}

void CameraMoverAndZoomer::OnEndDrag(Engine::PointerEventData&) {
  std::shared_ptr<DragStrategy> strategy = currentStrategy;
  if (strategy) strategy->OnEndDrag();
}

void CameraMoverAndZoomer::OnPointerClick(Engine::PointerEventData& eventData) {
  EventSystemExtension::PassEvent<Engine::IPointerClickHandler>(eventData,
                                                                &Engine::ExecuteEvents::PointerClick);
}

void CameraMoverAndZoomer::Set(float speedMul, float inertiaTimeIn, float inertiaExp) {
  cameraMoveSpeedMul = speedMul;
  inertiaTime = inertiaTimeIn;
  exp = inertiaExp;
  expStatic = inertiaExp;
}

void CameraMoverAndZoomer::FollowTarget(Transform* target, float camSnapTime, float autoStopFollowDuration,
                                        int autoStopFollow) {
  auto strategy = Make<FollowTargetStrategy>();
  strategy->InitWithTarget(target, camSnapTime);
  strategy->Init(cam(), minPos, maxPos, cameraSizeMin, cameraSizeMax, cameraAutoScaleBackDuration,
                 autoStopFollowDuration, static_cast<float>(autoStopFollow));
  // Blocks new drags. A drag in progress loses its strategy on the next line, and its remaining
  // events have no effect.
  followingTarget = true;
  currentStrategy = strategy;
}

void CameraMoverAndZoomer::FollowTarget(Transform* target, float camSnapTime, const Vector3& offset,
                                        float targetSize, float autoStopFollowDuration, int autoStopFollow) {
  auto strategy = Make<FollowTargetStrategyOffset>();
  strategy->InitWithTarget(target, camSnapTime, offset);
  // The target size travels in the camMax slot, which this strategy zooms to, so it may lie
  // outside cameraSizeMin and cameraSizeMax.
  strategy->Init(cam(), minPos, maxPos, cameraSizeMin, targetSize <= 0 ? defaultSize : targetSize,
                 camSnapTime, autoStopFollowDuration, static_cast<float>(autoStopFollow));
  followingTarget = true;
  currentStrategy = strategy;
}

void CameraMoverAndZoomer::FollowTargetoffset(Transform* target, float camSnapTime, const Vector3& offset,
                                              float autoStopFollowDuration, int autoStopFollow) {
  auto strategy = Make<FollowTargetStrategyOffset>();
  strategy->InitWithTarget(target, camSnapTime, offset);
  // Here the zoom ends at cameraSizeMax, since no separate target size is given.
  strategy->Init(cam(), minPos, maxPos, cameraSizeMin, cameraSizeMax, cameraAutoScaleBackDuration,
                 autoStopFollowDuration, static_cast<float>(autoStopFollow));
  followingTarget = true;
  currentStrategy = strategy;
}

// A drag strategy is kept and only the lock is cleared. The plain replacement applies the normal
// limits again: after a flight to size 60 with cameraSizeMax 56, its first size step sets 56.
void CameraMoverAndZoomer::StopFollowImmediately() {
  DragStrategy* current = currentStrategy.get();
  if (dynamic_cast<FollowTargetStrategy*>(current) != nullptr ||
      dynamic_cast<FollowTargetStrategyOffset*>(current) != nullptr) {
    auto plain = Make<DragStrategy>();
    plain->Init(cam(), minPos, maxPos, cameraSizeMin, cameraSizeMax, cameraAutoScaleBackDuration, 0, 0);
    currentStrategy = plain;
  }
  followingTarget = false;
}

Transform* CameraMoverAndZoomer::GetLookAtPoint() {
  Transform* marker = LookAtPoint.Live();
  if (marker == nullptr) {
    marker = Engine::GameObject::Create("CameraLookAtPos")->transform();
    LookAtPoint = marker;
  }
  Camera* c = cam();
  // Without a camera the marker is returned where it last was.
  if (c == nullptr) return marker;
  Vector3 f = c->transform()->forward().normalized();
  if (!(f.y < 0)) {
    Log::Warning("CameraMoverAndZoomer.GetLookAtPoint: the camera does not look down; the marker stays");
    return marker;
  }
  // The reverse of LookFrom: goes forward along the view until it has dropped by minPos.y. From
  // (0, 70, 0) with f = (0, -0.6, 0.8) and minPos.y 70 it reaches about (0, 0, 93.3). It meets y =
  // 0 only when the camera's height equals minPos.y.
  Vector3 point = c->transform()->position() - f * (minPos.y / f.y);
  if (Finite(point)) marker->SetPosition(point);
  return marker;
}

// Distance is measured on the ground axes, so height does not lengthen the flight. At a rate of
// 50, 100 units take 2 seconds, while 10 units would take 0.2 and are raised to 0.5. The returned
// time is the one the flight uses.
float CameraMoverAndZoomer::FollowTarget(Transform* dest, float speed, float targetSize, bool alwaysLookAt) {
  CameraMoverAndZoomer* controller = instance();
  if (controller == nullptr) return 0;
  float distance = 0;
  Camera* c = controller->cam();
  if (c != nullptr && dest != nullptr) {
    Vector3 a = c->transform()->position();
    Vector3 b = dest->position();
    distance = std::sqrt((a.x - b.x) * (a.x - b.x) + (a.z - b.z) * (a.z - b.z));
  }
  float rate = SpeedRate * speed;
  float time = 0.5f;
  if (!(rate > 0)) {
    // Zero speed would mean an endless flight and a lock that never releases.
    Log::Warning("CameraMoverAndZoomer.FollowTarget: speed " + std::to_string(speed) + " times SpeedRate " +
                 std::to_string(SpeedRate) + " is not positive; flying in 0.5 s");
  } else {
    float t = distance / rate;
    if (std::isfinite(t) && t > time) time = t;
  }
  MoveToTarget(dest, time, targetSize, alwaysLookAt);
  return time;
}

void CameraMoverAndZoomer::MoveToTarget(Transform* dest, float time, float targetSize, bool alwaysLookAt) {
  CameraMoverAndZoomer* controller = instance();
  if (controller == nullptr) return;
  // Mode 1 releases the drag lock when the flight time is over but leaves the camera on the target
  // until a drag takes over. With alwaysLookAt the delay is the largest float, a time that is not
  // reached, so the lock holds until it is cleared explicitly.
  controller->FollowTarget(dest, time, Vector3::zero, targetSize,
                           alwaysLookAt ? std::numeric_limits<float>::max() : time, 1);
}

void CameraMoverAndZoomer::StopFollow() {
  if (CameraMoverAndZoomer* controller = instance()) controller->StopFollowImmediately();
}

void CameraMoverAndZoomer::FollowTargetWithOffset(Transform* target, float camSnapTime, const Vector3& offset,
                                                  int autoStopFollow) {
  if (CameraMoverAndZoomer* controller = instance()) {
    // The snap time doubles as the auto-stop delay, so the follow reaches its auto-stop about when
    // the camera arrives.
    controller->FollowTargetoffset(target, camSnapTime, offset, camSnapTime, autoStopFollow);
  }
}

Camera* CameraMoverAndZoomer::GetCamera() {
  CameraMoverAndZoomer* controller = instance();
  return controller != nullptr ? controller->cam() : nullptr;
}

Transform* CameraMoverAndZoomer::GetCameraLookAtPos() {
  CameraMoverAndZoomer* controller = instance();
  return controller != nullptr ? controller->GetLookAtPoint() : nullptr;
}

}  // namespace Template
