// Engine::Component is the base of everything attached to a game object: the engine calls its
// lifecycle hooks (created, enabled/disabled, first frame, per frame, fixed step, late frame,
// pause, focus, destroyed) and it owns its waiting routines.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/object.h"
#include "platform/engine/routine.h"

namespace Engine {

class GameObject;
class Transform;
struct ComponentType;
class CloneMap;

// Hooks are public so that the engine can tell at registration which ones a type overrides
// (only overriders of Update, FixedUpdate and LateUpdate are visited each frame); a type that
// overrides one must keep it public.
class Component : public Object {
 public:
  ~Component() override;

  GameObject* gameObject() const { return gameObject_; }
  Transform* transform() const;
  // The game object's name.
  const std::string& name() const override;
  void SetName(std::string name) override;
  const std::string& tag() const;
  bool CompareTag(std::string_view tag) const;

  // The enabled switch; turning it off calls OnDisable but leaves routines running, as the
  // engine does. Transforms are always enabled.
  bool enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  // Enabled and on an object that is active in the hierarchy.
  bool isActiveAndEnabled() const { return activeAndEnabled_; }
  // False once destroyed (the memory may live to the end of the frame).
  bool alive() const { return !destroyed_; }

  // Type descriptor: registry name, factory, field table.
  const ComponentType& type() const { return *type_; }

  template <class T>
  T* GetComponent() const;
  Component* GetComponent(std::string_view typeName) const;
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const;
  template <class T>
  T* GetComponentInParent(bool includeInactive = false) const;
  template <class T>
  std::vector<T*> GetComponents() const;

  // Runs the routine's first step now, then resumes it in the routine phase of later frames.
  // Refused with an error line when the object is inactive (the routine is dropped).
  Coroutine StartCoroutine(Routine routine);
  void StopCoroutine(const Coroutine& routine);
  void StopAllCoroutines();

  // Copies this component's state from source while instantiating; references that point into
  // the copied tree are mapped onto the copy. The default copies every field of the type's
  // field table; override for state the table does not hold (call the base first).
  virtual void CloneFrom(const Component& source, const CloneMap& map);

  // Lifecycle hooks, called by the engine only.
  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void OnDisable() {}
  virtual void Start() {}
  virtual void Update() {}
  virtual void FixedUpdate() {}
  virtual void LateUpdate() {}
  virtual void OnApplicationPause(bool /*paused*/) {}
  virtual void OnApplicationFocus(bool /*focused*/) {}
  virtual void OnDestroy() {}

 protected:
  Component() = default;

 private:
  friend class World;
  friend class GameObject;

  GameObject* gameObject_ = nullptr;
  const ComponentType* type_ = nullptr;
  uint64_t order_ = 0;  // creation sequence
  int routineCount_ = 0;
  bool enabled_ = true;
  bool activeAndEnabled_ = false;
  bool awoken_ = false;
  bool started_ = false;
  bool startQueued_ = false;
  bool destroyed_ = false;
  bool destroyQueued_ = false;
};

// Maps objects of an original tree onto their copies while instantiating.
class CloneMap {
 public:
  // The copy of an object inside the copied tree, or the object itself when it lies outside.
  virtual Object* Map(Object* original) const = 0;

 protected:
  ~CloneMap() = default;
};

}  // namespace Engine

#include "platform/engine/game_object.h"

namespace Engine {

template <class T>
T* Component::GetComponent() const {
  return gameObject_->GetComponent<T>();
}
template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const {
  return gameObject_->GetComponentInChildren<T>(includeInactive);
}
template <class T>
T* Component::GetComponentInParent(bool includeInactive) const {
  return gameObject_->GetComponentInParent<T>(includeInactive);
}
template <class T>
std::vector<T*> Component::GetComponents() const {
  return gameObject_->GetComponents<T>();
}

}  // namespace Engine
