/*
 * Records analytics calls and answers dependency checks with a configurable status. A check either
 * runs its continuation at once on a short-lived worker thread or, while holding is on, parks it
 * until ReleaseDependencyChecks. Status, hold flag and parked continuations share one mutex, which
 * is released before a continuation runs, so a continuation may change them or start another
 * check.
 */
#include "platform/sdk/app_analytics_sdk.h"

#include <atomic>
#include <mutex>
#include <thread>

namespace Engine {
namespace {

SdkCallLog& Log() {
  static SdkCallLog log;
  return log;
}

struct State {
  std::mutex mutex;
  DependencyStatus status = DependencyStatus::Available;
  bool hold = false;
  std::vector<AppAnalyticsSdk::Continuation> held;
};

State& Shared() {
  static State state;
  return state;
}

// The continuation runs off the caller's thread; joining keeps runs deterministic.
void RunOnWorker(std::vector<AppAnalyticsSdk::Continuation> continuations, DependencyStatus status) {
  if (continuations.empty()) return;
  // Capturing by reference works because the join below keeps this frame alive until the worker is
  // done. Empty continuations are skipped, and an exception leaving one would end the process.
  std::thread worker([&] {
    for (auto& continuation : continuations) {
      if (continuation) continuation(status);
    }
  });
  worker.join();
}

}  // namespace

void AppAnalyticsSdk::CheckAndFixDependenciesAsync(Continuation continuation) {
  Log().Record("CheckAndFixDependenciesAsync");
  DependencyStatus status;
  {
    std::lock_guard lock(Shared().mutex);
    if (Shared().hold) {
      Shared().held.push_back(std::move(continuation));
      return;
    }
    // The status is read under the lock and passed on by value, so a change made later does not
    // affect this check.
    status = Shared().status;
  }
  std::vector<Continuation> one;
  one.push_back(std::move(continuation));
  RunOnWorker(std::move(one), status);
}

void AppAnalyticsSdk::DefaultInstance() {
  Log().Record("DefaultInstance");
}

void AppAnalyticsSdk::LogEvent(std::string_view name) {
  Log().Record("LogEvent", {std::string(name)});
}

void AppAnalyticsSdk::LogEvent(std::string_view name, const SdkParameter& parameter) {
  Log().Record("LogEvent", {std::string(name), parameter.Text()});
}

void AppAnalyticsSdk::LogEvent(std::string_view name, const std::vector<SdkParameter>& parameters) {
  std::vector<std::string> args{std::string(name)};
  for (const auto& p : parameters) args.push_back(p.Text());
  Log().Record("LogEvent", std::move(args));
}

void AppAnalyticsSdk::SetDependencyStatus(DependencyStatus status) {
  std::lock_guard lock(Shared().mutex);
  Shared().status = status;
}

void AppAnalyticsSdk::SetHoldDependencyChecks(bool hold) {
  std::lock_guard lock(Shared().mutex);
  // Turning the hold off does not run what is already parked; that takes ReleaseDependencyChecks.
  Shared().hold = hold;
}

void AppAnalyticsSdk::ReleaseDependencyChecks() {
  std::vector<Continuation> held;
  DependencyStatus status;
  {
    std::lock_guard lock(Shared().mutex);
    // The hold flag stays as it is, so a continuation that checks again while holding is on goes
    // into the emptied list and waits for the next release. Parked checks get the status of the
    // moment of release: parked under Available and released under UnavailableMissing, they see
    // UnavailableMissing.
    held.swap(Shared().held);
    status = Shared().status;
  }
  RunOnWorker(std::move(held), status);
}

std::vector<SdkCall> AppAnalyticsSdk::Calls() {
  return Log().Calls();
}
std::vector<SdkCall> AppAnalyticsSdk::Calls(std::string_view name) {
  return Log().Calls(name);
}

void AppAnalyticsSdk::Reset() {
  Log().Clear();
  std::lock_guard lock(Shared().mutex);
  Shared().status = DependencyStatus::Available;
  Shared().hold = false;
  // Parked continuations are dropped without being called.
  Shared().held.clear();
}

}  // namespace Engine
