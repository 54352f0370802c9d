// The live object behind a handle: null when the handle is empty, the object is gone, or its
// destruction is queued for the end of this frame.
#pragma once

#include "platform/engine/object.h"

namespace GameLogic {

template <class T>
T* LiveOrNull(const Engine::Ref<T>& ref) {
  T* object = ref.Get();
  return object != nullptr && object->alive() ? object : nullptr;
}

}  // namespace GameLogic
