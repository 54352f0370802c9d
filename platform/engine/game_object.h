// Engine::GameObject: a named node of a scene with an active switch, a layer, a tag, a
// Transform and the components attached to it. The world owns it; keep Ref<GameObject>.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/engine/component_type.h"
#include "platform/engine/object.h"
#include "platform/engine/scene.h"

namespace Engine {

class Component;
class Transform;

class GameObject final : public Object {
 public:
  // Creates an active object at the root of the active scene.
  static GameObject* Create(std::string name = "New Game Object");
  ~GameObject() override;

  const std::string& name() const override { return name_; }
  void SetName(std::string name) override { name_ = std::move(name); }
  Transform* transform() const { return transform_; }
  Scene scene() const;

  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const { return activeInHierarchy_; }
  // Activation runs Awake (first time) and OnEnable down the tree; deactivation runs
  // OnDisable and ends the routines of every component below.
  void SetActive(bool active);

  // 0 to 31; anything else raises ArgumentError.
  int layer() const { return layer_; }
  void SetLayer(int layer);
  const std::string& tag() const { return tag_; }
  void SetTag(std::string tag) { tag_ = std::move(tag); }
  bool CompareTag(std::string_view tag) const { return tag_ == tag; }
  // False once destroyed (the memory may live to the end of the frame).
  bool alive() const { return !destroyed_; }

  // Calls the method of that name (from each type's method table) on every component of this
  // object, in component order; an inactive object receives nothing. Errors of a receiver go
  // to the caller. Logs a warning and answers 0 when no component has the method.
  int SendMessage(std::string_view methodName);

  // Creates the component; on an active object its Awake and OnEnable run before this returns.
  template <class T, class... Args>
  T* AddComponent(Args&&... args) {
    auto component = std::make_unique<T>(std::forward<Args>(args)...);
    T* raw = component.get();
    Attach(std::move(component), TypeOf<T>());
    return raw;
  }
  // By registry name; an unknown or abstract type logs an error and gives nullptr.
  Component* AddComponent(std::string_view typeName);

  template <class T>
  T* GetComponent() const {
    return dynamic_cast<T*>(FindComponent(&IsA<T>));
  }
  Component* GetComponent(std::string_view typeName) const;
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const {
    return dynamic_cast<T*>(FindInChildren(&IsA<T>, includeInactive));
  }
  Component* GetComponentInChildren(std::string_view typeName, bool includeInactive = false) const;
  template <class T>
  T* GetComponentInParent(bool includeInactive = false) const {
    return dynamic_cast<T*>(FindInParent(&IsA<T>, includeInactive));
  }
  Component* GetComponentInParent(std::string_view typeName, bool includeInactive = false) const;
  template <class T>
  std::vector<T*> GetComponents() const {
    return Cast<T>(CollectComponents(&IsA<T>, false, false));
  }
  std::vector<Component*> GetComponents(std::string_view typeName) const;
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
    return Cast<T>(CollectComponents(&IsA<T>, true, includeInactive));
  }
  std::vector<Component*> GetComponentsInChildren(std::string_view typeName,
                                                  bool includeInactive = false) const;
  // Every live component, the Transform first, in the order they were added.
  std::vector<Component*> components() const;

  // An active object by name, or by slash path ("Parent/Child"; a leading "/" anchors the
  // first name at a scene root), across the loaded scenes. Inactive objects are not found.
  static GameObject* Find(std::string_view nameOrPath);
  static GameObject* FindWithTag(std::string_view tag);
  static std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag);

  using Matcher = bool (*)(const Component*);
  Component* FindComponent(Matcher match) const;
  Component* FindInChildren(Matcher match, bool includeInactive) const;
  Component* FindInParent(Matcher match, bool includeInactive) const;
  std::vector<Component*> CollectComponents(Matcher match, bool children, bool includeInactive) const;

 private:
  friend class World;
  friend class Transform;
  explicit GameObject(std::string name);

  void Attach(std::unique_ptr<Component> component, const ComponentType& type);
  template <class T>
  static bool IsA(const Component* component) {
    return dynamic_cast<const T*>(component) != nullptr;
  }
  template <class T>
  static std::vector<T*> Cast(const std::vector<Component*>& found) {
    std::vector<T*> out;
    out.reserve(found.size());
    for (Component* c : found) out.push_back(dynamic_cast<T*>(c));
    return out;
  }

  std::string name_;
  std::string tag_ = "Untagged";
  Transform* transform_ = nullptr;
  std::vector<std::unique_ptr<Component>> components_;
  int scene_ = 0;  // scene handle
  int layer_ = 0;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = false;
  bool destroyed_ = false;
  bool destroyQueued_ = false;
};

}  // namespace Engine
