/*
 * Checks the bridge's answers for preferences, JSON text, forced failures and device facts. The
 * fixture gives each test its own temporary folder as the data path, reloads the preferences and
 * resets the device profile, so that one test's entries and failures do not reach the next. Values
 * go in through PlayerPrefs or a DeviceProfile and are read back through the bridge's own calls.
 */
#include "platform/android/android_bridge.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <functional>

#include "platform/engine/application.h"
#include "platform/engine/player_prefs.h"

namespace Engine::Android {
namespace {

namespace fs = std::filesystem;

class AndroidBridgeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id and test name together keep test processes that run in parallel out of each
    // other's folders.
    root_ = fs::temp_directory_path() / ("roadnest_android_" + std::to_string(::getpid()) + "_" +
                                         ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // Process ids get reused, so a folder left by an aborted run could carry this name and bring
    // old data into the test.
    fs::remove_all(root_);
    ApplicationFacts facts;
    facts.persistentDataPath = (root_ / "data").string();
    Application::SetFacts(facts);
    // Comes after SetFacts, so that the new data path is in place when the preferences are
    // reloaded.
    PlayerPrefs::Reload();
    Bridge::Reset();
  }
  // The device profile, application facts and preferences outlive a test object, so they are put
  // back before the folder is deleted.
  void TearDown() override {
    Bridge::Reset();
    Application::Reset();
    PlayerPrefs::Reload();
    fs::remove_all(root_);
  }
  fs::path root_;
};

TEST_F(AndroidBridgeTest, SharedPreferencesAnswerFromTheEngineStore) {
  PlayerPrefs::SetInt("coins", 3);
  PlayerPrefs::SetFloat("speed", 0.1f);
  PlayerPrefs::SetString("name", "x");
  const JavaMap all =
      Bridge::CurrentActivity().getSharedPreferences(PlayerPrefs::SharedPreferencesName(), 0).getAll();
  ASSERT_EQ(all.size(), 3u);
  EXPECT_EQ(all.at("coins").kind, JavaValue::Kind::Integer);
  EXPECT_EQ(all.at("coins").integer, 3);
  EXPECT_EQ(all.at("speed").kind, JavaValue::Kind::Float);
  // Exact comparison works because the number stays a float from the store to the map and never
  // passes through text.
  EXPECT_EQ(all.at("speed").number, 0.1f);
  EXPECT_EQ(all.at("name").text, "x");

  // Another name is another (empty) preference file.
  EXPECT_TRUE(Bridge::CurrentActivity().getSharedPreferences("other", 0).getAll().empty());
  // The mode is refused when the preferences are requested, so no getAll is needed to see the
  // exception.
  EXPECT_THROW(Bridge::CurrentActivity().getSharedPreferences("other", 1), AndroidJavaException);
}

TEST_F(AndroidBridgeTest, GetJsonEncodesTheSeparators) {
  JavaMap map;
  // The value holds each of the seven escaped characters, next to "-", "/" and "=", which must
  // stay as they are. The entries are added out of key order, while the expected text follows the
  // map's order: a:b, b, f, n.
  map["a:b"] = JavaValue{JavaValue::Kind::String, 0, 0, "KEY-x+y/z== {1,2}:% done"};
  map["n"] = JavaValue{JavaValue::Kind::Integer, -5, 0, ""};
  map["f"] = JavaValue{JavaValue::Kind::Float, 0, 0.1f, ""};
  map["b"] = JavaValue{JavaValue::Kind::Boolean, 1, 0, ""};
  EXPECT_EQ(JsonBridge().GetJson(map),
            "{key:a%3Ab,type:String,value:KEY-x%2By/z==%20%7B1%2C2%7D%3A%25%20done}"
            "{key:b,type:Boolean,value:true}"
            "{key:f,type:Float,value:0.100000001}"
            "{key:n,type:Integer,value:-5}");
  // An empty map gives an empty string, with no brackets around nothing.
  EXPECT_EQ(JsonBridge().GetJson({}), "");
  EXPECT_EQ(JsonBridge::Encode("中文"), "中文");
}

TEST_F(AndroidBridgeTest, ExtraEntriesOfOtherKindsJoinTheMap) {
  DeviceProfile profile;
  profile.extraSharedPreferences["flag"] = JavaValue{JavaValue::Kind::Boolean, 0, 0, ""};
  Bridge::SetProfile(profile);
  PlayerPrefs::SetInt("i", 1);
  const JavaMap all =
      Bridge::CurrentActivity().getSharedPreferences(PlayerPrefs::SharedPreferencesName(), 0).getAll();
  // One entry comes from the engine store and one from the profile.
  ASSERT_EQ(all.size(), 2u);
  EXPECT_STREQ(all.at("flag").ClassName(), "Boolean");
}

// Each case runs a short chain that ends in the call it names. The locale cases start from a bare
// Configuration, so they depend on no activity call.
TEST_F(AndroidBridgeTest, EveryCallCanBeToldToFail) {
  const struct {
    Call call;
    std::function<void()> run;
  } cases[] = {
      {Call::CurrentActivity, [] { Bridge::CurrentActivity(); }},
      {Call::GetSharedPreferences, [] { Bridge::CurrentActivity().getSharedPreferences("x", 0); }},
      {Call::GetAll, [] { Bridge::CurrentActivity().getSharedPreferences("x", 0).getAll(); }},
      {Call::JsonBridgeConstruct, [] { JsonBridge(); }},
      {Call::GetJson, [] { JsonBridge().GetJson({}); }},
      {Call::GetContentResolver, [] { Bridge::CurrentActivity().getContentResolver(); }},
      {Call::SecureGetString, [] { Bridge::SecureGetString(ContentResolver{}, Bridge::ANDROID_ID); }},
      {Call::BuildVersion, [] { Bridge::SdkInt(); }},
      {Call::GetResources, [] { Bridge::CurrentActivity().getResources(); }},
      {Call::GetConfiguration, [] { Bridge::CurrentActivity().getResources().getConfiguration(); }},
      {Call::GetLocales, [] { Configuration().getLocalesGet(0); }},
      {Call::GetCountry, [] { Configuration().locale().getCountry(); }},
  };
  for (const auto& c : cases) {
    // The first run shows that the chain works, so the later throw can only come from the flag.
    // Clearing the flag afterwards matters because other cases pass through the same calls,
    // CurrentActivity above all.
    EXPECT_NO_THROW(c.run());
    Bridge::Fail(c.call);
    EXPECT_THROW(c.run(), AndroidJavaException);
    Bridge::Fail(c.call, false);
  }
  // Kept out of the table because it raises IOError. The flag stays set here and TearDown's Reset
  // clears it.
  Bridge::Fail(Call::DocumentsFolder);
  EXPECT_THROW(Bridge::DocumentsFolder(), IOError);
}

TEST_F(AndroidBridgeTest, DeviceFacts) {
  DeviceProfile profile;
  profile.androidId = "a1b2c3";
  profile.sdkInt = 23;
  profile.localeCountry = "DE";
  profile.batteryRoot = root_;
  profile.documentsFolder = root_ / "docs";
  Bridge::SetProfile(profile);
  EXPECT_EQ(Bridge::SecureGetString(ContentResolver{}, Bridge::ANDROID_ID), "a1b2c3");
  EXPECT_FALSE(Bridge::SecureGetString(ContentResolver{}, "other").has_value());
  EXPECT_EQ(Bridge::SdkInt(), 23);
  // At SDK 23 the plain locale still answers, while getLocalesGet throws.
  EXPECT_EQ(Configuration().locale().getCountry(), "DE");
  // getLocales came with SDK 24.
  EXPECT_THROW(Configuration().getLocalesGet(0), AndroidJavaException);
  // Only the path is composed, so no battery file has to exist.
  EXPECT_EQ(Bridge::BatteryCapacityFile(), root_ / "sys/class/power_supply/battery/capacity");
  EXPECT_EQ(Bridge::DocumentsFolder(), root_ / "docs");

  Bridge::Reset();
  EXPECT_FALSE(Bridge::SecureGetString(ContentResolver{}, Bridge::ANDROID_ID).has_value());
  // Reset also restores the default SDK level of 33, which is why getLocalesGet works again.
  EXPECT_EQ(Configuration().getLocalesGet(0).getCountry(), "US");
}

}  // namespace
}  // namespace Engine::Android
