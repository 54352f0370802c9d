// Engine::Object is the base of everything that lives in the world (game objects and their
// components); Engine::Ref<T> is the handle every subsystem keeps instead of a pointer.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <type_traits>

namespace Engine {

class Object;

// Resolves handles through the world's id table; absent when the slot's generation moved on.
Object* ResolveObject(uint32_t slot, uint32_t generation);

class Object {
 public:
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;
  virtual ~Object();

  // Unique for the process run; never reused, also after the object is gone.
  int64_t GetInstanceID() const { return instanceId_; }
  virtual const std::string& name() const = 0;
  virtual void SetName(std::string name) = 0;

  uint32_t slot() const { return slot_; }
  uint32_t generation() const { return generation_; }

 protected:
  Object();

 private:
  friend class World;
  int64_t instanceId_;
  uint32_t slot_ = 0;
  uint32_t generation_ = 0;
};

// A handle of an object: slot plus generation. A destroyed object's handle tests as absent and
// keeps its identity (equality compares identity, not liveness).
template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* object) {
    if (object) {
      slot_ = object->slot();
      generation_ = object->generation();
    }
  }
  template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
  Ref(const Ref<U>& other) : slot_(other.slot()), generation_(other.generation()) {}

  // The live object or nullptr.
  T* Get() const {
    if (generation_ == 0) return nullptr;
    return static_cast<T*>(ResolveObject(slot_, generation_));
  }
  T* operator->() const { return Get(); }
  T& operator*() const { return *Get(); }
  explicit operator bool() const { return Get() != nullptr; }
  // The object while it is in play: nullptr also when its destruction is queued for the end of
  // the frame (for game objects and components, which know that).
  T* Live() const {
    T* object = Get();
    return object != nullptr && object->alive() ? object : nullptr;
  }

  // True when the handle named an object at some time (even one that is gone now).
  bool IsSet() const { return generation_ != 0; }
  uint32_t slot() const { return slot_; }
  uint32_t generation() const { return generation_; }

  template <class U>
  bool operator==(const Ref<U>& other) const {
    return slot_ == other.slot() && generation_ == other.generation();
  }
  bool operator==(std::nullptr_t) const { return Get() == nullptr; }

 private:
  uint32_t slot_ = 0;
  uint32_t generation_ = 0;
};

// Narrows a handle to a derived type; absent when the object is not a U.
template <class U, class T>
Ref<U> RefCast(const Ref<T>& ref) {
  return Ref<U>(dynamic_cast<U*>(ref.Get()));
}

}  // namespace Engine

template <class T>
struct std::hash<Engine::Ref<T>> {
  size_t operator()(const Engine::Ref<T>& ref) const noexcept {
    return std::hash<uint64_t>()((uint64_t(ref.slot()) << 32) | ref.generation());
  }
};
