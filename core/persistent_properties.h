// Persistent values: observable values that live in the preference store under their name.
// Each starts with its stored value (or the default when nothing is stored) and writes every
// effective change to the store, in the store's plain form, before its observers hear of it.
// The host keeps its small durable facts in them; scripts construct them too.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "core/observable_properties.h"

namespace Orvo {

// A stored text that cannot be read (a part that is no number, a date that does not parse)
// logs a warning and starts the value at its default; the entry stays as it is until the
// value changes, so a bad entry never stops the host at start.
#define ORVO_PERSISTENT(ClassName, BaseName, ValueT, DefaultValue)                                 \
  class ClassName : public BaseName {                                                              \
   public:                                                                                         \
    using BaseName::SetValue;                                                                      \
    ClassName(ConstructKey key, ValueT value, std::string name)                                    \
        : BaseName(key, std::move(value), std::move(name)) {}                                      \
    static std::shared_ptr<ClassName> Create(std::string name, ValueT defaultValue = DefaultValue, \
                                             bool global = false) {                                \
      return MakeInitialized<ClassName>(std::move(defaultValue), std::move(name), global);         \
    }                                                                                              \
                                                                                                   \
   protected:                                                                                      \
    ValueT GetInitValue(ValueT defaultValue) override;                                             \
    void SetValue(ValueT value) override;                                                          \
  };

ORVO_PERSISTENT(BoolPersistentProperty, BoolObservableProperty, bool, false)
ORVO_PERSISTENT(IntPersistentProperty, IntObservableProperty, int32_t, 0)
ORVO_PERSISTENT(LongPersistentProperty, LongObservableProperty, int64_t, 0)
ORVO_PERSISTENT(FloatPersistentProperty, FloatObservableProperty, float, 0.0f)
ORVO_PERSISTENT(DoublePersistentProperty, DoubleObservableProperty, double, 0.0)
// The store cannot hold "none": writing none stores the empty text.
ORVO_PERSISTENT(StringPersistentProperty, StringObservableProperty, std::optional<std::string>, std::string())
ORVO_PERSISTENT(DateTimePersistentProperty, DateTimeObservableProperty, Engine::DateTime, Engine::DateTime())
ORVO_PERSISTENT(TimeSpanPersistentProperty, TimeSpanObservableProperty, Engine::TimeSpan, Engine::TimeSpan())
ORVO_PERSISTENT(Vector2PersistentProperty, Vector2ObservableProperty, Engine::Vector2, Engine::Vector2())
ORVO_PERSISTENT(Vector3PersistentProperty, Vector3ObservableProperty, Engine::Vector3, Engine::Vector3())
ORVO_PERSISTENT(ColorPersistentProperty, ColorObservableProperty, Engine::Color, Engine::Color())
ORVO_PERSISTENT(RectPersistentProperty, RectObservableProperty, Engine::Rect, Engine::Rect())
ORVO_PERSISTENT(BoundsPersistentProperty, BoundsObservableProperty, Engine::Bounds, Engine::Bounds())

#undef ORVO_PERSISTENT

}  // namespace Orvo
