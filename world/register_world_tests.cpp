/*
 * Makes the components of development scenes known to the registry by name, with their fields
 * bound through member pointers. The registrations do not depend on each other, so one can be
 * dropped without touching the rest.
 */
#include "world/register_world_tests.h"

#include "world/add_force.h"
#include "world/test_components.h"

using namespace GameLogic;

void RegisterWorldTests(Engine::ComponentRegistry& registry) {
  registry.Register<Test>("Test").Field("path", &Test::path);
  // _timer is described beside the settings, so running state is reachable by name as well as
  // SpawnTime.
  registry.Register<TestSpawnTruck>("TestSpawnTruck")
      .Field("Truck", &TestSpawnTruck::Truck)
      .Field("SpawnTime", &TestSpawnTruck::SpawnTime)
      .Field("_timer", &TestSpawnTruck::_timer);
  registry.Register<TestModule>("GameLogic.TestModule")
      .Field("SkipAllGuide", &TestModule::SkipAllGuide)
      .Field("TestCurrency", &TestModule::TestCurrency)
      .Field("SkipForceGuide", &TestModule::SkipForceGuide)
      .Field("SkipUnlockGuide", &TestModule::SkipUnlockGuide)
      .Field("SpeedUp", &TestModule::SpeedUp);
  registry.Register<TruckRoadTest>("GameLogic.TruckRoadTest")
      .Field("render", &TruckRoadTest::render)
      .Field("road", &TruckRoadTest::road)
      .Field("end", &TruckRoadTest::end)
      .Field("gps", &TruckRoadTest::gps);
  // Here too the underscore of _rigid is part of the field's name.
  registry.Register<AddForce>("AddForce").Field("Force", &AddForce::Force).Field("_rigid", &AddForce::_rigid);
}
