/*
 * Converts text between UTF-8 and the form script strings use, and moves it on and off the Duktape
 * stack. Push and Get apply the two conversions, so their callers handle only UTF-8. Each
 * direction first scans for bytes that may need rewriting and copies the input unchanged when
 * there are none.
 */
#include "platform/script/script_text.h"

#include <cstdint>

namespace Engine::ScriptText {
namespace {

// Bytes above 0xF4 count too, so true only means that the full pass must look closer.
bool HasFourByteLead(std::string_view s) {
  for (unsigned char c : s) {
    if (c >= 0xF0) return true;
  }
  return false;
}

// 0xED 0xA0..0xBF starts an encoded surrogate.
bool HasSurrogate(std::string_view s) {
  // Writing i + 1 < size avoids the unsigned wrap that size() - 1 would have on empty text.
  for (size_t i = 0; i + 1 < s.size(); ++i) {
    if (static_cast<unsigned char>(s[i]) == 0xED && (static_cast<unsigned char>(s[i + 1]) & 0xE0) == 0xA0) {
      return true;
    }
  }
  return false;
}

// Expects cp in 0x800..0xFFFF and does not check it. 0xD83D gives ED A0 BD.
void Append3(std::string& out, uint32_t cp) {
  out += static_cast<char>(0xE0 | (cp >> 12));
  out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
  out += static_cast<char>(0x80 | (cp & 0x3F));
}

}  // namespace

std::string ToEngine(std::string_view utf8) {
  if (!HasFourByteLead(utf8)) return std::string(utf8);
  std::string out;
  out.reserve(utf8.size() + 8);
  for (size_t i = 0; i < utf8.size();) {
    auto c = static_cast<unsigned char>(utf8[i]);
    if (c >= 0xF0 && c <= 0xF4 && i + 3 < utf8.size()) {
      auto b1 = static_cast<unsigned char>(utf8[i + 1]), b2 = static_cast<unsigned char>(utf8[i + 2]),
           b3 = static_cast<unsigned char>(utf8[i + 3]);
      if ((b1 & 0xC0) == 0x80 && (b2 & 0xC0) == 0x80 && (b3 & 0xC0) == 0x80) {
        uint32_t cp = ((c & 0x07u) << 18) | ((b1 & 0x3Fu) << 12) | ((b2 & 0x3Fu) << 6) | (b3 & 0x3Fu);
        if (cp >= 0x10000 && cp <= 0x10FFFF) {
          // U+1F697 leaves 0xF697, whose upper and lower ten bits give 0xD83D and 0xDE97.
          cp -= 0x10000;
          Append3(out, 0xD800 + (cp >> 10));
          Append3(out, 0xDC00 + (cp & 0x3FF));
          i += 4;
          continue;
        }
      }
    }
    // Malformed, overlong or truncated sequences pass through byte by byte.
    out += static_cast<char>(c);
    ++i;
  }
  return out;
}

std::string FromEngine(std::string_view s) {
  if (!HasSurrogate(s)) return std::string(s);
  std::string out;
  out.reserve(s.size());
  auto surrogateAt = [&](size_t i) -> uint32_t {
    if (i + 2 < s.size() && static_cast<unsigned char>(s[i]) == 0xED &&
        (static_cast<unsigned char>(s[i + 1]) & 0xE0) == 0xA0 &&
        (static_cast<unsigned char>(s[i + 2]) & 0xC0) == 0x80) {
      return 0xD000u | ((static_cast<unsigned char>(s[i + 1]) & 0x3Fu) << 6) |
             (static_cast<unsigned char>(s[i + 2]) & 0x3Fu);
    }
    // Zero can mean "none" because real surrogates start at 0xD800.
    return 0;
  };
  for (size_t i = 0; i < s.size();) {
    uint32_t hi = surrogateAt(i);
    if (hi == 0) {
      out += s[i++];
      continue;
    }
    // Only a high surrogate looks ahead. If another high one follows, just the first is replaced,
    // and the second can still pair.
    uint32_t lo = hi < 0xDC00 ? surrogateAt(i + 3) : 0;
    if (lo >= 0xDC00) {
      uint32_t cp = 0x10000 + ((hi - 0xD800) << 10) + (lo - 0xDC00);
      out += static_cast<char>(0xF0 | (cp >> 18));
      out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
      out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (cp & 0x3F));
      i += 6;
    } else {
      out += "\xEF\xBF\xBD";  // a lone surrogate has no UTF-8 form
      i += 3;
    }
  }
  return out;
}

void Push(duk_context* ctx, std::string_view utf8) {
  if (!HasFourByteLead(utf8)) {
    duk_push_lstring(ctx, utf8.data(), utf8.size());
    return;
  }
  std::string converted = ToEngine(utf8);
  duk_push_lstring(ctx, converted.data(), converted.size());
}

std::string Get(duk_context* ctx, duk_idx_t idx) {
  duk_size_t len = 0;
  // duk_safe_to_lstring replaces the value at idx with its string, and a failing coercion yields
  // the error's text instead of throwing.
  const char* p =
      duk_is_string(ctx, idx) ? duk_get_lstring(ctx, idx, &len) : duk_safe_to_lstring(ctx, idx, &len);
  return FromEngine(std::string_view(p, len));
}

}  // namespace Engine::ScriptText
