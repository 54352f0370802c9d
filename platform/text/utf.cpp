/*
 * Converts between UTF-8, UTF-16 and UTF-32 one code point at a time. The readers of UTF-8 loop
 * over DecodeUtf8, which moves the position forward by at least one byte, so the loops end on bad
 * input too. The writers of UTF-8 go through AppendUtf8, apart from the direct copies in
 * SanitizeUtf8. Both helpers turn what they can't represent into U+FFFD, so the conversions need
 * no error path.
 */
#include "platform/text/utf.h"

namespace Engine::Text {

namespace {

bool IsSurrogate(char32_t c) {
  return c >= 0xD800 && c <= 0xDFFF;
}

}  // namespace

char32_t DecodeUtf8(std::string_view text, std::size_t& pos) {
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  const unsigned char b0 = byte(pos);
  if (b0 < 0x80) {
    ++pos;
    return b0;
  }
  int length;
  // Range allowed for the second byte. Some lead bytes narrow it below, which rejects overlong
  // forms, surrogates and values past U+10FFFF before they are decoded.
  unsigned char low = 0x80;
  unsigned char high = 0xBF;
  char32_t value;
  // 0xC0 and 0xC1 are left out because they could only begin overlong forms of ASCII.
  if (b0 >= 0xC2 && b0 <= 0xDF) {
    length = 2;
    value = b0 & 0x1F;
  } else if (b0 >= 0xE0 && b0 <= 0xEF) {
    length = 3;
    value = b0 & 0x0F;
    if (b0 == 0xE0) low = 0xA0;   // overlong
    if (b0 == 0xED) high = 0x9F;  // surrogates
  } else if (b0 >= 0xF0 && b0 <= 0xF4) {
    length = 4;
    value = b0 & 0x07;
    if (b0 == 0xF0) low = 0x90;   // overlong
    if (b0 == 0xF4) high = 0x8F;  // past U+10FFFF
  } else {
    ++pos;
    return kReplacementCharacter;
  }
  std::size_t i = pos + 1;
  for (int k = 1; k < length; ++k, ++i) {
    if (i >= text.size()) {
      pos = i;
      return kReplacementCharacter;
    }
    const unsigned char b = byte(i);
    if (b < low || b > high) {
      pos = i;  // the bad byte starts the next sequence
      return kReplacementCharacter;
    }
    // The narrowed range applies to the second byte only; later ones may be anything from 0x80 to
    // 0xBF.
    low = 0x80;
    high = 0xBF;
    // Each continuation byte adds six bits: E6 95 B0 goes from 0x6 to 0x195 to 0x6570.
    value = (value << 6) | (b & 0x3F);
  }
  pos = i;
  return value;
}

void AppendUtf8(std::string& out, char32_t c) {
  if (IsSurrogate(c) || c > 0x10FFFF) c = kReplacementCharacter;
  if (c < 0x80) {
    out.push_back(static_cast<char>(c));
  } else if (c < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (c >> 6)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else if (c < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (c >> 12)));
    out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (c >> 18)));
    out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  }
}

bool IsValidUtf8(std::string_view text) {
  std::size_t pos = 0;
  while (pos < text.size()) {
    const std::size_t start = pos;
    // The decoder returns the same value for an error and for a real U+FFFD, so the consumed bytes
    // have to tell them apart.
    if (DecodeUtf8(text, pos) == kReplacementCharacter) {
      // A genuine U+FFFD is three bytes EF BF BD.
      if (pos - start != 3 || text.substr(start, 3) != "\xEF\xBF\xBD") return false;
    }
  }
  return true;
}

std::string SanitizeUtf8(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  std::size_t pos = 0;
  while (pos < text.size()) {
    const std::size_t start = pos;
    const unsigned char b0 = static_cast<unsigned char>(text[pos]);
    // ASCII is copied without calling the decoder.
    if (b0 < 0x80) {
      out.push_back(static_cast<char>(b0));
      ++pos;
      continue;
    }
    const char32_t c = DecodeUtf8(text, pos);
    // A real U+FFFD takes this branch too and is written back as the same three bytes.
    if (c == kReplacementCharacter)
      AppendUtf8(out, c);
    else
      out.append(text.substr(start, pos - start));
  }
  return out;
}

std::u16string Utf8ToUtf16(std::string_view text) {
  std::u16string out;
  // Enough for any input: a code point takes no more UTF-16 units than it has UTF-8 bytes.
  out.reserve(text.size());
  std::size_t pos = 0;
  while (pos < text.size()) {
    const char32_t c = DecodeUtf8(text, pos);
    if (c < 0x10000) {
      out.push_back(static_cast<char16_t>(c));
    } else {
      // The 20 bits left after the subtraction split into two halves of ten. U+1F69A gives 0xF69A,
      // hence 0xD83D and 0xDE9A.
      const char32_t v = c - 0x10000;
      out.push_back(static_cast<char16_t>(0xD800 + (v >> 10)));
      out.push_back(static_cast<char16_t>(0xDC00 + (v & 0x3FF)));
    }
  }
  return out;
}

std::string Utf16ToUtf8(std::u16string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char16_t u = text[i];
    if (u >= 0xD800 && u <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
      AppendUtf8(out, 0x10000 + ((static_cast<char32_t>(u) - 0xD800) << 10) + (text[i + 1] - 0xDC00));
      // The low surrogate was consumed with the high one, so it is skipped here.
      ++i;
    } else {
      AppendUtf8(out, u);  // a lone surrogate becomes U+FFFD
    }
  }
  return out;
}

std::u32string Utf8ToUtf32(std::string_view text) {
  std::u32string out;
  out.reserve(text.size());
  std::size_t pos = 0;
  while (pos < text.size()) out.push_back(DecodeUtf8(text, pos));
  return out;
}

std::string Utf32ToUtf8(std::u32string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char32_t c : text) AppendUtf8(out, c);
  return out;
}

// Counts what Utf8ToUtf16 would produce without building the string, so both must treat invalid
// bytes alike.
std::size_t Utf16Length(std::string_view text) {
  std::size_t length = 0;
  std::size_t pos = 0;
  while (pos < text.size()) length += DecodeUtf8(text, pos) >= 0x10000 ? 2 : 1;
  return length;
}

}  // namespace Engine::Text
