/*
 * Exercises ObservableProperty through its public calls: which writes reach observers, how a
 * notification copes with nested writes, observer changes and exceptions, how removal by id,
 * equality and hashing behave, and how the by-name registry works for each value type. The
 * registries are static and own what they hold, so they outlast a test's local pointers. The
 * fixture therefore clears the int32_t and float ones after each test, and a test that registers
 * another value type must add its own line there.
 */
#include "core/observable_property.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "platform/engine/log.h"

namespace Orvo {
namespace {

class ObservablePropertyTest : public ::testing::Test {
 protected:
  // A property left registered would make the same name in a later test a rejected duplicate, and
  // its observers would still hold references to locals of a finished test.
  void TearDown() override {
    ObservableProperty<int32_t>::UnregisterAll();
    ObservableProperty<float>::UnregisterAll();
  }
  Engine::LogCapture log;
};

TEST_F(ObservablePropertyTest, DifferentWriteStoresThenNotifies) {
  auto p = ObservableProperty<int32_t>::Create(1, "p");
  std::vector<int> seen;
  // Reading p inside its own observer shows that the new value is already in place when observers
  // run, so an observer may use either its argument or the property.
  p->AddObserver([&](const int32_t& v) {
    EXPECT_EQ(p->Value(), v);  // stored before observers run
    seen.push_back(v);
  });
  p->Value(2);
  // This second write of 2 equals the stored value and is dropped, which is why seen holds 2 only
  // once.
  p->Value(2);
  p->Value(3);
  EXPECT_EQ(seen, (std::vector<int>{2, 3}));
  EXPECT_EQ(static_cast<int32_t>(*p), 3);
  EXPECT_TRUE(*p == 3);
}

TEST_F(ObservablePropertyTest, FloatEqualWritesAreSuppressed) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  struct Case {
    float start;
    float write;
    bool notifies;
  };
  // The comparison differs from the built-in one for NaN: rewriting NaN over NaN counts as equal,
  // or such a property would notify on every write. Zeros of opposite sign also count as equal.
  const Case cases[] = {
      {nan, nan, false}, {0.0f, -0.0f, false}, {-0.0f, 0.0f, false}, {1.0f, 1.0f, false},
      {1.0f, nan, true}, {nan, 1.0f, true},    {1.0f, 1.5f, true},
  };
  for (const Case& c : cases) {
    auto p = ObservableProperty<float>::Create(c.start);
    int calls = 0;
    p->AddObserver([&](const float&) { ++calls; });
    p->Value(c.write);
    EXPECT_EQ(calls, c.notifies ? 1 : 0) << c.start << " <- " << c.write;
  }
}

TEST_F(ObservablePropertyTest, NestedWriteRunsCompletelyBeforeRemainingObservers) {
  auto p = ObservableProperty<int32_t>::Create(0);
  std::vector<std::string> order;
  // The first observer writes 2 while 1 is still being delivered. That inner write runs both
  // observers (a2, b2) before the outer one goes on to b1, so b sees 1 last although 2 is stored.
  // An observer's argument can thus be older than Value(). The v == 1 test ends the recursion.
  p->AddObserver([&](const int32_t& v) {
    order.push_back("a" + std::to_string(v));
    if (v == 1) p->Value(2);
  });
  p->AddObserver([&](const int32_t& v) { order.push_back("b" + std::to_string(v)); });
  p->Value(1);
  EXPECT_EQ(order, (std::vector<std::string>{"a1", "a2", "b2", "b1"}));
  EXPECT_EQ(p->Value(), 2);
}

TEST_F(ObservablePropertyTest, ObserversChangedDuringNotificationAffectOnlyLaterOnes) {
  auto p = ObservableProperty<int32_t>::Create(0);
  std::vector<std::string> order;
  // Declared ahead of the first observer because its lambda reads the id by reference; the real id
  // arrives below, before the first write.
  ObserverId second{};
  p->AddObserver([&](const int32_t&) {
    order.push_back("first");
    p->RemoveObserver(second);
    p->AddObserver([&](const int32_t&) { order.push_back("late"); });
  });
  second = p->AddObserver([&](const int32_t&) { order.push_back("second"); });
  // A write notifies the observers present when it began: the removed one still runs this time,
  // and the added one has to wait.
  p->Value(1);
  EXPECT_EQ(order, (std::vector<std::string>{"first", "second"}));
  order.clear();
  // This write makes the first observer add a second "late", yet only the one added during the
  // previous write runs. Removing the id that is already gone does no harm.
  p->Value(2);
  EXPECT_EQ(order, (std::vector<std::string>{"first", "late"}));
}

TEST_F(ObservablePropertyTest, RemoveObserverByIdentity) {
  auto p = ObservableProperty<int32_t>::Create(0);
  int a = 0, b = 0;
  ObserverId ida = p->AddObserver([&](const int32_t&) { ++a; });
  // One id may be used twice: both observers run, so the first write brings b to 2, and a single
  // RemoveObserver call then drops them both.
  p->AddObserver(ObserverId{7}, [&](const int32_t&) { ++b; });
  p->AddObserver(ObserverId{7}, [&](const int32_t&) { ++b; });
  p->Value(1);
  p->RemoveObserver(ObserverId{7});
  p->Value(2);
  p->RemoveObserver(ida);
  p->Value(3);
  EXPECT_EQ(a, 2);
  EXPECT_EQ(b, 2);
  p->AddObserver([&](const int32_t&) { ++a; });
  p->RemoveAllObservers();
  p->Value(4);
  EXPECT_EQ(a, 2);
}

TEST_F(ObservablePropertyTest, ThrowingObserverStopsNotificationAfterStore) {
  auto p = ObservableProperty<int32_t>::Create(0);
  int later = 0;
  p->AddObserver([](const int32_t&) { throw std::runtime_error("observer failed"); });
  p->AddObserver([&](const int32_t&) { ++later; });
  // The exception leaves through the write itself. The store is not rolled back, so 5 stays, and
  // the observers after the throwing one are skipped.
  EXPECT_THROW(p->Value(5), std::runtime_error);
  EXPECT_EQ(p->Value(), 5);
  EXPECT_EQ(later, 0);
}

TEST_F(ObservablePropertyTest, EqualsAndHashFollowTheComparer) {
  auto a = ObservableProperty<int32_t>::Create(4);
  auto b = ObservableProperty<int32_t>::Create(4);
  auto c = ObservableProperty<int32_t>::Create(5);
  EXPECT_TRUE(a->Equals(b.get()));
  EXPECT_FALSE(a->Equals(c.get()));
  EXPECT_FALSE(a->Equals(static_cast<const ObservableProperty<int32_t>*>(nullptr)));
  EXPECT_TRUE(a->Equals(4));
  // The hash is taken from the current value, so it moves with each change; a property used as a
  // hashed key must not be written meanwhile.
  EXPECT_EQ(a->GetHashCode(), 4);
  a->Value(9);
  EXPECT_EQ(a->GetHashCode(), 9);
}

TEST_F(ObservablePropertyTest, GlobalRegistrationAndDuplicates) {
  using P = ObservableProperty<int32_t>;
  auto first = P::Create(1, "coins", true);
  // The first holder keeps the name; the newcomer is created all the same, with only a warning.
  auto second = P::Create(2, "coins", true);
  EXPECT_TRUE(log.Contains(Engine::LogType::Warning, "Duplicated global observable property: coins"));
  EXPECT_EQ(P::GetGlobal("coins"), first);
  EXPECT_EQ(P::GetValue("coins"), 1);
  // The rejected duplicate stays usable but cannot remove the first entry.
  second->Value(3);
  // With a property given, Unregister removes the entry only if that very property holds the name.
  EXPECT_FALSE(P::Unregister("coins", second.get()));
  EXPECT_TRUE(P::IsRegistered("coins"));
  EXPECT_TRUE(P::Unregister("coins", first.get()));
  EXPECT_FALSE(P::IsRegistered("coins"));
}

TEST_F(ObservablePropertyTest, EmptyNameIsNeverRegisteredAndNotWarned) {
  using P = ObservableProperty<int32_t>;
  auto p = P::Create(1, "", true);
  EXPECT_FALSE(P::IsRegistered(""));
  EXPECT_FALSE(P::Register("", p));
  EXPECT_EQ(log.Count(Engine::LogType::Warning), 0u);
}

TEST_F(ObservablePropertyTest, RegistriesArePerValueType) {
  auto i = ObservableProperty<int32_t>::Create(1, "shared", true);
  auto f = ObservableProperty<float>::Create(2.5f, "shared", true);
  EXPECT_EQ(log.Count(Engine::LogType::Warning), 0u);
  EXPECT_EQ(ObservableProperty<int32_t>::GetValue("shared"), 1);
  EXPECT_EQ(ObservableProperty<float>::GetValue("shared"), 2.5f);
}

TEST_F(ObservablePropertyTest, RegistryKeepsDroppedPropertiesAlive) {
  using P = ObservableProperty<int32_t>;
  { P::Create(8, "kept", true); }
  // The pointer returned by Create is already gone here, so only the registry's own reference
  // keeps the property alive, until it is unregistered.
  ASSERT_NE(P::GetGlobal("kept"), nullptr);
  EXPECT_EQ(P::GetValue("kept"), 8);
}

TEST_F(ObservablePropertyTest, ByNameOperations) {
  using P = ObservableProperty<int32_t>;
  // The bool results of the by-name calls say whether the name was found, not whether anything
  // changed.
  auto p = P::Create(1, "n", true);
  int calls = 0;
  EXPECT_TRUE(P::AddObserver("n", ObserverId{1}, [&](const int32_t&) { ++calls; }));
  EXPECT_TRUE(P::SetValue("n", 1));  // registered: true even though nothing changed
  EXPECT_EQ(calls, 0);
  EXPECT_TRUE(P::SetValue("n", 2));
  EXPECT_EQ(calls, 1);
  EXPECT_TRUE(P::RemoveObserver("n", ObserverId{1}));
  EXPECT_TRUE(P::SetValue("n", 3));
  EXPECT_EQ(calls, 1);
  EXPECT_TRUE(P::AddObserver("n", [&](const int32_t&) { ++calls; }).has_value());
  EXPECT_TRUE(P::RemoveAllObservers("n"));
  EXPECT_TRUE(P::SetValue("n", 4));
  EXPECT_EQ(calls, 1);

  EXPECT_FALSE(P::SetValue("missing", 1));
  // An unknown name reads as 0, which looks the same as a stored 0; use IsRegistered or GetGlobal
  // to tell them apart.
  EXPECT_EQ(P::GetValue("missing"), 0);
  EXPECT_EQ(P::GetGlobal("missing"), nullptr);
  EXPECT_FALSE(P::AddObserver("missing", ObserverId{1}, [](const int32_t&) {}));
  EXPECT_FALSE(P::AddObserver("missing", [](const int32_t&) {}).has_value());
  EXPECT_FALSE(P::RemoveObserver("missing", ObserverId{1}));
  EXPECT_FALSE(P::RemoveAllObservers("missing"));
  EXPECT_FALSE(P::Unregister("missing"));
  EXPECT_FALSE(P::Unregister(""));
  EXPECT_TRUE(P::Unregister("n"));
}

}  // namespace
}  // namespace Orvo
