// Cost of the engine preference store: entry reads and writes against a bare ordered map
// lookup (the reference, measured in the same run), and a whole save of 1,000 entries.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <map>
#include <string>

#include "platform/engine/application.h"
#include "platform/engine/player_prefs.h"

namespace {

namespace fs = std::filesystem;

constexpr int kEntries = 1000;

std::string KeyOf(int i) {
  return "preference.key." + std::to_string(i);
}

// Fills the preference store with kEntries entries under a folder of its own for as long as one
// benchmark function runs, then removes that folder.
struct Store {
  fs::path folder;
  Store() {
    // The process id keeps two runs on one machine out of each other's folder.
    folder = fs::temp_directory_path() / ("roadnest_prefs_bench_" + std::to_string(::getpid()));
    Engine::ApplicationFacts facts;
    facts.persistentDataPath = folder.string();
    Engine::Application::SetFacts(facts);
    // Must follow SetFacts, because the folder to load from is one of those facts.
    Engine::PlayerPrefs::Reload();
    for (int i = 0; i < kEntries; ++i) {
      // The remainder picks the type, giving 334 ints, 333 floats and 333 strings. The keys read
      // below depend on this split.
      if (i % 3 == 0) Engine::PlayerPrefs::SetInt(KeyOf(i), i);
      if (i % 3 == 1) Engine::PlayerPrefs::SetFloat(KeyOf(i), i * 0.1f);
      if (i % 3 == 2) Engine::PlayerPrefs::SetString(KeyOf(i), "value text " + std::to_string(i));
    }
  }
  ~Store() {
    // The overload that takes an error code reports a file system failure there instead of
    // throwing, and an exception leaving a destructor would end the process.
    std::error_code ec;
    fs::remove_all(folder, ec);
  }
};

void BM_ReferenceMapFind(benchmark::State& state) {
  std::map<std::string, int, std::less<>> map;
  for (int i = 0; i < kEntries; ++i) map[KeyOf(i)] = i;
  const std::string key = KeyOf(501);
  for (auto _ : state) benchmark::DoNotOptimize(map.find(key));
}
BENCHMARK(BM_ReferenceMapFind);

void BM_GetInt(benchmark::State& state) {
  Store store;
  // 501 % 3 is 0, so this entry was stored as an int.
  const std::string key = KeyOf(501);
  for (auto _ : state) benchmark::DoNotOptimize(Engine::PlayerPrefs::GetInt(key));
}
BENCHMARK(BM_GetInt);

void BM_SetInt(benchmark::State& state) {
  Store store;
  const std::string key = KeyOf(501);
  int value = 0;
  for (auto _ : state) Engine::PlayerPrefs::SetInt(key, ++value);
}
BENCHMARK(BM_SetInt);

void BM_GetString(benchmark::State& state) {
  Store store;
  // 500 % 3 is 2, so this entry holds the string "value text 500".
  const std::string key = KeyOf(500);
  for (auto _ : state) benchmark::DoNotOptimize(Engine::PlayerPrefs::GetString(key));
}
BENCHMARK(BM_GetString);

void BM_Save1000Entries(benchmark::State& state) {
  Store store;
  for (auto _ : state) benchmark::DoNotOptimize(Engine::PlayerPrefs::Save());
}
BENCHMARK(BM_Save1000Entries)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
