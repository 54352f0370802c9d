// A random source for tests that answers the draws the test scripts, so each edge, face or
// branch can be chosen, and records the ranges asked for. A draw the test did not script fails
// the test and gives 0.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <deque>
#include <utility>
#include <vector>

#include "core/orvo_random.h"

class ScriptedDraws : public RandomSource {
 public:
  std::deque<int32_t> ints;
  std::deque<float> floats;
  std::vector<std::pair<int32_t, int32_t>> intRanges;
  std::vector<std::pair<float, float>> floatRanges;
  int32_t Range(int32_t min, int32_t max) override {
    intRanges.emplace_back(min, max);
    return Next(ints);
  }
  float Range(float min, float max) override {
    floatRanges.emplace_back(min, max);
    return Next(floats);
  }

 private:
  template <class T>
  static T Next(std::deque<T>& queue) {
    if (queue.empty()) {
      ADD_FAILURE() << "a draw that the test did not script";
      return T();
    }
    T v = queue.front();
    queue.pop_front();
    return v;
  }
};
