/*
 * Turns fed touch, mouse and key events into a picture that stays the same for a whole frame. The
 * feeding calls change only the fed side; an early frame step copies it to the shown side, which
 * the query calls read. Several moves between two frames merge into one, but a press or release is
 * spread over frames so that neither gets lost. The static state belongs to the current world: a
 * new epoch clears it and registers the step again.
 */
#include "platform/input/input.h"

#include <algorithm>
#include <string>
#include <vector>

#include "platform/engine/errors.h"
#include "platform/engine/time.h"
#include "platform/engine/world.h"

namespace Engine {

namespace {

constexpr int kButtons = 3;
// Relies on Alpha9 being the last enumerator; a key added after it would be out of range
// everywhere here.
constexpr int kKeys = static_cast<int>(KeyCode::Alpha9) + 1;

// Indexed by the enumerator's value, so the order must match KeyCode. A name left out would shift
// the later ones and leave an empty one at the end.
constexpr std::string_view kKeyNames[kKeys] = {
    "None",   "Space",  "LeftArrow", "RightArrow", "UpArrow", "DownArrow", "Escape", "Return", "A",
    "B",      "C",      "D",         "E",          "F",       "G",         "H",      "I",      "J",
    "K",      "L",      "M",         "N",          "O",       "P",         "Q",      "R",      "S",
    "T",      "U",      "V",         "W",          "X",       "Y",         "Z",      "Alpha0", "Alpha1",
    "Alpha2", "Alpha3", "Alpha4",    "Alpha5",     "Alpha6",  "Alpha7",    "Alpha8", "Alpha9"};

struct Finger {
  int id = 0;
  Vector2 fed;    // last position fed
  Vector2 shown;  // position in the last frame's list
  bool shownBegan = false;
  bool lifted = false;
  bool canceled = false;
  bool shownEnd = false;
};

struct Button {
  bool held = false;
  bool down = false;
  bool up = false;
  // Fed states not yet shown; one change is shown per frame so no press goes unseen.
  std::vector<bool> pending;

  // A press and a release fed before the same frame queue {true, false}: the first step gives held
  // and down, the second gives up.
  void Step() {
    down = up = false;
    if (pending.empty()) return;
    bool next = pending.front();
    pending.erase(pending.begin());
    if (next == held) return;
    held = next;
    (next ? down : up) = true;
  }

  void Feed(bool pressed) {
    // Compares with the last queued state, not the shown one, so repeats add nothing while a
    // release after an unshown press is still queued.
    bool last = pending.empty() ? held : pending.back();
    if (last != pressed) pending.push_back(pressed);
  }
};

struct State {
  uint64_t epoch = 0;
  std::vector<Finger> fingers;  // in the order they went down
  std::vector<Touch> touches;   // this frame's list
  Vector2 mouseFed;
  Vector2 mouseShown;
  Button buttons[kButtons];
  Button keys[kKeys];

  // Keeps the epoch, otherwise the next access would register a second frame step with the same
  // world.
  void Clear() {
    fingers.clear();
    touches.clear();
    mouseFed = mouseShown = Vector2();
    for (Button& b : buttons) b = Button{};
    for (Button& k : keys) k = Button{};
  }

  void Step() {
    // Removes a finger one step after its end was shown, so Ended or Canceled stays in the list
    // for exactly one frame.
    std::erase_if(fingers, [](const Finger& f) { return f.shownEnd; });
    touches.clear();
    float delta = Time::unscaledDeltaTime();
    for (Finger& f : fingers) {
      Touch t;
      t.fingerId = f.id;
      t.position = f.fed;
      // Began comes first even if the finger has already lifted; its end then follows in the next
      // frame.
      if (!f.shownBegan) {
        f.shownBegan = true;
        t.phase = TouchPhase::Began;
      } else {
        // Measured from the last shown position: moves from x 10 to 15 to 30 within one frame give
        // a delta of 20.
        t.deltaPosition = f.fed - f.shown;
        t.deltaTime = delta;
        // The end takes precedence over movement, so an ending touch can still carry a delta.
        if (f.lifted) {
          t.phase = f.canceled ? TouchPhase::Canceled : TouchPhase::Ended;
          f.shownEnd = true;
        } else {
          bool still = f.fed.x == f.shown.x && f.fed.y == f.shown.y;
          t.phase = still ? TouchPhase::Stationary : TouchPhase::Moved;
        }
      }
      f.shown = f.fed;
      touches.push_back(t);
    }
    mouseShown = mouseFed;
    for (Button& b : buttons) b.Step();
    for (Button& k : keys) k.Step();
  }
};

State& Current() {
  static State state;
  World& world = World::Current();
  if (state.epoch != world.epoch()) {
    state.Clear();
    state.epoch = world.epoch();
    world.AddFrameSystem(FramePhase::Early, [] { Current().Step(); });
  }
  return state;
}

Finger* FindDown(State& s, int fingerId) {
  for (Finger& f : s.fingers) {
    // Skips lifted fingers, so an id can go down again while its earlier end is still waiting to
    // be shown. The list then holds both.
    if (f.id == fingerId && !f.lifted) return &f;
  }
  return nullptr;
}

const Button* Key(KeyCode key) {
  int index = static_cast<int>(key);
  // Index 0 is KeyCode::None, which never counts as a key; callers read null as not pressed.
  if (index <= 0 || index >= kKeys) return nullptr;
  return &Current().keys[index];
}

void Lift(int fingerId, bool canceled) {
  if (Finger* f = FindDown(Current(), fingerId)) {
    f->lifted = true;
    f->canceled = canceled;
  }
}

}  // namespace

std::string_view KeyCodeName(KeyCode key) {
  int index = static_cast<int>(key);
  return index >= 0 && index < kKeys ? kKeyNames[index] : std::string_view();
}

std::optional<KeyCode> KeyCodeFromName(std::string_view name) {
  for (int i = 0; i < kKeys; ++i) {
    if (kKeyNames[i] == name) return static_cast<KeyCode>(i);
  }
  return std::nullopt;
}

// Touching the state registers the frame step now instead of at the first query or fed event.
void Input::Install() {
  Current();
}

int Input::touchCount() {
  return static_cast<int>(Current().touches.size());
}

Touch Input::GetTouch(int index) {
  const auto& touches = Current().touches;
  if (index < 0 || index >= static_cast<int>(touches.size())) {
    throw ArgumentError("Touch index " + std::to_string(index) + " out of range (touchCount " +
                        std::to_string(touches.size()) + ")");
  }
  return touches[static_cast<size_t>(index)];
}

Vector3 Input::mousePosition() {
  Vector2 p = Current().mouseShown;
  return {p.x, p.y, 0.0f};
}

bool Input::GetMouseButton(int button) {
  return button >= 0 && button < kButtons && Current().buttons[button].held;
}

bool Input::GetMouseButtonDown(int button) {
  return button >= 0 && button < kButtons && Current().buttons[button].down;
}

bool Input::GetMouseButtonUp(int button) {
  return button >= 0 && button < kButtons && Current().buttons[button].up;
}

Vector2 Input::pointerPosition() {
  State& s = Current();
  // The front touch is the finger that went down earliest among those listed; the mouse counts
  // only when there is no touch.
  return s.touches.empty() ? s.mouseShown : s.touches.front().position;
}

void Input::FingerDown(int fingerId, const Vector2& position) {
  State& s = Current();
  // A second down for a finger that is still down acts as a move and starts no new touch.
  if (Finger* f = FindDown(s, fingerId)) {
    f->fed = position;
    return;
  }
  Finger f;
  f.id = fingerId;
  f.fed = f.shown = position;
  s.fingers.push_back(f);
}

void Input::FingerMove(int fingerId, const Vector2& position) {
  if (Finger* f = FindDown(Current(), fingerId)) f->fed = position;
}

void Input::FingerUp(int fingerId) {
  Lift(fingerId, false);
}

void Input::FingerCancel(int fingerId) {
  Lift(fingerId, true);
}

void Input::SetMousePosition(const Vector2& position) {
  Current().mouseFed = position;
}

void Input::SetMouseButton(int button, bool pressed) {
  if (button < 0 || button >= kButtons)
    throw ArgumentError("Mouse button " + std::to_string(button) + " out of range");
  Current().buttons[button].Feed(pressed);
}

bool Input::GetKey(KeyCode key) {
  const Button* k = Key(key);
  return k && k->held;
}

bool Input::GetKeyDown(KeyCode key) {
  const Button* k = Key(key);
  return k && k->down;
}

bool Input::GetKeyUp(KeyCode key) {
  const Button* k = Key(key);
  return k && k->up;
}

void Input::SetKey(KeyCode key, bool pressed) {
  int index = static_cast<int>(key);
  // Unknown keys are ignored here, whereas SetMouseButton throws for a button out of range.
  if (index <= 0 || index >= kKeys) return;
  Current().keys[index].Feed(pressed);
}

// Held buttons, keys and fingers vanish at once, with no up or Ended shown for them.
void Input::Clear() {
  State& s = Current();
  s.Clear();
}

}  // namespace Engine
