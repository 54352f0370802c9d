/*
 * Implements the 2D vector operations that take a square root, a branch or several steps. Where a
 * vector is divided by its length, an earlier test has ruled out zero. Only SmoothDamp carries
 * anything from call to call, through the velocity its caller keeps.
 */
#include "platform/math/vector2.h"

#include "platform/engine/errors.h"
#include "platform/math/math_text.h"

namespace Engine {

float& Vector2::operator[](int index) {
  switch (index) {
    case 0:
      return x;
    case 1:
      return y;
  }
  throw ArgumentError("Invalid Vector2 index " + std::to_string(index));
}

float Vector2::operator[](int index) const {
  // The cast only reuses the switch above; the component is read and returned by value.
  return const_cast<Vector2&>(*this)[index];
}

Vector2 Vector2::normalized() const {
  float mag = magnitude();
  if (mag > kEpsilon) return *this / mag;
  return zero;
}

std::string Vector2::ToString() const {
  return ToString(2);
}

std::string Vector2::ToString(int decimals) const {
  return "(" + MathText::Fixed(x, decimals) + ", " + MathText::Fixed(y, decimals) + ")";
}

float Vector2::Distance(const Vector2& a, const Vector2& b) {
  return (a - b).magnitude();
}

float Vector2::Angle(const Vector2& from, const Vector2& to) {
  float denominator = std::sqrt(from.sqrMagnitude() * to.sqrMagnitude());
  if (denominator < kEpsilonNormalSqrt) return 0.0f;
  // Rounding can push the quotient just past 1, where acos gives NaN.
  float dot = Mathf::Clamp(Dot(from, to) / denominator, -1.0f, 1.0f);
  return std::acos(dot) * Mathf::Rad2Deg;
}

float Vector2::SignedAngle(const Vector2& from, const Vector2& to) {
  float unsignedAngle = Angle(from, to);
  // This is the z of the cross product: (1, 0) to (0, 1) gives +1, hence +90.
  float sign = Mathf::Sign(from.x * to.y - from.y * to.x);
  return unsignedAngle * sign;
}

Vector2 Vector2::Lerp(const Vector2& a, const Vector2& b, float t) {
  return LerpUnclamped(a, b, Mathf::Clamp01(t));
}

Vector2 Vector2::LerpUnclamped(const Vector2& a, const Vector2& b, float t) {
  return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
}

Vector2 Vector2::MoveTowards(const Vector2& current, const Vector2& target, float maxDistanceDelta) {
  Vector2 delta = target - current;
  float sqDist = delta.sqrMagnitude();
  // A negative step must skip the distance test, as squaring would hide its sign; it then moves
  // away from target.
  if (sqDist == 0.0f || (maxDistanceDelta >= 0.0f && sqDist <= maxDistanceDelta * maxDistanceDelta)) {
    return target;
  }
  float dist = std::sqrt(sqDist);
  return current + delta / dist * maxDistanceDelta;
}

Vector2 Vector2::ClampMagnitude(const Vector2& vector, float maxLength) {
  float sqr = vector.sqrMagnitude();
  if (sqr > maxLength * maxLength) {
    float mag = std::sqrt(sqr);
    return vector / mag * maxLength;
  }
  return vector;
}

Vector2 Vector2::Reflect(const Vector2& inDirection, const Vector2& inNormal) {
  // With a unit normal (0, 1), direction (1, -1) gives factor 2 and the result (1, 1).
  float factor = -2.0f * Dot(inNormal, inDirection);
  return {factor * inNormal.x + inDirection.x, factor * inNormal.y + inDirection.y};
}

Vector2 Vector2::SmoothDamp(const Vector2& current, const Vector2& target, Vector2& currentVelocity,
                            float smoothTime, float maxSpeed, float deltaTime) {
  smoothTime = Mathf::Max(0.0001f, smoothTime);
  float omega = 2.0f / smoothTime;
  float x = omega * deltaTime;
  // Approximates e^-x: for x = 0.4 both are about 0.670.
  float exp = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);

  Vector2 change = current - target;
  Vector2 originalTo = target;
  // The speed limit applies to the length of the change, not per axis.
  change = ClampMagnitude(change, maxSpeed * smoothTime);
  // Equals target unless the change was shortened; then it is a nearer point on the same line.
  Vector2 goal = current - change;

  Vector2 temp = (currentVelocity + omega * change) * deltaTime;
  currentVelocity = (currentVelocity - omega * temp) * exp;
  Vector2 output = goal + (change + temp) * exp;

  // Never overshoot the target.
  if (Dot(originalTo - current, output - originalTo) > 0.0f) {
    // The output lies beyond the target, so the velocity is cleared too, or it would carry into
    // the next call.
    output = originalTo;
    currentVelocity = zero;
  }
  return output;
}

}  // namespace Engine
