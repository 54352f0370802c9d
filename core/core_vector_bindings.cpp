/*
 * Publishes the 2D and 3D vector helpers to scripts, along with the two collider types that the
 * nearest-collider searches work on. Most helpers are bound directly by function pointer, with a
 * list of argument names and sometimes trailing defaults. The two searches that fill a caller's
 * buffer can't be bound that way, because a script array is not a native span. They go through
 * WithBuffer, which copies the array into a native vector, runs the search on it and stores the
 * outcome in the script's array again.
 */
#include "core/core_vector_bindings.h"

#include <span>
#include <vector>

#include "core/vector2_extension.h"
#include "core/vector3_extension.h"
#include "platform/engine/component.h"
#include "platform/engine/transform.h"
#include "platform/physics/collider.h"
#include "platform/physics/collider_2d.h"
#include "platform/script/script_registry.h"

using Engine::Defaults;
using Engine::ScriptNames;
using Engine::ScriptValue;

namespace {

// The caller's collider buffer: its length bounds the query, and the colliders found are
// written back into it, as the buffer forms promise.
template <class C, class F>
auto WithBuffer(const ScriptValue& buffer, F query) {
  // The context is needed twice: its absence shows that no usable script value was passed, and the
  // write-back below works on its value stack.
  duk_context* ctx = buffer.Context();
  if (ctx == nullptr) throw Engine::ArgumentError("a collider buffer is needed");
  // A native copy with one element per array slot. Its size is the capacity of the query: a script
  // array of length 4 gives room for 4 colliders, and an empty one gives an empty span, for which
  // the loop below writes nothing.
  std::vector<C*> colliders = buffer.As<std::vector<C*>>();
  // The query sees a span, so it can replace elements but not lengthen the buffer. It runs before
  // anything is pushed, so an exception from it leaves the value stack as it was and the script's
  // array unwritten.
  auto result = query(std::span<C*>(colliders));
  // Puts the script's array on top of the stack, where it stays as the target for the whole loop.
  buffer.Push(ctx);
  // Every slot is written, not just those the query filled. If it finds 2 colliders for a buffer
  // of 4, slots 2 and 3 get whatever the native copy holds there after the query. Each round
  // pushes one value, which puts the array at index -2; duk_put_prop_index stores the value and
  // pops it, so the array is on top again for the next round.
  for (size_t i = 0; i < colliders.size(); ++i) {
    Engine::ScriptTraits<C*>::Push(ctx, colliders[i]);
    duk_put_prop_index(ctx, -2, static_cast<duk_uarridx_t>(i));
  }
  // Removes the array pushed before the loop, which brings the stack back to its height on entry.
  duk_pop(ctx);
  return result;
}

}  // namespace

// The argument name lists declared in this function must match the parameter order of the
// functions they are paired with.
void RegisterCoreVectorBindings(Engine::ScriptRegistry& r) {
  using Engine::Vector2;
  using Engine::Vector3;
  // The collider types derive from Component in script as they do natively, and only the listed
  // fields are exposed on them; offset exists on the 2D type alone.
  r.Class<Engine::Collider>("Engine.Collider")
      .Base<Engine::Component>()
      .Field("isTrigger", &Engine::Collider::isTrigger);
  r.Class<Engine::Collider2D>("Engine.Collider2D")
      .Base<Engine::Component>()
      .Field("isTrigger", &Engine::Collider2D::isTrigger)
      .Field("offset", &Engine::Collider2D::offset);

  using V2 = Vector2Extension;
  // Name lists used by several entries are declared once; these four serve both the 2D and the 3D
  // class, so renaming an argument here changes it in both.
  const ScriptNames v{"v"};
  const ScriptNames vx{"v", "x"};
  const ScriptNames vy{"v", "y"};
  const ScriptNames vu{"v", "u"};
  // Clamp is overloaded, so a cast has to pick the function whose address is taken; the two forms
  // share one script name and differ in argument count, 2 against 3. Defaults line up with the
  // last names: for RandomPositionInSector the values 0, 0 and 360 go to minRadius, startAngle and
  // endAngle, so a call with just center and maxRadius covers the full disc.
  r.Class<V2>("Vector2Extension")
      .StaticMethod("ToV3", &V2::ToV3, v)
      .StaticMethod("XZV3", &V2::XZV3, v)
      .StaticMethod("NewX", &V2::NewX, vx)
      .StaticMethod("NewY", &V2::NewY, vy)
      .StaticMethod("OffsetX", &V2::OffsetX, vx)
      .StaticMethod("OffsetY", &V2::OffsetY, vy)
      .StaticMethod("ScaleX", &V2::ScaleX, vx)
      .StaticMethod("ScaleY", &V2::ScaleY, vy)
      .StaticMethod("GetScaled", &V2::GetScaled, vu)
      .StaticMethod("Multiple", &V2::Multiple, vu)
      .StaticMethod("Divide", &V2::Divide, vu)
      .StaticMethod("IsUniformScale", &V2::IsUniformScale, v)
      .StaticMethod("Lerp", &V2::Lerp, ScriptNames{"source", "target", "time"})
      .StaticMethod("SnapBy", &V2::SnapBy, vu)
      .StaticMethod("Angle", &V2::Angle, v)
      .StaticMethod("AngleTo", &V2::AngleTo, ScriptNames{"from", "to"})
      .StaticMethod("RotateBy", &V2::RotateBy, ScriptNames{"v", "angle"})
      .StaticMethod("Clamp", static_cast<Vector2 (*)(const Vector2&, const Engine::Rect&)>(&V2::Clamp),
                    ScriptNames{"v", "rect"})
      .StaticMethod("Clamp",
                    static_cast<Vector2 (*)(const Vector2&, const Vector2&, const Vector2&)>(&V2::Clamp),
                    ScriptNames{"v", "min", "max"})
      .StaticMethod("PositionOnArc", &V2::PositionOnArc, ScriptNames{"center", "radius", "angle"})
      .StaticMethod("RandomPositionOnArc", &V2::RandomPositionOnArc,
                    ScriptNames{"center", "radius", "startAngle", "endAngle"}, Defaults(0.0f, 360.0f))
      .StaticMethod("RandomPositionInSector", &V2::RandomPositionInSector,
                    ScriptNames{"center", "maxRadius", "minRadius", "startAngle", "endAngle"},
                    Defaults(0.0f, 0.0f, 360.0f))
      .StaticMethod("GetNearest", &V2::GetNearest, ScriptNames{"center", "radius", "layerMask"})
      .StaticMethod(
          "GetNearestNonAlloc",
          [](Vector2 center, float radius, ScriptValue colliders, int layerMask) {
            // The buffer arrives as a raw ScriptValue because the script's own array has to be
            // written to. The lambda may capture by reference, since WithBuffer runs it before
            // returning. The result of the search is passed back to the script unchanged.
            return WithBuffer<Engine::Collider2D>(colliders, [&](std::span<Engine::Collider2D*> buffer) {
              return V2::GetNearestNonAlloc(center, radius, buffer, layerMask);
            });
          },
          ScriptNames{"center", "radius", "colliders", "layerMask"})
      .StaticMethod("GetTopMostHitSprite", &V2::GetTopMostHitSprite, ScriptNames{"position", "layerMask"});

  using V3 = Vector3Extension;
  const ScriptNames vz{"v", "z"};
  // Follows the 2D class, with extra forms for the z axis and for pairs of axes. Rotation and
  // AngleTo take an axis argument that their 2D counterparts lack, and the arc and sector helpers
  // carry an XZ suffix but keep the same defaults: a start of 0 and an end of 360.
  r.Class<V3>("Vector3Extension")
      .StaticMethod("ToV2", &V3::ToV2, v)
      .StaticMethod("XZV2", &V3::XZV2, v)
      .StaticMethod("NewX", &V3::NewX, vx)
      .StaticMethod("NewY", &V3::NewY, vy)
      .StaticMethod("NewZ", &V3::NewZ, vz)
      .StaticMethod("NewXY", &V3::NewXY, ScriptNames{"v", "x", "y"})
      .StaticMethod("NewXZ", &V3::NewXZ, ScriptNames{"v", "x", "z"})
      .StaticMethod("NewYZ", &V3::NewYZ, ScriptNames{"v", "y", "z"})
      .StaticMethod("OffsetX", &V3::OffsetX, vx)
      .StaticMethod("OffsetY", &V3::OffsetY, vy)
      .StaticMethod("OffsetZ", &V3::OffsetZ, vz)
      .StaticMethod("OffsetXY", &V3::OffsetXY, ScriptNames{"v", "x", "y"})
      .StaticMethod("OffsetXZ", &V3::OffsetXZ, ScriptNames{"v", "x", "z"})
      .StaticMethod("OffsetYZ", &V3::OffsetYZ, ScriptNames{"v", "y", "z"})
      .StaticMethod("ScaleX", &V3::ScaleX, vx)
      .StaticMethod("ScaleY", &V3::ScaleY, vy)
      .StaticMethod("ScaleZ", &V3::ScaleZ, vz)
      .StaticMethod("ScaleXY", &V3::ScaleXY, ScriptNames{"v", "x", "y"})
      .StaticMethod("ScaleXZ", &V3::ScaleXZ, ScriptNames{"v", "x", "z"})
      .StaticMethod("ScaleYZ", &V3::ScaleYZ, ScriptNames{"v", "y", "z"})
      .StaticMethod("GetScaled", &V3::GetScaled, vu)
      .StaticMethod("Multiple", &V3::Multiple, vu)
      .StaticMethod("Divide", &V3::Divide, vu)
      .StaticMethod("IsUniformScale", &V3::IsUniformScale, v)
      .StaticMethod("Lerp", &V3::Lerp, ScriptNames{"source", "target", "time"})
      .StaticMethod("SnapBy", &V3::SnapBy, vu)
      .StaticMethod("AngleOnXZ", &V3::AngleOnXZ, v)
      .StaticMethod("AngleTo", &V3::AngleTo, ScriptNames{"from", "to", "axis"})
      .StaticMethod("RotateBy", &V3::RotateBy, ScriptNames{"v", "angle", "axis"})
      .StaticMethod("Clamp", static_cast<Vector3 (*)(const Vector3&, const Engine::Bounds&)>(&V3::Clamp),
                    ScriptNames{"v", "bounds"})
      .StaticMethod("Clamp",
                    static_cast<Vector3 (*)(const Vector3&, const Vector3&, const Vector3&)>(&V3::Clamp),
                    ScriptNames{"v", "min", "max"})
      .StaticMethod("RandomPositionOnSphere", &V3::RandomPositionOnSphere, ScriptNames{"center", "radius"})
      .StaticMethod("RandomPositionInSphere", &V3::RandomPositionInSphere,
                    ScriptNames{"center", "maxRadius", "minRadius"}, Defaults(0.0f))
      .StaticMethod("PositionOnArcXZ", &V3::PositionOnArcXZ, ScriptNames{"center", "radius", "angle"})
      .StaticMethod("RandomPositionOnArcXZ", &V3::RandomPositionOnArcXZ,
                    ScriptNames{"center", "radius", "startAngle", "endAngle"}, Defaults(0.0f, 360.0f))
      .StaticMethod("RandomPositionInSectorXZ", &V3::RandomPositionInSectorXZ,
                    ScriptNames{"center", "maxRadius", "minRadius", "startAngle", "endAngle"},
                    Defaults(0.0f, 0.0f, 360.0f))
      .StaticMethod("GetNearest", &V3::GetNearest, ScriptNames{"center", "radius", "layerMask"})
      .StaticMethod(
          "GetNearestNonAlloc",
          [](Vector3 center, float radius, ScriptValue colliders, int layerMask) {
            // The element type must be named, as it can't be deduced from the script value; here
            // it is the 3D Collider, where the 2D form names Collider2D.
            return WithBuffer<Engine::Collider>(colliders, [&](std::span<Engine::Collider*> buffer) {
              return V3::GetNearestNonAlloc(center, radius, buffer, layerMask);
            });
          },
          ScriptNames{"center", "radius", "colliders", "layerMask"});
}
