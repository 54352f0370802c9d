// Text crossing between the host (UTF-8) and the script engine, whose strings hold
// characters outside the BMP as surrogate pairs, each pair encoded as two 3-byte sequences.
// Every string the bindings, the loader and the console pass goes through these.
#pragma once

#include <string>
#include <string_view>

#include "duktape.h"

namespace Engine::ScriptText {

// UTF-8 with 4-byte sequences → the engine's form (surrogate pairs as 3-byte sequences).
std::string ToEngine(std::string_view utf8);
// The engine's form → UTF-8: surrogate pairs become 4-byte sequences, a lone surrogate U+FFFD.
std::string FromEngine(std::string_view engineText);

// Pushes UTF-8 text as a script string.
void Push(duk_context* ctx, std::string_view utf8);
// The string at idx as UTF-8; a non-string value is coerced with ToString first.
std::string Get(duk_context* ctx, duk_idx_t idx);

}  // namespace Engine::ScriptText
