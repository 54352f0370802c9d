/*
 * Walks marked-up text in steps of one tag or one code point. VisibleLength and VisiblePrefix
 * share this walk: TagLength is tried first, and SequenceLength moves over what is not a tag. They
 * must go on stepping alike, or a count taken from one would cut at the wrong place in the other.
 */
#include "platform/tween/rich_text.h"

#include <array>

namespace Engine::RichText {

namespace {

// Bytes of the valid UTF-8 sequence at text[i], or 1 for a byte that starts none.
size_t SequenceLength(std::string_view text, size_t i) {
  auto byte = [&](size_t k) { return static_cast<unsigned char>(text[k]); };
  unsigned char lead = byte(i);
  // The top bits of the lead byte give the length; 0 marks a byte that can't lead, such as a
  // continuation byte.
  size_t n = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : (lead >> 3) == 0x1E ? 4 : 0;
  // A sequence cut off by the end of the text counts as a single byte, which also keeps the loop
  // below in bounds.
  if (n <= 1 || i + n > text.size()) return 1;
  for (size_t k = 1; k < n; ++k) {
    if ((byte(i + k) & 0xC0) != 0x80) return 1;
  }
  return n;
}

// A closing tag must match one of these exactly. When opening, "b" and "i" stand bare, while
// "size" and "color" need "=" and at least one character after it; the value itself is not
// checked.
constexpr std::array<std::string_view, 4> kTags{"b", "i", "size", "color"};

}  // namespace

size_t TagLength(std::string_view text) {
  if (text.empty() || text[0] != '<') return 0;
  // A tag holds no '<': stopping at the next one keeps a text full of '<' linear to scan.
  size_t close = text.find_first_of("<>", 1);
  if (close == std::string_view::npos || text[close] != '>') return 0;
  std::string_view inner = text.substr(1, close - 1);
  if (!inner.empty() && inner[0] == '/') {
    inner.remove_prefix(1);
    for (std::string_view tag : kTags) {
      if (inner == tag) return close + 1;
    }
    return 0;
  }
  for (std::string_view tag : kTags) {
    if (inner == tag && (tag == "b" || tag == "i")) return close + 1;
    if ((tag == "size" || tag == "color") && inner.size() > tag.size() + 1 && inner.starts_with(tag) &&
        inner[tag.size()] == '=') {
      return close + 1;
    }
  }
  return 0;
}

size_t VisibleLength(std::string_view text) {
  size_t count = 0;
  for (size_t i = 0; i < text.size();) {
    if (size_t tag = TagLength(text.substr(i))) {
      i += tag;
      continue;
    }
    i += SequenceLength(text, i);
    ++count;
  }
  return count;
}

std::string_view VisiblePrefix(std::string_view text, size_t count) {
  size_t shown = 0;
  for (size_t i = 0; i < text.size();) {
    if (size_t tag = TagLength(text.substr(i))) {
      i += tag;
      continue;
    }
    // Tested after the tag check, so tags right behind the last shown character are kept:
    // "ab<b>cd</b>" with count 2 gives "ab<b>".
    if (shown == count) return text.substr(0, i);
    i += SequenceLength(text, i);
    ++shown;
  }
  return text;
}

}  // namespace Engine::RichText
