/*
 * Exercises the log through its public calls: capture by kind and text, the exact echo format, the
 * numeric values of the kinds, and hook behaviour across threads. The log's state is shared by the
 * whole process, so each test removes the hooks it adds and the echo test turns echo off again.
 */
#include "platform/engine/log.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace Engine {
namespace {

TEST(LogTest, CaptureRecordsKindAndText) {
  LogCapture capture;
  Log::Error("bad 1");
  Log::Warning("careful");
  Log::Info("hello");
  ASSERT_EQ(capture.Lines().size(), 3u);
  EXPECT_EQ(capture.Lines()[0].type, LogType::Error);
  EXPECT_TRUE(capture.Contains(LogType::Warning, "care"));
  EXPECT_FALSE(capture.Contains(LogType::Error, "care"));
  EXPECT_EQ(capture.Count(LogType::Log), 1u);
}

TEST(LogTest, EchoIndentsTheStackUnderItsLine) {
  // Echo is needed here because only echoed lines reach stdout, where the format is compared as a
  // whole.
  Log::SetEcho(true);
  ::testing::internal::CaptureStdout();
  Log::Exception("Error: deep fault (in JsUpdate)",
                 "at deep (typescript/errors.js:3)\nat [anon] (bundle.js:5)");
  Log::Info("plain");
  std::string out = ::testing::internal::GetCapturedStdout();
  // Turned off before the comparison, so later tests do not print their lines.
  Log::SetEcho(false);
  EXPECT_EQ(out,
            "[exception] Error: deep fault (in JsUpdate)\n"
            "    at deep (typescript/errors.js:3)\n"
            "    at [anon] (bundle.js:5)\n"
            "[info] plain\n");
}

TEST(LogTest, KindNumbersAreTheEngines) {
  EXPECT_EQ(static_cast<int>(LogType::Error), 0);
  EXPECT_EQ(static_cast<int>(LogType::Assert), 1);
  EXPECT_EQ(static_cast<int>(LogType::Warning), 2);
  EXPECT_EQ(static_cast<int>(LogType::Log), 3);
  EXPECT_EQ(static_cast<int>(LogType::Exception), 4);
}

TEST(LogTest, HookThatLogsDoesNotRecurse) {
  // Added before the counting hook, so it has the lower id and sees the outer line first.
  LogCapture capture;
  std::atomic<int> calls = 0;
  int id = Log::AddHook([&](const LogLine&) {
    ++calls;
    Log::Info("from hook");
  });
  Log::Error("outer");
  Log::RemoveHook(id);
  // Logging from inside the hook must not call it a second time; without that guard the hook would
  // call itself endlessly.
  EXPECT_EQ(calls, 1);
  // The capture hook saw the outer line; the inner one reached no hook.
  EXPECT_TRUE(capture.Contains("outer"));
}

TEST(LogTest, HooksRunOnTheLoggingThread) {
  std::thread::id seen;
  int id = Log::AddHook([&](const LogLine&) { seen = std::this_thread::get_id(); });
  std::thread::id worker;
  std::thread t([&] {
    worker = std::this_thread::get_id();
    Log::Error("off main");
  });
  // The join makes both ids, written on the worker, ready to read here.
  t.join();
  Log::RemoveHook(id);
  EXPECT_EQ(seen, worker);
}

TEST(LogTest, ConcurrentWritersLoseNoLine) {
  LogCapture capture;
  std::vector<std::thread> threads;
  for (int i = 0; i < 4; ++i)
    threads.emplace_back([] {
      for (int j = 0; j < 500; ++j) Log::Info("x");
    });
  for (auto& t : threads) t.join();
  // Four threads with 500 lines each give 2000.
  EXPECT_EQ(capture.Count(LogType::Log), 2000u);
}

}  // namespace
}  // namespace Engine
