// The script-visible members of the development components: TestModule's switches and its
// last-created Instance, TruckRoadTest's text mesh.
#include "platform/engine/game_object.h"
#include "platform/script/script_registry.h"
#include "world/register_world_tests.h"
#include "world/test_components.h"

using namespace GameLogic;

namespace {

// `new X()` on a component: a fresh object carrying one, as scripts expect from the engine.
template <class T>
T* NewOnObject(const char* name) {
  return Engine::GameObject::Create(name)->AddComponent<T>();
}

}  // namespace

void RegisterWorldTestsBindings(Engine::ScriptRegistry& r) {
  r.Class<TestModule>("GameLogic.TestModule")
      .Base<Engine::Component>()
      .Factory([] { return NewOnObject<TestModule>("TestModule"); })
      .StaticProperty("Instance", [] { return TestModule::Instance(); })
      .Field("SkipAllGuide", &TestModule::SkipAllGuide)
      .Field("TestCurrency", &TestModule::TestCurrency)
      .Field("SkipForceGuide", &TestModule::SkipForceGuide)
      .Field("SkipUnlockGuide", &TestModule::SkipUnlockGuide)
      .Field("SpeedUp", &TestModule::SpeedUp);
  r.Class<TruckRoadTest>("GameLogic.TruckRoadTest")
      .Base<Engine::Component>()
      .Factory([] { return NewOnObject<TruckRoadTest>("TruckRoadTest"); })
      .Property(
          "render", [](TruckRoadTest* t) { return t->render.Get(); },
          [](TruckRoadTest* t, Engine::TextMesh* mesh) { t->render = mesh; });
}
