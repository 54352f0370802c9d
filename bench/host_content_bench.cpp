// Hot-update unpacking: an archive of 500 script modules (10 MB) unpacked into the unpack
// folder, checked for bundle.js, digested and renamed into the staged folder, beside a bare
// libzip loop that reads and writes the same entries into a folder, in one run.
#include <benchmark/benchmark.h>
#include <unistd.h>
#include <zip.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "host/runtime_file_processer.h"
#include "platform/engine/application.h"
#include "platform/engine/log.h"
#include "platform/zip/zip_test_archive.h"

namespace {

namespace fs = std::filesystem;

constexpr int kModules = 500;
constexpr size_t kModuleBytes = 20 * 1024;

// Script-like text that deflates about as real modules do.
std::string ModuleText(int index) {
  static const char* words[] = {
      "var ", "function ", "return ", "host.Engine.", "Debug.Log(", "this.", "prototype", " = ",
      "; ",   "{ ",        "} ",      "if (",         ") ",         "count", "value",     "\n"};
  uint32_t state = 2654435761u * static_cast<uint32_t>(index + 1);
  std::string text = "// module " + std::to_string(index) + "\n";
  while (text.size() < kModuleBytes) {
    state = state * 1664525u + 1013904223u;
    text += words[(state >> 24) % 16];
    if ((state & 0xff) < 40) text += std::to_string(state % 100000);
  }
  text.resize(kModuleBytes);
  return text;
}

struct Fixture {
  fs::path root;
  std::vector<uint8_t> archive;

  Fixture() {
    std::string pattern = (fs::temp_directory_path() / "roadnest-content-bench-XXXXXX").string();
    root = mkdtemp(pattern.data());
    Engine::ApplicationFacts facts;
    facts.persistentDataPath = root.string();
    Engine::Application::SetFacts(facts);
    std::vector<Engine::ZipTesting::TestEntry> entries;
    entries.push_back({"bundle.js", ModuleText(0)});
    for (int i = 1; i < kModules; ++i) {
      entries.push_back(
          {"modules/group" + std::to_string(i % 10) + "/m" + std::to_string(i) + ".js", ModuleText(i)});
    }
    archive = Engine::ZipTesting::MakeZip(entries);
  }
  ~Fixture() {
    std::error_code ec;
    fs::remove_all(root, ec);
  }
};

Fixture& F() {
  static Fixture fixture;
  return fixture;
}

void BM_UnpackArchive(benchmark::State& state) {
  Fixture& f = F();
  // The unpack's progress lines would dominate the echo; keep the log quiet.
  Engine::Log::SetEcho(false);
  for (auto _ : state) {
    std::string result = Template::RuntimeFileProcesser::UnpackArchive(f.archive, "typescript");
    if (result != "success") state.SkipWithError("the unpack failed");
    benchmark::DoNotOptimize(result);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * kModules *
                          static_cast<int64_t>(kModuleBytes));
}
BENCHMARK(BM_UnpackArchive)->Unit(benchmark::kMillisecond);

// The same entries read with libzip and written as files, with nothing else.
void BM_BareLibzipLoop(benchmark::State& state) {
  Fixture& f = F();
  const fs::path out = f.root / "bare";
  std::vector<char> buffer(2048);
  for (auto _ : state) {
    fs::remove_all(out);
    fs::create_directories(out);
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* source = zip_source_buffer_create(f.archive.data(), f.archive.size(), 0, &error);
    zip_t* archive = zip_open_from_source(source, ZIP_RDONLY, &error);
    zip_int64_t count = zip_get_num_entries(archive, 0);
    for (zip_int64_t i = 0; i < count; ++i) {
      fs::path file = out / zip_get_name(archive, static_cast<zip_uint64_t>(i), ZIP_FL_ENC_RAW);
      fs::create_directories(file.parent_path());
      std::ofstream stream(file, std::ios::binary | std::ios::trunc);
      zip_file_t* entry = zip_fopen_index(archive, static_cast<zip_uint64_t>(i), 0);
      zip_int64_t n = 0;
      while ((n = zip_fread(entry, buffer.data(), buffer.size())) > 0) stream.write(buffer.data(), n);
      zip_fclose(entry);
    }
    zip_discard(archive);
    zip_error_fini(&error);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * kModules *
                          static_cast<int64_t>(kModuleBytes));
}
BENCHMARK(BM_BareLibzipLoop)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
