/*
 * Tests SendMessage with two component types whose methods are entered in the registry's method
 * table. Receivers write their calls to a shared list, which the tests compare with the expected
 * order and with the returned count. Inactive objects, unknown methods, throwing receivers and
 * receivers destroyed during the send are covered.
 */
#include "platform/engine/game_object.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/component_registry.h"
#include "platform/engine/test_world.h"
#include "platform/engine/world.h"

namespace Engine {
namespace {

// Points at the running fixture's list, so receivers can log without being handed it. It is null
// outside a test, so OnShow must only run between SetUp and TearDown.
std::vector<std::string>* gCalls = nullptr;

class Receiver : public Component {
 public:
  void OnShow() { gCalls->push_back(name() + ".OnShow"); }
  void Explode() { throw std::runtime_error("receiver failed"); }
};

class OtherReceiver : public Component {
 public:
  void OnShow() {
    gCalls->push_back("other.OnShow");
    // A receiver that destroys a later one: the later one is not called.
    for (Receiver* r : gameObject()->GetComponents<Receiver>()) DestroyImmediate(r);
  }
};

class SendMessageTest : public ::testing::Test {
 protected:
  // Registration must come before any send, since SendMessage finds methods through the registered
  // type.
  void SetUp() override {
    gCalls = &calls;
    world.registry().Register<Receiver>("Test.Receiver").Method("OnShow", &Receiver::OnShow).Method(
        "Explode", &Receiver::Explode);
    world.registry().Register<OtherReceiver>("Test.OtherReceiver").Method("OnShow", &OtherReceiver::OnShow);
  }
  void TearDown() override { gCalls = nullptr; }
  TestWorld world;
  std::vector<std::string> calls;
};

TEST_F(SendMessageTest, CallsTheMethodOnEachComponentInOrder) {
  GameObject* go = GameObject::Create("panel");
  go->AddComponent<Receiver>();
  go->AddComponent<Receiver>();
  EXPECT_EQ(go->SendMessage("OnShow"), 2);
  EXPECT_EQ(calls, (std::vector<std::string>{"panel.OnShow", "panel.OnShow"}));
  EXPECT_THROW(world.registry().Register<Receiver>("Test.Receiver").Method("A", &Receiver::OnShow).Method(
                   "A", &Receiver::OnShow),
               ArgumentError);
}

TEST_F(SendMessageTest, InactiveObjectsAndMissingMethodsReceiveNothing) {
  GameObject* go = GameObject::Create("panel");
  go->AddComponent<Receiver>();
  go->SetActive(false);
  // The inactive object returns 0 before any lookup; the later OnHide send reaches the lookup and
  // logs the warning.
  EXPECT_EQ(go->SendMessage("OnShow"), 0);
  EXPECT_TRUE(calls.empty());
  go->SetActive(true);
  EXPECT_EQ(go->SendMessage("OnHide"), 0);
  EXPECT_TRUE(world.log().Contains(LogType::Warning, "SendMessage OnHide has no receiver"));
}

TEST_F(SendMessageTest, ReceiverErrorsReachTheSenderAndDestroyedReceiversAreSkipped) {
  GameObject* go = GameObject::Create("panel");
  go->AddComponent<Receiver>();
  EXPECT_THROW(go->SendMessage("Explode"), std::runtime_error);

  GameObject* other = GameObject::Create("other");
  other->AddComponent<OtherReceiver>();
  other->AddComponent<Receiver>();
  // Both components are in the snapshot, but the first destroys the second before its turn, so
  // only one call is counted.
  EXPECT_EQ(other->SendMessage("OnShow"), 1);
  EXPECT_EQ(calls, (std::vector<std::string>{"other.OnShow"}));
}

}  // namespace
}  // namespace Engine
