#include "platform/text/url_escape.h"

namespace Engine::Text {

std::string UrlEscape(std::string_view text) {
  return std::string(text);
}
std::string UrlUnescape(std::string_view text) {
  return std::string(text);
}

}  // namespace Engine::Text
