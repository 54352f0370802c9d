#include "services/message_manager.h"

#include "platform/engine/world.h"
#include "platform/sdk/ad_mediation_sdk.h"
#include "services/orvo_ads.h"

namespace Orvo {

void MessageManager::Awake() {
  Initialize();
  // Deliveries that the ad SDK's thread started before a frame reach the queues before that
  // frame runs them, so runs do not depend on thread timing.
  sdkFlushSystem_ = Engine::World::Current().AddFrameSystem(Engine::FramePhase::Early,
                                                            [] { Engine::AdMediationSdk::Flush(); });
  OrvoAds::Initialize();
}

void MessageManager::Initialize() {
  if (actionQueues) actionQueues->Close();
  actionQueues = std::make_shared<ActionQueues>([this](Action action, float delay) {
    StartCoroutine(InvokeActionWithDelay(std::move(action), delay));
  });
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
  if (sdkFlushSystem_ >= 0) Engine::World::Current().RemoveFrameSystem(sdkFlushSystem_);
  sdkFlushSystem_ = -1;
  if (actionQueues) actionQueues->Close();
}

}  // namespace Orvo
