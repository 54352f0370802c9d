/*
 * Converts optional text to typed values, parses enumeration names and edits names and rich text.
 * Each ConvertTo overload parses into a local value first and writes its target only once the
 * whole text has been accepted. The fallback functions depend on that: they hand their own copy of
 * the fallback to ConvertTo and return it whatever the outcome. Vectors and colours share one path
 * that strips parentheses, splits at commas and parses each part, while numbers, dates and spans
 * go to the engine's parsers with the current culture.
 */
#include "core/string_extension.h"

#include <cctype>

#include "platform/text/culture_info.h"
#include "platform/text/number_text.h"

namespace {

// The range from tab to carriage return also takes in line feed, vertical tab and form feed. No
// locale is consulted, and other Unicode spaces do not count.
bool IsWhite(char c) {
  return c == ' ' || (c >= '\t' && c <= '\r');
}

// The result is a view into the caller's text, so it must not outlive that text.
std::string_view Trim(std::string_view s) {
  while (!s.empty() && IsWhite(s.front())) s.remove_prefix(1);
  while (!s.empty() && IsWhite(s.back())) s.remove_suffix(1);
  return s;
}

// Strips any run of either parenthesis from both ends without matching pairs: "((3,4))" and "3,4)"
// both give "3,4". It stops at a space, so outer white space has to be trimmed first.
std::string_view TrimParens(std::string_view s) {
  auto paren = [](char c) { return c == '(' || c == ')'; };
  while (!s.empty() && paren(s.front())) s.remove_prefix(1);
  while (!s.empty() && paren(s.back())) s.remove_suffix(1);
  return s;
}

// Gives one part more than there are separators, keeping empty ones: "1,,2" gives "1", "" and "2",
// and an empty text gives one empty part.
std::vector<std::string_view> Split(std::string_view s, char separator) {
  std::vector<std::string_view> parts;
  size_t start = 0;
  while (true) {
    size_t at = s.find(separator, start);
    if (at == std::string_view::npos) {
      parts.push_back(s.substr(start));
      return parts;
    }
    parts.push_back(s.substr(start, at - start));
    start = at + 1;
  }
}

// Components of stored-looking texts ("1.5,2") read the invariant form whatever the culture,
// since "." would be a group separator in many cultures.
bool ParseComponents(std::string_view text, size_t count, float* out) {
  std::vector<std::string_view> parts = Split(text, ',');
  // The count must match exactly: "1,2,3" is no two-component vector, and "1,2" does not leave a
  // third component at zero.
  if (parts.size() != count) return false;
  for (size_t i = 0; i < count; ++i) {
    std::optional<float> v = Engine::Text::TryParseFloat(Trim(parts[i]));
    if (!v) return false;
    // Earlier parts are already stored when a later one fails, as with "1,b", so callers pass a
    // scratch array and not their result.
    out[i] = *v;
  }
  return true;
}

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    // The cast is needed because tolower is undefined for negative values other than EOF, which a
    // plain char above 127 may be. The comparison goes byte by byte, so multi-byte letters are not
    // folded as characters.
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
      return false;
  }
  return true;
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  // A value below zero cannot be a digit, so callers can test the sign alone.
  return -1;
}

}  // namespace

// Only the two words are accepted, in any letter case and with white space around them; "1" and
// "yes" fail.
bool StringExtension::ConvertTo(const Text& from, bool& to) {
  if (!from) return false;
  std::string_view s = Trim(*from);
  if (EqualsIgnoreCase(s, "true")) {
    to = true;
    return true;
  }
  if (EqualsIgnoreCase(s, "false")) {
    to = false;
    return true;
  }
  return false;
}

bool StringExtension::ConvertTo(const Text& from, int32_t& to) {
  if (!from) return false;
  // The culture decides what the signs mean: as a float, "1,5" is 1.5 under German rules but 15
  // under the invariant ones, where the comma groups digits.
  auto v = Engine::Text::TryParseInt32(*from, Engine::CultureInfo::CurrentCulture());
  if (!v) return false;
  to = *v;
  return true;
}

bool StringExtension::ConvertTo(const Text& from, float& to) {
  if (!from) return false;
  auto v = Engine::Text::TryParseFloat(*from, Engine::CultureInfo::CurrentCulture());
  if (!v) return false;
  to = *v;
  return true;
}

bool StringExtension::ConvertTo(const Text& from, int64_t& to) {
  if (!from) return false;
  auto v = Engine::Text::TryParseInt64(*from, Engine::CultureInfo::CurrentCulture());
  if (!v) return false;
  to = *v;
  return true;
}

bool StringExtension::ConvertTo(const Text& from, double& to) {
  if (!from) return false;
  auto v = Engine::Text::TryParseDouble(*from, Engine::CultureInfo::CurrentCulture());
  if (!v) return false;
  to = *v;
  return true;
}

bool StringExtension::ConvertTo(const Text& from, Engine::Color& to) {
  if (!from) return false;
  std::string_view s = *from;
  // The prefix is matched with its case and without trimming, so "rgba(1,0,0,1)" goes to the
  // hexadecimal reader and fails there.
  if (!s.starts_with("RGBA")) return HexConvertTo(from, to);
  float c[4];
  // The text after the prefix is not trimmed before the parentheses are stripped. In "RGBA
  // (1,0,0,1)" the space shields the opening one, the first part becomes "(1", and the conversion
  // fails.
  if (!ParseComponents(TrimParens(s.substr(4)), 4, c)) return false;
  to = Engine::Color(c[0], c[1], c[2], c[3]);
  return true;
}

bool StringExtension::ConvertTo(const Text& from, Engine::Vector2& to) {
  if (!from) return false;
  float c[2];
  // For "  (1.5, -2)  " the outer trim exposes the parentheses, stripping them leaves "1.5, -2",
  // and the space before -2 is trimmed with its own part.
  if (!ParseComponents(TrimParens(Trim(*from)), 2, c)) return false;
  to = Engine::Vector2(c[0], c[1]);
  return true;
}

bool StringExtension::ConvertTo(const Text& from, Engine::Vector3& to) {
  if (!from) return false;
  float c[3];
  if (!ParseComponents(TrimParens(Trim(*from)), 3, c)) return false;
  to = Engine::Vector3(c[0], c[1], c[2]);
  return true;
}

bool StringExtension::ConvertTo(const Text& from, Engine::DateTime& to) {
  if (!from) return false;
  auto v = Engine::DateTime::TryParse(*from, Engine::CultureInfo::CurrentCulture());
  if (!v) return false;
  to = *v;
  return true;
}

bool StringExtension::ConvertTo(const Text& from, Engine::TimeSpan& to) {
  if (!from) return false;
  auto v = Engine::TimeSpan::TryParse(*from, Engine::CultureInfo::CurrentCulture());
  if (!v) return false;
  to = *v;
  return true;
}

bool StringExtension::HexConvertTo(const Text& from, Engine::Color& to) {
  if (!from) return false;
  std::string_view s = *from;
  // The order matters: "#0x0F0" loses both prefixes, while "0x#0F0" keeps its "#" and fails as a
  // digit.
  if (s.starts_with("#")) s.remove_prefix(1);
  if (s.starts_with("0x")) s.remove_prefix(2);
  int digits[8];
  // Checking the length first also keeps the loop below within the eight slots of digits.
  if (s.size() != 3 && s.size() != 4 && s.size() != 6 && s.size() != 8) return false;
  for (size_t i = 0; i < s.size(); ++i) {
    digits[i] = HexDigit(s[i]);
    if (digits[i] < 0) return false;
  }
  // Alpha starts at 255 and is overwritten only when the text has a fourth component.
  int bytes[4] = {0, 0, 0, 255};
  if (s.size() <= 4) {
    // Multiplying by 17 doubles the digit, as the short form means: F gives 15 * 17 = 255 and 8
    // gives 136, the same as 88.
    for (size_t i = 0; i < s.size(); ++i) bytes[i] = digits[i] * 17;
  } else {
    // Two digits make one byte: "80" gives 8 * 16 + 0 = 128, which becomes 128 / 255 below.
    for (size_t i = 0; i < s.size() / 2; ++i) bytes[i] = digits[2 * i] * 16 + digits[2 * i + 1];
  }
  to = Engine::Color(bytes[0] / 255.0f, bytes[1] / 255.0f, bytes[2] / 255.0f, bytes[3] / 255.0f);
  return true;
}

bool StringExtension::ToBool(const Text& from, bool fallback) {
  // The type of the fallback picks the overload, and the result can be ignored because a failed
  // conversion leaves the fallback as it was.
  ConvertTo(from, fallback);
  return fallback;
}

int32_t StringExtension::ToInt(const Text& from, int32_t fallback) {
  ConvertTo(from, fallback);
  return fallback;
}

float StringExtension::ToFloat(const Text& from, float fallback) {
  ConvertTo(from, fallback);
  return fallback;
}

int64_t StringExtension::ToLong(const Text& from, int64_t fallback) {
  ConvertTo(from, fallback);
  return fallback;
}

double StringExtension::ToDouble(const Text& from, double fallback) {
  ConvertTo(from, fallback);
  return fallback;
}

Engine::Color StringExtension::ToColor(const Text& from, Engine::Color fallback) {
  ConvertTo(from, fallback);
  return fallback;
}

Engine::Vector2 StringExtension::ToVector2(const Text& from, Engine::Vector2 fallback) {
  ConvertTo(from, fallback);
  return fallback;
}

Engine::Vector3 StringExtension::ToVector3(const Text& from, Engine::Vector3 fallback) {
  ConvertTo(from, fallback);
  return fallback;
}

Engine::DateTime StringExtension::ToDateTime(const Text& from, Engine::DateTime fallback) {
  ConvertTo(from, fallback);
  return fallback;
}

Engine::TimeSpan StringExtension::ToTimeSpan(const Text& from, Engine::TimeSpan fallback) {
  ConvertTo(from, fallback);
  return fallback;
}

std::optional<int64_t> StringExtension::ParseEnum(
    const Text& from, const std::vector<std::pair<std::string_view, int64_t>>& members, bool ignoreCase) {
  if (!from) {
    Engine::Log::Error("Value cannot be null. (Parameter 'value')");
    return std::nullopt;
  }
  std::string_view s = Trim(*from);
  if (s.empty()) {
    Engine::Log::Error("Must specify valid information for parsing in the string. (Parameter 'value')");
    return std::nullopt;
  }
  char first = s.front();
  // A leading digit or sign settles that the text is a number; it is not tried as a name
  // afterwards. The value is not checked against the members, so a number that no member has is
  // returned too.
  if (std::isdigit(static_cast<unsigned char>(first)) || first == '-' || first == '+') {
    if (auto number = Engine::Text::TryParseInt64(s, Engine::CultureInfo::InvariantCulture())) return number;
    Engine::Log::Error("Requested value '" + std::string(*from) + "' was not found.");
    return std::nullopt;
  }
  int64_t result = 0;
  // The values of all names are or-ed: with Apple = 1 and Plum = 4, "Apple, Plum" gives 5. One
  // unknown part fails the whole text, and so does the empty part after a trailing comma unless a
  // member has an empty name.
  for (std::string_view part : Split(s, ',')) {
    part = Trim(part);
    bool found = false;
    for (const auto& [name, value] : members) {
      if (ignoreCase ? EqualsIgnoreCase(name, part) : name == part) {
        result |= value;
        found = true;
        // When two members match, as names differing only in case can, the earlier one in the list
        // wins.
        break;
      }
    }
    if (!found) {
      Engine::Log::Error("Requested value '" + std::string(*from) + "' was not found.");
      return std::nullopt;
    }
  }
  return result;
}

std::string StringExtension::RemoveSceneObjectCloneString(std::string_view from) {
  static constexpr std::string_view kClone = "(Clone)";
  std::string result;
  result.reserve(from.size());
  size_t start = 0;
  while (true) {
    size_t at = from.find(kClone, start);
    if (at == std::string_view::npos) break;
    // Copies the stretch between two markers, so one in the middle goes as well: "Car(Clone)_2"
    // becomes "Car_2". The result is not searched again.
    result.append(from.substr(start, at - start));
    start = at + kClone.size();
  }
  result.append(from.substr(start));
  return result;
}

// The text and the tag name are inserted as they are, with no escaping.
std::string StringExtension::AddTag(std::string_view text, std::string_view tagName) {
  std::string result;
  result.append("<").append(tagName).append(">").append(text).append("</").append(tagName).append(">");
  return result;
}

std::string StringExtension::AddTag(std::string_view text, std::string_view tagName,
                                    const std::optional<std::string>& value1) {
  std::string result;
  result.append("<").append(tagName).append("=").append(value1.value_or(""));
  result.append(">").append(text).append("</").append(tagName).append(">");
  return result;
}

std::string StringExtension::AddColorTag(std::string_view text, const std::optional<std::string>& colorName) {
  return AddTag(text, "color", colorName);
}
