// CSV table reading: Template::CSVLoader::ReadUTF8File on 20 and 50 MB tables of short records
// and of long quoted fields spread over many lines, beside the bare work of reading the same
// file and splitting it into lines with memchr, in the same run. Bytes per second of the file.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include "host/csv_loader.h"

namespace {

namespace fs = std::filesystem;

enum Kind { kShort = 0, kLong = 1 };

const fs::path& Folder() {
  static const fs::path folder = [] {
    std::string pattern = (fs::temp_directory_path() / "roadnest-tables-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) std::abort();
    return fs::path(pattern);
  }();
  return folder;
}

// The table file of a kind and size, written once per run.
const std::string& TableFile(Kind kind, int megabytes) {
  static std::map<std::pair<int, int>, std::string> files;
  auto key = std::make_pair(static_cast<int>(kind), megabytes);
  if (auto it = files.find(key); it != files.end()) return it->second;
  const size_t target = static_cast<size_t>(megabytes) << 20;
  std::string text = "id,name,seats,note\n";
  std::string note;
  for (int line = 0; line < 40; ++line)
    note += "line " + std::to_string(line) + " of a long note, with \"\"quotes\"\"\n";
  for (int id = 1; text.size() < target; ++id) {
    if (kind == kShort) {
      text += std::to_string(id) + ",Van" + std::to_string(id % 97) + ",2,small and quick\n";
    } else {
      text += std::to_string(id) + ",Truck,3,\"" + note + "end\"\n";
    }
  }
  const fs::path file =
      Folder() / ((kind == kShort ? "short-" : "long-") + std::to_string(megabytes) + ".csv");
  std::ofstream(file, std::ios::binary) << text;
  return files.emplace(key, file.string()).first->second;
}

void BM_ReadUTF8File(benchmark::State& state) {
  const std::string& file = TableFile(static_cast<Kind>(state.range(0)), static_cast<int>(state.range(1)));
  const auto size = fs::file_size(file);
  for (auto _ : state) {
    Template::CSVLoader loader;
    loader.ReadUTF8File(file);
    benchmark::DoNotOptimize(loader.GetRows());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(size));
}

// The reference: the file read whole and split into lines, nothing kept.
void BM_ReadAndSplitLines(benchmark::State& state) {
  const std::string& file = TableFile(static_cast<Kind>(state.range(0)), static_cast<int>(state.range(1)));
  const auto size = fs::file_size(file);
  for (auto _ : state) {
    std::ifstream in(file, std::ios::binary);
    std::string bytes(size, '\0');
    in.read(bytes.data(), static_cast<std::streamsize>(size));
    size_t lines = 0;
    const char* p = bytes.data();
    const char* end = p + bytes.size();
    while (p < end) {
      const void* nl = std::memchr(p, '\n', static_cast<size_t>(end - p));
      if (nl == nullptr) break;
      p = static_cast<const char*>(nl) + 1;
      ++lines;
    }
    benchmark::DoNotOptimize(lines);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(size));
}

void Sizes(benchmark::internal::Benchmark* b) {
  for (int kind : {kShort, kLong})
    for (int mb : {20, 50}) b->Args({kind, mb});
  b->ArgNames({"long", "MB"})->Unit(benchmark::kMillisecond);
}

BENCHMARK(BM_ReadAndSplitLines)->Apply(Sizes);
BENCHMARK(BM_ReadUTF8File)->Apply(Sizes);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  std::error_code ec;
  fs::remove_all(Folder(), ec);
  return 0;
}
