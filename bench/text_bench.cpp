// Number and date text forms against the standard library conversions they build on.
#include <benchmark/benchmark.h>

#include <charconv>
#include <string>

#include "platform/text/date_time.h"
#include "platform/text/number_text.h"

namespace {

void BM_FormatFloat(benchmark::State& state) {
  float value = 1234.5678f;
  for (auto _ : state) {
    benchmark::DoNotOptimize(Engine::Text::FormatFloat(value));
    // Moves the value on, so the loop isn't converting one constant.
    value += 0.25f;
  }
}
BENCHMARK(BM_FormatFloat);

void BM_ReferenceToCharsG7(benchmark::State& state) {
  float value = 1234.5678f;
  char buffer[64];
  for (auto _ : state) {
    // General form with precision 7 keeps seven significant digits, so the first value becomes
    // "1234.568".
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, 7);
    // Building a string charges the reference for a result object as well as for the digits.
    benchmark::DoNotOptimize(std::string(buffer, result.ptr));
    value += 0.25f;
  }
}
BENCHMARK(BM_ReferenceToCharsG7);

void BM_TryParseDouble(benchmark::State& state) {
  const std::string text = " -1234.5678e-3 ";
  for (auto _ : state) benchmark::DoNotOptimize(Engine::Text::TryParseDouble(text));
}
BENCHMARK(BM_TryParseDouble);

void BM_ReferenceFromChars(benchmark::State& state) {
  // Has no outer spaces, unlike the text above, because from_chars doesn't skip leading white
  // space and would fail on it.
  const std::string text = "-1234.5678e-3";
  for (auto _ : state) {
    // Left uninitialised because from_chars writes it on success, here with -1.2345678.
    double value;
    benchmark::DoNotOptimize(std::from_chars(text.data(), text.data() + text.size(), value));
    benchmark::DoNotOptimize(value);
  }
}
BENCHMARK(BM_ReferenceFromChars);

void BM_DateTimeRoundTrip(benchmark::State& state) {
  const Engine::DateTime value(2024, 5, 1, 8, 30, 0, 0, Engine::DateTimeKind::Utc);
  // One iteration covers both directions, formatting the value and parsing that text back.
  for (auto _ : state) benchmark::DoNotOptimize(Engine::DateTime::ParseRoundTrip(value.ToRoundTripString()));
}
BENCHMARK(BM_DateTimeRoundTrip);

}  // namespace

BENCHMARK_MAIN();
