// The script-visible members of the presentation components.
#pragma once

#include <cmath>
#include <string>

#include "platform/engine/errors.h"
#include "platform/script/script_registry.h"

// A setter of a float member that refuses NaN and the infinities with a script error: such a
// value would leave a toggle travelling for ever or a hint that no click gets past.
template <class T>
auto FiniteFloatSetter(float T::*member, std::string name) {
  return [member, name = std::move(name)](T* object, float value) {
    if (!std::isfinite(value)) {
      throw Engine::ArgumentError(name + ": expected a finite number, got " + std::to_string(value));
    }
    object->*member = value;
  };
}

void RegisterPresentationBindings(Engine::ScriptRegistry& registry);
