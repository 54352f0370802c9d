/*
 * Exercises the value comparers and the typed properties that use them. The first tests call
 * comparers directly for hashes and equality; later ones go through property writes, where
 * CountNotifications turns the comparer's verdict into a number of observer calls. The last test
 * adds to the process-wide registries and therefore clears them before it ends.
 */
#include "core/observable_properties.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/engine/log.h"

namespace Orvo {
namespace {

const float kNaN = std::numeric_limits<float>::quiet_NaN();

TEST(ValueComparersTest, HashVectors) {
  // Floats are hashed by their bits: 1.0f is 0x3F800000, and 2.0f is 0x40000000, which shifted
  // left by 2 leaves 0 in 32 bits, so the XOR is 0x3F800000 = 1065353216.
  EXPECT_EQ(Vector2EqualityComparer().GetHashCode({1, 2}), 1065353216);
  EXPECT_EQ(Vector2EqualityComparer().GetHashCode({0.0f, -0.0f}), 0);
  EXPECT_EQ(Vector3EqualityComparer().GetHashCode({1, 2, -1}), -799014912);
  EXPECT_EQ(Vector4EqualityComparer().GetHashCode({0.5f, -3, 7, -0.25f}), -243793920);
  EXPECT_EQ(QuaternionEqualityComparer().GetHashCode({0.5f, -3, 7, -0.25f}), -243793920);
  EXPECT_EQ(ColorEqualityComparer().GetHashCode({0.5f, -3, 7, -0.25f}), -243793920);
  // Equals 255 ^ (1 << 2) ^ (8 >> 2) ^ (2 >> 1), that is 255 ^ 4 ^ 2 ^ 1, so the fourth component
  // is the one that enters unshifted.
  EXPECT_EQ(Color32EqualityComparer().GetHashCode({1, 8, 2, 255}), 248);
  EXPECT_EQ(RectEqualityComparer().GetHashCode({1, 2, 3, 4}), 247463936);
  // Equals 1 ^ (3 << 2) ^ (-8 >> 2) ^ (4 >> 1), that is 1 ^ 12 ^ -2 ^ 2: the third component takes
  // the left shift, not the second.
  EXPECT_EQ(RectIntEqualityComparer().GetHashCode({1, -8, 3, 4}), -15);
  EXPECT_EQ(Vector2IntEqualityComparer().GetHashCode({7, 0x40000001}), 3);  // bits shifted out are lost
  EXPECT_EQ(Vector3IntEqualityComparer::Default.GetHashCode({1, -2, 3}), 1 ^ -8 ^ 0);
  EXPECT_EQ(RangeIntEqualityComparer().GetHashCode({5, -3}), -15);
  EXPECT_EQ(BoundsEqualityComparer().GetHashCode(Engine::Bounds({1, 2, 3}, {1, 1, 1})), 479199232);
  // The first vector hashes to 1 ^ -8 ^ 0 = -7 and the second to 4 ^ 20 ^ -2 = -18; then -7 ^ (-18
  // << 2) = 65.
  EXPECT_EQ(BoundsIntEqualityComparer().GetHashCode(Engine::BoundsInt({1, -2, 3}, {4, 5, -6})), 65);
}

TEST(ValueComparersTest, FloatComponentsAreExact) {
  Vector3EqualityComparer v3;
  EXPECT_TRUE(v3.Equals({kNaN, 0.0f, 1}, {kNaN, -0.0f, 1}));
  // The engine's own == is approximate; the comparer is not.
  EXPECT_FALSE(v3.Equals({1, 1, 1}, {1.000001f, 1, 1}));
  EXPECT_FALSE(RectEqualityComparer().Equals({0, 0, 1, 1}, {0, 0, 1, 2}));
  EXPECT_TRUE(ColorEqualityComparer().Equals({kNaN, 1, 1, 1}, {kNaN, 1, 1, 1}));
  // A box with a NaN component never equals anything, not even itself.
  Engine::Bounds nanBox({kNaN, 0, 0}, {1, 1, 1});
  EXPECT_FALSE(BoundsEqualityComparer().Equals(nanBox, nanBox));
  EXPECT_TRUE(BoundsEqualityComparer().Equals(Engine::Bounds({0.0f, 1, 1}, {1, 1, 1}),
                                              Engine::Bounds({-0.0f, 1, 1}, {1, 1, 1})));
  EXPECT_FALSE(BoundsIntEqualityComparer().Equals(Engine::BoundsInt({0, 0, 0}, {1, 1, 1}),
                                                  Engine::BoundsInt({0, 0, 0}, {1, 1, 2})));
}

template <typename P>
int CountNotifications(const std::shared_ptr<P>& p, const typename P::ValueType& write) {
  // The lambda refers to this local, so the observers must be removed before returning: callers
  // pass the same property in again, and a leftover observer would write to a dead variable.
  int calls = 0;
  p->AddObserver([&](const typename P::ValueType&) { ++calls; });
  p->Value(write);
  p->RemoveAllObservers();
  return calls;
}

TEST(TypedObservablePropertyTest, EqualWritesAreSuppressedPerType) {
  EXPECT_EQ(CountNotifications(Vector3ObservableProperty::Create({kNaN, 0.0f, 1}), {kNaN, -0.0f, 1}), 0);
  EXPECT_EQ(CountNotifications(Vector3ObservableProperty::Create({1, 1, 1}), {1.000001f, 1, 1}), 1);
  EXPECT_EQ(CountNotifications(DoubleObservableProperty::Create(std::nan("")), std::nan("")), 0);
  Engine::Bounds nanBox({kNaN, 0, 0}, {1, 1, 1});
  // The box is unequal to itself, so even writing it back counts as a change.
  EXPECT_EQ(CountNotifications(BoundsObservableProperty::Create(nanBox), nanBox), 1);

  Engine::DateTime local(2024, 5, 1, 8, 30, 0, 0, Engine::DateTimeKind::Local);
  Engine::DateTime utc = Engine::DateTime::SpecifyKind(local, Engine::DateTimeKind::Utc);
  auto date = DateTimeObservableProperty::Create(local);
  // SpecifyKind keeps the ticks, so the write returns before anything is stored.
  EXPECT_EQ(CountNotifications(date, utc), 0);
  EXPECT_EQ(date->Value().Kind(), Engine::DateTimeKind::Local);  // nothing stored either
  EXPECT_EQ(CountNotifications(date, local.AddTicks(1)), 1);

  auto text = StringObservableProperty::Create();
  ASSERT_TRUE(text->Value().has_value());
  EXPECT_EQ(*text->Value(), "");
  EXPECT_EQ(CountNotifications(text, std::string()), 0);
  // The stored value carries over between these calls: empty text to none is a change, none to
  // none is not.
  EXPECT_EQ(CountNotifications(text, std::nullopt), 1);
  EXPECT_EQ(CountNotifications(text, std::nullopt), 0);
}

TEST(TypedObservablePropertyTest, SpriteComparesTheObject) {
  // Stand-in sprites: never dereferenced, only compared.
  auto storage = std::make_shared<int[]>(2);
  // The aliasing constructor shares ownership of the int array while pointing at one of its slots.
  // The two pointers therefore differ, and releasing them frees the array without destroying a
  // Sprite.
  std::shared_ptr<Engine::Sprite> first(storage, reinterpret_cast<Engine::Sprite*>(&storage[0]));
  std::shared_ptr<Engine::Sprite> second(storage, reinterpret_cast<Engine::Sprite*>(&storage[1]));
  auto p = SpriteObservableProperty::Create();
  EXPECT_EQ(p->Value(), nullptr);
  EXPECT_EQ(CountNotifications(p, nullptr), 0);
  EXPECT_EQ(CountNotifications(p, first), 1);
  EXPECT_EQ(CountNotifications(p, std::shared_ptr<Engine::Sprite>(first)), 0);
  EXPECT_EQ(CountNotifications(p, second), 1);
  EXPECT_EQ(SpriteObservableProperty::GetValue("nothing"), nullptr);
}

TEST(TypedObservablePropertyTest, EachClassHasItsOwnEvent) {
  auto p = IntObservableProperty::Create(0, "", false);
  IntObservableProperty::IntValueChangeEvent standalone;  // scripts can make the event class
  int seen = 0;
  standalone.AddListener([&](const int32_t& v) { seen = v; });
  standalone.Invoke(3);
  EXPECT_EQ(seen, 3);
  EXPECT_EQ(p->equalityComparer().GetHashCode(5), 5);
  // Two separate properties return the same address because the comparer is a static member of the
  // class.
  EXPECT_EQ(&Vector2ObservableProperty::Create()->equalityComparer(),
            &Vector2ObservableProperty::Create()->equalityComparer());
}

TEST(TypedObservablePropertyTest, TypedClassesShareTheRegistryOfTheirValueType) {
  Engine::LogCapture log;
  auto typed = IntObservableProperty::Create(4, "level", true);
  EXPECT_EQ(ObservableProperty<int32_t>::GetGlobal("level"), typed);
  // int32_t and int64_t have separate registries, so this second "level" is no duplicate and logs
  // no warning.
  auto other = LongObservableProperty::Create(9, "level", true);
  EXPECT_EQ(log.Count(Engine::LogType::Warning), 0u);
  EXPECT_EQ(LongObservableProperty::GetValue("level"), 9);
  EXPECT_EQ(StringObservableProperty::GetValue("level"), std::nullopt);  // none, not the empty text
  EXPECT_EQ(Vector3ObservableProperty::GetValue("level").x, 0.0f);
  // Registries keep their properties alive for the whole process, so an entry left here would make
  // a later "level" of the same value type a duplicate.
  IntObservableProperty::UnregisterAll();
  LongObservableProperty::UnregisterAll();
}

}  // namespace
}  // namespace Orvo
