/*
 * Turns a milestone key into an event token, by way of a fixed table and the game's settings, and
 * sends that token as an attribution event.
 */
#include "services/adjust_analytics.h"

#include <array>
#include <string_view>

#include "platform/engine/application.h"
#include "platform/engine/log.h"
#include "platform/sdk/attribution_sdk.h"

namespace GameLogic {
namespace {

// Milestone key -> the game setting that holds its event token.
constexpr std::array<std::pair<std::string_view, std::string_view>, 5> kTokenSettings{{
    {"Ads5User", "ATTRIBUTION_TOKEN_ADS5_USER"},
    {"Ads10User", "ATTRIBUTION_TOKEN_ADS10_USER"},
    {"Ads15User", "ATTRIBUTION_TOKEN_ADS15_USER"},
    {"Aduser1", "ATTRIBUTION_TOKEN_ADUSER1"},
    {"Aduser2", "ATTRIBUTION_TOKEN_ADUSER2"},
}};

}  // namespace

std::string AdjustAnalytics::TokenOf(const std::string& key) {
  for (const auto& [milestone, setting] : kTokenSettings) {
    if (milestone != key) continue;
    // Read on each call, not cached: "Ads5User" gives the value of ATTRIBUTION_TOKEN_ADS5_USER.
    if (auto token = Engine::Application::Key(setting)) return *token;
    // Only a listed key without its setting is warned about; a key outside the table falls through
    // to "Unknown" silently.
    Engine::Log::Warning("AdjustAnalytics: no setting " + std::string(setting) + " for " + key);
    return "Unknown";
  }
  return "Unknown";
}

void AdjustAnalytics::LogAdEvent(const std::string& key) {
  Engine::AttributionSdk::TrackEvent(Engine::AttributionEvent{TokenOf(key)});
}

}  // namespace GameLogic
