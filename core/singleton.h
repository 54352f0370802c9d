// Base of the scene components a scene must hold exactly one of (the action queues, the web
// requests, the localisation, the road manager): the first use finds the component by type
// and remembers it. The host never creates one; while none exists every use searches again.
#pragma once

#include <string>

#include "platform/engine/component.h"
#include "platform/engine/component_type.h"
#include "platform/engine/log.h"
#include "platform/engine/object.h"
#include "platform/engine/world.h"

template <class T>
class Singleton : public Engine::Component {
 public:
  // The remembered component, looked up again while it is absent (never found, or destroyed).
  // Logs an error and gives nullptr when the loaded scenes hold no active one.
  static T* instance() {
    if (T* current = _instance.Get(); current != nullptr && current->alive()) return current;
    _instance = Engine::FindObjectOfType<T>();
    if (!_instance) {
      Engine::Log::Error("Cannot find singleton instance of " + Engine::TypeOf<T>().className +
                         " in scene or resources");
    }
    return _instance.Get();
  }

 protected:
  Singleton() = default;

 private:
  static inline Engine::Ref<T> _instance;
};
