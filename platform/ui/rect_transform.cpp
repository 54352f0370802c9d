/*
 * Computes an element's rectangle and anchored position on demand from four stored vectors, the
 * Transform's local position and the parent's rectangle. Reads climb the chain of parent
 * rectangles through ParentRect and rect. Writes to anchors, pivot or size go through Keeping,
 * which saves the anchored positions of the whole subtree, changes the field and writes the
 * positions back. The offsets are not stored: their setters turn an edge move into a new size and
 * position.
 */
#include "platform/ui/rect_transform.h"

#include "platform/engine/component_registry.h"
#include "platform/engine/game_object.h"
#include "platform/engine/transform.h"

namespace Engine {

RectTransform* RectTransform::Of(const GameObject* object) {
  return object ? object->GetComponent<RectTransform>() : nullptr;
}

RectTransform* RectTransform::Of(const Transform* transform) {
  return transform ? Of(transform->gameObject()) : nullptr;
}

// An object at the root has no parent transform, and Of passes that null on as nullptr.
RectTransform* RectTransform::parentRect() const {
  return Of(transform()->parent());
}

Rect RectTransform::ParentRect() const {
  const RectTransform* parent = parentRect();
  return parent ? parent->rect() : Rect();
}

// Interpolates between the two anchor points by the pivot. In a 400 wide parent whose left edge is
// at 0, anchors 0 and 1 with pivot 0.25 give x = 100; when both anchors coincide the pivot has no
// effect.
Vector2 RectTransform::AnchorReference() const {
  Rect p = ParentRect();
  Vector2 lo{p.x + anchorMin_.x * p.width, p.y + anchorMin_.y * p.height};
  Vector2 hi{p.x + anchorMax_.x * p.width, p.y + anchorMax_.y * p.height};
  return {lo.x + (hi.x - lo.x) * pivot_.x, lo.y + (hi.y - lo.y) * pivot_.y};
}

// Derived on each call, so a move made directly on the Transform shows up here at once.
Vector2 RectTransform::anchoredPosition() const {
  Vector3 local = transform()->localPosition();
  Vector2 reference = AnchorReference();
  return {local.x - reference.x, local.y - reference.y};
}

void RectTransform::SetAnchoredPosition(const Vector2& value) {
  Vector2 reference = AnchorReference();
  Vector3 local = transform()->localPosition();
  transform()->SetLocalPosition({reference.x + value.x, reference.y + value.y, local.z});
}

Vector2 RectTransform::offsetMin() const {
  return anchoredPosition() - Vector2::Scale(sizeDelta_, pivot_);
}

Vector2 RectTransform::offsetMax() const {
  return anchoredPosition() + Vector2::Scale(sizeDelta_, Vector2::one - pivot_);
}

// The anchors' span of the parent plus the size delta: a full-width span of 400 with a delta of
// −20 gives 380, and pivot 0.25 puts the left edge at −95. Nothing here depends on positions, so
// moving an element leaves the rectangles below it unchanged.
Rect RectTransform::rect() const {
  Rect p = ParentRect();
  Vector2 size{(anchorMax_.x - anchorMin_.x) * p.width + sizeDelta_.x,
               (anchorMax_.y - anchorMin_.y) * p.height + sizeDelta_.y};
  return {-pivot_.x * size.x, -pivot_.y * size.y, size.x, size.y};
}

std::array<Vector3, 4> RectTransform::GetLocalCorners() const {
  Rect r = rect();
  return {Vector3(r.xMin(), r.yMin(), 0.0f), Vector3(r.xMin(), r.yMax(), 0.0f),
          Vector3(r.xMax(), r.yMax(), 0.0f), Vector3(r.xMax(), r.yMin(), 0.0f)};
}

std::array<Vector3, 4> RectTransform::GetWorldCorners() const {
  std::array<Vector3, 4> corners = GetLocalCorners();
  const Transform* t = transform();
  for (Vector3& c : corners) c = t->TransformPoint(c);
  return corners;
}

// Goes depth first, this element before its children. A child without a RectTransform ends its
// branch: rectangles below it measure from a zero parent rectangle, so a change up here cannot
// shift their reference point.
void RectTransform::Capture(std::vector<Saved>& saved) {
  saved.push_back({this, anchoredPosition()});
  for (Transform* child : transform()->children()) {
    if (RectTransform* r = Of(child)) r->Capture(saved);
  }
}

void RectTransform::Restore(const std::vector<Saved>& saved) {
  // Parents come before their children, so each child is placed in its parent's new rectangle.
  for (const Saved& s : saved) s.rect->SetAnchoredPosition(s.anchoredPosition);
}

void RectTransform::Keeping(Vector2 RectTransform::*field, const Vector2& value) {
  // A layout pass writes the same anchors and sizes again and again: nothing moves then.
  if ((this->*field).x == value.x && (this->*field).y == value.y) return;
  // One list per thread, reused: layout passes call setters for every child, and a fresh list
  // each time would allocate for each of them. Setters never nest (Restore only writes
  // positions), so the list is free whenever a setter starts.
  thread_local std::vector<Saved> saved;
  saved.clear();
  // Must run before the field is written, since the anchored position is measured against the
  // current reference point. For a child at x 390 on the right edge of a parent growing from 400
  // to 600, reading afterwards would give −210 instead of −10.
  Capture(saved);
  this->*field = value;
  Restore(saved);
}

void RectTransform::SetAnchorMin(const Vector2& value) {
  Keeping(&RectTransform::anchorMin_, value);
}

void RectTransform::SetAnchorMax(const Vector2& value) {
  Keeping(&RectTransform::anchorMax_, value);
}

// The anchored position stays, so with coinciding anchors the Transform does not move and the
// rectangle shifts around it instead.
void RectTransform::SetPivot(const Vector2& value) {
  Keeping(&RectTransform::pivot_, value);
}

// Growth is split by the pivot: 20 more width at pivot 0.5 adds 10 on either side, at pivot 0 all
// of it goes to the right.
void RectTransform::SetSizeDelta(const Vector2& value) {
  Keeping(&RectTransform::sizeDelta_, value);
}

// Moves the lower-left corner and holds the upper-right one. With pivot 0.5, width 100 and
// position 0, changing x from −50 to −70 gives an offset of −20, width 120 and position −10, so
// the right edge is still at 50.
void RectTransform::SetOffsetMin(const Vector2& value) {
  Vector2 offset = value - offsetMin();
  Vector2 position = anchoredPosition() + Vector2::Scale(offset, Vector2::one - pivot_);
  Keeping(&RectTransform::sizeDelta_, sizeDelta_ - offset);
  SetAnchoredPosition(position);
}

// The mirror case: the size grows by the offset and the position follows by the pivot's fraction
// of it, which leaves the lower-left corner in place.
void RectTransform::SetOffsetMax(const Vector2& value) {
  Vector2 offset = value - offsetMax();
  Vector2 position = anchoredPosition() + Vector2::Scale(offset, pivot_);
  Keeping(&RectTransform::sizeDelta_, sizeDelta_ + offset);
  SetAnchoredPosition(position);
}

// Properties go through the setters, so an anchored position loaded first survives anchors, pivot
// and size loaded later. The offsets have no storage of their own and are resolved with the pivot
// and size in force when they are written.
void RectTransform::RegisterFields(ComponentRegistry& registry) {
  using R = RectTransform;
  registry.Register<RectTransform>("Engine.RectTransform")
      .Property<Vector2>(
          "anchorMin", [](const R& r) { return r.anchorMin(); },
          [](R& r, const Vector2& v) { r.SetAnchorMin(v); })
      .Property<Vector2>(
          "anchorMax", [](const R& r) { return r.anchorMax(); },
          [](R& r, const Vector2& v) { r.SetAnchorMax(v); })
      .Property<Vector2>(
          "pivot", [](const R& r) { return r.pivot(); }, [](R& r, const Vector2& v) { r.SetPivot(v); })
      .Property<Vector2>(
          "sizeDelta", [](const R& r) { return r.sizeDelta(); },
          [](R& r, const Vector2& v) { r.SetSizeDelta(v); })
      .Property<Vector2>(
          "anchoredPosition", [](const R& r) { return r.anchoredPosition(); },
          [](R& r, const Vector2& v) { r.SetAnchoredPosition(v); })
      .Property<Vector2>(
          "offsetMin", [](const R& r) { return r.offsetMin(); },
          [](R& r, const Vector2& v) { r.SetOffsetMin(v); })
      .Property<Vector2>(
          "offsetMax", [](const R& r) { return r.offsetMax(); },
          [](R& r, const Vector2& v) { r.SetOffsetMax(v); });
}

}  // namespace Engine
