// Form-style URL escaping: query values and stored preference dumps carry text percent-escaped
// with "+" for a space.
#pragma once

#include <string>
#include <string_view>

namespace Engine::Text {

// Letters, digits and "-", "_", ".", "*" stay; a space becomes "+"; every other byte of the
// UTF-8 text becomes "%XX" with upper-case hexadecimal digits.
std::string UrlEscape(std::string_view text);

// "%XX" escapes become their byte and "+" a space; the bytes are read as UTF-8 (invalid
// sequences become U+FFFD). A "%" not followed by two hexadecimal digits stays as it is.
std::string UrlUnescape(std::string_view text);

}  // namespace Engine::Text
