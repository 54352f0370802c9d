// The script-visible members of the trucks, roads, dispatch routes, path markers, the unlock
// and upgrade markers, and the movement package's follower, tween and path that scripts use to
// drive trucks.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/game_object.h"
#include "platform/script/script_registry.h"
#include "platform/waypoints/path_follower.h"
#include "platform/waypoints/waypoint_path.h"
#include "world/path_parent.h"
#include "world/path_point.h"
#include "world/register_world_trucks.h"
#include "world/truck_control.h"
#include "world/truck_dispatch_manager.h"
#include "world/truck_road.h"
#include "world/truck_road_config.h"
#include "world/truck_road_manager.h"
#include "world/unlock_model.h"
#include "world/upgrade_area_tag.h"

using Engine::Defaults;
using Engine::ScriptNames;
using namespace GameLogic;

namespace {

// `new X()` on a component: a fresh object carrying one, as scripts expect from the engine.
template <class T>
T* NewOnObject(const char* name) {
  // The caller gets the component, not the object. Nothing here keeps a reference to the object,
  // which stays in the world and can be found under the given name.
  return Engine::GameObject::Create(name)->AddComponent<T>();
}

// Unwraps references into plain pointers for a script array, keeping length and order. A reference
// whose target has been destroyed becomes a null entry instead of being dropped: three references
// with the second one gone give [a, null, c], so scripts must check the elements before using
// them.
template <class T>
std::vector<T*> Live(const std::vector<Engine::Ref<T>>& refs) {
  std::vector<T*> out;
  out.reserve(refs.size());
  for (const auto& ref : refs) out.push_back(ref.Get());
  return out;
}

// Binds the path, the tween and the follower that moves along the path. None of the three has a
// factory here, so scripts work with instances that already exist. The lambdas fix the argument
// lists that scripts may use: StartMove, for one, takes none.
void RegisterMovement(Engine::ScriptRegistry& r) {
  using Engine::PathFollower;
  using Engine::PathTween;
  using Engine::WaypointPath;
  r.Class<WaypointPath>("Engine.WaypointPath")
      .Base<Engine::Component>()
      .Property("waypointCount", &WaypointPath::waypointCount)
      .Method("GetPathPoints", [](WaypointPath* p) { return p->GetPathPoints(); });
  // Not a component, hence no base. Within these bindings a script gets a tween from a follower's
  // tween property; timeScale can be written, while the other members are calls that report on its
  // progress.
  r.Class<PathTween>("Engine.PathTween")
      .Field("timeScale", &PathTween::timeScale)
      .Method("Elapsed", &PathTween::Elapsed)
      .Method("ElapsedPercentage", &PathTween::ElapsedPercentage)
      .Method("IsActive", &PathTween::IsActive)
      .Method("IsPlaying", &PathTween::IsPlaying);
  r.Enum<Engine::PathLoopType>("Engine.PathLoopType")
      .Value("none", Engine::PathLoopType::none)
      .Value("loop", Engine::PathLoopType::loop)
      .Value("pingPong", Engine::PathLoopType::pingPong);
  // Assigning pathContainer goes through SetPath, so the property and the method have the same
  // effect; binding it as a plain field would swap the reference and skip that call. The Field
  // members, such as speed, are written directly with no call on the follower. The properties with
  // a getter alone, tween to currentPoint, are read-only. Pause() without an argument passes 0
  // seconds.
  r.Class<PathFollower>("Engine.PathFollower")
      .Base<Engine::Component>()
      .Property(
          "pathContainer", [](PathFollower* f) { return f->pathContainer.Get(); },
          [](PathFollower* f, WaypointPath* p) { f->SetPath(p); })
      .Field("speed", &PathFollower::speed)
      .Field("loopType", &PathFollower::loopType)
      .Field("movementEnd", &PathFollower::movementEnd)
      .Field("waypointReached", &PathFollower::waypointReached)
      .Property("tween", [](PathFollower* f) { return f->tween(); })
      .Property("isMoving", &PathFollower::isMoving)
      .Property("isPaused", &PathFollower::isPaused)
      .Property("currentPoint", &PathFollower::currentPoint)
      .Method(
          "SetPath", [](PathFollower* f, WaypointPath* p) { f->SetPath(p); }, ScriptNames{"path"})
      .Method("StartMove", [](PathFollower* f) { f->StartMove(); })
      .Method("Stop", [](PathFollower* f) { f->Stop(); })
      .Method(
          "Pause", [](PathFollower* f, float seconds) { f->Pause(seconds); }, ScriptNames{"seconds"},
          Defaults(0.0f))
      .Method("Resume", [](PathFollower* f) { f->Resume(); });
}

// Binds the trucks and the roads they queue on. Only TruckControl can be made with new; the road,
// its manager and its config have no factory and are reached through existing objects or, for the
// manager, through GetInstance.
void RegisterTrucks(Engine::ScriptRegistry& r) {
  r.Enum<ETruckMoveState>("GameLogic.ETruckMoveState")
      .Value("Idle", ETruckMoveState::Idle)
      .Value("MoveForward", ETruckMoveState::MoveForward)
      .Value("MoveBack", ETruckMoveState::MoveBack);
  // The gps property wraps a reference held by the truck, so it reads as null after the follower
  // is destroyed. The angle helper is static and needs no truck.
  r.Class<TruckControl>("GameLogic.TruckControl")
      .Base<Engine::Component>()
      .Factory([] { return NewOnObject<TruckControl>("TruckControl"); })
      .StaticMethod("GetAngleDirection", &TruckControl::GetAngleDirection, ScriptNames{"body", "head"})
      .Field("MoveSpeed", &TruckControl::MoveSpeed)
      .Field("needFixBody", &TruckControl::needFixBody)
      .Field("needFixAngle", &TruckControl::needFixAngle)
      .Field("timeScale", &TruckControl::timeScale)
      .Field("queueSpeed", &TruckControl::queueSpeed)
      .Field("State", &TruckControl::State)
      .Property(
          "gps", [](TruckControl* t) { return t->gps.Get(); },
          [](TruckControl* t, Engine::PathFollower* f) { t->gps = f; })
      .Field("angleFix", &TruckControl::angleFix);
  // Reading trucks builds a new array, so pushing to it or sorting it in a script leaves the road
  // unchanged. AddTruck, RemoveTruck and Sort are the ways to change the road's own list. The
  // array may hold nulls for destroyed trucks.
  r.Class<TruckRoad>("GameLogic.TruckRoad")
      .Base<Engine::Component>()
      .Method(
          "AddTruck", [](TruckRoad* road, TruckControl* t) { road->AddTruck(t); }, ScriptNames{"truck"})
      .Method(
          "RemoveTruck", [](TruckRoad* road, TruckControl* t) { road->RemoveTruck(t); }, ScriptNames{"truck"})
      .Method("Sort", [](TruckRoad* road) { road->Sort(); })
      .Property(
          "end", [](TruckRoad* road) { return road->end.Get(); },
          [](TruckRoad* road, Engine::Transform* end) { road->end = end; })
      .Property("trucks", [](TruckRoad* road) { return Live(road->trucks); });
  r.Class<TruckRoadManager>("GameLogic.TruckRoadManager")
      .Base<Engine::Component>()
      .Method(
          "EnterRoad",
          [](TruckRoadManager* m, std::string name, TruckControl* truck, Engine::Transform* end) {
            // The result is handed back to the script and can be null: a call without a truck logs
            // an error and returns null, so callers have to check it.
            return m->EnterRoad(name, truck, end);
          },
          ScriptNames{"name", "truck", "end"})
      .Method(
          "ExitRoad",
          [](TruckRoadManager* m, std::string name, TruckControl* truck) { m->ExitRoad(name, truck); },
          ScriptNames{"name", "truck"})
      .StaticMethod("GetInstance", [] { return TruckRoadManager::GetInstance(); })
      .Field("queueSpeed", &TruckRoadManager::queueSpeed)
      .Field("queueDistance", &TruckRoadManager::queueDistance);
  // End is held by reference and reads as null once its transform is destroyed; Name is a plain
  // value.
  r.Class<TruckRoadConfig>("GameLogic.TruckRoadConfig")
      .Base<Engine::Component>()
      .Field("Name", &TruckRoadConfig::Name)
      .Property(
          "End", [](TruckRoadConfig* c) { return c->End.Get(); },
          [](TruckRoadConfig* c, Engine::Transform* end) { c->End = end; });
}

// Binds the path lookup, the dispatch configuration and the points placed along a path. No class
// here has a factory, so scripts find these components on existing objects or through
// TruckDispatchManager's Instance, which has no setter.
void RegisterRoutes(Engine::ScriptRegistry& r) {
  r.Class<PathParent>("GameLogic.PathParent")
      .Base<Engine::Component>()
      .Method(
          "GetPath",
          [](PathParent* p, int fromId, int toId) {
            // No list (a type without lookups) reads as an empty array.
            std::vector<Engine::WaypointPath*> out;
            // Two outcomes need telling apart. A null list leaves out empty, whereas an id missing
            // from the index makes GetPath throw before this test is decided, and the script
            // receives that as an error. The array is a copy, so editing it does not touch the
            // stored list.
            if (const PathParent::PathList* list = p->GetPath(fromId, toId)) out = Live(*list);
            return out;
          },
          ScriptNames{"fromId", "toId"})
      .Property("Keys", [](PathParent* p) { return p->Keys(); })
      .Property("ToIdsCount", [](PathParent* p) { return p->ToIdsCount(); })
      .Field("type", &PathParent::type);
  r.Enum<PathParent::Type>("GameLogic.PathParent.Type")
      .Value("None", PathParent::Type::None)
      .Value("Enter", PathParent::Type::Enter)
      .Value("Leave", PathParent::Type::Leave)
      .Value("MoveNext", PathParent::Type::MoveNext);
  r.Record<Data>("GameLogic.Data")
      .Field("from", &Data::from)
      .Field("to", &Data::to)
      .Field("list", &Data::list);
  r.Class<TruckDispatchManager>("GameLogic.TruckDispatchManager")
      .Base<Engine::Component>()
      .StaticProperty("Instance", [] { return TruckDispatchManager::Instance(); })
      .Field("configs", &TruckDispatchManager::configs);
  // This enum and the two point classes below are registered without the GameLogic prefix. Scripts
  // look a class up by its registered name, so adding the prefix would break those that use the
  // present one.
  r.Enum<PathPoint::Type>("PathPoint.Type")
      .Value("Flip", PathPoint::Type::Flip)
      .Value("FixBody", PathPoint::Type::FixBody)
      .Value("ResetBody", PathPoint::Type::ResetBody)
      .Value("EnterRoad", PathPoint::Type::EnterRoad)
      .Value("ExitRoad", PathPoint::Type::ExitRoad);
  r.Class<PathPoint>("PathPoint").Base<Engine::Component>().Field("type", &PathPoint::type);
  r.Class<PathPoint_FixBody>("PathPoint_FixBody")
      .Base<Engine::Component>()
      .Field("angle", &PathPoint_FixBody::angle);
}

// One registry entry as scripts see it.
struct AreaEntry {
  // Copied from the registry, so it stays valid after the registry changes.
  std::string Key;
  // Null when the object registered under the key has since been destroyed.
  Engine::GameObject* Value = nullptr;
};

// Binds the unlock marker and the upgrade tags. UpgradeAreaTag's static methods work on one
// registry shared by the whole program, so an object added by a script is visible to C++ lookups
// as well.
void RegisterMarkers(Engine::ScriptRegistry& r) {
  // Each size property writes through its Set method, because a new size also moves the marker's
  // parts: setting 长 to 4 puts the child 右上角 at x = 2. A plain field binding would store the
  // number and leave the layout as it was.
  r.Class<UnlockModel>("GameLogic.UnlockModel")
      .Base<Engine::Component>()
      .Factory([] { return NewOnObject<UnlockModel>("UnlockModel"); })
      .Property("长", &UnlockModel::长, [](UnlockModel* m, float v) { m->Set长(v); })
      .Property("宽", &UnlockModel::宽, [](UnlockModel* m, float v) { m->Set宽(v); })
      .Property("线框长度", &UnlockModel::线框长度, [](UnlockModel* m, float v) { m->Set线框长度(v); })
      .Property("缩放", &UnlockModel::缩放, [](UnlockModel* m, float v) { m->Set缩放(v); });
  r.Record<AreaEntry>("GameLogic.UpgradeAreaTag.Entry")
      .Field("Key", &AreaEntry::Key)
      .Field("Value", &AreaEntry::Value);
  r.Class<UpgradeAreaTag>("GameLogic.UpgradeAreaTag")
      .Base<Engine::Component>()
      .StaticMethod(
          "Add",
          [](std::string category, Engine::GameObject* object) { UpgradeAreaTag::Add(category, object); },
          ScriptNames{"category", "object"})
      .StaticMethod("GetArea",
                    [] {
                      // Turns the registry into an array of Key and Value records, which scripts
                      // can walk by index. It is a snapshot: tags added later do not appear in an
                      // array already fetched, and destroyed objects are listed with a null Value.
                      std::vector<AreaEntry> out;
                      for (const auto& [key, value] : UpgradeAreaTag::GetArea())
                        out.push_back({key, value.Get()});
                      return out;
                    })
      .StaticMethod("GetKeys", [] { return UpgradeAreaTag::GetKeys(); })
      .StaticMethod(
          "GetValue", [](std::string key) { return UpgradeAreaTag::GetValue(key); }, ScriptNames{"key"})
      .Field("category", &UpgradeAreaTag::category);
  r.Class<UpgradePersonActive>("GameLogic.UpgradePersonActive")
      .Base<Engine::Component>()
      .Field("carcategory", &UpgradePersonActive::carcategory)
      .Field("activeLevel", &UpgradePersonActive::activeLevel);
  r.Class<UpgradeTouchPoint>("GameLogic.UpgradeTouchPoint")
      .Base<Engine::Component>()
      .Field("targetSize", &UpgradeTouchPoint::targetSize);
}

}  // namespace

// Call this before the script engine is made from the registry. The signatures use engine types
// such as Component, Transform and GameObject that are not registered here, so the caller's
// registry has to supply them.
void RegisterWorldTrucksBindings(Engine::ScriptRegistry& registry) {
  RegisterMovement(registry);
  RegisterTrucks(registry);
  RegisterRoutes(registry);
  RegisterMarkers(registry);
}
