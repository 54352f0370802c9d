// Strict Base64 and the decoders built on it: any text either decodes or raises FormatError;
// what decodes re-encodes to canonical text that decodes to the same bytes, and any bytes
// survive an encode and decode.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "fuzz/fuzz_support.h"
#include "persistence/orvo_crypto.h"
#include "platform/engine/errors.h"

using Orvo::OrvoCrypto;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  Fuzz::SetFacts();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text = Fuzz::AsText(data, size);
  try {
    Orvo::Bytes bytes = OrvoCrypto::FromBase64(text);
    const std::string canonical = OrvoCrypto::ToBase64(bytes);
    FUZZ_CHECK(canonical.size() == (bytes.size() + 2) / 3 * 4);
    FUZZ_CHECK(OrvoCrypto::FromBase64(canonical) == bytes);
  } catch (const Engine::FormatError&) {
  }
  for (auto decode : {+[](std::string_view t) { return OrvoCrypto::DecodeByBase64(t); },
                      +[](std::string_view t) { return OrvoCrypto::DecryptByB64Reverse(t); },
                      +[](std::string_view t) { return OrvoCrypto::DecryptByB64XOR(t); }}) {
    try {
      decode(text);
    } catch (const Engine::FormatError&) {
    }
  }
  const std::span<const uint8_t> raw(data, size);
  FUZZ_CHECK(OrvoCrypto::FromBase64(OrvoCrypto::ToBase64(raw)) == Orvo::Bytes(raw.begin(), raw.end()));
  return 0;
}
