// The fixture of the ambient and trigger component tests: a headless world with the animator,
// physics, renderer, camera and audio types registered, an empty lamp list and helpers that
// make animated objects, trigger boxes and moving bodies.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/anim/animator.h"
#include "platform/audio/audio_source.h"
#include "platform/engine/game_object.h"
#include "platform/engine/test_world.h"
#include "platform/engine/time.h"
#include "platform/engine/transform.h"
#include "platform/physics/collider.h"
#include "platform/physics/register_physics.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/camera.h"
#include "platform/render/renderer.h"
#include "world/light_object.h"
#include "world/register_world_ambient.h"

inline void RegisterAmbientTypes(Engine::ComponentRegistry& registry) {
  Engine::RegisterPlatformAnim(registry);
  Engine::RegisterPlatformPhysics(registry);
  Engine::RegisterPlatformRender(registry);
  Engine::RegisterPlatformCamera(registry);
  Engine::RegisterPlatformAudio(registry);
  RegisterWorldAmbient(registry);
}

class AmbientTest : public ::testing::Test {
 protected:
  AmbientTest() {
    RegisterAmbientTypes(world.registry());
    GameLogic::LightObject::ResetList();
  }
  ~AmbientTest() override { GameLogic::LightObject::ResetList(); }

  Engine::Animator* MakeAnimator(const std::string& name, std::vector<std::string> states = {},
                                 Engine::Transform* parent = nullptr) {
    Engine::GameObject* g = Engine::GameObject::Create(name);
    if (parent) g->transform()->SetParent(parent);
    auto* a = g->AddComponent<Engine::Animator>();
    a->states = std::move(states);
    return a;
  }
  // A trigger box of size 2 at the position.
  Engine::BoxCollider* MakeTriggerBox(Engine::GameObject* g, Engine::Vector3 position) {
    g->transform()->SetPosition(position);
    auto* box = g->AddComponent<Engine::BoxCollider>();
    box->isTrigger = true;
    box->size = {2, 2, 2};
    return box;
  }
  // A body with a box of size 1, far from everything until moved.
  Engine::GameObject* MakeTruck(const std::string& name, Engine::Vector3 position = {100, 0, 0}) {
    Engine::GameObject* g = Engine::GameObject::Create(name);
    g->transform()->SetPosition(position);
    g->AddComponent<Engine::BoxCollider>();
    g->AddComponent<Engine::Rigidbody>();
    return g;
  }
  // Plays frames of game time until at least the seconds passed since the fixture started.
  void StepTo(double seconds, double delta = 1.0 / 60.0) {
    while (Engine::Time::timeAsDouble() + 1e-9 < seconds) world.Step(1, delta);
  }

  Engine::TestWorld world;
};
