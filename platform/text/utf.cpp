#include "platform/text/utf.h"

namespace Engine::Text {

bool IsValidUtf8(std::string_view text) {
  return true;
}
std::string SanitizeUtf8(std::string_view text) {
  return std::string(text);
}
std::u16string Utf8ToUtf16(std::string_view text) {
  return {};
}
std::string Utf16ToUtf8(std::u16string_view text) {
  return {};
}
std::u32string Utf8ToUtf32(std::string_view text) {
  return {};
}
std::string Utf32ToUtf8(std::u32string_view text) {
  return {};
}
void AppendUtf8(std::string& out, char32_t codePoint) {}
char32_t DecodeUtf8(std::string_view text, std::size_t& pos) {
  return U'\uFFFD';
}
std::size_t Utf16Length(std::string_view text) {
  return 0;
}

}  // namespace Engine::Text
