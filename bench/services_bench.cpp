// Posting into one action queue from 1 and 8 threads, against a bare mutex-and-deque queue of
// the same actions in the same run.
#include <benchmark/benchmark.h>

#include <deque>
#include <functional>
#include <memory>
#include <mutex>

#include "services/action_queues.h"

namespace {

struct BareQueue {
  std::mutex mutex;
  std::deque<std::function<void()>> actions;
  void Post(std::function<void()> action) {
    std::lock_guard lock(mutex);
    actions.push_back(std::move(action));
  }
};

// Shared by the threads of one run. Thread 0 creates the queue before the loop and drops it
// afterwards; the library holds all threads at the loop's start and end, so none of them posts to
// a missing queue.
std::unique_ptr<Orvo::ActionQueues> queues;
std::unique_ptr<BareQueue> bare;
int sink = 0;

void BM_ActionQueuePost(benchmark::State& state) {
  if (state.thread_index() == 0) queues = std::make_unique<Orvo::ActionQueues>(nullptr);
  for (auto _ : state) {
    queues->AddActionToQueue([] { ++sink; }, 0);
  }
  state.SetItemsProcessed(state.iterations());
  if (state.thread_index() == 0) queues.reset();
}

void BM_BareQueuePost(benchmark::State& state) {
  if (state.thread_index() == 0) bare = std::make_unique<BareQueue>();
  for (auto _ : state) {
    // Nothing here takes actions out, so the deque grows until the reset and sink stays untouched.
    bare->Post([] { ++sink; });
  }
  state.SetItemsProcessed(state.iterations());
  if (state.thread_index() == 0) bare.reset();
}

}  // namespace

// Wall-clock time makes the wait for a contended lock count, which CPU time would miss.
BENCHMARK(BM_BareQueuePost)->Threads(1)->Threads(8)->UseRealTime();
BENCHMARK(BM_ActionQueuePost)->Threads(1)->Threads(8)->UseRealTime();

BENCHMARK_MAIN();
