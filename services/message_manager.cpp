/*
 * Runs queued actions on the main thread and lets other threads find the queues to post to. Each
 * manager owns an ActionQueues endpoint and lists it, weakly, in a mutex-guarded registry. Awake
 * builds the queues before it initialises advertising, the three update callbacks each run at most
 * one action from their own queue, and OnDestroy closes the endpoint and withdraws it.
 */
#include "services/message_manager.h"

#include <algorithm>
#include <mutex>
#include <vector>

#include "platform/engine/world.h"
#include "platform/sdk/ad_mediation_sdk.h"
#include "services/orvo_ads.h"

namespace Orvo {
namespace {

// The endpoints of the live managers in creation order, for lookups off the main thread.
struct LiveEndpoints {
  std::mutex mutex;
  // Weak references, so the registry does not keep the queues of a destroyed manager alive.
  std::vector<std::weak_ptr<ActionQueues>> endpoints;
};

LiveEndpoints& Live() {
  static LiveEndpoints live;
  return live;
}

void Withdraw(const std::shared_ptr<ActionQueues>& endpoint) {
  std::lock_guard lock(Live().mutex);
  // Entries whose queues are already gone are swept out along with the given one.
  std::erase_if(Live().endpoints, [&](const std::weak_ptr<ActionQueues>& e) {
    auto held = e.lock();
    return !held || held == endpoint;
  });
}

}  // namespace

std::shared_ptr<ActionQueues> MessageManager::CurrentEndpoint() {
  std::lock_guard lock(Live().mutex);
  // Newest first: when a scene load briefly leaves two managers alive, posts go to the later one.
  // Closed endpoints are skipped because they drop posts.
  for (auto it = Live().endpoints.rbegin(); it != Live().endpoints.rend(); ++it) {
    auto endpoint = it->lock();
    if (endpoint && !endpoint->closed()) return endpoint;
  }
  return nullptr;
}

void MessageManager::Awake() {
  Initialize();
  // Deliveries that the ad SDK's thread started before a frame reach the queues before that
  // frame runs them, so runs do not depend on thread timing.
  sdkFlushSystem_ = Engine::World::Current().AddFrameSystem(Engine::FramePhase::Early,
                                                            [] { Engine::AdMediationSdk::Flush(); });
  OrvoAds::Initialize();
}

void MessageManager::Initialize() {
  // A repeated call must retire the old queues first, or posters could still find them although no
  // callback runs them any more.
  if (actionQueues) {
    actionQueues->Close();
    Withdraw(actionQueues);
  }
  actionQueues = std::make_shared<ActionQueues>([this](Action action, float delay) {
    // The wait belongs to this component, so a delayed action is lost if the manager is destroyed
    // first.
    StartCoroutine(InvokeActionWithDelay(std::move(action), delay));
  });
  // Taken only after Withdraw has returned, since that locks the same non-recursive mutex.
  std::lock_guard lock(Live().mutex);
  Live().endpoints.push_back(actionQueues);
}

Engine::Routine MessageManager::InvokeActionWithDelay(Action action, float delay) {
  co_await Engine::WaitForSecondsRealtime(delay);
  action();
}

void MessageManager::AddActionToQueue(Action action, int queueId) {
  actionQueues->AddActionToQueue(std::move(action), queueId);
}

void MessageManager::AddActionToQueueWithDelay(Action action, int queueId, float delay) {
  actionQueues->AddActionToQueueWithDelay(std::move(action), queueId, delay);
}

void MessageManager::AddActionToQueueWithDelayCycle(Action action, int queueId, int delayCycle) {
  actionQueues->AddActionToQueueWithDelayCycle(std::move(action), queueId, delayCycle);
}

std::shared_ptr<ActionQueues> MessageManager::FindEndpoint() {
  auto* manager = Engine::FindObjectOfType<MessageManager>();
  return manager != nullptr ? manager->endpoint() : nullptr;
}

void MessageManager::Update() {
  actionQueues->RunOne(updateQueue);
}
void MessageManager::FixedUpdate() {
  actionQueues->RunOne(fixedUpdateQueue);
}
void MessageManager::LateUpdate() {
  actionQueues->RunOne(lateUpdateQueue);
}

void MessageManager::OnDestroy() {
  // A negative id means Awake never registered the flush, so there is nothing to remove.
  if (sdkFlushSystem_ >= 0) Engine::World::Current().RemoveFrameSystem(sdkFlushSystem_);
  sdkFlushSystem_ = -1;
  if (actionQueues) {
    actionQueues->Close();
    Withdraw(actionQueues);
  }
}

}  // namespace Orvo
