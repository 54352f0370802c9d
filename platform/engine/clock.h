// The one source of real time for the engine: the frame loop reads it once a frame. Tests and
// the runner step a ManualClock with a fixed delta; nothing else reads the wall clock.
#pragma once

#include <chrono>

namespace Engine {

class Clock {
 public:
  virtual ~Clock() = default;
  // Seconds since the clock started; never goes back.
  virtual double Now() const = 0;
};

// Stands still until it is advanced by hand.
class ManualClock : public Clock {
 public:
  double Now() const override { return now_; }
  // A negative step raises ArgumentError.
  void Advance(double seconds);

 private:
  double now_ = 0.0;
};

// Steady wall-clock time since construction, for interactive runs.
class SystemClock : public Clock {
 public:
  SystemClock() : start_(std::chrono::steady_clock::now()) {}
  double Now() const override {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
  }

 private:
  std::chrono::steady_clock::time_point start_;
};

}  // namespace Engine
