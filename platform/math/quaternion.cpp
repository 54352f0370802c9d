/*
 * Builds rotations from Euler angles, an axis or directions, blends them, and reads them back as
 * angles or text. Callers pass and receive degrees, while the trigonometry inside uses half angles
 * in radians. Blends, basis conversion and the general case of FromToRotation end in Normalize, so
 * rounding does not build up in their results. Since q and -q are the same rotation, Angle and the
 * blends look at the sign of the dot product to stay on the shorter way.
 */
#include "platform/math/quaternion.h"

#include <cmath>

#include "platform/engine/errors.h"
#include "platform/math/math_text.h"

namespace Engine {

namespace {

// Angle in degrees folded into [0, 360).
float Wrap360(double degrees) {
  // fmod keeps the sign of its input, so -90 stays -90 and needs the added turn to become 270.
  double wrapped = std::fmod(degrees, 360.0);
  if (wrapped < 0.0) wrapped += 360.0;
  float result = static_cast<float>(wrapped);
  // A tiny negative angle such as -1e-9 becomes just under 360 as a double but rounds to 360 as a
  // float; this brings it back to 0.
  if (result >= 360.0f) result -= 360.0f;
  return result;
}

// Rotation from the orthonormal basis whose columns are right, up and forward.
Quaternion FromBasis(const Vector3& right, const Vector3& up, const Vector3& forward) {
  float m00 = right.x, m01 = up.x, m02 = forward.x;
  float m10 = right.y, m11 = up.y, m12 = forward.y;
  float m20 = right.z, m21 = up.z, m22 = forward.z;
  float trace = m00 + m11 + m22;
  Quaternion q;
  // Each branch derives one component from a square root and divides the rest by s, so the branch
  // is picked to keep s well away from zero. A half turn about x has diagonal 1, -1, -1 and trace
  // -1; the second branch then gives s = 4 and x = 1.
  if (trace > 0.0f) {
    float s = std::sqrt(trace + 1.0f) * 2.0f;
    q.w = 0.25f * s;
    q.x = (m21 - m12) / s;
    q.y = (m02 - m20) / s;
    q.z = (m10 - m01) / s;
  } else if (m00 > m11 && m00 > m22) {
    float s = std::sqrt(1.0f + m00 - m11 - m22) * 2.0f;
    q.w = (m21 - m12) / s;
    q.x = 0.25f * s;
    q.y = (m01 + m10) / s;
    q.z = (m02 + m20) / s;
  } else if (m11 > m22) {
    float s = std::sqrt(1.0f + m11 - m00 - m22) * 2.0f;
    q.w = (m02 - m20) / s;
    q.x = (m01 + m10) / s;
    q.y = 0.25f * s;
    q.z = (m12 + m21) / s;
  } else {
    float s = std::sqrt(1.0f + m22 - m00 - m11) * 2.0f;
    q.w = (m10 - m01) / s;
    q.x = (m02 + m20) / s;
    q.y = (m12 + m21) / s;
    q.z = 0.25f * s;
  }
  return Quaternion::Normalize(q);
}

}  // namespace

float& Quaternion::operator[](int index) {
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
  throw ArgumentError("Invalid Quaternion index " + std::to_string(index));
}

float Quaternion::operator[](int index) const {
  // The non-const form only selects a component, so nothing is written through the cast, and the
  // caller gets a copy.
  return const_cast<Quaternion&>(*this)[index];
}

Vector3 Quaternion::eulerAngles() const {
  // Rows of the rotation matrix of R = Ry * Rx * Rz, in double so that read-back is stable.
  double n = std::sqrt(double(x) * x + double(y) * y + double(z) * z + double(w) * w);
  if (n == 0.0) return Vector3::zero;
  // Dividing by the length lets a quaternion that is not of unit length read back as the same
  // angles.
  double qx = x / n, qy = y / n, qz = z / n, qw = w / n;
  double m00 = 1.0 - 2.0 * (qy * qy + qz * qz);
  double m01 = 2.0 * (qx * qy - qw * qz);
  double m02 = 2.0 * (qx * qz + qw * qy);
  double m10 = 2.0 * (qx * qy + qw * qz);
  double m11 = 1.0 - 2.0 * (qx * qx + qz * qz);
  double m12 = 2.0 * (qy * qz - qw * qx);
  double m22 = 1.0 - 2.0 * (qx * qx + qy * qy);
  constexpr double kRad2Deg = 180.0 / 3.14159265358979323846;

  double sinX = -m12;
  // Rounding can push the sine slightly past 1, where asin would return NaN.
  if (sinX > 1.0) sinX = 1.0;
  if (sinX < -1.0) sinX = -1.0;
  double ex, ey, ez;
  // The limit is reached about 0.08 degrees short of straight up or down.
  if (std::fabs(sinX) < 0.999999) {
    ex = std::asin(sinX);
    ey = std::atan2(m02, m22);
    ez = std::atan2(m10, m11);
  } else {
    // Looking straight up or down: y and z turn about the same axis, so all of it goes to y.
    ex = sinX > 0 ? 3.14159265358979323846 / 2 : -3.14159265358979323846 / 2;
    ez = 0.0;
    // Here the matrix holds only y - z when x is 90, or y + z when x is -90. Angles (90, 30, 10)
    // therefore read back as (90, 20, 0), which is the same rotation.
    ey = sinX > 0 ? std::atan2(m01, m00) : std::atan2(-m01, m00);
  }
  return {Wrap360(ex * kRad2Deg), Wrap360(ey * kRad2Deg), Wrap360(ez * kRad2Deg)};
}

void Quaternion::ToAngleAxis(float& angle, Vector3& axis) const {
  Quaternion q = Normalize(*this);
  // Without the clamp, a w just over 1 would make both acos and the square root below return NaN.
  float qw = Mathf::Clamp(q.w, -1.0f, 1.0f);
  angle = 2.0f * std::acos(qw) * Mathf::Rad2Deg;
  float s = std::sqrt(1.0f - qw * qw);
  // With almost no sine left the axis cannot be recovered, so a fixed one stands in and the
  // division is avoided.
  if (s < 0.0001f) {
    axis = Vector3::right;
  } else {
    axis = Vector3(q.x / s, q.y / s, q.z / s);
  }
}

std::string Quaternion::ToString() const {
  return ToString(5);
}

std::string Quaternion::ToString(int decimals) const {
  return "(" + MathText::Fixed(x, decimals) + ", " + MathText::Fixed(y, decimals) + ", " +
         MathText::Fixed(z, decimals) + ", " + MathText::Fixed(w, decimals) + ")";
}

// A point is turned about z first, then x, then y, the order eulerAngles assumes when reading
// back. The factor pi / 360 converts degrees to half angles in radians.
Quaternion Quaternion::Euler(float ex, float ey, float ez) {
  double hx = ex * (3.14159265358979323846 / 360.0);
  double hy = ey * (3.14159265358979323846 / 360.0);
  double hz = ez * (3.14159265358979323846 / 360.0);
  double sx = std::sin(hx), cx = std::cos(hx);
  double sy = std::sin(hy), cy = std::cos(hy);
  double sz = std::sin(hz), cz = std::cos(hz);
  // qy * qx * qz written out.
  return {static_cast<float>(cy * sx * cz + sy * cx * sz), static_cast<float>(sy * cx * cz - cy * sx * sz),
          static_cast<float>(cy * cx * sz - sy * sx * cz), static_cast<float>(cy * cx * cz + sy * sx * sz)};
}

Quaternion Quaternion::AngleAxis(float angle, const Vector3& axis) {
  float mag = axis.magnitude();
  if (mag < Vector3::kEpsilon) return identity;
  Vector3 unit = axis / mag;
  // 90 degrees about y gives a half angle of 45 degrees and the result (0, 0.7071, 0, 0.7071).
  double half = angle * (3.14159265358979323846 / 360.0);
  float s = static_cast<float>(std::sin(half));
  return {unit.x * s, unit.y * s, unit.z * s, static_cast<float>(std::cos(half))};
}

Quaternion Quaternion::LookRotation(const Vector3& forward, const Vector3& upwards) {
  Vector3 f = forward.normalized();
  if (f == Vector3::zero) return identity;
  Vector3 right = Vector3::Cross(upwards, f);
  // The cross product vanishes when upwards is parallel to forward or zero. Roll is then
  // undefined, so the shortest turn is used.
  if (right.sqrMagnitude() < 1e-12f) return FromToRotation(Vector3::forward, f);
  right = right.normalized();
  // Recomputed so that the basis is orthonormal even if upwards leans towards forward; two
  // perpendicular unit vectors need no further normalizing.
  Vector3 up = Vector3::Cross(f, right);
  return FromBasis(right, up, f);
}

Quaternion Quaternion::FromToRotation(const Vector3& fromDirection, const Vector3& toDirection) {
  Vector3 from = fromDirection.normalized();
  Vector3 to = toDirection.normalized();
  if (from == Vector3::zero || to == Vector3::zero) return identity;
  float d = Vector3::Dot(from, to);
  if (d >= 1.0f - kEpsilon) return identity;
  if (d <= -1.0f + kEpsilon) {
    // Opposite: half a turn about any axis perpendicular to from.
    Vector3 axis = Vector3::Cross(Vector3::right, from);
    // Crossing with right gives nothing when from lies along the x axis, so up is used there.
    if (axis.sqrMagnitude() < 1e-6f) axis = Vector3::Cross(Vector3::up, from);
    axis = axis.normalized();
    return {axis.x, axis.y, axis.z, 0.0f};
  }
  Vector3 c = Vector3::Cross(from, to);
  // The cross product has length sin(a) and w is 1 + cos(a), which stand in the ratio sin(a/2) to
  // cos(a/2). Normalizing thus yields the half angle without trigonometry: for 90 degrees both are
  // 1 and become 0.7071.
  return Normalize(Quaternion(c.x, c.y, c.z, 1.0f + d));
}

float Quaternion::Angle(const Quaternion& a, const Quaternion& b) {
  float dot = Mathf::Min(std::fabs(Dot(a, b)), 1.0f);
  // Returns an exact 0 for nearly equal rotations, which RotateTowards tests for before dividing.
  return dot > 1.0f - kEpsilon ? 0.0f : std::acos(dot) * 2.0f * Mathf::Rad2Deg;
}

Quaternion Quaternion::Slerp(const Quaternion& a, const Quaternion& b, float t) {
  return SlerpUnclamped(a, b, Mathf::Clamp01(t));
}

Quaternion Quaternion::SlerpUnclamped(const Quaternion& a, const Quaternion& b, float t) {
  Quaternion end = b;
  float cosHalf = Dot(a, b);
  // A negative dot product means the long way round; negating one end keeps its rotation and
  // shortens the arc. t outside 0 to 1 continues along that arc.
  if (cosHalf < 0.0f) {
    end = Quaternion(-b.x, -b.y, -b.z, -b.w);
    cosHalf = -cosHalf;
  }
  float wa, wb;
  // This branch also avoids dividing by a sine close to zero.
  if (cosHalf > 0.9995f) {
    // Nearly the same rotation: the arc is a line.
    wa = 1.0f - t;
    wb = t;
  } else {
    float half = std::acos(Mathf::Min(cosHalf, 1.0f));
    float sinHalf = std::sin(half);
    wa = std::sin((1.0f - t) * half) / sinHalf;
    wb = std::sin(t * half) / sinHalf;
  }
  return Normalize(
      Quaternion(wa * a.x + wb * end.x, wa * a.y + wb * end.y, wa * a.z + wb * end.z, wa * a.w + wb * end.w));
}

Quaternion Quaternion::Lerp(const Quaternion& a, const Quaternion& b, float t) {
  return LerpUnclamped(a, b, Mathf::Clamp01(t));
}

// Blends along the straight chord and normalizes, so it follows the same path as SlerpUnclamped
// between the ends but not at constant angular speed.
Quaternion Quaternion::LerpUnclamped(const Quaternion& a, const Quaternion& b, float t) {
  float sign = Dot(a, b) < 0.0f ? -1.0f : 1.0f;
  float wa = 1.0f - t;
  float wb = t * sign;
  return Normalize(
      Quaternion(wa * a.x + wb * b.x, wa * a.y + wb * b.y, wa * a.z + wb * b.z, wa * a.w + wb * b.w));
}

Quaternion Quaternion::RotateTowards(const Quaternion& from, const Quaternion& to, float maxDegreesDelta) {
  float angle = Angle(from, to);
  if (angle == 0.0f) return to;
  // With 90 degrees to go and a limit of 30, t is 1/3. A negative limit gives a negative t and
  // turns away from the target.
  return SlerpUnclamped(from, to, Mathf::Min(1.0f, maxDegreesDelta / angle));
}

Quaternion Quaternion::Normalize(const Quaternion& q) {
  float mag = std::sqrt(Dot(q, q));
  // Epsilon is the smallest positive float, so this catches only a length of exactly zero,
  // including components so small that their squares underflow.
  if (mag < Mathf::Epsilon) return identity;
  return {q.x / mag, q.y / mag, q.z / mag, q.w / mag};
}

// Holds only for a unit quaternion, since the length is not divided out. For 90 degrees about y
// and the point (0, 0, 1), t is (1.414, 0, 0); adding (1, 0, 0) and (0, 0, -1) gives (1, 0, 0).
Vector3 operator*(const Quaternion& rotation, const Vector3& point) {
  // v' = v + w t + u x t with u the vector part and t = 2 (u x v).
  Vector3 u(rotation.x, rotation.y, rotation.z);
  Vector3 t = 2.0f * Vector3::Cross(u, point);
  return point + rotation.w * t + Vector3::Cross(u, t);
}

}  // namespace Engine
