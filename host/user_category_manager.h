// Template::UserCategoryManager sorts the player into blank, paying, ad-watching or non-watching
// users from session length and rewarded videos, keeps the category in the preference store,
// reports each classification as an analytics event and paces interstitials for players who
// watch no videos (every third full-screen panel close, at least 180 s of wall clock apart). A
// scene component that survives scene loads; scripts report videos, panel closes and purchases.
// Main thread.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "core/observable_property.h"
#include "core/persistent_properties.h"
#include "platform/engine/component.h"
#include "platform/engine/object.h"
#include "platform/engine/routine.h"
#include "platform/text/date_time.h"

namespace Template {

class UserCategoryManager : public Engine::Component {
 public:
  static constexpr int blankUser = 0;
  static constexpr int iapUser = 1;
  static constexpr int adUser = 2;
  static constexpr int noAdUser = 3;
  // The session-check time that means "no further checks".
  static constexpr float kNoMoreChecks = 3.4028235e37f;

  // The last one created (none once it is destroyed).
  static UserCategoryManager* instantiate();
  static void SetInstantiate(UserCategoryManager* manager);

  // "Blank", "Iap", "Ad", "NoAd", else "Unknown".
  static std::string GetUserCategoryStr(int category);

  // Settings (scene fields).
  float firstCategoryTime = 900.0f;
  float firstCategoryCheckInterval = 30.0f;
  float sesionExpire = 1800.0f;
  int day1CategoryAdUserThreshold = 1;
  int day2CategoryAdUserThreshold = 8;
  int longTimeCategoryAdUserThreshold = 10;
  float showInterstitialInterval = 180.0f;
  int showInterstitialCountInterval = 3;

  int userCategory() const { return UserCategory->Value(); }
  int totalRewardVideoWatched() const { return TotalRewardVideoWatched->Value(); }

  void HaveBeenIap();
  void AddAdCount();
  void OnCloseFullScreenPanel();

  void CheckUserCategory();
  void Day1Category();
  void Day2Category();
  void LongTimeCategory();

  // Pacing state, for tests and tools.
  int showInterstitialRemainCount() const { return showInterstitialRemainCount_; }
  Engine::DateTime lastShowInterstitial() const { return lastShowInterstitial_; }
  float nextCheckSesion() const { return nextCheckSesion_; }
  float sesionSustain() const { return SesionSustain->Value(); }

  void Awake() override;
  void Update() override;
  void OnApplicationPause(bool paused) override;
  void OnDestroy() override;

 private:
  void Refresh();
  void Clear();
  void StartDay1();
  void StartDay2();
  void OnVideosChanged(int count);
  void SetCategory(int category) { UserCategory->Value(category); }

  std::shared_ptr<Orvo::FloatPersistentProperty> SesionSustain;
  std::shared_ptr<Orvo::IntPersistentProperty> UserCategory;
  std::shared_ptr<Orvo::IntPersistentProperty> TotalRewardVideoWatched;
  std::shared_ptr<Orvo::DateTimePersistentProperty> Day1Date;
  std::shared_ptr<Orvo::DateTimePersistentProperty> Day2Date;
  std::shared_ptr<Orvo::DateTimePersistentProperty> LastLeaveGame;
  std::optional<Orvo::ObserverId> videosObserver_;

  Engine::DateTime lastShowInterstitial_;
  int showInterstitialRemainCount_ = 3;
  Engine::DateTime lastSesionUpdateTime_;
  float nextCheckSesion_ = 0.0f;
  Engine::Coroutine day1Routine_;
  Engine::Coroutine day2Routine_;
};

}  // namespace Template
