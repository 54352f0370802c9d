/*
 * Describes the truck, road, path and unlock components to the registry. Plain members are bound
 * by pointer and enums by name tables, while values that need conversion or a setter go through
 * pairs of small lambdas. Those lambdas capture nothing and work on the object handed to them, so
 * the descriptions hold no reference to a particular component.
 */
#include "world/register_world_trucks.h"

#include "world/path_parent.h"
#include "world/path_point.h"
#include "world/truck_control.h"
#include "world/truck_dispatch_manager.h"
#include "world/truck_road.h"
#include "world/truck_road_config.h"
#include "world/truck_road_manager.h"
#include "world/unlock_model.h"
#include "world/upgrade_area_tag.h"

using namespace GameLogic;

void RegisterWorldTrucks(Engine::ComponentRegistry& registry) {
  // State is described along with the tuning values, so a truck's movement state can be named as
  // text, for example "MoveBack" for ETruckMoveState::MoveBack.
  registry.Register<TruckControl>("GameLogic.TruckControl")
      .Field("MoveSpeed", &TruckControl::MoveSpeed)
      .Field("needFixBody", &TruckControl::needFixBody)
      .Field("needFixAngle", &TruckControl::needFixAngle)
      .Field("timeScale", &TruckControl::timeScale)
      .Field("queueSpeed", &TruckControl::queueSpeed)
      .EnumField("State", &TruckControl::State,
                 {{"Idle", ETruckMoveState::Idle},
                  {"MoveForward", ETruckMoveState::MoveForward},
                  {"MoveBack", ETruckMoveState::MoveBack}})
      .Field("gps", &TruckControl::gps)
      .Field("carLight", &TruckControl::carLight)
      .Field("head", &TruckControl::head)
      .Field("body", &TruckControl::body)
      .Field("space", &TruckControl::space)
      .Field("angleFix", &TruckControl::angleFix);
  registry.Register<TruckRoad>("GameLogic.TruckRoad")
      .Field("end", &TruckRoad::end)
      .Field("trucks", &TruckRoad::trucks);
  // queueSpeed also exists on TruckControl; the two are separate members, and setting one by name
  // does not touch the other.
  registry.Register<TruckRoadManager>("GameLogic.TruckRoadManager")
      .Field("queueSpeed", &TruckRoadManager::queueSpeed)
      .Field("queueDistance", &TruckRoadManager::queueDistance);
  registry.Register<TruckRoadConfig>("GameLogic.TruckRoadConfig")
      .Field("Name", &TruckRoadConfig::Name)
      .Field("End", &TruckRoadConfig::End);
  // The configs have no member pointer here. Reading returns a JSON value built by ConfigsJson,
  // and writing hands the whole JSON to SetConfigsJson, so the data's format is decided in those
  // two methods and they must agree with each other.
  registry.Register<TruckDispatchManager>("GameLogic.TruckDispatchManager")
      .Property<nlohmann::json>(
          "configs", [](const TruckDispatchManager& m) { return m.ConfigsJson(); },
          [](TruckDispatchManager& m, const nlohmann::json& json) { m.SetConfigsJson(json); });
  // PathParent and PathPoint both have a "type" field, but each has its own enum and table, so
  // "Enter" is a name for the first and "EnterRoad" for the second.
  registry.Register<PathParent>("GameLogic.PathParent")
      .EnumField("type", &PathParent::type,
                 {{"None", PathParent::Type::None},
                  {"Enter", PathParent::Type::Enter},
                  {"Leave", PathParent::Type::Leave},
                  {"MoveNext", PathParent::Type::MoveNext}});
  registry.Register<PathPoint>("PathPoint")
      .EnumField("type", &PathPoint::type,
                 {{"Flip", PathPoint::Type::Flip},
                  {"FixBody", PathPoint::Type::FixBody},
                  {"ResetBody", PathPoint::Type::ResetBody},
                  {"EnterRoad", PathPoint::Type::EnterRoad},
                  {"ExitRoad", PathPoint::Type::ExitRoad}});
  // The angle is a field of this type alone. The "FixBody" value of PathPoint's enum and this
  // type's name are separate strings in separate lookups.
  registry.Register<PathPoint_FixBody>("PathPoint_FixBody").Field("angle", &PathPoint_FixBody::angle);
  // The underscored names reach the stored floats directly, while the plain names go through the
  // getter and setter. Writing "长" therefore runs Set长, but writing "_长" through its Field entry
  // names the member itself. A new dimension needs both entries to match the others.
  registry.Register<UnlockModel>("GameLogic.UnlockModel")
      .Field("_长", &UnlockModel::_长)
      .Field("_宽", &UnlockModel::_宽)
      .Field("_线框长度", &UnlockModel::_线框长度)
      .Field("_缩放", &UnlockModel::_缩放)
      .Property<float>(
          "长", [](const UnlockModel& m) { return m.长(); },
          [](UnlockModel& m, const float& v) { m.Set长(v); })
      .Property<float>(
          "宽", [](const UnlockModel& m) { return m.宽(); },
          [](UnlockModel& m, const float& v) { m.Set宽(v); })
      .Property<float>(
          "线框长度", [](const UnlockModel& m) { return m.线框长度(); },
          [](UnlockModel& m, const float& v) { m.Set线框长度(v); })
      .Property<float>(
          "缩放", [](const UnlockModel& m) { return m.缩放(); },
          [](UnlockModel& m, const float& v) { m.Set缩放(v); });
  // Bound with Field and not EnumField, so no table of value names is given for category here.
  registry.Register<UpgradeAreaTag>("GameLogic.UpgradeAreaTag").Field("category", &UpgradeAreaTag::category);
  registry.Register<UpgradePersonActive>("GameLogic.UpgradePersonActive")
      .Field("carcategory", &UpgradePersonActive::carcategory)
      .Field("activeLevel", &UpgradePersonActive::activeLevel);
  registry.Register<UpgradeTouchPoint>("GameLogic.UpgradeTouchPoint")
      .Field("targetSize", &UpgradeTouchPoint::targetSize);
}
