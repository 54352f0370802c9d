// Engine::RectTransform: the layout rectangle of an interface element. It is a companion of the
// object's Transform: the Transform keeps the position, rotation and scale, and the rectangle
// adds anchors, a pivot and a size delta. The anchored position is read from and written to the
// Transform's local position, so the two never disagree. Anchors are fractions of the parent's
// rectangle (a parent without a RectTransform counts as a zero rectangle at its origin); the
// pivot is a fraction of this rectangle's own size and lies at the Transform's position.
#pragma once

#include <array>
#include <vector>

#include "platform/engine/component.h"
#include "platform/math/rect.h"
#include "platform/math/vector2.h"
#include "platform/math/vector3.h"

namespace Engine {

class RectTransform final : public Component {
 public:
  RectTransform() = default;

  // The RectTransform of an object or of a transform's object; nullptr when it has none.
  static RectTransform* Of(const GameObject* object);
  static RectTransform* Of(const Transform* transform);
  // The parent's RectTransform, or nullptr.
  RectTransform* parentRect() const;

  Vector2 anchorMin() const { return anchorMin_; }
  Vector2 anchorMax() const { return anchorMax_; }
  Vector2 pivot() const { return pivot_; }
  Vector2 sizeDelta() const { return sizeDelta_; }
  // The pivot's offset from the anchor reference point (the anchors' rectangle, at the pivot's
  // fractions), in the parent's space: the x and y of the local position minus that point.
  Vector2 anchoredPosition() const;
  // The lower-left and upper-right corners' offsets from the lower-left and upper-right anchors.
  Vector2 offsetMin() const;
  Vector2 offsetMax() const;

  // Every setter keeps the anchored positions of this element and of its descendants, so a
  // parent's change moves and stretches its children by their anchors.
  void SetAnchorMin(const Vector2& value);
  void SetAnchorMax(const Vector2& value);
  void SetPivot(const Vector2& value);
  void SetSizeDelta(const Vector2& value);
  // Writes the x and y of the Transform's local position; z stays.
  void SetAnchoredPosition(const Vector2& value);
  void SetOffsetMin(const Vector2& value);
  void SetOffsetMax(const Vector2& value);

  // The rectangle in local space, relative to the pivot: (−pivot × size, size).
  Rect rect() const;
  // Bottom-left, top-left, top-right, bottom-right, in local and in world space.
  std::array<Vector3, 4> GetLocalCorners() const;
  std::array<Vector3, 4> GetWorldCorners() const;

  // Field table of "Engine.RectTransform" (anchorMin, anchorMax, pivot, sizeDelta,
  // anchoredPosition, offsetMin, offsetMax).
  static void RegisterFields(class ComponentRegistry& registry);

 private:
  struct Saved {
    RectTransform* rect;
    Vector2 anchoredPosition;
  };
  // The parent's rectangle in the parent's local space.
  Rect ParentRect() const;
  Vector2 AnchorReference() const;
  void Capture(std::vector<Saved>& saved);
  static void Restore(const std::vector<Saved>& saved);
  // Sets the field to value, keeping the anchored positions of this element and its descendants.
  void Keeping(Vector2 RectTransform::*field, const Vector2& value);

  Vector2 anchorMin_{0.5f, 0.5f};
  Vector2 anchorMax_{0.5f, 0.5f};
  Vector2 pivot_{0.5f, 0.5f};
  Vector2 sizeDelta_{100.0f, 100.0f};
};

}  // namespace Engine
