// Template::CameraMoverAndZoomer: the controller of the game's orthographic camera, which looks
// down at the site at a slant. One-finger drags pan it with inertia, two-finger pinches zoom it
// and the size springs back into range, and scripts make it follow or fly to a target while it
// zooms. The work is done by one current strategy, replaced when a drag begins or a follow
// starts or ends. A scene singleton that publishes itself when created; it receives the
// interface's begin-drag, drag, end-drag and click events. Main thread; real time throughout.
#pragma once

#include <limits>
#include <memory>
#include <optional>

#include "platform/engine/component.h"
#include "platform/engine/object.h"
#include "platform/math/vector3.h"
#include "platform/ui/event_handlers.h"

namespace Engine {
class Camera;
class Transform;
}  // namespace Engine

namespace Template {

class CameraMoverAndZoomer final : public Engine::Component,
                                   public Engine::IBeginDragHandler,
                                   public Engine::IDragHandler,
                                   public Engine::IEndDragHandler,
                                   public Engine::IPointerClickHandler {
 public:
  // A start time that never comes: it keeps a spring-back from starting.
  static constexpr float kNever = 1.7014117e38f;
  // The smallest positive float, added where a divisor or fraction must not be zero.
  static constexpr float kTiny = std::numeric_limits<float>::denorm_min();

  class DragStrategy {
   public:
    virtual ~DragStrategy() = default;

    float whRate = 0.5625f;
    bool _Pause = false;
    Engine::Ref<Engine::Camera> camera;
    Engine::Vector3 minPos;
    Engine::Vector3 maxPos;
    float camMin = 0.0f;
    float camMax = 0.0f;
    float scaleBackStartTime = 0.0f;
    float scaleBackDuration = 0.0f;

    // Stores the first six (the main camera when camera is null), takes whRate from the main
    // camera's pixel size and starts the spring-back now. The spare values mean what each
    // strategy says.
    virtual void Init(Engine::Camera* camera, const Engine::Vector3& minPos, const Engine::Vector3& maxPos,
                      float camMin, float camMax, float scaleBackDuration, float val1, float val2);
    virtual void OnBeginDrag() {}
    virtual void OnDrag() {}
    virtual void OnEndDrag() {}
    virtual void FrameStep() {}
    // The size step: the orthographic size held between the spring-back minimum and camMax.
    virtual void AfterFrameStep();
    // lerp(s0, final, (now - start) / duration), the fraction clamped to [0, 1].
    virtual float GetMinScale(float start, float duration, float s0, float final);
    // min(current size, camMin).
    virtual float GetCamMinThisFrame();
    void Pause(bool pause) { _Pause = pause; }

    // The controller whose switches (size clamp, follow lock) the strategy reads and writes.
    Engine::Ref<CameraMoverAndZoomer> controller;

   protected:
    Engine::Camera* LiveCamera() const;
    float Size() const;
    void SetSize(float size);
  };

  class SingleFingerDragStrategy : public DragStrategy {
   public:
    Engine::Vector3 lastFrameConvertedTouchViewportPos;
    float inertiaFinishTime = 0.0f;
    Engine::Vector3 inertiaConvertedViewportSpeed;
    float moveSpeed = 0.0f;
    float inertiaTime = 0.0f;

    // val1: the move speed (size at drag start times the pan factor); val2: the inertia time.
    void Init(Engine::Camera* camera, const Engine::Vector3& minPos, const Engine::Vector3& maxPos,
              float camMin, float camMax, float scaleBackDuration, float val1, float val2) override;
    void OnBeginDrag() override;
    void OnDrag() override;
    void OnEndDrag() override;
    void FrameStep() override;
    // Keeps the position in the box, then the size step.
    void AfterFrameStep() override;
  };

  class TwoFingerDragStrategy : public DragStrategy {
   public:
    float beginCameraSize = 0.0f;
    float beginConvertedViewportDiff = 0.0f;
    float cameraSizeMinScaling = 0.0f;

    // val1: the smallest size a pinch reaches.
    void Init(Engine::Camera* camera, const Engine::Vector3& minPos, const Engine::Vector3& maxPos,
              float camMin, float camMax, float scaleBackDuration, float val1, float val2) override;
    void OnBeginDrag() override;
    void OnDrag() override;
    void OnEndDrag() override;
    // clamp(current size, cameraSizeMinScaling, camMin).
    float GetCamMinThisFrame() override;
  };

  // Glides onto the target at the camera's height and keeps it there.
  class FollowTargetStrategy : public DragStrategy {
   public:
    float remainCamSnapTime = 0.0f;
    float camSnapTime = kTiny;
    float autoStopFollowTime = 0.0f;
    int autoStopFollow = 0;
    Engine::Ref<Engine::Transform> target;

    void InitWithTarget(Engine::Transform* target, float camSnapTime);
    // val1: the auto-stop delay; val2: the auto-stop mode (> 0 releases the lock only).
    void Init(Engine::Camera* camera, const Engine::Vector3& minPos, const Engine::Vector3& maxPos,
              float camMin, float camMax, float scaleBackDuration, float val1, float val2) override;
    void FrameStep() override;

   private:
    bool warned_ = false;
  };

  // Eases from where the camera was to the target plus an offset, zooming along.
  class FollowTargetStrategyOffset : public DragStrategy {
   public:
    float remainCamSnapTime = 0.0f;
    float camSnapTime = kTiny;
    float autoStopFollowTime = 0.0f;
    int autoStopFollow = 0;
    Engine::Vector3 offset;
    Engine::Ref<Engine::Transform> target;
    float _Acc = 0.0f;
    float _Evaluate = 0.0f;
    std::optional<Engine::Vector3> startPosition;
    std::optional<float> startSize;

    void InitWithTarget(Engine::Transform* target, float camSnapTime, const Engine::Vector3& offset);
    void Init(Engine::Camera* camera, const Engine::Vector3& minPos, const Engine::Vector3& maxPos,
              float camMin, float camMax, float scaleBackDuration, float val1, float val2) override;
    void FrameStep() override;
    void AfterFrameStep() override;
    float GetMinScale(float start, float duration, float s0, float final) override {
      return DragStrategy::GetMinScale(start, duration, s0, final);
    }
    float GetCamMinThisFrame() override { return DragStrategy::GetCamMinThisFrame(); }

   private:
    bool warned_ = false;
  };

  CameraMoverAndZoomer() = default;

  // The published instance; with none an error line and nullptr.
  static CameraMoverAndZoomer* instance();
  static inline float SpeedRate = 1.0f;
  static inline float expStatic = 2.0f;
  static inline Engine::Ref<Engine::Transform> LookAtPoint;

  // The controlled camera, taken from the main camera while absent.
  Engine::Camera* cam();

  // Drag entry points (the event data is not read).
  void OnBeginDrag(Engine::PointerEventData& eventData) override;
  void OnDrag(Engine::PointerEventData& eventData) override;
  void OnEndDrag(Engine::PointerEventData& eventData) override;
  // Passes the click on to interface elements placed in the world ("WorldUI").
  void OnPointerClick(Engine::PointerEventData& eventData) override;
  // The first two take effect at the next drag, the exponent at once.
  void Set(float speedMul, float inertiaTime, float inertiaExp);

  // ---- follow and fly-to ----
  void FollowTarget(Engine::Transform* target, float camSnapTime, float autoStopFollowDuration,
                    int autoStopFollow);
  // targetSize <= 0 zooms to defaultSize.
  void FollowTarget(Engine::Transform* target, float camSnapTime, const Engine::Vector3& offset,
                    float targetSize, float autoStopFollowDuration, int autoStopFollow);
  void FollowTargetoffset(Engine::Transform* target, float camSnapTime, const Engine::Vector3& offset,
                          float autoStopFollowDuration, int autoStopFollow);
  void StopFollowTarget() { StopFollowImmediately(); }
  // A follow strategy gives way to the plain one; the lock is cleared in any case.
  void StopFollowImmediately();
  void AllowNotFollow() { followingTarget = false; }
  // The marker "CameraLookAtPos" placed on the ground point the camera looks at.
  Engine::Transform* GetLookAtPoint();

  // Statics over the published instance; without one they only log (FollowTarget gives 0).
  // The fly time: max(XZ distance / (SpeedRate * speed), 0.5).
  static float FollowTarget(Engine::Transform* dest, float speed, float targetSize, bool alwaysLookAt);
  static void MoveToTarget(Engine::Transform* dest, float time, float targetSize, bool alwaysLookAt);
  static void StopFollow();
  static void FollowTargetWithOffset(Engine::Transform* target, float camSnapTime,
                                     const Engine::Vector3& offset, int autoStopFollow);
  static Engine::Camera* GetCamera();
  static Engine::Transform* GetCameraLookAtPos();

  float defaultSize = 60.0f;
  float cameraSizeMin = 42.0f;
  float cameraSizeMax = 56.0f;
  float cameraSizeMinScaling = 27.0f;
  float cameraAutoScaleBackDuration = 0.5f;
  Engine::Vector3 minPos{-40.0f, 70.0f, -150.0f};
  Engine::Vector3 maxPos{150.0f, 70.0f, 30.0f};
  float cameraMoveSpeedMul = -2.1f;
  float inertiaTime = 5.0f;
  float exp = 2.0f;
  bool runCameraClamOrthographicSize = true;
  bool followingTarget = false;
  std::shared_ptr<DragStrategy> currentStrategy;

  void Awake() override;
  void Start() override;
  void Update() override;
  void LateUpdate() override;
  void OnDestroy() override;

 private:
  static inline Engine::Ref<CameraMoverAndZoomer> _instance;
  Engine::Ref<Engine::Camera> _camera;

  template <class S>
  std::shared_ptr<S> Make();
};

}  // namespace Template
