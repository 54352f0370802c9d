// The fixture of the world-task tests: a headless world with a walkable ground, the scene
// managers, a behaviour node "Test" and helpers that start a run of a tree written inline,
// with its object variables set before its first tick.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

#include "host/ts_bridge.h"
#include "platform/anim/animator.h"
#include "platform/bt/behavior_tree.h"
#include "platform/bt/task_registry.h"
#include "platform/bt/tree_asset.h"
#include "platform/engine/test_world.h"
#include "platform/engine/transform.h"
#include "platform/engine/world.h"
#include "platform/nav/nav_mesh.h"
#include "platform/nav/nav_mesh_agent.h"
#include "world/behavior.h"
#include "world/behavior_node.h"
#include "world/nav_move.h"
#include "world/register_world_runs.h"
#include "world/register_world_tasks.h"
#include "world/scene_managers.h"

class WorldTasksTest : public ::testing::Test {
 protected:
  WorldTasksTest() {
    Engine::TaskRegistry::Instance().Reset();
    RegisterWorldRuns(world.registry());
    RegisterWorldTasks(world.registry());
    GameLogic::TSBridge::ClearSlots();
    Engine::GameObject::Create("Ground")->AddComponent<Engine::NavMeshSurface>()->size =
        Engine::Vector2(200, 200);
    managers = Engine::GameObject::Create("Managers")->AddComponent<GameLogic::SceneManagers>();
    auto* nodeObject = Engine::GameObject::Create("Node");
    node = nodeObject->AddComponent<GameLogic::BehaviorNode>();
    node->BehaviorType = "Test";
    truck = Engine::GameObject::Create("Truck");
    info = std::make_shared<GameLogic::BehaviorInfo>();
    info->Truck = truck;
    info->AreaName = "Gas";
    info->AreaSerial = 2;
  }
  ~WorldTasksTest() override {
    GameLogic::TSBridge::ClearSlots();
    Engine::TaskRegistry::Instance().Reset();
  }

  // A character with an animator, and (withMover) a navigation agent and a NavMove.
  Engine::GameObject* Actor(const std::string& name, Engine::Vector3 at = {}, bool withMover = true) {
    auto* go = Engine::GameObject::Create(name);
    go->transform()->SetPosition(at);
    go->AddComponent<Engine::Animator>()->states = {"Idle", "Walk", "Sit"};
    if (withMover) {
      go->AddComponent<Engine::NavMeshAgent>()->speed = 4.0f;
      go->AddComponent<GameLogic::NavMove>();
    }
    return go;
  }

  // Starts a run of the tree whose root is rootJson; variables is the asset's declaration
  // object; objects are set into object variables before the first tick.
  GameLogic::Behavior* Run(const std::string& rootJson, const std::string& variables = "{}",
                           const std::map<std::string, Engine::GameObject*>& objects = {}) {
    auto asset = Engine::TreeAsset::FromText(
        R"({"name": "T", "variables": )" + variables + R"(, "root": )" + rootJson + "}", "BTData/T");
    GameLogic::Behavior* run = node->CreateBehavior(
        asset, info, [this] { ++finished; }, [this] { ++failed; }, [this] { ++checkedOut; });
    for (const auto& [name, go] : objects) {
      EXPECT_TRUE(run->_behaviorTree->SetVariable(name, Engine::Ref<Engine::GameObject>(go))) << name;
    }
    return run;
  }

  template <class T>
  static T* Variable(GameLogic::Behavior* run, const std::string& name) {
    return run->_behaviorTree->FindVariable<T>(name);
  }

  Engine::TestWorld world;
  GameLogic::SceneManagers* managers = nullptr;
  GameLogic::BehaviorNode* node = nullptr;
  Engine::GameObject* truck = nullptr;
  std::shared_ptr<GameLogic::BehaviorInfo> info;
  int finished = 0;
  int failed = 0;
  int checkedOut = 0;
};
