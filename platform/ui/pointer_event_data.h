// What the event system knows about one pointer (a touch or the mouse), passed to every
// interface handler: where it is and was pressed, what lies under it, and what it pressed and
// drags. Also the result of one interface ray cast.
#pragma once

#include <vector>

#include "platform/engine/object.h"
#include "platform/math/vector2.h"

namespace Engine {

class Camera;
class EventSystem;
class GameObject;
class Graphic;

struct RaycastResult {
  Ref<GameObject> gameObject;
  Ref<Graphic> graphic;
  // Along the event camera's forward (0 without a camera).
  float distance = 0.0f;
  int sortingOrder = 0;
  // Place in the hit order, 0 for the topmost.
  int index = 0;
  Vector2 screenPosition;

  bool isValid() const { return gameObject.Get() != nullptr; }
};

enum class InputButton { Left = 0, Right = 1, Middle = 2 };

class PointerEventData {
 public:
  explicit PointerEventData(EventSystem* eventSystem = nullptr) : eventSystem(eventSystem) {}

  EventSystem* eventSystem = nullptr;
  // The finger id of a touch; -1 for the left mouse button.
  int pointerId = -1;
  InputButton button = InputButton::Left;
  Vector2 position;
  // Movement since the previous frame.
  Vector2 delta;
  Vector2 pressPosition;
  float clickTime = 0.0f;
  int clickCount = 0;

  RaycastResult pointerCurrentRaycast;
  RaycastResult pointerPressRaycast;
  // The element hit at the press, and the object that took the press (its click handler).
  Ref<GameObject> rawPointerPress;
  Ref<GameObject> pointerPress;
  // The object that handles dragging for this press.
  Ref<GameObject> pointerDrag;
  // The topmost element under the pointer now.
  Ref<GameObject> pointerEnter;
  // The objects that got enter and not yet exit: pointerEnter and its ancestors, deepest first.
  std::vector<Ref<GameObject>> hovered;
  bool eligibleForClick = false;
  bool dragging = false;
  bool useDragThreshold = true;
  // Set by a handler that wants the event to stop.
  bool used = false;

  void Use() { used = true; }
  bool IsPointerMoving() const { return delta.sqrMagnitude() > 0.0f; }
  Camera* pressEventCamera() const { return pressCamera; }
  Camera* enterEventCamera() const { return enterCamera; }

  Camera* pressCamera = nullptr;
  Camera* enterCamera = nullptr;
};

}  // namespace Engine
