// Equality comparers: how an observable value decides that a write changes nothing, and the
// hash that goes with it. The default comparer gives each value type its plain equality;
// the engine's value types have exact per-component comparers of their own.
#pragma once

#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <limits>
#include <optional>
#include <string>
#include <type_traits>

template <typename T>
class IEqualityComparer {
 public:
  virtual ~IEqualityComparer() = default;
  virtual bool Equals(const T& a, const T& b) const = 0;
  virtual int32_t GetHashCode(const T& value) const = 0;
};

namespace ComparerHash {

// The hash of a float component: 0 for either zero, otherwise the single-precision bit
// pattern read as a signed integer.
inline int32_t Float(float c) {
  if (c == 0.0f) return 0;
  int32_t bits;
  std::memcpy(&bits, &c, sizeof bits);
  return bits;
}

// 32-bit left shift in which bits shifted out are lost.
inline int32_t Shl(int32_t v, int n) {
  return static_cast<int32_t>(static_cast<uint32_t>(v) << n);
}

// Arithmetic (sign-propagating) right shift.
inline int32_t Shr(int32_t v, int n) {
  return v >> n;
}

// Float components are equal when numerically equal (0 equals -0) or both NaN.
inline bool FloatEquals(float a, float b) {
  return a == b || (std::isnan(a) && std::isnan(b));
}

}  // namespace ComparerHash

// The plain equality of a type: numbers by value (NaN equal to NaN, 0 to -0), text
// ordinally with none equal only to none, and operator== for everything else.
template <typename T>
class DefaultEqualityComparer final : public IEqualityComparer<T> {
 public:
  bool Equals(const T& a, const T& b) const override {
    if constexpr (std::is_floating_point_v<T>) {
      return a == b || (std::isnan(a) && std::isnan(b));
    } else {
      return a == b;
    }
  }

  int32_t GetHashCode(const T& value) const override {
    if constexpr (std::is_same_v<T, bool>) {
      return value ? 1 : 0;
    } else if constexpr (std::is_integral_v<T> && sizeof(T) <= 4) {
      return static_cast<int32_t>(value);
    } else if constexpr (std::is_integral_v<T>) {
      auto u = static_cast<uint64_t>(value);
      return static_cast<int32_t>(static_cast<uint32_t>(u) ^ static_cast<uint32_t>(u >> 32));
    } else if constexpr (std::is_same_v<T, float>) {
      if (std::isnan(value)) return ComparerHash::Float(std::numeric_limits<float>::quiet_NaN());
      return ComparerHash::Float(value);
    } else if constexpr (std::is_same_v<T, double>) {
      if (value == 0.0) return 0;
      double v = std::isnan(value) ? std::numeric_limits<double>::quiet_NaN() : value;
      uint64_t bits;
      std::memcpy(&bits, &v, sizeof bits);
      return static_cast<int32_t>(static_cast<uint32_t>(bits) ^ static_cast<uint32_t>(bits >> 32));
    } else if constexpr (std::is_same_v<T, std::optional<std::string>>) {
      return value ? static_cast<int32_t>(std::hash<std::string>{}(*value)) : 0;
    } else if constexpr (requires { std::hash<T>{}(value); }) {
      return static_cast<int32_t>(std::hash<T>{}(value));
    } else if constexpr (requires { value.GetHashCode(); }) {
      return static_cast<int32_t>(value.GetHashCode());
    } else {
      // Types without a hash of their own; their typed properties use exact comparers.
      return 0;
    }
  }
};
