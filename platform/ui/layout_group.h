// Layout groups: HorizontalLayoutGroup and VerticalLayoutGroup place the active children of their
// rectangle in a row or a column, with padding, spacing, child alignment, control of the
// children's sizes, forced expansion and child scale. A child's minimum, preferred and flexible
// sizes come from its LayoutElement, else from its current size (images and texts report no
// sizes of their own here). Four passes, as the engine runs them: horizontal input, vertical
// input, horizontal placement, vertical placement (docs/layout.md). A group whose children,
// their sizes or its settings changed is rebuilt once in the next late phase.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/component_registry.h"
#include "platform/ui/rect_transform.h"

namespace Engine {

// Sizes a child reports to its group; negative means "not set".
class LayoutElement final : public Component {
 public:
  bool ignoreLayout = false;
  float minWidth = -1.0f;
  float minHeight = -1.0f;
  float preferredWidth = -1.0f;
  float preferredHeight = -1.0f;
  float flexibleWidth = -1.0f;
  float flexibleHeight = -1.0f;
};

// The engine's text anchors: rows upper, middle, lower; columns left, center, right.
enum class TextAnchor {
  UpperLeft,
  UpperCenter,
  UpperRight,
  MiddleLeft,
  MiddleCenter,
  MiddleRight,
  LowerLeft,
  LowerCenter,
  LowerRight
};

struct RectOffset {
  int left = 0;
  int right = 0;
  int top = 0;
  int bottom = 0;
  int horizontal() const { return left + right; }
  int vertical() const { return top + bottom; }
};

class HorizontalOrVerticalLayoutGroup : public Component {
 public:
  RectOffset padding;
  float spacing = 0.0f;
  TextAnchor childAlignment = TextAnchor::UpperLeft;
  bool childControlWidth = true;
  bool childControlHeight = true;
  bool childForceExpandWidth = true;
  bool childForceExpandHeight = true;
  bool childScaleWidth = false;
  bool childScaleHeight = false;

  // The sizes the last input passes computed, padding included (axis 0 horizontal).
  float GetTotalMinSize(int axis) const { return totalMin_[axis]; }
  float GetTotalPreferredSize(int axis) const { return totalPreferred_[axis]; }
  float GetTotalFlexibleSize(int axis) const { return totalFlexible_[axis]; }
  float preferredWidth() const { return totalPreferred_[0]; }
  float preferredHeight() const { return totalPreferred_[1]; }

  // Runs the four passes now.
  void Rebuild();
  // Forces a rebuild in the next late phase.
  void SetDirty() { signature_ = 0; }

  void OnEnable() override { SetDirty(); }
  void LateUpdate() override;

  // The active children that take part, in order.
  const std::vector<RectTransform*>& rectChildren() const { return children_; }

 protected:
  explicit HorizontalOrVerticalLayoutGroup(bool vertical) : vertical_(vertical) {}
  // Places a child on one axis (0 horizontal, 1 vertical): anchors at the top-left, size (when
  // the group controls it) and the anchored position. Subclasses may change how the position is
  // applied.
  virtual void SetChildAlongAxis(RectTransform* child, int axis, float pos, float size, float scaleFactor,
                                 bool setSize);
  // Writes one axis of the child's anchored position.
  virtual void ApplyChildPosition(RectTransform* child, int axis, float value);
  // After the vertical placement pass.
  virtual void AfterVerticalPass() {}

 private:
  void CollectChildren();
  void CalcAlongAxis(int axis);
  void SetChildrenAlongAxis(int axis);
  void ChildSizes(RectTransform* child, int axis, bool controlSize, bool forceExpand, float& min,
                  float& preferred, float& flexible) const;
  float StartOffset(int axis, float requiredSpaceWithoutPadding) const;
  float AlignmentOnAxis(int axis) const;
  uint64_t Signature() const;

  bool vertical_;
  std::vector<RectTransform*> children_;
  float totalMin_[2] = {0, 0};
  float totalPreferred_[2] = {0, 0};
  float totalFlexible_[2] = {0, 0};
  uint64_t signature_ = 0;
};

class HorizontalLayoutGroup final : public HorizontalOrVerticalLayoutGroup {
 public:
  HorizontalLayoutGroup() : HorizontalOrVerticalLayoutGroup(false) {}
};

class VerticalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
 public:
  VerticalLayoutGroup() : HorizontalOrVerticalLayoutGroup(true) {}
};

// "Engine.LayoutElement", "Engine.HorizontalLayoutGroup", "Engine.VerticalLayoutGroup"; the
// group settings are shared with registered subclasses through AddLayoutGroupFields.
void RegisterPlatformLayout(ComponentRegistry& registry);

template <class T>
void AddLayoutGroupFields(FieldTableBuilder<T>& b) {
  b.template Property<Vector4>(
       "padding",
       [](const T& g) {
         return Vector4{static_cast<float>(g.padding.left), static_cast<float>(g.padding.right),
                        static_cast<float>(g.padding.top), static_cast<float>(g.padding.bottom)};
       },
       [](T& g, const Vector4& v) {
         g.padding = RectOffset{static_cast<int>(v.x), static_cast<int>(v.y), static_cast<int>(v.z),
                                static_cast<int>(v.w)};
       })
      .Field("spacing", static_cast<float T::*>(&T::spacing))
      .EnumField("childAlignment", static_cast<TextAnchor T::*>(&T::childAlignment),
                 {{"UpperLeft", TextAnchor::UpperLeft},
                  {"UpperCenter", TextAnchor::UpperCenter},
                  {"UpperRight", TextAnchor::UpperRight},
                  {"MiddleLeft", TextAnchor::MiddleLeft},
                  {"MiddleCenter", TextAnchor::MiddleCenter},
                  {"MiddleRight", TextAnchor::MiddleRight},
                  {"LowerLeft", TextAnchor::LowerLeft},
                  {"LowerCenter", TextAnchor::LowerCenter},
                  {"LowerRight", TextAnchor::LowerRight}})
      .Field("childControlWidth", static_cast<bool T::*>(&T::childControlWidth))
      .Field("childControlHeight", static_cast<bool T::*>(&T::childControlHeight))
      .Field("childForceExpandWidth", static_cast<bool T::*>(&T::childForceExpandWidth))
      .Field("childForceExpandHeight", static_cast<bool T::*>(&T::childForceExpandHeight))
      .Field("childScaleWidth", static_cast<bool T::*>(&T::childScaleWidth))
      .Field("childScaleHeight", static_cast<bool T::*>(&T::childScaleHeight));
}

}  // namespace Engine
