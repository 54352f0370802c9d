/*
 * Holds the 4D vector's indexing, normalising, text output and stepping. Like the header, it
 * counts w as a full component in lengths, and the one-argument-free ToString() forwards to the
 * other with two decimals.
 */
#include "platform/math/vector4.h"

#include "platform/engine/errors.h"
#include "platform/math/math_text.h"

namespace Engine {

float& Vector4::operator[](int index) {
  switch (index) {
    case 0:
      return x;
    case 1:
      return y;
    case 2:
      return z;
    case 3:
      return w;
  }
  throw ArgumentError("Invalid Vector4 index " + std::to_string(index));
}

float Vector4::operator[](int index) const {
  return const_cast<Vector4&>(*this)[index];
}

Vector4 Vector4::normalized() const {
  float mag = magnitude();
  if (mag > kEpsilon) return *this / mag;
  return zero;
}

std::string Vector4::ToString() const {
  return ToString(2);
}

std::string Vector4::ToString(int decimals) const {
  return "(" + MathText::Fixed(x, decimals) + ", " + MathText::Fixed(y, decimals) + ", " +
         MathText::Fixed(z, decimals) + ", " + MathText::Fixed(w, decimals) + ")";
}

Vector4 Vector4::MoveTowards(const Vector4& current, const Vector4& target, float maxDistanceDelta) {
  Vector4 delta = target - current;
  float sqDist = delta.sqrMagnitude();
  // Also guards the division below, as a zero distance returns here. Squares are compared only for
  // a non-negative delta, because squaring would hide the sign; a negative one moves away from
  // target.
  if (sqDist == 0.0f || (maxDistanceDelta >= 0.0f && sqDist <= maxDistanceDelta * maxDistanceDelta)) {
    return target;
  }
  return current + delta / std::sqrt(sqDist) * maxDistanceDelta;
}

}  // namespace Engine
