/*
 * Checks two ways of reaching a single shared object: a scene component found by type on first
 * use, and a manager that publishes itself on Init and withdraws on Remove. The component tests
 * run inside a test world and read its log, while the manager tests use plain local objects. Both
 * kinds keep their shared pointer in static storage, so it outlives a single test and must not go
 * on naming an object that is gone.
 */
#include "core/singleton.h"

#include <gtest/gtest.h>

#include "core/base_manager.h"
#include "platform/engine/test_world.h"
#include "platform/engine/world.h"

namespace CoreTesting {

class QueueStub : public Singleton<QueueStub> {};

class SpotStub : public GameLogic::BaseManager<SpotStub> {
 public:
  // The counters show that Init and Remove each reach their hook exactly once.
  int inits = 0;
  int removes = 0;
  void OnInit() override { ++inits; }
  void OnRemove() override { ++removes; }
};

namespace {

// The message carries the bare class name, without the namespace around the stub.
constexpr const char* kMissing = "Cannot find singleton instance of QueueStub in scene or resources";

// A failed search leaves nothing remembered, so the second read searches again and logs a second
// error.
TEST(SingletonTest, MissingComponentLogsAtEveryRead) {
  Engine::TestWorld world;
  EXPECT_EQ(QueueStub::instance(), nullptr);
  EXPECT_EQ(QueueStub::instance(), nullptr);
  EXPECT_EQ(world.log().Texts(Engine::LogType::Error), (std::vector<std::string>{kMissing, kMissing}));
}

TEST(SingletonTest, FirstFoundComponentIsKeptWhileItLives) {
  Engine::TestWorld world;
  auto* first = Engine::GameObject::Create("A")->AddComponent<QueueStub>();
  auto* second = Engine::GameObject::Create("B")->AddComponent<QueueStub>();
  EXPECT_EQ(QueueStub::instance(), first);
  EXPECT_EQ(QueueStub::instance(), first);
  Engine::Destroy(first->gameObject());
  world.Step();
  // The remembered component died with its object, so this read searches again and finds the one
  // on B; no error is logged because no search came back empty.
  EXPECT_EQ(QueueStub::instance(), second);
  EXPECT_EQ(world.log().Count(Engine::LogType::Error), 0u);
}

TEST(SingletonTest, InactiveComponentIsNotFound) {
  Engine::TestWorld world;
  Engine::GameObject* object = Engine::GameObject::Create("Queues");
  object->AddComponent<QueueStub>();
  object->SetActive(false);
  EXPECT_EQ(QueueStub::instance(), nullptr);
  EXPECT_TRUE(world.log().Contains(Engine::LogType::Error, kMissing));
  object->SetActive(true);
  // The earlier miss is not kept, so activating the object is enough for the next read to find it.
  EXPECT_NE(QueueStub::instance(), nullptr);
}

TEST(SingletonTest, NewWorldFindsItsOwnComponent) {
  {
    // This world ends with the inner block, while the static reference set during it lives on into
    // the next world.
    Engine::TestWorld world;
    Engine::GameObject::Create("Old")->AddComponent<QueueStub>();
    ASSERT_NE(QueueStub::instance(), nullptr);
  }
  Engine::TestWorld world;
  auto* fresh = Engine::GameObject::Create("New")->AddComponent<QueueStub>();
  EXPECT_EQ(QueueStub::instance(), fresh);
}

TEST(BaseManagerTest, InitPublishesAndRemoveClears) {
  SpotStub manager;
  EXPECT_EQ(SpotStub::Instance(), nullptr);
  manager.Init();
  EXPECT_EQ(SpotStub::Instance(), &manager);
  EXPECT_EQ(manager.inits, 1);
  manager.Remove();
  EXPECT_EQ(SpotStub::Instance(), nullptr);
  EXPECT_EQ(manager.removes, 1);
}

// The second Init replaces the first publication, and Remove on the first manager clears the
// pointer even though it names the second.
TEST(BaseManagerTest, RemovingTheFirstClearsTheSecondsPublication) {
  SpotStub a, b;
  a.Init();
  b.Init();
  EXPECT_EQ(SpotStub::Instance(), &b);
  a.Remove();
  EXPECT_EQ(SpotStub::Instance(), nullptr);
}

TEST(BaseManagerTest, DestroyedManagerTakesItsPublicationWithIt) {
  SpotStub survivor;
  {
    SpotStub published;
    published.Init();
  }
  // The manager went out of scope without Remove, so its destruction must have cleared the
  // pointer, which would otherwise dangle.
  EXPECT_EQ(SpotStub::Instance(), nullptr);
  survivor.Init();
  { SpotStub other; }  // destroying a manager that is not published changes nothing
  EXPECT_EQ(SpotStub::Instance(), &survivor);
  survivor.Remove();
  // Init and Remove called through the interface must act on the same publication as calls on the
  // concrete type.
  GameLogic::IManager& asInterface = survivor;
  asInterface.Init();
  EXPECT_EQ(SpotStub::Instance(), &survivor);
  asInterface.Remove();
}

}  // namespace
}  // namespace CoreTesting
