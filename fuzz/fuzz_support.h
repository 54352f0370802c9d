// Shared setup of the fuzz targets: application facts with known key settings and a private
// persistent-data folder, removed when the process ends. Header-only, for the targets.
#pragma once

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <string_view>
#include <system_error>

#include "platform/engine/application.h"

// An invariant of the decoder under test; a broken one ends the run as a crash would.
#define FUZZ_CHECK(condition)                                                            \
  do {                                                                                   \
    if (!(condition)) {                                                                  \
      std::fprintf(stderr, "%s:%d: check failed: %s\n", __FILE__, __LINE__, #condition); \
      std::abort();                                                                      \
    }                                                                                    \
  } while (false)

namespace Fuzz {

inline std::string_view AsText(const uint8_t* data, size_t size) {
  return {reinterpret_cast<const char*>(data), size};
}

// A folder of this process under the system's temporary folder.
inline const std::filesystem::path& TempFolder() {
  static const std::filesystem::path folder = [] {
    std::random_device device;
    auto dir = std::filesystem::temp_directory_path() /
               ("roadnest-fuzz-" + std::to_string(::getpid()) + "-" + std::to_string(device()));
    std::filesystem::create_directories(dir);
    std::atexit([] {
      std::error_code ec;
      std::filesystem::remove_all(TempFolder(), ec);
    });
    return dir;
  }();
  return folder;
}

// Facts with the save-file key, the cipher salt and vector, the dump password and data under
// TempFolder().
inline void SetFacts() {
  Engine::ApplicationFacts facts;
  facts.companyName = "FuzzCo";
  facts.productName = "FuzzProduct";
  facts.identifier = "com.fuzz.roadnest";
  facts.persistentDataPath = (TempFolder() / "data").string();
  facts.keys = {{"AES_SALT_KEY", "FuzzSaltFuzzSalt"},
                {"AES_RGBIV_KEY", "FuzzIVFuzzIVFuzz"},
                {"M_KEY", "0123456789ABCDEF0123456789abcdef"},
                {"PASSWORD", "FuzzDumpPassword"}};
  std::filesystem::create_directories(facts.persistentDataPath);
  Engine::Application::SetFacts(facts);
}

}  // namespace Fuzz
