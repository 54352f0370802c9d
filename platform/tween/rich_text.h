// Rich-text aware counting and cutting for typing effects: the tags b, i, size and color are
// markup, everything else (also a "<" that opens no such tag) is visible text, counted in code
// points so that a cut never splits a tag or a UTF-8 sequence.
#pragma once

#include <cstddef>
#include <string_view>

namespace Engine::RichText {

// Length in bytes of the recognised tag at the start of text, or 0 when none starts there.
size_t TagLength(std::string_view text);

// Visible code points of text; tags are not counted. A byte that starts no valid UTF-8 sequence
// counts as one.
size_t VisibleLength(std::string_view text);

// The text up to its (count + 1)-th visible code point: the first count visible code points with
// every tag before the next one, so closing tags right after a shown character come along.
// count at or past VisibleLength gives the whole text.
std::string_view VisiblePrefix(std::string_view text, size_t count);

}  // namespace Engine::RichText
