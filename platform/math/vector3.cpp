/*
 * Implements the float vector's geometry on top of a few primitives from the header: Dot, Cross
 * and the magnitudes. Methods that divide by a length first test for a tiny or zero one and return
 * a fixed fallback, so degenerate input does not produce NaN there. The functions are stateless,
 * except that SmoothDamp carries its motion through the caller's velocity argument.
 */
#include "platform/math/vector3.h"

#include "platform/engine/errors.h"
#include "platform/math/math_text.h"

namespace Engine {

float& Vector3::operator[](int index) {
  switch (index) {
    case 0:
      return x;
    case 1:
      return y;
    case 2:
      return z;
  }
  throw ArgumentError("Invalid Vector3 index " + std::to_string(index));
}

float Vector3::operator[](int index) const {
  // The cast lets both indexers share one switch; the reference is only read here, so the const
  // object stays unchanged.
  return const_cast<Vector3&>(*this)[index];
}

std::string Vector3::ToString() const {
  return ToString(2);
}

std::string Vector3::ToString(int decimals) const {
  return "(" + MathText::Fixed(x, decimals) + ", " + MathText::Fixed(y, decimals) + ", " +
         MathText::Fixed(z, decimals) + ")";
}

Vector3 Vector3::Normalize(const Vector3& v) {
  float mag = v.magnitude();
  if (mag > kEpsilon) return v / mag;
  return zero;
}

float Vector3::Distance(const Vector3& a, const Vector3& b) {
  return (a - b).magnitude();
}

float Vector3::Angle(const Vector3& from, const Vector3& to) {
  // Multiplying the squared lengths first needs one square root instead of two.
  float denominator = std::sqrt(from.sqrMagnitude() * to.sqrMagnitude());
  if (denominator < kEpsilonNormalSqrt) return 0.0f;
  // Rounding can push the cosine of (anti)parallel vectors just past 1.
  float dot = Mathf::Clamp(Dot(from, to) / denominator, -1.0f, 1.0f);
  return std::acos(dot) * Mathf::Rad2Deg;
}

float Vector3::SignedAngle(const Vector3& from, const Vector3& to, const Vector3& axis) {
  float unsignedAngle = Angle(from, to);
  // Cross(from, to) is perpendicular to both inputs, so its dot with axis tells on which side the
  // turn lies.
  Vector3 cross = Cross(from, to);
  float sign = Mathf::Sign(Dot(axis, cross));
  return unsignedAngle * sign;
}

Vector3 Vector3::Lerp(const Vector3& a, const Vector3& b, float t) {
  return LerpUnclamped(a, b, Mathf::Clamp01(t));
}

Vector3 Vector3::LerpUnclamped(const Vector3& a, const Vector3& b, float t) {
  return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t};
}

Vector3 Vector3::MoveTowards(const Vector3& current, const Vector3& target, float maxDistanceDelta) {
  Vector3 delta = target - current;
  float sqDist = delta.sqrMagnitude();
  // Returning target here prevents both overshoot and a division by zero below. A negative delta
  // skips the distance test and moves away from target.
  if (sqDist == 0.0f || (maxDistanceDelta >= 0.0f && sqDist <= maxDistanceDelta * maxDistanceDelta)) {
    return target;
  }
  float dist = std::sqrt(sqDist);
  return current + delta / dist * maxDistanceDelta;
}

Vector3 Vector3::SmoothDamp(const Vector3& current, const Vector3& target, Vector3& currentVelocity,
                            float smoothTime, float maxSpeed, float deltaTime) {
  // The floor keeps the division below finite when smoothTime is zero or negative.
  smoothTime = Mathf::Max(0.0001f, smoothTime);
  float omega = 2.0f / smoothTime;
  float x = omega * deltaTime;
  // A rational approximation of e^-x, the decay over this step; it is 1 when deltaTime is 0.
  float exp = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);

  Vector3 change = current - target;
  Vector3 originalTo = target;
  // The speed limit applies to the length of the change, not per axis.
  change = ClampMagnitude(change, maxSpeed * smoothTime);
  // When the change was shortened, the goal moves closer to current; originalTo keeps the real
  // target for the overshoot test.
  Vector3 goal = current - change;

  Vector3 temp = (currentVelocity + omega * change) * deltaTime;
  // Written back for the next call, so the caller must keep this variable between steps.
  currentVelocity = (currentVelocity - omega * temp) * exp;
  Vector3 output = goal + (change + temp) * exp;

  // Never overshoot the target.
  if (Dot(originalTo - current, output - originalTo) > 0.0f) {
    output = originalTo;
    currentVelocity = zero;
  }
  return output;
}

Vector3 Vector3::Project(const Vector3& vector, const Vector3& onNormal) {
  float sqrMag = Dot(onNormal, onNormal);
  if (sqrMag < Mathf::Epsilon) return zero;
  return onNormal * (Dot(vector, onNormal) / sqrMag);
}

Vector3 Vector3::ProjectOnPlane(const Vector3& vector, const Vector3& planeNormal) {
  float sqrMag = Dot(planeNormal, planeNormal);
  if (sqrMag < Mathf::Epsilon) return vector;
  return vector - planeNormal * (Dot(vector, planeNormal) / sqrMag);
}

Vector3 Vector3::Reflect(const Vector3& inDirection, const Vector3& inNormal) {
  // Expects a unit normal. (1, -1, 0) on up has dot -1 and factor 2, giving (1, 1, 0).
  float factor = -2.0f * Dot(inNormal, inDirection);
  return factor * inNormal + inDirection;
}

Vector3 Vector3::ClampMagnitude(const Vector3& vector, float maxLength) {
  float sqr = vector.sqrMagnitude();
  // Comparing squares avoids the root for short vectors, and an infinite maxLength leaves finite
  // ones unchanged.
  if (sqr > maxLength * maxLength) {
    float mag = std::sqrt(sqr);
    return vector / mag * maxLength;
  }
  return vector;
}

}  // namespace Engine
