// The host's small random choices: coin flips, signs, values near a centre, elements,
// permutations, the weighted roll over a table of chances and positions in a box or on a
// grid. Every draw comes from the engine's one generator (or a source a test installs), in
// the order each operation lists, so a seed replays them. Main thread only.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "platform/engine/errors.h"
#include "platform/math/vector2.h"
#include "platform/math/vector3.h"

// Where the draws come from; the engine's generator unless a test installs another.
class RandomSource {
 public:
  virtual ~RandomSource() = default;
  // An integer in [min, max); min when max <= min.
  virtual int32_t Range(int32_t min, int32_t max) = 0;
  // A float in [min, max], both ends included.
  virtual float Range(float min, float max) = 0;
};

class OrvoRandom {
 public:
  OrvoRandom() = delete;

  // nullptr restores the engine's generator. The source must outlive its use.
  static void SetSource(RandomSource* source);
  static RandomSource& Source();

  static bool whether();
  static float sign();
  // A float in [center - radius, center + radius].
  static float Near(float radius, float center = 0);
  // An integer from center - radius to center + radius, both included.
  static int32_t Near(int32_t radius, int32_t center = 0);

  // A random element; an empty list raises ArgumentError.
  template <typename T>
  static const T& Select(std::span<const T> items) {
    if (items.empty()) throw Engine::ArgumentError("OrvoRandom.Select: the list is empty");
    return items[static_cast<size_t>(Source().Range(0, static_cast<int32_t>(items.size())))];
  }
  template <typename T>
  static const T& Select(const std::vector<T>& items) {
    return Select(std::span<const T>(items));
  }

  // Removes and returns a random element; an empty list gives T's zero and draws nothing.
  template <typename T>
  static T Pick(std::vector<T>& items) {
    if (items.empty()) return T{};
    auto index = static_cast<size_t>(Source().Range(0, static_cast<int32_t>(items.size())));
    T picked = std::move(items[index]);
    items.erase(items.begin() + static_cast<std::ptrdiff_t>(index));
    return picked;
  }

  // from, from + 1, ..., to - 1 in a uniformly random order (Fisher-Yates: for i from the last
  // index down to 1, swap i with a draw in [0, i]). from > to raises ArgumentError.
  static std::vector<int32_t> Perm(int32_t from, int32_t to);

  // The weighted roll: the index of the interval of the chances, laid end to end from 0, that
  // a float drawn from [0, total] falls in; `result` receives the drawn number. A draw at the
  // very top of a table with a positive total goes to the last positive chance, so only a
  // table without any positive chance answers -1. With takeAway the chosen chance becomes 0.
  static int32_t GetRoll(std::span<float> chances, float& result, bool takeAway = false);
  static int32_t Roll(std::span<float> chances, bool takeAway = false);

  // Components drawn in the order x, y (, z), each between the corners' components.
  static Engine::Vector2 Position(const Engine::Vector2& min, const Engine::Vector2& max);
  static Engine::Vector3 Position(const Engine::Vector3& min, const Engine::Vector3& max);
  // The minimum corner of a random cell of a cols x rows grid (draws: column, then row).
  static Engine::Vector2 Position(const Engine::Vector2& min, const Engine::Vector2& max, int32_t cols,
                                  int32_t rows);
  // x split into cols, y into layers, z into rows (draws in that order).
  static Engine::Vector3 Position(const Engine::Vector3& min, const Engine::Vector3& max, int32_t cols,
                                  int32_t layers, int32_t rows);
};

// A comparer that ignores its arguments and answers -1, 0 or 1 at random.
template <typename T>
class RandomComparer {
 public:
  int32_t Compare(const T&, const T&) const { return vs[OrvoRandom::Source().Range(0, 3)]; }

 private:
  static constexpr int32_t vs[3] = {-1, 0, 1};
};
