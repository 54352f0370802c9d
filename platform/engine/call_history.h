// What a recording stand-in (an SDK, the animator, a body's forces, a scripted transport) keeps
// of the calls made to it, for tests to read: the latest `limit` calls in order. Older calls
// are dropped, so a long session's memory stays flat whatever it calls. Every stand-in that
// records calls keeps them in one of these.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <utility>

namespace Engine {

template <class T>
class CallHistory {
 public:
  static constexpr size_t kDefaultLimit = 256;

  explicit CallHistory(size_t limit = kDefaultLimit) : limit_(limit > 0 ? limit : 1) {}

  void push_back(T call) {
    if (calls_.size() >= limit_) calls_.pop_front();
    calls_.push_back(std::move(call));
    ++total_;
  }
  void clear() {
    calls_.clear();
    total_ = 0;
  }

  size_t size() const { return calls_.size(); }
  bool empty() const { return calls_.empty(); }
  const T& operator[](size_t index) const { return calls_[index]; }
  const T& front() const { return calls_.front(); }
  const T& back() const { return calls_.back(); }
  auto begin() const { return calls_.begin(); }
  auto end() const { return calls_.end(); }

  size_t limit() const { return limit_; }
  // Calls recorded since the last clear, kept or dropped.
  uint64_t total() const { return total_; }

 private:
  std::deque<T> calls_;
  size_t limit_;
  uint64_t total_ = 0;
};

}  // namespace Engine
