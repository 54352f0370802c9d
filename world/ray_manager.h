// RayManager: turns short taps on the touch screen into calls of script handlers registered by
// the name of a collider's object and a purpose. A touch that ends as a tap outside the
// interface casts a ray from the camera; the registered collider with the highest bounds
// centre among the hits gets the tap. Created on first use from the template
// "Prefab/RayManager"; lives with its scene. Main thread only; real time throughout.
#pragma once

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/object.h"
#include "platform/math/vector3.h"
#include "platform/physics/physics.h"

namespace Engine {
class Camera;
class Collider;
class Transform;
}  // namespace Engine

class RayManager final : public Engine::Component {
 public:
  using Handler = std::function<void(Engine::Transform*)>;

  static constexpr int kMaxTouches = 100;
  static constexpr int kHitBufferSize = 10;
  static constexpr const char* kTemplatePath = "Prefab/RayManager";

  RayManager();

  // The live instance; when there is none, instantiates the template and calls Init. Without
  // the template or its component: an error line and nullptr, and the next use tries again.
  static RayManager* Instance();

  // Takes the main camera and a fresh hit buffer; the handlers stay.
  void Init();
  // A second handler for the same name and purpose is refused with an error line.
  void Register(const std::string& colliderName, const std::string& usedFor, Handler handler);
  void Unregister(const std::string& colliderName, const std::string& usedFor);
  // True when the name has a handler map, even one emptied by Unregister.
  bool Has(std::string_view colliderName) const;
  // distance <= maxAnswerDistance and time <= maxAnswerClickTime.
  bool WillAnswerClick(const Engine::Vector3& start, float time, const Engine::Vector3& end) const;
  // a's bounds centre strictly lower (y) than b's.
  static bool ALessThanB(const Engine::Collider* a, const Engine::Collider* b);
  // An interface element on "UI" or "WorldUI" under the pointer.
  bool IsPointerOverUI() const;
  // Calls every handler under the name in registration order. Handlers may register,
  // unregister or throw: the walk runs over a copy, and a throw is logged and the rest run.
  void CallBack(std::string_view colliderName, Engine::Transform* hit);

  Engine::Camera* camera() const;

  float threshold = 0.15f;  // carried for scripts; the tap test does not read it
  float maxAnswerClickTime = 0.5f;
  float maxAnswerDistance = 3.0f;
  bool enable = true;
  // Carried for scripts; the tap test does not read them.
  int UpgradeMask = 0;
  int ThiefMask = 0;
  int VipTruckMask = 0;

  void Update() override;
  void OnDestroy() override;

 private:
  using PurposeMap = std::vector<std::pair<std::string, std::shared_ptr<Handler>>>;
  // Looks names up by view, so a tap hashes the collider's name without copying it.
  struct NameHash {
    using is_transparent = void;
    size_t operator()(std::string_view name) const { return std::hash<std::string_view>()(name); }
  };

  void TapTest();
  void Dispatch(const Engine::Vector3& screenPosition);

  static inline Engine::Ref<RayManager> _RayManager;

  Engine::Ref<Engine::Camera> _camera;
  std::vector<Engine::RaycastHit> _hitResults;
  std::unordered_map<std::string, PurposeMap, NameHash, std::equal_to<>> _Handlers;
  std::array<Engine::Vector3, kMaxTouches> clickDownPosArray{};
  std::array<float, kMaxTouches> totalPushDownTimeArray{};
  // Whether the touch at that index began in a frame this manager watched.
  std::array<bool, kMaxTouches> beganSeen_{};
  // The handlers of one dispatch, reused so a steady frame allocates nothing.
  std::vector<std::shared_ptr<Handler>> dispatchBuffer_;
  bool dispatching_ = false;
};
