/*
 * Measures and turns 2D directions, snaps and clamps per axis, places points on arcs, and picks
 * one collider from a physics query. The arc helpers form a chain: the random ones end in
 * PositionOnArc, which uses RotateBy, which uses Angle and AngleTo, so a changed sign convention
 * in AngleTo moves their points too. Both nearest queries share one ranking loop and differ in who
 * supplies the buffer. No state is kept here, but the random helpers advance the engine's
 * generator.
 */
#include "core/vector2_extension.h"

#include <limits>
#include <vector>

#include "platform/engine/game_object.h"
#include "platform/engine/random.h"
#include "platform/engine/transform.h"
#include "platform/math/mathf.h"
#include "platform/physics/collider_2d.h"
#include "platform/physics/physics.h"
#include "platform/render/renderer.h"

using Engine::Mathf;
using Engine::Vector2;

namespace {

constexpr float kDegToRad = 0.017453292f;

float SnapAxis(float value, float step) {
  // Dividing by a step near 0 would give infinity or NaN. The sign of a step cancels out: 10 / -4
  // = -2.5 rounds to -2, and -2 * -4 = 8.
  if (Mathf::Approximately(step, 0.0f)) return value;
  // Float all the way, halves to even, as the engine rounds.
  return Mathf::Round(value / step) * step;
}

// A template, so a vector and a caller's span both fit; count is separate because a span may be
// longer than its filled part. Ranking uses the transform's position, not the collider's edge.
template <class Colliders>
Engine::Transform* Nearest(const Vector2& center, const Colliders& colliders, int count) {
  Engine::Transform* best = nullptr;
  float bestDistance = std::numeric_limits<float>::max();
  for (int i = 0; i < count; ++i) {
    Engine::Collider2D* c = colliders[i];
    if (c == nullptr) continue;
    Engine::Vector3 p = c->transform()->position();
    float distance = Vector2::Distance(center, Vector2(p.x, p.y));
    if (distance < bestDistance) {
      bestDistance = distance;
      best = c->transform();
    }
  }
  return best;
}

}  // namespace

bool Vector2Extension::IsUniformScale(const Vector2& v) {
  return Mathf::Approximately(v.x, v.y);
}

Vector2 Vector2Extension::Lerp(const Vector2& source, const Vector2& target, float time) {
  float t = Mathf::Clamp01(time);
  return source + (target - source) * t;
}

Vector2 Vector2Extension::SnapBy(const Vector2& v, const Vector2& step) {
  return {SnapAxis(v.x, step.x), SnapAxis(v.y, step.y)};
}

float Vector2Extension::Angle(const Vector2& v) {
  return AngleTo(Vector2(1.0f, 0.0f), v);
}

float Vector2Extension::AngleTo(const Vector2& from, const Vector2& to) {
  float angle = Vector2::Angle(from, to);  // cosine clamped to [-1, 1]; 0 for a zero vector
  // Parallel vectors have a cross of 0 and would take the negative branch below, giving -0.
  if (angle == 0.0f) return 0.0f;
  float cross = from.x * to.y - from.y * to.x;
  // From (1, 1) to (-1, 1) the cross is 1 * 1 - 1 * -1 = 2, so the result is +90.
  return cross > 0.0f ? angle : -angle;
}

Vector2 Vector2Extension::RotateBy(const Vector2& v, float angle) {
  float length = v.magnitude();
  // (2, 0) turned by 90 has length 2 and direction 0 + 90, giving (0, 2). A zero vector has length
  // 0 and stays zero.
  float theta = (Angle(v) + angle) * kDegToRad;
  return Vector2(std::cos(theta), std::sin(theta)) * length;
}

Vector2 Vector2Extension::Clamp(const Vector2& v, const Engine::Rect& rect) {
  return Clamp(v, rect.min(), rect.max());
}

Vector2 Vector2Extension::Clamp(const Vector2& v, const Vector2& min, const Vector2& max) {
  return {Mathf::Clamp(v.x, min.x, max.x), Mathf::Clamp(v.y, min.y, max.y)};
}

Vector2 Vector2Extension::PositionOnArc(const Vector2& center, float radius, float angle) {
  return center + RotateBy(Vector2(radius, 0.0f), angle);
}

Vector2 Vector2Extension::RandomPositionOnArc(const Vector2& center, float radius, float startAngle,
                                              float endAngle) {
  return PositionOnArc(center, radius, Engine::Random::Range(startAngle, endAngle));
}

Vector2 Vector2Extension::RandomPositionInSector(const Vector2& center, float maxRadius, float minRadius,
                                                 float startAngle, float endAngle) {
  // Separate statements fix the order of the draws; as arguments of one call their order would be
  // unspecified.
  float radius = Engine::Random::Range(minRadius, maxRadius);
  float angle = Engine::Random::Range(startAngle, endAngle);
  return PositionOnArc(center, radius, angle);
}

Engine::Transform* Vector2Extension::GetNearest(const Vector2& center, float radius, int layerMask) {
  std::vector<Engine::Collider2D*> found = Engine::Physics2D::OverlapCircleAll(center, radius, layerMask);
  return Nearest(center, found, static_cast<int>(found.size()));
}

Engine::Transform* Vector2Extension::GetNearestNonAlloc(const Vector2& center, float radius,
                                                        std::span<Engine::Collider2D*> colliders,
                                                        int layerMask) {
  int count = Engine::Physics2D::OverlapCircleNonAlloc(center, radius, colliders, layerMask);
  if (count <= 0) return nullptr;
  return Nearest(center, colliders, count);
}

Engine::Transform* Vector2Extension::GetTopMostHitSprite(const Vector2& position, int layerMask) {
  Engine::Transform* best = nullptr;
  // Starting at the lowest int lets negative sorting orders win.
  int bestOrder = std::numeric_limits<int>::min();
  for (Engine::Collider2D* c : Engine::Physics2D::OverlapPointAll(position, layerMask)) {
    auto* sprite = c->GetComponent<Engine::SpriteRenderer>();
    if (sprite == nullptr) continue;
    if (sprite->sortingOrder > bestOrder) {
      bestOrder = sprite->sortingOrder;
      best = c->transform();
    }
  }
  return best;
}
