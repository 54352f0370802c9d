/*
 * Runs whole frames and checks which enter and exit calls reach the objects of a pair, and in
 * which order. Probes append a line per call to a shared event list, while pairCount shows the
 * contacts even where no probe listens. Small helper components move an object in the fixed step
 * or read the pair count in Update, which pins down where in the frame the check happens. The last
 * test covers the force history of the 3D body.
 */
#include "platform/physics/trigger_contacts.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "platform/engine/game_object.h"
#include "platform/engine/test_world.h"
#include "platform/engine/transform.h"
#include "platform/physics/collider.h"
#include "platform/physics/register_physics.h"
#include "platform/physics/rigidbody.h"

namespace Engine {
namespace {

// Records the contacts its object receives.
class Probe final : public Component, public TriggerReceiver {
 public:
  // Must be set before the first contact, because the handlers use it without a check.
  std::vector<std::string>* events = nullptr;
  bool throwOnEnter = false;

  void OnTriggerEnter(Collider* other) override {
    // The line is written before the throw, so a failing probe still leaves its trace in the list.
    events->push_back(name() + " enter " + other->name());
    if (throwOnEnter) throw std::runtime_error("probe failed");
  }
  void OnTriggerExit(Collider* other) override { events->push_back(name() + " exit " + other->name()); }
};

// Notes in each Update how many pairs touch.
class PairWatcher final : public Component {
 public:
  std::vector<size_t> seen;
  void Update() override { seen.push_back(TriggerContacts::pairCount()); }
};

// Moves its object onto a target position in the first fixed step.
class FixedMover final : public Component {
 public:
  Vector3 target;
  // Later fixed steps set the same position again, so the object stays put.
  void FixedUpdate() override { transform()->SetPosition(target); }
};

// A free function, so that tests without the fixture can use it too. The probe keeps a pointer to
// the event list, which therefore has to outlive the calls it receives.
template <class C>
C* MakeProbed(const char* name, Vector3 position, bool trigger, bool body, std::vector<std::string>& events) {
  GameObject* g = GameObject::Create(name);
  g->transform()->SetPosition(position);
  auto* c = g->AddComponent<C>();
  c->isTrigger = trigger;
  if (body) g->AddComponent<Rigidbody>();
  g->AddComponent<Probe>()->events = &events;
  return c;
}

class TriggerContactsTest : public ::testing::Test {
 protected:
  // The test's own components are registered next to the platform's, in the same registry.
  TriggerContactsTest() {
    RegisterPlatformPhysics(world.registry());
    world.registry().Register<Probe>("Probe");
    world.registry().Register<FixedMover>("FixedMover");
    world.registry().Register<PairWatcher>("PairWatcher");
  }

  template <class C>
  C* Make(const char* name, Vector3 position, bool trigger, bool body) {
    return MakeProbed<C>(name, position, trigger, body, events);
  }

  TestWorld world;
  std::vector<std::string> events;
};

TEST_F(TriggerContactsTest, EnterAndExitComeOncePerPairToBothObjects) {
  Make<BoxCollider>("gate", {0, 0, 0}, true, false);
  auto* truck = Make<BoxCollider>("truck", {5, 0, 0}, false, true);
  world.Step();
  EXPECT_TRUE(events.empty());

  truck->transform()->SetPosition({0.9f, 0, 0});  // boxes of 1 overlap
  // Three frames of unbroken contact must still give one enter per object; centres 0.9 apart are
  // within the 1 that two half sizes add up to.
  world.Step(3);
  EXPECT_EQ(events, (std::vector<std::string>{"gate enter truck", "truck enter gate"}));
  EXPECT_EQ(TriggerContacts::pairCount(), 1u);

  events.clear();
  // At 1.2 the boxes are apart, and the second frame must not repeat the exit.
  truck->transform()->SetPosition({1.2f, 0, 0});
  world.Step(2);
  EXPECT_EQ(events, (std::vector<std::string>{"gate exit truck", "truck exit gate"}));
  EXPECT_EQ(TriggerContacts::pairCount(), 0u);
}

TEST(TriggerPairsTest, PairsNeedATriggerAndABody) {
  struct Case {
    const char* label;
    bool firstTrigger, firstBody, secondTrigger, secondBody;
    size_t pairs;
  };
  // The last case would give two pairs if each trigger led its own; the earlier one leads and the
  // count stays 1.
  const Case cases[] = {
      {"trigger and body", true, false, false, true, 1},
      {"body on the trigger", true, true, false, false, 1},
      {"no body", true, false, false, false, 0},
      {"no trigger", false, true, false, true, 0},
      {"two triggers, one body", true, false, true, true, 1},
  };
  for (const Case& c : cases) {
    // A new world per case: its epoch makes Install drop the pairs left by the case before.
    TestWorld fresh;
    RegisterPlatformPhysics(fresh.registry());
    fresh.registry().Register<Probe>("Probe");
    std::vector<std::string> events;
    MakeProbed<SphereCollider>("a", {0, 0, 0}, c.firstTrigger, c.firstBody, events);
    // The sphere of 0.5 reaches the box's face at 0.4.
    MakeProbed<BoxCollider>("b", {0.9f, 0, 0}, c.secondTrigger, c.secondBody, events);
    fresh.Step();
    EXPECT_EQ(TriggerContacts::pairCount(), c.pairs) << c.label;
    // Each pair sends one call to each of its two objects, and both carry a probe.
    EXPECT_EQ(events.size(), 2 * c.pairs) << c.label;
  }
}

TEST_F(TriggerContactsTest, ABodyOnAParentCountsAndItsOwnCollidersNeverPair) {
  GameObject* truck = GameObject::Create("truck");
  truck->AddComponent<Rigidbody>();
  GameObject* cab = GameObject::Create("cab");
  cab->transform()->SetParent(truck->transform());
  // The cab has no body of its own; both of its colliders find the one on the parent.
  cab->AddComponent<SphereCollider>();
  auto* sensor = cab->AddComponent<BoxCollider>();
  sensor->isTrigger = true;  // part of the same body: no contact with the cab
  Make<BoxCollider>("gate", {0.5f, 0, 0}, true, false);
  world.Step();
  // The gate touches both the cab sphere and the truck's own trigger box.
  EXPECT_EQ(TriggerContacts::pairCount(), 2u);
  // Only the gate has a probe, so two pairs give two lines. They read the same because both
  // colliders sit on the cab.
  EXPECT_EQ(events, (std::vector<std::string>{"gate enter cab", "gate enter cab"}));
}

TEST_F(TriggerContactsTest, ContactsAreCheckedAfterTheFixedStepsBeforeUpdate) {
  Make<BoxCollider>("gate", {0, 0, 0}, true, false);
  auto* truck = Make<BoxCollider>("truck", {50, 0, 0}, false, true);
  truck->gameObject()->AddComponent<FixedMover>()->target = {0, 0, 0};
  auto* watcher = GameObject::Create("watcher")->AddComponent<PairWatcher>();
  // The frame of 0.01 and the next of 0.02 add up to enough time for a fixed step, which the first
  // alone does not reach.
  world.Step(1, 0.01);  // below one fixed step: nothing moves yet
  EXPECT_TRUE(events.empty());
  world.Step(1, 0.02);
  // The step moved the truck in; the contact is known by this frame's Update.
  EXPECT_EQ(events, (std::vector<std::string>{"gate enter truck", "truck enter gate"}));
  // A check made after Update would have left the second entry at 0.
  EXPECT_EQ(watcher->seen, (std::vector<size_t>{0, 1}));
}

TEST_F(TriggerContactsTest, DisablingEndsWithAnExitDestroyingEndsQuietly) {
  auto* gate = Make<BoxCollider>("gate", {0, 0, 0}, true, false);
  auto* truck = Make<BoxCollider>("truck", {0, 0, 0}, false, true);
  auto* other = Make<BoxCollider>("other", {0, 0.5f, 0}, false, true);
  world.Step();
  // The gate touches both bodies; those two overlap as well but neither is a trigger, so they make
  // no pair.
  ASSERT_EQ(TriggerContacts::pairCount(), 2u);
  events.clear();

  // The disabled collider still exists, so both sides can be told of the exit.
  truck->SetEnabled(false);
  world.Step();
  EXPECT_EQ(events, (std::vector<std::string>{"gate exit truck", "truck exit gate"}));
  events.clear();

  Destroy(other->gameObject());
  // The pair with the destroyed object has to vanish without a line in either frame.
  world.Step(2);
  EXPECT_TRUE(events.empty());
  EXPECT_EQ(TriggerContacts::pairCount(), 0u);

  // The earlier exit removed the pair, so contact after enabling counts as new and sends enter
  // again.
  truck->SetEnabled(true);
  world.Step();
  EXPECT_EQ(events, (std::vector<std::string>{"gate enter truck", "truck enter gate"}));
  (void)gate;
}

TEST_F(TriggerContactsTest, AReceiverThatThrowsIsLoggedAndTheOtherSideStillHearsIt) {
  auto* gate = Make<BoxCollider>("gate", {0, 0, 0}, true, false);
  // The gate leads the pair and hears first, so its exception comes before the truck's call.
  gate->GetComponent<Probe>()->throwOnEnter = true;
  Make<BoxCollider>("truck", {0, 0, 0}, false, true);
  world.Step();
  EXPECT_EQ(events.size(), 2u);
  EXPECT_TRUE(world.log().Contains("probe failed"));
}

TEST(RigidbodyTest, ForcesAreRecordedInOrderWithABoundedHistory) {
  TestWorld world;
  RegisterPlatformPhysics(world.registry());
  auto* body = GameObject::Create("truck")->AddComponent<Rigidbody>();
  body->AddForce({0, 0, 10});
  body->AddForce(1, 2, 3, ForceMode::Impulse);
  ASSERT_EQ(body->forces().size(), 2u);
  EXPECT_EQ(body->forces()[0].force, Vector3(0, 0, 10));
  EXPECT_EQ(body->forces()[0].mode, ForceMode::Force);
  EXPECT_EQ(body->forces()[1].mode, ForceMode::Impulse);
  // Adds 128 forces to the 2 above: the history keeps 64, while total counts all 130, dropped ones
  // included.
  for (size_t i = 0; i < 2 * Rigidbody::kForceLimit; ++i)
    body->AddForce(Vector3::up, ForceMode::VelocityChange);
  EXPECT_EQ(body->forces().size(), Rigidbody::kForceLimit);
  EXPECT_EQ(body->forces().total(), 2 + 2 * Rigidbody::kForceLimit);
  body->ClearForces();
  EXPECT_TRUE(body->forces().empty());
}

}  // namespace
}  // namespace Engine
