// What the guide's tests share: the game's own guide templates on the 200 × 100 test screen
// with a main camera and an event system, stepped at 1/64 s so that float sums meet their
// boundaries, taps through the pointer driver, and a script engine with the bindings a guide
// module uses.
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "platform/engine/resources.h"
#include "platform/engine/test_world.h"
#include "platform/engine/time.h"
#include "platform/input/input.h"
#include "platform/script/engine_bindings.h"
#include "platform/script/interface_bindings.h"
#include "platform/script/script_engine.h"
#include "platform/script/script_registry.h"
#include "platform/script/script_test_support.h"
#include "platform/ui/event_system.h"
#include "platform/ui/ui_test_support.h"
#include "presentation/presentation_bindings.h"
#include "presentation/register_presentation.h"

class GuideTest : public ::testing::Test {
 protected:
  static constexpr double kStep = 1.0 / 64.0;

  void SetUp() override {
    ASSERT_FALSE(Engine::TestWorld::SourceDir().empty());
    RegisterPresentation(ui.tw.registry());
    Engine::Resources::SetRoot(Engine::TestWorld::SourceDir() / "game");
    ui.MakeCamera(true);
    Engine::GameObject::Create("EventSystem")->AddComponent<Engine::EventSystem>();
    Engine::Time::SetTimeScale(1.0f);
  }
  void TearDown() override {
    Engine::Time::SetTimeScale(1.0f);
    Engine::Resources::Reset();
  }

  // A finger down for one frame, then up for one.
  void Tap(Engine::Vector2 at) {
    Engine::Input::FingerDown(0, at);
    ui.tw.Step(1, kStep);
    Engine::Input::FingerUp(0);
    ui.tw.Step(1, kStep);
  }

  // A script engine on the test clock with the engine, interface and presentation bindings.
  std::unique_ptr<Engine::ScriptEngine> MakeScripts() {
    if (!scriptRegistry_) {
      scriptRegistry_ = std::make_unique<Engine::ScriptRegistry>();
      Engine::RegisterEngineBindings(*scriptRegistry_);
      Engine::RegisterInterfaceBindings(*scriptRegistry_);
      RegisterPresentationBindings(*scriptRegistry_);
    }
    return Engine::MakeTestScriptEngine(*scriptRegistry_, [this] { return ui.tw.clock().Now(); });
  }

  Engine::UiWorld ui;

 private:
  std::unique_ptr<Engine::ScriptRegistry> scriptRegistry_;
};
