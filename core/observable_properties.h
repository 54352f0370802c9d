// The typed observable properties: each fixes the value type, owns its own change-event
// object of a named class and, for the engine's value types, compares with an exact
// per-component comparer. Scripts construct them; the persistent values derive from them.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "core/observable_property.h"
#include "core/value_comparers.h"
#include "platform/text/date_time.h"
#include "platform/text/time_span.h"

namespace Engine {
// A forward declaration is enough because sprites appear here only inside std::shared_ptr, which
// can be stored, copied, compared and destroyed while its target type is incomplete. The deleter
// was fixed where the pointer was first made.
class Sprite;
}  // namespace Engine

namespace Orvo {

// Body shared by every typed property: the constructor that Create uses, the factory and
// the property's own event.
#define ORVO_TYPED_OBSERVABLE_BODY(ClassName, ValueT, EventName, DefaultValue)                 \
 public:                                                                                       \
  class EventName : public ChangeEvent<ValueT> {};                                             \
  ClassName(ConstructKey key, ValueT value, std::string name)                                  \
      : ObservableProperty<ValueT>(key, std::move(value), std::move(name)) {}                  \
  static std::shared_ptr<ClassName> Create(ValueT value = DefaultValue, std::string name = {}, \
                                           bool global = false) {                              \
    return MakeInitialized<ClassName>(std::move(value), std::move(name), global);              \
  }                                                                                            \
                                                                                               \
 protected:                                                                                    \
  ChangeEvent<ValueT>& valueChangeEvent() override {                                           \
    return onValueChanged;                                                                     \
  }                                                                                            \
                                                                                               \
 private:                                                                                      \
  EventName onValueChanged;

// Defines a complete class, closing "};" included, that keeps the base's default comparer and
// starts from ValueT{}: 0, false or a null pointer for the simple types. The body overrides
// valueChangeEvent, so AddObserver and Invoke reach onValueChanged even through a base pointer,
// and the base's own event object gets no listeners. A value type with a comma outside parentheses
// would split into two macro arguments and needs an alias first.
#define ORVO_OBSERVABLE(ClassName, ValueT, EventName)                  \
  class ClassName : public ObservableProperty<ValueT> {                \
    ORVO_TYPED_OBSERVABLE_BODY(ClassName, ValueT, EventName, ValueT{}) \
  };

// Adds an equalityComparer override, which the base consults before a write is stored and also for
// Equals and GetHashCode. The body macro ends in a private section, so the comparer declared after
// it is private too; the override above can still name it because member function bodies see the
// whole class. Being static inline, the comparer is one object per class, shared by its instances
// and by every source file that includes this header, so it must hold no per-property state.
#define ORVO_OBSERVABLE_WITH_COMPARER(ClassName, ValueT, EventName, ComparerT, field)    \
  class ClassName : public ObservableProperty<ValueT> {                                  \
   public:                                                                               \
    const IEqualityComparer<ValueT>& equalityComparer() const override { return field; } \
    ORVO_TYPED_OBSERVABLE_BODY(ClassName, ValueT, EventName, ValueT{})                   \
    static inline const ComparerT field{};                                               \
  };

// Create(4, "level", true) on the int class builds the object, stores what GetInitValue returns
// and then registers it. Writing 4 again stops at the comparer; writing 5 stores it first and
// notifies afterwards, so observers already read 5 from the property. The registry belongs to
// ObservableProperty<ValueT>, so names are shared with other classes of the same value type but
// not between int32_t and int64_t. An empty name is not registered, and a name already taken logs
// a warning and leaves the new property usable but not reachable by name.
ORVO_OBSERVABLE(BoolObservableProperty, bool, BoolValueChangeEvent)
ORVO_OBSERVABLE(IntObservableProperty, int32_t, IntValueChangeEvent)
ORVO_OBSERVABLE(LongObservableProperty, int64_t, LongValueChangeEvent)
ORVO_OBSERVABLE(FloatObservableProperty, float, FloatValueChangeEvent)
ORVO_OBSERVABLE(DoubleObservableProperty, double, DoubleValueChangeEvent)
// Text may be none; none equals only none. Create's default value is the empty text.
class StringObservableProperty : public ObservableProperty<std::optional<std::string>> {
  // Uses the body macro directly because ORVO_OBSERVABLE would default to ValueT{}, which for an
  // optional is none. GetValue still answers ValueT{} for a name that is not registered, so a
  // caller can tell that none apart from the empty text of a property made with Create's default.
  ORVO_TYPED_OBSERVABLE_BODY(StringObservableProperty, std::optional<std::string>, StringValueChangeEvent,
                             std::string())
};
// Sprites are shared assets: the same object is equal, and none equals only none.
ORVO_OBSERVABLE(SpriteObservableProperty, std::shared_ptr<Engine::Sprite>, SpriteValueChangeEvent)
// Dates compare by tick count only; the kind is not compared.
ORVO_OBSERVABLE(DateTimeObservableProperty, Engine::DateTime, DateTimeValueChangeEvent)
ORVO_OBSERVABLE(TimeSpanObservableProperty, Engine::TimeSpan, TimeSpanValueChangeEvent)

ORVO_OBSERVABLE_WITH_COMPARER(Vector2ObservableProperty, Engine::Vector2, Vector2ValueChangeEvent,
                              Vector2EqualityComparer, vector2EqualityComparer)
ORVO_OBSERVABLE_WITH_COMPARER(Vector3ObservableProperty, Engine::Vector3, Vector3ValueChangeEvent,
                              Vector3EqualityComparer, vector3EqualityComparer)
ORVO_OBSERVABLE_WITH_COMPARER(Vector4ObservableProperty, Engine::Vector4, Vector4ValueChangeEvent,
                              Vector4EqualityComparer, vector4EqualityComparer)
ORVO_OBSERVABLE_WITH_COMPARER(QuaternionObservableProperty, Engine::Quaternion, QuaternionValueChangeEvent,
                              QuaternionEqualityComparer, quaternionEqualityComparer)
ORVO_OBSERVABLE_WITH_COMPARER(ColorObservableProperty, Engine::Color, ColorValueChangeEvent,
                              ColorEqualityComparer, colorEqualityComparer)
ORVO_OBSERVABLE_WITH_COMPARER(Color32ObservableProperty, Engine::Color32, Color32ValueChangeEvent,
                              Color32EqualityComparer, color32EqualityComparer)
ORVO_OBSERVABLE_WITH_COMPARER(RectObservableProperty, Engine::Rect, RectValueChangeEvent,
                              RectEqualityComparer, rectEqualityComparer)
ORVO_OBSERVABLE_WITH_COMPARER(RectIntObservableProperty, Engine::RectInt, RectIntValueChangeEvent,
                              RectIntEqualityComparer, rectIntEqualityComparer)
ORVO_OBSERVABLE_WITH_COMPARER(BoundsObservableProperty, Engine::Bounds, BoundsValueChangeEvent,
                              BoundsEqualityComparer, boundsEqualityComparer)
ORVO_OBSERVABLE_WITH_COMPARER(BoundsIntObservableProperty, Engine::BoundsInt, BoundsIntValueChangeEvent,
                              BoundsIntEqualityComparer, boundsIntEqualityComparer)
ORVO_OBSERVABLE_WITH_COMPARER(Vector2IntObservableProperty, Engine::Vector2Int, Vector2IntValueChangeEvent,
                              Vector2IntEqualityComparer, vector2IntEqualityComparer)
ORVO_OBSERVABLE_WITH_COMPARER(Vector3IntObservableProperty, Engine::Vector3Int, Vector3IntValueChangeEvent,
                              Vector3IntEqualityComparer, vector3IntEqualityComparer)
ORVO_OBSERVABLE_WITH_COMPARER(RangeIntObservableProperty, Engine::RangeInt, RangeIntValueChangeEvent,
                              RangeIntEqualityComparer, rangeIntEqualityComparer)

#undef ORVO_TYPED_OBSERVABLE_BODY
#undef ORVO_OBSERVABLE
#undef ORVO_OBSERVABLE_WITH_COMPARER

}  // namespace Orvo
