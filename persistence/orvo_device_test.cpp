/*
 * Drives OrvoDevice and OrvoIds against a simulated Android bridge whose profile and failing calls
 * the tests choose. Platform, bridge, preferences and cached ids are shared by the whole process,
 * so the fixture resets the bridge and the caches around each test, and the loops clear what an
 * earlier case left behind. The checks look at the log as well as at the result, because several
 * fallbacks return a value that a working device could also report.
 */
#include "persistence/orvo_device.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <regex>
#include <set>

#include "persistence/orvo_crypto.h"
#include "persistence/orvo_ids.h"
#include "persistence/persistence_fixture.h"
#include "platform/android/android_bridge.h"
#include "platform/engine/application.h"
#include "platform/engine/player_prefs.h"

namespace Orvo {
namespace {

namespace fs = std::filesystem;
namespace A = Engine::Android;
using Engine::LogType;
using Engine::PlayerPrefs;
using Engine::RuntimePlatform;

// Accepts random GUIDs of version 4: the third group starts with 4 and the fourth with 8, 9, a or
// b. The whole text must match, in lowercase, so an Android id of 16 characters does not pass.
bool IsGuid(const std::string& text) {
  static const std::regex guid("[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}");
  return std::regex_match(text, guid);
}

class OrvoDeviceTest : public Testing::PersistenceTest {
 protected:
  // The base fixture comes first here and last in TearDown, so the resets run while its
  // environment is in place.
  void SetUp() override {
    PersistenceTest::SetUp();
    A::Bridge::Reset();
    OrvoDevice::ResetCaches();
    OrvoIds::ResetCaches();
  }
  void TearDown() override {
    A::Bridge::Reset();
    OrvoDevice::ResetCaches();
    OrvoIds::ResetCaches();
    PersistenceTest::TearDown();
  }
  // Changes the platform alone; the other facts are copied and set back as they were.
  void SetPlatform(RuntimePlatform platform) {
    Engine::ApplicationFacts facts = Engine::Application::Facts();
    facts.SetPlatform(platform);
    Engine::Application::SetFacts(facts);
  }
  // The callback edits a copy of the current profile, which then replaces it. Changes add up: a
  // test can set the country once and vary the SDK level afterwards.
  void SetDevice(const std::function<void(A::DeviceProfile&)>& change) {
    A::DeviceProfile profile = A::Bridge::Profile();
    change(profile);
    A::Bridge::SetProfile(profile);
  }
  // The root must be set first, because the path of the capacity file depends on it. It lies in
  // the test's own folder.
  void WriteBattery(const std::string& text) {
    SetDevice([&](A::DeviceProfile& p) { p.batteryRoot = folder() / "root"; });
    fs::create_directories(A::Bridge::BatteryCapacityFile().parent_path());
    // The temporary stream is destroyed at the end of the statement, so the text is on disk before
    // the level is read.
    std::ofstream(A::Bridge::BatteryCapacityFile(), std::ios::binary) << text;
  }
};

TEST_F(OrvoDeviceTest, PlatformNames) {
  const std::pair<RuntimePlatform, const char*> cases[] = {
      {RuntimePlatform::OSXEditor, "Editor"},
      {RuntimePlatform::WindowsEditor, "Editor"},
      {RuntimePlatform::LinuxEditor, "Editor"},
      {RuntimePlatform::OSXPlayer, "OSX"},
      {RuntimePlatform::WindowsPlayer, "Windows"},
      {RuntimePlatform::IPhonePlayer, "iOS"},
      {RuntimePlatform::Android, "Android"},
      {RuntimePlatform::LinuxPlayer, "Linux"},
      {RuntimePlatform::WebGLPlayer, "WebGL"},
      {RuntimePlatform::TizenPlayer, "Tizon"},
      {RuntimePlatform::PSP2, "PSP2"},
      {RuntimePlatform::PS4, "PS4"},
      {RuntimePlatform::PSM, "PSM"},
      {RuntimePlatform::XboxOne, "Xbox"},
      {RuntimePlatform::WiiU, "Wii"},
      {RuntimePlatform::tvOS, "tvOS"},
      {RuntimePlatform::Switch, "Unknown"},
  };
  for (const auto& [platform, name] : cases) {
    SetPlatform(platform);
    EXPECT_EQ(OrvoDevice::platform(), name);
  }
}

// hasNetwork is true for both kinds of connection, while isWifi and isCarrierData exclude each
// other.
TEST_F(OrvoDeviceTest, NetworkFlags) {
  using N = Engine::NetworkReachability;
  const struct {
    N reachability;
    bool none, has, wifi, carrier;
  } cases[] = {
      {N::NotReachable, true, false, false, false},
      {N::ReachableViaLocalAreaNetwork, false, true, true, false},
      {N::ReachableViaCarrierDataNetwork, false, true, false, true},
  };
  for (const auto& c : cases) {
    Engine::ApplicationFacts facts = Engine::Application::Facts();
    facts.internetReachability = c.reachability;
    Engine::Application::SetFacts(facts);
    EXPECT_EQ(OrvoDevice::noNetwork(), c.none);
    EXPECT_EQ(OrvoDevice::hasNetwork(), c.has);
    EXPECT_EQ(OrvoDevice::isWifi(), c.wifi);
    EXPECT_EQ(OrvoDevice::isCarrierData(), c.carrier);
  }
}

// The value goes into the preferences at the first call, and later calls are answered from there.
TEST_F(OrvoDeviceTest, UniqueIdIsTheSecureIdOnceAndForAll) {
  SetDevice([](A::DeviceProfile& p) { p.androidId = "9f3c2a1b0d4e5f60"; });
  EXPECT_EQ(OrvoDevice::GetUniqueID(), "9f3c2a1b0d4e5f60");
  EXPECT_EQ(PlayerPrefs::GetString("UniqueID"), "9f3c2a1b0d4e5f60");

  // Later reads do not touch the platform, also after a restart once the store was saved.
  A::Bridge::Fail(A::Call::CurrentActivity);
  // Reload goes back to the saved store, so the id has to be saved first to survive this simulated
  // restart.
  ASSERT_TRUE(PlayerPrefs::Save());
  PlayerPrefs::Reload();
  EXPECT_EQ(OrvoDevice::GetUniqueID(), "9f3c2a1b0d4e5f60");
  // The activity call is set to fail, so a second visit to the bridge would have logged a warning.
  EXPECT_EQ(log_.Count(LogType::Warning), 0u);
  EXPECT_EQ(OrvoDevice::GetUniqueIDInMD5(), OrvoCrypto::MD5("9f3c2a1b0d4e5f60"));
}

// All rows end with a stored GUID and the same log message. They differ in the warning, which
// appears for a failed bridge call but not for a missing id or another platform.
TEST_F(OrvoDeviceTest, UniqueIdFallsBackToAGuid) {
  const struct {
    const char* name;
    RuntimePlatform platform;
    std::optional<A::Call> failing;
    bool warning;
  } cases[] = {
      {"no secure id", RuntimePlatform::Android, std::nullopt, false},
      {"activity fails", RuntimePlatform::Android, A::Call::CurrentActivity, true},
      {"resolver fails", RuntimePlatform::Android, A::Call::GetContentResolver, true},
      {"settings fail", RuntimePlatform::Android, A::Call::SecureGetString, true},
      {"not android", RuntimePlatform::IPhonePlayer, std::nullopt, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Without this the id stored by the previous row would be returned and the fallback would not
    // run. The bridge reset likewise lifts the previous row's failure.
    PlayerPrefs::DeleteAll();
    A::Bridge::Reset();
    log_.Clear();
    SetPlatform(c.platform);
    if (c.failing) A::Bridge::Fail(*c.failing);
    const std::string id = OrvoDevice::GetUniqueID();
    EXPECT_TRUE(IsGuid(id)) << id;
    EXPECT_EQ(PlayerPrefs::GetString("UniqueID"), id);
    EXPECT_TRUE(log_.Contains(LogType::Log, "Generate uuid for unique id of this device"));
    // Compares with the flag in both directions, so an unexpected warning fails the row too.
    EXPECT_EQ(log_.Contains(LogType::Warning, "Get device id failed :java.lang.RuntimeException"), c.warning);
  }
}

// deviceID is cached in OrvoIds apart from the preferences. Once the stored id is deleted,
// GetUniqueID makes a new GUID and its MD5 changes, but deviceID keeps the old value until the
// caches are reset.
TEST_F(OrvoDeviceTest, DeviceIdKeepsItsFirstValue) {
  const std::string deviceId = OrvoIds::deviceID();
  EXPECT_EQ(deviceId, OrvoDevice::GetUniqueIDInMD5());
  EXPECT_EQ(deviceId.size(), 32u);
  PlayerPrefs::DeleteKey("UniqueID");
  EXPECT_NE(OrvoDevice::GetUniqueIDInMD5(), deviceId);
  EXPECT_EQ(OrvoIds::deviceID(), deviceId);
}

// A full battery and a failed read both give 1.0, so the log message is what tells them apart.
// Surrounding white space is accepted; an empty text, a word or "5.5" is no integer and counts as
// a failure.
TEST_F(OrvoDeviceTest, BatteryLevel) {
  const struct {
    const char* text;
    float level;
    bool failed;
  } cases[] = {
      {"57\n", 0.57f, false}, {" 100 ", 1.0f, false}, {"0", 0.0f, false},
      {"", 1.0f, true},       {"full", 1.0f, true},   {"5.5", 1.0f, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    log_.Clear();
    WriteBattery(c.text);
    EXPECT_FLOAT_EQ(OrvoDevice::GetBatteryLevel(), c.level);
    EXPECT_EQ(log_.Contains(LogType::Log, "Failed to read android battery level; "), c.failed);
  }
  fs::remove(A::Bridge::BatteryCapacityFile());
  EXPECT_EQ(OrvoDevice::GetBatteryLevel(), 1.0f);
  EXPECT_TRUE(log_.Contains(LogType::Log, "Failed to read android battery level; cannot open"));

  // The file is readable and says 20, so the result 1.0 proves that it is ignored off Android.
  WriteBattery("20");
  SetPlatform(RuntimePlatform::OSXPlayer);
  EXPECT_EQ(OrvoDevice::GetBatteryLevel(), 1.0f);
  EXPECT_TRUE(OrvoDevice::CheckMicrophone());
}

TEST_F(OrvoDeviceTest, CountryCode) {
  SetDevice([](A::DeviceProfile& p) { p.localeCountry = "DE"; });
  // 23 and 24 lie on the two sides of the switch from the single locale to the locale list.
  for (int sdk : {23, 24, 33}) {
    SetDevice([&](A::DeviceProfile& p) { p.sdkInt = sdk; });
    EXPECT_EQ(OrvoDevice::GetCountryCode(), "DE") << sdk;
  }
  // From 24 on the locale list is asked; below it the configuration's field.
  A::Bridge::Fail(A::Call::GetLocales);
  // The level is still 33 from the loop, so the failing list call is used and its error becomes an
  // empty code.
  EXPECT_EQ(OrvoDevice::GetCountryCode(), "");
  // The list call still fails, but level 21 does not use it and the country is found again.
  SetDevice([](A::DeviceProfile& p) { p.sdkInt = 21; });
  EXPECT_EQ(OrvoDevice::GetCountryCode(), "DE");
  for (A::Call call : {A::Call::BuildVersion, A::Call::CurrentActivity, A::Call::GetResources,
                       A::Call::GetConfiguration, A::Call::GetCountry}) {
    A::Bridge::Fail(call);
    EXPECT_EQ(OrvoDevice::GetCountryCode(), "");
    // Lifts the failure again, so the next round tests its own call alone.
    A::Bridge::Fail(call, false);
  }
  SetPlatform(RuntimePlatform::IPhonePlayer);
  EXPECT_EQ(OrvoDevice::GetCountryCode(), "US");
}

// The empty first answer leaves the cache open and "FR" fills it. From then on a change to "IT"
// does not show.
TEST_F(OrvoDeviceTest, CountryCodeCacheAsksAgainWhileEmpty) {
  SetDevice([](A::DeviceProfile& p) { p.localeCountry = ""; });
  EXPECT_EQ(OrvoDevice::CountryCode(), "");
  SetDevice([](A::DeviceProfile& p) { p.localeCountry = "FR"; });
  EXPECT_EQ(OrvoDevice::CountryCode(), "FR");
  SetDevice([](A::DeviceProfile& p) { p.localeCountry = "IT"; });
  EXPECT_EQ(OrvoDevice::CountryCode(), "FR");
}

// A hundred GUIDs in a set show that none repeats. The other ids are MD5 texts over facts joined
// without separators, such as the bundle id followed directly by the version.
TEST_F(OrvoDeviceTest, IdentityTexts) {
  std::set<std::string> guids;
  for (int i = 0; i < 100; ++i) {
    const std::string guid = OrvoIds::newGuid();
    EXPECT_TRUE(IsGuid(guid)) << guid;
    guids.insert(guid);
  }
  EXPECT_EQ(guids.size(), 100u);
  EXPECT_EQ(OrvoIds::bundleID(), "com.test.crypto");
  EXPECT_EQ(OrvoIds::appID(), OrvoCrypto::MD5("com.test.crypto"));
  EXPECT_EQ(OrvoIds::versionID(), OrvoCrypto::MD5("com.test.crypto1.0.0"));
  // The localized app id has the same value as the default password of the crypto tests.
  EXPECT_EQ(OrvoIds::appIDLocalized(), kDefaultPassword);

  // Cached for the process: a changed version does not show until the caches are reset.
  Engine::ApplicationFacts facts = Engine::Application::Facts();
  facts.version = "2.0.0";
  Engine::Application::SetFacts(facts);
  EXPECT_EQ(OrvoIds::versionID(), OrvoCrypto::MD5("com.test.crypto1.0.0"));
  OrvoIds::ResetCaches();
  EXPECT_EQ(OrvoIds::versionID(), OrvoCrypto::MD5("com.test.crypto2.0.0"));
}

}  // namespace
}  // namespace Orvo
