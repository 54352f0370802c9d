// ASCII-only text helpers shared by the number parser and the culture lookup, where names and
// symbols compare without regard to case but never by the process locale.
#pragma once

#include <cstddef>
#include <string_view>

namespace Engine::Text {

// Equal when the texts differ at most in the case of ASCII letters.
inline bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    char x = a[i], y = b[i];
    if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
    if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
    if (x != y) return false;
  }
  return true;
}

}  // namespace Engine::Text
