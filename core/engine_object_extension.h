// Template::EngineObjectExtension: the absence test scripts use for engine objects: a handle
// that never named an object, or one whose object has been destroyed, counts as absent.
#pragma once

#include "platform/engine/object.h"

namespace Template {

class EngineObjectExtension {
 public:
  static bool IsNull(const Engine::Object* target) {
    if (target == nullptr) return true;
    return Engine::ResolveObject(target->slot(), target->generation()) != target;
  }
  template <class T>
  static bool IsNull(const Engine::Ref<T>& target) {
    return target.Get() == nullptr;
  }
};

}  // namespace Template
