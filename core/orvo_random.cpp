/*
 * Turns raw draws from one replaceable source into the choices the host asks for. Each operation
 * fetches the source through Source(), which follows a pointer shared by the whole program and
 * starting at the engine's generator. The number and order of draws in an operation are part of
 * its behaviour: adding, dropping or swapping one shifts all later results of a seeded run.
 */
#include "core/orvo_random.h"

#include <string>
#include <utility>

#include "platform/engine/random.h"
#include "platform/math/mathf.h"

namespace {

class EngineSource final : public RandomSource {
 public:
  int32_t Range(int32_t min, int32_t max) override { return Engine::Random::Range(min, max); }
  float Range(float min, float max) override { return Engine::Random::Range(min, max); }
};

EngineSource engineSource;
// Borrowed, not owned, and not null: SetSource replaces a null with engineSource, so Source() can
// dereference it unchecked.
RandomSource* currentSource = &engineSource;

}  // namespace

void OrvoRandom::SetSource(RandomSource* source) {
  currentSource = source != nullptr ? source : &engineSource;
}

RandomSource& OrvoRandom::Source() {
  return *currentSource;
}

bool OrvoRandom::whether() {
  return Source().Range(0, 2) == 1;
}

float OrvoRandom::sign() {
  return Source().Range(0, 2) == 0 ? -1.0f : 1.0f;
}

float OrvoRandom::Near(float radius, float center) {
  return Source().Range(center - radius, center + radius);
}

int32_t OrvoRandom::Near(int32_t radius, int32_t center) {
  // The integer range leaves out its top, hence the + 1: radius 2 around 10 asks for [8, 13) and
  // gives 8 to 12.
  return Source().Range(center - radius, center + radius + 1);
}

std::vector<int32_t> OrvoRandom::Perm(int32_t from, int32_t to) {
  if (from > to) {
    throw Engine::ArgumentError("OrvoRandom.Perm: from " + std::to_string(from) + " is above to " +
                                std::to_string(to));
  }
  std::vector<int32_t> values;
  // Widened to 64 bits before subtracting, since the distance between two int32_t values may not
  // fit in 32.
  values.reserve(static_cast<size_t>(static_cast<int64_t>(to) - from));
  for (int64_t v = from; v < to; ++v) values.push_back(static_cast<int32_t>(v));
  for (size_t i = values.size(); i > 1; --i) {
    // The range includes i - 1 itself, so an element may stay where it is; leaving that out would
    // make some orders impossible. A list of n elements costs n - 1 draws.
    auto j = static_cast<size_t>(Source().Range(0, static_cast<int32_t>(i)));
    std::swap(values[i - 1], values[j]);
  }
  return values;
}

int32_t OrvoRandom::GetRoll(std::span<float> chances, float& result, bool takeAway) {
  float total = 0;
  for (float chance : chances) total += chance;
  // For chances {2, 2} the total is 4, and taking off so tiny a number rounds back to 4, so the
  // total itself can be drawn.
  float x = Source().Range(0.0f, total - Engine::Mathf::Epsilon);
  result = x;
  int32_t chosen = -1;
  int32_t lastPositive = -1;
  float start = 0;
  for (size_t i = 0; i < chances.size(); ++i) {
    float end = start + chances[i];
    // Each interval holds its start but not its end: with {2, 2}, 2.0 belongs to index 1. A zero
    // chance has an empty interval and cannot match.
    if (start <= x && x < end) {
      chosen = static_cast<int32_t>(i);
      break;
    }
    if (chances[i] > 0) lastPositive = static_cast<int32_t>(i);
    start = end;
  }
  // x can equal the total (the draw includes its top) or fall just past the last interval
  // after rounding; a positive total still chooses.
  if (chosen < 0 && total > 0) chosen = lastPositive;
  // Writes through the span into the caller's table, so repeated rolls choose without repetition
  // until no positive chance is left and the answer is -1.
  if (chosen >= 0 && takeAway) chances[static_cast<size_t>(chosen)] = 0;
  return chosen;
}

int32_t OrvoRandom::Roll(std::span<float> chances, bool takeAway) {
  float result;
  return GetRoll(chances, result, takeAway);
}

Engine::Vector2 OrvoRandom::Position(const Engine::Vector2& min, const Engine::Vector2& max) {
  float x = Source().Range(min.x, max.x);
  float y = Source().Range(min.y, max.y);
  return {x, y};
}

Engine::Vector3 OrvoRandom::Position(const Engine::Vector3& min, const Engine::Vector3& max) {
  float x = Source().Range(min.x, max.x);
  float y = Source().Range(min.y, max.y);
  float z = Source().Range(min.z, max.z);
  return {x, y, z};
}

Engine::Vector2 OrvoRandom::Position(const Engine::Vector2& min, const Engine::Vector2& max, int32_t cols,
                                     int32_t rows) {
  // cols and rows must be at least 1. From 0 to 10 in 2 columns a cell is 5 wide, so x is 0 or 5
  // and the far edge is not returned.
  float cellX = (max.x - min.x) / static_cast<float>(cols);
  float cellY = (max.y - min.y) / static_cast<float>(rows);
  int32_t i = Source().Range(0, cols);
  int32_t j = Source().Range(0, rows);
  return {min.x + cellX * static_cast<float>(i), min.y + cellY * static_cast<float>(j)};
}

Engine::Vector3 OrvoRandom::Position(const Engine::Vector3& min, const Engine::Vector3& max, int32_t cols,
                                     int32_t layers, int32_t rows) {
  float cellX = (max.x - min.x) / static_cast<float>(cols);
  float cellY = (max.y - min.y) / static_cast<float>(layers);
  float cellZ = (max.z - min.z) / static_cast<float>(rows);
  int32_t i = Source().Range(0, cols);
  int32_t j = Source().Range(0, layers);
  int32_t k = Source().Range(0, rows);
  return {min.x + cellX * static_cast<float>(i), min.y + cellY * static_cast<float>(j),
          min.z + cellZ * static_cast<float>(k)};
}
