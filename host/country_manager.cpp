/*
 * Looks up the device's country and starts attribution if it is listed. Awake only launches the
 * LookUp coroutine, which waits for the reply without holding up the frame, has ParseReply turn it
 * into a record and compares the code with FlagCountrys. Each failed step ends the coroutine, so
 * Start is reached only after all have passed.
 */
#include "host/country_manager.h"

#include <algorithm>

#include "platform/engine/application.h"
#include "platform/engine/log.h"
#include "platform/http/web_fetch.h"
#include "platform/sdk/attribution_sdk.h"

void CountryManager::Awake() {
  StartCoroutine(LookUp());
}

// Broken JSON and members of the wrong type both surface as exceptions, and both become an empty
// result.
std::optional<CountryInfo> CountryManager::ParseReply(const std::string& text) {
  try {
    Orvo::Json::Value root = Orvo::Json::Parse(text);
    if (!root.is_object()) return std::nullopt;
    CountryInfo info;
    Orvo::Json::FromJson(root, info, "CountryInfo");
    return info;
  } catch (const std::exception&) {
    return std::nullopt;
  }
}

Engine::Routine CountryManager::LookUp() {
  // Plain HTTP, as the service speaks it; only the country code is taken from the reply.
  Engine::WebFetch fetch("http://" + Engine::Application::Setting("GEO_IP_HOST") + "/json.gp");
  // fetch lives in the coroutine's frame, so the reference stays valid while the routine is
  // suspended.
  co_await Engine::WaitUntil([&fetch] { return fetch.isDone(); });
  if (!fetch.error().empty()) co_return;
  std::optional<CountryInfo> info = ParseReply(fetch.text());
  if (!info) co_return;
  const std::string& code = info->geoplugin_countryCode;
  if (std::find(FlagCountrys.begin(), FlagCountrys.end(), code) == FlagCountrys.end()) co_return;
  Engine::Log::Error("The attribution SDK starts for the country " + code);
  Engine::AttributionConfig config;
  config.appToken = Engine::Application::Key("ATTRIBUTION_APP_TOKEN").value_or(std::string());
  config.environment = Engine::AttributionEnvironment::Production;
  config.allowSuppressLogLevel = false;
  config.logLevel = Engine::AttributionLogLevel::Info;
  config.sendInBackground = false;
  config.eventBufferingEnabled = false;
  config.launchDeferredDeeplink = true;
  Engine::AttributionSdk::Start(config);
}
