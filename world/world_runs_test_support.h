// Test support for the behaviour runs: a headless world with the runs registered, a game folder
// for tree assets, and small tasks that journal their steps, end their run, record snapshots
// and resolve object parameters.
#pragma once

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "platform/bt/task_registry.h"
#include "platform/bt/tree_asset.h"
#include "platform/engine/resources.h"
#include "platform/engine/test_world.h"
#include "platform/engine/transform.h"
#include "platform/engine/world.h"
#include "world/bt_action_base.h"
#include "world/bt_manager.h"
#include "world/register_world_runs.h"
#include "world/snapshots.h"

namespace runs_test {

inline std::vector<std::string>& Journal() {
  static std::vector<std::string> lines;
  return lines;
}

// Answers Success, or Running forever with Wait set; journals "<Id>:start", ":update", ":end".
class Step : public GameLogic::BTActionBase {
 public:
  std::string Id = "step";
  bool Wait = false;
  void OnStart() override { Journal().push_back(Id + ":start"); }
  Engine::TaskStatus OnUpdate() override {
    Journal().push_back(Id + ":update");
    return Wait ? Engine::TaskStatus::Running : Engine::TaskStatus::Success;
  }
  void OnEnd() override { Journal().push_back(Id + ":end"); }
};

// Ends its run from its start step: "finish", "finishKeep" (no revert), "fail", "cancel",
// "force" (the task's forced end).
class End : public GameLogic::BTActionBase {
 public:
  std::string Mode = "finish";
  void OnStart() override {
    GameLogic::Behavior* run = Behavior();
    if (Mode == "force") {
      ForceFinish();
    } else if (run == nullptr) {
      return;
    } else if (Mode == "finish") {
      run->Finish(true);
    } else if (Mode == "finishKeep") {
      run->Finish(false);
    } else if (Mode == "fail") {
      run->Fail(false);
    } else if (Mode == "cancel") {
      run->Cancel(false);
    }
  }
};

// Records the truck's position and active flag into the run's log.
class Snap : public GameLogic::BTActionBase {
 public:
  void OnStart() override {
    Engine::GameObject* truck = GetTruck();
    if (GameLogic::Behavior* run = Behavior(); run != nullptr && truck != nullptr) {
      run->Record(truck, std::make_shared<GameLogic::PositionSnapshot>(truck));
    }
  }
};

// Resolves its object parameter each time it starts; the result lands in Found().
class Lookup : public GameLogic::BTActionBase {
 public:
  GameLogic::ObjectParam Target;
  static Engine::Ref<Engine::GameObject>& Found() {
    static Engine::Ref<Engine::GameObject> found;
    return found;
  }
  void OnStart() override { Found() = GetObject(Target); }
};

class CondLookup : public GameLogic::BTConditionalBase {
 public:
  GameLogic::ObjectParam Target;
  bool Force = false;
  Engine::TaskStatus OnUpdate() override {
    if (Force) ForceFinish();
    Lookup::Found() = GetObject(Target);
    return Engine::TaskStatus::Success;
  }
};

inline void RegisterTestTasks(Engine::TaskRegistry& registry) {
  registry.Register<Step>("Test.Step").Field("Id", &Step::Id).Field("Wait", &Step::Wait);
  registry.Register<End>("Test.End").Field("Mode", &End::Mode);
  registry.Register<Snap>("Test.Snap");
  registry.Register<Lookup>("Test.Lookup")
      .RecordField("Target", &Lookup::Target, GameLogic::ObjectParamFields());
  registry.Register<CondLookup>("Test.CondLookup")
      .RecordField("Target", &CondLookup::Target, GameLogic::ObjectParamFields())
      .Field("Force", &CondLookup::Force);
}

// A Sequence of the given child nodes (JSON text, comma separated).
inline std::string SequenceTree(const std::string& name, const std::string& children,
                                const std::string& variables = "{}") {
  return R"({"name": ")" + name + R"(", "variables": )" + variables +
         R"(, "root": {"task": "Sequence", "children": [)" + children + "]}}";
}

class RunsWorld {
 public:
  RunsWorld() {
    Engine::TaskRegistry::Instance().Reset();
    RegisterTestTasks(Engine::TaskRegistry::Instance());
    RegisterWorldRuns(world_.registry());
    game_ = world_.dataFolder() / "game";
    std::filesystem::create_directories(game_ / "Resources" / "BTData");
    Engine::Resources::SetRoot(game_);
    Journal().clear();
    Lookup::Found() = nullptr;
  }
  ~RunsWorld() {
    Engine::World::Reset();
    Engine::TaskRegistry::Instance().Reset();
  }

  void WriteTree(const std::string& file, const std::string& json) {
    std::ofstream(game_ / "Resources" / "BTData" / (file + ".json")) << json;
  }
  static GameLogic::TreeAssetPtr Tree(const std::string& json) {
    return Engine::TreeAsset::Parse(nlohmann::json::parse(json), "BTData/test");
  }

  // A manager object "BT" with one node per type as children, then the manager (whose start-up
  // registers them and loads the written trees).
  GameLogic::BTManager* MakeManager(const std::vector<std::string>& types) {
    Engine::GameObject* root = Engine::GameObject::Create("BT");
    for (const auto& type : types) {
      Engine::GameObject* nodeObject = Engine::GameObject::Create("Node" + type);
      nodeObject->transform()->SetParent(root->transform());
      nodeObject->AddComponent<GameLogic::BehaviorNode>()->BehaviorType = type;
    }
    return root->AddComponent<GameLogic::BTManager>();
  }

  // A truck and an actor in a fresh info record.
  GameLogic::BehaviorInfoPtr Info(const std::string& truck = "Truck01",
                                  const std::string& actor = "Driver01") {
    auto info = std::make_shared<GameLogic::BehaviorInfo>();
    if (!truck.empty()) info->Truck = Engine::GameObject::Create(truck);
    if (!actor.empty()) info->TruckActor = Engine::GameObject::Create(actor);
    return info;
  }

  Engine::TestWorld& world() { return world_; }
  void Step(int frames = 1) { world_.Step(frames); }

 private:
  Engine::TestWorld world_;
  std::filesystem::path game_;
};

}  // namespace runs_test
