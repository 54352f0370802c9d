/*
 * Tests the country lookup against a local HTTP server that stands in for the geo-IP service. A
 * test sets the reply, and Run points the settings at a host, creates the component and steps the
 * world until the lookup is over. The tests then read the recorded SDK calls, the log and the
 * number of requests that reached the server.
 */
#include "host/country_manager.h"

#include <gtest/gtest.h>

#include "host/host_test_fixture.h"
#include "platform/http/http_client.h"
#include "platform/http/http_test_server.h"
#include "platform/sdk/attribution_sdk.h"

namespace HostTesting {
namespace {

// Fills every member of CountryInfo with its declared type. Only the status, inEU and the currency
// converter are numbers; the VAT rate "false" is a text.
constexpr const char* kFullRecord = R"({
  "geoplugin_request": "81.2.69.142", "geoplugin_status": 200, "geoplugin_delay": "1ms",
  "geoplugin_credit": "credit", "geoplugin_city": "London", "geoplugin_region": "England",
  "geoplugin_regionCode": "ENG", "geoplugin_regionName": "England", "geoplugin_areaCode": "",
  "geoplugin_dmaCode": "", "geoplugin_countryCode": "GB", "geoplugin_countryName": "United Kingdom",
  "geoplugin_inEU": 0, "geoplugin_euVATrate": "false", "geoplugin_continentCode": "EU",
  "geoplugin_continentName": "Europe", "geoplugin_latitude": "51.5", "geoplugin_longitude": "-0.09",
  "geoplugin_locationAccuracyRadius": "20", "geoplugin_timezone": "Europe/London",
  "geoplugin_currencyCode": "GBP", "geoplugin_currencySymbol": "&#163;",
  "geoplugin_currencySymbol_UTF8": "£", "geoplugin_currencyConverter": 0.79})";

class CountryManagerTest : public HostTest {
 protected:
  CountryManagerTest() {
    // The server calls this on a thread of its own. It sends whatever reply holds at that moment,
    // so a test can change the text between runs.
    server.server().Get("/json.gp", [this](const httplib::Request&, httplib::Response& res) {
      std::lock_guard lock(mutex);
      ++hits;
      res.set_content(reply, "application/json");
    });
    server.Start();
  }

  // The facts must be set before the component is added, because its coroutine reads the host and
  // later the token from them.
  void Run(const std::string& host) {
    Engine::ApplicationFacts facts = Engine::Application::Facts();
    facts.settings["GEO_IP_HOST"] = host;
    facts.keys["ATTRIBUTION_APP_TOKEN"] = "abcdefghijkl";
    Engine::Application::SetFacts(facts);
    Engine::GameObject::Create("CountryManager")->AddComponent<CountryManager>();
    world.log().Clear();
    // Each round lets the HTTP work finish and then steps the world, so that the waiting coroutine
    // sees the result and goes on.
    for (int i = 0; i < 3; ++i) {
      Engine::HttpClient::Settle(10.0);
      world.Step();
    }
  }

  Engine::HttpTesting::TestServer server;
  std::mutex mutex;
  std::string reply;
  int hits = 0;
};

TEST_F(CountryManagerTest, CountryOnTheListStartsAttributionWithItsSettings) {
  reply = kFullRecord;
  Run(server.host());
  EXPECT_EQ(hits, 1);
  auto info = CountryManager::ParseReply(kFullRecord);
  ASSERT_TRUE(info.has_value());
  EXPECT_EQ(info->geoplugin_status, 200);
  EXPECT_EQ(info->geoplugin_currencySymbol_UTF8, "£");
  EXPECT_DOUBLE_EQ(info->geoplugin_currencyConverter, 0.79);
  EXPECT_EQ(info->geoplugin_timezone, "Europe/London");
  ASSERT_EQ(world.log().Count(Engine::LogType::Error), 1u);
  EXPECT_TRUE(world.log().Texts(Engine::LogType::Error)[0].ends_with("GB"));
  auto starts = Engine::AttributionSdk::Calls("Start");
  ASSERT_EQ(starts.size(), 1u);
  // The token comes from the facts set in Run, the other values from the settings LookUp fills in.
  EXPECT_EQ(starts[0].args,
            (std::vector<std::string>{"abcdefghijkl", "production", "allowSuppressLogLevel=false",
                                      "logLevel=Info", "sendInBackground=false",
                                      "eventBufferingEnabled=false", "launchDeferredDeeplink=true"}));
  EXPECT_TRUE(Engine::AttributionSdk::IsStarted());
}

TEST_F(CountryManagerTest, AnythingElseLeavesAttributionQuietlyUnstarted) {
  struct Case {
    const char* name;
    std::string reply;
    bool refused;
  };
  // Each case stops the lookup at a different point or for a different reason. "wrong member type"
  // carries the listed code GB, yet the text in the numeric status spoils the whole record.
  const Case cases[] = {
      {"lower case", R"({"geoplugin_countryCode": "gb"})", false},
      {"not on the list", R"({"geoplugin_countryCode": "XX"})", false},
      {"not an object", R"(["GB"])", false},
      {"not JSON", "GB", false},
      {"wrong member type", R"({"geoplugin_countryCode": "GB", "geoplugin_status": "ok"})", false},
      {"refused", "", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The recorded SDK calls outlive a run, so each case starts from none.
    Engine::AttributionSdk::Reset();
    reply = c.reply;
    // Nothing is expected to listen on port 1, so the connection fails before any reply.
    Run(c.refused ? "127.0.0.1:1" : server.host());
    EXPECT_TRUE(Engine::AttributionSdk::Calls("Start").empty());
    EXPECT_EQ(world.log().Count(Engine::LogType::Error), 0u);
    EXPECT_EQ(world.log().Count(Engine::LogType::Warning), 0u);
  }
  // Six cases run, and the refused one never reaches the server.
  EXPECT_EQ(hits, 5);  // one fetch each, no retry
}

TEST_F(CountryManagerTest, NoHostFailsAtOnceAndQuietly) {
  Run("");
  EXPECT_TRUE(Engine::AttributionSdk::Calls("Start").empty());
  EXPECT_EQ(world.log().Count(Engine::LogType::Error), 0u);
  EXPECT_EQ(hits, 0);
}

}  // namespace
}  // namespace HostTesting
