// The game folder's app.json: the input is its text. It gives the application facts or raises
// FormatError (ArgumentError for a data folder inside the game folder); nothing else escapes.
#include <cstddef>
#include <cstdint>
#include <filesystem>

#include "fuzz/fuzz_support.h"
#include "platform/engine/application.h"
#include "platform/engine/errors.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  try {
    Engine::Application::ParseFacts(Fuzz::AsText(data, size), "/fuzz/game",
                                    std::filesystem::path("/fuzz/data"));
  } catch (const Engine::FormatError&) {
  } catch (const Engine::ArgumentError&) {
  }
  return 0;
}
