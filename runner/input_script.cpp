/*
 * Turns a JSON list of timed steps into plain input events ordered by time, and plays them into
 * Engine::Input and Engine::Gui as the clock passes them. Parsing checks each step and expands
 * gestures such as a drag or a pinch into single finger events. A position that names an object
 * stays a path until its event is due, so it follows an object that moves. Scripts are parsed and
 * appended first; FeedUntil then walks the list with next_, which only moves forward.
 */
#include "runner/input_script.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>

#include "platform/engine/errors.h"
#include "platform/engine/game_object.h"
#include "platform/engine/json_text.h"
#include "platform/engine/log.h"
#include "platform/engine/transform.h"
#include "platform/input/gui.h"
#include "platform/input/input.h"
#include "platform/math/mathf.h"
#include "platform/render/camera.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/rect_transform_utility.h"

namespace Runner {

using Engine::FormatError;
using Engine::Vector2;
using nlohmann::json;

namespace {

// Reads and checks the fields of one step, throwing a FormatError that starts with the step's
// place in the script. It refers to the JSON without copying it, so the document must outlive the
// reader.
struct StepReader {
  const json& step;
  std::string where;

  [[noreturn]] void Fail(const std::string& what) const { throw FormatError(where + ": " + what); }

  bool Has(const char* key) const { return step.contains(key); }

  // Without a fallback the field is required. The default minimum of 0 keeps times, durations and
  // distances from being negative; a caller that accepts negative values passes its own minimum.
  // The fallback itself is not checked against it.
  double Number(const char* key, std::optional<double> fallback = std::nullopt, double min = 0.0) const {
    if (!Has(key)) {
      if (!fallback) Fail(std::string("\"") + key + "\" is missing");
      return *fallback;
    }
    // Indexing a const JSON object needs a key that exists, hence the Has test before it here and
    // in the other readers.
    const json& v = step[key];
    if (!v.is_number() || !std::isfinite(v.get<double>()))
      Fail(std::string("\"") + key + "\" must be a number");
    double value = v.get<double>();
    if (value < min) Fail(std::string("\"") + key + "\" must be at least " + std::to_string(min));
    return value;
  }

  int Integer(const char* key, int fallback, int min) const {
    if (!Has(key)) return fallback;
    const json& v = step[key];
    if (!v.is_number_integer()) Fail(std::string("\"") + key + "\" must be a whole number");
    // Read as 64 bits and checked before narrowing: 4294967296 is refused here, where a direct
    // cast to a 32-bit int would give 0.
    auto value = v.get<int64_t>();
    if (value < min || value > 1000000) Fail(std::string("\"") + key + "\" is out of range");
    return static_cast<int>(value);
  }

  int Finger(const char* key = "finger", int fallback = 0) const { return Integer(key, fallback, 0); }

  Engine::KeyCode KeyName(const json& v, const std::string& what) const {
    std::optional<Engine::KeyCode> key;
    if (v.is_string()) key = Engine::KeyCodeFromName(v.get<std::string>());
    if (!key || *key == Engine::KeyCode::None) {
      Fail("\"" + what + "\" must name a key (\"V\", \"Space\", \"LeftArrow\", \"Alpha1\", ...)");
    }
    return *key;
  }

  // "key": one name, or "keys": names pressed in the same frame, in their order.
  std::vector<Engine::KeyCode> Keys() const {
    std::vector<Engine::KeyCode> keys;
    // The two answers are equal when both fields are present and when both are absent, so one test
    // refuses either case.
    if (Has("key") == Has("keys")) Fail("a key step needs one of \"key\" or \"keys\"");
    if (Has("key")) {
      keys.push_back(KeyName(step["key"], "key"));
    } else {
      const json& list = step["keys"];
      if (!list.is_array() || list.empty()) Fail("\"keys\" must be a list of key names");
      for (const json& k : list) keys.push_back(KeyName(k, "keys"));
    }
    return keys;
  }

  InputPosition Position(const char* key) const {
    if (!Has(key)) Fail(std::string("\"") + key + "\" is missing");
    return ReadPosition(step[key], key);
  }

  InputPosition ReadPosition(const json& v, const std::string& key) const {
    InputPosition p;
    auto pair = [&](const json& a, const std::string& what) {
      if (!a.is_array() || a.size() != 2 || !a[0].is_number() || !a[1].is_number() ||
          !std::isfinite(a[0].get<double>()) || !std::isfinite(a[1].get<double>())) {
        Fail("\"" + what + "\" must be [x, y] in pixels or {\"object\": \"Path\"}");
      }
      return Vector2(a[0].get<float>(), a[1].get<float>());
    };
    if (v.is_array()) {
      p.pixels = pair(v, key);
    } else if (v.is_object() && v.contains("object") && v["object"].is_string()) {
      // The object is not looked up here, since it may not exist until the scene runs. The offset
      // is in screen pixels and is added once the object's point is known.
      p.object = v["object"].get<std::string>();
      if (v.contains("offset")) p.offset = pair(v["offset"], key + ".offset");
    } else {
      Fail("\"" + key + "\" must be [x, y] in pixels or {\"object\": \"Path\"}");
    }
    return p;
  }
};

// Shifts the member that Resolve will use: the offset of an object position, or the pixels of a
// plain one, whose offset is ignored.
InputPosition Offset(InputPosition p, Vector2 by) {
  if (p.object) {
    p.offset = p.offset + by;
  } else {
    p.pixels = p.pixels + by;
  }
  return p;
}

// Appends the events of one step. Their order matters, because events with equal times are later
// kept in the order they were added. A malformed step throws, which abandons the whole script.
void AddStep(const StepReader& r, std::vector<InputEvent>& out) {
  if (!r.step.is_object()) r.Fail("a step must be an object");
  if (!r.Has("action") || !r.step["action"].is_string()) r.Fail("\"action\" is missing");
  const std::string action = r.step["action"].get<std::string>();
  const double time = r.Number("time");
  auto event = [&](InputEvent::Kind kind, double at, int finger) {
    InputEvent e;
    e.kind = kind;
    e.time = at;
    e.finger = finger;
    // Carried along so that an error during play can still name the step.
    e.where = r.where;
    return e;
  };
  using Kind = InputEvent::Kind;
  if (action == "down" || action == "move") {
    InputEvent e = event(action == "down" ? Kind::FingerDown : Kind::FingerMove, time, r.Finger());
    e.position = r.Position("position");
    out.push_back(e);
  } else if (action == "up") {
    out.push_back(event(Kind::FingerUp, time, r.Finger()));
  } else if (action == "mouse") {
    InputEvent e = event(Kind::Mouse, time, 0);
    if (r.Has("position")) e.position = r.Position("position");
    if (r.Has("button")) {
      if (!r.step["button"].is_boolean()) r.Fail("\"button\" must be true (pressed) or false");
      e.button = r.step["button"].get<bool>();
    }
    if (!e.position && !e.button) r.Fail("a mouse step needs \"position\" or \"button\"");
    out.push_back(e);
  } else if (action == "key") {
    if (!r.Has("down") || !r.step["down"].is_boolean()) r.Fail("\"down\" must be true (pressed) or false");
    for (Engine::KeyCode key : r.Keys()) {
      InputEvent e = event(Kind::Key, time, 0);
      e.key = key;
      e.button = r.step["down"].get<bool>();
      out.push_back(e);
    }
  } else if (action == "press") {
    std::vector<Engine::KeyCode> keys = r.Keys();
    double up = time + r.Number("duration", 0.1);
    // All keys go down in their listed order, then all come up in that same order. With keys D and
    // V at time 2 and the default duration, both go down at 2.0 and both come up at 2.1.
    for (bool pressed : {true, false}) {
      for (Engine::KeyCode key : keys) {
        InputEvent e = event(Kind::Key, pressed ? time : up, 0);
        e.key = key;
        e.button = pressed;
        out.push_back(e);
      }
    }
  } else if (action == "click") {
    InputEvent e = event(Kind::Click, time, 0);
    if (r.Has("label") == r.Has("position")) r.Fail("a click needs one of \"position\" or \"label\"");
    if (r.Has("label")) {
      if (!r.step["label"].is_string()) r.Fail("\"label\" must be text");
      e.label = r.step["label"].get<std::string>();
    } else {
      e.position = r.Position("position");
    }
    out.push_back(e);
  } else if (action == "tap") {
    int finger = r.Finger();
    InputEvent down = event(Kind::FingerDown, time, finger);
    down.position = r.Position("position");
    out.push_back(down);
    out.push_back(event(Kind::FingerUp, time + r.Number("duration", 0.1), finger));
  } else if (action == "drag") {
    int finger = r.Finger();
    InputPosition from = r.Position("from");
    InputPosition to = r.Position("to");
    double duration = r.Number("duration", 0.5);
    int moves = r.Integer("moves", 10, 1);
    InputEvent down = event(Kind::FingerDown, time, finger);
    down.position = from;
    out.push_back(down);
    // Starts at 1 because the press already stands at the start point. For time 2, duration 0.5
    // and 10 moves, the first move is at 2.05 with blend 0.1 and the last at 2.5 with blend 1,
    // exactly on the end point.
    for (int i = 1; i <= moves; ++i) {
      InputEvent move = event(Kind::FingerMove, time + duration * i / moves, finger);
      // Both ends are stored and mixed only when the move is played, so a drag between objects
      // uses where they are at that moment.
      move.position = from;
      move.towards = to;
      move.blend = static_cast<float>(i) / static_cast<float>(moves);
      out.push_back(move);
    }
    // The hold keeps the finger resting at the end point before it lifts.
    out.push_back(event(Kind::FingerUp, time + duration + r.Number("hold", 0.0), finger));
  } else if (action == "pinch") {
    InputPosition center = r.Position("center");
    double fromDistance = r.Number("from");
    double toDistance = r.Number("to");
    double duration = r.Number("duration", 0.5);
    int moves = r.Integer("moves", 10, 1);
    double angle = r.Has("angle") ? r.Number("angle", 0.0, -1e9) : 0.0;
    int first = 0;
    int second = 1;
    if (r.Has("fingers")) {
      const json& f = r.step["fingers"];
      // The ids must differ, or both sides of the pinch would drive one finger. The limits are
      // checked on 64-bit values before they are narrowed to int.
      if (!f.is_array() || f.size() != 2 || !f[0].is_number_integer() || !f[1].is_number_integer() ||
          f[0].get<int64_t>() < 0 || f[1].get<int64_t>() < 0 || f[0] == f[1] ||
          f[0].get<int64_t>() > 1000000 || f[1].get<int64_t>() > 1000000) {
        r.Fail("\"fingers\" must be two different finger ids");
      }
      first = f[0].get<int>();
      second = f[1].get<int>();
    }
    const float radians = static_cast<float>(angle) * Engine::Mathf::Deg2Rad;
    const Vector2 axis{std::cos(radians), std::sin(radians)};
    // Each finger takes half the distance, on opposite sides of the center. With center [400,
    // 300], distance 200 and angle 0, the first finger is at [300, 300] and the second at [500,
    // 300].
    auto place = [&](double distance, float side) {
      return Offset(center, axis * static_cast<float>(distance * 0.5) * side);
    };
    // Round 0 presses both fingers and the later rounds move them, which makes moves + 1 rounds.
    // Going from 200 to 100 in 10 moves, round 5 has t = 0.5 and a distance of 150.
    for (int i = 0; i <= moves; ++i) {
      double t = static_cast<double>(i) / moves;
      double distance = fromDistance + (toDistance - fromDistance) * t;
      for (auto [finger, side] : {std::pair{first, -1.0f}, std::pair{second, 1.0f}}) {
        InputEvent e = event(i == 0 ? Kind::FingerDown : Kind::FingerMove, time + duration * t, finger);
        e.position = place(distance, side);
        out.push_back(e);
      }
    }
    double up = time + duration + r.Number("hold", 0.0);
    out.push_back(event(Kind::FingerUp, up, first));
    out.push_back(event(Kind::FingerUp, up, second));
  } else {
    r.Fail("unknown action \"" + action +
           "\" (down, move, up, mouse, key, click, tap, drag, pinch or press)");
  }
}

// Gives the screen point of a position at this moment. An object without one is logged and gives
// an empty result, so the caller drops that event and the script plays on.
std::optional<Vector2> Resolve(const InputPosition& p, const std::string& where) {
  if (!p.object) return p.pixels;
  auto point = InputScript::ScreenPointOf(*p.object);
  if (!point) {
    Engine::Log::Error(where + ": no screen point for the object \"" + *p.object +
                       "\" (not found, inactive, or no main camera); the step is skipped");
    return std::nullopt;
  }
  return *point + p.offset;
}

}  // namespace

InputScript InputScript::Parse(const json& document, const std::string& origin) {
  if (!document.is_object() || !document.contains("steps") || !document["steps"].is_array()) {
    throw FormatError(origin + ": an input script is an object with a \"steps\" list");
  }
  InputScript script;
  const json& steps = document["steps"];
  for (size_t i = 0; i < steps.size(); ++i) {
    AddStep(StepReader{steps[i], origin + ": step " + std::to_string(i + 1)}, script.events_);
  }
  // Steps may overlap, so their events are interleaved: a press at 1 lasting 2 and a click at 2
  // play as key down, click, key up. The sort must be stable, or keys pressed at the same time
  // could change their order.
  std::stable_sort(script.events_.begin(), script.events_.end(),
                   [](const InputEvent& a, const InputEvent& b) { return a.time < b.time; });
  return script;
}

InputScript InputScript::Load(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) throw Engine::IOError("Cannot read the input script " + file.string());
  std::ostringstream text;
  text << in.rdbuf();
  json document;
  try {
    // The parser is given only text, so the file name is added to its error here.
    document = Engine::ParseJson(text.str());
  } catch (const FormatError& e) {
    throw FormatError(file.string() + ": " + e.what());
  }
  // Outside the try block, because Parse already puts the file name in its own errors.
  return Parse(document, file.string());
}

// Files given by the caller replace those of the input folder and keep the caller's order. With
// noInput the result is empty even when files are given, and a folder that does not exist adds no
// events.
InputScript InputScript::ForRun(const std::filesystem::path& gameFolder,
                                const std::vector<std::filesystem::path>& files, bool noInput,
                                const std::filesystem::path& inputFolder) {
  InputScript all;
  if (noInput) return all;
  std::vector<std::filesystem::path> chosen = files;
  if (chosen.empty()) {
    std::error_code ec;
    auto folder = gameFolder / inputFolder;
    if (std::filesystem::is_directory(folder, ec)) {
      for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
        if (entry.is_regular_file() && entry.path().extension() == ".json") chosen.push_back(entry.path());
      }
    }
    // Directory order is unspecified. Sorting by name makes events with equal times from different
    // files play in the same order on each run.
    std::sort(chosen.begin(), chosen.end(),
              [](const auto& a, const auto& b) { return a.filename().string() < b.filename().string(); });
  }
  for (const auto& file : chosen) all.Append(Load(file));
  return all;
}

// Both lists are already sorted, and on equal times the merge takes the events already here first.
// Append before play starts: next_ keeps its value, and merging in earlier events would shift the
// list under it.
void InputScript::Append(const InputScript& other) {
  std::vector<InputEvent> merged;
  merged.reserve(events_.size() + other.events_.size());
  std::merge(events_.begin(), events_.end(), other.events_.begin(), other.events_.end(),
             std::back_inserter(merged),
             [](const InputEvent& a, const InputEvent& b) { return a.time < b.time; });
  events_ = std::move(merged);
}

std::optional<Vector2> InputScript::ScreenPointOf(const std::string& path) {
  Engine::GameObject* g = Engine::GameObject::Find(path);
  if (!g) return std::nullopt;
  // An interface element is aimed at by the center of its rectangle, which differs from its
  // transform position when the pivot is not in the middle. Without a canvas the conversion gets a
  // null camera.
  if (auto* rect = Engine::RectTransform::Of(g)) {
    Engine::Vector2 c = rect->rect().center();
    Engine::Vector3 world = g->transform()->TransformPoint({c.x, c.y, 0.0f});
    Engine::Canvas* canvas = Engine::Canvas::Of(g);
    return Engine::RectTransformUtility::WorldToScreenPoint(canvas ? canvas->eventCamera() : nullptr, world);
  }
  Engine::Camera* camera = Engine::Camera::main();
  if (!camera) return std::nullopt;
  Engine::Vector3 screen = camera->WorldToScreenPoint(g->transform()->position());
  // Written as a negated test so that a NaN depth is refused along with zero and negative ones.
  if (!(screen.z > 0.0f)) return std::nullopt;  // behind the camera
  return Engine::Vector2(screen.x, screen.y);
}

// Plays the events due by now, in order. next_ persists between calls, so an event is handled
// once, and one whose object had no screen point is passed over without a later retry.
void InputScript::FeedUntil(double now) {
  using Kind = InputEvent::Kind;
  // The small margin absorbs rounding in the clock: an event at 0.3 still plays when now has come
  // out as 0.2999999999999.
  for (; next_ < events_.size() && events_[next_].time <= now + 1e-9; ++next_) {
    const InputEvent& e = events_[next_];
    std::optional<Vector2> at;
    if (e.position) {
      at = Resolve(*e.position, e.where);
      if (!at) continue;
      if (e.towards) {
        auto to = Resolve(*e.towards, e.where);
        if (!to) continue;
        // A blend of 0.5 between [100, 100] and [300, 100] gives [200, 100].
        at = *at + (*to - *at) * e.blend;
      }
    }
    switch (e.kind) {
      case Kind::FingerDown:
        // Parsing requires a position for each finger press and move, and an unresolved one has
        // already been skipped, so the point is set here.
        Engine::Input::FingerDown(e.finger, *at);
        break;
      case Kind::FingerMove:
        Engine::Input::FingerMove(e.finger, *at);
        break;
      case Kind::FingerUp:
        Engine::Input::FingerUp(e.finger);
        break;
      case Kind::Mouse:
        // The position goes first, so a step that has both presses the button at the new place.
        if (at) Engine::Input::SetMousePosition(*at);
        if (e.button) Engine::Input::SetMouseButton(0, *e.button);
        break;
      case Kind::Key:
        Engine::Input::SetKey(e.key, e.button.value_or(false));
        break;
      case Kind::Click:
        // Parsing accepts a label or a position but not both, so these branches never compete.
        if (e.label) {
          Engine::Gui::ClickLabel(*e.label);
        } else if (at) {
          Engine::Gui::Click(*at);
        }
        break;
    }
  }
}

}  // namespace Runner
