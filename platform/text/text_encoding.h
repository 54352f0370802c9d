// Conversion between UTF-8 and other text encodings through the C library's iconv: data files
// may be written in the Chinese GBK code page. Unknown encodings and undecodable bytes are
// reported (by exception or replacement), never a crash.
#pragma once

#include <string>
#include <string_view>

namespace Engine::Text {

enum class EncodingErrors {
  Replace,  // undecodable bytes become U+FFFD, unencodable characters "?"
  Throw,    // FormatError naming the encoding and the byte offset
};

// Whether the C library knows the encoding (names like "UTF-8", "GBK", "UTF-16LE").
bool IsEncodingSupported(std::string_view encoding);

// Bytes in `encoding` to UTF-8. ArgumentError for an unknown encoding.
std::string DecodeToUtf8(std::string_view bytes, std::string_view encoding,
                         EncodingErrors errors = EncodingErrors::Replace);
// UTF-8 text (invalid sequences read as U+FFFD) to bytes in `encoding`. ArgumentError for an
// unknown encoding.
std::string EncodeFromUtf8(std::string_view text, std::string_view encoding,
                           EncodingErrors errors = EncodingErrors::Replace);

std::string GbkToUtf8(std::string_view bytes, EncodingErrors errors = EncodingErrors::Replace);
std::string Utf8ToGbk(std::string_view text, EncodingErrors errors = EncodingErrors::Replace);

// Reads a whole file's bytes as text: a byte-order mark at the start (UTF-8, UTF-16 LE/BE,
// UTF-32 LE/BE) decides the encoding and is dropped; otherwise `encoding` is used.
std::string DecodeWithByteOrderMark(std::string_view bytes, std::string_view encoding,
                                    EncodingErrors errors = EncodingErrors::Replace);

}  // namespace Engine::Text
