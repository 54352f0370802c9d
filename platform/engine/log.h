// The engine log: every subsystem writes its lines here; the runner echoes them and the
// crash-reporting hook of the boot reads them. Thread-safe; hooks run on the logging thread.
#pragma once

#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

// Numbers match the engine's log kinds; scripts and stored telemetry rely on them.
enum class LogType { Error = 0, Assert = 1, Warning = 2, Log = 3, Exception = 4 };

const char* LogTypeName(LogType type);  // "error", "assert", "warning", "info", "exception"

struct LogLine {
  LogType type;
  std::string text;
  std::string stackTrace;
};

class Log {
 public:
  using Hook = std::function<void(const LogLine&)>;

  static void Write(LogType type, std::string_view text, std::string_view stackTrace = {});
  static void Info(std::string_view text) { Write(LogType::Log, text); }
  static void Warning(std::string_view text) { Write(LogType::Warning, text); }
  static void Error(std::string_view text) { Write(LogType::Error, text); }
  static void Exception(std::string_view text, std::string_view stackTrace = {}) {
    Write(LogType::Exception, text, stackTrace);
  }

  // Hooks are called outside the log's lock, on the thread that logs. A hook that logs
  // does not reach the hooks again on that thread (no recursion).
  static int AddHook(Hook hook);
  static void RemoveHook(int id);

  // Echo every line to stdout as "[error] text", its stack trace lines indented below it
  // (the runner turns this on).
  static void SetEcho(bool echo);

  // Drops every hook and turns echo off; for tests.
  static void Reset();
};

// Records every line written while it lives; tests assert on what was logged.
class LogCapture {
 public:
  LogCapture();
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  std::vector<LogLine> Lines() const;
  std::vector<std::string> Texts(LogType type) const;
  // True when some line of the kind contains the text.
  bool Contains(std::string_view text) const;
  bool Contains(LogType type, std::string_view text) const;
  size_t Count(LogType type) const;
  void Clear();

 private:
  mutable std::mutex mutex_;
  std::vector<LogLine> lines_;
  int hookId_;
};

}  // namespace Engine
