// UTF-8, UTF-16 and UTF-32 conversions. Text is UTF-8 everywhere in the host; the script engine
// and some file formats need UTF-16. Invalid input (bad bytes, lone surrogates, overlong forms)
// becomes U+FFFD, never undefined behaviour.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace Engine::Text {

inline constexpr char32_t kReplacementCharacter = U'\uFFFD';

bool IsValidUtf8(std::string_view text);
// The text with every invalid sequence replaced by U+FFFD (one per maximal invalid subpart).
std::string SanitizeUtf8(std::string_view text);

std::u16string Utf8ToUtf16(std::string_view text);
std::string Utf16ToUtf8(std::u16string_view text);
std::u32string Utf8ToUtf32(std::string_view text);
std::string Utf32ToUtf8(std::u32string_view text);

// Appends the UTF-8 form of one code point (U+FFFD for a surrogate or a value past U+10FFFF).
void AppendUtf8(std::string& out, char32_t codePoint);
// Decodes the code point at `pos` and moves `pos` past it; U+FFFD for an invalid sequence, which
// consumes its maximal invalid subpart (at least one byte). `pos` must be before the end.
char32_t DecodeUtf8(std::string_view text, std::size_t& pos);

// Number of UTF-16 code units the text would take (the length scripts see).
std::size_t Utf16Length(std::string_view text);

}  // namespace Engine::Text
