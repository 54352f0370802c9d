/*
 * Passes each log line to the optional stdout echo and to the registered hooks. Write copies the
 * hook list under the mutex, prints under that same mutex, and calls the hooks only after
 * releasing it, so a hook may itself log or add and remove hooks. LogCapture is one such hook,
 * storing lines under a mutex of its own.
 */
#include "platform/engine/log.h"

#include <cstdio>
#include <map>
#include <memory>

namespace Engine {
namespace {

struct LogState {
  std::mutex mutex;
  // Ordered by id, so hooks run in the order they were added. Shared ownership keeps a hook alive
  // for a Write that already copied the list when RemoveHook erases it.
  std::map<int, std::shared_ptr<Log::Hook>> hooks;
  int nextId = 1;
  bool echo = false;
};

LogState& State() {
  static LogState state;
  return state;
}

// Set while this thread runs hooks. Being per thread, it does not silence lines that other threads
// log meanwhile.
thread_local bool inHook = false;

}  // namespace

const char* LogTypeName(LogType type) {
  switch (type) {
    case LogType::Error:
      return "error";
    case LogType::Assert:
      return "assert";
    case LogType::Warning:
      return "warning";
    case LogType::Log:
      return "info";
    case LogType::Exception:
      return "exception";
  }
  return "info";
}

void Log::Write(LogType type, std::string_view text, std::string_view stackTrace) {
  LogLine line{type, std::string(text), std::string(stackTrace)};
  std::vector<std::shared_ptr<Hook>> hooks;
  bool echo;
  {
    std::lock_guard lock(State().mutex);
    echo = State().echo;
    // Inside a hook the list stays empty: the nested line can still be echoed, then Write returns
    // early and leaves inHook set for the outer call.
    if (!inHook) {
      hooks.reserve(State().hooks.size());
      for (auto& [id, hook] : State().hooks) hooks.push_back(hook);
    }
    if (echo) {
      // Printed under the lock so that lines from different threads, and the stack below each, do
      // not mix.
      std::printf("[%s] %s\n", LogTypeName(type), line.text.c_str());
      // The stack, one frame a line, indented under its line.
      size_t start = 0;
      while (start < line.stackTrace.size()) {
        size_t end = line.stackTrace.find('\n', start);
        // The last frame may have no line end after it.
        if (end == std::string::npos) end = line.stackTrace.size();
        // Blank lines in the stack are skipped.
        if (end > start)
          std::printf("    %.*s\n", static_cast<int>(end - start), line.stackTrace.data() + start);
        start = end + 1;
      }
      std::fflush(stdout);
    }
  }
  if (hooks.empty()) return;
  inHook = true;
  for (auto& hook : hooks) {
    try {
      (*hook)(line);
    } catch (...) {
      // A failing hook must not take the logging thread down.
    }
  }
  inHook = false;
}

int Log::AddHook(Hook hook) {
  std::lock_guard lock(State().mutex);
  // Ids are not handed out again, and Reset does not restart the count, so an old id cannot remove
  // a newer hook.
  int id = State().nextId++;
  State().hooks[id] = std::make_shared<Hook>(std::move(hook));
  return id;
}

void Log::RemoveHook(int id) {
  std::lock_guard lock(State().mutex);
  State().hooks.erase(id);
}

void Log::SetEcho(bool echo) {
  std::lock_guard lock(State().mutex);
  State().echo = echo;
}

void Log::Reset() {
  std::lock_guard lock(State().mutex);
  State().hooks.clear();
  State().echo = false;
}

LogCapture::LogCapture() {
  // The hook holds this object's address, which is why a capture cannot be copied and removes its
  // hook in the destructor.
  hookId_ = Log::AddHook([this](const LogLine& line) {
    std::lock_guard lock(mutex_);
    lines_.push_back(line);
  });
}

LogCapture::~LogCapture() {
  Log::RemoveHook(hookId_);
}

std::vector<LogLine> LogCapture::Lines() const {
  std::lock_guard lock(mutex_);
  // Returns a copy made under the lock, so the caller can read it while other threads go on
  // logging.
  return lines_;
}

std::vector<std::string> LogCapture::Texts(LogType type) const {
  std::lock_guard lock(mutex_);
  std::vector<std::string> out;
  for (auto& l : lines_)
    if (l.type == type) out.push_back(l.text);
  return out;
}

bool LogCapture::Contains(std::string_view text) const {
  std::lock_guard lock(mutex_);
  for (auto& l : lines_)
    if (l.text.find(text) != std::string::npos) return true;
  return false;
}

bool LogCapture::Contains(LogType type, std::string_view text) const {
  std::lock_guard lock(mutex_);
  for (auto& l : lines_)
    if (l.type == type && l.text.find(text) != std::string::npos) return true;
  return false;
}

size_t LogCapture::Count(LogType type) const {
  std::lock_guard lock(mutex_);
  size_t n = 0;
  for (auto& l : lines_)
    if (l.type == type) ++n;
  return n;
}

void LogCapture::Clear() {
  std::lock_guard lock(mutex_);
  lines_.clear();
}

}  // namespace Engine
