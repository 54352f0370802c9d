/*
 * Answers whether analytics is ready from an atomic flag, unless an installed reader decides
 * instead.
 */
#include "services/app_analytics_readiness.h"

#include <atomic>

namespace {

std::atomic<bool> faInit{false};
std::function<bool()>& Reader() {
  static std::function<bool()> reader;
  return reader;
}

}  // namespace

bool AppAnalyticsReadiness::FAInit() {
  return faInit.load(std::memory_order_acquire);
}
void AppAnalyticsReadiness::SetFAInit(bool ready) {
  // Pairs with the acquire load in FAInit: a thread that reads true also sees what was written
  // before this store.
  faInit.store(ready, std::memory_order_release);
}

bool AppAnalyticsReadiness::IsReady() {
  return Reader() ? Reader()() : FAInit();
}
void AppAnalyticsReadiness::SetReader(std::function<bool()> reader) {
  Reader() = std::move(reader);
}

void AppAnalyticsReadiness::Reset() {
  SetFAInit(false);
  Reader() = nullptr;
}
