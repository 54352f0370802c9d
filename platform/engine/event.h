// Engine::Event<Args...>: a list of listeners called in the order they were added. Each
// listener is removed by the token Add returned, or by a key of its own: the script bindings
// use a script function's identity as its key, so the same function removes what it added.
// Invoke calls the listeners present when it starts (one added meanwhile waits for the next
// call; one removed meanwhile is skipped). A listener that throws is logged and the rest run.
#pragma once

#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/object.h"

namespace Engine {

// Logs a listener's exception at exception level (in event.cpp, so this header stays light).
void LogListenerError(std::exception_ptr error);

// A listener bound in a scene or template file: a method (from its type's method table) of a
// component, called with no arguments.
struct BoundCall {
  Ref<Object> target;
  std::string method;
};
// Calls it; a target that is gone does nothing, a method the target lacks is logged.
void InvokeBoundCall(const BoundCall& call);

template <class... Args>
class Event {
 public:
  using Listener = std::function<void(Args...)>;
  using Token = uint64_t;

  Event() = default;
  // Copies share nothing: a copy starts with the same listeners under new entries.
  Event(const Event& other) : bound_(other.bound_) {
    for (const auto& e : other.entries_) entries_.push_back(std::make_shared<Entry>(*e));
  }
  Event& operator=(const Event& other) {
    if (this != &other) *this = Event(other);
    return *this;
  }
  Event(Event&&) noexcept = default;
  Event& operator=(Event&&) noexcept = default;

  // A null key means "no key"; the token is unique within the process.
  Token AddListener(Listener listener, const void* key = nullptr) {
    static Token nextToken = 1;
    auto entry = std::make_shared<Entry>();
    entry->listener = std::move(listener);
    entry->key = key;
    entry->token = nextToken++;
    entries_.push_back(entry);
    return entry->token;
  }
  // False when no listener has that token.
  bool RemoveListener(Token token) {
    return RemoveFirst([token](const Entry& e) { return e.token == token; });
  }
  // Removes the earliest listener added with that key; false when there is none.
  bool RemoveListenerByKey(const void* key) {
    if (key == nullptr) return false;
    return RemoveFirst([key](const Entry& e) { return e.key == key; });
  }
  bool HasKey(const void* key) const {
    for (const auto& e : entries_)
      if (e->key == key && key != nullptr) return true;
    return false;
  }
  void RemoveAllListeners() {
    for (auto& e : entries_) e->removed = true;
    entries_.clear();
  }
  int listenerCount() const { return static_cast<int>(entries_.size()); }

  // The listeners bound in the scene file; they run before the ones added in code.
  const std::vector<BoundCall>& boundCalls() const { return bound_; }
  void SetBoundCalls(std::vector<BoundCall> calls) { bound_ = std::move(calls); }

  void Invoke(Args... args) const {
    if (!bound_.empty()) {
      std::vector<BoundCall> calls(bound_);
      for (const auto& call : calls) {
        try {
          InvokeBoundCall(call);
        } catch (...) {
          LogListenerError(std::current_exception());
        }
      }
    }
    if (entries_.empty()) return;
    std::vector<std::shared_ptr<Entry>> snapshot(entries_);
    for (const auto& e : snapshot) {
      if (e->removed || !e->listener) continue;
      try {
        e->listener(args...);
      } catch (...) {
        LogListenerError(std::current_exception());
      }
    }
  }

 private:
  struct Entry {
    Listener listener;
    const void* key = nullptr;
    Token token = 0;
    bool removed = false;
  };
  template <class Match>
  bool RemoveFirst(Match match) {
    for (auto it = entries_.begin(); it != entries_.end(); ++it) {
      if (match(**it)) {
        (*it)->removed = true;
        entries_.erase(it);
        return true;
      }
    }
    return false;
  }
  std::vector<std::shared_ptr<Entry>> entries_;
  std::vector<BoundCall> bound_;
};

}  // namespace Engine
