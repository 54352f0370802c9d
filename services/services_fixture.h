// Test fixture of the services: a headless world with a manual clock and captured log, known
// application facts and settings, an empty preference store, a fixed local clock and every SDK
// stand-in reset (the ad SDK answering nothing by itself), a fresh notification process, no
// login control and no support-title lookup.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "core/register_core.h"
#include "platform/engine/application.h"
#include "platform/engine/game_object.h"
#include "platform/engine/player_prefs.h"
#include "platform/engine/test_world.h"
#include "platform/sdk/ad_mediation_sdk.h"
#include "platform/sdk/sdk_stand_ins.h"
#include "platform/text/date_time.h"
#include "services/ai_help.h"
#include "services/app_analytics_readiness.h"
#include "services/dummy_source.h"
#include "services/max_source.h"
#include "services/message_manager.h"
#include "services/notification_sender.h"
#include "services/oauth_agent.h"
#include "services/orvo_ads.h"
#include "services/orvo_analytics.h"
#include "services/register_services.h"

namespace Orvo::Testing {

inline constexpr const char* kInterUnit = "0a1b2c3d4e5f6071";
inline constexpr const char* kRewardUnit = "f0e1d2c3b4a59687";
inline constexpr const char* kSdkKey = "TestSdkKey_0123456789";
inline constexpr const char* kFakeToken = "qzwvxk";

class ServicesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Engine::ResetSdkStandIns();
    Engine::AdMediationSdk::SetAutoRespond(false);
    ResetFacades();
    SetFacts(Engine::RuntimePlatform::Android);
    Engine::PlayerPrefs::DeleteAll();
    SetLocalNow(Engine::DateTime(2024, 3, 10, 12, 0, 0));
    Engine::DateTime::SetTimeZone([](int64_t) { return Engine::TimeSpan(); });
    RegisterCore(world_.registry());
    RegisterServices(world_.registry());
  }

  void TearDown() override {
    // SDK deliveries still under way run while the world they post into exists.
    Engine::ResetSdkStandIns();
    ResetFacades();
    Engine::PlayerPrefs::DeleteAll();
    Engine::DateTime::SetClock(nullptr);
    Engine::DateTime::SetTimeZone(nullptr);
    Engine::Application::Reset();
  }

  static void ResetFacades() {
    OrvoAds::Reset();
    OrvoAnalytics::Reset();
    AppAnalyticsReadiness::Reset();
    MaxSource::SetInstance(nullptr);
    DummySource::SetInstance(nullptr);
    Template::AndroidNotificationSender::ResetProcessState();
    Template::AIHelp::SetTextLookup(nullptr);
    ThirdOAuthOperation::Reset();
  }

  void SetFacts(Engine::RuntimePlatform platform) {
    Engine::ApplicationFacts facts;
    facts.identifier = "com.test.services";
    facts.persistentDataPath = world_.dataFolder().string();
    facts.SetPlatform(platform);
    facts.keys = {{"AD_INTERSTITIAL_UNIT_ID", kInterUnit},
                  {"AD_REWARDED_UNIT_ID", kRewardUnit},
                  {"AD_SDK_KEY", kSdkKey},
                  {"ATTRIBUTION_TOKEN_ADS5_USER", "tok005"},
                  {"ATTRIBUTION_TOKEN_ADS10_USER", "tok010"},
                  {"ATTRIBUTION_TOKEN_ADS15_USER", "tok015"},
                  {"ATTRIBUTION_TOKEN_ADUSER1", "tokau1"},
                  {"ATTRIBUTION_TOKEN_ADUSER2", "tokau2"},
                  {"AES_SALT_KEY", "svcSalt_8bytes+"},
                  {"AES_RGBIV_KEY", "svcIv_16_bytes!!"},
                  {"FAKE_OAUTH_TOKEN", kFakeToken}};
    Engine::Application::SetFacts(facts);
  }

  // The local clock (the fixture's zone is universal time).
  static void SetLocalNow(Engine::DateTime now) {
    int64_t ticks = now.Ticks();
    Engine::DateTime::SetClock([ticks] { return ticks; });
  }

  MessageManager* CreateManager() {
    auto* object = Engine::GameObject::Create("MessageManager");
    return object->AddComponent<MessageManager>();
  }

  void Step(int frames = 1, double delta = 1.0 / 60.0) { world_.Step(frames, delta); }

  Engine::TestWorld world_;
};

}  // namespace Orvo::Testing
