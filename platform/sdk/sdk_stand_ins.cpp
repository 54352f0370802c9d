/*
 * Puts nine SDKs back to their starting state through the static Reset of each. State such as the
 * notification schedule lives in statics and outlasts a single test, so an SDK left out here would
 * carry its records into the next.
 */
#include "platform/sdk/sdk_stand_ins.h"

#include "platform/sdk/ad_mediation_sdk.h"
#include "platform/sdk/app_analytics_sdk.h"
#include "platform/sdk/attribution_sdk.h"
#include "platform/sdk/crash_reporting_sdk.h"
#include "platform/sdk/customer_support_sdk.h"
#include "platform/sdk/game_analytics_sdk.h"
#include "platform/sdk/local_notification_sdk.h"
#include "platform/sdk/performance_tuner.h"
#include "platform/sdk/social_network_sdk.h"

namespace Engine {

void ResetSdkStandIns() {
  AdMediationSdk::Reset();
  AppAnalyticsSdk::Reset();
  AttributionSdk::Reset();
  CrashReportingSdk::Reset();
  CustomerSupportSdk::Reset();
  GameAnalyticsSdk::Reset();
  LocalNotificationSdk::Reset();
  PerformanceTuner::Reset();
  SocialNetworkSdk::Reset();
}

}  // namespace Engine
