// Engine::World owns every scene object and runs the frame loop in a fixed order:
// advance clocks -> early systems -> Start of new components -> fixed steps -> physics systems
// (trigger contacts) -> Update (creation order) -> main-thread posts -> routines -> late systems
// (tweens, followers) -> LateUpdate -> deferred destroys -> pending scene load. Also home of the object-level
// operations (Destroy, Instantiate, finds) that subsystems call as free functions.
#pragma once

#include <concepts>
#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include "platform/engine/clock.h"
#include "platform/engine/component.h"
#include "platform/engine/game_object.h"
#include "platform/engine/object.h"
#include "platform/engine/transform.h"
#include "platform/math/quaternion.h"
#include "platform/math/vector3.h"

namespace Engine {

class ObjectTemplate;

// Where a per-frame system runs: Early right after the clocks advance (input, HTTP polling),
// Physics right after the fixed steps (trigger contacts), Late between the routines and
// LateUpdate (tweens, path followers).
enum class FramePhase { Early, Physics, Late };

class World {
 public:
  // The process's world; Reset replaces its contents.
  static World& Current();
  // Destroys every object (OnDisable and OnDestroy run), clears scenes, routines, posts, frame
  // systems and time; the clock becomes a fresh ManualClock. For tests and the runner.
  static void Reset();
  // Ends the application as a device does: every object is destroyed (OnDisable and OnDestroy
  // run, objects kept across scene loads included) and every routine ends. Time, the clock
  // and the frame systems stay, so a run's figures can still be read.
  void EndApplication();

  // The clock the frame loop reads; the world does not own it. nullptr restores the world's
  // own manual clock.
  void SetClock(Clock* clock);
  Clock& clock() const;
  // The world's own manual clock (the default one).
  ManualClock& manualClock();

  // Changes with every Reset, so a piece that installs frame systems lazily can tell that it
  // must install them again.
  uint64_t epoch() const;

  // One frame, reading the clock once.
  void RunFrame();
  bool inFrame() const;

  // Sent to every enabled component on an active object, in creation order.
  void SendApplicationPause(bool paused);
  void SendApplicationFocus(bool focused);

  // Per-frame systems of other platform pieces; run in registration order within a phase.
  int AddFrameSystem(FramePhase phase, std::function<void()> system);
  void RemoveFrameSystem(int id);

  // Thread-safe; runs on the main thread in the next routine phase, in posting order.
  void Post(std::function<void()> action);

  // Counts, for tests and benchmarks.
  size_t objectCount() const;
  size_t componentCount() const;
  size_t routineCount() const;

  struct Impl;
  Impl& impl() { return *impl_; }

  World();
  ~World();
  World(const World&) = delete;
  World& operator=(const World&) = delete;

 private:
  std::unique_ptr<Impl> impl_;
};

// Deferred to the end of the frame (or after delay game seconds). Destroying a game object
// destroys its children and components and ends their routines. A Transform cannot be
// destroyed on its own (logged).
void Destroy(Object* object, float delay = 0.0f);
template <class T>
void Destroy(const Ref<T>& ref, float delay = 0.0f) {
  Destroy(static_cast<Object*>(ref.Get()), delay);
}
void DestroyImmediate(Object* object);
// Moves the object's root to the scene that survives scene loads.
void DontDestroyOnLoad(Object* object);

// Deep copy of the object's tree through the components' clone hooks; the copy's name gets
// "(Clone)". With a parent, worldPositionStays keeps the original's world placement.
GameObject* Instantiate(const GameObject* original, Transform* parent = nullptr,
                        bool worldPositionStays = false);
GameObject* Instantiate(const GameObject* original, const Vector3& position, const Quaternion& rotation,
                        Transform* parent = nullptr);
// The copy's component that corresponds to original.
template <class T>
T* Instantiate(const T* original, Transform* parent = nullptr,
               bool worldPositionStays = false) requires std::derived_from<T, Component>;
// Creates the template's tree (name + "(Clone)") in the active scene or under parent.
GameObject* Instantiate(const ObjectTemplate& original, Transform* parent = nullptr,
                        bool worldPositionStays = false);
GameObject* Instantiate(const ObjectTemplate& original, const Vector3& position, const Quaternion& rotation,
                        Transform* parent = nullptr);

// The first component of the type (creation order) on an active object.
Component* FindObjectOfType(GameObject::Matcher match, bool includeInactive = false);
std::vector<Component*> FindObjectsOfType(GameObject::Matcher match, bool includeInactive = false);
template <class T>
T* FindObjectOfType(bool includeInactive = false) {
  return dynamic_cast<T*>(FindObjectOfType(
      [](const Component* c) { return dynamic_cast<const T*>(c) != nullptr; }, includeInactive));
}
template <class T>
std::vector<T*> FindObjectsOfType(bool includeInactive = false) {
  std::vector<T*> out;
  for (Component* c : FindObjectsOfType(
           [](const Component* c) { return dynamic_cast<const T*>(c) != nullptr; }, includeInactive)) {
    out.push_back(dynamic_cast<T*>(c));
  }
  return out;
}
// By registry name; nullptr (and nothing logged) for an unknown name.
Component* FindObjectOfType(std::string_view typeName, bool includeInactive = false);
std::vector<Component*> FindObjectsOfType(std::string_view typeName, bool includeInactive = false);

// The component of copy at the position original has on its own game object.
Component* CorrespondingComponent(const Component* original, const GameObject* copy);

template <class T>
T* Instantiate(const T* original, Transform* parent,
               bool worldPositionStays) requires std::derived_from<T, Component> {
  if (!original) return nullptr;
  GameObject* copy = Instantiate(original->gameObject(), parent, worldPositionStays);
  return dynamic_cast<T*>(CorrespondingComponent(original, copy));
}

}  // namespace Engine
