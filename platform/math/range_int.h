// A run of integers (`RangeInt`): start and length, ending before start + length.
#pragma once

namespace Engine {

struct RangeInt {
  int start = 0;
  int length = 0;

  constexpr RangeInt() = default;
  constexpr RangeInt(int start, int length) : start(start), length(length) {}

  constexpr int end() const { return start + length; }

  friend constexpr bool operator==(const RangeInt& a, const RangeInt& b) {
    return a.start == b.start && a.length == b.length;
  }
  friend constexpr bool operator!=(const RangeInt& a, const RangeInt& b) { return !(a == b); }
};

}  // namespace Engine
