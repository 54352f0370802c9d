// The change event of an observable value: a list of callbacks taking the new value.
// Observable properties own one each; observers join and leave by an identity token,
// since a std::function cannot be compared with another.
#pragma once

#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace Orvo {

// Identifies one observer of an event. Host code keeps the id that AddListener returns;
// script bindings pass their own stable id (the script function's identity) so that
// removing the same function finds it again.
struct ObserverId {
  uint64_t value = 0;
  friend bool operator==(ObserverId a, ObserverId b) = default;
};

template <typename T>
class ChangeEvent {
 public:
  using Callback = std::function<void(const T&)>;

  ChangeEvent() = default;
  virtual ~ChangeEvent() = default;
  ChangeEvent(const ChangeEvent&) = delete;
  ChangeEvent& operator=(const ChangeEvent&) = delete;

  // Adds a callback under a fresh id and returns the id.
  ObserverId AddListener(Callback callback) {
    ObserverId id{NextId()};
    listeners_.push_back({id, std::move(callback)});
    return id;
  }

  // Adds a callback under the caller's id; the same id may be added more than once.
  void AddListener(ObserverId id, Callback callback) { listeners_.push_back({id, std::move(callback)}); }

  // Removes every callback added under the id; false when there was none.
  bool RemoveListener(ObserverId id) {
    auto before = listeners_.size();
    std::erase_if(listeners_, [id](const Entry& e) { return e.id == id; });
    return listeners_.size() != before;
  }

  void RemoveAllListeners() { listeners_.clear(); }

  size_t ListenerCount() const { return listeners_.size(); }

  // Calls every callback in the order added. The list is copied first, so callbacks that
  // add or remove observers change only later notifications. An exception from a
  // callback stops the notification and reaches the caller.
  void Invoke(const T& value) const {
    if (listeners_.empty()) return;
    if (listeners_.size() == 1) {
      Callback only = listeners_.front().callback;
      if (only) only(value);
      return;
    }
    std::vector<Entry> snapshot = listeners_;
    for (const Entry& entry : snapshot) {
      if (entry.callback) entry.callback(value);
    }
  }

 private:
  struct Entry {
    ObserverId id;
    Callback callback;
  };

  // Fresh ids come from the top of the range, away from the small ids callers choose.
  static uint64_t NextId() {
    static uint64_t next = ~uint64_t{0};
    return next--;
  }

  std::vector<Entry> listeners_;
};

}  // namespace Orvo
