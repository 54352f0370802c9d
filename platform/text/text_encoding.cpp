/*
 * Converts text between UTF-8 and named encodings through iconv. Each conversion opens its own
 * descriptor, so calls share no state. Decoding and encoding use the same loop: convert from the
 * current offset until iconv stops, then either throw or write a substitute, reset the converter
 * and step over the offending input. The byte-order-mark reader only picks an encoding and hands
 * the remaining bytes to those routines or to the UTF-8 sanitizer.
 */
#include "platform/text/text_encoding.h"

#include <iconv.h>

#include <cerrno>
#include <string>

#include "platform/engine/errors.h"
#include "platform/text/utf.h"

namespace Engine::Text {

namespace {

// Lowers ASCII letters only, so matching encoding names does not depend on the locale.
std::string Lower(std::string_view text) {
  std::string out(text);
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return out;
}

// The engine's names for UTF-16/32 mean little-endian without a byte-order mark; the C library
// reads "UTF-16" as big-endian with a mark, so those names are mapped.
std::string IconvName(std::string_view encoding) {
  const std::string lower = Lower(encoding);
  if (lower == "utf-16" || lower == "unicode" || lower == "utf-16le") return "UTF-16LE";
  if (lower == "bigendianunicode" || lower == "utf-16be") return "UTF-16BE";
  if (lower == "utf-32" || lower == "utf-32le") return "UTF-32LE";
  if (lower == "utf-32be") return "UTF-32BE";
  if (lower == "utf8") return "UTF-8";
  // Other names keep their spelling, and iconv decides whether it knows them.
  return std::string(encoding);
}

// Owns one iconv descriptor. Copying is disabled because two owners would close the same
// descriptor twice. Ok must be true before Run or Reset is called.
class Converter {
 public:
  Converter(std::string_view from, std::string_view to) {
    // A slash would let a caller append iconv suffixes such as "//IGNORE", which change how bad
    // input is handled and would bypass the error modes here. An empty name can mean the locale's
    // own encoding to iconv, so it is refused too.
    if (from.empty() || to.empty() || from.find('/') != std::string_view::npos ||
        to.find('/') != std::string_view::npos) {
      // The same value iconv_open returns on failure, so Ok needs a single test.
      handle_ = reinterpret_cast<iconv_t>(-1);
    } else {
      // iconv_open takes the target first, the reverse of this constructor's order.
      handle_ = iconv_open(IconvName(to).c_str(), IconvName(from).c_str());
    }
  }
  ~Converter() {
    if (Ok()) iconv_close(handle_);
  }
  Converter(const Converter&) = delete;
  Converter& operator=(const Converter&) = delete;

  bool Ok() const { return handle_ != reinterpret_cast<iconv_t>(-1); }

  // Converts as much as it can; stops at an invalid or incomplete sequence and returns the
  // number of input bytes consumed. `error` receives errno for the stop (0 at the end).
  std::size_t Run(std::string_view input, std::string& out, int& error) {
    // The cast only satisfies iconv's signature; the input bytes are not modified.
    char* in = const_cast<char*>(input.data());
    std::size_t inLeft = input.size();
    char buffer[4096];
    error = 0;
    while (true) {
      char* dst = buffer;
      std::size_t dstLeft = sizeof buffer;
      const std::size_t rc = iconv(handle_, inLeft > 0 ? &in : nullptr, &inLeft, &dst, &dstLeft);
      // Output is kept before the result is examined, because iconv may have converted good
      // characters ahead of the one that stopped it.
      out.append(buffer, static_cast<std::size_t>(dst - buffer));
      if (rc != static_cast<std::size_t>(-1)) {
        if (inLeft == 0) break;
        continue;
      }
      // A full buffer is no error: the pointers have advanced, and the next pass continues with an
      // empty buffer.
      if (errno == E2BIG) continue;
      error = errno;
      break;
    }
    // On an error iconv leaves its input position at the start of the bad sequence, so this count
    // is also that sequence's offset.
    return input.size() - inLeft;
  }

  // Returns the descriptor to its initial shift state, so that input after an error is not read
  // under a state left from before it.
  void Reset() { iconv(handle_, nullptr, nullptr, nullptr, nullptr); }

 private:
  iconv_t handle_;
};

[[noreturn]] void ThrowUnknown(std::string_view encoding) {
  throw ArgumentError("Unknown text encoding: " + std::string(encoding));
}

}  // namespace

bool IsEncodingSupported(std::string_view encoding) {
  Converter probe(encoding, "UTF-8");
  return probe.Ok();
}

std::string DecodeToUtf8(std::string_view bytes, std::string_view encoding, EncodingErrors errors) {
  Converter converter(encoding, "UTF-8");
  if (!converter.Ok()) ThrowUnknown(encoding);
  std::string out;
  // A two-byte GBK character often takes three bytes in UTF-8, hence the factor; the string still
  // grows if this is too small.
  out.reserve(bytes.size() * 3 / 2);
  std::size_t offset = 0;
  while (offset < bytes.size()) {
    int error = 0;
    // Run counts from the start of the slice it gets, so adding its result keeps the offset
    // relative to the whole input.
    offset += converter.Run(bytes.substr(offset), out, error);
    if (error == 0) break;
    if (errors == EncodingErrors::Throw)
      throw FormatError("Text is not valid " + std::string(encoding) + " at byte " + std::to_string(offset));
    AppendUtf8(out, kReplacementCharacter);
    converter.Reset();
    if (error == EINVAL) break;  // incomplete sequence at the end
    // Skips one byte and tries again. For GBK "a\xFF" followed by "b", the first run stops at
    // offset 1, U+FFFD is added, and the next run starts at "b".
    ++offset;
  }
  return out;
}

std::string EncodeFromUtf8(std::string_view text, std::string_view encoding, EncodingErrors errors) {
  Converter converter("UTF-8", encoding);
  if (!converter.Ok()) ThrowUnknown(encoding);
  // Cleaning the input first keeps malformed UTF-8 away from iconv. Offsets in the error message
  // count bytes of this cleaned copy.
  const std::string input = SanitizeUtf8(text);
  std::string question;
  std::string out;
  out.reserve(input.size());
  std::size_t offset = 0;
  while (offset < input.size()) {
    int error = 0;
    offset += converter.Run(std::string_view(input).substr(offset), out, error);
    if (error == 0) break;
    if (errors == EncodingErrors::Throw)
      throw FormatError("Text has a character that " + std::string(encoding) + " cannot hold at byte " +
                        std::to_string(offset));
    converter.Reset();
    // The substitute has to be in the target encoding: in UTF-16LE "?" is two bytes. It is built
    // on first need with a separate converter and then reused.
    if (question.empty()) {
      Converter q("UTF-8", encoding);
      int qError = 0;
      q.Run("?", question, qError);
    }
    out += question;
    std::size_t next = offset;
    DecodeUtf8(input, next);  // skip the whole character
    offset = next;
  }
  return out;
}

std::string GbkToUtf8(std::string_view bytes, EncodingErrors errors) {
  return DecodeToUtf8(bytes, "GBK", errors);
}

std::string Utf8ToGbk(std::string_view text, EncodingErrors errors) {
  return EncodeFromUtf8(text, "GBK", errors);
}

std::string DecodeWithByteOrderMark(std::string_view bytes, std::string_view encoding,
                                    EncodingErrors errors) {
  // Marks that contain zero bytes are given an explicit length in the table, since a view made
  // from a plain literal ends at the first zero.
  struct Mark {
    std::string_view bytes;
    std::string_view encoding;
  };
  // UTF-32 LE before UTF-16 LE: its mark starts with the same two bytes.
  static constexpr Mark kMarks[] = {
      {"\xEF\xBB\xBF", "UTF-8"},
      {std::string_view("\xFF\xFE\x00\x00", 4), "UTF-32LE"},
      {std::string_view("\x00\x00\xFE\xFF", 4), "UTF-32BE"},
      {"\xFF\xFE", "UTF-16LE"},
      {"\xFE\xFF", "UTF-16BE"},
  };
  for (const Mark& mark : kMarks) {
    // substr shortens to what is there, so input shorter than a mark simply does not match.
    if (bytes.substr(0, mark.bytes.size()) == mark.bytes) {
      const std::string_view rest = bytes.substr(mark.bytes.size());
      if (mark.encoding == "UTF-8") {
        // Strict mode goes through iconv, which can report a position; that position counts from
        // after the mark.
        if (errors == EncodingErrors::Throw) return DecodeToUtf8(rest, "UTF-8", errors);
        return SanitizeUtf8(rest);
      }
      return DecodeToUtf8(rest, mark.encoding, errors);
    }
  }
  const std::string lower = Lower(encoding);
  if ((lower == "utf-8" || lower == "utf8") && errors == EncodingErrors::Replace) return SanitizeUtf8(bytes);
  return DecodeToUtf8(bytes, encoding, errors);
}

}  // namespace Engine::Text
