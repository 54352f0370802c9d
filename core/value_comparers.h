// Exact per-component equality comparers of the engine's value types, used by the typed
// observable properties instead of the types' approximate ==. Float components are equal when
// numerically equal or both NaN (the box comparer excepted); hashes are fixed formulas that
// stored hash tables and scripts may rely on.
#pragma once

#include "core/equality_comparer.h"
#include "platform/math/bounds.h"
#include "platform/math/bounds_int.h"
#include "platform/math/color.h"
#include "platform/math/color32.h"
#include "platform/math/quaternion.h"
#include "platform/math/range_int.h"
#include "platform/math/rect.h"
#include "platform/math/rect_int.h"
#include "platform/math/vector2.h"
#include "platform/math/vector2_int.h"
#include "platform/math/vector3.h"
#include "platform/math/vector3_int.h"
#include "platform/math/vector4.h"

// As in the other comparers here, both methods read the same components. A component added to one
// must be added to the other, or equal values could hash differently.
class Vector2EqualityComparer final : public IEqualityComparer<Engine::Vector2> {
 public:
  bool Equals(const Engine::Vector2& a, const Engine::Vector2& b) const override {
    using ComparerHash::FloatEquals;
    // Two NaN components count as equal, so a value holding NaN equals itself and is not taken for
    // a change each time it is compared.
    return FloatEquals(a.x, b.x) && FloatEquals(a.y, b.y);
  }
  int32_t GetHashCode(const Engine::Vector2& v) const override {
    using namespace ComparerHash;
    // Exclusive or ignores order, so without the shift (x, y) and (y, x) would share a hash and
    // equal components would cancel to 0.
    return Float(v.x) ^ Shl(Float(v.y), 2);
  }
};

class Vector3EqualityComparer final : public IEqualityComparer<Engine::Vector3> {
 public:
  bool Equals(const Engine::Vector3& a, const Engine::Vector3& b) const override {
    using ComparerHash::FloatEquals;
    return FloatEquals(a.x, b.x) && FloatEquals(a.y, b.y) && FloatEquals(a.z, b.z);
  }
  int32_t GetHashCode(const Engine::Vector3& v) const override {
    using namespace ComparerHash;
    // z moves right where y moves left, so that swapping the two normally changes the result.
    return Float(v.x) ^ Shl(Float(v.y), 2) ^ Shr(Float(v.z), 2);
  }
};

class Vector4EqualityComparer final : public IEqualityComparer<Engine::Vector4> {
 public:
  bool Equals(const Engine::Vector4& a, const Engine::Vector4& b) const override {
    using ComparerHash::FloatEquals;
    return FloatEquals(a.x, b.x) && FloatEquals(a.y, b.y) && FloatEquals(a.z, b.z) && FloatEquals(a.w, b.w);
  }
  int32_t GetHashCode(const Engine::Vector4& v) const override {
    using namespace ComparerHash;
    // Extends the three-component formula with w, shifted right by 1 so that it does not line up
    // with z.
    return Float(v.x) ^ Shl(Float(v.y), 2) ^ Shr(Float(v.z), 2) ^ Shr(Float(v.w), 1);
  }
};

class QuaternionEqualityComparer final : public IEqualityComparer<Engine::Quaternion> {
 public:
  bool Equals(const Engine::Quaternion& a, const Engine::Quaternion& b) const override {
    using ComparerHash::FloatEquals;
    // Compares components, not rotations: a quaternion and its negation describe the same rotation
    // but are unequal here.
    return FloatEquals(a.x, b.x) && FloatEquals(a.y, b.y) && FloatEquals(a.z, b.z) && FloatEquals(a.w, b.w);
  }
  int32_t GetHashCode(const Engine::Quaternion& v) const override {
    using namespace ComparerHash;
    return Float(v.x) ^ Shl(Float(v.y), 2) ^ Shr(Float(v.z), 2) ^ Shr(Float(v.w), 1);
  }
};

class ColorEqualityComparer final : public IEqualityComparer<Engine::Color> {
 public:
  bool Equals(const Engine::Color& a, const Engine::Color& b) const override {
    using ComparerHash::FloatEquals;
    // Alpha counts like the other channels, so two fully transparent colours with different red
    // are unequal.
    return FloatEquals(a.r, b.r) && FloatEquals(a.g, b.g) && FloatEquals(a.b, b.b) && FloatEquals(a.a, b.a);
  }
  int32_t GetHashCode(const Engine::Color& v) const override {
    using namespace ComparerHash;
    return Float(v.r) ^ Shl(Float(v.g), 2) ^ Shr(Float(v.b), 2) ^ Shr(Float(v.a), 1);
  }
};

class Color32EqualityComparer final : public IEqualityComparer<Engine::Color32> {
 public:
  bool Equals(const Engine::Color32& a, const Engine::Color32& b) const override {
    // The channels are integers, so there is no NaN case and plain comparison is exact.
    return a.a == b.a && a.r == b.r && a.g == b.g && a.b == b.b;
  }
  int32_t GetHashCode(const Engine::Color32& v) const override {
    using namespace ComparerHash;
    // Alpha takes the unshifted place that red has in the float colour comparer, so the two
    // formulas are not interchangeable. For r 1, g 4, b 2, a 255 the terms are 255, 4, 1 and 1,
    // which combine to 251.
    return int32_t{v.a} ^ Shl(v.r, 2) ^ Shr(v.g, 2) ^ Shr(v.b, 1);
  }
};

class RectEqualityComparer final : public IEqualityComparer<Engine::Rect> {
 public:
  bool Equals(const Engine::Rect& a, const Engine::Rect& b) const override {
    using ComparerHash::FloatEquals;
    return FloatEquals(a.x, b.x) && FloatEquals(a.width, b.width) && FloatEquals(a.y, b.y) &&
           FloatEquals(a.height, b.height);
  }
  int32_t GetHashCode(const Engine::Rect& v) const override {
    using namespace ComparerHash;
    // Width comes before y. Putting the terms in the order x, y, width, height would change the
    // hash of most rectangles.
    return Float(v.x) ^ Shl(Float(v.width), 2) ^ Shr(Float(v.y), 2) ^ Shr(Float(v.height), 1);
  }
};

class RectIntEqualityComparer final : public IEqualityComparer<Engine::RectInt> {
 public:
  bool Equals(const Engine::RectInt& a, const Engine::RectInt& b) const override {
    return a.x == b.x && a.width == b.width && a.y == b.y && a.height == b.height;
  }
  int32_t GetHashCode(const Engine::RectInt& v) const override {
    using namespace ComparerHash;
    // Uses the same order as the float rectangle. For x 1, y 4, width 3, height 4 the terms are 1,
    // 12, 1 and 2, giving 14.
    return v.x ^ Shl(v.width, 2) ^ Shr(v.y, 2) ^ Shr(v.height, 1);
  }
};

class Vector2IntEqualityComparer final : public IEqualityComparer<Engine::Vector2Int> {
 public:
  bool Equals(const Engine::Vector2Int& a, const Engine::Vector2Int& b) const override {
    return a.x == b.x && a.y == b.y;
  }
  // For example (3, 1) gives 3 ^ 4 = 7, while (1, 3) gives 1 ^ 12 = 13.
  int32_t GetHashCode(const Engine::Vector2Int& v) const override { return v.x ^ ComparerHash::Shl(v.y, 2); }
};

class Vector3IntEqualityComparer final : public IEqualityComparer<Engine::Vector3Int> {
 public:
  // The shared instance through which the integer box comparer works.
  static const Vector3IntEqualityComparer Default;

  bool Equals(const Engine::Vector3Int& a, const Engine::Vector3Int& b) const override {
    return a.x == b.x && a.y == b.y && a.z == b.z;
  }
  int32_t GetHashCode(const Engine::Vector3Int& v) const override {
    using namespace ComparerHash;
    // For example (1, 2, 4) gives 1 ^ 8 ^ 1 = 8.
    return v.x ^ Shl(v.y, 2) ^ Shr(v.z, 2);
  }
};

// Defined after the class because the type is incomplete inside its own body. The inline keyword
// lets several source files include this header and still share one instance.
inline const Vector3IntEqualityComparer Vector3IntEqualityComparer::Default{};

class RangeIntEqualityComparer final : public IEqualityComparer<Engine::RangeInt> {
 public:
  bool Equals(const Engine::RangeInt& a, const Engine::RangeInt& b) const override {
    // Ranges are compared as stored, so two empty ranges with different starts are unequal.
    return a.start == b.start && a.length == b.length;
  }
  int32_t GetHashCode(const Engine::RangeInt& v) const override {
    return v.start ^ ComparerHash::Shl(v.length, 2);
  }
};

// Numerically equal components only: a box with a NaN component never equals anything.
class BoundsEqualityComparer final : public IEqualityComparer<Engine::Bounds> {
 public:
  bool Equals(const Engine::Bounds& a, const Engine::Bounds& b) const override {
    // Plain == replaces FloatEquals here, so a box with a NaN component is unequal even to itself,
    // and a key of that kind can't be found again by comparison.
    return a.center.x == b.center.x && a.center.y == b.center.y && a.center.z == b.center.z &&
           a.extents.x == b.extents.x && a.extents.y == b.extents.y && a.extents.z == b.extents.z;
  }
  int32_t GetHashCode(const Engine::Bounds& v) const override {
    // Each vector is first reduced to one number, and the shift keeps a box whose centre equals
    // its extents from cancelling to 0.
    return Hash(v.center) ^ ComparerHash::Shl(Hash(v.extents), 2);
  }

 private:
  // Repeats the formula of the Vector3 comparer.
  static int32_t Hash(const Engine::Vector3& v) {
    using namespace ComparerHash;
    return Float(v.x) ^ Shl(Float(v.y), 2) ^ Shr(Float(v.z), 2);
  }
};

class BoundsIntEqualityComparer final : public IEqualityComparer<Engine::BoundsInt> {
 public:
  bool Equals(const Engine::BoundsInt& a, const Engine::BoundsInt& b) const override {
    return Vector3IntEqualityComparer::Default.Equals(a.position, b.position) &&
           Vector3IntEqualityComparer::Default.Equals(a.size, b.size);
  }
  int32_t GetHashCode(const Engine::BoundsInt& v) const override {
    // For position (1, 2, 4) and size (1, 1, 4) the parts are 8 and 4. The second becomes 16 after
    // the shift, so the result is 24.
    return Vector3IntEqualityComparer::Default.GetHashCode(v.position) ^
           ComparerHash::Shl(Vector3IntEqualityComparer::Default.GetHashCode(v.size), 2);
  }
};
