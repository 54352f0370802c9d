/*
 * Arranges a group's children in a row or a column. LateUpdate compares a hash of the layout's
 * inputs with the stored one and calls Rebuild when they differ. Rebuild gathers the children into
 * children_, adds up their minimum, preferred and flexible sizes for both axes, then sizes and
 * places them from those totals, so each step needs the one before it. Axis 0 is horizontal and
 * axis 1 vertical throughout, and vertical_ decides which of them the children are stacked along.
 */
#include "platform/ui/layout_group.h"

#include <algorithm>
#include <cstring>

#include "platform/engine/game_object.h"
#include "platform/engine/transform.h"
#include "platform/math/mathf.h"

namespace Engine {

namespace {

float Axis(const Vector2& v, int axis) {
  return axis == 0 ? v.x : v.y;
}
float Axis(const Vector3& v, int axis) {
  return axis == 0 ? v.x : v.y;
}
void SetAxis(Vector2& v, int axis, float value) {
  (axis == 0 ? v.x : v.y) = value;
}

// Mixes in the raw bytes of each value, so the order of Add calls counts and 0.0f differs from
// -0.0f. T must be trivially copyable.
struct Hasher {
  uint64_t h = 1469598103934665603ull;
  template <class T>
  void Add(const T& value) {
    unsigned char bytes[sizeof(T)];
    std::memcpy(bytes, &value, sizeof(T));
    for (unsigned char b : bytes) {
      h ^= b;
      h *= 1099511628211ull;
    }
  }
};

}  // namespace

void HorizontalOrVerticalLayoutGroup::CollectChildren() {
  children_.clear();
  Transform* t = transform();
  // Sibling order becomes layout order.
  for (int i = 0, n = t->childCount(); i < n; ++i) {
    Transform* child = t->GetChild(i);
    GameObject* go = child->gameObject();
    if (!go->activeInHierarchy()) continue;
    RectTransform* rect = RectTransform::Of(go);
    if (!rect) continue;
    // A disabled LayoutElement can't take its child out of the layout.
    if (LayoutElement* le = go->GetComponent<LayoutElement>(); le && le->enabled() && le->ignoreLayout)
      continue;
    children_.push_back(rect);
  }
}

void HorizontalOrVerticalLayoutGroup::ChildSizes(RectTransform* child, int axis, bool controlSize,
                                                 bool forceExpand, float& min, float& preferred,
                                                 float& flexible) const {
  // Without size control the child's own sizeDelta is both minimum and preferred, and any
  // LayoutElement is disregarded.
  if (!controlSize) {
    min = Axis(child->sizeDelta(), axis);
    preferred = min;
    flexible = 0.0f;
  } else if (LayoutElement* le = child->GetComponent<LayoutElement>(); le && le->enabled()) {
    float m = axis == 0 ? le->minWidth : le->minHeight;
    float p = axis == 0 ? le->preferredWidth : le->preferredHeight;
    float f = axis == 0 ? le->flexibleWidth : le->flexibleHeight;
    // Negative values count as unset and become 0, and preferred never falls below min: minimum 20
    // with preferred -1 gives 20 for both.
    min = m >= 0.0f ? m : 0.0f;
    preferred = std::max(min, p >= 0.0f ? p : 0.0f);
    flexible = f >= 0.0f ? f : 0.0f;
  } else {
    // Nothing reports sizes headless: a child keeps what it has.
    min = Axis(child->rect().size(), axis);
    preferred = min;
    flexible = 0.0f;
  }
  // Applies to uncontrolled children too: their cell grows while they keep their size.
  if (forceExpand) flexible = std::max(flexible, 1.0f);
}

float HorizontalOrVerticalLayoutGroup::AlignmentOnAxis(int axis) const {
  int anchor = static_cast<int>(childAlignment);
  // Relies on the alignments being numbered row by row from the top left: 5 gives 5 % 3 = 2, so
  // 1.0 across, and 5 / 3 = 1, so 0.5 down.
  return axis == 0 ? static_cast<float>(anchor % 3) * 0.5f : static_cast<float>(anchor / 3) * 0.5f;
}

float HorizontalOrVerticalLayoutGroup::StartOffset(int axis, float requiredSpaceWithoutPadding) const {
  float required =
      requiredSpaceWithoutPadding + static_cast<float>(axis == 0 ? padding.horizontal() : padding.vertical());
  RectTransform* self = RectTransform::Of(gameObject());
  float available = self ? Axis(self->rect().size(), axis) : 0.0f;
  // Negative when the content doesn't fit, which moves centred or end-aligned content back past
  // the padding. With size 100, padding 10 on both sides, content 40 and alignment 0.5, surplus is
  // 40 and the start is 10 + 20 = 30.
  float surplus = available - required;
  return static_cast<float>(axis == 0 ? padding.left : padding.top) + surplus * AlignmentOnAxis(axis);
}

void HorizontalOrVerticalLayoutGroup::CalcAlongAxis(int axis) {
  const float combinedPadding = static_cast<float>(axis == 0 ? padding.horizontal() : padding.vertical());
  const bool controlSize = axis == 0 ? childControlWidth : childControlHeight;
  const bool useScale = axis == 0 ? childScaleWidth : childScaleHeight;
  const bool forceExpand = axis == 0 ? childForceExpandWidth : childForceExpandHeight;
  float totalMin = combinedPadding;
  float totalPreferred = combinedPadding;
  float totalFlexible = 0.0f;
  // True when this axis runs across the stacking direction: axis 0 of a vertical group or axis 1
  // of a horizontal one.
  const bool alongOtherAxis = vertical_ ^ (axis == 1);
  for (RectTransform* child : children_) {
    float min, preferred, flexible;
    ChildSizes(child, axis, controlSize, forceExpand, min, preferred, flexible);
    if (useScale) {
      float scale = Axis(child->transform()->localScale(), axis);
      min *= scale;
      preferred *= scale;
      flexible *= scale;
    }
    // Across the stack the largest child decides; along it the sizes add up.
    if (alongOtherAxis) {
      totalMin = std::max(min + combinedPadding, totalMin);
      totalPreferred = std::max(preferred + combinedPadding, totalPreferred);
      totalFlexible = std::max(flexible, totalFlexible);
    } else {
      totalMin += min + spacing;
      totalPreferred += preferred + spacing;
      totalFlexible += flexible;
    }
  }
  // The loop added spacing after every child, but three children have only two gaps.
  if (!alongOtherAxis && !children_.empty()) {
    totalMin -= spacing;
    totalPreferred -= spacing;
  }
  // A negative scale can make the scaled preferred size the smaller one, so the order is restored
  // here.
  totalPreferred = std::max(totalMin, totalPreferred);
  totalMin_[axis] = totalMin;
  totalPreferred_[axis] = totalPreferred;
  totalFlexible_[axis] = totalFlexible;
}

void HorizontalOrVerticalLayoutGroup::SetChildrenAlongAxis(int axis) {
  RectTransform* self = RectTransform::Of(gameObject());
  const float size = self ? Axis(self->rect().size(), axis) : 0.0f;
  const bool controlSize = axis == 0 ? childControlWidth : childControlHeight;
  const bool useScale = axis == 0 ? childScaleWidth : childScaleHeight;
  const bool forceExpand = axis == 0 ? childForceExpandWidth : childForceExpandHeight;
  const float alignment = AlignmentOnAxis(axis);
  const bool alongOtherAxis = vertical_ ^ (axis == 1);
  if (alongOtherAxis) {
    const float innerSize = size - static_cast<float>(axis == 0 ? padding.horizontal() : padding.vertical());
    for (RectTransform* child : children_) {
      float min, preferred, flexible;
      ChildSizes(child, axis, controlSize, forceExpand, min, preferred, flexible);
      float scale = useScale ? Axis(child->transform()->localScale(), axis) : 1.0f;
      // The inner max keeps the upper bound at or above min, as std::clamp requires. With size
      // 100, padding 10 on both sides, min 30 and preferred 50, a child gets 50, or the full inner
      // 80 if it is flexible.
      float required = std::clamp(innerSize, min, std::max(min, flexible > 0.0f ? size : preferred));
      float start = StartOffset(axis, required * scale);
      if (controlSize) {
        SetChildAlongAxis(child, axis, start, required, scale, true);
      } else {
        // The child keeps its size and is aligned inside its cell: 50 in a cell of 80 at alignment
        // 0.5 moves by 15.
        float offsetInCell = (required - Axis(child->sizeDelta(), axis)) * alignment;
        SetChildAlongAxis(child, axis, start + offsetInCell, Axis(child->sizeDelta(), axis), scale, false);
      }
    }
    return;
  }
  float pos = static_cast<float>(axis == 0 ? padding.left : padding.top);
  float itemFlexibleMultiplier = 0.0f;
  const float surplus = size - totalPreferred_[axis];
  // Spare space goes to flexible children by weight, so 60 over weights 1 and 2 adds 20 and 40;
  // with no flexible child, the whole block is aligned instead.
  if (surplus > 0.0f) {
    if (totalFlexible_[axis] == 0.0f) {
      // StartOffset adds the padding itself, so it is taken out of the total first.
      pos = StartOffset(axis, totalPreferred_[axis] -
                                  static_cast<float>(axis == 0 ? padding.horizontal() : padding.vertical()));
    } else if (totalFlexible_[axis] > 0.0f) {
      itemFlexibleMultiplier = surplus / totalFlexible_[axis];
    }
  }
  float minMaxLerp = 0.0f;
  // Equal totals would divide by zero. Otherwise every child sits at the same fraction between min
  // and preferred: totals 100 and 200 in a size of 150 give 0.5. Below the total minimum it stays
  // 0 and the children overflow.
  if (totalMin_[axis] != totalPreferred_[axis]) {
    minMaxLerp = Mathf::Clamp01((size - totalMin_[axis]) / (totalPreferred_[axis] - totalMin_[axis]));
  }
  for (RectTransform* child : children_) {
    float min, preferred, flexible;
    ChildSizes(child, axis, controlSize, forceExpand, min, preferred, flexible);
    float scale = useScale ? Axis(child->transform()->localScale(), axis) : 1.0f;
    float childSize = Mathf::Lerp(min, preferred, minMaxLerp) + flexible * itemFlexibleMultiplier;
    if (controlSize) {
      SetChildAlongAxis(child, axis, pos, childSize, scale, true);
    } else {
      float offsetInCell = (childSize - Axis(child->sizeDelta(), axis)) * alignment;
      SetChildAlongAxis(child, axis, pos + offsetInCell, Axis(child->sizeDelta(), axis), scale, false);
    }
    pos += childSize * scale + spacing;
  }
}

void HorizontalOrVerticalLayoutGroup::SetChildAlongAxis(RectTransform* child, int axis, float pos, float size,
                                                        float scaleFactor, bool setSize) {
  // Anchors at the top-left corner of the group.
  child->SetAnchorMin({0.0f, 1.0f});
  // With both anchors on one point, sizeDelta is the rectangle's actual size.
  child->SetAnchorMax({0.0f, 1.0f});
  if (setSize) {
    Vector2 sizeDelta = child->sizeDelta();
    SetAxis(sizeDelta, axis, size);
    child->SetSizeDelta(sizeDelta);
  }
  float pivot = Axis(child->pivot(), axis);
  // pos counts down from the top while anchored y counts up, hence the negation and the 1 - pivot.
  // For pos 10, size 40, pivot 0.5 and scale 1, x becomes 30 and y -30.
  float value = axis == 0 ? pos + size * pivot * scaleFactor : -pos - size * (1.0f - pivot) * scaleFactor;
  ApplyChildPosition(child, axis, value);
}

void HorizontalOrVerticalLayoutGroup::ApplyChildPosition(RectTransform* child, int axis, float value) {
  // Changes one coordinate only, so the pass for one axis keeps the result of the other.
  Vector2 position = child->anchoredPosition();
  SetAxis(position, axis, value);
  child->SetAnchoredPosition(position);
}

void HorizontalOrVerticalLayoutGroup::Rebuild() {
  CollectChildren();
  CalcAlongAxis(0);
  CalcAlongAxis(1);
  SetChildrenAlongAxis(0);
  SetChildrenAlongAxis(1);
  AfterVerticalPass();
  // Taken last because the passes write child sizes that the hash includes; an earlier value would
  // differ at the next LateUpdate and cause another rebuild.
  signature_ = Signature();
}

// Covers the group's settings and size and each child's identity, activity, size, scale and
// LayoutElement. Child positions, pivots and anchors are left out, so a change to those alone
// starts no rebuild.
uint64_t HorizontalOrVerticalLayoutGroup::Signature() const {
  Hasher h;
  h.Add(padding);
  h.Add(spacing);
  h.Add(childAlignment);
  bool flags[] = {childControlWidth,      childControlHeight, childForceExpandWidth,
                  childForceExpandHeight, childScaleWidth,    childScaleHeight};
  h.Add(flags);
  if (RectTransform* self = RectTransform::Of(gameObject())) h.Add(self->rect().size());
  Transform* t = transform();
  for (int i = 0, n = t->childCount(); i < n; ++i) {
    GameObject* go = t->GetChild(i)->gameObject();
    h.Add(go->GetInstanceID());
    h.Add(go->activeInHierarchy());
    if (RectTransform* rect = RectTransform::Of(go)) {
      h.Add(rect->sizeDelta());
      h.Add(rect->transform()->localScale());
    }
    if (LayoutElement* le = go->GetComponent<LayoutElement>()) {
      float values[] = {le->minWidth,        le->minHeight,     le->preferredWidth,
                        le->preferredHeight, le->flexibleWidth, le->flexibleHeight};
      h.Add(values);
      h.Add(le->ignoreLayout);
      h.Add(le->enabled());
    }
  }
  // Never returns 0, so a signature_ of 0 matches no layout and forces a rebuild.
  return h.h == 0 ? 1 : h.h;
}

void HorizontalOrVerticalLayoutGroup::LateUpdate() {
  if (Signature() != signature_) Rebuild();
}

// Field names here are the keys for stored data, so renaming one affects existing files. Both
// group types take their fields from one helper.
void RegisterPlatformLayout(ComponentRegistry& registry) {
  registry.Register<LayoutElement>("Engine.LayoutElement")
      .Field("ignoreLayout", &LayoutElement::ignoreLayout)
      .Field("minWidth", &LayoutElement::minWidth)
      .Field("minHeight", &LayoutElement::minHeight)
      .Field("preferredWidth", &LayoutElement::preferredWidth)
      .Field("preferredHeight", &LayoutElement::preferredHeight)
      .Field("flexibleWidth", &LayoutElement::flexibleWidth)
      .Field("flexibleHeight", &LayoutElement::flexibleHeight);
  auto h = registry.Register<HorizontalLayoutGroup>("Engine.HorizontalLayoutGroup");
  AddLayoutGroupFields(h);
  auto v = registry.Register<VerticalLayoutGroup>("Engine.VerticalLayoutGroup");
  AddLayoutGroupFields(v);
}

}  // namespace Engine
