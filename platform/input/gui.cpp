/*
 * Feeds clicks to buttons through two lists: Click and ClickLabel fill pending, and an early frame
 * step swaps it into current, which Button searches without consuming. The single static state
 * follows the current world: when the epoch changes, it is emptied and its step is registered with
 * the new world.
 */
#include "platform/input/gui.h"

#include <optional>

#include "platform/engine/application.h"
#include "platform/engine/world.h"

namespace Engine {

namespace {

// With a point, only the rectangle counts; without one, only the label.
struct GuiClick {
  std::optional<Vector2> point;  // interface pixels, top-left origin
  std::string label;
};

struct GuiState {
  uint64_t epoch = 0;
  std::vector<GuiClick> pending;
  std::vector<GuiClick> current;
  std::vector<std::string> shown;

  void Step() {
    current.swap(pending);
    pending.clear();
    shown.clear();
  }
};

GuiState& Current() {
  static GuiState state;
  World& world = World::Current();
  if (state.epoch != world.epoch()) {
    state = GuiState{};
    state.epoch = world.epoch();
    world.AddFrameSystem(FramePhase::Early, [] { Current().Step(); });
  }
  return state;
}

}  // namespace

bool Gui::Button(const Rect& rect, const std::string& label) {
  GuiState& s = Current();
  s.shown.push_back(label);
  for (const GuiClick& click : s.current) {
    if (click.point ? rect.Contains(*click.point) : click.label == label) return true;
  }
  return false;
}

// At a screen height of 1000, y 440 becomes row 560. The height is read when the click is fed.
void Gui::Click(const Vector2& screenPosition) {
  // The interface pass counts rows from the top of the screen.
  Vector2 point{screenPosition.x, static_cast<float>(Application::screenHeight()) - screenPosition.y};
  Current().pending.push_back({point, {}});
}

void Gui::ClickLabel(const std::string& label) {
  Current().pending.push_back({std::nullopt, label});
}

std::vector<std::string> Gui::ButtonsShown() {
  return Current().shown;
}

void Gui::Clear() {
  GuiState& s = Current();
  s.pending.clear();
  s.current.clear();
  s.shown.clear();
}

}  // namespace Engine
