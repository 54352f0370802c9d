// Input scripts of the runner: JSON files of timed steps (finger downs, moves and ups, mouse
// states, keys, clicks on immediate-mode buttons, and tap, drag, pinch and press helpers) that the run feeds
// into Engine::Input as its clock passes each step's time (unscaled seconds from the start of the run).
// Positions are pixels from the lower-left corner, or a named object's screen point. Format:
// docs/input-script.md.
#pragma once

#include <cstddef>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "platform/input/input.h"
#include "platform/math/vector2.h"

namespace Runner {

// Pixels, or the screen point of an object found by path when the step is fed.
struct InputPosition {
  Engine::Vector2 pixels;
  std::optional<std::string> object;
  // Added to the object's screen point.
  Engine::Vector2 offset;
};

struct InputEvent {
  enum class Kind { FingerDown, FingerMove, FingerUp, Mouse, Key, Click };
  double time = 0.0;
  Kind kind = Kind::FingerDown;
  int finger = 0;
  std::optional<InputPosition> position;
  // A drag's move lies blend of the way from position to towards (both resolved when fed).
  std::optional<InputPosition> towards;
  float blend = 0.0f;
  // Mouse: the left button's state, when the step sets it. Key: pressed or released.
  std::optional<bool> button;
  Engine::KeyCode key = Engine::KeyCode::None;
  // Click: the immediate-mode button's label, when the click names one instead of a position.
  std::optional<std::string> label;
  // The file and step it came from, for messages.
  std::string where;
};

class InputScript {
 public:
  // FormatError names the file, the step and what is wrong.
  static InputScript Parse(const nlohmann::json& document, const std::string& origin);
  static InputScript Load(const std::filesystem::path& file);
  // The files given, or with none <game>/<folder>/*.json in name order (folder: "Input", or for
  // a scene other than the first "Input/<scene name>"); none at all with noInput.
  static InputScript ForRun(const std::filesystem::path& gameFolder,
                            const std::vector<std::filesystem::path>& files, bool noInput,
                            const std::filesystem::path& folder = "Input");

  // Merges another script's events by time (this script's first among equal times).
  void Append(const InputScript& other);
  // Feeds every event whose time has come (at or before now) into Engine::Input. An object
  // position that cannot be resolved is logged and its event skipped.
  void FeedUntil(double now);

  const std::vector<InputEvent>& events() const { return events_; }
  bool done() const { return next_ >= events_.size(); }

  // The screen point of the object at path: an interface element's rectangle centre through its
  // canvas, otherwise its position through the main camera. Nothing when it cannot be found or
  // seen.
  static std::optional<Engine::Vector2> ScreenPointOf(const std::string& path);

 private:
  std::vector<InputEvent> events_;
  size_t next_ = 0;
};

}  // namespace Runner
