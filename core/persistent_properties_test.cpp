/*
 * Runs the persistent properties on a real preference store kept in a temporary folder. Tests
 * cover the starting value, writing through on change, round trips over a restart, unreadable
 * entries and the registry shared with plain observables. A property reads the store only when it
 * is created, so creating a second one under the same name stands in for the next start of the
 * host. The store, the application facts and the time zone are global state, which the fixture
 * sets up and undoes around each test.
 */
#include "core/persistent_properties.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <random>
#include <string>

#include "persistence/orvo_prefs.h"
#include "platform/engine/application.h"
#include "platform/engine/log.h"
#include "platform/engine/player_prefs.h"

namespace Orvo {
namespace {

class PersistentPropertyTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::random_device device;
    // The process id and a random number keep test processes that run side by side out of each
    // other's folder.
    folder_ = std::filesystem::temp_directory_path() /
              ("roadnest-core-" + std::to_string(::getpid()) + "-" + std::to_string(device()));
    std::filesystem::create_directories(folder_);
    Engine::ApplicationFacts facts;
    facts.identifier = "com.test.core";
    facts.persistentDataPath = folder_.string();
    // The facts come before Reload, so that the store is loaded with this test's folder and
    // identifier in place.
    Engine::Application::SetFacts(facts);
    Engine::PlayerPrefs::Reload();
    Engine::PlayerPrefs::DeleteAll();
    // Local time two hours ahead of universal time, whatever the machine's zone.
    Engine::DateTime::SetTimeZone([](int64_t) { return Engine::TimeSpan::FromParts(0, 2, 0, 0); });
  }

  void TearDown() override {
    Engine::DateTime::SetTimeZone(nullptr);
    Engine::PlayerPrefs::DeleteAll();
    Engine::Application::Reset();
    // Only the bool registry needs clearing, because the one property registered globally in these
    // tests is a BoolPersistentProperty.
    BoolObservableProperty::UnregisterAll();
    std::error_code ec;
    // The error_code form does not throw on a file system error, so a folder that cannot be
    // removed does not fail the test.
    std::filesystem::remove_all(folder_, ec);
  }

  // Saves the store and reads it back from its file, as a new start of the host would.
  static void RestartStore() {
    // A failed assertion returns from this helper only: the reload is skipped, but the calling
    // test goes on.
    ASSERT_TRUE(Engine::PlayerPrefs::Save());
    Engine::PlayerPrefs::Reload();
  }

  Engine::LogCapture log_;

 private:
  std::filesystem::path folder_;
};

TEST_F(PersistentPropertyTest, EmptyStoreStartsAtDefaultAndWritesNothingUntilChanged) {
  auto p = IntPersistentProperty::Create("coins", 5);
  EXPECT_EQ(p->Value(), 5);
  EXPECT_FALSE(OrvoPrefs::HasKey("coins"));
  p->Value(5);  // equal to the default: nothing written
  EXPECT_FALSE(OrvoPrefs::HasKey("coins"));
  p->Value(7);
  EXPECT_EQ(Engine::PlayerPrefs::GetInt("coins"), 7);
  // The stored 7 wins over the default of 0 that this second Create would otherwise start with.
  EXPECT_EQ(IntPersistentProperty::Create("coins")->Value(), 7);
}

TEST_F(PersistentPropertyTest, StoreIsWrittenBeforeObserversRun) {
  auto p = FloatPersistentProperty::Create("speed");
  float stored = -1;
  // The two odd numbers tell failures apart: -1 means the observer never ran, -2 that it ran
  // before the entry was written.
  p->AddObserver([&](const float&) { stored = Engine::PlayerPrefs::GetFloat("speed", -2); });
  p->Value(1.25f);
  EXPECT_EQ(stored, 1.25f);
}

// The inner block drops the first property before the restart, so the second can get the value
// only from the store. The written value should differ from the type's default, or a lost entry
// would go unnoticed. The restart comes in as a function pointer because RestartStore is a
// protected member that a free function cannot name.
template <typename P>
void ExpectSurvivesRestart(const typename P::ValueType& written, void (*restart)()) {
  {
    auto p = P::Create("value");
    p->Value(written);
  }
  restart();
  auto again = P::Create("value");
  EXPECT_TRUE(again->Equals(written)) << typeid(P).name();
}

TEST_F(PersistentPropertyTest, EveryTypeSurvivesAStoreRestart) {
  void (*r)() = &PersistentPropertyTest::RestartStore;
  // All types share the key "value" in one store, so each property starts from what the previous
  // type left there and then has to replace it.
  ExpectSurvivesRestart<BoolPersistentProperty>(true, r);
  ExpectSurvivesRestart<IntPersistentProperty>(-42, r);
  ExpectSurvivesRestart<LongPersistentProperty>(-9'000'000'000'123LL, r);
  ExpectSurvivesRestart<FloatPersistentProperty>(0.1f, r);
  ExpectSurvivesRestart<DoublePersistentProperty>(-1234.56789012345, r);  // 15 digits are stored
  ExpectSurvivesRestart<StringPersistentProperty>(std::string("路边 stand"), r);
  ExpectSurvivesRestart<DateTimePersistentProperty>(Engine::DateTime(2024, 5, 1, 8, 30, 0, 250), r);
  ExpectSurvivesRestart<TimeSpanPersistentProperty>(Engine::TimeSpan::FromParts(1, 2, 3, 4, 5), r);
  ExpectSurvivesRestart<Vector2PersistentProperty>(Engine::Vector2(1.5f, -2), r);
  ExpectSurvivesRestart<Vector3PersistentProperty>(Engine::Vector3(1, 2.25f, -3), r);
  ExpectSurvivesRestart<ColorPersistentProperty>(Engine::Color(1, 0.5f, 0.25f, 1), r);
  ExpectSurvivesRestart<RectPersistentProperty>(Engine::Rect(1, 2, 3, 4), r);
  ExpectSurvivesRestart<BoundsPersistentProperty>(Engine::Bounds({1, 2, 3}, {1, 1, 1}), r);
}

TEST_F(PersistentPropertyTest, DateKeepsItsKind) {
  Engine::DateTime local(2024, 5, 1, 8, 30, 0, 0, Engine::DateTimeKind::Local);
  DateTimePersistentProperty::Create("Day1Date")->Value(local);
  RestartStore();
  Engine::DateTime back = DateTimePersistentProperty::Create("Day1Date")->Value();
  // Equal ticks alone would not show a lost kind. With local time pinned two hours ahead, a value
  // converted to universal time would read 6:30 instead of 8:30 and fail the ticks check as well.
  EXPECT_EQ(back.Kind(), Engine::DateTimeKind::Local);
  EXPECT_EQ(back.Ticks(), local.Ticks());
}

TEST_F(PersistentPropertyTest, BoolReadsTrueOnlyForOne) {
  // An integer other than 1 is a readable false, not a bad entry, so the default of true is not
  // used.
  Engine::PlayerPrefs::SetInt("flag", 2);
  EXPECT_FALSE(BoolPersistentProperty::Create("flag", true)->Value());
  Engine::PlayerPrefs::SetInt("flag", 1);
  EXPECT_TRUE(BoolPersistentProperty::Create("flag")->Value());
}

TEST_F(PersistentPropertyTest, UnparsableLongStartsAtDefaultAndKeepsEntry) {
  Engine::PlayerPrefs::SetString("big", "not a number");
  auto p = LongPersistentProperty::Create("big", 11);
  EXPECT_EQ(p->Value(), 11);
  EXPECT_EQ(Engine::PlayerPrefs::GetString("big"), "not a number");
  // The write must differ from the default in memory: writing 11 would count as no change and
  // leave the bad text in place.
  p->Value(12);
  EXPECT_EQ(Engine::PlayerPrefs::GetString("big"), "12");
}

TEST_F(PersistentPropertyTest, BadStoredTextsNeverStopTheStart) {
  Engine::PlayerPrefs::SetString("v2", "a,2");
  Engine::PlayerPrefs::SetString("date", "yesterday");
  // 99 minutes is out of range, so this text has the right shape but still cannot be read.
  Engine::PlayerPrefs::SetString("span", "1:99:00");
  // One bad number in the first group is enough to reject the whole value, the intact second group
  // included.
  Engine::PlayerPrefs::SetString("box", "1,2,x;1,1,1");

  EXPECT_EQ(Vector2PersistentProperty::Create("v2", {4, 4})->Value().x, 4.0f);
  EXPECT_EQ(DateTimePersistentProperty::Create("date", Engine::DateTime(2000, 1, 1))->Value().Year(), 2000);
  EXPECT_EQ(TimeSpanPersistentProperty::Create("span", Engine::TimeSpan(5))->Value().Ticks(), 5);
  EXPECT_EQ(BoundsPersistentProperty::Create("box", Engine::Bounds({3, 3, 3}, {2, 2, 2}))->Value().center.x,
            3.0f);
  EXPECT_EQ(log_.Count(Engine::LogType::Warning), 4u);
  EXPECT_TRUE(log_.Contains(Engine::LogType::Warning, "date"));
  // The entries stay as they were.
  EXPECT_EQ(Engine::PlayerPrefs::GetString("v2"), "a,2");
  EXPECT_EQ(Engine::PlayerPrefs::GetString("date"), "yesterday");
}

TEST_F(PersistentPropertyTest, WrongPartCountGivesTheZeroValueWithTheStoresWarning) {
  // Two parts instead of three raise no exception: the store itself warns and returns zeros, so
  // the default of 9, 9, 9 is not used.
  Engine::PlayerPrefs::SetString("v3", "1,2");
  Engine::Vector3 v = Vector3PersistentProperty::Create("v3", {9, 9, 9})->Value();
  EXPECT_EQ(v.x, 0.0f);
  EXPECT_EQ(v.z, 0.0f);
  EXPECT_TRUE(log_.Contains(Engine::LogType::Warning, "Invalid vector3 string: 1,2"));
}

TEST_F(PersistentPropertyTest, EmptyNameKeepsChangesInMemoryOnly) {
  auto p = IntPersistentProperty::Create("", 1);
  int calls = 0;
  p->AddObserver([&](const int32_t&) { ++calls; });
  p->Value(2);
  // The observer still hears of the change; only the store is left out.
  EXPECT_EQ(calls, 1);
  EXPECT_TRUE(Engine::PlayerPrefs::Entries().empty());
}

TEST_F(PersistentPropertyTest, TextNoneIsStoredAsEmptyText) {
  auto p = StringPersistentProperty::Create("jsMd5");
  EXPECT_EQ(p->Value(), std::optional<std::string>(""));
  p->Value(std::string("abc"));
  p->Value(std::nullopt);
  // In memory the value is none, while the store holds an empty text. The "x" fallback below
  // proves that the entry exists and is not merely missing.
  EXPECT_EQ(p->Value(), std::nullopt);
  EXPECT_TRUE(Engine::PlayerPrefs::HasKey("jsMd5"));
  EXPECT_EQ(Engine::PlayerPrefs::GetString("jsMd5", "x"), "");
  EXPECT_EQ(StringPersistentProperty::Create("other", std::nullopt)->Value(), std::nullopt);
}

TEST_F(PersistentPropertyTest, SharesRegistryAndEqualityWithObservables) {
  auto flag = BoolPersistentProperty::Create("isRemoteScript", false, true);
  // A persistent property registers in the registry of its observable base, so code that knows
  // only the base type finds it by name.
  EXPECT_EQ(BoolObservableProperty::GetGlobal("isRemoteScript"), flag);
  // Writing by name through the base still reaches the persistent override, so the store receives
  // the change as 1.
  EXPECT_TRUE(BoolObservableProperty::SetValue("isRemoteScript", true));
  EXPECT_EQ(Engine::PlayerPrefs::GetInt("isRemoteScript"), 1);

  auto plain = IntObservableProperty::Create(3);
  auto stored = IntPersistentProperty::Create("three", 3);
  EXPECT_TRUE(plain->Equals(stored.get()));
  EXPECT_TRUE(stored->Equals(plain.get()));
}

TEST_F(PersistentPropertyTest, SameNameSharesTheEntryButNotTheValue) {
  auto a = IntPersistentProperty::Create("UserCategory");
  auto b = IntPersistentProperty::Create("UserCategory");
  a->Value(2);
  // b read the store when it was created and is not told of a's write. It keeps 0, and only a
  // property created later sees 2.
  EXPECT_EQ(b->Value(), 0);
  EXPECT_EQ(IntPersistentProperty::Create("UserCategory")->Value(), 2);
}

}  // namespace
}  // namespace Orvo
