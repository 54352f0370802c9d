/*
 * Completes each show request at once, running the close or reward callback before it returns
 * true, so the callback runs inside the caller's own call.
 */
#include "services/dummy_source.h"

#include "platform/engine/log.h"

namespace Orvo {
namespace {

std::shared_ptr<DummySource>& Shared() {
  static std::shared_ptr<DummySource> source;
  return source;
}

}  // namespace

std::shared_ptr<DummySource> DummySource::instance() {
  if (!Shared()) Shared() = std::make_shared<DummySource>();
  return Shared();
}

void DummySource::SetInstance(std::shared_ptr<DummySource> source) {
  // Holders of the previous source keep it alive; only later instance() calls see the change.
  Shared() = std::move(source);
}

void DummySource::Initialize() {
  Engine::Log::Info("[DummySource] initialized");
}

bool DummySource::ShowInterstitial(Callback onClose) {
  if (onClose) onClose();
  return true;
}

bool DummySource::ShowRewardedVideo(Callback onRewarded, Callback) {
  if (onRewarded) onRewarded();
  return true;
}

}  // namespace Orvo
