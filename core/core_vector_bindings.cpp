#include "core/core_vector_bindings.h"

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
using Engine::Vector2;
using Engine::Vector3;

void RegisterCoreVectorBindings(Engine::ScriptRegistry& registry) {
  registry.Class<Engine::Collider2D>("Engine.Collider2D")
      .Base<Engine::Component>()
      .Property("isTrigger", [](Engine::Collider2D* c) { return c->isTrigger; });
  registry.Class<Engine::Collider>("Engine.Collider")
      .Base<Engine::Component>()
      .Property("isTrigger", [](Engine::Collider* c) { return c->isTrigger; });

  using V2 = Vector2Extension;
  registry.Class<Vector2Extension>("Vector2Extension")
      .StaticMethod("ToV3", &V2::ToV3, ScriptNames{"v"})
      .StaticMethod("XZV3", &V2::XZV3, ScriptNames{"v"})
      .StaticMethod("NewX", &V2::NewX, ScriptNames{"v", "x"})
      .StaticMethod("NewY", &V2::NewY, ScriptNames{"v", "y"})
      .StaticMethod("OffsetX", &V2::OffsetX, ScriptNames{"v", "x"})
      .StaticMethod("OffsetY", &V2::OffsetY, ScriptNames{"v", "y"})
      .StaticMethod("ScaleX", &V2::ScaleX, ScriptNames{"v", "x"})
      .StaticMethod("ScaleY", &V2::ScaleY, ScriptNames{"v", "y"})
      .StaticMethod("GetScaled", &V2::GetScaled, ScriptNames{"v", "u"})
      .StaticMethod("Multiple", &V2::Multiple, ScriptNames{"v", "u"})
      .StaticMethod("Divide", &V2::Divide, ScriptNames{"v", "u"})
      .StaticMethod("IsUniformScale", &V2::IsUniformScale, ScriptNames{"v"})
      .StaticMethod("Lerp", &V2::Lerp, ScriptNames{"source", "target", "time"})
      .StaticMethod("SnapBy", &V2::SnapBy, ScriptNames{"v", "u"})
      .StaticMethod("Angle", &V2::Angle, ScriptNames{"v"})
      .StaticMethod("AngleTo", &V2::AngleTo, ScriptNames{"from", "to"})
      .StaticMethod("RotateBy", &V2::RotateBy, ScriptNames{"v", "angle"})
      .StaticMethod(
          "Clamp", [](Vector2 v, Engine::Rect rect) { return V2::Clamp(v, rect); }, ScriptNames{"v", "rect"})
      .StaticMethod(
          "Clamp", [](Vector2 v, Vector2 min, Vector2 max) { return V2::Clamp(v, min, max); },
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
          [](Vector2 center, float radius, std::vector<Engine::Collider2D*> colliders, int layerMask) {
            return V2::GetNearestNonAlloc(center, radius, colliders, layerMask);
          },
          ScriptNames{"center", "radius", "colliders", "layerMask"})
      .StaticMethod("GetTopMostHitSprite", &V2::GetTopMostHitSprite, ScriptNames{"position", "layerMask"});

  using V3 = Vector3Extension;
  registry.Class<Vector3Extension>("Vector3Extension")
      .StaticMethod("ToV2", &V3::ToV2, ScriptNames{"v"})
      .StaticMethod("XZV2", &V3::XZV2, ScriptNames{"v"})
      .StaticMethod("NewX", &V3::NewX, ScriptNames{"v", "x"})
      .StaticMethod("NewY", &V3::NewY, ScriptNames{"v", "y"})
      .StaticMethod("NewZ", &V3::NewZ, ScriptNames{"v", "z"})
      .StaticMethod("NewXY", &V3::NewXY, ScriptNames{"v", "x", "y"})
      .StaticMethod("NewXZ", &V3::NewXZ, ScriptNames{"v", "x", "z"})
      .StaticMethod("NewYZ", &V3::NewYZ, ScriptNames{"v", "y", "z"})
      .StaticMethod("OffsetX", &V3::OffsetX, ScriptNames{"v", "x"})
      .StaticMethod("OffsetY", &V3::OffsetY, ScriptNames{"v", "y"})
      .StaticMethod("OffsetZ", &V3::OffsetZ, ScriptNames{"v", "z"})
      .StaticMethod("OffsetXY", &V3::OffsetXY, ScriptNames{"v", "x", "y"})
      .StaticMethod("OffsetXZ", &V3::OffsetXZ, ScriptNames{"v", "x", "z"})
      .StaticMethod("OffsetYZ", &V3::OffsetYZ, ScriptNames{"v", "y", "z"})
      .StaticMethod("ScaleX", &V3::ScaleX, ScriptNames{"v", "x"})
      .StaticMethod("ScaleY", &V3::ScaleY, ScriptNames{"v", "y"})
      .StaticMethod("ScaleZ", &V3::ScaleZ, ScriptNames{"v", "z"})
      .StaticMethod("ScaleXY", &V3::ScaleXY, ScriptNames{"v", "x", "y"})
      .StaticMethod("ScaleXZ", &V3::ScaleXZ, ScriptNames{"v", "x", "z"})
      .StaticMethod("ScaleYZ", &V3::ScaleYZ, ScriptNames{"v", "y", "z"})
      .StaticMethod("GetScaled", &V3::GetScaled, ScriptNames{"v", "u"})
      .StaticMethod("Multiple", &V3::Multiple, ScriptNames{"v", "u"})
      .StaticMethod("Divide", &V3::Divide, ScriptNames{"v", "u"})
      .StaticMethod("IsUniformScale", &V3::IsUniformScale, ScriptNames{"v"})
      .StaticMethod("Lerp", &V3::Lerp, ScriptNames{"source", "target", "time"})
      .StaticMethod("SnapBy", &V3::SnapBy, ScriptNames{"v", "u"})
      .StaticMethod("AngleOnXZ", &V3::AngleOnXZ, ScriptNames{"v"})
      .StaticMethod("AngleTo", &V3::AngleTo, ScriptNames{"from", "to", "axis"})
      .StaticMethod("RotateBy", &V3::RotateBy, ScriptNames{"v", "angle", "axis"})
      .StaticMethod(
          "Clamp", [](Vector3 v, Engine::Bounds bounds) { return V3::Clamp(v, bounds); },
          ScriptNames{"v", "bounds"})
      .StaticMethod(
          "Clamp", [](Vector3 v, Vector3 min, Vector3 max) { return V3::Clamp(v, min, max); },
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
          [](Vector3 center, float radius, std::vector<Engine::Collider*> colliders, int layerMask) {
            return V3::GetNearestNonAlloc(center, radius, colliders, layerMask);
          },
          ScriptNames{"center", "radius", "colliders", "layerMask"});
}
