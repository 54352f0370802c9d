#include "platform/text/text_encoding.h"

namespace Engine::Text {

bool IsEncodingSupported(std::string_view encoding) {
  return false;
}
std::string DecodeToUtf8(std::string_view bytes, std::string_view encoding, EncodingErrors errors) {
  return {};
}
std::string EncodeFromUtf8(std::string_view text, std::string_view encoding, EncodingErrors errors) {
  return {};
}
std::string GbkToUtf8(std::string_view bytes, EncodingErrors errors) {
  return {};
}
std::string Utf8ToGbk(std::string_view text, EncodingErrors errors) {
  return {};
}
std::string DecodeWithByteOrderMark(std::string_view bytes, std::string_view encoding,
                                    EncodingErrors errors) {
  return {};
}

}  // namespace Engine::Text
