/*
 * Defines how each persistent class reads its starting value from the preference store and writes
 * changes back. One macro generates both overrides for each class, so the classes differ only in
 * value type and in the pair of OrvoPrefs calls they use. The property's Name is the store key,
 * and an empty Name turns off both reading and writing, leaving a plain in-memory value.
 */
#include "core/persistent_properties.h"

#include <string>

#include "persistence/orvo_prefs.h"
#include "platform/engine/errors.h"
#include "platform/engine/log.h"
#include "platform/math/bounds.h"
#include "platform/math/color.h"
#include "platform/math/rect.h"
#include "platform/math/vector2.h"
#include "platform/math/vector3.h"

namespace Orvo {
namespace {

// The stored value under name, or the default when the property has no name or the stored
// text cannot be read.
template <typename T, typename Read>
T ReadStored(const std::string& name, const T& defaultValue, Read read) {
  if (name.empty()) return defaultValue;
  try {
    return read();
  } catch (const Engine::HostError& e) {
    // Only Engine::HostError and what derives from it ends in the default; other exceptions leave
    // this function. Nothing is written back here, so the unreadable entry survives until the next
    // change.
    Engine::Log::Warning("Unreadable stored value of " + name + ", starting at its default: " + e.what());
    return defaultValue;
  }
}

// A default of none stays none while nothing is stored.
std::optional<std::string> ReadString(const std::string& name,
                                      const std::optional<std::string>& defaultValue) {
  if (defaultValue) return OrvoPrefs::GetString(name, *defaultValue);
  // Asking for the key first tells a missing entry from an empty one: missing gives none, while a
  // stored empty text comes back as an empty text. A none written earlier is therefore read as ""
  // after a restart.
  if (!OrvoPrefs::HasKey(name)) return std::nullopt;
  return OrvoPrefs::GetString(name);
}

}  // namespace

// ReadExpr and WriteExpr are pasted into the method bodies, so they may use Name, defaultValue and
// value by those exact names. ReadExpr is wrapped in a lambda so that it runs inside the try block
// of ReadStored; evaluated beforehand, its exception would escape. The qualified base call updates
// the value in memory first and gets a copy, because WriteExpr still needs value afterwards.
#define ORVO_PERSISTENT_IMPL(ClassName, BaseName, ValueT, ReadExpr, WriteExpr)           \
  ValueT ClassName::GetInitValue(ValueT defaultValue) {                                  \
    return ReadStored<ValueT>(Name, defaultValue, [&]() -> ValueT { return ReadExpr; }); \
  }                                                                                      \
  void ClassName::SetValue(ValueT value) {                                               \
    BaseName::SetValue(value);                                                           \
    if (Name.empty()) return;                                                            \
    WriteExpr;                                                                           \
  }

// Each entry must match a class declared in the header, with the same value type, or its overrides
// stay undefined. The getter and setter of a pair must agree on one stored form, or a value would
// not survive a restart.
ORVO_PERSISTENT_IMPL(BoolPersistentProperty, BoolObservableProperty, bool,
                     OrvoPrefs::GetBool(Name, defaultValue), OrvoPrefs::SetBool(Name, value))
ORVO_PERSISTENT_IMPL(IntPersistentProperty, IntObservableProperty, int32_t,
                     OrvoPrefs::GetInt(Name, defaultValue), OrvoPrefs::SetInt(Name, value))
ORVO_PERSISTENT_IMPL(LongPersistentProperty, LongObservableProperty, int64_t,
                     OrvoPrefs::GetLong(Name, defaultValue), OrvoPrefs::SetLong(Name, value))
ORVO_PERSISTENT_IMPL(FloatPersistentProperty, FloatObservableProperty, float,
                     OrvoPrefs::GetFloat(Name, defaultValue), OrvoPrefs::SetFloat(Name, value))
ORVO_PERSISTENT_IMPL(DoublePersistentProperty, DoubleObservableProperty, double,
                     OrvoPrefs::GetDouble(Name, defaultValue), OrvoPrefs::SetDouble(Name, value))
ORVO_PERSISTENT_IMPL(StringPersistentProperty, StringObservableProperty, std::optional<std::string>,
                     ReadString(Name, defaultValue),
                     OrvoPrefs::SetString(Name, value.value_or(std::string())))
ORVO_PERSISTENT_IMPL(DateTimePersistentProperty, DateTimeObservableProperty, Engine::DateTime,
                     OrvoPrefs::GetDateTime(Name, defaultValue), OrvoPrefs::SetDateTime(Name, value))
ORVO_PERSISTENT_IMPL(TimeSpanPersistentProperty, TimeSpanObservableProperty, Engine::TimeSpan,
                     OrvoPrefs::GetTimeSpan(Name, defaultValue), OrvoPrefs::SetTimeSpan(Name, value))
ORVO_PERSISTENT_IMPL(Vector2PersistentProperty, Vector2ObservableProperty, Engine::Vector2,
                     OrvoPrefs::GetVector2(Name, defaultValue), OrvoPrefs::SetVector2(Name, value))
ORVO_PERSISTENT_IMPL(Vector3PersistentProperty, Vector3ObservableProperty, Engine::Vector3,
                     OrvoPrefs::GetVector3(Name, defaultValue), OrvoPrefs::SetVector3(Name, value))
ORVO_PERSISTENT_IMPL(ColorPersistentProperty, ColorObservableProperty, Engine::Color,
                     OrvoPrefs::GetColor(Name, defaultValue), OrvoPrefs::SetColor(Name, value))
ORVO_PERSISTENT_IMPL(RectPersistentProperty, RectObservableProperty, Engine::Rect,
                     OrvoPrefs::GetRect(Name, defaultValue), OrvoPrefs::SetRect(Name, value))
ORVO_PERSISTENT_IMPL(BoundsPersistentProperty, BoundsObservableProperty, Engine::Bounds,
                     OrvoPrefs::GetBounds(Name, defaultValue), OrvoPrefs::SetBounds(Name, value))

#undef ORVO_PERSISTENT_IMPL

}  // namespace Orvo
