/*
 * Measures the nesting of JSON text in one pass over its bytes, without recursion or allocation,
 * and shortens text for messages. The scan does not check syntax: mismatched brackets are merely
 * counted, and surplus closing ones ignored.
 */
#include "platform/engine/json_text.h"

namespace Engine {

int JsonTextDepth(std::string_view text) {
  int depth = 0;
  int deepest = 0;
  bool inString = false;
  bool escaped = false;
  for (char c : text) {
    if (inString) {
      if (escaped) {
        escaped = false;
      } else if (c == '\\') {
        escaped = true;
      } else if (c == '"') {
        inString = false;
      }
      continue;
    }
    switch (c) {
      case '"':
        inString = true;
        break;
      case '[':
      case '{':
        if (++depth > deepest) deepest = depth;
        break;
      case ']':
      case '}':
        if (depth > 0) --depth;
        break;
      default:
        break;
    }
  }
  return deepest;
}

std::string JsonDepthReason() {
  return "nested deeper than " + std::to_string(kMaxJsonDepth) + " arrays and objects";
}

namespace JsonDetail {

std::string CutUtf8(std::string text, size_t maxBytes) {
  if (text.size() <= maxBytes) return text;
  size_t end = maxBytes;
  // Step back over continuation bytes to the start of the cut sequence.
  while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
  text.resize(end);
  return text;
}

}  // namespace JsonDetail

}  // namespace Engine
