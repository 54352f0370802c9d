// Engine::Input: the touch screen, the mouse and the keyboard as the frame sees them. Tests and the runner's
// input scripts feed finger downs, moves and ups and mouse states at any time; an early frame
// system turns what was fed into this frame's touch list, so everything in a frame (the event
// system, Update, routines) sees the same touches. Positions are screen pixels from the
// lower-left corner.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/math/vector2.h"
#include "platform/math/vector3.h"

namespace Engine {

enum class TouchPhase { Began = 0, Moved = 1, Stationary = 2, Ended = 3, Canceled = 4 };

struct Touch {
  int fingerId = 0;
  Vector2 position;
  // Movement since the previous frame (zero in the frame the touch began).
  Vector2 deltaPosition;
  // Seconds of unscaled time since the touch's previous frame.
  float deltaTime = 0.0f;
  TouchPhase phase = TouchPhase::Began;
};

// The keys a headless run can press (development builds read a few shortcuts).
enum class KeyCode {
  None = 0,
  Space,
  LeftArrow,
  RightArrow,
  UpArrow,
  DownArrow,
  Escape,
  Return,
  A,
  B,
  C,
  D,
  E,
  F,
  G,
  H,
  I,
  J,
  K,
  L,
  M,
  N,
  O,
  P,
  Q,
  R,
  S,
  T,
  U,
  V,
  W,
  X,
  Y,
  Z,
  Alpha0,
  Alpha1,
  Alpha2,
  Alpha3,
  Alpha4,
  Alpha5,
  Alpha6,
  Alpha7,
  Alpha8,
  Alpha9,
};

// The key's name as scripts and input files write it ("V", "Space", "LeftArrow", "Alpha1"),
// and back; an unknown name gives nothing.
std::string_view KeyCodeName(KeyCode key);
std::optional<KeyCode> KeyCodeFromName(std::string_view name);

class Input {
 public:
  // --- What the frame sees ------------------------------------------------------------------
  // Touches of this frame in the order their fingers went down. A lifted finger stays in the
  // list for one frame as Ended (or Canceled) at its last position, then leaves it.
  static int touchCount();
  // Out of range raises ArgumentError.
  static Touch GetTouch(int index);
  static bool touchSupported() { return true; }

  // (x, y, 0) in pixels.
  static Vector3 mousePosition();
  // Buttons 0 (left), 1 (right), 2 (middle); any other button answers false.
  static bool GetMouseButton(int button);
  // True in the one frame the button went down (or up).
  static bool GetMouseButtonDown(int button);
  static bool GetMouseButtonUp(int button);

  // Touch 0 while there is a touch, otherwise the mouse position.
  static Vector2 pointerPosition();

  // Held, and true in the one frame the key went down (or up). KeyCode::None is never held.
  static bool GetKey(KeyCode key);
  static bool GetKeyDown(KeyCode key);
  static bool GetKeyUp(KeyCode key);

  // --- Feeding (tests and the runner) -------------------------------------------------------
  // A finger id that is already down is moved there instead. A down and an up fed before the
  // same frame still give one Began frame and one Ended frame.
  static void FingerDown(int fingerId, const Vector2& position);
  // Unknown fingers are ignored.
  static void FingerMove(int fingerId, const Vector2& position);
  static void FingerUp(int fingerId);
  // The system took the touch away (Canceled instead of Ended).
  static void FingerCancel(int fingerId);
  static void SetMousePosition(const Vector2& position);
  // A press and a release fed before the same frame still give a down frame and an up frame.
  static void SetMouseButton(int button, bool pressed);
  // A press and a release fed before the same frame still give a down frame and an up frame;
  // KeyCode::None is ignored.
  static void SetKey(KeyCode key, bool pressed);
  // Forgets every finger, button, key and position at once (this frame's list too).
  static void Clear();

  // Installs the early frame system in the current world if it is not there yet; feeding and
  // reading do this themselves. A World::Reset drops the system and everything fed.
  static void Install();
};

}  // namespace Engine
