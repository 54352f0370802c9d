// A named value with a change event: writing a value that the property's comparer finds
// different stores it and then tells every observer; an equal write does nothing at all.
// Each value type also has a process-wide registry that finds a property by name. The typed
// properties (observable_properties.h) and the persistent values build on this template.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "core/change_event.h"
#include "core/equality_comparer.h"
#include "platform/engine/log.h"

namespace Orvo {

template <typename T>
class ObservableProperty : public std::enable_shared_from_this<ObservableProperty<T>> {
 public:
  using ValueType = T;
  using Observer = std::function<void(const T&)>;

  class ValueChangeEvent : public ChangeEvent<T> {};

 protected:
  // Properties are made through the Create functions, which finish construction once the
  // most derived class exists (a persistent value reads its stored value then).
  struct ConstructKey {
    explicit ConstructKey() = default;
  };

 public:
  ObservableProperty(ConstructKey, T initialValue, std::string name)
      : Name(std::move(name)), value_(std::move(initialValue)) {}
  virtual ~ObservableProperty() = default;
  ObservableProperty(const ObservableProperty&) = delete;
  ObservableProperty& operator=(const ObservableProperty&) = delete;

  static std::shared_ptr<ObservableProperty> Create(T value = T{}, std::string name = {},
                                                    bool global = false) {
    return MakeInitialized<ObservableProperty>(std::move(value), std::move(name), global);
  }

  // Registry key and, for persistent values, the preference key.
  const std::string Name;

  const T& Value() const { return value_; }
  void Value(T value) {
    if (equalityComparer().Equals(value_, value)) return;
    SetValue(value);
    OnValueChanged(value);
  }
  operator const T&() const { return value_; }

  virtual const IEqualityComparer<T>& equalityComparer() const { return defaultEqualityComparer(); }

  bool Equals(const T& other) const { return equalityComparer().Equals(value_, other); }
  // True for a property of the same value type (any subclass) whose value this property's
  // comparer finds equal; false for none.
  bool Equals(const ObservableProperty* other) const {
    return other != nullptr && equalityComparer().Equals(value_, other->value_);
  }
  int32_t GetHashCode() const { return equalityComparer().GetHashCode(value_); }

  friend bool operator==(const ObservableProperty& property, const T& value) {
    return property.Equals(value);
  }

  ObserverId AddObserver(Observer observer) { return valueChangeEvent().AddListener(std::move(observer)); }
  void AddObserver(ObserverId id, Observer observer) {
    valueChangeEvent().AddListener(id, std::move(observer));
  }
  void RemoveObserver(ObserverId id) { valueChangeEvent().RemoveListener(id); }
  void RemoveAllObservers() { valueChangeEvent().RemoveAllListeners(); }

  // --- Registry of this value type -----------------------------------------------------------
  // The registry holds its properties alive until they are unregistered.

  static bool IsRegistered(std::string_view name) {
    if (name.empty() || !Registry()) return false;
    return Registry()->find(name) != Registry()->end();
  }

  static bool Register(std::string_view name, std::shared_ptr<ObservableProperty> property) {
    if (name.empty() || !property) return false;
    if (IsRegistered(name)) {
      Engine::Log::Warning("Duplicated global observable property: " + std::string(name));
      return false;
    }
    if (!Registry()) Registry().emplace();
    Registry()->emplace(std::string(name), std::move(property));
    return true;
  }

  static bool Unregister(std::string_view name) {
    if (name.empty() || !Registry()) return false;
    auto it = Registry()->find(name);
    if (it == Registry()->end()) return false;
    Registry()->erase(it);
    return true;
  }

  // Removes the entry only when it is `expected`, so an owner that lost a duplicate-name race
  // never removes the property registered first.
  static bool Unregister(std::string_view name, const ObservableProperty* expected) {
    if (name.empty() || !Registry()) return false;
    auto it = Registry()->find(name);
    if (it == Registry()->end() || it->second.get() != expected) return false;
    Registry()->erase(it);
    return true;
  }

  static void UnregisterAll() {
    if (Registry()) Registry()->clear();
  }

  static std::shared_ptr<ObservableProperty> GetGlobal(std::string_view name) {
    if (!IsRegistered(name)) return nullptr;
    return Registry()->find(name)->second;
  }

  static T GetValue(std::string_view name) {
    auto property = GetGlobal(name);
    return property ? property->value_ : T{};
  }

  // True for a registered name even when the write was equal and so changed nothing.
  static bool SetValue(std::string_view name, T value) {
    auto property = GetGlobal(name);
    if (!property) return false;
    property->Value(std::move(value));
    return true;
  }

  static bool AddObserver(std::string_view name, ObserverId id, Observer observer) {
    auto property = GetGlobal(name);
    if (!property) return false;
    property->AddObserver(id, std::move(observer));
    return true;
  }
  // The observer's id, or nothing when the name is not registered.
  static std::optional<ObserverId> AddObserver(std::string_view name, Observer observer) {
    auto property = GetGlobal(name);
    if (!property) return std::nullopt;
    return property->AddObserver(std::move(observer));
  }
  static bool RemoveObserver(std::string_view name, ObserverId id) {
    auto property = GetGlobal(name);
    if (!property) return false;
    property->RemoveObserver(id);
    return true;
  }
  static bool RemoveAllObservers(std::string_view name) {
    auto property = GetGlobal(name);
    if (!property) return false;
    property->RemoveAllObservers();
    return true;
  }

 protected:
  virtual ChangeEvent<T>& valueChangeEvent() { return defaultValueChangeEvent_; }

  // The value to start with; a persistent value reads its stored value here.
  virtual T GetInitValue(T initialValue) { return initialValue; }

  // Stores the value; a persistent value also writes the preference store.
  virtual void SetValue(T value) { value_ = std::move(value); }

  virtual void OnValueChanged(const T& value) { valueChangeEvent().Invoke(value); }

  // Second phase of construction, run by Create once the whole object exists.
  void Initialize(T initialValue, bool global) {
    value_ = GetInitValue(std::move(initialValue));
    if (global) Register(Name, this->shared_from_this());
  }

  template <typename Derived>
  static std::shared_ptr<Derived> MakeInitialized(T initialValue, std::string name, bool global) {
    auto property = std::make_shared<Derived>(ConstructKey{}, initialValue, std::move(name));
    property->Initialize(std::move(initialValue), global);
    return property;
  }

 private:
  using RegistryMap = std::map<std::string, std::shared_ptr<ObservableProperty>, std::less<>>;

  static const IEqualityComparer<T>& defaultEqualityComparer() {
    static const DefaultEqualityComparer<T> comparer;
    return comparer;
  }

  // Absent until the first registration of this value type.
  static std::optional<RegistryMap>& Registry() {
    static std::optional<RegistryMap> registry;
    return registry;
  }

  T value_;
  ValueChangeEvent defaultValueChangeEvent_;
};

}  // namespace Orvo
