/*
 * Answers taps on the screen by calling handlers stored under the name of the object hit. Each
 * frame Update runs TapTest, which follows touches by index from Began to Ended; one that passes
 * WillAnswerClick goes to Dispatch, which casts a ray, picks one registered collider and hands its
 * name and transform to CallBack. The handler table belongs to the instance, the static
 * _RayManager finds that instance, and Init must have taken a camera before a tap can reach
 * anything.
 */
#include "world/ray_manager.h"

#include <exception>

#include "core/event_system_extension.h"
#include "platform/engine/game_object.h"
#include "platform/engine/log.h"
#include "platform/engine/resources.h"
#include "platform/engine/time.h"
#include "platform/engine/transform.h"
#include "platform/engine/world.h"
#include "platform/input/input.h"
#include "platform/physics/collider.h"
#include "platform/render/camera.h"

using Engine::Log;
using Engine::Vector3;

RayManager::RayManager() {
  _hitResults.resize(kHitBufferSize);
  dispatchBuffer_.reserve(8);
}

RayManager* RayManager::Instance() {
  if (RayManager* current = _RayManager.Live()) return current;
  auto original = Engine::Resources::Load<Engine::ObjectTemplate>(kTemplatePath);
  if (original == nullptr) {
    Log::Error(std::string("RayManager: the template \"") + kTemplatePath + "\" is missing");
    return nullptr;
  }
  Engine::GameObject* object = Engine::Instantiate(*original);
  RayManager* manager = object != nullptr ? object->GetComponent<RayManager>() : nullptr;
  if (manager == nullptr) {
    Log::Error(std::string("RayManager: the template \"") + kTemplatePath + "\" holds no RayManager");
    // Without this, each failed call would leave another instantiated object in the scene.
    if (object != nullptr) Engine::Destroy(object);
    return nullptr;
  }
  _RayManager = manager;
  manager->Init();
  return manager;
}

void RayManager::Init() {
  _camera = Engine::Camera::main();
  _hitResults.assign(kHitBufferSize, Engine::RaycastHit{});
}

Engine::Camera* RayManager::camera() const {
  return _camera.Live();
}

void RayManager::Register(const std::string& colliderName, const std::string& usedFor, Handler handler) {
  // operator[] creates the name's entry, and Unregister does not remove it, so Has stays true from
  // here on.
  PurposeMap& purposes = _Handlers[colliderName];
  for (const auto& entry : purposes) {
    if (entry.first == usedFor) {
      Log::Error("func Register -> " + colliderName + " - " + usedFor + " same handler exist !");
      return;
    }
  }
  // Held by shared_ptr so that CallBack's copy keeps a handler alive if it unregisters itself
  // while running.
  purposes.emplace_back(usedFor, std::make_shared<Handler>(std::move(handler)));
}

void RayManager::Unregister(const std::string& colliderName, const std::string& usedFor) {
  auto found = _Handlers.find(colliderName);
  // An unknown name returns silently; only a known name without this purpose reaches the error
  // line.
  if (found == _Handlers.end()) return;
  PurposeMap& purposes = found->second;
  for (auto it = purposes.begin(); it != purposes.end(); ++it) {
    if (it->first == usedFor) {
      purposes.erase(it);
      return;
    }
  }
  Log::Error("RayManager > Unregister > Unregister fail Used For " + usedFor);
}

bool RayManager::Has(std::string_view colliderName) const {
  return _Handlers.find(colliderName) != _Handlers.end();
}

bool RayManager::WillAnswerClick(const Vector3& start, float time, const Vector3& end) const {
  return Vector3::Distance(start, end) <= maxAnswerDistance && time <= maxAnswerClickTime;
}

bool RayManager::ALessThanB(const Engine::Collider* a, const Engine::Collider* b) {
  return a->bounds().center.y < b->bounds().center.y;
}

bool RayManager::IsPointerOverUI() const {
  return EventSystemExtension::IsPointerOverUIObject(Engine::EventSystem::current());
}

void RayManager::CallBack(std::string_view colliderName, Engine::Transform* hit) {
  auto found = _Handlers.find(colliderName);
  if (found == _Handlers.end()) return;
  // A handler may register or unregister (even under this name) while the walk runs, or a
  // nested dispatch may need its own copy.
  std::vector<std::shared_ptr<Handler>> nested;
  // Only the outermost call may use dispatchBuffer_; a nested one would clear the list its caller
  // is still walking.
  std::vector<std::shared_ptr<Handler>>& walk = dispatching_ ? nested : dispatchBuffer_;
  walk.clear();
  // found is not used after this copy, because a Register inside a handler can rehash _Handlers
  // and invalidate it.
  for (const auto& entry : found->second) walk.push_back(entry.second);
  bool outer = !dispatching_;
  dispatching_ = true;
  for (const auto& handler : walk) {
    try {
      // Calling an empty std::function would throw bad_function_call, so it is passed over.
      if (*handler) (*handler)(hit);
    } catch (const std::exception& e) {
      Log::Error(std::string("RayManager: a tap handler of ") + std::string(colliderName) +
                 " failed: " + e.what());
    }
  }
  if (outer) {
    dispatching_ = false;
    dispatchBuffer_.clear();  // drops the shared handles; the capacity stays
  }
}

void RayManager::Update() {
  TapTest();
}

void RayManager::OnDestroy() {
  // Clears the static only when it names this instance, so destroying another one leaves the
  // current manager in place.
  if (_RayManager.Get() == this) _RayManager = nullptr;
}

void RayManager::TapTest() {
  const int count = Engine::Input::touchCount();
  if (!enable || IsPointerOverUI()) {
    // A touch that begins unwatched is no tap, whatever its index held before.
    for (int i = 0; i < count && i < kMaxTouches; ++i) {
      if (Engine::Input::GetTouch(i).phase == Engine::TouchPhase::Began) beganSeen_[i] = false;
    }
    return;
  }
  const float frameTime = Engine::Time::unscaledDeltaTime();
  // This pass only records; the second one answers, so handlers run after the frame's tracked
  // touches have all been noted.
  for (int i = 0; i < count && i < kMaxTouches; ++i) {
    const Engine::Touch touch = Engine::Input::GetTouch(i);
    if (touch.phase == Engine::TouchPhase::Began) {
      clickDownPosArray[i] = Vector3(touch.position.x, touch.position.y, 0);
      totalPushDownTimeArray[i] = 0;
      beganSeen_[i] = true;
    } else if (touch.phase == Engine::TouchPhase::Moved) {
      // Only frames in the Moved phase count: a finger held still for 2 s and then lifted adds 0.
      totalPushDownTimeArray[i] += frameTime;
    }
  }
  for (int i = 0; i < count && i < kMaxTouches; ++i) {
    const Engine::Touch touch = Engine::Input::GetTouch(i);
    if (touch.phase != Engine::TouchPhase::Ended) continue;
    if (!beganSeen_[i]) continue;
    // Cleared before the checks below, so the index needs a fresh Began before it can tap again.
    beganSeen_[i] = false;
    Vector3 position(touch.position.x, touch.position.y, 0);
    if (!WillAnswerClick(clickDownPosArray[i], totalPushDownTimeArray[i], position)) continue;
    // Checked again because a handler run for an earlier touch in this loop may have brought up
    // interface.
    if (IsPointerOverUI()) continue;
    Dispatch(position);
  }
}

void RayManager::Dispatch(const Vector3& screenPosition) {
  Engine::Camera* cam = _camera.Live();
  if (cam == nullptr) return;
  Engine::Ray ray = cam->ScreenPointToRay(screenPosition);
  // Fills at most kHitBufferSize (10) entries; further hits are lost even if they lie higher.
  int hits = Engine::Physics::RaycastNonAlloc(ray, _hitResults, std::numeric_limits<float>::infinity(),
                                              Engine::Physics::DefaultRaycastLayers);
  if (hits <= 0) return;
  // The first registered hit, replaced by each later one whose bounds centre lies strictly
  // higher (ALessThanB, with the choice's height kept).
  Engine::Collider* choice = nullptr;
  float choiceY = 0;
  for (int i = 0; i < hits; ++i) {
    Engine::Collider* collider = _hitResults[static_cast<size_t>(i)].collider;
    if (collider == nullptr || !Has(collider->gameObject()->name())) continue;
    float y = collider->bounds().center.y;
    // Heights 10, 20, 20 choose the second hit: the strict comparison leaves a tie with the
    // earlier one.
    if (choice == nullptr || choiceY < y) {
      choice = collider;
      choiceY = y;
    }
  }
  if (choice == nullptr) return;
  // The line holds the name, so a handler that renames the object changes neither.
  static constexpr std::string_view kHitPrefix = "Hit ------ $";
  std::string line = std::string(kHitPrefix) + choice->gameObject()->name();
  CallBack(std::string_view(line).substr(kHitPrefix.size()), choice->transform());
  // Only the string is read here, as a handler may have destroyed the chosen object.
  Log::Error(line);
}
