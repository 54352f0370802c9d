// Engine::EventSystem: finds the interface elements under a screen point and drives the pointer
// events. Each frame, after input and before Update, its step turns every touch (or, when there
// is none, the left mouse button) into a pointer. The topmost element under it and its ancestors
// get enter, and exit once the pointer leaves them (a lifted finger leaves everything). The press
// sends down to the topmost element's nearest down handler, which takes the press (or, without
// one, its nearest click handler does); moving at least pixelDragThreshold pixels from the press
// sends begin-drag, then drag on moved frames. The release sends up to the object that took the
// press, then click when it reaches that object's click handler with no drag begun, then
// end-drag.
#pragma once

#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/object.h"
#include "platform/ui/pointer_event_data.h"

namespace Engine {

class Graphic;
class Transform;

class EventSystem final : public Component {
 public:
  EventSystem() = default;

  int pixelDragThreshold = 10;

  // The event system that was enabled last and still is, or nullptr.
  static EventSystem* current();

  // Raycast-target graphics under eventData.position, topmost first: canvases by sorting order
  // (higher first), then later in the hierarchy first. results is cleared and filled. Location
  // tests that create or destroy objects do not disturb the walk.
  void RaycastAll(const PointerEventData& eventData, std::vector<RaycastResult>& results);
  // True when any element lies under the pointer (Input::pointerPosition).
  bool IsPointerOverGameObject();
  // The state the driver keeps for a pointer (a touch's finger id, -1 for the mouse); nullptr
  // when that pointer is not down or tracked.
  const PointerEventData* GetPointerData(int pointerId) const;

  // The frame step; the interface's frame system calls it for the current event system.
  void Process();

  void OnEnable() override;
  void OnDisable() override;

 private:
  struct Pointer {
    PointerEventData data;
    bool seen = false;
    bool done = false;  // a touch that ended this frame
  };
  Pointer& PointerFor(int pointerId);
  void ProcessPointer(Pointer& pointer, const Vector2& position, bool pressed, bool released);
  void Press(PointerEventData& data);
  void Release(PointerEventData& data);
  void Drag(PointerEventData& data);
  // Sends exit to the hovered objects that are not enter (or its ancestors), then enter to the
  // ones not yet hovered.
  void EnterExit(PointerEventData& data, GameObject* enter);

  // Ray casts running (a location test may ask again); nested ones use buffers of their own.
  int raycastDepth_ = 0;
  std::vector<Ref<Graphic>> snapshot_;
  std::vector<RaycastResult> hits_;
  std::vector<RaycastResult> overHits_;
  std::vector<Pointer> pointers_;
  // Scratch for ordering hits by hierarchy.
  std::vector<const Transform*> chainA_;
  std::vector<const Transform*> chainB_;
  std::vector<GameObject*> enterChain_;
  bool HierarchyLater(const Transform* a, const Transform* b);
};

}  // namespace Engine
