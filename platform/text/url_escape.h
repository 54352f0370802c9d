// URL escaping: the form style (stored preference dumps, posted forms: "+" for a space) and the
// URI-component style of query keys and values (RFC 3986: "%20" for a space, "~" kept).
#pragma once

#include <string>
#include <string_view>

namespace Engine::Text {

// Letters, digits and "-", "_", ".", "*" stay; a space becomes "+"; every other byte of the
// UTF-8 text becomes "%XX" with upper-case hexadecimal digits.
std::string UrlEscape(std::string_view text);

// Letters, digits and "-", ".", "_", "~" (RFC 3986's unreserved set) stay; every other byte
// of the UTF-8 text, a space included, becomes "%XX" with upper-case hexadecimal digits.
std::string UriEscape(std::string_view text);

// "%XX" escapes become their byte and "+" a space; the bytes are read as UTF-8 (invalid
// sequences become U+FFFD). A "%" not followed by two hexadecimal digits stays as it is.
std::string UrlUnescape(std::string_view text);

}  // namespace Engine::Text
