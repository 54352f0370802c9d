// Reading JSON text that comes from outside the host (scenes, object templates, tree assets, the
// asset catalogue, app.json, save files, the preference dump, values crossing from scripts) and
// describing JSON values in error texts. Every reader goes through ParseJson, so one nesting
// limit bounds the recursion of all code that later walks, copies or prints a parsed value.
// See docs/json.md.
#pragma once

#include <cstddef>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/errors.h"

namespace Engine {

// The deepest nesting of arrays and objects accepted in a JSON text or value: `[[1]]` nests 2.
inline constexpr int kMaxJsonDepth = 512;

// How deep the arrays and objects of a JSON text nest (0 for a lone scalar), counted without
// parsing: brackets inside strings do not count.
int JsonTextDepth(std::string_view text);

// Whether a parsed value nests no deeper than `limit` (walked without recursion).
template <class Json>
bool JsonDepthWithin(const Json& value, int limit = kMaxJsonDepth) {
  struct Level {
    const Json* value;
    int depth;
  };
  std::vector<Level> pending{{&value, 0}};
  while (!pending.empty()) {
    Level level = pending.back();
    pending.pop_back();
    if (!level.value->is_structured()) continue;
    if (level.depth + 1 > limit) return false;
    for (const auto& item : *level.value) {
      if (item.is_structured()) pending.push_back({&item, level.depth + 1});
    }
  }
  return true;
}

// The reason a text or value past kMaxJsonDepth is refused: "nested deeper than 512 arrays and
// objects". Reasons read after "is" ("The asset catalogue is " + reason).
std::string JsonDepthReason();

// Parses the text as JSON. Engine::FormatError with the reason ("not JSON: <detail>" or the
// nesting reason) when it is not JSON, when a number does not fit a double (1e400), or when it
// nests deeper than kMaxJsonDepth.
template <class Json = nlohmann::json>
Json ParseJson(std::string_view text) {
  if (JsonTextDepth(text) > kMaxJsonDepth) throw FormatError(JsonDepthReason());
  try {
    return Json::parse(text.begin(), text.end());
  } catch (const nlohmann::json::exception& e) {
    // Syntax errors and numbers out of a double's range alike.
    throw FormatError(std::string("not JSON: ") + e.what());
  }
}

namespace JsonDetail {

// Cuts to at most `maxBytes` without splitting a UTF-8 sequence.
std::string CutUtf8(std::string text, size_t maxBytes);

template <class Json>
void AppendScalar(std::string& out, const Json& value, size_t room) {
  if (value.is_string()) {
    // Only the start of a long text is shown; escape just that part.
    const std::string& text = value.template get_ref<const std::string&>();
    Json shown = text.size() > room ? CutUtf8(text, room) : text;
    out += shown.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
  } else {
    out += value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
  }
}

}  // namespace JsonDetail

// The value as compact JSON, cut to `maxChars` with "..." at the end; only as much of the value
// is printed as is shown, and without recursion, so a large or deep value costs nothing.
template <class Json>
std::string DescribeJson(const Json& value, size_t maxChars = 60) {
  struct Level {
    const Json* container;
    typename Json::const_iterator next;
    bool first;
  };
  std::string out;
  std::vector<Level> open;
  auto visit = [&](const Json& v) {
    if (v.is_object() || v.is_array()) {
      out += v.is_object() ? '{' : '[';
      open.push_back({&v, v.cbegin(), true});
    } else {
      JsonDetail::AppendScalar(out, v, maxChars + 1);
    }
  };
  visit(value);
  while (!open.empty() && out.size() <= maxChars) {
    Level& level = open.back();
    if (level.next == level.container->cend()) {
      out += level.container->is_object() ? '}' : ']';
      open.pop_back();
      continue;
    }
    if (!level.first) out += ',';
    level.first = false;
    auto item = level.next++;
    if (level.container->is_object()) {
      JsonDetail::AppendScalar(out, Json(item.key()), maxChars + 1);
      out += ':';
    }
    visit(*item);  // may grow `open`: `level` is not used after this
  }
  if (out.size() > maxChars)
    out = JsonDetail::CutUtf8(std::move(out), maxChars > 3 ? maxChars - 3 : 0) + "...";
  return out;
}

}  // namespace Engine
