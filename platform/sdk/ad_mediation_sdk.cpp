/*
 * Answers ad calls in-process by recording the call, changing shared readiness state and posting
 * events to one SDK thread. A load is queued by Load, and Flush turns it into a posted task that
 * marks the unit ready and then calls the handlers. A show takes the readiness at once on the
 * caller's thread and posts the resulting events. State sits behind one mutex, apart from the
 * atomic initialized flag. That mutex is not recursive, so handlers run only after it is released
 * and may call back into this class.
 */
#include "platform/sdk/ad_mediation_sdk.h"

#include <atomic>
#include <map>
#include <mutex>
#include <optional>

#include "platform/sdk/sdk_event_thread.h"

namespace Engine {
namespace {

// Both kinds of subscription share one list and one id sequence, so Unsubscribe needs no kind. The
// subscribe methods fill just the handler that matches event and leave the other empty.
struct Subscription {
  int id;
  std::optional<AdEvent> event;  // none: the init-complete event
  AdMediationSdk::InitHandler onInit;
  AdMediationSdk::EventHandler onEvent;
};

struct State {
  std::mutex mutex;
  int nextId = 1;
  std::vector<Subscription> subscriptions;
  // One map serves interstitial and rewarded units alike, keyed by unit id. The transparent
  // comparator lets find take a string_view without building a string.
  std::map<std::string, bool, std::less<>> ready;
  std::string sdkKey;
  bool autoRespond = true;
  // Atomic because IsInitialized reads it without the mutex while the SDK thread may be setting
  // it.
  std::atomic<bool> initialized{false};
  // Loads asked for since the last Flush: they complete at the next one, so how many ads are
  // ready within a frame never depends on the SDK thread's timing.
  std::vector<std::pair<std::string, AdEvent>> pendingLoads;
};

State& Shared() {
  static State state;
  return state;
}

SdkCallLog& Log() {
  static SdkCallLog log;
  return log;
}

SdkEventThread& Thread() {
  static SdkEventThread thread;
  return thread;
}

bool AutoRespond() {
  std::lock_guard lock(Shared().mutex);
  return Shared().autoRespond;
}

// The caller must hold the mutex, since locking again here would deadlock. A string is built only
// when the unit is new; an unknown unit gets an entry even for false, which reads the same as
// having none.
void SetReadyLocked(std::string_view unit, bool ready) {
  auto it = Shared().ready.find(unit);
  if (it == Shared().ready.end()) {
    Shared().ready.emplace(std::string(unit), ready);
  } else {
    it->second = ready;
  }
}

bool IsReady(std::string_view unit) {
  std::lock_guard lock(Shared().mutex);
  auto it = Shared().ready.find(unit);
  return it != Shared().ready.end() && it->second;
}

// Whether the unit had an ad loaded; showing it uses the ad up in the same step.
bool TakeReady(std::string_view unit) {
  std::lock_guard lock(Shared().mutex);
  auto it = Shared().ready.find(unit);
  bool wasReady = it != Shared().ready.end() && it->second;
  // The check and the reset share one lock, so two shows racing for a single loaded ad cannot both
  // get true.
  SetReadyLocked(unit, false);
  return wasReady;
}

// Runs on the SDK thread: the handlers subscribed at delivery time, outside the lock.
void Deliver(AdEvent event, const AdEventArgs& args) {
  std::vector<AdMediationSdk::EventHandler> handlers;
  {
    // Handlers are copied out so that one of them can subscribe or unsubscribe without deadlocking
    // or invalidating the loop. Changes made after the copy take effect from the next delivery.
    // Init subscriptions have no event and so never compare equal here.
    std::lock_guard lock(Shared().mutex);
    for (const auto& s : Shared().subscriptions) {
      if (s.event == event && s.onEvent) handlers.push_back(s.onEvent);
    }
  }
  for (auto& handler : handlers) handler(args);
}

void Load(std::string_view unit, AdEvent loaded) {
  std::lock_guard lock(Shared().mutex);
  // With auto-respond off the request is dropped, not kept for later. A load queued before the
  // switch still completes, because SettleLoads does not look at the flag. Duplicate requests for
  // a unit stay separate and give one loaded event each.
  if (!Shared().autoRespond) return;
  Shared().pendingLoads.emplace_back(std::string(unit), loaded);
}

// Completes the loads asked for so far, on the SDK thread in the order asked.
void SettleLoads() {
  std::vector<std::pair<std::string, AdEvent>> loads;
  {
    std::lock_guard lock(Shared().mutex);
    // Swapping empties the queue in one step, so a load requested while these are being posted
    // lands in the next batch.
    loads.swap(Shared().pendingLoads);
  }
  for (auto& [unit, loaded] : loads) {
    AdEventArgs args;
    args.adUnitId = std::move(unit);
    // The task owns its arguments, because the local list is gone by the time the SDK thread may
    // run it.
    Thread().Post([args = std::move(args), loaded = loaded] {
      {
        std::lock_guard lock(Shared().mutex);
        // Readiness is set before the handlers run, so a loaded handler that polls or shows the
        // unit finds it ready. The lock ends first because those calls take it again.
        SetReadyLocked(args.adUnitId, true);
      }
      Deliver(loaded, args);
    });
  }
}

}  // namespace

// The text goes into the call log when Subscribe records it, so changing a name changes what Calls
// returns. A value outside the enum gives "Unknown".
const char* AdEventName(AdEvent event) {
  switch (event) {
    case AdEvent::InterstitialLoaded:
      return "InterstitialLoaded";
    case AdEvent::InterstitialLoadFailed:
      return "InterstitialLoadFailed";
    case AdEvent::InterstitialDisplayFailed:
      return "InterstitialDisplayFailed";
    case AdEvent::InterstitialHidden:
      return "InterstitialHidden";
    case AdEvent::RewardedLoaded:
      return "RewardedLoaded";
    case AdEvent::RewardedLoadFailed:
      return "RewardedLoadFailed";
    case AdEvent::RewardedDisplayFailed:
      return "RewardedDisplayFailed";
    case AdEvent::RewardedDisplayed:
      return "RewardedDisplayed";
    case AdEvent::RewardedClicked:
      return "RewardedClicked";
    case AdEvent::RewardedHidden:
      return "RewardedHidden";
    case AdEvent::RewardedReceivedReward:
      return "RewardedReceivedReward";
  }
  return "Unknown";
}

int AdMediationSdk::SubscribeSdkInitialized(InitHandler handler) {
  Log().Record("SubscribeSdkInitialized");
  std::lock_guard lock(Shared().mutex);
  // Ids start at 1 and Reset does not rewind them, so an id kept from before a reset does not
  // match a newer subscription.
  int id = Shared().nextId++;
  Shared().subscriptions.push_back(Subscription{id, std::nullopt, std::move(handler), {}});
  return id;
}

int AdMediationSdk::Subscribe(AdEvent event, EventHandler handler) {
  Log().Record("Subscribe", {AdEventName(event)});
  std::lock_guard lock(Shared().mutex);
  int id = Shared().nextId++;
  Shared().subscriptions.push_back(Subscription{id, event, {}, std::move(handler)});
  return id;
}

void AdMediationSdk::Unsubscribe(int subscriptionId) {
  std::lock_guard lock(Shared().mutex);
  // An unknown or already removed id matches no entry and leaves the list as it was.
  std::erase_if(Shared().subscriptions, [&](const Subscription& s) { return s.id == subscriptionId; });
}

size_t AdMediationSdk::SubscriberCount(AdEvent event) {
  std::lock_guard lock(Shared().mutex);
  size_t count = 0;
  // Entries with an empty handler are counted too, although Deliver skips them.
  for (const auto& s : Shared().subscriptions) count += s.event == event ? 1 : 0;
  return count;
}

size_t AdMediationSdk::SdkInitializedSubscriberCount() {
  std::lock_guard lock(Shared().mutex);
  size_t count = 0;
  for (const auto& s : Shared().subscriptions) count += s.event ? 0 : 1;
  return count;
}

void AdMediationSdk::SetSdkKey(std::string_view sdkKey) {
  Log().Record("SetSdkKey", {std::string(sdkKey)});
  std::lock_guard lock(Shared().mutex);
  Shared().sdkKey = std::string(sdkKey);
}

void AdMediationSdk::InitializeSdk() {
  Log().Record("InitializeSdk");
  // Completion is only posted here, so IsInitialized can still be false when this returns. With
  // auto-respond off it stays unchanged until FireSdkInitialized is called.
  if (AutoRespond()) FireSdkInitialized();
}

bool AdMediationSdk::IsInitialized() {
  return Shared().initialized;
}

void AdMediationSdk::LoadInterstitial(std::string_view adUnitId) {
  Log().Record("LoadInterstitial", {std::string(adUnitId)});
  Load(adUnitId, AdEvent::InterstitialLoaded);
}

void AdMediationSdk::LoadRewardedAd(std::string_view adUnitId) {
  Log().Record("LoadRewardedAd", {std::string(adUnitId)});
  Load(adUnitId, AdEvent::RewardedLoaded);
}

bool AdMediationSdk::IsInterstitialReady(std::string_view adUnitId) {
  return IsReady(adUnitId);
}
bool AdMediationSdk::IsRewardedAdReady(std::string_view adUnitId) {
  return IsReady(adUnitId);
}

void AdMediationSdk::ShowInterstitial(std::string_view adUnitId) {
  Log().Record("ShowInterstitial", {std::string(adUnitId)});
  if (!AutoRespond()) return;
  AdEventArgs args;
  args.adUnitId = std::string(adUnitId);
  // The ad is used up before any event is posted. After one load, a first show posts
  // InterstitialHidden and a second posts InterstitialDisplayFailed with errorCode -1, unless the
  // unit was made ready again in between.
  bool wasReady = TakeReady(adUnitId);
  if (wasReady) {
    Fire(AdEvent::InterstitialHidden, args);
  } else {
    args.errorCode = -1;
    args.errorMessage = "not ready";
    Fire(AdEvent::InterstitialDisplayFailed, args);
  }
}

void AdMediationSdk::ShowRewardedAd(std::string_view adUnitId) {
  Log().Record("ShowRewardedAd", {std::string(adUnitId)});
  if (!AutoRespond()) return;
  AdEventArgs args;
  args.adUnitId = std::string(adUnitId);
  bool wasReady = TakeReady(adUnitId);
  if (!wasReady) {
    args.errorCode = -1;
    args.errorMessage = "not ready";
    Fire(AdEvent::RewardedDisplayFailed, args);
    return;
  }
  Fire(AdEvent::RewardedDisplayed, args);
  // The reward goes into a copy, so the hidden event posted afterwards still carries rewardAmount
  // 0 and an empty label. The order of the three posts is the order in which handlers see
  // displayed, reward and hidden.
  AdEventArgs reward = args;
  reward.rewardLabel = "reward";
  reward.rewardAmount = 1;
  Fire(AdEvent::RewardedReceivedReward, reward);
  Fire(AdEvent::RewardedHidden, args);
}

void AdMediationSdk::SetAutoRespond(bool autoRespond) {
  std::lock_guard lock(Shared().mutex);
  Shared().autoRespond = autoRespond;
}

void AdMediationSdk::SetReady(std::string_view adUnitId, bool ready) {
  std::lock_guard lock(Shared().mutex);
  SetReadyLocked(adUnitId, ready);
}

void AdMediationSdk::FireSdkInitialized() {
  Thread().Post([] {
    // Set before the handlers run, so an init handler that asks IsInitialized gets true. Firing
    // again calls the handlers again; a handler subscribed after a delivery is not called for it
    // later.
    Shared().initialized = true;
    std::vector<InitHandler> handlers;
    {
      std::lock_guard lock(Shared().mutex);
      for (const auto& s : Shared().subscriptions) {
        if (!s.event && s.onInit) handlers.push_back(s.onInit);
      }
    }
    AdSdkConfiguration configuration;
    for (auto& handler : handlers) handler(configuration);
  });
}

void AdMediationSdk::Fire(AdEvent event, const AdEventArgs& args) {
  // Event and arguments are captured by copy, so the caller's args may go out of scope right after
  // the call.
  Thread().Post([event, args] { Deliver(event, args); });
}

void AdMediationSdk::Flush() {
  // First the deliveries under way (a hidden ad asks for the next load), then the loads asked
  // for until now; loads that those deliveries ask for wait for the next Flush.
  Thread().Flush();
  SettleLoads();
  // Without this second wait the loads just posted might still be running on return, and readiness
  // would depend on thread timing.
  Thread().Flush();
}

std::vector<SdkCall> AdMediationSdk::Calls() {
  return Log().Calls();
}
std::vector<SdkCall> AdMediationSdk::Calls(std::string_view name) {
  return Log().Calls(name);
}

void AdMediationSdk::Reset() {
  // The thread ends before the mutex is taken, because its pending deliveries need that mutex. It
  // also keeps them from changing the state after it has been cleared.
  Thread().Stop();
  Log().Clear();
  std::lock_guard lock(Shared().mutex);
  Shared().subscriptions.clear();
  Shared().ready.clear();
  Shared().pendingLoads.clear();
  Shared().sdkKey.clear();
  Shared().autoRespond = true;
  Shared().initialized = false;
}

}  // namespace Engine
