/*
 * Drives the component through whole frames with simulated key input and reads the forces recorded
 * on the rigidbody. That record keeps growing across frames, so the expected sizes are running
 * totals: 1 after the first frame, 2 after one release, 3 after the next.
 */
#include "world/add_force.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/engine/game_object.h"
#include "platform/engine/test_world.h"
#include "platform/input/input.h"
#include "platform/physics/register_physics.h"
#include "world/register_world_tests.h"

namespace {

using Engine::Input;
using Engine::KeyCode;
using Engine::Vector3;

class AddForceTest : public ::testing::Test {
 protected:
  AddForceTest() {
    // Both registrations come before any test body adds a Rigidbody or AddForce to an object.
    Engine::RegisterPlatformPhysics(tw.registry());
    RegisterWorldTests(tw.registry());
  }
  static std::vector<Vector3> Pushes(const Engine::Rigidbody& body) {
    std::vector<Vector3> out;
    for (const auto& f : body.forces()) out.push_back(f.force);
    return out;
  }
  Engine::TestWorld tw;
};

TEST_F(AddForceTest, PushesOnTheFirstFrameThenOnEachSpaceRelease) {
  Engine::GameObject* ball = Engine::GameObject::Create("Ball");
  auto* body = ball->AddComponent<Engine::Rigidbody>();
  auto* push = ball->AddComponent<AddForce>();
  // Setting Force after AddComponent is early enough, because Start runs in the first Step and not
  // when the component is added.
  push->Force = {0, 5, 1};
  tw.Step();
  EXPECT_EQ(push->_rigid.Get(), body);
  EXPECT_EQ(Pushes(*body), std::vector<Vector3>{Vector3(0, 5, 1)});
  EXPECT_EQ(body->forces().back().mode, Engine::ForceMode::Force);

  Input::SetKey(KeyCode::Space, true);
  tw.Step(3);
  EXPECT_EQ(Pushes(*body).size(), 1u) << "pressing and holding push nothing";
  Input::SetKey(KeyCode::Space, false);
  tw.Step();
  EXPECT_EQ(Pushes(*body).size(), 2u) << "the release pushes";
  tw.Step(3);
  EXPECT_EQ(Pushes(*body).size(), 2u);
  // Pressed and released before one frame: one push, in the frame it went up.
  Input::SetKey(KeyCode::Space, true);
  Input::SetKey(KeyCode::Space, false);
  tw.Step(3);
  EXPECT_EQ(Pushes(*body).size(), 3u);
}

TEST_F(AddForceTest, WithoutARigidbodyOneErrorLineAndNoPush) {
  auto* push = Engine::GameObject::Create("Ball")->AddComponent<AddForce>();
  tw.Step();
  Input::SetKey(KeyCode::Space, true);
  Input::SetKey(KeyCode::Space, false);
  // Update runs with a release pending and no body; the error count must stay at 1, since only
  // Start logs.
  tw.Step(3);
  EXPECT_EQ(push->_rigid.Get(), nullptr);
  EXPECT_EQ(tw.log().Count(Engine::LogType::Error), 1u);
  EXPECT_TRUE(tw.log().Contains(Engine::LogType::Error, "no Engine.Rigidbody"));
}

}  // namespace
